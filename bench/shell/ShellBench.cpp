// Times the data archive and its restore on the generated company (BENCH_DATA's, made there
// when missing, or a temporary one) beside zip -9 -j and unzip doing the same in the same run.
// Usage: bench_shell [program folder]. Prints "ratio archive X" (goal 1.3) and "ratio restore X" (goal 1.5);
// without a folder again on the company of four times the hazards, the figures ending in "_4x".
// The assistant's refresh of its steps is timed beside raw SQLite reading the first row of each
// table the steps test, on connections kept open as the table layer keeps its own:
// "ratio assistant_refresh X" (goal 3).

#include "bench/support/BenchSupport.h"
#include "components/DrawGridEx.h"
#include "data/RiskStore.h"
#include "platform/zip/Zip.h"
#include "shell/Archives.h"
#include "shell/Asystent.h"
#include "shell/Fennix.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include <QApplication>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Best of several runs, so a stray pause does not decide the ratio; milliseconds.
double bestOf(const std::function<void(int run)>& work)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void run(const QString& program, const QStringList& arguments)
{
    if (QProcess::execute(program, arguments) != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
}

void report(const char* name, double ours, const char* what, double reference)
{
    std::printf("%s %.1f ms, reference (%s) %.1f ms\nratio %s %.2f\n", name, ours, what, reference, name,
                ours / reference);
}

// The first row of each table the assistant tests, read straight through SQLite on connections
// and statements kept open between refreshes, as the table layer keeps its own.
class FirstRows {
public:
    explicit FirstRows(const QStringList& tables)
    {
        for (const QString& path : tables) {
            sqlite3* db = nullptr;
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                && sqlite3_prepare_v2(db, "SELECT * FROM records LIMIT 1", -1, &statement, nullptr) == SQLITE_OK)
                m_kept.append({db, statement});
            else
                sqlite3_close(db);
        }
    }
    ~FirstRows()
    {
        for (const auto& [db, statement] : m_kept) {
            sqlite3_finalize(statement);
            sqlite3_close(db);
        }
    }
    void read()
    {
        for (const auto& kept : m_kept) {
            sqlite3_step(kept.second);
            sqlite3_reset(kept.second);
        }
    }

private:
    QList<std::pair<sqlite3*, sqlite3_stmt*>> m_kept;
};

void benchAssistant(const QString& folder, int firmId, const QString& at)
{
    TRiskStore store(folder);
    TAsystent_Tab steps;
    steps.Load(firmId);
    QStringList tables;
    for (int i = 0; i < TAsystent_Tab::StepCount; ++i) {
        if (!steps.Step(i)->TableFile.isEmpty() && QFileInfo(steps.Step(i)->TableFile).isFile())
            tables.append(steps.Step(i)->TableFile);
    }
    TDrawGridEx list;
    list.FSetColCount(1);
    list.FSetFixedCols(0);
    list.FSetFixedRows(0);
    list.Loaded();
    FirstRows firstRows(tables);
    const double raw = bestOf([&](int) { firstRows.read(); });
    const double refresh = bestOf([&](int) { TView_Fennix::RefreshSteps(steps, &list, firmId); });
    report(qPrintable("assistant_refresh" + at), refresh,
           "raw SQLite reading the first row of each table on open connections", raw);
    if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
        std::printf("load %.2f ms, tests %.2f ms\n", bestOf([&](int) { steps.Load(firmId); }),
                    bestOf([&](int) { steps.RunTests(); }));
    }
}

// Every figure on one program folder; "at" follows each figure's name.
void benchOn(const QString& folder, int firmId, const QString& at)
{
    const QString data = folder + "/data_61";
    const QStringList files = filesMatching(data, archivedFilePatterns());
    QTemporaryDir work;

    const double zip = bestOf([&](int n) {
        run("zip", QStringList{"-9", "-j", "-q", work.filePath("zip" + QString::number(n) + ".zip")} + files);
    });
    const double archive = bestOf([&](int n) {
        const QString reason = writeDataArchive(data, work.filePath("ours" + QString::number(n) + ".zip"));
        if (!reason.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(reason));
    });
    report(qPrintable("archive" + at), archive, "zip -9 -j of the same files", zip);

    const QString source = work.filePath("ours0.zip");
    const double unzip = bestOf([&](int n) {
        run("unzip", {"-q", source, "-d", work.filePath("unzip" + QString::number(n))});
    });
    const double restore = bestOf([&](int n) {
        const QString reason = restoreDataArchive(source, work.filePath("restore" + QString::number(n)));
        if (!reason.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(reason));
    });
    report(qPrintable("restore" + at), restore, "unzip of the same archive", unzip);
    benchAssistant(folder, firmId, at);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1) {
        benchOn(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(), 1, QString());
        return 0;
    }
    onBothSizes([](const QString& folder, int firmId, const char* at) { benchOn(folder, firmId, QString(at)); });
    return 0;
}
