// Compares the table layer with the same work done through the SQLite C API, on a generated
// table of 100,000 rows of the hazard layout and a link table of 20,000 rows, and again on one of
// 400,000 rows (the figures ending in "_4x"; the link table stays as it is).
// Run by hand: table_layer_bench [folder]
#include "platform/db/Table.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 100000;
// Places repeat every 100 rows, so a filter on one place keeps one row in a hundred.
constexpr int kMops = 100;
constexpr int kLocates = 1000;
constexpr int kOpens = 300;
constexpr int kAppends = 10000;
// Many runs of the short measurements, so a busy machine disturbs the best less.
constexpr int kRepeats = 20;
constexpr int kLongRepeats = 5;
constexpr int kLinks = 20000;
constexpr int kLinkedHazards = 5000;
// With four links to each hazard, deleting these removes 4,000 of the 20,000 link rows.
constexpr int kDeletedHazards = 1000;
// The five columns the layer's walks read, so the raw side reads no more than they do.
const char* kWalkColumns = "Id_zagr, Id_mop, Ekspozycja, IdsPN, Opis";

// The hazard table's 47 fields. Only ten are filled by the appends, and Id_zagr numbers itself, so
// the remaining 36 stay empty but still count as width in every row.
QList<TFieldDef> zagrDefs()
{
    QList<TFieldDef> defs{{"Id_zagr", ftAutoInc, 0, true},
                          {"Id_gzagr", ftInteger, 0, false},
                          {"Id_pzp", ftInteger, 0, false},
                          {"Id_mop", ftInteger, 0, false},
                          {"Opis", ftMemo, 0, false}};
    for (const char* name : {"N", "W", "R"})
        defs << TFieldDef{name, ftInteger, 0, false};
    for (const char* name : {"SL", "SW", "SP", "SC", "KA", "UK", "IS", "USD"})
        defs << TFieldDef{name, ftFloat, 0, false};
    for (const char* name : {"Skutki_ludz1", "Skutki_ludz2", "Skutki_mat1", "Skutki_mat2"})
        defs << TFieldDef{name, ftInteger, 0, false};
    for (const char* name : {"Ekspozycja1", "Ekspozycja2", "Prawdop1", "Prawdop2", "IdsPN", "Prawdop1PN", "Prawdop2PN",
                             "Prawdop3PN", "Skutki1PN", "Skutki2PN", "Skutki3PN", "NDS_Max1PN", "NDS_Max2PN"})
        defs << TFieldDef{name, ftFloat, 0, false};
    for (const char* name : {"Metoda", "Skutki_ludz", "Skutki_mat", "Skutki"})
        defs << TFieldDef{name, ftInteger, 0, false};
    for (const char* name : {"Ekspozycja", "Prawdop"})
        defs << TFieldDef{name, ftFloat, 0, false};
    for (const char* name : {"Id_parent", "CzynnikExtra1", "CzynnikExtra2", "CzynnikExtra3", "CzynnikExtraPN1",
                             "CzynnikExtraPN2", "CzynnikExtraPN3", "CzynnikExtra"})
        defs << TFieldDef{name, ftInteger, 0, false};
    return defs;
}

// The row values both sides write: ten columns, the rest left empty.
struct RowValues {
    // Nine of the ten values; the tenth, CzynnikExtra, is a constant 0 on both sides.
    int gzagr, pzp, mop, metoda, skutki;
    double ekspozycja, prawdop, ids;
    QString opis;
};

// The values depend on i alone, so both sides and every run write the same rows. For i = 142 they
// are gzagr 143, pzp 43, mop 42, metoda 1, skutki 42, ekspozycja 1.0, prawdop 0.5 and ids 213. The
// initializers follow the order in which the struct declares its members.
RowValues valuesFor(int i)
{
    return {i % 700 + 1,    i % 50 + 1,      i % kMops,
            i % 3,          i % 100,         (i % 10) * 0.5,
            (i % 7) * 0.25, double(i) * 1.5, QString("Opis zagrożenia numer %1").arg(i)};
}

