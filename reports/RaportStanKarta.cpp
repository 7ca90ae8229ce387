/*
 * Builds and prints the risk assessment card of one job profile, in a plain or a detailed form.
 * Build creates the bands, indexes the hazard occurrences, reads options and profile, and links
 * either the Risk Score or the PN-N-18002 bands into the detail chain. While printing, the
 * NeedData handlers walk the profile's hazard rows twice, for the table and for the details, and
 * then the employees. Each handler has its own cursor, but they share the row number Lp, so each
 * must reset it when its section ends.
 */
#include "reports/RaportStanKarta.h"

#include "components/QRMemoEx.h"
#include "components/TextMarkup.h"
#include "data/NazwaOpis.h"
#include "data/Nds.h"
#include "data/Ocena.h"
#include "data/Options.h"
#include "data/ProfOpis.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/DateTime.h"
#include "platform/system/Fonts.h"
#include "platform/system/NumberFormat.h"
#include "reports/CardDocument.h"
#include "reports/RecordTexts.h"
#include "reports/ReportItems.h"
#include "reports/ReportRecords.h"
#include "reports/ViewChoiceDate.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The widths add up to 680, the full width of the card, and put the columns at 0, 50, 450 and 580.
constexpr int kTableWidths[4] = {50, 400, 130, 100};

// Labels made here wrap and stretch with their text. Callers that need a fixed box switch
// AutoStretch off afterwards.
TQRLabel* addLabel(TQRBand* band, int left, int top, int width, const QString& caption, double points = 10,
                   bool bold = false, TAlignment alignment = taLeftJustify)
{
    TQRLabel* label = addReportLabel(band, left, top, width, caption, points, bold, alignment);
    label->WordWrap = true;
    label->AutoStretch = true;
    return label;
}

// The template argument lets the two measurement fields be TQRMemoEx while the others stay plain
// memos.
template <class Memo = TQRMemo>
Memo* addMemo(TQRBand* band, int left, int top, int width, double points = 10, bool bold = false)
{
    return addReportMemo<Memo>(band, left, top, width, true, points, bold);
}

// A table cell filling its band from top to bottom: the line under one row is the line over the
// next, and neighbouring cells share the line between them.
TQRShape* addFrame(TQRBand* band, int left, int width, int top, int height)
{
    TQRShape* frame = addReportFrame(band, left, width, height);
    frame->Top = top;
    return frame;
}

// A null parent is allowed: such a band belongs to no chain until SetupRiskScore or SetupPN links
// it.
TQRChildBand* addChild(TQuickRep* report, TQRBand* parent, int height)
{
    auto* band = new TQRChildBand(report, parent);
    band->Height = height;
    return band;
}

// A caption on the left and its bold value beside it, on a band of its own.
TQRLabel* addValueRow(TQuickRep* report, TQRBand* parent, TQRChildBand*& band, const QString& caption)
{
    // The band goes back through the reference, because the caller needs it later for linking and
    // switching off; the value label is the return value.
    band = addChild(report, parent, 20);
    addLabel(band, 0, 2, 300, caption);
    return addLabel(band, 305, 2, 375, QString(), 10, true);
}

// An empty text gives no lines at all, where split alone would give one blank line.
QStringList linesOf(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Null when there is no store or it has no options. Each caller picks its own default for that
// case.
const TOptions* storeOptions()
{
    return RiskStore ? RiskStore->Options : nullptr;
}

} // namespace

// Only stores its arguments; nothing can be printed before Build has run. The employees are moved
// in and belong to the report. Params is read again while rows print, so it must stay valid until
// printing is over.
CardReport::CardReport(QWidget* owner, TOcena* ocena, std::vector<std::unique_ptr<TNazwaOpis>> employees,
                       TOcenaParams* params, bool detailed)
    : QObject(owner), Params(params), Employees(std::move(employees)), Ocena(ocena), Detailed(detailed), m_owner(owner)
{
}

CardReport::~CardReport() = default;

// The order matters. The bands come first because later steps write to them, readOptions must
// decide on TitleBand1 before fillTitlePage tests it, and Metoda must be set before the setup and
// the title page. fillProfile may stop to ask the user a question.
void CardReport::Build()
{
    const HourglassCursor hourglass;
    buildBands();
    indexOccurrences();
    readOptions();
    fillProfile();
    const TOptions* options = storeOptions();
    QRMetoda->Enabled = options && options->QRMetoda;
    MethodLabel->Enabled = QRMetoda->Enabled;
    // With this option the details of each hazard start on a new page.
    DetailZagrA->ForceNewPage = options && options->QRZagNew;
    Metoda = options ? options->Method : 0;
    // Only 1 selects PN-N-18002; other values, and missing options, give Risk Score. RiskDataPN
    // exists only in the first case, and FillPNRow and FillPNDetail use it without a check.
    if (Metoda == 1) {
        RiskDataPN = std::make_unique<TRiskDataPN>();
        QRMetoda->Caption = QStringLiteral("PN-N-18002");
        SetupPN();
    } else {
        QRMetoda->Caption = QStringLiteral("Risk Score");
        SetupRiskScore();
    }
    fillTitlePage();
    // Other kinds of author, or no Params, keep the caption that buildEmployeeBands put there.
    if (Params && Params->AuthorKind == 1)
        QR_Opracowal->Lines = linesOf(QStringLiteral("Kartę opracował:\n\n") + Params->Authors);
    else if (Params && Params->AuthorKind == 2)
        QR_Opracowal->Lines = linesOf(QStringLiteral("Kartę opracował zespół w składzie:\n\n") + Params->Authors);
}

