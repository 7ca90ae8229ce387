/*
 * Builds the report that lists the chosen job profiles with their hazard records, in one of two
 * column layouts. The constructor lays out the bands, lets FillGrid append one block of rows per
 * profile, and then fills the date and version labels; Prepare lays out the pages for the preview
 * and passes on ExportWord. HasRScore on the record set decides throughout which table is read and
 * which columns are shown, so the helpers that choose by it have to stay in step. The record and
 * hazard sets are read through plain pointers and stay the caller's.
 */
#include "registers/RaportZestawProfil.h"

#include "components/QRGridEx.h"
#include "data/Options.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "registers/RaportUniversal.h"
#include "reports/RecordTexts.h"
#include "reports/ReportRecords.h"
#include "reports/ViewChoiceDate.h"

#include <algorithm>

namespace {

// Both column layouts add up to this width, so the profile title row ends flush with the rows
// below it: 301+80+120+100+80 and 301+120+130+130 are each 681.
constexpr int TableWidth = 681;
const QColor Silver(0xC0, 0xC0, 0xC0);

TQRLabel* label(TQRBand* band, int left, int top, int width, int height, double points, const QString& caption)
{
    auto* item = new TQRLabel(band, caption);
    item->Left = left;
    item->Top = top;
    item->Width = width;
    item->Height = height;
    item->Font = mappedFont(QStringLiteral("Arial"), points);
    return item;
}

struct Column {
    int width;
    const char* title;
};

// Column order here has to match the order of texts in ProfileSummaryRowTexts, five for Risk Score
// and four otherwise, because AddProfilRows pairs them by position.
const std::vector<Column>& columnsOf(const TSetOfRData& records)
{
    static const std::vector<Column> riskScore{
        {301, "Nazwa zagrożenia"}, {80, "Ryzyko"}, {120, "Kategoria"}, {100, "Akceptowalne"}, {80, "Opt."}};
    static const std::vector<Column> polishNorm{
        {301, "Nazwa zagrożenia"}, {120, "Ryzyko"}, {130, "Szacowanie"}, {130, "Dopuszczalność"}};
    return records.HasRScore() ? riskScore : polishNorm;
}

const TRData* recordAt(const TSetOfRData& records, int index)
{
    if (records.HasRScore())
        return records.RScore[std::size_t(index)].get();
    return records.PLNorma[std::size_t(index)].get();
}

int tableSize(const TSetOfRData& records)
{
    return int(records.HasRScore() ? records.RScore.size() : records.PLNorma.size());
}

QString groupText(int group)
{
    switch (group) {
    case 0: return QStringLiteral("chor.");
    case 1: return QStringLiteral("wyp.");
    default: return QStringLiteral("inne");
    }
}

// True when bit 0 is set, or when bits 1 and 2 are both clear: 0, 1 and 3 give true, while 2, 4
// and 6 give false.
bool severityWay(int metoda)
{
    return (metoda & 1) != 0 || (metoda & 6) == 0;
}

} // namespace

// The index must point at an existing record, as the slot is dereferenced directly; AddProfilRows
// passes on only indexes whose record it has found.
QStringList ProfileSummaryRowTexts(const TSetOfRData& records, int index)
{
    if (records.HasRScore()) {
        const TRDataRScore& record = *records.RScore[std::size_t(index)];
        return {record.Nazwa, RiskValueText(record), RiskLevelText(record),
                AcceptanceText(record, QStringLiteral("Tak"), QStringLiteral("Nie")), groupText(record.Metoda)};
    }
    const TRDataPLNorma& record = *records.PLNorma[std::size_t(index)];
    QString category;
    TRiskDataPN().GetKategoriaText(&record.Value, category);
    return {record.Nazwa, category,
            severityWay(record.Metoda) ? QStringLiteral("wg ciężkości następstw") : QStringLiteral("wg NDS/NDN"),
            record.Admissible ? QStringLiteral("Tak") : QStringLiteral("Nie")};
}

