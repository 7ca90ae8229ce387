/*
 * Builds a printable list report from either a grid or a place tree, and exports the same content
 * as a document. The constructors end in FormCreate, which lays out the bands, applies the stored
 * options, runs the fill callback on QRGridUniversal and then prepares the table data.
 * PrepareWithTitle has to follow, because it sets the title, lays out the pages and hands the
 * preview a callback into ExportWord. The free functions at the end build labels, the table, the
 * footer and the document from plain arguments, so other reports can share them.
 */
#include "registers/RaportUniversal.h"

#include "components/QRGridEx.h"
#include "components/QRMakeWord.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "platform/gui/Application.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "reports/ReportItems.h"
#include "reports/ViewChoiceDate.h"

#include <algorithm>

namespace {

const TOptions& options()
{
    static const TOptions defaults;
    return RiskStore && RiskStore->Options ? *RiskStore->Options : defaults;
}

bool countsAsPlace(const TTreeData* place)
{
    return place && place->Id_mop > 0;
}

} // namespace

TRaport_Universal::TRaport_Universal(QWidget* owner, TSetTreeData* tree) : QObject(owner), Tree(tree), m_owner(owner)
{
    // Tree is already set by the initialiser list here, which PrintTree relies on when FormCreate
    // runs the callback.
    FormCreate([this](TQRGridEx*) { PrintTree(); });
}

TRaport_Universal::TRaport_Universal(QWidget* owner, std::function<void(TQRGridEx*)> fillTable)
    : QObject(owner), m_owner(owner)
{
    FormCreate(fillTable);
}

// Defaulted here rather than in the header, where TQuickRep is only declared: unique_ptr needs the
// complete type to delete it.
TRaport_Universal::~TRaport_Universal() = default;

void TRaport_Universal::buildReport()
{
    QuickRep1 = std::make_unique<TQuickRep>();
    QuickRep1->Font = mappedFont(QStringLiteral("Arial"), 10);
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    PageHeaderBand1 = new TQRBand(QuickRep1.get(), rbPageHeader);
    PageHeaderBand1->Height = 58;
    QRData = AddListLabel(PageHeaderBand1, 842, 16, 158, 17, 10, QStringLiteral("Data wydruku : yyyy-mm-dd"));
    QRData->WordWrap = true;
    QRGridUniversal = AddListTable(QuickRep1.get());
    GroupHeaderBand1 = new TQRBand(QuickRep1.get(), rbGroupHeader);
    GroupHeaderBand1->Height = 54;
    QRGridUniversal->HeaderBand = GroupHeaderBand1;
    QRTitleLabel = AddListLabel(GroupHeaderBand1, 8, 2, 996, 25, 16, QStringLiteral("Tytuł"));
    QRTitleLabel->Font.setBold(true);
    QRTitleLabel->WordWrap = true;
    QRTitleLabel->AutoStretch = true;
    PageFooterBand1 = AddListFooter(QuickRep1.get(), QRLabel1, QRPageCount, QRWersja);
    QRGridUniversal->BeforePrint = [this](TQRBand*, bool&) { Grid_Dzial1BeforePrint(); };
    QRGridUniversal->AfterPrint = [this](TQRBand*, bool) { Grid_Dzial1BeforePrint(); };
}

void TRaport_Universal::FormCreate(const std::function<void(TQRGridEx*)>& fillTable)
{
    buildReport();
    const TOptions& settings = options();
    QRWersja->Enabled = settings.QRFooter;
    const bool portrait = settings.QRUniversal != 0;
    QuickRep1->Page.Orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    QRTitleLabel->Width = portrait ? 665 : 996;
    QRWersja->Left = portrait ? 240 : 576;
    QRData->Left = portrait ? 514 : 850;
    Wersja = PrintVersionText(RiskStore ? RiskStore->ProgramNumber : 6100);
    ApplyPrintDate(QRData, m_owner, settings);
    QRWersja->Caption = Wersja;
    // The fill must come after buildReport, which creates the table and sets what a grid copy
    // takes over, and before PrepareData.
    fillTable(QRGridUniversal);
    QRGridUniversal->PrepareData();
}