// The groups are built in the order in which they hang together: the profile bands need TitleBand2
// from buildTitlePage as their parent.
void CardReport::buildBands()
{
    QuickRep1 = std::make_unique<TQuickRep>();
    QuickRep1->Font = cardFont(10);
    QuickRep1->ReportTitle =
        Detailed ? QStringLiteral("Szczegółowa karta oceny ryzyka") : QStringLiteral("Stanowiskowa karta oceny ryzyka");
    QuickRep1->OnStartPage = [this](TQuickRep*) { QuickRep1StartPage(); };
    QuickRep1->OnEndPage = [this](TQuickRep*) { QuickRep1StartPage(); };
    PageHeaderBand1 = new TQRBand(QuickRep1.get(), rbPageHeader);
    PageHeaderBand1->Height = 30;
    QRProfil = addLabel(PageHeaderBand1, 0, 4, 440, QStringLiteral("Nazwa profilu:"), 8);
    QRData = addLabel(PageHeaderBand1, 450, 4, 230, QStringLiteral("Data wydruku :"), 10, false, taRightJustify);
    buildTitlePage();
    buildProfileBands();
    buildHazardTable();
    buildHazardDetails();
    buildOwnBands();
    buildEmployeeBands();
    PageFooterBand1 = new TQRBand(QuickRep1.get(), rbPageFooter);
    PageFooterBand1->Height = 40;
    PageLabel = addLabel(PageFooterBand1, 0, 4, 100, QStringLiteral("Strona :"), 8);
    QRPageCount = addLabel(PageFooterBand1, 0, 20, 100, QString(), 8);
    QRWersja = addLabel(PageFooterBand1, 200, 20, 480, QString(), 8, false, taRightJustify);
    // Runs after the build methods because it reaches only bands that the report already has; one
    // added later would print without refreshing the page label. Page header and footer are left
    // out.
    for (TQRBand* band : QuickRep1->Bands()) {
        if (band->BandType() != rbPageFooter && band->BandType() != rbPageHeader)
            band->AfterPrint = [this](TQRBand*, bool) { QRBand1AfterPrint(); };
    }
}

void CardReport::buildTitlePage()
{
    TitleBand1 = new TQRBand(QuickRep1.get(), rbTitle);
    TitleBand1->Height = 900;
    QRLabel29 = addLabel(TitleBand1, 0, 0, 220, QStringLiteral("Pieczątka zakładu pracy"), 8);
    QRLabel29->Height = 90;
    // Keeps the framed box at its height of 90, leaving empty room for a stamp, instead of fitting
    // it to the caption.
    QRLabel29->AutoStretch = false;
    QRLabel29->Frame.DrawTop = QRLabel29->Frame.DrawBottom = QRLabel29->Frame.DrawLeft = QRLabel29->Frame.DrawRight =
        true;
    DocumentationLabel = addLabel(TitleBand1, 0, 260, 680, QStringLiteral("Dokumentacja"), 16, true, taCenter);
    QRMetodaFormTytul = addLabel(TitleBand1, 0, 292, 680, QString(), 12, false, taCenter);
    // Starting captions only: fillTitlePage replaces them with the assessment's own labels.
    const QStringList captions{QStringLiteral("Wydział:"), QStringLiteral("Hala:"),
                               QStringLiteral("Maszyna / urządzenie:")};
    // Arrays of pointers to the members let the loop below assign them. The captions land at 380,
    // 440 and 500, each with its value 20 lower.
    TQRLabel** labels[3] = {&QRWydzialLabel, &QRHalaLabel, &QRMaszynaLabel};
    TQRLabel** values[3] = {&QRWydzial, &QRHala, &QRMaszyna};
    for (int level = 0; level < 3; ++level) {
        *labels[level] = addLabel(TitleBand1, 40, 380 + level * 60, 600, captions[level]);
        *values[level] = addLabel(TitleBand1, 40, 400 + level * 60, 600, QString(), 10, true);
    }
    QRLabel52 = addLabel(TitleBand1, 40, 560, 600, QStringLiteral("Stanowisko:"));
    QRStanowisko = addLabel(TitleBand1, 40, 580, 600, QString(), 10, true);
    QRDates = addLabel(TitleBand1, 40, 640, 600, QString());
    PreparedLabel = addLabel(TitleBand1, 20, 780, 250, QStringLiteral("Opracował"), 8);
    PreparedDots =
        addLabel(TitleBand1, 20, 820, 250, QStringLiteral("..................................................."));
    ApprovedLabel = addLabel(TitleBand1, 420, 780, 260, QStringLiteral("Zatwierdził"), 8);
    ApprovedDots =
        addLabel(TitleBand1, 420, 820, 260, QStringLiteral("..................................................."));
    EmployerLabel = addLabel(TitleBand1, 420, 840, 260, QStringLiteral("Podpis  pracodawcy"), 10, false, taCenter);
    // A child of the title band, so it follows it directly, but on a page of its own. readOptions
    // switches it off when there is no method description to show.
    TitleBand2 = addChild(QuickRep1.get(), TitleBand1, 20);
    TitleBand2->ForceNewPage = true;
    QROpisMetody = new TQRRichText(TitleBand2);
    QROpisMetody->Width = 680;
    QROpisMetody->AutoStretch = true;
    QROpisMetody->Font = cardFont(10);
}

void CardReport::buildProfileBands()
{
    ChildBand1 = addChild(QuickRep1.get(), TitleBand2, 150);
    ChildBand1->ForceNewPage = true;
    // A second stamp box for the card itself, since the title page with the first one can be
    // switched off.
    CardStampLabel = addLabel(ChildBand1, 0, 0, 220, QStringLiteral("Pieczątka zakładu pracy"), 8);
    CardStampLabel->Height = 60;
    CardStampLabel->AutoStretch = false;
    CardStampLabel->Frame.DrawTop = CardStampLabel->Frame.DrawBottom = true;
    CardStampLabel->Frame.DrawLeft = CardStampLabel->Frame.DrawRight = true;
    QRLabel1 = addLabel(ChildBand1, 0, 70, 680, QuickRep1->ReportTitle, 16, true, taCenter);
    MethodLabel = addLabel(ChildBand1, 0, 104, 150, QStringLiteral("Metoda szacowania:"));
    QRMetoda = addLabel(ChildBand1, 155, 104, 525, QString(), 10, true);
    addLabel(ChildBand1, 0, 124, 150, QStringLiteral("Nazwa stanowiska:"));
    QRNazwa = addLabel(ChildBand1, 155, 124, 525, QString(), 10, true);
    DescriptionLabel = addLabel(ChildBand1, 0, 146, 150, QStringLiteral("Opis :"), 10, true);
    QROpis = addMemo(ChildBand1, 155, 146, 525);
    ChildBand1->Height = 168;
    // The band stays in the chain when there are no requirements, so it is kept to a height of 6
    // and grows with the rich text.
    RequirementsBand = addChild(QuickRep1.get(), ChildBand1, 6);
    QRWymag = new TQRRichText(RequirementsBand);
    QRWymag->Width = 680;
    QRWymag->Height = 4;
    QRWymag->AutoStretch = true;
    QRWymag->Font = cardFont(10);
    // Each band becomes the parent of the next, so the four sections print in the order of the
    // captions. The memo pointers must stay in that same order.
    TQRBand* previous = RequirementsBand;
    const QStringList captions{
        QStringLiteral("Opis lokalizacji:"), QStringLiteral("Czynności przed rozpoczęciem pracy:"),
        QStringLiteral("Czynności w trakcie pracy:"), QStringLiteral("Czynności po zakończeniu pracy:")};
    TQRMemo** memos[4] = {&QR_Lokal, &QR_PracaPrzed, &QR_PracaWTr, &QR_PracaPo};
    for (int i = 0; i < 4; ++i) {
        TQRChildBand* band = addChild(QuickRep1.get(), previous, 24);
        addLabel(band, 0, 4, 220, captions[i], 10, true);
        *memos[i] = addMemo(band, 225, 4, 455);
        previous = band;
    }
}

