/*
 * Builds a landscape report that lists the suggestions of one status in a four-column grid, with
 * system information below it on request, and can write the same content to a Word document. The
 * constructor lays out the bands and ends with buildTable, which picks the suggestions and fills
 * the grid. While printing, the bands' callbacks keep the page label current. WordWriter takes its
 * texts and fonts from the controls filled by then, so the two outputs share one source.
 */
#include "shell/RaportUwagi.h"

#include "components/QRGridEx.h"
#include "components/QRMakeWord.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "data/UserSugestion.h"
#include "platform/gui/Application.h"
#include "platform/gui/Colours.h"
#include "platform/report/QRText.h"
#include "shell/SystemInfo.h"
#include "shell/Uwagi.h"

namespace {

// The widths of title, description, category and type, in the order fillRow receives the texts;
// together they make 990.
const int columnWidths[] = {180, 490, 180, 140};

QFont reportFont(const QString& family, int points)
{
    return QFont(family, points);
}

} // namespace

TRaport_Uwagi::TRaport_Uwagi(TView_Uwagi*, bool systemInfo, const int& status, TSetOfUserSugestion* set)
    : Set(set), Status(status), SystemInfo(systemInfo)
{
    QuickRep1.ReportTitle = "Sugestie do programu";
    QuickRep1.Page.Orientation = QPageLayout::Landscape;
    QuickRep1.Units = TQRUnit::MM;
    QuickRep1.Font = reportFont("Arial", 10);
    QuickRep1.PrintIfEmpty = true;
    auto* header = new TQRBand(&QuickRep1, rbPageHeader);
    header->Height = 53;
    QRGridEx1 = new TQRGridEx(&QuickRep1);
    QRGridEx1->DataType = dtCustom;
    QRGridEx1->SetCopyOptions({copText, copFontStyle, copFontSize, copAlignment, copColor, copWordWrap, copTextDecode});
    QRGridEx1->AfterPrint = [this](TQRBand*, bool) { QRGridEx1AfterPrint(); };
    auto* summary = new TQRBand(&QuickRep1, rbSummary);
    summary->Height = 20;
    // The summary follows the grid, so it updates the page label too, using the same callback.
    summary->AfterPrint = [this](TQRBand*, bool) { QRGridEx1AfterPrint(); };
    QRMemo1 = new TQRMemo(summary);
    QRMemo1->Width = summary->Width();
    QRMemo1->AutoStretch = true;
    QRMemo1->WordWrap = true;
    QRMemo1->Font = reportFont("Arial", 10);
    auto* footer = new TQRBand(&QuickRep1, rbPageFooter);
    footer->Height = 34;
    QRLabel5 = new TQRLabel(footer, "Nr strony :");
    QRLabel5->Font = reportFont("Times New Roman", 8);
    QRPageCount = new TQRLabel(footer);
    QRPageCount->Font = reportFont("Times New Roman", 8);
    QRPageCount->Top = 14;
    QRWersja = new TQRLabel(footer);
    QRWersja->Font = reportFont("Arial", 8);
    QRWersja->Width = footer->Width();
    QRWersja->Alignment = taRightJustify;
    // Missing options hide the label just as a cleared QRFooter does. Its caption and font are set
    // either way, and WordWriter still uses the font.
    QRWersja->Enabled = RiskStore->Options && RiskStore->Options->QRFooter;
    Footer = programFooter(RiskStore->ProgramNumber);
    QRWersja->Caption = Footer;
    buildTable();
}

TRaport_Uwagi::~TRaport_Uwagi() = default;

