// Exports the large company of tests/support/make_company and imports the file again, beside the
// command-line tools doing the same file work in the same run.
// Usage: bench_exchange (no arguments; BENCH_DATA names where the company is kept).
// Prints "ratio export X" (over zip -9 -j of the same files, goal 1.3), "ratio import_fresh X"
// (into an empty data set) and "ratio import_merge X" (into one with the same catalogues), both
// over a raw SQLite import doing the import's file work: unzip of the file, the data set copied to
// a staging folder, every row of the file's tables re-keyed (a new key given, the keys it refers
// to mapped to the new ones) and inserted into the staged file of the new company or of the
// catalogue, one transaction per file, every staged file synced once and the folder swapped in
// (goal 3).

#include "bench/support/BenchSupport.h"
#include "tests/support/make_company/CompanyGenerator.h"
#include "companies/ExportFirma.h"
#include "companies/ImportFirma.h"
#include "data/RiskStore.h"
#include "platform/system/Paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>

namespace {

double milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double run(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(program, arguments);
    return milliseconds(timer);
}

// Through the kernel's file copy, as the import copies the data set.
void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        std::error_code error;
        std::filesystem::copy_file(QFile::encodeName(from + "/" + name).constData(),
                                   QFile::encodeName(to + "/" + name).constData(), error);
    }
}

// The data files the export takes, as zip is given them.
QStringList exportedFiles(const QString& dataDir, int firmId)
{
    QStringList files;
    for (const QString& name : exchangeCandidates(firmId)) {
        const QString found = findFileIgnoringCase(dataDir, name);
        if (!found.isEmpty())
            files << dataDir + "/" + found;
    }
    return files;
}

// The key columns seen so far, each with the new key of every old one.
using KeyMaps = QHash<QString, QHash<qint64, qint64>>;

