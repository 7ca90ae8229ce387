// Times the workstation risk-assessment card of a generated company (aggregated before timing):
// - "ratio card_stan X": building and preparing the card of the largest profile of a company with
//   a few hundred template hazards per profile, beside the same rows' texts broken into lines at
//   their columns' widths with QFontMetricsF and laid out with their bands, frames and pages by
//   hand (goal at most 2); "card_stan_4x" with four times the hazards;
// - "ratio card_word_150 X", "ratio card_word_1200 X": the card written as a document for a
//   profile of 150 and of 1,200 hazards, beside a plain RTF writer writing the same paragraphs and
//   tables (the hazard list, every hazard's heading and characteristic table, the signatures)
//   from the same rows and saving them (goal at most 2, and linear in rows);
// - "ratio profile_word_150 X", "ratio profile_word_1200 X": the profile characteristic written as
//   a document with 150 and 1,200 works (one place each), beside the plain writer writing its
//   tables the same way.
// Usage: bench_cards (no arguments); the companies are made in a temporary folder, or kept in
// BENCH_DATA/cards, BENCH_DATA/cards_4x, BENCH_DATA/cards_150 and BENCH_DATA/cards_1200 and reused.

#include "bench/cards/PlainCardLayout.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/PlainRtf.h"
#include "data/NazwaOpis.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "hazards/ProfileAggregation.h"
#include "platform/report/QuickRep.h"
#include "platform/system/NumberFormat.h"
#include "reports/RaportCharProf.h"
#include "reports/RaportStanKarta.h"
#include "reports/ReportRecords.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// The profile with the most aggregate records, and their number.
std::pair<int, int> largestProfile(const TSetOfRData& records)
{
    QMap<int, int> counts;
    for (int slot = 0; slot < records.Count; ++slot) {
        // A slot below Count can hold no record, so the pointer is tested before it is read.
        if (const auto& record = records.RScore[std::size_t(slot)])
            ++counts[record->Id_profil];
    }
    std::pair<int, int> largest{0, 0};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The strict comparison keeps the first profile on a tie: with 5 records each for ids 1
        // and 3 the result is {1, 5}. Without records it stays {0, 0}.
        if (it.value() > largest.second)
            largest = {it.key(), it.value()};
    }
    return largest;
}

QList<PlainRtf::Run> run(const QString& text, bool bold = false, double size = 10)
{
    PlainRtf::Run r;
    r.text = text;
    r.bold = bold;
    r.size = size;
    return {r};
}

// Adds the column widths up into right edges: {45, 305, 90, 80} gives 45, 350, 440 and 520. The
// tables below all come to 520, which keeps their right sides in line.
QList<PlainRtf::Cell> cells(const QList<double>& widths, bool borders)
{
    QList<PlainRtf::Cell> out;
    double right = 0;
    for (double width : widths) {
        PlainRtf::Cell cell;
        right += width;
        cell.right = right;
        std::fill(std::begin(cell.borders), std::end(cell.borders), borders);
        out.append(cell);
    }
    return out;
}

void tableRow(PlainRtf& rtf, const QList<double>& widths, bool borders, const QStringList& texts, bool bold = false)
{
    rtf.rowStart(cells(widths, borders));
    for (const QString& text : texts) {
        QList<QList<PlainRtf::Run>> paragraphs;
        // A line break starts a new paragraph within the cell. An empty text still gives one empty
        // paragraph, because split keeps empty parts.
        for (const QString& line : text.split('\n'))
            paragraphs.append(run(line, bold));
        rtf.cellText(paragraphs, 0);
    }
    rtf.rowEnd();
}

// GetDoruzaText fills the level and the recommendation together; the recommendation is dropped
// here. It takes the value by address, which the by-value parameter provides.
QString levelOf(double value)
{
    QString level;
    QString recommendation;
    RiskStore->GetDoruzaText(&value, level, recommendation);
    return level;
}

