/*
 * Prints one of three records as a single table. The constructor called decides which record
 * pointer is set; buildDesign then creates the bands and an empty table, and BuildReport picks the
 * builder by that pointer. The builders set the row count, then a row's items and widths, then the
 * cell texts, and call PrepareData last. ExportWord reads the finished table and the bands'
 * Enabled flags, so the document follows the same choices as the print.
 */
#include "registers/RaportRejestr.h"

#include "components/QRGridEx.h"
#include "components/QRMakeWord.h"
#include "data/Options.h"
#include "data/Rejestr.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/DateTime.h"
#include "platform/system/Fonts.h"
#include "reports/Reportviewer.h"
#include "reports/ViewChoiceDate.h"

#include <algorithm>
#include <vector>

namespace {

// Layout pixels per millimetre of the report's design.
constexpr double PerMm = 681.0 / 180.0;

int mm(double value)
{
    // Rounds to the nearest pixel for the non-negative lengths used here: 4 mm is 15.13 and gives
    // 15, 14 mm is 52.97 and gives 53.
    return int(value * PerMm + 0.5);
}

const QString Footnote = QStringLiteral("*) według PN-Z-08052:80 (uzupełnienie o pyły)");

// Sets the item's stacked cells, one text piece each, with their texts and alignment.
void fillItem(TQRGridEx& grid, int row, int item, const QStringList& texts, TAlignment alignment = taLeftJustify)
{
    TQRItemEx* target = grid.GetQRItem(row, item);
    // The item must already exist, so setWidths or equalRow has to run for the row first. The cell
    // count is set before the cells are fetched, one for each text, and the text's position in the
    // list is its place in the stack.
    target->SetCellCount(int(texts.size()));
    for (int cell = 0; cell < texts.size(); ++cell) {
        TQRInCell* piece = grid.GetQRInCell(row, item, cell, 0);
        piece->Text = texts[cell];
        piece->Alignment = alignment;
    }
}

void setWidths(TQRGridEx& grid, int row, const std::vector<int>& widths)
{
    TQRRowItem* line = grid.RowAt(row);
    // The number of widths decides the number of items, so this call shapes the row as well as
    // sizing it. The row itself must exist through FSetRowCount.
    line->SetItemCount(int(widths.size()));
    for (std::size_t item = 0; item < widths.size(); ++item)
        line->Items[item]->Width = widths[item];
}

} // namespace

// Each constructor sets one record pointer and leaves the other two null, which is how BuildReport
// tells the three prints apart. The pointer is kept, not copied, so the record must live until the
// report is built.
TRaportRejestr::TRaportRejestr(QWidget* owner, TZatrudnienie* employment) : QObject(owner), Zatrudnienie(employment)
{
    FormCreate();
}

TRaportRejestr::TRaportRejestr(QWidget* owner, TKarta* card) : QObject(owner), Karta(card)
{
    FormCreate();
}

TRaportRejestr::TRaportRejestr(QWidget* owner, TRejestr* entry) : QObject(owner), Rejestr(entry)
{
    FormCreate();
}

TRaportRejestr::~TRaportRejestr() = default;

void TRaportRejestr::FormCreate()
{
    // The builders switch bands on and off and resize the table, so the design has to exist before
    // them.
    buildDesign();
    BuildReport();
}

void TRaportRejestr::buildDesign()
{
    QuickRep1 = std::make_unique<TQuickRep>();
    QuickRep1->Font = mappedFont(QStringLiteral("Arial"), 10);
    QuickRep1->Page.Orientation = QPageLayout::Portrait;
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    // A record without years or measurements disables the table, and the report should still give
    // a page then.
    QuickRep1->PrintIfEmpty = true;
    PageFooterBand1 = new TQRBand(QuickRep1.get(), rbPageFooter);
    PageFooterBand1->Height = mm(13.0);
    QRWersja = new TQRLabel(PageFooterBand1);
    // Left edge and width add up to the full 180 mm: 240 and 441 pixels make 681.
    QRWersja->Left = mm(63.5);
    QRWersja->Top = mm(6.35);
    QRWersja->Width = mm(180 - 63.5);
    QRWersja->Height = mm(4);
    QRWersja->Font = mappedFont(QStringLiteral("Arial"), 8);
    QRWersja->AutoSize = true;
    QRWersja->WordWrap = true;
    PageHeaderBand1 = new TQRBand(QuickRep1.get(), rbPageHeader);
    PageHeaderBand1->Height = mm(14.0);
    QRTitle = new TQRLabel(PageHeaderBand1);
    QRTitle->Left = mm(2.1);
    QRTitle->Top = mm(4.2);
    QRTitle->Width = mm(173.8);
    QRTitle->Height = mm(6.1);
    QRTitle->Font = mappedFont(QStringLiteral("Arial"), 14);
    QRTitle->Font.setBold(true);
    QRTitle->WordWrap = true;
    QRGridEx1 = new TQRGridEx(QuickRep1.get());
    QRGridEx1->DataType = dtCustom;
    QRGridEx1->Font = mappedFont(QStringLiteral("Arial"), 10);
    // A minimal table to start from; the builders set the row count they need and then shape the
    // rows.
    QRGridEx1->FSetRowCount(1);
    QRGridEx1->FSetDefaultColCount(1);
    QRGridEx1->Loaded();
    SummaryBand1 = new TQRBand(QuickRep1.get(), rbSummary);
    SummaryBand1->Height = mm(10.6);
    QRLabel1 = new TQRLabel(SummaryBand1, Footnote);
    QRLabel1->Left = mm(2.1);
    QRLabel1->Top = mm(2.1);
    QRLabel1->Font = mappedFont(QStringLiteral("Arial"), 10);
    QRLabel1->AutoSize = true;
}

