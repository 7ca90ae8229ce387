#pragma once

#include "platform/report/QRBand.h"
#include "platform/report/QRPrinter.h"

#include <QPageLayout>
#include <QPageSize>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

// Paper, orientation and margins; margins are in the report's Units.
struct TQRPage {
    QPageSize::PageSizeId PaperSize = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double TopMargin = 15;
    double BottomMargin = 15;
    double LeftMargin = 15;
    double RightMargin = 15;
};

struct TQROptions {
    bool FirstPageHeader = true; // the page header prints on the first page too
    bool LastPageFooter = true;  // the page footer prints on the last page too
};

// A report: page set-up and bands. Prepare lays the whole report out once into the pages of
// QRPrinter, calling the bands' events in print order; preview, printer, PDF and page files
// then use those pages. Bands print in this order: page header (every page), title, column
// header (every page), per record the detail band and the sub-details under it, summary;
// the page footer ends every page. Each band is followed by its child chain.
class TQuickRep {
public:
    TQuickRep();
    ~TQuickRep();
    TQuickRep(const TQuickRep&) = delete;
    TQuickRep& operator=(const TQuickRep&) = delete;

    TQRPage Page;
    TQRUnit Units = TQRUnit::MM;
    QString ReportTitle;
    QFont Font; // Arial 10 pt, mapped to the installed free family
    TQROptions Options;
    // With no record at all the report still prints its title, headers, summary and footers.
    bool PrintIfEmpty = true;

    // Records of the detail band; without a callback the report has exactly one record.
    std::function<void(TQuickRep* sender, bool& moreData)> OnNeedData;
    std::function<void(TQuickRep* sender)> OnStartPage;
    std::function<void(TQuickRep* sender)> OnEndPage;

    const std::vector<TQRBand*>& Bands() const { return m_bands; }

    // Lays the report out anew; throws Exception when the layout runs away (a need-data
    // callback that never ends) and whatever the report's own events throw, keeping then the
    // pages of the last prepare that succeeded (and saying so through PagesReady).
    void Prepare();
    // While preparing: the page being laid out; afterwards the number of pages.
    int PageNumber() const { return m_pageNumber; }
    // The pages laid out so far; after Prepare the report's page count.
    int PageCount() const { return m_printer.PageCount(); }
    TQRPrinter* QRPrinter() { return &m_printer; }
    const TQRPrinter* QRPrinter() const { return &m_printer; }

    // Page size in dots turned for the orientation, and the band width between the margins
    // in layout pixels.
    QSizeF PageSizeDots() const;
    int BandWidth() const;

    // The report's printer settings; PrinterSetup lets the user change them in the system's
    // print dialog and Print prints the prepared pages with them.
    QPrinter& PrinterSettings();
    bool PrinterSetup(QWidget* parent);
    bool Print(QWidget* parent);

private:
    friend class TQRBand;
    friend class ReportLayout;
    void addBand(TQRBand* band);
    void removeBand(TQRBand* band);

    std::vector<TQRBand*> m_bands;
    TQRPrinter m_printer;
    std::unique_ptr<QPrinter> m_printerSettings;
    bool m_userPrinterSetup = false;
    int m_pageNumber = 0;
};
