#pragma once

#include "platform/report/QRPrintable.h"

#include <functional>
#include <vector>

class TQRChildBand;
class TQRSubDetail;

enum TQRBandType {
    rbTitle,
    rbPageHeader,
    rbDetail,
    rbPageFooter,
    rbSummary,
    rbGroupHeader,
    rbGroupFooter,
    rbSubDetail,
    rbColumnHeader,
    rbChild
};

// A horizontal strip of the page holding printables; the report owns its bands and deleting
// one takes it out of the report. Height is in layout pixels and may be changed in BeforePrint.
class TQRBand {
public:
    TQRBand(TQuickRep* report, TQRBandType type);
    virtual ~TQRBand();
    TQRBand(const TQRBand&) = delete;
    TQRBand& operator=(const TQRBand&) = delete;

    int Height = 20;
    bool Enabled = true;
    // The band starts a new page unless it would be the first on its page.
    bool ForceNewPage = false;
    // The band moves to a new page unless it fits on this one together with LinkBand.
    TQRBand* LinkBand = nullptr;
    QColor Color = Qt::transparent;
    TQRFrame Frame;

    std::function<void(TQRBand* sender, bool& printBand)> BeforePrint;
    std::function<void(TQRBand* sender, bool printed)> AfterPrint;

    TQRBandType BandType() const { return m_type; }
    TQuickRep* ParentReport() const { return m_report; }
    // The child band that follows this one, or none.
    TQRChildBand* ChildBand() const;
    bool HasChild() const { return ChildBand() != nullptr; }
    const std::vector<TQRPrintable*>& Printables() const { return m_printables; }
    // Width in layout pixels: the page's width between its margins.
    int Width() const;

    // Height the band prints with now: its Height, grown for stretching printables.
    int PrintedHeight() const;
    void Print(ReportCanvas& canvas, double ofsX, double ofsY);

protected:
    virtual void DoBeforePrint(bool& printBand);
    virtual void DoAfterPrint(bool printed);

private:
    friend class TQRPrintable;
    friend class ReportLayout;
    void addPrintable(TQRPrintable* printable);
    void removePrintable(TQRPrintable* printable);

    TQuickRep* m_report = nullptr;
    TQRBandType m_type;
    std::vector<TQRPrintable*> m_printables;
};

// A band printed right after its parent band; chains are switched and re-linked at run time
// through Enabled and SetParentBand. A band that is disabled or skipped by its BeforePrint
// leaves the rest of its chain printing.
class TQRChildBand : public TQRBand {
public:
    explicit TQRChildBand(TQuickRep* report, TQRBand* parentBand = nullptr);
    TQRBand* ParentBand() const { return m_parent; }
    // Links the band behind parent (none detaches it); a child another band held before is let go.
    void SetParentBand(TQRBand* parent);

private:
    TQRBand* m_parent = nullptr;
};

// A band printed once per row its need-data callback answers, under every row of its master
// (the report's record, or a row of another sub-detail). Its header band prints before the
// first row and, with PrintIfEmpty, also when there are no rows; its footer after the last.
// A disabled sub-detail is not asked for rows at all.
class TQRSubDetail : public TQRBand {
public:
    explicit TQRSubDetail(TQuickRep* report, TQRSubDetail* master = nullptr);

    TQRBand* HeaderBand = nullptr;
    TQRBand* FooterBand = nullptr;
    bool PrintIfEmpty = true;
    std::function<void(TQRSubDetail* sender, bool& moreData)> OnNeedData;

    TQRSubDetail* Master() const { return m_master; }
    void SetMaster(TQRSubDetail* master) { m_master = master; }

    // Asks for the next row; without a callback there is none.
    virtual void NeedData(bool& moreData);

private:
    TQRSubDetail* m_master = nullptr;
};