// The card's paragraphs and tables written straight from its rows.
void writePlainCard(const CardReport& card, const QString& path)
{
    PlainRtf rtf(false, 42, 42);
    rtf.paragraph(run(QStringLiteral("Pieczątka zakładu pracy")), 0);
    rtf.paragraph(run(QStringLiteral("Stanowiskowa karta szacowania ryzyka"), true, 14), 2);
    tableRow(rtf, {106, 414}, false, {QStringLiteral("Nazwa stanowiska:"), QStringLiteral("Stanowisko")}, true);
    tableRow(rtf, {106, 414}, false, {QStringLiteral("Opis :"), QString()}, true);
    // Both loops below walk these rows in the same order, so a hazard keeps its number from list
    // to details.
    const std::vector<const TRData*> rows = card.CardRows();
    const QList<double> list{45, 305, 90, 80};
    tableRow(rtf, list, true,
             {QStringLiteral("Lp."), QStringLiteral("Nazwa zagrożenia"), QStringLiteral("Kateg. ryzyka zawodowego"),
              QStringLiteral("Akceptowalne")},
             true);
    int k = 0;
    for (const TRData* row : rows) {
        // The downcast is not checked at run time. It relies on records of method 0: setUpStore
        // selects that method, Aggregated builds with it, and largestProfile finds the records in
        // RScore.
        const auto& record = static_cast<const TRDataRScore&>(*row);
        // A value equal to the threshold still counts as acceptable.
        tableRow(rtf, list, true,
                 {QString::number(++k) + '.', row->Nazwa, levelOf(record.Value),
                  record.Value <= RiskStore->Threshold ? QStringLiteral("tak") : QStringLiteral("nie")});
    }
    k = 0;
    const QList<double> pair{142, 378};
    for (const TRData* row : rows) {
        const auto& record = static_cast<const TRDataRScore&>(*row);
        rtf.paragraph(run(QString::number(++k) + QStringLiteral(". ") + row->Nazwa, true, 11), 0);
        if (!row->Opis.isEmpty()) {
            rtf.paragraph(run(QStringLiteral("Charakterystyka :")), 0);
            rtf.paragraph(run(row->Opis), 0);
        }
        QString people, material, from, to, frequency;
        RiskStore->GetSkutkiLudzText(&record.Skutki_ludz, people);
        RiskStore->GetSkutkiMatText(&record.Skutki_mat, material);
        RiskStore->GetPrawdopText(&record.PrawdopMin, from);
        RiskStore->GetPrawdopText(&record.PrawdopMax, to);
        // ShareSum is a fraction, while the text and the printed figure are in percent: 0.25
        // becomes 25.
        const double percent = record.ShareSum * 100.0;
        RiskStore->GetEkspozycjaText(&percent, frequency);
        // The probability is one text when both ends read the same, otherwise two lines in one
        // cell. Texts are compared, not values, so different values with the same wording also
        // print once.
        const QList<QStringList> values{
            {QStringLiteral("Maksymalne potencjalne skutki dla pracownika:"), people},
            {QStringLiteral("Maksymalne potencjalne straty materialne:"), material},
            {QStringLiteral("Ekspozycja:"),
             frequency + QStringLiteral(" - ") + formatFixed(percent, 2, 12) + QStringLiteral(" %")},
            {QStringLiteral("Prawdopodobieństwo:"),
             from == to ? to : QStringLiteral("od ") + from + QStringLiteral("\ndo ") + to},
            {QStringLiteral("Wartość ryzyka:"), formatFixed(record.Value, 2, 14)},
            {QStringLiteral("Kategoria ryzyka:"), levelOf(record.Value)},
            {QStringLiteral("Akceptowalność:"),
             record.Value <= RiskStore->Threshold ? QStringLiteral("akceptowalne")
                                                  : QStringLiteral("nieakceptowalne")}};
        for (const QStringList& value : values)
            tableRow(rtf, pair, false, value);
        // A hazard without actions still gets this row, with an empty value, as long as the card
        // has an action list.
        if (card.HasActionList())
            tableRow(rtf, pair, false,
                     {QStringLiteral("Stosowane środki ochrony:"), card.ActionTexts(row->Id_gzagr).join('\n')});
    }
    tableRow(rtf, {260, 260}, false, {QStringLiteral("\n\nOpracował"), QStringLiteral("\n\nZatwierdził")});
    rtf.save(path);
}