void TRaportRejestr::BuildReport()
{
    QRWersja->Caption = PrintVersionText(RiskStore ? RiskStore->ProgramNumber : 6100);
    // Without options the footer text keeps its default state.
    if (const TOptions* options = RiskStore ? RiskStore->Options : nullptr)
        QRWersja->Enabled = options->QRFooter;
    // Emptied first, as buildCard alone gives a title; the other two prints turn its band off.
    QRTitle->Caption.clear();
    // The first pointer that is not null wins. If all are null, the table stays the single empty
    // cell of the design.
    if (Zatrudnienie)
        buildEmployment();
    else if (Karta)
        buildCard();
    else if (Rejestr)
        buildHeader();
}

void TRaportRejestr::buildEmployment()
{
    QuickRep1->ReportTitle = QStringLiteral("Zatrudnienie na stanowisku");
    PageHeaderBand1->Enabled = false;
    SummaryBand1->Enabled = false;
    // A missing list counts as no years, and the table is then switched off without being
    // prepared.
    const int years = Zatrudnienie->Lata ? Zatrudnienie->Lata->Count : 0;
    if (years == 0) {
        QRGridEx1->Enabled = false;
        return;
    }
    // Four years fill the band at 125 each; more share what the labels leave.
    const int value = years <= 4 ? 125 : (QRGridEx1->Width() - 181) / years;
    QRGridEx1->FSetRowCount(5);
    const QStringList labels{"Rok:", "Zatrudnienie ogółem", "w tym:", "Liczba pracowników narażonych",
                             "Liczba pracowników zatrudnionych w warunkach uciążliwych"};
    for (int row = 0; row < 5; ++row) {
        // Row 2 splits the label column in two, 85 + 96 = 181, so its year columns still line up
        // with those of the other rows. It has one item more, which shifts the index of its
        // figures.
        std::vector<int> widths = row == 2 ? std::vector<int>{85, 96} : std::vector<int>{181};
        widths.insert(widths.end(), std::size_t(years), value);
        setWidths(*QRGridEx1, row, widths);
        fillItem(*QRGridEx1, row, 0, {labels[row]});
    }
    // These three stacked labels pair by position with the three figures stacked in each year's
    // item of this row; change both lists together.
    fillItem(*QRGridEx1, 2, 1, {"kobiet", "młodocianych", "pracujących na nocnej zmianie"});
    for (int i = 0; i < years; ++i) {
        const TZatrudRok& y = *Zatrudnienie->Lata->Get(i);
        const auto number = [](int figure) { return QString::number(figure); };
        // Item 0 is the label, so the first year goes to item 1.
        fillItem(*QRGridEx1, 0, i + 1, {number(y.Rok)}, taRightJustify);
        fillItem(*QRGridEx1, 1, i + 1, {number(y.Zatr_Ogol)}, taRightJustify);
        // Two label items come first in this row, so the first year goes to item 2.
        fillItem(*QRGridEx1, 2, i + 2, {number(y.Zatr_Kobiet), number(y.Zatr_Mlodych), number(y.Zatr_Nocna)},
                 taRightJustify);
        fillItem(*QRGridEx1, 3, i + 1, {number(y.Liczba_Narazonych)}, taRightJustify);
        fillItem(*QRGridEx1, 4, i + 1, {number(y.Liczba_Uciazliwa)}, taRightJustify);
    }
    QRGridEx1->PrepareData();
}

