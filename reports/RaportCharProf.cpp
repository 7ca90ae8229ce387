/*
 * Builds and feeds the printed sheet of one job profile. The constructor creates the bands first,
 * then fills their labels from the options, the company table and the profile record, and last
 * loads two lists, works and place shares, from the database. During printing the NeedData
 * handlers pull rows from these lists: first the works table, then a heading per work followed by
 * its place rows. The handlers share PzpIndex, MopIndex and CurrentPzpProfil, so the order of
 * their calls matters, and each resets its index when it runs out.
 */
#include "reports/RaportCharProf.h"

#include "data/FirmSession.h"
#include "data/NazwaOpis.h"
#include "data/Options.h"
#include "data/ProfSession.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "platform/system/NumberFormat.h"
#include "reports/ReportItems.h"
#include "reports/ViewChoiceDate.h"

#include <algorithm>

namespace {

constexpr int kBandWidth = 680;

// The columns of the works table and of the place rows, overlapping at their edges.
constexpr int kLpWidth = 60;
constexpr int kShareWidth = 92;
constexpr int kNameLeft = kLpWidth - 1;
constexpr int kShareLeft = kBandWidth - kShareWidth;
// Works out as 588 - 59 + 1 = 530: the name column runs from 59 to 589, sharing one unit with the
// number column that ends at 60 and one with the share column that starts at 588.
constexpr int kNameWidth = kShareLeft - kNameLeft + 1;

} // namespace

QString CharacteristicShareText(double share)
{
    // The share is a fraction of one, so 0.25 prints as 25 with two decimals. Values above 1 are
    // not capped.
    return formatFixed(share * 100.0, 2) + QStringLiteral(" %");
}

// The order of the calls matters: the bands must exist before the read methods set captions on
// them. A null idProfil stands for profile -1 and leaves both lists empty. FirmId is set in the
// initializer list because readCompany, readProfile and LoadLists use it.
TRaportCharakterProf::TRaportCharakterProf(QWidget* owner, const int* idProfil, int firmId)
    : QObject(owner), FirmId(firmId), m_owner(owner)
{
    const HourglassCursor hourglass;
    buildBands();
    readOptions();
    readCompany();
    readProfile(idProfil ? *idProfil : -1);
    LoadLists(idProfil);
    QRProfil->Enabled = true;
    QRChildBand1->Enabled = true;
    CurrentPzpProfil = 0;
}

TRaportCharakterProf::~TRaportCharakterProf() = default;