// The profile characteristic's tables written straight from its lists.
void writePlainProfile(const TRaportCharakterProf& report, const QString& path)
{
    PlainRtf rtf(false, 42, 42);
    rtf.paragraph(run(QStringLiteral("Charakterystyka profilu pracy lub stanowiska"), true, 14), 2);
    tableRow(rtf, {106, 414}, false, {QStringLiteral("Nazwa stanowiska:"), QStringLiteral("Stanowisko")});
    const QList<double> works{45, 375, 100};
    tableRow(rtf, works, true,
             {QStringLiteral("Lp."), QStringLiteral("Nazwa pracy lub zadania"), QStringLiteral("Udział %")}, true);
    int row = 0;
    for (const auto& work : report.PzpList)
        tableRow(rtf, works, true, {QString::number(++row) + '.', work->Opis, CharacteristicShareText(work->Data)});
    int k = 0;
    for (const auto& work : report.PzpList) {
        rtf.paragraph(run(QString::number(++k) + QStringLiteral(". ") + work->Opis), 0);
        // Places belong to a work by equal Id. The whole list is walked for each work, so 1,200
        // works with one place each cost 1,440,000 comparisons within the reference time.
        for (const auto& place : report.MopList)
            if (place->Id == work->Id)
                tableRow(rtf, {260, 260}, true, {place->Opis, CharacteristicShareText(place->Data)});
    }
    tableRow(rtf, {260, 260}, false, {QStringLiteral("\n\nOpracował"), QStringLiteral("\n\nZatwierdził")});
    rtf.save(path);
}

QString companyOf(const QTemporaryDir& temporary, const QString& name, const CompanySizes& sizes)
{
    // main uses one temporary folder for all its companies, so without BENCH_DATA the name is
    // added to keep them apart. Otherwise the check below could take an earlier company's files
    // for this one.
    const QString folder =
        benchFolder(temporary, name) + (qEnvironmentVariableIsEmpty("BENCH_DATA") ? "/" + name : QString());
    // One file stands for a complete company. The sizes are not compared, so a kept folder has to
    // be deleted after the sizes in main change.
    if (!QFileInfo::exists(folder + "/data_61/Zagr_1.db")) {
        const GeneratedCompany company = generateCompany(folder, sizes);
        std::fprintf(stderr, "company of %d hazards made\n", company.hazards);
    }
    return folder;
}

// Holds a company's finished aggregation together with the parameters a report needs. params
// points into aggregation, so the object must outlive the reports built from it and must not be
// copied or moved.
struct Aggregated {
    explicit Aggregated(TRiskStore& store) : aggregation(1, 0, store.Threshold, store.CurrentDir)
    {
        // The hazards come first, since LoadDors attaches its actions to them; RData is read only
        // after BuildRData has filled it.
        aggregation.LoadZagrProf();
        aggregation.LoadDors();
        aggregation.BuildRData();
        std::tie(profile, rows) = largestProfile(*aggregation.RData);
        params.Id_profil = profile;
        params.RData = aggregation.RData.get();
        params.ZagrProf = aggregation.ZagrProf.get();
    }
    ProfileAggregation aggregation;
    TOcenaParams params;
    int profile = 0;
    int rows = 0;
};

// Gives both benchmarks the same options. Method 0 has to match the method that Aggregated passes
// to ProfileAggregation.
void setUpStore(TRiskStore& store)
{
    store.Options->SetMethod(0);
    store.Options->Date_Kind = 0;
    store.Options->Wymagania = 2;
}

// Opening the store and aggregating happen before the clock starts, so neither side is charged for
// them. The suffix at goes into the printed names and is empty or _4x.
void benchCardPrint(const QString& folder, QWidget& owner, const char* at)
{
    TRiskStore store(folder);
    setUpStore(store);
    Aggregated aggregated(store);
    int pages = 0;
    // The form is built and destroyed inside the timed call, so its construction counts along with
    // Prepare.
    const double card = fastestMs(3, [&] {
        TRaportStan form(&owner, nullptr, {}, &aggregated.params);
        form.QuickRep1->Prepare();
        pages = form.QuickRep1->PageCount();
    });
    // The reference reads its captions and rows from a form built beforehand, so this construction
    // stays out of its time.
    const TRaportStan form(&owner, nullptr, {}, &aggregated.params);
    int plainPages = 0;
    const double plain = fastestMs(3, [&] { plainPages = layOutCardByHand(form); });
    std::printf("card_stan%s: %d hazard rows, %d pages, %.1f ms; reference (the same rows' texts broken into lines "
                "and laid out with their bands, frames and pages by hand, %d pages) %.1f ms\n",
                at, aggregated.rows, pages, card, plainPages, plain);
    std::printf("ratio card_stan%s %.2f\n", at, card / plain);
}

