// Times the profile estimation's aggregate, the profile summary and the loading of the
// risk-reducing actions on a generated company (45,000 hazards of all three global-risk groups
// with PN-N-18002 values, two action links each and an inherited copy after every tenth), each
// timed in turn with raw SQLite stepping the same join over the same table files to the end, so
// that a busy moment of the machine falls on both.
// Usage: bench_aggregation (no arguments); the company is made in a temporary folder, or kept in
// BENCH_DATA/aggregation and reused, then again at four times the hazards (BENCH_DATA/
// aggregation_4x). Prints "ratio <name> <ours/raw>", with "_4x" after the name at four times the
// rows; the goal is at most 3.

#include "bench/support/BenchSupport.h"
#include "data/RiskStore.h"
#include "hazards/ProfileAggregation.h"
#include "registers/ProfileSummaryData.h"
#include "reports/ProfileRisk.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Steps a select over the attached table files to its end, reading every column; the rows.
long long stepRaw(const QString& folder, const QStringList& files, const QString& select)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    for (int i = 0; i < files.size(); ++i) {
        const QByteArray attach =
            ("ATTACH DATABASE '" + folder + "/" + files[i] + "' AS s" + QString::number(i)).toUtf8();
        sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = select.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "raw select: %s\n", sqlite3_errmsg(db));
    long long rows = 0;
    double sink = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: sink += double(sqlite3_column_int64(statement, c)); break;
            case SQLITE_FLOAT: sink += sqlite3_column_double(statement, c); break;
            default: sink += sqlite3_column_bytes(statement, c); break;
            }
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows + (sink < 0 ? 1 : 0);
}

// The select of the occurrences with the table names of the attached schemas.
QString rawSelect(int firmId, bool riskScore)
{
    OccurrenceColumns columns;
    columns.riskScore = riskScore;
    const QString c = QString::number(firmId);
    return OccurrenceSelect(firmId, columns)
        .replace("from Prof_" + c + " as Prof, MopPzpProf_" + c + " as MopPzpProf, Zagr_" + c + " as Zagr",
                 "from s0.records as Prof, s1.records as MopPzpProf, s2.records as Zagr");
}

void report(const char* name, const FastestPair& times)
{
    std::printf("%s: %.1f ms, raw SQLite %.1f ms\n", name, times.ours, times.reference);
    std::printf("ratio %s %.2f\n", name, times.ratio());
}

// The figures of one company, made scale times the base size (20 hazards per pair) unless kept.
void benchAt(int scale)
{
    QTemporaryDir temporary;
    const QString name = scale == 1 ? QStringLiteral("aggregation") : QStringLiteral("aggregation_%1x").arg(scale);
    const QString folder = benchFolder(temporary, name);
    const int firm = 1;
    if (!QFileInfo::exists(folder + "/data_61/Zagr_1.db")) {
        CompanySizes sizes;
        sizes.hazards *= scale;
        sizes.mixedGroups = 1;
        sizes.pnValues = 1;
        sizes.actionLinks = 2;
        sizes.inheritedEvery = 10;
        QElapsedTimer made;
        made.start();
        const GeneratedCompany company = generateCompany(folder, sizes);
        std::fprintf(stderr, "company of %d hazards made in %.1f s\n", company.hazards, made.elapsed() / 1000.0);
    }
    TRiskStore store(folder);
    const QString dir = store.CurrentDir;
    const QString c = QString::number(firm);
    const QStringList joined{"Prof_" + c + ".db", "MopPzpProf_" + c + ".db", "Zagr_" + c + ".db"};
    const QString at = scale == 1 ? QString() : QStringLiteral("_%1x").arg(scale);
    const auto named = [&at](const char* base) { return (QString::fromLatin1(base) + at).toLatin1(); };
    for (int method : {0, 1}) {
        store.Options->SetMethod(method);
        const auto raw = [&] { stepRaw(dir, joined, rawSelect(firm, method == 0)); };
        const FastestPair aggregate = fastestPairMs(
            3,
            [&] {
                ProfileAggregation a(firm, method, store.Threshold, dir);
                a.LoadZagrProf();
                a.BuildRData();
            },
            raw);
        const FastestPair summary = fastestPairMs(
            3,
            [&] {
                ProfileSummaryData s(firm, method, dir);
                s.LoadZagrProf();
                s.BuildRData();
            },
            raw);
        report(named(method == 0 ? "aggregate_rs" : "aggregate_pn").constData(), aggregate);
        report(named(method == 0 ? "summary_rs" : "summary_pn").constData(), summary);
    }
    store.Options->SetMethod(0);
    ProfileAggregation loaded(firm, 0, store.Threshold, dir);
    loaded.LoadZagrProf();
    const FastestPair dors = fastestPairMs(
        3,
        [&] {
            loaded.ZagrProf->TakeDorList(nullptr, 0);
            for (auto& occurrence : loaded.ZagrProf->Zagr)
                if (occurrence)
                    occurrence->Dors.clear();
            loaded.LoadDors();
        },
        [&] {
            stepRaw(dir, {"DorZagr_" + c + ".db", "Dor_0.db"},
                    "select l.Id_zagr, l.Id_dor, d.Opis from s0.records as l, s1.records as d "
                    "where l.Id_dor = d.Id_dor");
        });
    report(named("load_dors").constData(), dors);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PrintingSink sink;
    installMessageSink(&sink);
    // At four times the rows too, so that growth faster than the data shows.
    for (int scale : {1, 4})
        benchAt(scale);
    return 0;
}
