// Times the maintenance operations on a program folder whose data_61 holds a company made by
// tests/support/make_company, each on a fresh copy of the folder and beside a reference in the same run:
// the logical check beside raw SQLite reading every row and column of every table file of the
// folder with prepared statements; the physical check beside SQLite's integrity_check of every
// table file; the structure report beside a plain program reading only the columns it prints and
// building, encoding and writing the same text (the run first checks both write the same bytes); the company's
// duplicate and its copy to the clipboard beside cp copying the company's table files.
// Usage: bench_maintenance [program folder [company id, default 1]]; without a folder it runs on
// the generated company (BENCH_DATA's, made there when missing, or a temporary one) and again on
// one of four times the hazards (BENCH_DATA/company_4x), the figures ending in "_4x".
// Prints each time with its reference's and "ratio <name> X"; the goal is at most 3.

#include "bench/maintenance/PlainStructureReport.h"
#include "bench/support/BenchSupport.h"
#include "data/MaintenanceReport.h"
#include "data/RiskStore.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Boxes would stop the run; they are printed instead.
bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    }
    return true;
}

// Milliseconds of cp copying the company's table files.
double copyWithCp(const QString& dataDir, int firmId, const QString& target)
{
    QDir().mkpath(target);
    QStringList arguments;
    for (const QString& name : QDir(dataDir).entryList({"*_" + QString::number(firmId) + ".db"}, QDir::Files))
        arguments.append(dataDir + "/" + name);
    arguments.append(target);
    QElapsedTimer timer;
    timer.start();
    QProcess::execute("cp", arguments);
    return timer.nsecsElapsed() / 1e6;
}

// Every row and column of every table file of the folder, read through prepared statements,
// each value as the type it is stored in.
void readEveryTable(const QString& dataDir)
{
    double sink = 0;
    for (const QString& name : QDir(dataDir).entryList({"*.db", "*.DB"}, QDir::Files)) {
        sqlite3* db = openTable(dataDir + "/" + name);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "select * from records", -1, &statement, nullptr) == SQLITE_OK) {
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int c = 0; c < columns; ++c)
                    sink += sqlite3_column_type(statement, c) == SQLITE_TEXT ? sqlite3_column_bytes(statement, c)
                                                                             : sqlite3_column_double(statement, c);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    if (sink < 0)
        std::fprintf(stderr, "?\n");
}

// SQLite's own check of every table file of the folder, as the physical check runs it.
void checkEveryTable(const QString& dataDir)
{
    for (const QString& name : QDir(dataDir).entryList({"*.db", "*.DB"}, QDir::Files)) {
        sqlite3* db = openTable(dataDir + "/" + name);
        stepAll(db, "PRAGMA integrity_check(200)");
        sqlite3_close(db);
    }
}

using Reference = std::function<void(const QString& dataDir, const TRiskStore& store)>;

