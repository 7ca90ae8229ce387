// Exports the large company of tests/support/make_company and imports the file again, beside the
// command-line tools and a raw SQLite program doing the same work in the same run.
// Usage: bench_exchange (no arguments; BENCH_DATA names where the companies are kept); the figures
// ending in "_4x" are taken on the company of four times the hazards.
// Prints "ratio export X" (over zip -9 -j of the same files, goal 1.3), "ratio import_fresh X"
// (into an empty data set) and "ratio import_merge X" (into one with the same catalogues), both
// over the raw SQLite import of RawImport.h doing the import's file and row work: unzip of the
// file, the data set copied to a staging folder, the company row appended, the company's table
// files copied whole under the new company's names, the works list, catalogues and template
// hazards merged by their text (only new texts appended, the keys of matching rows mapped), the
// key columns the maps change re-pointed by UPDATE, one transaction per file, the links merged,
// every staged file synced once and the folder swapped in (goal 3).

#include "bench/exchange/RawImport.h"
#include "bench/support/BenchSupport.h"
#include "companies/ExportFirma.h"
#include "companies/ImExBase.h"
#include "companies/ImportFirma.h"
#include "data/CompanyFiles.h"
#include "data/RiskStore.h"
#include "platform/system/Paths.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>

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
    for (const QString& name : companyTableFiles(firmId)) {
        const QString found = findFileIgnoringCase(dataDir, name);
        if (!found.isEmpty())
            files << dataDir + "/" + found;
    }
    return files;
}

// One import of file into a program folder whose data set starts as a copy of seed (empty: none).
double importOnce(const QString& file, int firmId, const QString& seed, double& reference)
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
        reference = rawImport(file, exchangeBaseName(file), firmId, raw.path() + "/data_61", raw.path() + "/unzip");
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

// Every figure on one program folder; "at" follows each figure's name.
void benchOn(const QString& folder, int firmId, const char* at)
{
    const QString dataDir = folder + "/data_61";
    QTemporaryDir out;
    constexpr int kRuns = 3;
    double exportTime = 1e300, zipTime = 1e300;
    QString file;
    {
        TRiskStore store(folder);
        for (int i = 0; i < kRuns; ++i) {
            file = out.path() + "/Firma.zip";
            QFile::remove(file);
            TExportFirma engine;
            QElapsedTimer timer;
            timer.start();
            engine.Export(file, &firmId);
            exportTime = std::min(exportTime, milliseconds(timer));
            const QString reference = out.path() + "/zip.zip";
            QFile::remove(reference);
            zipTime = std::min(zipTime,
                               run("zip", QStringList{"-q", "-9", "-j", reference} + exportedFiles(dataDir, firmId)));
        }
    }
    double fresh = 1e300, freshReference = 1e300, merge = 1e300, mergeReference = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        double reference = 0;
        fresh = std::min(fresh, importOnce(file, firmId, QString(), reference));
        freshReference = std::min(freshReference, reference);
        merge = std::min(merge, importOnce(file, firmId, dataDir, reference));
        mergeReference = std::min(mergeReference, reference);
    }
    const char* importReference =
        "unzip, staging copy, whole company files, raw SQLite text merges and key UPDATEs, one sync, swap";
    std::printf("export%s %.1f ms, reference (zip -9 -j of the same files) %.1f ms\n", at, exportTime, zipTime);
    std::printf("import_fresh%s %.1f ms, reference (%s) %.1f ms\n", at, fresh, importReference, freshReference);
    std::printf("import_merge%s %.1f ms, reference (%s) %.1f ms\n", at, merge, importReference, mergeReference);
    std::printf("ratio export%s %.2f\nratio import_fresh%s %.2f\nratio import_merge%s %.2f\n", at, exportTime / zipTime,
                at, fresh / freshReference, at, merge / mergeReference);
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    onBothSizes(benchOn);
    installMessageSink(nullptr);
    return 0;
}
