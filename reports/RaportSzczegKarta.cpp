/*
 * Adds to the shared risk-assessment card a list of work-and-place pairs under each hazard, in one
 * layout for the risk-score method and another for the PN method. Both lists are created up front;
 * the setup for the method in use then disables the other list and drops its callback. While
 * printing, the remaining list's callback pulls one occurrence of the current hazard at a time,
 * writes its texts into reused controls and resizes the row to fit. The callbacks depend on
 * CurrentGzagr holding the hazard being printed, and on a cursor per list that outlives the single
 * call.
 */
#include "reports/RaportSzczegKarta.h"

#include "data/NazwaOpis.h"
#include "data/PolskaNorma.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/NumberFormat.h"
#include "reports/CardDocument.h"
#include "reports/RecordTexts.h"
#include "reports/ReportRecords.h"

namespace {

// An occurrence without a work entry yields "?", so a row is still printed and its gap stays
// visible.
QString workText(const TZagrProf& occurrence)
{
    return occurrence.Pzp ? occurrence.Pzp->Opis : QStringLiteral("?");
}

QString placeText(const TZagrProf& occurrence)
{
    return occurrence.Mop ? occurrence.Mop->Nazwa : QStringLiteral("?");
}

// A cell of a pair table filling its band below top, sharing its lines with the cells around it.
TQRShape* addCell(TQRBand* band, int left, int width, int top, int height)
{
    auto* cell = new TQRShape(band);
    cell->Left = left;
    cell->Top = top;
    cell->Width = width;
    cell->Height = height;
    return cell;
}

} // namespace

// Build runs from this constructor, not the base one, because virtual calls made during base
// construction would not reach the overrides below.
TRaportSzczeg::TRaportSzczeg(QWidget* owner, TOcena* ocena, std::vector<std::unique_ptr<TNazwaOpis>> employees,
                             TOcenaParams* params)
    : CardReport(owner, ocena, std::move(employees), params, true)
{
    // Its creator owns it, so without print parameters it only stays empty.
    if (!params) {
        QuickRep1 = std::make_unique<TQuickRep>();
        QuickRep1->PrintIfEmpty = false;
        return;
    }
    Build();
}

// Creates a detail band and its group header, one column per entry of widths, so titles needs at
// least as many entries. The new header is returned through header and the two memos through work
// and place. Labels are appended to values from the third column on, so values[0] belongs to
// column 2. Frames collects only the detail row's cells, since the header keeps its fixed height.
TQRSubDetail* TRaportSzczeg::buildPairList(TQRBand*& header, const QStringList& titles, const std::vector<int>& widths,
                                           std::vector<TQRShape*>& frames, std::vector<TQRLabel*>& values,
                                           TQRMemo*& work, TQRMemo*& place)
{
    auto* list = new TQRSubDetail(QuickRep1.get(), DetailZagrA);
    header = new TQRBand(QuickRep1.get(), rbGroupHeader);
    header->Height = 36;
    list->HeaderBand = header;
    list->PrintIfEmpty = false;
    list->Height = 24;
    int left = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        addCell(header, left, widths[column], 4, header->Height - 4);
        auto* title = new TQRLabel(header, titles[int(column)]);
        title->Left = left + 2;
        title->Top = 6;
        title->Width = widths[column] - 4;
        title->Height = 30;
        title->WordWrap = true;
        title->Alignment = taCenter;
        title->Font = cardFont(9, true);
        frames.push_back(addCell(list, left, widths[column], 0, list->Height));
        // The first two columns hold free text and become memos; the others hold short values and
        // become labels.
        if (column < 2) {
            auto* memo = new TQRMemo(list);
            memo->Left = left + 3;
            memo->Top = 3;
            memo->Width = widths[column] - 6;
            memo->WordWrap = true;
            memo->Font = cardFont(8);
            (column == 0 ? work : place) = memo;
        } else {
            auto* value = new TQRLabel(list);
            value->Left = left + 3;
            value->Top = 3;
            value->Width = widths[column] - 6;
            value->WordWrap = true;
            value->Font = cardFont(8);
            values.push_back(value);
        }
        // Columns stand edge to edge: with widths 170, 180 and 60 they start at 0, 170 and 350.
        left += widths[column];
    }
    return list;
}