// Each field is looked up by name for each row, so the cost of the lookup is part of the figure.
// The callers hold a transaction around the whole series of appends.
void appendThroughLayer(TTable& t, const RowValues& v)
{
    t.Append();
    t.FieldByName(QStringLiteral("Id_gzagr"))->SetAsInteger(v.gzagr);
    t.FieldByName(QStringLiteral("Id_pzp"))->SetAsInteger(v.pzp);
    t.FieldByName(QStringLiteral("Id_mop"))->SetAsInteger(v.mop);
    t.FieldByName(QStringLiteral("Opis"))->SetAsString(v.opis);
    t.FieldByName(QStringLiteral("Metoda"))->SetAsInteger(v.metoda);
    t.FieldByName(QStringLiteral("Skutki"))->SetAsInteger(v.skutki);
    t.FieldByName(QStringLiteral("Ekspozycja"))->SetAsFloat(v.ekspozycja);
    t.FieldByName(QStringLiteral("Prawdop"))->SetAsFloat(v.prawdop);
    t.FieldByName(QStringLiteral("IdsPN"))->SetAsFloat(v.ids);
    t.FieldByName(QStringLiteral("CzynnikExtra"))->SetAsInteger(0);
    t.Post();
}

const char* kRawInsert =
    "INSERT INTO records (Id_gzagr, Id_pzp, Id_mop, Opis, Metoda, Skutki, Ekspozycja, Prawdop, IdsPN, CzynnikExtra) "
    "VALUES (?,?,?,?,?,?,?,?,?,?)";

// Parameters count from 1 and follow the column order of kRawInsert; a change to that list has to
// be repeated here.
void appendRaw(sqlite3_stmt* s, const RowValues& v)
{
    sqlite3_bind_int(s, 1, v.gzagr);
    sqlite3_bind_int(s, 2, v.pzp);
    sqlite3_bind_int(s, 3, v.mop);
    const QByteArray opis = v.opis.toUtf8();
    // The length is in bytes, not characters. SQLITE_TRANSIENT makes SQLite take its own copy,
    // since opis is gone when the function returns.
    sqlite3_bind_text(s, 4, opis.constData(), int(opis.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 5, v.metoda);
    sqlite3_bind_int(s, 6, v.skutki);
    sqlite3_bind_double(s, 7, v.ekspozycja);
    sqlite3_bind_double(s, 8, v.prawdop);
    sqlite3_bind_double(s, 9, v.ids);
    sqlite3_bind_int(s, 10, 0);
    sqlite3_step(s);
    // A statement has to be reset before it can take the values of the next row.
    sqlite3_reset(s);
}

// What each walk reads of a row, so neither side can skip the work.
struct Sink {
    qint64 ints = 0;
    double floats = 0;
    qint64 chars = 0;
};

// Reads the same five columns as readRaw, so a column added to one has to be added to the other
// and to kWalkColumns.
void readLayer(TTable& t, Sink& sink)
{
    sink.ints +=
        t.FieldByName(QStringLiteral("Id_zagr"))->AsInteger() + t.FieldByName(QStringLiteral("Id_mop"))->AsInteger();
    sink.floats +=
        t.FieldByName(QStringLiteral("Ekspozycja"))->AsFloat() + t.FieldByName(QStringLiteral("IdsPN"))->AsFloat();
    sink.chars += t.FieldByName(QStringLiteral("Opis"))->AsString().size();
}

struct RawColumns {
    int id, mop, ekspozycja, ids, opis;
};

// Finds the positions once per statement, so that reading a row needs no search by name. It serves
// both the five-column walks and the SELECT * queries, where the same columns stand at other
// positions. A column that is not in the result stays -1, and readRaw needs all five present.
RawColumns rawColumns(sqlite3_stmt* s)
{
    RawColumns c{-1, -1, -1, -1, -1};
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(s, i));
        if (name == "Id_zagr")
            c.id = i;
        if (name == "Id_mop")
            c.mop = i;
        if (name == "Ekspozycja")
            c.ekspozycja = i;
        if (name == "IdsPN")
            c.ids = i;
        if (name == "Opis")
            c.opis = i;
    }
    return c;
}

// The statement must be standing on a row. The text is turned into a QString although only its
// length is used, because the layer's side hands out a QString too.
void readRaw(sqlite3_stmt* s, const RawColumns& c, Sink& sink)
{
    sink.ints += sqlite3_column_int(s, c.id) + sqlite3_column_int(s, c.mop);
    sink.floats += sqlite3_column_double(s, c.ekspozycja) + sqlite3_column_double(s, c.ids);
    sink.chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c.opis)),
                                    sqlite3_column_bytes(s, c.opis))
                      .size();
}

