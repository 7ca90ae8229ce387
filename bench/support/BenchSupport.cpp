/*
 * Times work by keeping the fastest of several runs, supplies company folders to run it on and
 * reads tables straight through SQLite. onBothSizes() makes the generated company, then gets the
 * larger one from company4x(), and hands each folder to the same callback. benchFolder() decides
 * whether a folder outlives the run.
 */
#include "bench/support/BenchSupport.h"

#include "tests/support/make_company/CompanyGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

MsgAnswer PrintingSink::show(const MessageRequest& request)
{
    std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
    return MsgAnswer::Ok;
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The platform is chosen before QApplication reads it, hence the call inside the base's argument.
BenchApplication::BenchApplication(int& argc, char** argv) : QApplication((preferOffscreen(), argc), argv)
{
    installMessageSink(&m_sink);
}

double fastestMs(int runs, const std::function<void()>& run, const std::function<void()>& setup)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

FastestPair fastestPairMs(int runs, const std::function<void()>& ours, const std::function<void()>& reference)
{
    FastestPair fastest{1e300, 1e300};
    for (int i = 0; i < runs; ++i) {
        // Each round times one run of each side, so 5 rounds go ours, reference, ours and so on.
        // The two minima are kept apart and may come from different rounds.
        fastest.ours = std::min(fastest.ours, fastestMs(1, ours));
        fastest.reference = std::min(fastest.reference, fastestMs(1, reference));
    }
    return fastest;
}

QString benchFolder(const QTemporaryDir& temporary, const QString& name)
{
    const QString kept = qEnvironmentVariable("BENCH_DATA");
    return kept.isEmpty() ? temporary.path() : QDir(kept).absoluteFilePath(name);
}

QString company4x(const QTemporaryDir& temporary)
{
    const QString folder = benchFolder(temporary, "company_4x");
    // This one file decides: a folder that has it is reused as it stands, even if the sizes below
    // have changed since.
    if (!QFileInfo::exists(folder + "/data_61/Zagr_1.db")) {
        std::fprintf(stderr, "making the company of four times the hazards in %s\n", qPrintable(folder));
        CompanySizes sizes;
        sizes.hazards *= 4;
        generateCompany(folder, sizes);
    }
    return folder;
}

void onBothSizes(const std::function<void(const QString& folder, int firmId, const char* at)>& bench)
{
    {
        // The block destroys the first company before the larger one is made.
        const BenchCompany company;
        bench(company.folder(), company.firmId(), "");
    }
    // Must live until bench returns, since its folder is deleted with it.
    const QTemporaryDir temporary;
    bench(company4x(temporary), 1, "_4x");
}

sqlite3* openTable(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

long long stepAll(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    long long rows = 0;
    // On failure statement stays null, so there is nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Asking for text makes SQLite convert numbers too, so that work counts in the reading.
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(statement, c);
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}