void CardReport::buildHazardTable()
{
    DetailZagr = new TQRSubDetail(QuickRep1.get());
    HeaderZagr = new TQRBand(QuickRep1.get(), rbGroupHeader);
    DetailZagr->HeaderBand = HeaderZagr;
    HeaderZagr->Height = 90;
    QRMemo1 = addMemo(HeaderZagr, 0, 14, 680);
    QRMemo1->Height = 36;
    QRMemo1->Lines = QStringList{
        QStringLiteral("Praca na w/w stanowisku wiąże się z występowaniem następujących zagrożeń, dla których"),
        QStringLiteral("przewidziane zostały środki ochrony przedstawione pod tabelą:")};
    const QStringList titles{QStringLiteral("Lp."), QStringLiteral("Nazwa zagrożenia"),
                             Detailed ? QStringLiteral("Kateg. ryzyka zawodowego") : QStringLiteral("Kateg. ryzyka"),
                             QStringLiteral("Akceptowalne")};
    int left = 0;
    for (int column = 0; column < 4; ++column) {
        // The cells start below the introduction at 56 and take the remaining 34 units of the
        // header, so they end where the first row begins.
        addFrame(HeaderZagr, left, kTableWidths[column], 56, HeaderZagr->Height - 56);
        TQRLabel* title =
            addLabel(HeaderZagr, left + 2, 58, kTableWidths[column] - 4, titles[column], 10, true, taCenter);
        title->AutoStretch = false;
        title->Height = 30;
        // The last title is kept because SetupRiskScore and SetupPN word it differently.
        if (column == 3)
            QRLabel8 = title;
        left += kTableWidths[column];
    }
    DetailZagr->Height = 23;
    left = 0;
    for (int column = 0; column < 4; ++column) {
        // Kept for sizeTableRow, which stretches the cells to the height of each row.
        RowFrames.push_back(addFrame(DetailZagr, left, kTableWidths[column], 0, DetailZagr->Height));
        left += kTableWidths[column];
    }
    QRLLp = addLabel(DetailZagr, 3, 3, kTableWidths[0] - 6, QString());
    QRLLp->AutoStretch = false;
    QRZagroz = addMemo(DetailZagr, kTableWidths[0] + 3, 3, kTableWidths[1] - 6);
    // sizeTableRow measures the text and sets the height itself, together with the frames.
    QRZagroz->AutoStretch = false;
    QRKatRyz = addLabel(DetailZagr, kTableWidths[0] + kTableWidths[1] + 3, 3, kTableWidths[2] - 6, QString());
    QRAccept = addLabel(DetailZagr, 680 - kTableWidths[3] + 3, 3, kTableWidths[3] - 6, QString(), 10, false, taCenter);
    DetailZagr->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailZagrNeedData(more); };
}