// The indexes into values follow the title order without the two text columns, so moving a title
// means moving its assignment too. Both width lists add up to 680, which keeps the two tables
// equally wide.
void TRaportSzczeg::buildOwnBands()
{
    std::vector<TQRLabel*> values;
    DetailPzp1 = buildPairList(ChildPzp1,
                               {QStringLiteral("Praca lub zadanie"), QStringLiteral("Miejsce lub obszar"),
                                QStringLiteral("Udział"), QStringLiteral("Skutki"), QStringLiteral("Ekspozycja"),
                                QStringLiteral("Prawdop."), QStringLiteral("Ryzyko")},
                               {170, 180, 60, 55, 75, 70, 70}, PairFrames1, values, QRMPzp1, QRMMop1);
    QRLEksp1 = values[0];
    QRLs1 = values[1];
    QRLe1 = values[2];
    QRLp1 = values[3];
    QRLr1 = values[4];
    for (TQRLabel* number : values)
        number->Alignment = taRightJustify;
    // Emptied because buildPairList appends; otherwise values[0] would still be a label of the
    // first list.
    values.clear();
    DetailPzp3 = buildPairList(ChildPzp3,
                               {QStringLiteral("Praca lub zadanie"), QStringLiteral("Miejsce lub obszar"),
                                QStringLiteral("Ciężkość następstw"), QStringLiteral("Prawdopodo- bieństwo"),
                                QStringLiteral("NDS/NDN"), QStringLiteral("Ryzyko")},
                               {150, 150, 110, 110, 80, 80}, PairFrames3, values, QRMPzp3, QRMMop3);
    QRMNastep = values[0];
    QRMPrawdop = values[1];
    QRMNDS = values[2];
    QRLr3 = values[3];
    QRMNastep->Alignment = taCenter;
    QRMPrawdop->Alignment = taCenter;
    QRMNDS->Alignment = taRightJustify;
    QRLr3->Alignment = taCenter;
}

void TRaportSzczeg::SetupRiskScore()
{
    CardReport::SetupRiskScore();
    DetailZagrH2->Enabled = true;
    DetailZagrH2->SetParentBand(DetailZagrH);
    DetailZagrI->SetParentBand(DetailZagrH2);
    DetailPzp3->Enabled = false;
    ChildPzp3->Enabled = false;
    DetailPzp3->OnNeedData = nullptr;
    ChildPzp1->LinkBand = DetailZagrI;
    DetailPzp1->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailPzp1NeedData(more); };
}

// Mirror of SetupRiskScore: the PN list gets the link and the callback, the risk-score list is
// switched off.
void TRaportSzczeg::SetupPN()
{
    CardReport::SetupPN();
    DetailPzp1->Enabled = false;
    ChildPzp1->Enabled = false;
    DetailPzp1->OnNeedData = nullptr;
    ChildPzp3->LinkBand = DetailZagrI;
    DetailPzp3->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailPzp3NeedData(more); };
}

void TRaportSzczeg::FillRiskScoreDetail(const TRDataRScore& record)
{
    CardReport::FillRiskScoreDetail(record);
    // Set after the base call, so the band ends up enabled for the record whatever that call did.
    // Metoda values other than 0 and 1 share the last text.
    DetailZagrH2->Enabled = true;
    QRSposob->Caption = record.Metoda == 0 ? QStringLiteral("zagrożeń mogących spowodować chorobę zawodową")
        : record.Metoda == 1               ? QStringLiteral("urazów, awarii, wypadków")
                                           : QStringLiteral("innych zagrożeń");
}

// Returns the pair at cursor and advances it, or null at the end of the list. The end also rewinds
// the cursor, so the next hazard starts at its first pair: with two pairs the calls give the
// first, the second, then null with cursor back at 0. A hazard with no pairs gives null at once.
const TZagrProf* TRaportSzczeg::nextPair(int& cursor)
{
    const std::vector<TZagrProf*>& pairs = Occurrences(CurrentGzagr);
    if (cursor < 0 || cursor >= int(pairs.size())) {
        cursor = 0;
        return nullptr;
    }
    return pairs[std::size_t(cursor++)];
}