void TRaportCharakterProf::buildBands()
{
    QuickRep1 = std::make_unique<TQuickRep>();
    QuickRep1->ReportTitle = QStringLiteral("Charakterystyka profilu pracy lub stanowiska");
    QuickRep1->Font = cardFont(10);
    QuickRep1->OnStartPage = [this](TQuickRep*) { QuickRep1StartPage(); };
    // Start and end of a page share one handler, so PageTotal is brought up to date at both
    // moments.
    QuickRep1->OnEndPage = [this](TQuickRep*) { QuickRep1StartPage(); };

    PageHeaderBand1 = new TQRBand(QuickRep1.get(), rbPageHeader);
    PageHeaderBand1->Height = 72;
    QRLFirma = addReportLabel(PageHeaderBand1, 0, 0, 440, QString(), 8);
    QRProfil = addReportLabel(PageHeaderBand1, 0, 16, 440, QStringLiteral("Nazwa profilu:"), 8);
    QRData = addReportLabel(PageHeaderBand1, 440, 0, kBandWidth - 440, QStringLiteral("Data wydruku :"), 10, false,
                            taRightJustify);

    TitleBand1 = new TQRBand(QuickRep1.get(), rbTitle);
    TitleBand1->Height = 123;
    QRLabel1 = addReportLabel(TitleBand1, 0, 8, kBandWidth, QuickRep1->ReportTitle, 14, true, taCenter);
    QRLabel1->Height = 24;
    QRLabel2 = addReportLabel(TitleBand1, 0, 56, 100, QStringLiteral("Nazwa profilu:"));
    QRNazwa = addReportLabel(TitleBand1, 102, 56, kBandWidth - 102, QString(), 10, true);
    QRLabel3 = addReportLabel(TitleBand1, 0, 84, 100, QStringLiteral("Opis :"));
    QROpis = addReportMemo(TitleBand1, 102, 84, 578, true);

    QRChildBand1 = new TQRChildBand(QuickRep1.get(), TitleBand1);
    QRChildBand1->Height = 31;
    QRWymag = new TQRRichText(QRChildBand1);
    QRWymag->Width = 665;
    QRWymag->Height = 25;
    QRWymag->AutoStretch = true;
    QRWymag->Font = cardFont(10);

    buildWorkTables();

    QRBand1 = new TQRBand(QuickRep1.get(), rbSummary);
    QRBand1->Height = 150;
    const QString dots(48, QLatin1Char('.'));
    QRLabel26 = addReportLabel(QRBand1, 0, 100, kBandWidth / 2, dots, 10, false, taCenter);
    QRLabel17 = addReportLabel(QRBand1, 0, 120, kBandWidth / 2, QStringLiteral("Kartę opracował"), 8, false, taCenter);
    QRLabel20 = addReportLabel(QRBand1, kBandWidth / 2, 100, kBandWidth / 2, dots, 10, false, taCenter);
    QRLabel25 = addReportLabel(QRBand1, kBandWidth / 2, 120, kBandWidth / 2, QStringLiteral("Zatwierdzono przez"), 8,
                               false, taCenter);

    PageFooterBand1 = new TQRBand(QuickRep1.get(), rbPageFooter);
    PageFooterBand1->Height = 69;
    QRLabel4 = addReportLabel(PageFooterBand1, 0, 16, 100, QStringLiteral("Strona :"));
    QRPageCount = addReportLabel(PageFooterBand1, 0, 34, 100, QString());
    QRWersja = addReportLabel(PageFooterBand1, 200, 34, kBandWidth - 200, QString(), 8, false, taRightJustify);

    // Refreshing the page label after each of these bands keeps PageTotal current while a long
    // section runs over several pages. The page footer, which holds the label itself, is left out.
    for (TQRBand* band :
         {TitleBand1, static_cast<TQRBand*>(QRChildBand1), HeaderPzp, static_cast<TQRBand*>(DetailPzp), HeaderPzpMop,
          static_cast<TQRBand*>(DetailPzp2), static_cast<TQRBand*>(DetailPzpMop), PageHeaderBand1, QRBand1})
        band->AfterPrint = [this](TQRBand*, bool) { TitleBand1AfterPrint(); };
}

void TRaportCharakterProf::buildWorkTables()
{
    TQuickRep* report = QuickRep1.get();
    DetailPzp = new TQRSubDetail(report);
    DetailPzp->Height = 23;
    HeaderPzp = new TQRBand(report, rbGroupHeader);
    HeaderPzp->Height = 72;
    DetailPzp->HeaderBand = HeaderPzp;
    QRLabel5 =
        addReportLabel(HeaderPzp, 0, 12, kBandWidth,
                       QStringLiteral("Prace i zadania pracownika wykonywane w ramach tego profilu pracy/stanowiska:"));
    // Header cells and row cells take their positions from the same two arrays, which keeps the
    // column lines in step.
    const int lefts[3] = {0, kNameLeft, kShareLeft};
    const int widths[3] = {kLpWidth, kNameWidth, kShareWidth};
    for (int column = 0; column < 3; ++column) {
        auto* frame = addReportFrame(HeaderPzp, lefts[column], widths[column], 25);
        // 47 + 25 = 72, the height of the header band, so the cells end at its lower edge.
        frame->Top = 47;
    }
    addReportLabel(HeaderPzp, 4, 51, kLpWidth - 8, QStringLiteral("Lp."), 10, true);
    addReportLabel(HeaderPzp, kNameLeft + 4, 51, kNameWidth - 8, QStringLiteral("Nazwa pracy lub zadania"), 10, true);
    addReportLabel(HeaderPzp, lefts[2] + 4, 51, kShareWidth - 8, QStringLiteral("Udział %"), 10, true, taRightJustify);
    // Kept in a member because sizeRow changes the height of these frames for each printed row.
    for (int column = 0; column < 3; ++column)
        PzpFrames.push_back(addReportFrame(DetailPzp, lefts[column], widths[column], 25));
    QRRecord = addReportLabel(DetailPzp, 4, 3, kLpWidth - 8, QString());
    QRPzpOpis = addReportMemo(DetailPzp, kNameLeft + 4, 3, 505, false);
    QRUdzial = addReportLabel(DetailPzp, lefts[2] + 4, 3, kShareWidth - 8, QString(), 10, false, taRightJustify);
    DetailPzp->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailPzpNeedData(more); };

    DetailPzp2 = new TQRSubDetail(report);
    DetailPzp2->Height = 42;
    HeaderPzpMop = new TQRBand(report, rbGroupHeader);
    HeaderPzpMop->Height = 53;
    DetailPzp2->HeaderBand = HeaderPzpMop;
    QRLabel6 = addReportLabel(
        HeaderPzpMop, 0, 24, kBandWidth,
        QStringLiteral("Rozkład poszczególnych prac i zadań w miejscach  i obszarach przedsiębiorstwa:"));
    QRPzpOpis2 = addReportMemo(DetailPzp2, 0, 20, 665, true, 10, true);
    DetailPzp2->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailPzp2NeedData(more); };

    // DetailPzp2 is passed as the master: place rows follow a work heading, which has by then set
    // MopIndex and CurrentPzpProfil for them.
    DetailPzpMop = new TQRSubDetail(report, DetailPzp2);
    DetailPzpMop->Height = 24;
    MopFrames.push_back(addReportFrame(DetailPzpMop, 0, kShareLeft + 1, 26));
    MopFrames.push_back(addReportFrame(DetailPzpMop, kShareLeft, kShareWidth, 26));
    QRPzpOpis3 = addReportMemo(DetailPzpMop, 4, 3, 577, false);
    QRUdzial2 = addReportLabel(DetailPzpMop, kShareLeft + 4, 3, kShareWidth - 8, QString(), 10, false, taRightJustify);
    DetailPzpMop->OnNeedData = [this](TQRSubDetail*, bool& more) { DetailPzpMopNeedData(more); };
}