// Builds the detail bands of both methods side by side. Those with a null parent stay unlinked
// until SetupRiskScore or SetupPN chains the set it needs behind DetailZagrA2 and switches the
// other off.
void CardReport::buildHazardDetails()
{
    TQuickRep* report = QuickRep1.get();
    DetailZagrA = new TQRSubDetail(report);
    DetailZagrA->Height = 34;
    QRZagrGlobal = addMemo(DetailZagrA, 0, 12, 680, 12, true);
    DetailZagrA2 = addChild(report, DetailZagrA, 24);
    CharacteristicLabel = addLabel(DetailZagrA2, 0, 2, 150, QStringLiteral("Charakterystyka :"), 10, true);
    QRZagrChar = addMemo(DetailZagrA2, 155, 2, 525);
    QRSkutkiLudz = addMemo(addChild(report, nullptr, 20), 305, 2, 375, 10, true);
    // addChild made this parent band, so the cast to TQRChildBand holds.
    DetailZagrB = static_cast<TQRChildBand*>(QRSkutkiLudz->ParentBand());
    addLabel(DetailZagrB, 0, 2, 300, QStringLiteral("Maksymalne potencjalne skutki dla pracownika:"));
    QRSkutkiMater = addMemo(addChild(report, nullptr, 20), 305, 2, 375, 10, true);
    DetailZagrC = static_cast<TQRChildBand*>(QRSkutkiMater->ParentBand());
    addLabel(DetailZagrC, 0, 2, 300, QStringLiteral("Maksymalne potencjalne straty materialne:"));
    QREkspo = addValueRow(report, nullptr, DetailZagrD, QStringLiteral("Ekspozycja:"));
    QRPrawdopo = addValueRow(report, nullptr, DetailZagrE, QStringLiteral("Prawdopodobieństwo:"));
    // A second line for the upper probability. FillRiskScoreDetail shows it only when the two ends
    // of the range read differently.
    QRPrawdopoDo = addLabel(DetailZagrE, 305, 21, 375, QString(), 10, true);
    QRWartDoruza = addValueRow(report, nullptr, DetailZagrF, QStringLiteral("Wartość ryzyka:"));
    QRKateDoruza = addValueRow(report, nullptr, DetailZagrG, QStringLiteral("Kategoria ryzyka:"));
    QRAkcept = addValueRow(report, nullptr, DetailZagrH, QStringLiteral("Akceptowalność:"));

    QRB_PN_Nastep = addChild(report, nullptr, 40);
    // Left empty here because the caption depends on the row: FillPNDetail chooses it anew for
    // each hazard.
    QRL1 = addLabel(QRB_PN_Nastep, 0, 2, 300, QString());
    QRL_PN_Nastep = addLabel(QRB_PN_Nastep, 305, 2, 375, QString(), 10, true);
    QR_PN_NastNDS = addMemo(QRB_PN_Nastep, 305, 21, 375);
    QRB_PN_Pomiar = addChild(report, nullptr, 53);
    QRL5 = addLabel(QRB_PN_Pomiar, 0, 5, 300, QString());
    QR_PN_DopMax = addMemo<TQRMemoEx>(QRB_PN_Pomiar, 305, 5, 375, 10, true);
    QRL6 = addLabel(QRB_PN_Pomiar, 0, 29, 300, QString());
    QR_PN_PomiarWsk = addMemo<TQRMemoEx>(QRB_PN_Pomiar, 305, 29, 375, 10, true);
    QRB_PN_Prawdop = addChild(report, nullptr, 48);
    QRL2 = addLabel(QRB_PN_Prawdop, 0, 5, 300, QString());
    QRL_PN_PrawdopCzynnik = addLabel(QRB_PN_Prawdop, 305, 5, 375, QString());
    QR_PN_PrawdopCzynnik = addMemo(QRB_PN_Prawdop, 305, 25, 375);
    QR_PN_KatRisk = addValueRow(report, nullptr, QRB_PN_Doruza, QStringLiteral("Kategoria ryzyka zawodowego:"));
    QR_PN_Dopuszcza = addValueRow(report, nullptr, QRB_PN_Dop, QStringLiteral("Dopuszczalność:"));

    QRSposob = addValueRow(report, nullptr, DetailZagrH2, QStringLiteral("Sposób liczenia ryzyka typowy dla:"));
    DetailZagrI = addChild(report, nullptr, 26);
    QRLabel16 = addLabel(DetailZagrI, 0, 4, 300, QStringLiteral("Stosowane środki ochrony:"));
    QRSrodki = addMemo(DetailZagrI, 305, 4, 375);
    DetailZagrA->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailZagrANeedData(more); };
}

void CardReport::buildEmployeeBands()
{
    DetailPracownik = new TQRSubDetail(QuickRep1.get());
    HeaderPracownik = new TQRBand(QuickRep1.get(), rbGroupHeader);
    HeaderPracownik->ForceNewPage = true;
    HeaderPracownik->Height = 90;
    DetailPracownik->HeaderBand = HeaderPracownik;
    // With no employees the whole section is left out. Its header forces a new page, which would
    // otherwise hold just the statement and an empty table.
    DetailPracownik->PrintIfEmpty = false;
    StatementLabel = addMemo(HeaderPracownik, 0, 4, 680);
    StatementLabel->Height = 50;
    StatementLabel->Lines =
        QStringList{Detailed ? QStringLiteral(
                        "Przyjąłem do wiadomości i zobowiązuję się do stosowania wyżej wymienionych środków ochrony:")
                             : QStringLiteral(
                                 "Zostałem poinformowany o ryzyku zawodowym, które wiąże się z wykonywaną pracą na tym "
                                 "stanowisku, oraz o zasadach ochrony przed zagrożeniami ( Podstawa prawna art. 226 "
                                 "pkt.2 Kodeksu Pracy ).")};
    // These also add up to 680. The last two columns get frames but no text fields, leaving room
    // for a handwritten date and signature.
    const int widths[4] = {50, 330, 130, 170};
    const QStringList titles{QStringLiteral("Lp."), QStringLiteral("Nazwisko i Imię"), QStringLiteral("Data"),
                             QStringLiteral("Podpis pracownika")};
    int left = 0;
    DetailPracownik->Height = 30;
    for (int column = 0; column < 4; ++column) {
        addFrame(HeaderPracownik, left, widths[column], 60, HeaderPracownik->Height - 60);
        addLabel(HeaderPracownik, left + 3, 66, widths[column] - 6, titles[column], 10, true, taCenter)->AutoStretch =
            false;
        addFrame(DetailPracownik, left, widths[column], 0, DetailPracownik->Height);
        left += widths[column];
    }
    QRLpp = addLabel(DetailPracownik, 3, 6, widths[0] - 6, QString());
    QRPracownik = addLabel(DetailPracownik, widths[0] + 3, 6, widths[1] - 6, QString());
    DetailPracownik->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailPracownikNeedData(more); };

    QRBand1 = new TQRBand(QuickRep1.get(), rbSummary);
    QRBand1->Height = 140;
    const QString dots = QStringLiteral("...................................................");
    QRLabel26 = addLabel(QRBand1, 20, 60, 280, dots, 10, false, taCenter);
    RightDots = addLabel(QRBand1, 400, 60, 280, dots, 10, false, taCenter);
    QR_Opracowal = addMemo(QRBand1, 20, 80, 280);
    QR_Opracowal->Alignment = taCenter;
    // Default text, replaced by Build when the author kind is 1 or 2.
    QR_Opracowal->Lines = QStringList{QStringLiteral("Kartę zatwierdził")};
    QRLabel25 = addLabel(QRBand1, 400, 80, 280, QStringLiteral("Zatwierdzono przez"), 10, false, taCenter);
}