void TRaport_Uwagi::buildTable()
{
    QList<const TUserSugestion*> printed;
    if (Set) {
        for (const auto& suggestion : Set->Items) {
            // Suggestions of status 0 are printed only when marked; those of any other status are
            // printed whether marked or not. The list borrows pointers from Set, which keeps
            // owning the items.
            if (suggestion && suggestion->Status == Status && (suggestion->Mark || suggestion->Status != 0))
                printed.append(suggestion.get());
        }
    }
    // One title row and one heading row come on top of the suggestions: 5 of them need 7 rows.
    // With none there are 3, which leaves one blank row under the headings.
    QRGridEx1->FSetRowCount(printed.isEmpty() ? 3 : int(printed.size()) + 2);
    TQRRowItem* title = QRGridEx1->RowAt(0);
    title->SetItemCount(1);
    TQRInCell* titlePiece = QRGridEx1->GetQRInCell(0, 0, 0, 0);
    titlePiece->WordWrap = false;
    titlePiece->Color = colours::silver;
    titlePiece->Font.setPointSize(16);
    titlePiece->Alignment = taCenter;
    titlePiece->Text = Status == 0 ? "Sugestie użytkowników" : "Sugestie użytkowników - Archiwum";

    // Splits a row into four columns of one cell each. It reads texts[0] to texts[3], so the list
    // must hold at least four entries.
    const auto fillRow = [this](int row, const QStringList& texts) {
        TQRRowItem* item = QRGridEx1->RowAt(row);
        item->SetItemCount(4);
        for (int i = 0; i < 4; ++i) {
            item->Items[std::size_t(i)]->Width = columnWidths[i];
            item->Items[std::size_t(i)]->SetCellCount(1);
            QRGridEx1->GetQRInCell(row, i, 0, 0)->Text = texts[i];
        }
    };
    fillRow(1, {"Tytuł", "Opis", "Kategoria", "Typ"});
    for (int i = 0; i < 4; ++i)
        QRGridEx1->GetQRInCell(1, i, 0, 0)->Font.setBold(true);
    for (int n = 0; n < printed.size(); ++n) {
        const TUserSugestion* suggestion = printed[n];
        // Rows 0 and 1 are the title and the headings, so suggestion 0 goes into row 2.
        fillRow(n + 2, {suggestion->Title, suggestion->Opis, suggestion->Kat, suggestionTypeText(suggestion->Typ)});
        QRGridEx1->GetQRInCell(n + 2, 1, 0, 0)->WordWrap = false;
        QRGridEx1->GetQRInCell(n + 2, 3, 0, 0)->Alignment = taCenter;
    }
    QRGridEx1->PrepareData();
    if (SystemInfo) {
        QString text;
        QRMemo1->Lines = withLineFeeds(RiskStore->GetSystemInfo(text)).split('\n');
    }
}

void TRaport_Uwagi::QRGridEx1AfterPrint()
{
    const int pages = QuickRep1.PageNumber();
    // The total is the highest page reached so far. A first pass shows "1/1", "2/2" and so on;
    // once page 5 has been reached, a further pass with this object starts at "1/5".
    HighestPageCount = std::max(HighestPageCount, pages);
    QRPageCount->Caption = QString::number(pages) + "/" + QString::number(HighestPageCount);
}

void TRaport_Uwagi::WordWriter(const QString& path)
{
    HourglassCursor hourglass;
    TQRMakeWord word(QRGridEx1);
    if (!word.DocumentReady())
        word.OpenDocument();
    // If the document is still not ready after OpenDocument, the export ends here and nothing is
    // saved to path.
    if (!word.DocumentReady())
        return;
    // Page numbers and footer texts are added between SetSeekView(1) and SetSeekView(0); the grid
    // and the plain text follow after the switch back to 0.
    word.SetSeekView(1);
    word.AddPageNumbers(taLeftJustify, true);
    word.AddHeaderFooterText(QRLabel5->Caption, taLeftJustify, TQRTextFont::of(*QRLabel5), Qt::white);
    word.SetSeekView(0);
    word.SetSeekView(1);
    // The document carries the program footer whatever the printout's option says.
    word.AddHeaderFooterText("\n" + Footer, taRightJustify, TQRTextFont::of(*QRWersja), Qt::white);
    word.SetSeekView(0);
    word.AddText("\n\n", taLeftJustify, TQRTextFont::of(*QRWersja), Qt::white);
    word.ExportGrid(QRGridEx1);
    // Uses the lines buildTable stored in QRMemo1, so the system information is not collected a
    // second time.
    if (SystemInfo) {
        word.AddText("\n\n", taLeftJustify, TQRTextFont::of(*QRWersja), Qt::white);
        word.AddText(QRMemo1->Lines.join('\n'), taLeftJustify, TQRTextFont::of(*QRMemo1), Qt::white);
    }
    word.SaveAs(path);
    word.CloseDocument();
}