// The best of repeats runs of work, each after an untimed setup.
double bestSeconds(const std::function<void()>& work, const std::function<void()>& setup = {}, int repeats = kRepeats)
{
    // Larger than any real time, so the first run always replaces it. The minimum is kept rather
    // than the mean, because other load on the machine can only lengthen a run.
    double best = 1e100;
    for (int i = 0; i < repeats; ++i) {
        if (setup)
            setup();
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Without the create flag a wrong path does not leave an empty database behind. NOMUTEX drops
// SQLite's own locking, so a connection may be used by one thread at a time. The caller closes it.
sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

// Opening, preparing and closing all fall within the measured time, as the layer's walks also open
// their table inside it. A negative mop means that sql has no parameter to bind.
void rawWalk(const QString& path, const char* sql, int mop, Sink& sink)
{
    sqlite3* db = openRaw(path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (mop >= 0)
        sqlite3_bind_int(s, 1, mop);
    const RawColumns c = rawColumns(s);
    while (sqlite3_step(s) == SQLITE_ROW)
        readRaw(s, c, sink);
    // The statement goes first, since sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// The table comes back unopened, so the caller can still set its field definitions before creating
// it.
std::unique_ptr<TTable> layerTable(const QString& folder, const QString& name)
{
    auto t = std::make_unique<TTable>();
    t->SetDirectory(folder);
    t->SetTableName(name);
    return t;
}

// Sets Metoda to value in every row, one edit and post at a time inside one transaction.
// editWalkRaw is its counterpart.
void editWalkLayer(const QString& folder, int value)
{
    auto t = layerTable(folder, "Zagr_1.db");
    t->Open();
    TableTransaction transaction(*t);
    for (t->First(); !t->Eof(); t->Next()) {
        t->Edit();
        t->FieldByName(QStringLiteral("Metoda"))->SetAsInteger(value);
        t->Post();
    }
    transaction.Commit();
}

void editWalkRaw(const QString& path, int value)
{
    sqlite3* db = openRaw(path);
    // One transaction covers all the updates; otherwise SQLite would commit each of them on its
    // own, and the commits would swamp the figure. IMMEDIATE takes the write lock at the start.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The keys are collected before the first update, so no SELECT is still stepping through the
    // table while its rows change.
    std::vector<qint64> keys;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM records ORDER BY rowid", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "UPDATE records SET Metoda = ? WHERE rowid = ?", -1, &s, nullptr);
    for (qint64 key : keys) {
        sqlite3_bind_int(s, 1, value);
        sqlite3_bind_int64(s, 2, key);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A link table whose hazards each have kLinks / kLinkedHazards rows.
void makeLinkTable(const QString& folder, const QString& name)
{
    auto t = layerTable(folder, name);
    t->FieldDefs = {
        {"Id_dorzagr", ftAutoInc, 0, true}, {"Id_zagr", ftInteger, 0, false}, {"Id_dor", ftInteger, 0, false}};
    t->CreateTable();
    t->ProtectTable();
    t->Open();
    TableTransaction transaction(*t);
    for (int i = 0; i < kLinks; ++i) {
        t->Append();
        // Row i belongs to hazard i % 5000 + 1, so hazard 3 gets rows 2, 5002, 10002 and 15002:
        // its links lie scattered over the table, not side by side.
        t->FieldByName(QStringLiteral("Id_zagr"))->SetAsInteger(i % kLinkedHazards + 1);
        t->FieldByName(QStringLiteral("Id_dor"))->SetAsInteger(i % 300);
        t->Post();
    }
    transaction.Commit();
}

// Every fifth hazard, as a cascade deleting a place's hazards names them.
std::vector<int> deletedHazards()
{
    std::vector<int> ids;
    for (int k = 1; k <= kDeletedHazards; ++k)
        ids.push_back(k * 5 - 2);
    return ids;
}

void filteredDeleteLayer(const QString& folder, const QString& name, const std::vector<int>& ids)
{
    QStringList terms;
    // One equality for each id, joined below into a single filter of 1,000 terms: "Id_zagr = 3 or
    // Id_zagr = 8 or ...".
    for (int id : ids)
        terms << QString("Id_zagr = %1").arg(id);
    auto t = layerTable(folder, name);
    t->Open();
    TableTransaction transaction(*t);
    t->SetFilter(terms.join(" or "));
    t->SetFiltered(true);
    // Deletes the current row until the filter shows none, so the loop depends on the count
    // falling with each Delete.
    while (t->RecordCount() > 0)
        t->Delete();
    transaction.Commit();
}

void filteredDeleteRaw(const QString& path, const std::vector<int>& ids)
{
    QStringList marks;
    // One placeholder for each id, bound below from 1 upwards. The single DELETE is a transaction
    // of its own, so none is opened here.
    for (size_t i = 0; i < ids.size(); ++i)
        marks << "?";
    const QByteArray sql = "DELETE FROM records WHERE Id_zagr IN (" + marks.join(',').toUtf8() + ")";
    sqlite3* db = openRaw(path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    for (size_t i = 0; i < ids.size(); ++i)
        sqlite3_bind_int(s, int(i) + 1, ids[i]);
    sqlite3_step(s);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

const char* gAt = ""; // follows each figure's name: "_4x" at four times the rows

// Takes seconds and prints milliseconds. With 0.030 for the layer and 0.020 for the raw side the
// ratio is 1.50; above 1 the layer is the slower.
void report(const char* name, double layer, double raw)
{
    std::printf("%-15s layer %9.3f ms   raw %9.3f ms\n", (QByteArray(name) + gAt).constData(), layer * 1000,
                raw * 1000);
    std::printf("ratio %s%s %.2f\n", name, gAt, layer / raw);
}

// Every figure on a hazard table of rows rows made anew in folder.
void benchAt(const QString& folder, int rows)
{
    const QString path = folder + "/Zagr_1.db";
    // The second pass uses the same folder, and a folder named on the command line may hold tables
    // of an earlier run, so both files go before new ones are made.
    QFile::remove(path);
    QFile::remove(folder + "/DorZagr_0.db");

    auto table = layerTable(folder, "Zagr_1.db");
    table->FieldDefs = zagrDefs();
    table->CreateTable();
    table->ProtectTable();
    table->Open();
    {
        // The block ends the transaction object's life before the table is closed.
        TableTransaction transaction(*table);
        for (int i = 0; i < rows; ++i)
            appendThroughLayer(*table, valuesFor(i));
        transaction.Commit();
    }
    table->Close();
    Sink sink;

    const double walkLayer = bestSeconds([&] {
        auto t = layerTable(folder, "Zagr_1.db");
        t->Open();
        for (t->First(); !t->Eof(); t->Next())
            readLayer(*t, sink);
    });
    const QByteArray walkSql = QByteArray("SELECT ") + kWalkColumns + " FROM records ORDER BY rowid";
    const double walkRaw = bestSeconds([&] { rawWalk(path, walkSql.constData(), -1, sink); });
    report("walk", walkLayer, walkRaw);

    // Matches the rows whose number ends in 42: 1,000 of 100,000, or 4,000 of 400,000.
    const int mop = 42;
    const double filterLayer = bestSeconds([&] {
        auto t = layerTable(folder, "Zagr_1.db");
        t->Open();
        t->SetFilter(QString("Id_mop = %1").arg(mop));
        t->SetFiltered(true);
        for (t->First(); !t->Eof(); t->Next())
            readLayer(*t, sink);
    });
    const QByteArray filterSql = QByteArray("SELECT ") + kWalkColumns + " FROM records WHERE Id_mop = ? ORDER BY rowid";
    const double filterRaw = bestSeconds([&] { rawWalk(path, filterSql.constData(), mop, sink); });
    report("filter_walk", filterLayer, filterRaw);

    std::vector<int> keys;
    // The fixed seed gives the same keys on every run of the program, and both sides look up the
    // same list. bounded yields 0 to rows - 1, so adding 1 makes keys from 1 to rows.
    QRandomGenerator random(7);
    for (int i = 0; i < kLocates; ++i)
        keys.push_back(int(random.bounded(rows)) + 1);
    // Opened once outside the timing, so the figure holds only the lookups and the reading of the
    // rows found.
    auto locating = layerTable(folder, "Zagr_1.db");
    locating->Open();
    const double locateLayer = bestSeconds([&] {
        for (int key : keys) {
            locating->Locate("Id_zagr", key);
            readLayer(*locating, sink);
        }
    });
    locating->Close();
    sqlite3* rawDb = openRaw(path);
    const double locateRaw = bestSeconds([&] {
        sqlite3_stmt* s = nullptr;
        // Prepared once per run and shared by its 1,000 lookups, so its cost is spread thin.
        sqlite3_prepare_v2(rawDb, "SELECT * FROM records WHERE Id_zagr = ?", -1, &s, nullptr);
        const RawColumns c = rawColumns(s);
        for (int key : keys) {
            sqlite3_bind_int(s, 1, key);
            if (sqlite3_step(s) == SQLITE_ROW)
                readRaw(s, c, sink);
            // Without the reset SQLite would reject the next bind, as the statement is still
            // standing on a row.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    });
    sqlite3_close(rawDb);
    report("locate", locateLayer, locateRaw);

    const double openLayer = bestSeconds([&] {
        for (int i = 0; i < kOpens; ++i) {
            // The name differs in letter case from the file made above, so matching it is part of
            // what is timed.
            auto t = layerTable(folder, "zagr_1.DB");
            t->Open();
            readLayer(*t, sink);
        }
    });
    // The layer keeps the connection of a closed table and its prepared statements for the next
    // open; the raw side keeps its connection and statement as well.
    sqlite3* keptDb = openRaw(path);
    sqlite3_stmt* keptFirst = nullptr;
    sqlite3_prepare_v2(keptDb, "SELECT * FROM records ORDER BY rowid", -1, &keptFirst, nullptr);
    const RawColumns keptColumns = rawColumns(keptFirst);
    const double openRaw2 = bestSeconds([&] {
        for (int i = 0; i < kOpens; ++i) {
            // Only the first row is stepped to, and the reset puts the statement back in front of
            // it for the next round.
            if (sqlite3_step(keptFirst) == SQLITE_ROW)
                readRaw(keptFirst, keptColumns, sink);
            sqlite3_reset(keptFirst);
        }
    });
    sqlite3_finalize(keptFirst);
    sqlite3_close(keptDb);
    report("open", openLayer, openRaw2);

    // Appends grow the table the edit walk reads, so they run as often as before.
    const double appendLayer = bestSeconds(
        [&] {
            // Each run adds another 10,000 rows. Five runs on each side bring the table from
            // 100,000 rows to 200,000, or from 400,000 to 500,000, and that is what the edit walks
            // go through.
            auto t = layerTable(folder, "Zagr_1.db");
            t->Open();
            TableTransaction transaction(*t);
            for (int i = 0; i < kAppends; ++i)
                appendThroughLayer(*t, valuesFor(i));
            transaction.Commit();
        },
        {}, kLongRepeats);
    const double appendRaw2 = bestSeconds(
        [&] {
            // Connection, statement and commit are all timed, matching the open and the Commit on
            // the layer's side.
            sqlite3* db = openRaw(path);
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, kRawInsert, -1, &s, nullptr);
            for (int i = 0; i < kAppends; ++i)
                appendRaw(s, valuesFor(i));
            sqlite3_finalize(s);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        },
        {}, kLongRepeats);
    report("bulk_append", appendLayer, appendRaw2);

    // Counts on through both sides, 1 to 5 for the layer and 6 to 10 for the raw one, so no run
    // writes the value the run before it left.
    int round = 0;
    const double editLayer = bestSeconds([&] { editWalkLayer(folder, ++round); }, {}, kLongRepeats);
    const double editRaw = bestSeconds([&] { editWalkRaw(path, ++round); }, {}, kLongRepeats);
    report("edit_walk", editLayer, editRaw);

    makeLinkTable(folder, "DorZagr_0.db");
    const QString links = folder + "/DorZagr_1.db";
    // Each delete run needs the full table again, so the untouched DorZagr_0.db is copied over the
    // used one, outside the timing. The remove comes first because QFile::copy does not overwrite.
    const auto restoreLinks = [&] {
        QFile::remove(links);
        QFile::copy(folder + "/DorZagr_0.db", links);
    };
    const std::vector<int> ids = deletedHazards();
    const double deleteLayer = bestSeconds([&] { filteredDeleteLayer(folder, "DorZagr_1.db", ids); }, restoreLinks);
    const double deleteRaw = bestSeconds([&] { filteredDeleteRaw(links, ids); }, restoreLinks);
    report("filtered_delete", deleteLayer, deleteRaw);

    // Printing the sums puts what was read to use. They add up both sides and every repeat, so
    // they change with the repeat counts as well as with the data.
    std::printf("(checksum %lld %.1f %lld)\n", sink.ints, sink.floats, sink.chars);
}

} // namespace

int main(int argc, char** argv)
{
    // Deleted with its tables when main returns; a folder given as the argument is kept.
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    benchAt(folder, kRows);
    // Four times the rows, the same work on them, so that growth faster than the table shows.
    gAt = "_4x";
    benchAt(folder, 4 * kRows);
    return 0;
}