// The reference on a fresh copy of the company's program folder, the store made untimed as for
// the operation; milliseconds.
double timeReference(const QString& source, const Reference& reference)
{
    QTemporaryDir work;
    copyFolder(source + "/data_61", work.path() + "/data_61");
    const TRiskStore store(work.path());
    QElapsedTimer timer;
    timer.start();
    reference(work.path() + "/data_61", store);
    return timer.nsecsElapsed() / 1e6;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The structure report and its reference write the same bytes, or the comparison is not fair.
void compareStructureTexts(const QString& source)
{
    setMaintenanceReportClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    QTemporaryDir work;
    copyFolder(source + "/data_61", work.path() + "/data_61");
    TRiskStore store(work.path());
    store.ReportDataStructure(true);
    writePlainStructureReport(store.CurrentDir, store.NdsList, work.path() + "/wprost.txt");
    const QByteArray ours = fileBytes(work.path() + "/raport_struktury.txt");
    const QByteArray plain = fileBytes(work.path() + "/wprost.txt");
    qsizetype differs = 0;
    while (differs < std::min(ours.size(), plain.size()) && ours[differs] == plain[differs])
        ++differs;
    if (ours == plain)
        std::printf("structure report and its reference: the same %lld bytes\n", static_cast<long long>(ours.size()));
    else
        std::printf("structure report and its reference DIFFER from byte %lld (%lld and %lld bytes)\n",
                    static_cast<long long>(differs), static_cast<long long>(ours.size()),
                    static_cast<long long>(plain.size()));
    setMaintenanceReportClock({});
}

// Runs one operation on a fresh copy of the company's program folder; milliseconds.
double timeOperation(const QString& source, const std::function<void(TRiskStore&)>& operation)
{
    QTemporaryDir work;
    copyFolder(source + "/data_61", work.path() + "/data_61");
    TRiskStore store(work.path());
    QElapsedTimer timer;
    timer.start();
    operation(store);
    return timer.nsecsElapsed() / 1e6;
}

// Every operation and its reference on one program folder; "at" follows each figure's name.
void benchOn(const QString& source, int firmId, const char* at)
{
    // Best of several runs on both sides, so a stray pause does not decide the ratio.
    constexpr int kRuns = 5;
    QTemporaryDir cpTarget;
    double cp = 1e300;
    for (int run = 0; run < kRuns; ++run)
        cp = std::min(cp, copyWithCp(source + "/data_61", firmId, cpTarget.path() + "/" + QString::number(run)));
    std::printf("cp%s %.1f ms\n", at, cp);

    compareStructureTexts(source);
    const auto reads = [](const QString& dataDir, const TRiskStore&) { readEveryTable(dataDir); };
    const struct {
        const char* name;
        std::function<void(TRiskStore&)> run;
        const char* reference;
        Reference referenceRun; // none: cp of the company's files
    } operations[] = {
        {"logical", [](TRiskStore& store) { store.CheckLogicalIntegrity(); }, "raw reads of every table", reads},
        {"structure", [](TRiskStore& store) { store.ReportDataStructure(true); },
         "raw reads of the columns it prints, the same text built, encoded and written",
         [](const QString& dataDir, const TRiskStore& store) {
             writePlainStructureReport(dataDir, store.NdsList, dataDir + "/../raport.txt");
         }},
        {"physical",
         [](TRiskStore& store) {
             bool repair = true;
             store.CheckPhysicalIntegrity(repair);
         },
         "raw integrity_check of every table file",
         [](const QString& dataDir, const TRiskStore&) { checkEveryTable(dataDir); }},
        {"duplicate",
         [firmId](TRiskStore& store) { store.DuplicateFirm(firmId, "Kopia"); },
         "cp of the company's tables",
         {}},
        {"clipboard",
         [firmId](TRiskStore& store) { store.CopyFirmToClipBoard(firmId); },
         "cp of the company's tables",
         {}},
    };
    // The table layer checks each file's password once per process; a first untimed pass
    // keeps that out of the comparison.
    for (const auto& operation : operations)
        timeOperation(source, operation.run);
    for (const auto& operation : operations) {
        double ms = 1e300;
        double reference = operation.referenceRun ? 1e300 : cp;
        for (int run = 0; run < kRuns; ++run) {
            ms = std::min(ms, timeOperation(source, operation.run));
            if (operation.referenceRun)
                reference = std::min(reference, timeReference(source, operation.referenceRun));
        }
        std::printf("%s%s %.1f ms, reference (%s) %.1f ms\nratio %s%s %.2f\n", operation.name, at, ms,
                    operation.reference, reference, operation.name, at, ms / reference);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && !QDir(QString::fromLocal8Bit(argv[1]) + "/data_61").exists()) {
        std::fprintf(stderr, "usage: bench_maintenance [program folder with data_61 [company id]]\n");
        return 2;
    }
    PrintingSink sink;
    installMessageSink(&sink);
    if (argc > 1) {
        benchOn(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(), argc > 2 ? std::atoi(argv[2]) : 1, "");
    } else {
        onBothSizes(benchOn);
    }
    installMessageSink(nullptr);
    return 0;
}