void CardReport::readOptions()
{
    const TOptions* options = storeOptions();
    Wersja = PrintVersionText(RiskStore ? RiskStore->ProgramNumber : 6100);
    QRWersja->Caption = Wersja;
    // Without options both title pages are left out, while the version text set above remains.
    if (!options) {
        TitleBand1->Enabled = false;
        TitleBand2->Enabled = false;
        return;
    }
    ApplyPrintDate(QRData, m_owner, *options);
    QRWersja->Enabled = options->QRFooter;
    // The plain and the detailed card have separate options for the title page and for the method
    // description.
    TitleBand1->Enabled = Detailed ? options->QRTytulSzczegol : options->QRTytulStan;
    const bool description = Detailed ? options->QROpisMetodySzczegol : options->QROpisMetodyStan;
    // Takes the method from the options, because Build sets Metoda only after this call.
    const QString file = (RiskStore ? RiskStore->ProgramDir : QString())
        + (options->Method == 1 ? QStringLiteral("/Akty/OPIS METODY PN.rtf")
                                : QStringLiteral("/Akty/OPIS METODY RS.rtf"));
    // A missing file switches the band off, so no blank page is printed for the description.
    TitleBand2->Enabled = description && QFileInfo::exists(file);
    if (TitleBand2->Enabled)
        QROpisMetody->LoadFromFile(file);
}

// Copies the texts of the card's profile into the bands. Without profile data the labels keep
// their initial captions.
void CardReport::fillProfile()
{
    if (!Params || !Params->ZagrProf)
        return;
    for (TQRMemo* memo : {QROpis, QR_Lokal, QR_PracaPrzed, QR_PracaWTr, QR_PracaPo})
        memo->Lines.clear();
    QRWymag->SetPlainText(QString());
    for (const auto& profile : Params->ZagrProf->ProfNames) {
        // Null entries and other profiles are passed over. The loop ends at the first match, so a
        // second entry with the same id would have no effect.
        if (!profile || profile->Id != Params->Id_profil)
            continue;
        QRNazwa->Caption = profile->Nazwa;
        if (profile->Opisy && profile->Opisy->Count > 0) {
            // Only the first set of descriptions is used, and a null entry leaves the four memos
            // empty.
            if (const TProfOpis* opis = profile->Opisy->Get(0)) {
                QR_Lokal->Lines = linesOf(opis->Opis_Lokal);
                QR_PracaPrzed->Lines = linesOf(opis->Czynnosc_Przed);
                QR_PracaWTr->Lines = linesOf(opis->Czynnosc_WTrakcie);
                QR_PracaPo->Lines = linesOf(opis->Czynnosc_Zakoncz);
            }
        }
        const bool described = !profile->Opis.trimmed().isEmpty();
        if (described)
            QROpis->Lines = linesOf(profile->Opis);
        // A description of nothing but white space counts as none, and caption and memo are hidden
        // together.
        QROpis->Enabled = described;
        DescriptionLabel->Enabled = described;
        QRProfil->Caption = QStringLiteral("Nazwa profilu: ") + profile->Nazwa;
        // This label stands on the title page but is filled here, where the profile is at hand.
        QRStanowisko->Caption = profile->Nazwa;
        if (profile->Wymagania && !profile->Wymagania->isEmpty()) {
            const TOptions* options = storeOptions();
            // 0 loads the requirements at once, 1 asks the user and other values skip them.
            // Missing options count as 1.
            const int choice = options ? options->Wymagania : 1;
            const bool load = choice == 0
                || (choice == 1
                    && askYesNo(QStringLiteral("Czy wydrukować sekcję \"Wymagania dotyczące stanowiska pracy?\""),
                                QStringLiteral("Pytanie"), MsgIcon::Question, m_owner));
            if (load)
                QRWymag->SetRtf(*profile->Wymagania);
        }
        break;
    }
}

// Needs the decision of readOptions on TitleBand1 and the method chosen in Build. When the title
// page is off or there is no assessment, nothing is filled.
void CardReport::fillTitlePage()
{
    const TOptions* options = storeOptions();
    if (!options || !Ocena || !TitleBand1->Enabled)
        return;
    QRMetodaFormTytul->Caption = Metoda == 1 ? QStringLiteral("oceny ryzyka zawodowego metodą PN-N-18002")
                                             : QStringLiteral("oceny ryzyka zawodowego metodą Risk Score");
    QRWydzial->Caption = Ocena->Wydzial;
    QRHala->Caption = Ocena->Hala;
    QRMaszyna->Caption = Ocena->Maszyna;
    QRWydzialLabel->Caption = Ocena->Labels.Wydzial;
    QRHalaLabel->Caption = Ocena->Labels.Hala;
    QRMaszynaLabel->Caption = Ocena->Labels.Maszyna;
    QRDates->Caption = QStringLiteral("Ocenę ryzyka przeprowadzono w dniach od ")
        + shortDateText(dateFromValue(Ocena->DataOd)) + QStringLiteral(" do ")
        + shortDateText(dateFromValue(Ocena->DataDo));
}

// Groups the profile's occurrences by hazard id and maps action ids to actions, so the detail rows
// need no search through the whole data. The maps hold plain pointers into Params->ZagrProf, whose
// entries must not be removed while the report is in use. A second run would list each occurrence
// twice.
void CardReport::indexOccurrences()
{
    if (!Params || !Params->ZagrProf)
        return;
    for (const auto& occurrence : Params->ZagrProf->Zagr) {
        if (occurrence && occurrence->Id_profil == Params->Id_profil)
            m_occurrences[occurrence->Id_gzagr].push_back(occurrence.get());
    }
    for (const auto& action : Params->ZagrProf->DorList) {
        // emplace keeps the first action when an id occurs more than once.
        if (action)
            m_actions.emplace(action->Id_dor, action.get());
    }
}

const std::vector<TZagrProf*>& CardReport::Occurrences(int idGzagr) const
{
    // A static empty list, so that a hazard without occurrences can also be answered by reference.
    static const std::vector<TZagrProf*> none;
    const auto found = m_occurrences.find(idGzagr);
    return found == m_occurrences.end() ? none : found->second;
}

bool CardReport::HasActionList() const
{
    return Params && Params->ZagrProf && !Params->ZagrProf->DorList.empty();
}