TRaport_ZestawProfil::TRaport_ZestawProfil(QWidget* owner, const QString& selection, TSetOfRData* records,
                                           TSetOfZagrProf* hazards)
    : QObject(owner), Selection(selection), m_owner(owner), m_records(records), m_hazards(hazards)
{
    // The grid has to exist before FillGrid appends to it, so the layout comes first.
    buildReport();
    if (RiskStore && RiskStore->Options)
        QRWersja->Enabled = RiskStore->Options->QRFooter;
    FillGrid();
    FormCreate();
}

TRaport_ZestawProfil::~TRaport_ZestawProfil() = default;

void TRaport_ZestawProfil::buildReport()
{
    QuickRep1 = std::make_unique<TQuickRep>();
    QuickRep1->Font = mappedFont(QStringLiteral("Arial"), 10);
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    QuickRep1->Page.Orientation = QPageLayout::Portrait;
    QuickRep1->ReportTitle = QStringLiteral("Zestawienie profili");
    PageHeaderBand1 = new TQRBand(QuickRep1.get(), rbPageHeader);
    PageHeaderBand1->Height = 58;
    QRData = label(PageHeaderBand1, 514, 8, 158, 17, 10, QStringLiteral("Data wydruku : yyyy-mm-dd"));
    QRData->WordWrap = true;
    QRGrid = new TQRGridEx(QuickRep1.get());
    QRGrid->DataType = dtCustom;
    QRGrid->Height = 14;
    QRGrid->Font = mappedFont(QStringLiteral("Arial"), 8);
    QRGrid->SetCopyOptions({copText, copFontStyle, copAlignment});
    QRGrid->FSetRowCount(1);
    QRGrid->FSetDefaultColCount(1);
    QRGrid->Loaded();
    GroupHeaderBand1 = new TQRBand(QuickRep1.get(), rbGroupHeader);
    GroupHeaderBand1->Height = 54;
    QRGrid->HeaderBand = GroupHeaderBand1;
    QRTitleLabel = label(GroupHeaderBand1, 8, 2, 664, 25, 16, QStringLiteral("Zestawienie profili"));
    QRTitleLabel->Font.setBold(true);
    QRTitleLabel->WordWrap = true;
    PageFooterBand1 = new TQRBand(QuickRep1.get(), rbPageFooter);
    PageFooterBand1->Height = 69;
    QRLabel1 = label(PageFooterBand1, 8, 15, 49, 17, 8, QStringLiteral("Strona :"));
    QRPageCount = label(PageFooterBand1, 8, 32, 100, 15, 8, QString());
    QRPageCount->AutoSize = true;
    QRWersja = label(PageFooterBand1, 243, 30, 432, 15, 8, QString());
    QRWersja->AutoSize = true;
    QRGrid->BeforePrint = [this](TQRBand*, bool&) { QRGridBeforePrint(); };
    QRGrid->AfterPrint = [this](TQRBand*, bool) { QRGridBeforePrint(); };
}

void TRaport_ZestawProfil::FormCreate()
{
    Wersja = PrintVersionText(RiskStore ? RiskStore->ProgramNumber : 6100);
    if (RiskStore && RiskStore->Options)
        ApplyPrintDate(QRData, m_owner, *RiskStore->Options);
    QRWersja->Caption = Wersja;
}

// Ids are compared as whole parts, so with "3;12;" the profile 12 is chosen but 1 and 2 are not.
// An empty selection chooses nothing.
bool TRaport_ZestawProfil::Chosen(int idProfil) const
{
    return Selection.split(QLatin1Char(';'), Qt::SkipEmptyParts).contains(QString::number(idProfil));
}