// The title goes in before Prepare so that the layout includes it. Afterwards PageTotal takes the
// real page count, so a later pass over the pages prints 1/5 where the first pass could only know
// 1/1. The returned callback captures this, so the report object has to outlive the request.
TPreviewRequest TRaport_Universal::PrepareWithTitle(const QString& title)
{
    QuickRep1->ReportTitle = title;
    QRTitleLabel->Caption = title;
    QuickRep1->Prepare();
    PageTotal = QuickRep1->PageCount();
    return {QuickRep1.get(), [this](const QString& path) { return ExportWord(path); }, 0, title};
}

void TRaport_Universal::Grid_Dzial1BeforePrint()
{
    const int page = QuickRep1->PageNumber();
    PageTotal = std::max(PageTotal, page);
    QRPageCount->Caption = QStringLiteral("%1/%2").arg(page).arg(PageTotal);
}

void TRaport_Universal::PrintTree()
{
    if (!Tree)
        return;
    // Places are collected before any row is laid out, since the indent of every row depends on
    // the deepest Poziom and the table needs its size first.
    std::vector<const TTreeData*> places;
    int levels = 1;
    for (int index = 0; index < Tree->Count(); ++index) {
        const TTreeData* place = Tree->Get(index);
        if (!countsAsPlace(place))
            continue;
        places.push_back(place);
        levels = std::max(levels, place->Poziom);
    }
    QRGridUniversal->FSetRowCount(1 + int(places.size()));
    // One more than the deepest level, so the indent stays below a quarter of the width; since
    // levels starts at 1, the divisor is at least 2.
    levels += 1;
    const int width = QRGridUniversal->Width();
    TQRRowItem* head = QRGridUniversal->RowAt(0);
    head->SetItemCount(2);
    const QStringList titles{QStringLiteral("Nazwa miejsca"), QStringLiteral("Opis")};
    for (int item = 0; item < 2; ++item) {
        head->Items[std::size_t(item)]->Width = int(width * 0.5);
        TQRInCell* cell = QRGridUniversal->GetQRInCell(0, item, 0, 0);
        cell->Text = titles[item];
        cell->Color = Qt::lightGray;
        cell->Font.setPointSizeF(10);
        cell->Font.setBold(true);
    }
    // Damaged parent links may loop; every place prints at most once.
    std::vector<const TTreeData*> printed;
    int row = 1;
    for (const TTreeData* place : places) {
        // Printing starts from places that have both marks of a root; the others are reached
        // through their parent's Id_mop.
        if (place->Id_premop == -1 && !place->Parent)
            row = PrintTreeNode(*place, row, levels, printed);
    }
}

// Prints one place and then its children depth first, and returns the next free row, which the
// caller passes on to the following sibling. A place already in printed leaves the row unchanged,
// which also ends the recursion on a loop.
int TRaport_Universal::PrintTreeNode(const TTreeData& place, int row, int levels,
                                     std::vector<const TTreeData*>& printed)
{
    if (std::find(printed.begin(), printed.end(), &place) != printed.end())
        return row;
    printed.push_back(&place);
    if (TQRRowItem* line = QRGridUniversal->RowAt(row)) {
        const int width = QRGridUniversal->Width();
        // With width 1000, levels 4 and Poziom 2 the indent is 125, the name cell 375 and the
        // description 500, so the description starts at the middle of the table whatever the
        // depth.
        const int indent = int(width * 0.25 * place.Poziom / levels);
        // An indent of zero gets no spacer cell, so the name moves to item 0 and the line has two
        // items instead of three.
        const int first = indent != 0 ? 1 : 0;
        line->SetItemCount(first + 2);
        if (first)
            line->Items[0]->Width = indent;
        line->Items[std::size_t(first)]->Width = int(width * 0.5 - indent);
        line->Items[std::size_t(first + 1)]->Width = int(width * 0.5);
        TQRInCell* name = QRGridUniversal->GetQRInCell(row, first, 0, 0);
        name->Text = place.Nazwa;
        name->Font.setBold(true);
        QRGridUniversal->GetQRInCell(row, first + 1, 0, 0)->Text = place.Opis;
        ++row;
    }
    for (int index = 0; index < Tree->Count(); ++index) {
        const TTreeData* child = Tree->Get(index);
        if (countsAsPlace(child) && child->Id_premop == place.Id_mop)
            row = PrintTreeNode(*child, row, levels, printed);
    }
    return row;
}