// Collects the protective actions of a hazard over its occurrences, each id once and in order of
// first appearance: occurrences with 5, 8 and 8, 3 give 5, 8, 3. Different ids with equal texts
// both stay.
QStringList CardReport::ActionTexts(int idGzagr) const
{
    std::vector<int> ids;
    for (const TZagrProf* occurrence : Occurrences(idGzagr)) {
        for (const TDor* action : occurrence->Dors) {
            if (action && std::find(ids.begin(), ids.end(), action->Id_dor) == ids.end())
                ids.push_back(action->Id_dor);
        }
    }
    QStringList texts;
    for (int id : ids) {
        const auto found = m_actions.find(id);
        // An id that is not in the action list is dropped without a trace in the result.
        if (found != m_actions.end())
            texts.append(found->second->Opis);
    }
    return texts;
}

// The slot counts in the list of the current method. A slot out of range or absent data gives
// null, so callers can ask first and check afterwards.
const TRData* CardReport::record(int slot) const
{
    const TSetOfRData* set = Params ? Params->RData : nullptr;
    if (!set || slot < 0)
        return nullptr;
    // The static casts in the NeedData handlers depend on this choice: they test Metoda in the
    // same way to pick the row type.
    if (Metoda == 1)
        return slot < int(set->PLNorma.size()) ? set->PLNorma[std::size_t(slot)].get() : nullptr;
    return slot < int(set->RScore.size()) ? set->RScore[std::size_t(slot)].get() : nullptr;
}

// Returns from itself if that row already belongs to the profile, and Count when no further row
// does. With rows of profiles 4, 7, 4 and a card for 4, starting at 0 gives 0, at 1 gives 2 and at
// 3 gives 3, the end.
int CardReport::nextCardSlot(int from) const
{
    const int count = Params && Params->RData ? Params->RData->Count : 0;
    for (int slot = std::max(0, from); slot < count; ++slot) {
        const TRData* row = record(slot);
        if (row && row->Id_profil == Params->Id_profil)
            return slot;
    }
    return count;
}

// Gives the rows in the order in which the table and the details print them, without moving the
// print cursors.
std::vector<const TRData*> CardReport::CardRows() const
{
    std::vector<const TRData*> rows;
    const int count = Params && Params->RData ? Params->RData->Count : 0;
    for (int slot = nextCardSlot(0); slot < count; slot = nextCardSlot(slot + 1))
        rows.push_back(record(slot));
    return rows;
}

void CardReport::SetupRiskScore()
{
    for (TQRChildBand* band : {QRB_PN_Nastep, QRB_PN_Pomiar, QRB_PN_Prawdop, QRB_PN_Doruza, QRB_PN_Dop, DetailZagrH2}) {
        band->Enabled = false;
        // Taken out of the chain as well as switched off, so that the chain consists of the Risk
        // Score bands alone.
        band->SetParentBand(nullptr);
    }
    TQRBand* previous = DetailZagrA2;
    for (TQRChildBand* band :
         {DetailZagrB, DetailZagrC, DetailZagrD, DetailZagrE, DetailZagrF, DetailZagrG, DetailZagrH}) {
        band->SetParentBand(previous);
        previous = band;
    }
    // The protective measures close the chain, after whichever method's bands come before.
    DetailZagrI->SetParentBand(previous);
    QRLabel8->Caption = QStringLiteral("Akceptowalne");
}

// The counterpart of SetupRiskScore: here the Risk Score bands leave the chain and the five PN
// bands take their place between the characteristic and the protective measures.
void CardReport::SetupPN()
{
    for (TQRChildBand* band :
         {DetailZagrB, DetailZagrC, DetailZagrD, DetailZagrE, DetailZagrF, DetailZagrG, DetailZagrH, DetailZagrH2}) {
        band->Enabled = false;
        band->SetParentBand(nullptr);
    }
    TQRBand* previous = DetailZagrA2;
    for (TQRChildBand* band : {QRB_PN_Nastep, QRB_PN_Pomiar, QRB_PN_Prawdop, QRB_PN_Doruza, QRB_PN_Dop}) {
        band->SetParentBand(previous);
        previous = band;
    }
    DetailZagrI->SetParentBand(previous);
    QRLabel8->Caption = QStringLiteral("Dopuszczalne");
}

void CardReport::DetailZagrNeedData(bool& moreData)
{
    TableCursor = nextCardSlot(TableCursor);
    const TRData* row = record(TableCursor);
    // A row can be found only when Params is set, so testing row first makes the accesses after it
    // valid.
    moreData = row && Params->RData && TableCursor < Params->RData->Count;
    if (!moreData) {
        // Ready for another pass over the table. Lp goes back too, because the detail section
        // counts with it next and must start at 1.
        TableCursor = 0;
        Lp = 0;
        return;
    }
    ++Lp;
    if (Metoda == 1)
        FillPNRow(*static_cast<const TRDataPLNorma*>(row));
    else
        FillRiskScoreRow(*static_cast<const TRDataRScore*>(row));
    // Already moves to the next row of this profile; rows of other profiles in between are never
    // numbered.
    TableCursor = nextCardSlot(TableCursor + 1);
}

// A single line up to 17 high gives a row of 23. Taller text keeps the same margin of 6: a height
// of 34 gives a row and frames of 40 and a memo of 34.
void CardReport::sizeTableRow()
{
    const int h = RiskStore->GetMemoHeight(QRZagroz->Font, QRZagroz->Width, QRZagroz->Lines);
    DetailZagr->Height = h <= 17 ? 23 : h + 6;
    for (TQRShape* frame : RowFrames)
        frame->Height = DetailZagr->Height;
    QRZagroz->Height = h <= 17 ? 17 : h;
    MemoHeight = h;
}

void CardReport::FillRiskScoreRow(const TRDataRScore& row)
{
    QRLLp->Caption = QString::number(Lp) + QStringLiteral(". ");
    // Only a null name becomes a question mark; an empty one stays empty.
    QRZagroz->Lines = linesOf(row.Nazwa.isNull() ? QStringLiteral("?") : row.Nazwa);
    QRKatRyz->Caption = RiskLevelText(row);
    QRAccept->Caption = AcceptanceText(row, QStringLiteral("Tak"), QStringLiteral("Nie"));
    sizeTableRow();
}

