// Exports the large company of bench/make_company and imports the file again, beside the
// command-line tools doing the same file work in the same run.
// Usage: bench_exchange (no arguments; BENCH_DATA names where the company is kept).
// Prints "ratio export X" (over zip -9 -j of the same files, goal 1.3), "ratio import_fresh X"
// (into an empty data set) and "ratio import_merge X" (into one with the same catalogues), both
// over unzip of the file plus cp of the data set (goal 3).

#include "bench/make_company/BenchSupport.h"
#include "bench/make_company/CompanyGenerator.h"
#include "companies/ExportFirma.h"
#include "companies/ImportFirma.h"
#include "data/RiskStore.h"
#include "platform/system/Paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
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

void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + "/" + name, to + "/" + name);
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

// One import of file into a program folder whose data set starts as a copy of seed (empty: none).
double importOnce(const QString& file, const QString& seed, double& reference)
{
    QTemporaryDir program;
    const QString data = program.path() + "/data_61";
    QDir().mkpath(data);
    if (!seed.isEmpty())
        copyFiles(seed, data);
    QTemporaryDir scratch;
    reference = run("unzip", {"-q", "-o", file, "-d", scratch.path() + "/unzip"})
              + run("cp", {"-r", data, scratch.path() + "/copy"});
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
    std::printf("export %.1f ms, zip %.1f ms\n", exportTime, zipTime);
    std::printf("import_fresh %.1f ms, reference %.1f ms\n", fresh, freshReference);
    std::printf("import_merge %.1f ms, reference %.1f ms\n", merge, mergeReference);
    std::printf("ratio export %.2f\nratio import_fresh %.2f\nratio import_merge %.2f\n", exportTime / zipTime,
                fresh / freshReference, merge / mergeReference);
    installMessageSink(nullptr);
    return 0;
}