void TRaportCharakterProf::readOptions()
{
    VersionText = PrintVersionText(RiskStore ? RiskStore->ProgramNumber : 6100);
    QRWersja->Caption = VersionText;
    const TOptions* options = RiskStore ? RiskStore->Options : nullptr;
    // Without options the date label keeps its bare caption. The version text is set above, so it
    // is there in either case.
    if (!options)
        return;
    ApplyPrintDate(QRData, m_owner, *options);
    QRWersja->Enabled = options->QRFooter;
}

void TRaportCharakterProf::readCompany()
{
    // -1 means no company, and the header label stays empty as buildBands left it.
    if (FirmId == -1)
        return;
    TFirmSession firms(true);
    if (firms.Opened && firms.Table->Locate("Id_firm", FirmId))
        QRLFirma->Caption = firms.Table->FieldByName("Nazwa")->AsString();
}

// Fills the title band and the requirements from the profile's record. If the table does not open
// or the id is not found, the labels keep what buildBands gave them. The method may stop to ask
// the user a question.
void TRaportCharakterProf::readProfile(int idProfil)
{
    QRChildBand1->Enabled = false;
    QRLabel3->Enabled = false;
    TProfSession profiles(FirmId, true);
    if (!profiles.Opened)
        return;
    TTable* table = profiles.Table;
    if (table->Locate("Id_profil", idProfil)) {
        const QString name = table->FieldByName("Nazwa")->AsString();
        QRNazwa->Caption = name;
        const QString description = table->FieldByName("Opis")->AsString();
        // Splitting an empty text would give one blank line, and the check of Lines at the end
        // would then show the caption with nothing beside it.
        if (!description.isEmpty())
            QROpis->Lines.append(description.split(QLatin1Char('\n')));
        QRProfil->Caption = QStringLiteral("Nazwa profilu: ") + name;
        const TOptions* options = RiskStore ? RiskStore->Options : nullptr;
        // 0 loads the requirements without asking, 1 asks the user and other values leave them
        // out. With no options the user is asked.
        const int mode = options ? options->Wymagania : 1;
        // The table may lack this column, which is treated like empty requirements.
        const QByteArray requirements =
            table->FindField("Wymagania") ? table->FieldByName("Wymagania")->AsBytes() : QByteArray();
        if (!requirements.isEmpty()) {
            // Decided only when there is content, so the user is not asked about a section with
            // nothing to print.
            const bool load = mode == 0
                || (mode == 1
                    && askYesNo(QStringLiteral("Czy wydrukować sekcję \"Wymagania dotyczące stanowiska pracy?\""),
                                QStringLiteral("Pytanie ..."), MsgIcon::Question, m_owner));
            if (load) {
                // Bytes that do not begin as RTF, or that SetRtf turns down, are shown as plain
                // UTF-8 text. The test ignores leading white space, but the untrimmed bytes are
                // loaded.
                if (!requirements.trimmed().startsWith("{\\rtf") || !QRWymag->SetRtf(requirements))
                    QRWymag->SetPlainText(QString::fromUtf8(requirements));
                QRChildBand1->Enabled = true;
            }
        }
    }
    QRLabel3->Enabled = !QROpis->Lines.isEmpty();
}