void CardReport::FillPNRow(const TRDataPLNorma& row)
{
    QRLLp->Caption = QString::number(Lp) + QStringLiteral(". ");
    QRZagroz->Lines = linesOf(row.Nazwa.isNull() ? QStringLiteral("?") : row.Nazwa);
    QString category;
    RiskDataPN->GetKategoriaText(&row.Value, category);
    QRKatRyz->Caption = category;
    QRAccept->Caption = row.Admissible ? QStringLiteral("Tak") : QStringLiteral("Nie");
    // Comes last because the row height depends on the name set above.
    sizeTableRow();
}

// Walks the same rows as DetailZagrNeedData but with its own cursor, and fills the bands under one
// hazard. The hazard numbers match those in the table, since both count the same rows from 1.
void CardReport::DetailZagrANeedData(bool& moreData)
{
    DetailCursor = nextCardSlot(DetailCursor);
    const TRData* row = record(DetailCursor);
    moreData = row && Params->RData && DetailCursor < Params->RData->Count;
    if (!moreData) {
        DetailCursor = 0;
        Lp = 0;
        return;
    }
    ++Lp;
    QRZagrChar->Lines.clear();
    // Set for each row, so a hazard without a description prints no lone caption and the next one
    // with a description gets its band back.
    DetailZagrA2->Enabled = !row->Opis.isEmpty();
    if (DetailZagrA2->Enabled)
        QRZagrChar->Lines = linesOf(row->Opis);
    if (Metoda == 1)
        FillPNDetail(*static_cast<const TRDataPLNorma*>(row));
    else
        FillRiskScoreDetail(*static_cast<const TRDataRScore*>(row));
    FillDor(row->Id_gzagr);
    DetailCursor = nextCardSlot(DetailCursor + 1);
}

void CardReport::FillRiskScoreDetail(const TRDataRScore& row)
{
    ZagrName = row.Nazwa;
    CurrentGzagr = row.Id_gzagr;
    RiskValue = row.Value;
    QRZagrGlobal->Lines = linesOf(QString::number(Lp) + QStringLiteral(". ") + ZagrName);
    QRKateDoruza->Caption = RiskLevelText(row);
    QRAkcept->Caption = AcceptanceText(row, QStringLiteral("akceptowalne"), QStringLiteral("nieakceptowalne"));
    QString text;
    RiskStore->GetSkutkiLudzText(&row.Skutki_ludz, text);
    QRSkutkiLudz->Lines = linesOf(text);
    RiskStore->GetSkutkiMatText(&row.Skutki_mat, text);
    QRSkutkiMater->Lines = linesOf(text);
    // ShareSum is a fraction: 0.25 becomes 25 percent.
    const double percent = row.ShareSum * 100.0;
    QREkspo->Caption = formatFixed(percent, 2, 12) + QStringLiteral(" %");
    const TOptions* options = storeOptions();
    // With this option the exposure is also put in words, which precede the figure. Otherwise the
    // figure set above stands alone.
    if (options && options->QREkspo) {
        RiskStore->GetEkspozycjaText(&percent, text);
        QREkspo->Caption = text + QStringLiteral(" - ") + formatFixed(percent, 2, 12) + QStringLiteral(" %");
    }
    QRWartDoruza->Caption = RiskValueText(row);
    const QString from = ProbabilityText(row.PrawdopMin);
    const QString to = ProbabilityText(row.PrawdopMax);
    // The printed texts are compared, not the numbers, so two different values with the same
    // wording appear as one.
    if (from == to) {
        QRPrawdopoDo->Enabled = false;
        QRPrawdopo->Caption = from;
        DetailZagrE->Height = QRPrawdopo->Height + 3;
    } else {
        QRPrawdopoDo->Enabled = true;
        QRPrawdopo->Caption = QStringLiteral("od ") + from;
        QRPrawdopoDo->Caption = QStringLiteral("do ") + to;
        // Room for both lines: with labels 17 high the band is 17 + 17 + 6 = 40, against 20 for a
        // single line.
        DetailZagrE->Height = QRPrawdopo->Height + QRPrawdopoDo->Height + 6;
    }
}