// Without hazards or records the grid keeps its single starting row and PrepareData is not run.
// Profiles appear in the order of ProfNames, and a null name slot is skipped.
void TRaport_ZestawProfil::FillGrid()
{
    if (!m_hazards || m_hazards->Zagr.empty() || !m_records || m_records->Count == 0)
        return;
    for (int index = 0; index < m_hazards->ProfCount; ++index) {
        if (const TNazwaOpis* profile = m_hazards->ProfNames[std::size_t(index)].get())
            AddProfilRows(profile->Id, profile->Nazwa);
    }
    QRGrid->PrepareData();
}

// Appends a title row, a header row and the record rows of one profile. Indexes are collected
// first, so a profile without records adds nothing and the rows can be added in one call of the
// right size.
void TRaport_ZestawProfil::AddProfilRows(int idProfil, const QString& name)
{
    if (!Chosen(idProfil))
        return;
    std::vector<int> rows;
    const int size = std::min(tableSize(*m_records), m_records->Count);
    for (int index = 0; index < size; ++index) {
        const TRData* record = recordAt(*m_records, index);
        if (record && record->Id_profil == idProfil)
            rows.push_back(index);
    }
    if (rows.empty())
        return;
    // With RowCount at 1 and three records, five rows are added: the title is row 1, the header
    // row 2 and the records rows 3 to 5.
    const int first = QRGrid->RowCount();
    QRGrid->AddRow(int(rows.size()) + 2);
    TQRRowItem* title = QRGrid->RowAt(first);
    title->SetItemCount(1);
    title->Items[0]->Width = TableWidth;
    TQRInCell* titleCell = QRGrid->GetQRInCell(first, 0, 0, 0);
    titleCell->Text = QStringLiteral("Profil: ") + name;
    titleCell->Color = Silver;
    titleCell->Font.setBold(true);
    titleCell->Font.setPointSizeF(12);
    const std::vector<Column>& columns = columnsOf(*m_records);
    const int count = int(columns.size());
    const auto layRow = [&](int row) {
        TQRRowItem* line = QRGrid->RowAt(row);
        line->SetItemCount(count);
        for (int item = 0; item < count; ++item)
            line->Items[std::size_t(item)]->Width = columns[std::size_t(item)].width;
    };
    layRow(first + 1);
    for (int item = 0; item < count; ++item) {
        TQRInCell* cell = QRGrid->GetQRInCell(first + 1, item, 0, 0);
        cell->Text = QString::fromUtf8(columns[std::size_t(item)].title);
        cell->Color = Silver;
        cell->Font.setBold(true);
        cell->Font.setPointSizeF(10);
    }
    int row = first + 2;
    for (int index : rows) {
        layRow(row);
        const QStringList texts = ProfileSummaryRowTexts(*m_records, index);
        for (int item = 0; item < count; ++item)
            QRGrid->GetQRInCell(row, item, 0, 0)->Text = texts.value(item);
        // Item 1 is the risk value only in the Risk Score layout; in the other one it is the
        // category text and keeps its alignment.
        if (m_records->HasRScore())
            QRGrid->GetQRInCell(row, 1, 0, 0)->Alignment = taRightJustify;
        ++row;
    }
}

// PageTotal only grows, so during the first pass it equals the highest page reached, and once that
// pass is over it holds the last page; page 2 of 5 then reads 2/5.
void TRaport_ZestawProfil::QRGridBeforePrint()
{
    const int page = QuickRep1->PageNumber();
    PageTotal = std::max(PageTotal, page);
    QRPageCount->Caption = QStringLiteral("%1/%2").arg(page).arg(PageTotal);
}

TPreviewRequest TRaport_ZestawProfil::Prepare()
{
    QuickRep1->Prepare();
    return {QuickRep1.get(), [this](const QString& path) { return ExportWord(path); }, 0,
            QStringLiteral("Zestawienie profili")};
}

int TRaport_ZestawProfil::ExportWord(const QString& path)
{
    return ExportListDocument(QRGrid, QRData, QRWersja, QRTitleLabel, path);
}
