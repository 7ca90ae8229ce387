#pragma once

#include "reports/Reportviewer.h"

#include <QObject>
#include <QString>

#include <memory>

class TQRBand;
class TQRGridEx;
class TQRLabel;
class TQuickRep;
class TRData;
class TSetOfRData;
class TSetOfZagrProf;

// The texts of one record's row in the summary of all profiles: the Risk Score layout
// (name, value, level, acceptable, group) or the PN-N-18002 one (name, category, way, admissible).
QStringList ProfileSummaryRowTexts(const TSetOfRData& records, int index);

// The report of the summary of all job profiles: for every chosen profile with records a title
// row, a header row and one row per hazard record, under the print date, page counter and
// version line of the list prints.
class TRaport_ZestawProfil : public QObject {
    Q_OBJECT

public:
    // selection: the chosen profile ids, each followed by ";".
    TRaport_ZestawProfil(QWidget* owner, const QString& selection, TSetOfRData* records, TSetOfZagrProf* hazards);
    ~TRaport_ZestawProfil() override;

    QString Selection;
    int PageTotal = 0;
    QString Wersja;

    std::unique_ptr<TQuickRep> QuickRep1;
    TQRBand* PageHeaderBand1 = nullptr;
    TQRLabel* QRData = nullptr;
    TQRBand* GroupHeaderBand1 = nullptr;
    TQRLabel* QRTitleLabel = nullptr;
    TQRGridEx* QRGrid = nullptr;
    TQRBand* PageFooterBand1 = nullptr;
    TQRLabel* QRLabel1 = nullptr;
    TQRLabel* QRPageCount = nullptr;
    TQRLabel* QRWersja = nullptr;

    void FillGrid();
    void AddProfilRows(int idProfil, const QString& name);
    void QRGridBeforePrint();
    // The document of the summary; 1 when the path is empty, else 0. Throws when it cannot be written.
    int ExportWord(const QString& path);
    // The first preparation, which fixes the page total, and what the preview needs.
    TPreviewRequest Prepare();

private:
    void buildReport();
    void FormCreate();
    bool Chosen(int idProfil) const;

    QWidget* m_owner = nullptr;
    TSetOfRData* m_records = nullptr;
    TSetOfZagrProf* m_hazards = nullptr;
};