// Fills the PN bands for one hazard in one of two layouts, chosen by the row's own Metoda. Both
// layouts use the same labels, so each must set anew what the other may have changed.
void CardReport::FillPNDetail(const TRDataPLNorma& row)
{
    ZagrName = row.Nazwa.isNull() ? QStringLiteral("?") : row.Nazwa;
    CurrentGzagr = row.Id_gzagr;
    RiskValue = row.Value;
    QRZagrGlobal->Lines = linesOf(QString::number(Lp) + QStringLiteral(". ") + ZagrName);
    RiskDataPN->GetKategoriaText(&row.Value, Text1);
    QR_PN_KatRisk->Caption = Text1;
    const bool lower = Detailed;
    QR_PN_Dopuszcza->Caption = row.Admissible
        ? (lower ? QStringLiteral("dopuszczalne") : QStringLiteral("Dopuszczalne"))
        : (lower ? QStringLiteral("niedopuszczalne") : QStringLiteral("Niedopuszczalne"));
    // The fields keep their contents from the previous hazard, and the code below does not fill
    // all of them in each case.
    for (TQRLabel* label : {QRL_PN_Nastep, QRL_PN_PrawdopCzynnik})
        label->Caption.clear();
    for (TQRMemo* memo : {static_cast<TQRMemo*>(QR_PN_DopMax), static_cast<TQRMemo*>(QR_PN_PomiarWsk), QR_PN_NastNDS,
                          QR_PN_PrawdopCzynnik})
        memo->Lines.clear();
    // True when either of the two bits is set, so for 2, 4 and 6 but not for 1. In this branch
    // Skutki1PN and Prawdop1PN are the permitted and the measured value; further down the same
    // fields are read as levels.
    if (row.Metoda & 0x6) {
        QRL1->Caption = QStringLiteral("Wskaźnik NDS/NDN:");
        QRL2->Caption = QStringLiteral("Czynniki obniżające ryzyko:");
        QRL5->Caption = QStringLiteral("Dopuszczalna wartość wskaźnika:");
        QRL6->Caption = QStringLiteral("Wynik pomiarów wskaźnika:");
        QRB_PN_Pomiar->Height = 53;
        // Undoes the zero height and the switching off done at the end for a hazard of the other
        // layout.
        QRB_PN_Pomiar->Enabled = true;
        QString unit;
        // The unit brings its own leading space, so a value without a unit has no blank after it.
        if (row.Nds && row.Nds->Jednostka && !row.Nds->Jednostka->isEmpty())
            unit = QStringLiteral(" ") + unicodeMarkupText(*row.Nds->Jednostka);
        // The pattern gives at least one and at most four decimals: 2 prints with one decimal,
        // 0.125 with three.
        QR_PN_DopMax->Lines = QStringList{formatFloat(QStringLiteral("0.0###"), row.Skutki1PN) + unit};
        QR_PN_PomiarWsk->Lines = QStringList{formatFloat(QStringLiteral("0.0###"), row.Prawdop1PN) + unit};
        QRL_PN_PrawdopCzynnik->Font.setBold(false);
        QR_PN_PrawdopCzynnik->Font.setBold(true);
        if (row.Reduce1)
            QR_PN_PrawdopCzynnik->Lines.append(QStringLiteral("Wyczerpano wszystkie dostępne środki techniczne"));
        if (row.Reduce2)
            QR_PN_PrawdopCzynnik->Lines.append(QStringLiteral("Zastosowano prawidłowe środki ochrony indywidualnej"));
        // The introductory line appears only when both reductions apply. Otherwise it is hidden
        // and the list moves up from 25 to 5 to close the gap.
        const bool both = row.Reduce1 && row.Reduce2;
        QRL_PN_PrawdopCzynnik->Top = 5;
        QRL_PN_PrawdopCzynnik->Height = both ? 17 : 0;
        QRL_PN_PrawdopCzynnik->Enabled = both;
        QRL_PN_PrawdopCzynnik->Caption =
            both ? QStringLiteral("W wyniku poniższych, zmniejszono kategorię ryzyka") : QString();
        QR_PN_PrawdopCzynnik->Top = both ? 25 : 5;
        // The table entry and each of its texts may be null; the fields then stay blank from the
        // clearing above.
        if (row.Nds) {
            if (row.Nds->Nazwa)
                QRL_PN_Nastep->Caption = *row.Nds->Nazwa;
            if (row.Nds->Opis)
                QR_PN_NastNDS->Lines = linesOf(*row.Nds->Opis);
        }
        return;
    }
    QRL1->Caption = QStringLiteral("Ciężkość następstw:");
    QRL2->Caption = QStringLiteral("Prawdopodobieństwo następstw:");
    QRL5->Caption.clear();
    QRL6->Caption.clear();
    // Brings back the font, position and visibility that the measurement layout changes on these
    // shared fields.
    QRL_PN_PrawdopCzynnik->Font.setBold(true);
    QRL_PN_PrawdopCzynnik->Enabled = true;
    QRL_PN_PrawdopCzynnik->Top = 5;
    QRL_PN_PrawdopCzynnik->Height = 17;
    QR_PN_PrawdopCzynnik->Font.setBold(false);
    QR_PN_PrawdopCzynnik->Top = 25;
    // The levels are stored as floating point numbers and are cut to whole ones for the lookup.
    const int severity = int(row.Skutki1PN);
    const int probability = int(row.Prawdop1PN);
    const int shortText = 0;
    const int longText = 1;
    RiskDataPN->GetNastepText(&severity, &shortText, Text1);
    QRL_PN_Nastep->Caption = Text1;
    RiskDataPN->GetNastepText(&severity, &longText, Text2);
    QR_PN_NastNDS->Lines = linesOf(Text2);
    RiskDataPN->GetPrawdopText(&probability, &shortText, Text1);
    QRL_PN_PrawdopCzynnik->Caption = Text1;
    RiskDataPN->GetPrawdopText(&probability, &longText, Text2);
    QR_PN_PrawdopCzynnik->Lines = linesOf(Text2);
    // This layout has no measurements, so their band must take up no space.
    QRB_PN_Pomiar->Height = 0;
    QRB_PN_Pomiar->Enabled = false;
}

// The caption shows when there is an action list and the hazard occurs in the profile, even if no
// action text is found. The memo is cleared first, so no texts of the previous hazard remain.
void CardReport::FillDor(int idGzagr)
{
    QRSrodki->Lines.clear();
    const QStringList texts = HasActionList() ? ActionTexts(idGzagr) : QStringList();
    QRLabel16->Enabled = HasActionList() && !Occurrences(idGzagr).empty();
    QRSrodki->Lines = texts;
}

void CardReport::DetailPracownikNeedData(bool& moreData)
{
    // A null entry ends the list just as its end does, so employees after it are not printed.
    moreData = EmployeeCursor >= 0 && EmployeeCursor < int(Employees.size()) && Employees[std::size_t(EmployeeCursor)];
    if (!moreData) {
        // Leaves cursor and number ready for another run of the report.
        EmployeeCursor = 0;
        Lp = 0;
        return;
    }
    ++Lp;
    QRLpp->Caption = QString::number(Lp) + QStringLiteral(". ");
    QRPracownik->Caption = Employees[std::size_t(EmployeeCursor)]->Nazwa;
    ++EmployeeCursor;
}

// MaxPage holds the highest page reached so far. On a first run page 1 therefore reads 1/1, and a
// later run of the same object shows the total found before.
void CardReport::countPage()
{
    MaxPage = std::max(MaxPage, QuickRep1->PageNumber());
    QRPageCount->Caption = QStringLiteral("%1/%2").arg(QuickRep1->PageNumber()).arg(MaxPage);
}

void CardReport::QuickRep1StartPage()
{
    countPage();
}

void CardReport::QRBand1AfterPrint()
{
    countPage();
}

TRaportStan::TRaportStan(QWidget* owner, TOcena* ocena, std::vector<std::unique_ptr<TNazwaOpis>> employees,
                         TOcenaParams* params)
    : CardReport(owner, ocena, std::move(employees), params, false)
{
    // Called here rather than in the base constructor, so the base part is complete and any
    // virtual call made by Build reaches this class.
    Build();
}

// The report itself is the source of the document, so the export draws on the state that Build
// prepared. The result of the writer is passed on unchanged.
int TRaportStan::ExportWord(const QString& path)
{
    return WriteCardDocument(*this, path);
}
