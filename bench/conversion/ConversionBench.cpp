// Converts the large company of bench/make_company, turned into an older layout in data_60,
// beside cp copying the same files in the same run.
// Usage: bench_conversion (no arguments; BENCH_DATA names where the company is kept; with
// BENCH_TABLES set, each written table and the milliseconds since the one before go to stderr).
// Prints "ratio conversion X": the conversion proper, from the checked copy to the swapped-in
// target, over cp (goal at most 5); and "ratio conversion_run X": the whole run with both checks.

#include "bench/make_company/BenchSupport.h"
#include "bench/make_company/CompanyGenerator.h"
#include "converter/Unit1.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "platform/system/MessageSink.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Writes every box but the final one to stderr and notes when the last box came: the pause after
// the final box is not work.
class TimedSink : public MessageSink {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
        if (request.caption != QStringLiteral("Informacja..."))
            std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
        shown.restart();
        return MsgAnswer::Ok;
    }
    QElapsedTimer shown;
};

// Marks when the conversion proper starts: its first status after the checks.
class TimingView : public ConversionView {
public:
    void SetStatus(const QString& text) override
    {
        if (text == QStringLiteral("Konwersja danych"))
            started.restart();
    }
    QElapsedTimer started;
};

// The columns an earlier edition did not have yet.
const struct {
    const char* table;
    QStringList dropped;
} kOlderLayout[] = {
    {"Firma.db", {"Wersja", "Konwersja"}},
    {"Prof_1.db", {"Wymagania", "Zmieniony", "Zmieniony_opis"}},
    {"Pracownik_1.db", {"Plec", "Woj", "DataUr", "DataZatr", "DataStan", "MiejsceUr", "MiejsceZam", "KodPoczt", "Ulica", "Dom", "Lokal"}},
    {"Ocena_1.db", {"Wydzial", "Hala", "Maszyna", "DataOd", "DataDo"}},
    {"Dor_0.db", {"Opis_2"}},
    {"Zagr_1.db", {"IdsPN", "CzynnikExtraPN1", "CzynnikExtraPN2", "CzynnikExtraPN3", "CzynnikExtra1", "CzynnikExtra2", "CzynnikExtra3"}},
};

void copyValue(TField& from, TField& to, TFieldType type)
{
    if (from.IsNull())
        return;
    switch (type) {
    case ftAutoInc: break;
    case ftInteger: to.SetAsInteger(from.AsInteger()); break;
    case ftFloat: to.SetAsFloat(from.AsFloat()); break;
    case ftBoolean: to.SetAsBoolean(from.AsBoolean()); break;
    case ftMemo: to.SetAsBytes(from.AsBytes()); break;
    default: to.SetAsString(from.AsString()); break;
    }
}

// Rewrites a table without the columns given.
void dropColumns(const QString& folder, const QString& name, const QStringList& dropped)
{
    TTable current;
    current.SetDirectory(folder);
    current.SetTableName(name);
    if (!current.Exists())
        return;
    current.Open();
    QList<TFieldDef> kept;
    for (const TFieldDef& field : current.StoredFieldDefs()) {
        if (!dropped.contains(field.Name))
            kept << field;
    }
    TTable older;
    older.SetDirectory(folder);
    older.SetTableName("older_" + name);
    older.FieldDefs = kept;
    older.CreateTable();
    older.Open();
    {
        TableTransaction transaction(older);
        for (current.First(); !current.Eof(); current.Next()) {
            older.Append();
            for (const TFieldDef& field : kept)
                copyValue(*current.FieldByName(field.Name), *older.FieldByName(field.Name), field.DataType);
            older.Post();
        }
        transaction.Commit();
    }
    older.Close();
    current.Close();
    QFile::remove(folder + "/" + name);
    QFile::rename(folder + "/older_" + name, folder + "/" + name);
}

void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + "/" + name, to + "/" + name);
}

double cpMilliseconds(const QString& from, const QString& to)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute("cp", {"-r", from, to});
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    TimedSink sink;
    installMessageSink(&sink);
    BenchCompany company;
    QTemporaryDir older;
    copyFiles(company.folder() + "/data_61", older.path() + "/data_60");
    for (const auto& layout : kOlderLayout)
        dropColumns(older.path() + "/data_60", QString::fromLatin1(layout.table), layout.dropped);

    constexpr int kRuns = 3;
    double cp = 1e300;
    double proper = 1e300;
    double whole = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir program;
        copyFiles(older.path() + "/data_60", program.path() + "/data_60");
        cp = std::min(cp, cpMilliseconds(program.path() + "/data_60", program.path() + "/cp_copy"));
        TRiskStore store(program.path());
        TimingView view;
        TKonwersja conversion(&view);
        QElapsedTimer timer;
        QElapsedTimer tableTimer;
        tableTimer.start();
        if (qEnvironmentVariableIsSet("BENCH_TABLES"))
            conversion.OnTableWritten = [&tableTimer](const QString& table) {
                std::fprintf(stderr, "%8.1f %s\n", tableTimer.nsecsElapsed() / 1e6, qPrintable(table));
                tableTimer.restart();
            };
        timer.start();
        if (!conversion.OKClick({})) {
            std::fprintf(stderr, "the conversion failed\n");
            return 1;
        }
        // The final box comes right after the swap; the pause after it is not work.
        const double end = timer.nsecsElapsed() / 1e6 - sink.shown.nsecsElapsed() / 1e6;
        whole = std::min(whole, end);
        proper = std::min(proper, view.started.nsecsElapsed() / 1e6 - sink.shown.nsecsElapsed() / 1e6);
    }
    std::printf("cp %.1f ms\nconversion %.1f ms\nconversion_run %.1f ms\n", cp, proper, whole);
    std::printf("ratio conversion %.2f\nratio conversion_run %.2f\n", proper / cp, whole / cp);
    installMessageSink(nullptr);
    return 0;
}