// Replaces both lists, so it can be called again for another profile. With a null id or -1 they
// stay empty and no query runs. Both queries store Id_pzpprofil in Id, which is how a place finds
// its work.
void TRaportCharakterProf::LoadLists(const int* idProfil)
{
    PzpList.clear();
    MopList.clear();
    // Table names end in the firm number, so a negative firm id reads the tables ending in 0.
    const int n = FirmId < 0 ? 0 : FirmId;
    const int p = idProfil ? *idProfil : -1;
    if (p != -1) {
        const QString firm = QString::number(n);
        const QString profile = QString::number(p);
        TQuery query;
        query.SetDirectory(RiskStore->CurrentDir);
        // Largest share first. The position in this order becomes the number printed before the
        // work, in the table and again in the headings.
        query.SQL << "select Pzp.Opis, PzpProf.Udz_pzp, PzpProf.Id_pzpprofil from PzpProf_" + firm + " as PzpProf, Pzp_"
                + firm + " as Pzp where PzpProf.Id_pzp = Pzp.Id_pzp and PzpProf.Id_profil = " + profile
                + " order by PzpProf.Udz_pzp DESC";
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            auto work = std::make_unique<TNazwaOpis>();
            work->Opis = query.Fields(0)->AsString();
            work->Data = query.Fields(1)->AsFloat();
            work->Id = query.Fields(2)->AsInteger();
            PzpList.push_back(std::move(work));
        }
        // The query object is used again, and the first statement must be cleared because << adds
        // to the SQL text.
        query.Close();
        query.SQL.clear();
        // Sorted by place name across the whole profile, so the places of one work need not be
        // neighbours. DetailPzpMopNeedData has to skip those in between.
        query.SQL
            << "select Mop.Nazwa, MopPzpProf.Udz_mop, MopPzpProf.Id_pzpprofil, MopPzpProf.Id_profil from MopPzpProf_"
                + firm + " as MopPzpProf, Mop_" + firm
                + " as Mop where Mop.Id_mop = MopPzpProf.Id_mop and MopPzpProf.Id_profil = " + profile
                + " order by Mop.Nazwa";
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            auto place = std::make_unique<TNazwaOpis>();
            place->Opis = query.Fields(0)->AsString();
            place->Data = query.Fields(1)->AsFloat();
            place->Id = query.Fields(2)->AsInteger();
            MopList.push_back(std::move(place));
        }
        query.Close();
    }
    PzpIndex = 0;
}

// Text up to 17 high keeps the base size; taller text grows frames, band and memo alike. With
// frameHeight 25 and a text height of 30, grow is 13: frames 38, band 36, memo 30.
void TRaportCharakterProf::sizeRow(TQRBand* band, const std::vector<TQRShape*>& frames, TQRMemo* memo, int frameHeight)
{
    const int h = RiskStore->GetMemoHeight(memo->Font, memo->Width, memo->Lines);
    const int grow = h < 18 ? 0 : h - 17;
    for (TQRShape* frame : frames)
        frame->Height = frameHeight + grow;
    band->Height = frameHeight - 2 + grow;
    memo->Height = h < 18 ? 17 : h;
}

void TRaportCharakterProf::DetailPzpNeedData(bool& more)
{
    more = PzpIndex < int(PzpList.size());
    if (!more) {
        // DetailPzp2NeedData walks the same list with the same index afterwards and must begin at
        // the first work.
        PzpIndex = 0;
        return;
    }
    const TNazwaOpis& work = *PzpList[std::size_t(PzpIndex)];
    QRRecord->Caption = QString::number(PzpIndex + 1) + QStringLiteral(". ");
    QRUdzial->Caption = CharacteristicShareText(work.Data);
    QRPzpOpis->Lines = QStringList{work.Opis};
    ++PzpIndex;
    // Must come after Lines is set, since the height is taken from the memo's text.
    sizeRow(DetailPzp, PzpFrames, QRPzpOpis, 25);
}