int TRaport_Universal::ExportWord(const QString& path)
{
    return ExportListDocument(QRGridUniversal, QRData, QRWersja, QRTitleLabel, path);
}

TQRLabel* AddListLabel(TQRBand* band, int left, int top, int width, int height, double points, const QString& caption)
{
    TQRLabel* item = addReportLabel(band, left, top, width, caption, points);
    item->Height = height;
    return item;
}

TQRGridEx* AddListTable(TQuickRep* report)
{
    auto* table = new TQRGridEx(report);
    table->DataType = dtCustom;
    table->Height = 14;
    table->Font = mappedFont(QStringLiteral("Arial"), 8);
    table->SetCopyOptions({copText, copFontStyle, copAlignment});
    table->FSetRowCount(1);
    table->FSetDefaultColCount(1);
    table->Loaded();
    return table;
}

TQRBand* AddListFooter(TQuickRep* report, TQRLabel*& pageLabel, TQRLabel*& pageCount, TQRLabel*& version)
{
    auto* band = new TQRBand(report, rbPageFooter);
    band->Height = 69;
    pageLabel = AddListLabel(band, 8, 15, 100, 15, 8, QStringLiteral("Strona :"));
    pageCount = AddListLabel(band, 8, 32, 100, 15, 8, QString());
    pageCount->AutoSize = true;
    version = AddListLabel(band, 576, 40, 432, 15, 8, QString());
    version->AutoSize = true;
    return band;
}

// The date goes in through view 2 and the footer parts through view 1, and each step returns to
// view 0, so body starts writing in the main text. An empty path ends the call before a document
// is touched.
int ExportListDocument(TQRGridEx* table, const TQRLabel* date, const TQRLabel* version, const QString& path,
                       const std::function<void(TQRMakeWord&)>& body)
{
    if (path.isEmpty())
        return 1;
    const HourglassCursor hourglass;
    TQRMakeWord exporter(table);
    if (!exporter.DocumentReady())
        exporter.OpenDocument();
    if (!exporter.DocumentReady())
        return 1;
    if (date->Enabled) {
        exporter.SetSeekView(2);
        exporter.AddHeaderFooterText(date->Caption, 1, TQRTextFont::of(*date), Qt::white);
        exporter.SetSeekView(0);
    }
    exporter.SetSeekView(1);
    exporter.AddPageNumbers(0, true);
    exporter.SetSeekView(0);
    if (version->Enabled) {
        exporter.SetSeekView(1);
        // The leading line break puts the version under the page number already in the footer.
        exporter.AddHeaderFooterText(QStringLiteral("\n") + version->Caption, 1, TQRTextFont::of(*version), Qt::white);
        exporter.SetSeekView(0);
    }
    body(exporter);
    exporter.SaveAs(path);
    exporter.CloseDocument();
    return 0;
}

int ExportListDocument(TQRGridEx* table, const TQRLabel* date, const TQRLabel* version, const TQRLabel* title,
                       const QString& path)
{
    return ExportListDocument(table, date, version, path, [&](TQRMakeWord& exporter) {
        exporter.AddText(title->Caption + QStringLiteral("  "), 0, TQRTextFont::of(*title), Qt::white);
        exporter.AddText(QStringLiteral("\n\n"), 0, std::nullopt, Qt::white);
        exporter.ExportGrid(table);
        exporter.AddText(QStringLiteral("\n\n"), 0, std::nullopt, Qt::white);
    });
}
