// Times building and preparing the workstation risk-assessment card of the largest profile of a
// generated company with a few hundred template hazards per profile (aggregated before timing)
// beside the report engine preparing, in the same run, a plain framed report of as many rows as
// the card prints bands (its table rows, detail lines and signature rows).
// Usage: bench_cards (no arguments); the company is made in a temporary folder, or kept in
// BENCH_DATA/cards and reused. Prints "ratio card_stan <ours/plain>"; the goal is at most 2.

#include "bench/make_company/BenchSupport.h"
#include "bench/make_company/CompanyGenerator.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "hazards/ProfileAggregation.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "reports/RaportStanKarta.h"
#include "reports/ReportRecords.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

namespace {

// The profile with the most aggregate records, and their number.
std::pair<int, int> largestProfile(const TSetOfRData& records)
{
    QMap<int, int> counts;
    for (int slot = 0; slot < records.Count; ++slot) {
        if (const auto& record = records.RScore[std::size_t(slot)])
            ++counts[record->Id_profil];
    }
    std::pair<int, int> largest{0, 0};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > largest.second)
            largest = {it.key(), it.value()};
    }
    return largest;
}

// A plain report of rows framed rows of four texts, the reference work.
void preparePlain(int rows)
{
    TQuickRep report;
    auto* detail = new TQRBand(&report, rbDetail);
    detail->Height = 23;
    const int widths[4] = {50, 400, 130, 100};
    std::vector<TQRLabel*> labels;
    int left = 0;
    for (int width : widths) {
        auto* frame = new TQRShape(detail);
        frame->Left = left;
        frame->Width = width + 1;
        frame->Height = 25;
        auto* label = new TQRLabel(detail);
        label->Left = left + 3;
        label->Top = 3;
        label->Width = width - 6;
        labels.push_back(label);
        left += width;
    }
    int row = 0;
    report.OnNeedData = [&](TQuickRep*, bool& more) {
        more = row < rows;
        if (!more)
            return;
        ++row;
        labels[0]->Caption = QString::number(row) + ". ";
        labels[1]->Caption = QStringLiteral("Zagrożenie %1").arg(row);
        labels[2]->Caption = QStringLiteral("średnie");
        labels[3]->Caption = QStringLiteral("Tak");
    };
    report.Prepare();
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    PrintingSink sink;
    installMessageSink(&sink);
    QTemporaryDir temporary;
    const QString folder = benchFolder(temporary, "cards");
    if (!QFileInfo::exists(folder + "/data_61/Zagr_1.db")) {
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
        const GeneratedCompany company = generateCompany(folder, sizes);
        std::fprintf(stderr, "company of %d hazards made\n", company.hazards);
    }
    TRiskStore store(folder);
    store.Options->SetMethod(0);
    store.Options->Date_Kind = 0;
    store.Options->Wymagania = 2;
    ProfileAggregation aggregation(1, 0, store.Threshold, store.CurrentDir);
    aggregation.LoadZagrProf();
    aggregation.LoadDors();
    aggregation.BuildRData();
    const auto [profile, rows] = largestProfile(*aggregation.RData);
    TOcenaParams params;
    params.Id_profil = profile;
    params.RData = aggregation.RData.get();
    params.ZagrProf = aggregation.ZagrProf.get();
    QWidget owner;
    int pages = 0;
    int printed = 0;
    const double card = fastestMs(3, [&] {
        TRaportStan form(&owner, nullptr, {}, &params);
        form.QuickRep1->Prepare();
        pages = form.QuickRep1->PageCount();
    });
    {
        TRaportStan counted(&owner, nullptr, {}, &params);
        for (TQRBand* band : counted.QuickRep1->Bands()) {
            band->AfterPrint = [&printed, next = band->AfterPrint](TQRBand* sender, bool done) {
                ++printed;
                if (next)
                    next(sender, done);
            };
        }
        counted.QuickRep1->Prepare();
    }
    const double plain = fastestMs(3, [&] { preparePlain(printed); });
    std::printf("card_stan: %d hazard rows, %d bands printed, %d pages, %.1f ms; plain report %.1f ms\n", rows, printed,
                pages, card, plain);
    std::printf("ratio card_stan %.2f\n", card / plain);
    return 0;
}