void TRaportRejestr::buildCard()
{
    QuickRep1->ReportTitle = QStringLiteral("Karta pomiarów");
    SummaryBand1->Enabled = false;
    // This is the one print with a title above the table.
    PageHeaderBand1->Enabled = true;
    static const QStringList titles{"KARTA POMIARÓW CZYNNIKÓW CHEMICZNYCH", "KARTA POMIARÓW PYŁÓW",
                                    "KARTA POMIARÓW CZYNNIKÓW FIZYCZNYCH"};
    const int kind = Karta->KartaTyp;
    // Leaves before the title is set, so an unknown kind gives neither title nor table. The test
    // also keeps kind - 1 within the three titles.
    if (kind < 1 || kind > 3) {
        QRGridEx1->Enabled = false;
        return;
    }
    // Set before the measurements are counted, so a card without any still prints its title.
    QRTitle->Caption = titles[kind - 1];
    const int count = Karta->Pomiary ? Karta->Pomiary->Count : 0;
    if (count == 0) {
        QRGridEx1->Enabled = false;
        return;
    }
    // The label columns take 50 + 131 = 181. In a table 681 wide, four measurements fill the other
    // 500 at 125 each; eight get 500 / 8 = 62, the division dropping the remainder.
    const int value = count <= 4 ? 125 : (QRGridEx1->Width() - 181) / count;
    const QStringList labels{"Nazwa czynnika / Kod",
                             "Data pomiaru",
                             "Miejsce pomiaru",
                             "Kto dokonał pomiar",
                             "Metoda pomiaru (PN) lub oceny",
                             "Wynik pomiaru",
                             "Interpretacja wyniku (charakterystyka ew. przekroczeń normatywu higienicznego)"};
    QRGridEx1->FSetRowCount(7);
    for (int row = 0; row < 7; ++row) {
        std::vector<int> widths{50, 131};
        widths.insert(widths.end(), std::size_t(count), value);
        setWidths(*QRGridEx1, row, widths);
        fillItem(*QRGridEx1, row, 0, {QString::number(row + 1)});
        fillItem(*QRGridEx1, row, 1, {labels[row]});
    }
    for (int k = 0; k < count; ++k) {
        const TPomiar& m = *Karta->Pomiary->Get(k);
        // The order must match the labels above, as the row number indexes both. The code comes
        // from the card and so repeats in every column; the other six texts belong to the
        // measurement.
        const QString texts[] = {Karta->Kod,      m.Data_Pom,  m.Miejsce,     m.Kto_wykonal,
                                 m.Metoda_Pom_PN, m.Wynik_Pom, m.Inter_wyniku};
        for (int row = 0; row < 7; ++row)
            fillItem(*QRGridEx1, row, k + 2, {texts[row]});
    }
    QRGridEx1->PrepareData();
}

void TRaportRejestr::buildHeader()
{
    QuickRep1->ReportTitle = QStringLiteral("Nagłówek rejestru");
    PageHeaderBand1->Enabled = false;
    SummaryBand1->Enabled = true;
    // One list of codes for each card type from 1 to 5, at index type - 1, so a type 3 card lands
    // in codes[2]. Missing cards and other types are passed over.
    std::vector<QStringList> codes(5);
    for (int i = 0; Rejestr->Karty && i < Rejestr->Karty->Count; ++i) {
        const TKarta* card = Rejestr->Karty->Get(i);
        if (card && card->KartaTyp >= 1 && card->KartaTyp <= 5)
            codes[std::size_t(card->KartaTyp - 1)].append(card->Kod);
    }
    // The longest list sets the number of code rows, at least one, so an entry without cards still
    // gets an empty row under the headings. Lists of 3, 0, 1, 0 and 0 codes give 3 code rows and,
    // with the 4 fixed ones, 7 in all.
    int names = 1;
    for (const QStringList& list : codes)
        names = std::max(names, int(list.size()));
    QRGridEx1->FSetRowCount(names + 4);
    // Splits a row into equal items instead of giving widths one by one. It has to run before
    // fillItem, which needs the items.
    const auto equalRow = [&](int row, int items) {
        TQRRowItem* line = QRGridEx1->RowAt(row);
        line->EqualWidths = true;
        line->SetItemCount(items);
    };
    equalRow(0, 3);
    // Two stacked cells: the blank lines in the first keep room for the company stamp, the second
    // holds the number.
    fillItem(*QRGridEx1, 0, 0,
             {"\n\n\nPieczęć zakładu pracy\n\n\n", QStringLiteral("Nr statystyczny REGON\n") + Rejestr->Regon});
    // Adjusted after fillItem, which creates the cell and sets its alignment to the left; centring
    // it earlier would be undone.
    TQRInCell* stamp = QRGridEx1->GetQRInCell(0, 0, 0, 0);
    stamp->Font.setPointSizeF(8);
    stamp->Alignment = taCenter;
    fillItem(*QRGridEx1, 0, 1,
             {QStringLiteral("REJESTR\nwyników badań i pomiarów czynników szkodliwych dla zdrowia na stanowisku "
                             "pracy\n\n")
              + Rejestr->Stanowisko});
    fillItem(*QRGridEx1, 0, 2,
             {QStringLiteral("Nr karty\n") + Rejestr->Nr_Karty,
              QStringLiteral("Data założenia rejestru:\n") + formatDateTime("yyyy-mm-dd", Rejestr->Data_Zaloz),
              QStringLiteral("Lokalizacja stanowiska pracy:\n") + Rejestr->Lokalizacja});
    // One item across the whole table, as for the next row.
    setWidths(*QRGridEx1, 1, {QRGridEx1->Width()});
    fillItem(*QRGridEx1, 1, 0,
             {QStringLiteral("Charakterystyka stanowiska: \n\n") + Rejestr->Charakterystyka + "\n\n"});
    setWidths(*QRGridEx1, 2, {QRGridEx1->Width()});
    fillItem(*QRGridEx1, 2, 0, {"Wykaz czynników szkodliwych i uciążliwych, występujących na stanowisku pracy /*"});
    equalRow(3, 5);
    // The order follows card types 1 to 5, so a heading stands above the codes of its own type.
    const QStringList kinds{"Czynniki chemiczne", "Pyły", "Czynniki fizyczne", "Czynniki biologiczne",
                            "Czynniki uciążliwe"};
    for (int item = 0; item < 5; ++item)
        fillItem(*QRGridEx1, 3, item, {kinds[item]});
    for (int row = 0; row < names; ++row) {
        equalRow(row + 4, 5);
        // value returns an empty string past the end of a list, which fills the shorter columns:
        // with 3 rows, a column of one code has blanks in rows 1 and 2.
        for (int item = 0; item < 5; ++item)
            fillItem(*QRGridEx1, row + 4, item, {codes[std::size_t(item)].value(row)});
    }
    // Turns word wrapping off in the first two rows. It runs after they are filled, when their
    // cells exist: 2, 1 and 3 in row 0 and a single one in row 1.
    for (int row = 0; row < 2; ++row) {
        TQRRowItem* line = QRGridEx1->RowAt(row);
        for (int item = 0; item < line->ItemCount(); ++item)
            for (int cell = 0; cell < line->Items[std::size_t(item)]->CellCount(); ++cell)
                QRGridEx1->GetQRInCell(row, item, cell, 0)->WordWrap = false;
    }
    QRGridEx1->PrepareData();
}