// Finds the next work to head a group of places. Works without a place are passed over, but the
// number comes from the position in PzpList: if the second of three has none, the headings read 1.
// and 3.
void TRaportCharakterProf::DetailPzp2NeedData(bool& more)
{
    more = false;
    while (PzpIndex < int(PzpList.size())) {
        MopIndex = 0;
        const TNazwaOpis& work = *PzpList[std::size_t(PzpIndex)];
        const QString heading = QString::number(PzpIndex + 1) + QStringLiteral(". ") + work.Opis;
        // With no places for the whole profile, each work gets a heading with the no-data note.
        // CurrentPzpProfil is not set in this branch, and while it is 0 no place rows follow.
        if (MopList.empty()) {
            QRPzpOpis2->Lines = QStringList{heading + QStringLiteral(" (brak danych)")};
            more = true;
            break;
        }
        auto found =
            std::find_if(MopList.begin(), MopList.end(), [&](const auto& place) { return place->Id == work.Id; });
        if (found != MopList.end()) {
            QRPzpOpis2->Lines = QStringList{heading};
            CurrentPzpProfil = work.Id;
            MopIndex = int(found - MopList.begin());
            more = true;
            break;
        }
        ++PzpIndex;
    }
    if (!more) {
        CurrentPzpProfil = 0;
        PzpIndex = 0;
        return;
    }
    // PzpIndex still points at the work just printed, so it moves on here for the next call.
    ++PzpIndex;
}

void TRaportCharakterProf::DetailPzpMopNeedData(bool& more)
{
    more = MopIndex < int(MopList.size()) && CurrentPzpProfil != 0;
    if (!more) {
        MopIndex = 0;
        return;
    }
    while (MopIndex < int(MopList.size()) && MopList[std::size_t(MopIndex)]->Id != CurrentPzpProfil)
        ++MopIndex;
    if (MopIndex >= int(MopList.size())) {
        more = false;
        MopIndex = 0;
        return;
    }
    const TNazwaOpis& place = *MopList[std::size_t(MopIndex)];
    QRPzpOpis3->Lines = QStringList{place.Opis};
    QRUdzial2->Caption = CharacteristicShareText(place.Data);
    ++MopIndex;
    // Moves to the next place of the same work. With ids 7, 9, 7 and work 7, two calls print
    // entries 0 and 2, MopIndex ends at 3 and the third call closes the group.
    while (MopIndex < int(MopList.size()) && MopList[std::size_t(MopIndex)]->Id != CurrentPzpProfil)
        ++MopIndex;
    sizeRow(DetailPzpMop, MopFrames, QRPzpOpis3, 26);
}

// The total is the highest page reached so far and only rises here. Page 1 of a first run reads
// 1/1; once page 3 has been reached, a later run of the same object reads 1/3 there.
void TRaportCharakterProf::setPageLabel()
{
    PageTotal = std::max(PageTotal, QuickRep1->PageNumber());
    QRPageCount->Caption = QStringLiteral("%1/%2").arg(QuickRep1->PageNumber()).arg(PageTotal);
}

void TRaportCharakterProf::QuickRep1StartPage()
{
    setPageLabel();
    QRProfil->Enabled = true;
}

void TRaportCharakterProf::TitleBand1AfterPrint()
{
    setPageLabel();
}

// Two works, one with three places and one with none, give 62 + 13 + 2 * 9 + 3 * 3 + 2 = 104. The
// places are counted by the same Id match that the printed rows use.
double CountWordSteps(const TRaportCharakterProf& report)
{
    double steps = 62;
    for (const auto& work : report.PzpList) {
        steps += 9;
        const auto places = std::count_if(report.MopList.begin(), report.MopList.end(),
                                          [&](const auto& place) { return place->Id == work->Id; });
        steps += 3.0 * double(places) + (places > 0 ? 2 : 0);
    }
    if (!report.PzpList.empty())
        steps += 13;
    return steps;
}