// size names the results and sets the number of works, while the card's row count comes from the
// aggregation.
void benchDocuments(const QString& folder, int size, QWidget& owner, const QString& out)
{
    TRiskStore store(folder);
    setUpStore(store);
    Aggregated aggregated(store);
    TRaportStan form(&owner, nullptr, {}, &aggregated.params);
    // Both sides write from the same form, built before the timing, so its construction is in
    // neither figure.
    const FastestPair card = fastestPairMs(
        5, [&] { form.ExportWord(out + "/karta.rtf"); }, [&] { writePlainCard(form, out + "/karta_wprost.rtf"); });
    std::printf("card document of %d hazard rows: %.1f ms, plain RTF writer %.1f ms\n", aggregated.rows, card.ours,
                card.reference);
    std::printf("ratio card_word_%d %.2f\n", size, card.ratio());

    TRaportCharakterProf report(&owner, &aggregated.profile, 1);
    // The generated company is asked for one work per profile, so the lists are replaced by size
    // made-up works with one place each.
    report.PzpList.clear();
    report.MopList.clear();
    for (int i = 0; i < size; ++i) {
        auto work = std::make_unique<TNazwaOpis>();
        work->Id = i + 1;
        work->Opis = QStringLiteral("Praca %1").arg(i + 1);
        // Equal shares that add up to 1: about 0.0067 each for 150 works.
        work->Data = 1.0 / size;
        auto place = std::make_unique<TNazwaOpis>();
        place->Id = i + 1;
        place->Opis = QStringLiteral("Hala %1").arg(i % 40 + 1);
        place->Data = 1.0;
        report.PzpList.push_back(std::move(work));
        report.MopList.push_back(std::move(place));
    }
    const FastestPair profile = fastestPairMs(
        5, [&] { report.ExportWord(out + "/profil.rtf"); },
        [&] { writePlainProfile(report, out + "/profil_wprost.rtf"); });
    std::printf("profile document of %d works: %.1f ms, plain RTF writer %.1f ms\n", size, profile.ours,
                profile.reference);
    std::printf("ratio profile_word_%d %.2f\n", size, profile.ratio());
}

} // namespace

int main(int argc, char** argv)
{
    // The application object has to exist before the QWidget below, as Qt requires.
    BenchApplication app(argc, argv);
    QTemporaryDir temporary;
    QWidget owner;
    CompanySizes sizes;
    sizes.places = 20;
    sizes.depth = 2;
    sizes.works = 10;
    sizes.profiles = 3;
    sizes.profileWorks = 2;
    sizes.workPlaces = 2;
    sizes.hazards = 300;
    sizes.employees = 20;
    sizes.mixedGroups = 1;
    sizes.actionLinks = 2;
    benchCardPrint(companyOf(temporary, "cards", sizes), owner, "");
    // Four times the hazards of each profile, so that growth faster than the rows shows.
    sizes.hazards *= 4;
    benchCardPrint(companyOf(temporary, "cards_4x", sizes), owner, "_4x");
    // The second size has eight times the hazards of the first: a card export that grew faster
    // than its plain writer would show a higher ratio at 1,200.
    for (int size : {150, 1200}) {
        CompanySizes one;
        one.places = 5;
        one.depth = 1;
        one.works = 2;
        one.profiles = 1;
        one.profileWorks = 1;
        one.workPlaces = 1;
        one.hazards = size;
        one.employees = 5;
        one.actionLinks = 2;
        // The documents go to the temporary folder even when BENCH_DATA keeps the companies.
        benchDocuments(companyOf(temporary, "cards_" + QString::number(size), one), size, owner, temporary.path());
    }
    return 0;
}
