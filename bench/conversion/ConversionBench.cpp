// Converts the large company of tests/support/make_company, turned into an older layout in data_60,
// beside a raw SQLite program doing the same file work in the same run: for every table file the
// conversion writes it reads the older file's rows with a prepared statement and inserts them
// into a new file of the converted layout (its definitions taken from the conversion's result),
// one transaction per file, every file synced once before the folder is swapped in, as the
// conversion does.
// Usage: bench_conversion (no arguments; BENCH_DATA names where the company is kept; with
// BENCH_TABLES set, each written table and the milliseconds since the one before go to stderr).
// Prints "ratio conversion X": the conversion proper, from the checked copy to the swapped-in
// target, over the raw program (goal at most 2); "ratio conversion_run X": the whole run with
// both checks over the same; and, for information, "ratio conversion_cp X" over cp of the files;
// again on the company of four times the hazards, the figures ending in "_4x".

#include "bench/support/BenchSupport.h"
#include "converter/Unit1.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "platform/system/MessageSink.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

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
    {"Pracownik_1.db",
     {"Plec", "Woj", "DataUr", "DataZatr", "DataStan", "MiejsceUr", "MiejsceZam", "KodPoczt", "Ulica", "Dom", "Lokal"}},
    {"Ocena_1.db", {"Wydzial", "Hala", "Maszyna", "DataOd", "DataDo"}},
    {"Dor_0.db", {"Opis_2"}},
    {"Zagr_1.db",
     {"IdsPN", "CzynnikExtraPN1", "CzynnikExtraPN2", "CzynnikExtraPN3", "CzynnikExtra1", "CzynnikExtra2",
      "CzynnikExtra3"}},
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

void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "raw conversion: %s: %s\n", qPrintable(sql), error ? error : "?");
        sqlite3_free(error);
    }
}

QStringList columnsOf(sqlite3* db, const QString& table)
{
    QStringList columns;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, ("pragma table_info(" + table + ")").toUtf8().constData(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    sqlite3_finalize(statement);
    return columns;
}

// One converted file made by hand: the layout of the conversion's result, the older file's rows
// of every table they share copied row by row through prepared statements in one transaction.
void convertRaw(const QString& olderFile, const QString& layoutFile, const QString& target)
{
    sqlite3* layout = nullptr;
    sqlite3_open_v2(layoutFile.toUtf8().constData(), &layout, SQLITE_OPEN_READONLY, nullptr);
    QStringList definitions;
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(layout, "select type, name, sql from sqlite_master where sql is not null", -1, &statement,
                       nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        definitions << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)));
        if (QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "table")
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    sqlite3_finalize(statement);
    sqlite3* out = nullptr;
    sqlite3_open_v2(target.toUtf8().constData(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    exec(out, "pragma journal_mode=off");
    exec(out, "pragma synchronous=off");
    exec(out, "begin");
    for (const QString& definition : definitions)
        exec(out, definition);
    sqlite3* older = nullptr;
    if (QFileInfo::exists(olderFile))
        sqlite3_open_v2(olderFile.toUtf8().constData(), &older, SQLITE_OPEN_READONLY, nullptr);
    // Tables the older file lacks (the protection of the new layout) are taken as they are.
    sqlite3* source = older;
    for (const QString& table : tables) {
        source = older && !columnsOf(older, table).isEmpty() ? older : layout;
        QStringList shared;
        const QStringList from = columnsOf(source, table);
        for (const QString& column : columnsOf(out, table))
            if (from.contains(column, Qt::CaseInsensitive))
                shared << '"' + column + '"';
        if (shared.isEmpty())
            continue;
        const QString list = shared.join(',');
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(source, ("select " + list + " from \"" + table + '"').toUtf8().constData(), -1, &read,
                           nullptr);
        QStringList marks(shared.size(), QStringLiteral("?"));
        sqlite3_prepare_v2(
            out, ("insert into \"" + table + "\" (" + list + ") values (" + marks.join(',') + ')').toUtf8().constData(),
            -1, &write, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < shared.size(); ++c)
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    }
    exec(out, "commit");
    sqlite3_close(out);
    if (older)
        sqlite3_close(older);
    sqlite3_close(layout);
}

void syncFile(const QString& path)
{
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The raw program over every file of the converted folder: written into a new folder, each file
// synced, the folder synced and renamed into place.
double rawMilliseconds(const QString& olderFolder, const QString& convertedFolder, const QString& work)
{
    QDir(work).removeRecursively();
    QDir().mkpath(work + "/staging");
    QHash<QString, QString> olderByName;
    for (const QString& name : QDir(olderFolder).entryList(QDir::Files))
        olderByName.insert(name.toLower(), olderFolder + "/" + name);
    QElapsedTimer timer;
    timer.start();
    const QStringList files = QDir(convertedFolder).entryList({"*.db", "*.DB"}, QDir::Files);
    for (const QString& name : files)
        convertRaw(olderByName.value(name.toLower()), convertedFolder + "/" + name, work + "/staging/" + name);
    for (const QString& name : files)
        syncFile(work + "/staging/" + name);
    syncFile(work + "/staging");
    QDir().rename(work + "/staging", work + "/data_61");
    return timer.nsecsElapsed() / 1e6;
}

// Every figure on the company of the program folder made older; "at" follows each figure's name.
bool benchOn(const QString& folder, const char* at, TimedSink& sink)
{
    QTemporaryDir older;
    copyFiles(folder + "/data_61", older.path() + "/data_60");
    for (const auto& layout : kOlderLayout)
        dropColumns(older.path() + "/data_60", QString::fromLatin1(layout.table), layout.dropped);

    constexpr int kRuns = 3;
    double cp = 1e300;
    double raw = 1e300;
    QTemporaryDir converted;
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
            return false;
        }
        // The final box comes right after the swap; the pause after it is not work.
        const double end = timer.nsecsElapsed() / 1e6 - sink.shown.nsecsElapsed() / 1e6;
        whole = std::min(whole, end);
        proper = std::min(proper, view.started.nsecsElapsed() / 1e6 - sink.shown.nsecsElapsed() / 1e6);
        raw = std::min(
            raw, rawMilliseconds(program.path() + "/data_60", program.path() + "/data_61", converted.path() + "/raw"));
    }
    std::printf(
        "conversion%s %.1f ms, conversion_run%s %.1f ms, raw SQLite program (read, insert, one transaction and one "
        "sync per file) %.1f ms, cp %.1f ms\n",
        at, proper, at, whole, raw, cp);
    std::printf("ratio conversion%s %.2f\nratio conversion_run%s %.2f\nratio conversion_cp%s %.2f\n", at, proper / raw,
                at, whole / raw, at, proper / cp);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    TimedSink sink;
    installMessageSink(&sink);
    bool converted = false;
    {
        const BenchCompany company;
        converted = benchOn(company.folder(), "", sink);
    }
    // At four times the hazards too, so that growth faster than the data shows.
    const QTemporaryDir temporary;
    converted = converted && benchOn(company4x(temporary), "_4x", sink);
    installMessageSink(nullptr);
    return converted ? 0 : 1;
}