void TRaportSzczeg::sizePairRow(TQRSubDetail* band, TQRMemo* work, TQRMemo* place, const std::vector<TQRLabel*>& values,
                                const std::vector<TQRShape*>& frames)
{
    // The minimum of 17 plus the 7 added below gives 24, the height the row was built with. A text
    // measuring 40 makes the band and its frames 47 high, so the column lines reach the row's
    // bottom.
    int h = 17;
    for (TQRMemo* memo : {work, place})
        h = std::max(h, RiskStore->GetMemoHeight(memo->Font, memo->Width, memo->Lines));
    // A value wraps within its cell too, as the longer PN-N-18002 words need.
    for (TQRLabel* value : values)
        h = std::max(h, RiskStore->GetMemoHeight(value->Font, value->Width, QStringList{value->Caption}));
    work->Height = place->Height = h;
    for (TQRLabel* value : values)
        value->Height = h;
    band->Height = h + 7;
    for (TQRShape* frame : frames)
        frame->Height = band->Height;
}

// Clearing moreData ends the list for this hazard; nextPair has then already rewound the cursor.
void TRaportSzczeg::DetailPzp1NeedData(bool& moreData)
{
    const TZagrProf* pair = nextPair(PairCursor1);
    moreData = pair != nullptr;
    if (!pair)
        return;
    QRMPzp1->Lines = QStringList{workText(*pair)};
    QRMMop1->Lines = QStringList{placeText(*pair)};
    // A row without its figures shows them empty, never the previous row's.
    for (TQRLabel* value : {QRLEksp1, QRLs1, QRLe1, QRLp1, QRLr1})
        value->Caption.clear();
    if (const TZagrProfRiskScore* figures = pair->RiskScore.get()) {
        QRLEksp1->Caption = formatFixed(figures->Eksp, 4, 14);
        QRLr1->Caption = LocalRiskText(*figures);
        QRLs1->Caption = FigureText(figures->Skutki, 2);
        QRLp1->Caption = FigureText(figures->Prawdop, 4);
        // Eksp is a fraction and the lookup gets it as a percentage: 0.25 is passed as 25.
        const double percent = figures->Eksp * 100.0;
        QRLe1->Caption = formatFixed(RiskStore->GetEkspozycjaValue(&percent), 1, 14);
    }
    sizePairRow(DetailPzp1, QRMPzp1, QRMMop1, {QRLEksp1, QRLs1, QRLe1, QRLp1, QRLr1}, PairFrames1);
}

void TRaportSzczeg::DetailPzp3NeedData(bool& moreData)
{
    const TZagrProf* pair = nextPair(PairCursor3);
    moreData = pair != nullptr;
    if (!pair)
        return;
    QRMPzp3->Lines = QStringList{workText(*pair)};
    QRMMop3->Lines = QStringList{placeText(*pair)};
    // Cells that the record's kind does not fill keep the dash, as does the whole row when there
    // is no PN data.
    for (TQRLabel* value : {QRMNastep, QRMPrawdop, QRMNDS, QRLr3})
        value->Caption = QStringLiteral("-");
    if (pair->PN && pair->PN->pIdsPN && RiskDataPN) {
        const int flags = pair->PN->pIdsPN->FlagiMetody & 0xFF;
        // Only the low byte of the flags counts, and either of bits 1 and 2 selects the numeric
        // form: 0x104 gives 4 and prints the figure, 0x101 gives 1 and prints severity and
        // probability in words. The risk category is filled in both cases.
        if (flags & 0x6) {
            QRMNDS->Caption = formatFloat(QStringLiteral("0.0###"), pair->PN->Prawdop1PN);
        } else {
            const int severity = int(pair->PN->Skutki1PN);
            const int probability = int(pair->PN->Prawdop1PN);
            const int shortText = 0;
            // Text1 serves both lookups, so each result must be copied to its label before the
            // next call.
            RiskDataPN->GetNastepText(&severity, &shortText, Text1);
            QRMNastep->Caption = Text1;
            RiskDataPN->GetPrawdopText(&probability, &shortText, Text1);
            QRMPrawdop->Caption = Text1;
        }
        RiskDataPN->GetKategoriaText(&pair->PN->Wynik, Text2);
        QRLr3->Caption = Text2;
    }
    sizePairRow(DetailPzp3, QRMPzp3, QRMMop3, {QRMNastep, QRMPrawdop, QRMNDS, QRLr3}, PairFrames3);
}

// Passes on the writer's result unchanged, and any exception it throws reaches the caller.
int TRaportSzczeg::ExportWord(const QString& path)
{
    return WriteCardDocument(*this, path);
}