// The rows of one exported table inserted into target (made with the exported layout when it is
// missing), re-keyed through maps, in one transaction.
void importRaw(const QString& exported, const QString& target, KeyMaps& maps)
{
    sqlite3* from = openTable(exported);
    sqlite3* to = nullptr;
    const bool made = !QFileInfo::exists(target);
    sqlite3_open_v2(target.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A staging copy: made durable once, before the swap.
    sqlite3_exec(to, "pragma journal_mode=off; pragma synchronous=off; begin immediate", nullptr, nullptr, nullptr);
    if (made) {
        sqlite3_stmt* definitions = nullptr;
        sqlite3_prepare_v2(from, "select sql from sqlite_master where sql is not null", -1, &definitions, nullptr);
        while (sqlite3_step(definitions) == SQLITE_ROW)
            sqlite3_exec(to, reinterpret_cast<const char*>(sqlite3_column_text(definitions, 0)), nullptr, nullptr, nullptr);
        sqlite3_finalize(definitions);
    }
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(from, "select * from records", -1, &read, nullptr);
    const int columns = sqlite3_column_count(read);
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(sqlite3_column_name(read, c));
    // The first column is the row's own key; the others named like a key seen before refer to one.
    const QString key = names.value(0);
    QStringList marks;
    for (int c = 1; c < columns; ++c)
        marks << QStringLiteral("?");
    sqlite3_stmt* write = nullptr;
    QStringList quoted;
    for (int c = 1; c < columns; ++c)
        quoted << '"' + names.at(c) + '"';
    sqlite3_prepare_v2(to, ("insert into records (" + quoted.join(',') + ") values (" + marks.join(',') + ")").toUtf8().constData(), -1,
                       &write, nullptr);
    QHash<qint64, qint64>& own = maps[key];
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int c = 1; c < columns; ++c) {
            const auto map = maps.constFind(names.at(c));
            if (map != maps.constEnd() && sqlite3_column_type(read, c) == SQLITE_INTEGER)
                sqlite3_bind_int64(write, c, map->value(sqlite3_column_int64(read, c), sqlite3_column_int64(read, c)));
            else
                sqlite3_bind_value(write, c, sqlite3_column_value(read, c));
        }
        sqlite3_step(write);
        sqlite3_reset(write);
        own.insert(sqlite3_column_int64(read, 0), sqlite3_last_insert_rowid(to));
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_exec(to, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(to);
    sqlite3_close(from);
}

void syncPath(const QString& path)
{
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// As the import does its file work: unzip of the file, the data set copied to a staging folder,
// the raw import of the file's tables into it, parents first, as company newId, every staged
// file and the folder synced, the staging folder swapped in for the data set.
double rawImport(const QString& file, const QString& data, int newId, const QString& scratch)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute("unzip", {"-q", "-o", file, "-d", scratch});
    const QString staging = data + "_staging";
    copyFiles(data, staging);
    const QStringList order = {"firma", "mop_", "pzp_", "prof_", "profopis_", "pzpprof_", "moppzpprof_", "dor_", "katdor_",
                               "zagr_", "dorzagr_", "dzkor_"};
    QStringList tables = QDir(scratch).entryList({"*.db", "*.DB"}, QDir::Files);
    const auto rank = [&](const QString& name) {
        for (qsizetype i = 0; i < order.size(); ++i)
            if (name.toLower().startsWith(order.at(i)))
                return int(i);
        return int(order.size());
    };
    std::stable_sort(tables.begin(), tables.end(), [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
    KeyMaps maps;
    for (const QString& name : tables) {
        // A company's table goes to the new company's file; a catalogue's rows join the catalogue.
        QString target = name;
        const int underscore = int(name.lastIndexOf('_'));
        if (underscore > 0 && !name.mid(underscore + 1).startsWith('0'))
            target = name.left(underscore + 1) + QString::number(newId) + name.mid(name.lastIndexOf('.'));
        importRaw(scratch + "/" + name, staging + "/" + target, maps);
    }
    for (const QString& name : QDir(staging).entryList(QDir::Files))
        syncPath(staging + "/" + name);
    syncPath(staging);
    QDir().rename(data, data + "_old");
    QDir().rename(staging, data);
    QDir(data + "_old").removeRecursively();
    return milliseconds(timer);
}

// One import of file into a program folder whose data set starts as a copy of seed (empty: none).
double importOnce(const QString& file, const QString& seed, double& reference)
{
    QTemporaryDir program;
    const QString data = program.path() + "/data_61";
    QDir().mkpath(data);
    if (!seed.isEmpty())
        copyFiles(seed, data);
    {
        QTemporaryDir raw;
        QDir().mkpath(raw.path() + "/data_61");
        if (!seed.isEmpty())
            copyFiles(seed, raw.path() + "/data_61");
        reference = rawImport(file, raw.path() + "/data_61", 999, raw.path() + "/unzip");
    }
    TRiskStore store(program.path());
    TImportFirma engine;
    engine.ImportName = "Import";
    QElapsedTimer timer;
    timer.start();
    engine.Import(file);
    const double spent = milliseconds(timer);
    if (engine.NewFirmId <= 0)
        std::fprintf(stderr, "the import failed\n");
    return spent;
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    PrintingSink sink;
    installMessageSink(&sink);
    BenchCompany company;
    const QString dataDir = company.folder() + "/data_61";
    QTemporaryDir out;
    constexpr int kRuns = 3;
    double exportTime = 1e300, zipTime = 1e300;
    QString file;
    {
        TRiskStore store(company.folder());
        const int id = company.firmId();
        for (int i = 0; i < kRuns; ++i) {
            file = out.path() + "/Firma.zip";
            QFile::remove(file);
            TExportFirma engine;
            QElapsedTimer timer;
            timer.start();
            engine.Export(file, &id);
            exportTime = std::min(exportTime, milliseconds(timer));
            const QString reference = out.path() + "/zip.zip";
            QFile::remove(reference);
            zipTime = std::min(zipTime, run("zip", QStringList{"-q", "-9", "-j", reference} + exportedFiles(dataDir, id)));
        }
    }
    double fresh = 1e300, freshReference = 1e300, merge = 1e300, mergeReference = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        double reference = 0;
        fresh = std::min(fresh, importOnce(file, QString(), reference));
        freshReference = std::min(freshReference, reference);
        merge = std::min(merge, importOnce(file, dataDir, reference));
        mergeReference = std::min(mergeReference, reference);
    }
    const char* importReference = "unzip, staging copy, raw SQLite re-keyed inserts, one sync, swap";
    std::printf("export %.1f ms, reference (zip -9 -j of the same files) %.1f ms\n", exportTime, zipTime);
    std::printf("import_fresh %.1f ms, reference (%s) %.1f ms\n", fresh, importReference, freshReference);
    std::printf("import_merge %.1f ms, reference (%s) %.1f ms\n", merge, importReference, mergeReference);
    std::printf("ratio export %.2f\nratio import_fresh %.2f\nratio import_merge %.2f\n", exportTime / zipTime,
                fresh / freshReference, merge / mergeReference);
    installMessageSink(nullptr);
    return 0;
}
