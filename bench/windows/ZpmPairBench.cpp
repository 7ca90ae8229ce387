// Times the pair hazards window choosing one pair of 1000 hazards until its list is filled,
// beside raw SQLite reading that pair's rows and their template names in the same run.
// Usage: bench_zpm_pair (no arguments); the company (one profile, one work at one place, 1000
// hazards) is made in a temporary folder. Prints "ratio zpm_pair <ours/raw>"; the goal is at most 3.

#include "bench/make_company/BenchSupport.h"
#include "bench/make_company/CompanyGenerator.h"
#include "components/DrawGridEx.h"
#include "data/MOPPzpProfSession.h"
#include "data/RiskStore.h"
#include "hazards/ZPM.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// The pair's rows with every column and their template names, stepped to the end.
long long rawPair(const QString& dir, int firm, int work, int place)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    const QByteArray attach = ("ATTACH DATABASE '" + dir + "/Zagr_" + QString::number(firm) + ".db' AS c; ATTACH DATABASE '"
                               + dir + "/Zagr_0.db' AS t")
                                  .toUtf8();
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    const QByteArray sql = QString("select z.*, t.Nazwa from c.records as z left join t.records as t on t.Id_zagr = z.Id_gzagr "
                                   "where z.Id_pzp = %1 and z.Id_mop = %2")
                               .arg(work)
                               .arg(place)
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "raw select: %s\n", sqlite3_errmsg(db));
    long long rows = 0;
    double sink = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            sink += sqlite3_column_type(statement, c) == SQLITE_TEXT ? sqlite3_column_bytes(statement, c)
                                                                     : sqlite3_column_double(statement, c);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows + (sink < 0 ? 1 : 0);
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    PrintingSink sink;
    installMessageSink(&sink);
    QTemporaryDir folder;
    CompanySizes sizes;
    sizes.profiles = 1;
    sizes.profileWorks = 1;
    sizes.workPlaces = 1;
    sizes.hazards = 1000;
    sizes.employees = 0;
    const GeneratedCompany company = generateCompany(folder.path(), sizes);
    TRiskStore store(folder.path());
    int work = 0;
    int place = 0;
    {
        TMOPPzpProfSession links(company.firmId, true);
        links.Table->First();
        work = links.Table->FieldByName("Id_pzp")->AsInteger();
        place = links.Table->FieldByName("Id_mop")->AsInteger();
    }
    auto* window = new TViewZPM(nullptr, company.firmId);
    window->show();
    QApplication::processEvents();
    window->MopId = place;
    long long listed = 0;
    long long rawRows = 0;
    // The two alternate, so that a busy moment of the shared machine falls on both; the fastest of each.
    double ours = 1e300;
    double raw = 1e300;
    for (int i = 0; i < 15; ++i) {
        window->SelectPzp(-1);
        ours = std::min(ours, fastestMs(1, [&] {
            window->SelectPzp(work);
            listed = window->SgZagr->RowCount() - 1;
        }));
        raw = std::min(raw, fastestMs(1, [&] { rawRows = rawPair(store.CurrentDir, company.firmId, work, place); }));
    }
    std::printf("pair of %lld hazards listed (%lld rows raw): %.1f ms, raw SQLite %.1f ms\n", listed, rawRows, ours, raw);
    std::printf("ratio zpm_pair %.2f\n", ours / raw);
    window->close();
    return 0;
}