int TRaportRejestr::ExportWord(const QString& path)
{
    const HourglassCursor hourglass;
    const bool noPath = path.isEmpty();
    // Tested before the exporter is created, so no document is opened when there is nowhere to
    // save it.
    if (noPath)
        return 1;
    TQRMakeWord exporter(QRGridEx1);
    if (!exporter.DocumentReady())
        exporter.OpenDocument();
    // Opening did not give a document, so nothing is written. The result is still 0, which means a
    // caller cannot take 0 as proof that the file exists.
    if (!exporter.DocumentReady())
        return 0;
    const auto fontOf = [](const TQRLabel* item) { return std::optional<TQRTextFont>(TQRTextFont::of(*item)); };
    // The version text is added between the two view switches; the view is back at 0 before the
    // title and the table follow.
    exporter.SetSeekView(1);
    exporter.AddHeaderFooterText(QRWersja->Caption, 1, fontOf(QRWersja), Qt::white);
    exporter.SetSeekView(0);
    // True for a measurement card only; the other two builders disable this band, and their
    // documents start with the table.
    if (PageHeaderBand1->Enabled)
        exporter.AddText(QStringLiteral("\n\n") + QRTitle->Caption + QStringLiteral("\n\n"), 0, fontOf(QRTitle),
                         Qt::white);
    exporter.AddText(QStringLiteral("\n\n"), 0, fontOf(QRWersja), Qt::white);
    exporter.ExportGrid(QRGridEx1);
    // The footnote goes with the entry's header alone, since the other two builders disable this
    // band.
    if (SummaryBand1->Enabled)
        exporter.AddText(QStringLiteral("\n\n") + QRLabel1->Caption + QStringLiteral("\n\n"), 0, fontOf(QRLabel1),
                         Qt::white);
    // Saved before closing, while the document is still open.
    exporter.SaveAs(path);
    exporter.CloseDocument();
    return 0;
}

void PrintRegisterRecord(QWidget* window, const QString& caption,
                         const std::function<std::unique_ptr<TRaportRejestr>()>& build)
{
    // Declared outside the callback because the request returned from it carries bare pointers to
    // the form and its report. The form thus lives until PrintReport has returned.
    std::unique_ptr<TRaportRejestr> form;
    PrintReport(window, QStringLiteral("Błąd drukarki"), [&] {
        form = build();
        // Prepared inside the callback, as is the build itself, so a failure in either happens
        // within PrintReport, which is given the error caption.
        form->QuickRep1->Prepare();
        return TPreviewRequest{form->QuickRep1.get(),
                               [raw = form.get()](const QString& path) { return raw->ExportWord(path); }, 0, caption};
    });
}
