/*
 * Replays an import with plain SQLite and file calls and returns the milliseconds it took. The
 * unpacked members are merged into a staging copy of the data set, which then changes places with
 * the real folder. The new company's key comes first, because its files are named by it.
 * Catalogues and template hazards follow, recording in Maps which old key became which new one,
 * and those maps drive the re-pointed columns and the merged links, so the steps can't be
 * reordered freely. Errors end the process instead of being returned.
 */
#include "bench/exchange/RawImport.h"

#include "platform/system/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

using KeyMap = QHash<qint64, qint64>;

// Exits at once without unwinding, so callers need no error path, and a function may end in this
// call without returning a value. Pass db only while its last error is still the one to report.
[[noreturn]] void fail(const QString& what, sqlite3* db = nullptr)
{
    std::fprintf(stderr, "raw import: %s%s%s\n", qPrintable(what), db ? ": " : "", db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// One table file, closed with the object: read-only, or staged for writing (made with the layout
// of like when it is not there yet).
class Table {
public:
    explicit Table(const QString& path) : m_path(path) { open(SQLITE_OPEN_READONLY); }
    Table(const QString& path, const QString& like) : m_path(path)
    {
        // Asked before opening, because SQLITE_OPEN_CREATE makes the file and the answer would
        // then always be yes.
        const bool made = !QFileInfo::exists(path);
        open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Staged files commit without syncing: they are synced once, before the swap.
        exec("pragma synchronous=off; pragma journal_mode=memory");
        // A file already there keeps its own layout and like is never opened, so callers sure of
        // the file may pass an empty like.
        if (made)
            copyLayout(like);
    }
    ~Table() { sqlite3_close(m_db); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    sqlite3* db() const { return m_db; }
    // The text may hold several statements parted by semicolons; SQLite stops at the first that
    // fails.
    void exec(const QString& sql) const
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql + " in " + m_path, m_db);
    }
    // The rowid of the last insert over this connection, so it must be read before the next
    // insert. It equals the row's key where the key column is the integer primary key.
    qint64 lastKey() const { return sqlite3_last_insert_rowid(m_db); }

private:
    void open(int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags, nullptr) != SQLITE_OK)
            fail("cannot open " + m_path, m_db);
    }
    void copyLayout(const QString& like);

    QString m_path;
    sqlite3* m_db = nullptr;
};

// A prepared statement, finalized with the object. Declare it after its Table: locals are
// destroyed in reverse order, and SQLite refuses to close a connection that still has open
// statements.
class Statement {
public:
    Statement(const Table& table, const QString& sql) : m_db(table.db())
    {
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            fail("cannot prepare " + sql, m_db);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool next() const
    {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            fail(QString("cannot read ") + sqlite3_sql(m_statement), m_db);
        return result == SQLITE_ROW;
    }
    // Runs a write and leaves the statement ready for the next bindings.
    void run() const
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail(QString("cannot write ") + sqlite3_sql(m_statement), m_db);
        // Resetting keeps the old bindings, so a parameter not bound again would write the
        // previous row's value.
        sqlite3_reset(m_statement);
    }
    int columns() const { return sqlite3_column_count(m_statement); }
    QString name(int column) const { return QString::fromUtf8(sqlite3_column_name(m_statement, column)); }
    // Finds a result column by name, letter case aside, counted from 0; the matching parameter of
    // insertOf is one higher. A missing name ends the process.
    int column(const char* name) const
    {
        for (int c = 0; c < columns(); ++c)
            if (qstricmp(sqlite3_column_name(m_statement, c), name) == 0)
                return c;
        fail(QString("no column %1 in %2").arg(name, sqlite3_sql(m_statement)));
    }
    // NULL reads as 0, which is why the tests on owner and parent keys need no separate NULL case.
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QByteArray text(int column) const
    {
        // The text is fetched before its length, so that the length counts the UTF-8 bytes. NULL
        // comes out as an empty array, so NULL and empty text count as the same text when rows are
        // matched.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(m_statement, column));
    }
    // Valid only until the statement steps again; bind it to the insert before reading the next
    // row.
    sqlite3_value* value(int column) const { return sqlite3_column_value(m_statement, column); }
    void bind(int parameter, qint64 value) const { sqlite3_bind_int64(m_statement, parameter, value); }
    void bind(int parameter, const QByteArray& text) const
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary array may be passed. An
        // empty array is bound as empty text, not as NULL.
        sqlite3_bind_text(m_statement, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int parameter, sqlite3_value* value) const { sqlite3_bind_value(m_statement, parameter, value); }
    void bindNull(int parameter) const { sqlite3_bind_null(m_statement, parameter); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// Runs the stored definitions of like, indexes included, in the new file. Names starting with
// sqlite_ are SQLite's own and can't be created by hand. Defined down here because it needs
// Statement.
void Table::copyLayout(const QString& like)
{
    Table source(like);
    Statement definitions(source, "select sql from sqlite_master where sql is not null and name not like 'sqlite_%'");
    while (definitions.next())
        exec(QString::fromUtf8(definitions.text(0)));
}

// An insert into the same table of every column that read gives, parameter c + 1 for column c.
QString insertOf(const Statement& read)
{
    // For columns Id_dor and Opis the result is: insert into records ("Id_dor","Opis") values
    // (?,?). The names come from the exported file, so preparing it fails if the staged table
    // lacks one of them.
    QStringList names, marks;
    for (int c = 0; c < read.columns(); ++c) {
        names << '"' + read.name(c) + '"';
        marks << "?";
    }
    return "insert into records (" + names.join(',') + ") values (" + marks.join(',') + ")";
}

// The row read bound to insert, its key left for the table to give.
void bindRow(const Statement& read, const Statement& insert, int key)
{
    for (int c = 0; c < read.columns(); ++c)
        insert.bind(c + 1, read.value(c));
    // Replaces the key bound in the loop: a later bind wins. Callers use the same rule to change
    // further columns after bindRow and before run.
    insert.bindNull(key + 1);
}

void copyFile(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        fail("cannot copy " + from + " to " + to + ": " + QString::fromStdString(error.message()));
}

// The flags let one function serve files and, with O_DIRECTORY, folders; syncing a folder makes
// the names in it durable.
void syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        fail("cannot sync " + path);
    ::close(fd);
}

// The unpacked exchange: members "<base>_<name>" of company oldId.
struct Exchange {
    QString folder;
    QString base;
    int oldId = 0;

    // Empty when the file carries no member of that name.
    QString member(const QString& name) const
    {
        // With base "Acme", the name "Dor_0.DB" is looked up as "Acme_Dor_0.DB", letter case
        // aside.
        const QString found = findFileIgnoringCase(folder, base + "_" + name);
        return found.isEmpty() ? QString() : folder + "/" + found;
    }
};

// A file of the staging folder, letter case aside; name when there is none yet.
QString stagedFile(const QString& staging, const QString& name)
{
    // Reusing the name as found keeps a second file, differing only in letter case, from appearing
    // beside the first.
    const QString found = findFileIgnoringCase(staging, name);
    return staging + "/" + (found.isEmpty() ? name : found);
}

// Each exported key of a catalogue with the key of its row here; rows: each exported Zagr_0 row
// with the row here it became or matched.
struct Maps {
    // In groups, an exported Id_parent leads to the key of the first row appended for that group.
    // Template keys stand in both templates and rows, group rows only in rows.
    KeyMap katDor, dor, katZagr, zagrOpis, templates, groups, rows;
    // id is already the new key, while work and parent are still exported keys: the template they
    // refer to may be read later, so repointNeutralRows translates them once the maps are
    // complete.
    struct Neutral {
        qint64 id, work, parent;
    };
    std::vector<Neutral> neutral; // the group rows appended to Zagr_0, as read
};

// Appends the exported company under the given name and returns its new key, from which the names
// of its table files are made.
qint64 appendFirm(const QString& exported, const QString& staging, const QByteArray& name)
{
    Table from(exported);
    Table to(stagedFile(staging, "Firma.db"), exported);
    Statement read(from, "select * from records limit 1");
    if (!read.next())
        fail("no company in " + exported);
    Statement insert(to, insertOf(read));
    bindRow(read, insert, read.column("Id_firm"));
    // These binds must follow bindRow, which would otherwise put the exported name and login
    // values back.
    insert.bind(read.column("Nazwa") + 1, name);
    for (const char* login : {"Uzytkownik", "Imie", "Nazwisko", "Haslo"})
        insert.bind(read.column(login) + 1, QByteArray());
    to.exec("begin");
    insert.run();
    to.exec("commit");
    return to.lastKey();
}

// The texts of the exported works lists that are new here appended, text only.
void mergeWorks(const Exchange& exchange, const QString& staging)
{
    // The company's own list and the common one both end up in the staged Pzp_0; the first one
    // present also gives the layout if that file has to be made.
    QStringList files;
    for (const QString& name : {"Pzp_" + QString::number(exchange.oldId) + ".DB", QStringLiteral("Pzp_0.DB")})
        if (!exchange.member(name).isEmpty())
            files << exchange.member(name);
    if (files.isEmpty())
        return;
    Table to(stagedFile(staging, "Pzp_0.db"), files.first());
    QSet<QByteArray> known;
    {
        Statement read(to, "select Opis from records");
        while (read.next())
            known.insert(read.text(0));
    }
    Statement insert(to, "insert into records (Opis) values (?)");
    to.exec("begin");
    for (const QString& file : files) {
        Table from(file);
        Statement read(from, "select Opis from records");
        while (read.next()) {
            const QByteArray text = read.text(0);
            if (known.contains(text))
                continue;
            insert.bind(1, text);
            insert.run();
            // Remembered across both files, so a text found in each is appended once.
            known.insert(text);
        }
    }
    to.exec("commit");
}

// The company's own table files, whole, under the new company's names ("Zagr_1.DB" as "Zagr_7.db").
void copyCompanyFiles(const Exchange& exchange, const QString& staging, qint64 newId)
{
    const QString prefix = exchange.base + "_";
    const QString suffix = "_" + QString::number(exchange.oldId);
    for (const QString& entry : QDir(exchange.folder).entryList(QDir::Files)) {
        // With base "Acme", old id 1 and new id 7, "Acme_Zagr_1.DB" leaves "Zagr_1", which ends in
        // "_1" and becomes "Zagr_7.db". The underscore in the suffix keeps "Zagr_11" from
        // matching.
        const QFileInfo name(entry.mid(prefix.size()));
        if (!entry.startsWith(prefix, Qt::CaseInsensitive)
            || !name.completeBaseName().endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString extension = name.suffix().compare("db", Qt::CaseInsensitive) == 0 ? "db" : name.suffix();
        copyFile(exchange.folder + "/" + entry,
                 staging + "/" + name.completeBaseName().chopped(suffix.size()) + "_" + QString::number(newId) + "."
                     + extension);
    }
}

// The exported rows whose text is new here appended (category re-pointed through categories when
// given), every exported key mapped to the key of its text here.
void mergeCatalogue(const QString& exported, const QString& staged, const char* key, const char* text, KeyMap& map,
                    const char* category = nullptr, const KeyMap* categories = nullptr)
{
    // An absent member leaves the map empty, so later steps change no key through it and
    // mergeLinks drops the links that need it.
    if (exported.isEmpty())
        return;
    Table from(exported);
    Table to(staged, exported);
    QHash<QByteArray, qint64> known;
    {
        Statement read(to, QString("select \"%1\", \"%2\" from records").arg(key, text));
        // The first row of a text counts.
        while (read.next())
            if (!known.contains(read.text(1)))
                known.insert(read.text(1), read.integer(0));
    }
    Statement read(from, "select * from records");
    Statement insert(to, insertOf(read));
    const int keyColumn = read.column(key), textColumn = read.column(text);
    const int categoryColumn = category ? read.column(category) : -1;
    to.exec("begin");
    while (read.next()) {
        const QByteArray name = read.text(textColumn);
        // Texts are compared byte by byte. If "Dust" has key 4 here and the export holds 1 "Dust"
        // and 2 "Noise", the map gets 1 to 4, and 2 to the key of the row appended.
        const auto found = known.constFind(name);
        if (found != known.constEnd()) {
            map.insert(read.integer(keyColumn), found.value());
            continue;
        }
        bindRow(read, insert, keyColumn);
        // category and categories must be given together, and the category catalogue merged
        // before. A key the map doesn't know stays as it was.
        if (category)
            insert.bind(categoryColumn + 1,
                        categories->value(read.integer(categoryColumn), read.integer(categoryColumn)));
        insert.run();
        // Entered at once, so a repeated text later in the export maps to this row instead of
        // being appended again.
        known.insert(name, to.lastKey());
        map.insert(read.integer(keyColumn), to.lastKey());
    }
    to.exec("commit");
}

// The values a template hazard here takes from the exported one when they are unset here: the
// description, the risk score and the norm values.
class TemplateFills {
public:
    // Prepares three updates, each with its own test for unset. A group is written whole or not at
    // all, so local and exported scores never mix within one group.
    TemplateFills(const Table& to, const Statement& read)
    {
        add(to, read, {"Opis"}, "coalesce(Opis, '') = ''");
        add(to, read,
            {"Skutki_ludz1", "Skutki_ludz2", "Skutki_mat1", "Skutki_mat2", "Ekspozycja1", "Ekspozycja2", "Prawdop1",
             "Prawdop2", "Metoda", "Skutki_ludz", "Skutki_mat", "Skutki", "Ekspozycja", "Prawdop", "CzynnikExtra1",
             "CzynnikExtra2", "CzynnikExtra3"},
            "coalesce(Ekspozycja, 0) <= 0 and coalesce(Prawdop, 0) <= 0 and coalesce(Skutki, 0) < 1");
        add(to, read,
            {"IdsPN", "Prawdop1PN", "Prawdop2PN", "Prawdop3PN", "Skutki1PN", "Skutki2PN", "Skutki3PN", "NDS_Max1PN",
             "NDS_Max2PN", "CzynnikExtraPN1", "CzynnikExtraPN2", "CzynnikExtraPN3"},
            "coalesce(IdsPN, 0) = 0 and coalesce(Prawdop1PN, 0) = 0 and coalesce(Skutki1PN, 0) = 0"
            " and coalesce(NDS_Max1PN, 0) = 0 and coalesce(NDS_Max2PN, 0) = 0");
    }

    // Runs all three updates for the local row id; one whose group is already set matches no row
    // and changes nothing. read must be the statement given to the constructor, standing on a row.
    void apply(const Statement& read, qint64 id) const
    {
        for (const Fill& fill : m_fills) {
            for (size_t i = 0; i < fill.columns.size(); ++i)
                fill.update->bind(int(i) + 1, read.value(fill.columns[i]));
            fill.update->bind(int(fill.columns.size()) + 1, id);
            fill.update->run();
        }
    }

private:
    struct Fill {
        // Held by pointer because a Statement can't be copied or moved, while the vector has to
        // move its elements.
        std::unique_ptr<Statement> update;
        std::vector<int> columns; // of read
    };

    // Columns take parameters 1 to n, and the row's key takes n + 1. The unset text is joined with
    // a bare "and", so a condition containing "or" would need its own parentheses.
    void add(const Table& to, const Statement& read, const std::vector<const char*>& columns, const char* unset)
    {
        Fill fill;
        QStringList sets;
        for (const char* column : columns) {
            sets << QString("\"%1\" = ?").arg(column);
            fill.columns.push_back(read.column(column));
        }
        fill.update = std::make_unique<Statement>(
            to, "update records set " + sets.join(", ") + " where Id_zagr = ? and " + unset);
        m_fills.push_back(std::move(fill));
    }

    std::vector<Fill> m_fills;
};

// The exported template hazards: a name new here appended, a known one mapped and filled in; the
// rows of groups of the exported company appended as the new company's; other companies' rows left.
void mergeTemplates(const Exchange& exchange, const QString& staging, qint64 newId, Maps& maps)
{
    const QString exported = exchange.member("Zagr_0.DB");
    if (exported.isEmpty())
        return;
    Table from(exported);
    Table to(stagedFile(staging, "Zagr_0.db"), exported);
    // Only rows without a parent count as templates here; a group row of the same name must not be
    // taken for one.
    QHash<QByteArray, qint64> known;
    {
        Statement read(to, "select Id_zagr, Nazwa from records where coalesce(Id_parent, 0) <= 0");
        while (read.next())
            if (!known.contains(read.text(1)))
                known.insert(read.text(1), read.integer(0));
    }
    Statement read(from, "select * from records");
    Statement insert(to, insertOf(read));
    const TemplateFills fills(to, read);
    const int key = read.column("Id_zagr"), owner = read.column("Id_gzagr"), parent = read.column("Id_parent"),
              name = read.column("Nazwa"), work = read.column("Id_pzp");
    to.exec("begin");
    while (read.next()) {
        // Skipped rows enter no map, so mergeLinks later leaves out the links to them.
        if (read.integer(owner) > 0 && read.integer(owner) != exchange.oldId)
            continue;
        const qint64 old = read.integer(key);
        if (read.integer(parent) >= 1) {
            bindRow(read, insert, key);
            insert.bind(owner + 1, newId);
            insert.run();
            // Only the first row of a group sets its key. If exported rows 5 and 6 share parent 5
            // and become 20 and 21, groups gets 5 to 20, and both rows later point at 20.
            if (!maps.groups.contains(read.integer(parent)))
                maps.groups.insert(read.integer(parent), to.lastKey());
            maps.rows.insert(old, to.lastKey());
            maps.neutral.push_back({to.lastKey(), read.integer(work), read.integer(parent)});
            continue;
        }
        const auto found = known.constFind(read.text(name));
        if (found == known.constEnd()) {
            bindRow(read, insert, key);
            // The template belongs to no company, so the exported owner is replaced by -1.
            insert.bind(owner + 1, qint64(-1));
            insert.run();
            known.insert(read.text(name), to.lastKey());
            maps.templates.insert(old, to.lastKey());
            maps.rows.insert(old, to.lastKey());
            continue;
        }
        maps.templates.insert(old, found.value());
        maps.rows.insert(old, found.value());
        // A known template keeps its set values; only groups still unset take the exported ones.
        fills.apply(read, found.value());
    }
    to.exec("commit");
}

// The entries of map that change a key.
KeyMap changes(const KeyMap& map)
{
    // From 3 to 3 and 4 to 9 only the second entry is left, which spares an UPDATE that would
    // rewrite equal values.
    KeyMap changed;
    for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry)
        if (entry.key() != entry.value())
            changed.insert(entry.key(), entry.value());
    return changed;
}

// Each column of every row of the table at path rewritten through its map, one UPDATE a column,
// in one transaction; nothing is opened when no map changes a key.
void repoint(const QString& path, const std::vector<std::pair<const char*, const KeyMap*>>& columns)
{
    std::vector<std::pair<const char*, KeyMap>> work;
    for (const auto& [column, map] : columns)
        if (const KeyMap changed = changes(*map); !changed.isEmpty())
            work.emplace_back(column, changed);
    // A company may lack this file; without the check, opening it would create an empty one.
    if (work.empty() || !QFileInfo::exists(path))
        return;
    Table table(path, QString());
    // The temp table lives in SQLite's temporary database, so nothing of it reaches the staged
    // file.
    table.exec("begin; create temp table map (old integer primary key, new integer)");
    for (const auto& [column, map] : work) {
        {
            Statement add(table, "insert into temp.map values (?, ?)");
            for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry) {
                add.bind(1, entry.key());
                add.bind(2, entry.value());
                add.run();
            }
            // One UPDATE moves all keys together. With 1 to 2 and 2 to 3, a row holding 1 ends at
            // 2; an UPDATE for each key could carry it on to 3. Values not in the map stay
            // unchanged.
            Statement update(table,
                             QString("update records set \"%1\" = map.new from temp.map where map.old = records.\"%1\"")
                                 .arg(column));
            update.run();
        }
        // Emptied for the next column, whose map may hold the same old keys with other targets.
        // The block above has finalized its statements by then.
        table.exec("delete from temp.map");
    }
    table.exec("commit");
}

// The group rows appended to Zagr_0 pointed at the local templates and groups.
void repointNeutralRows(const QString& staging, const Maps& maps)
{
    // Needs the full maps, so it runs after mergeTemplates has read its last row. Rows existed
    // before only under other keys, and updating by the new id leaves them alone.
    if (maps.neutral.empty())
        return;
    Table table(stagedFile(staging, "Zagr_0.db"), QString());
    Statement update(table, "update records set Id_pzp = ?, Id_parent = ? where Id_zagr = ?");
    table.exec("begin");
    for (const Maps::Neutral& row : maps.neutral) {
        update.bind(1, maps.templates.value(row.work, row.work));
        update.bind(2, maps.groups.value(row.parent, row.parent));
        update.bind(3, row.id);
        update.run();
    }
    table.exec("commit");
}

// The company's files were copied whole and still hold exported keys; this turns them into local
// ones. It must follow both copyCompanyFiles and the merges that fill the maps.
void relink(const QString& staging, qint64 newId, const Maps& maps)
{
    const QString id = QString::number(newId);
    repoint(stagedFile(staging, "DorZagr_" + id + ".db"), {{"Id_dor", &maps.dor}});
    repointNeutralRows(staging, maps);
    repoint(stagedFile(staging, "Zagr_" + id + ".db"), {{"Id_gzagr", &maps.templates}, {"Id_parent", &maps.groups}});
    repoint(stagedFile(staging, "Dzkor_" + id + ".db"), {{"Id_gzagr", &maps.templates}});
}

// The exported links whose both ends are mapped and which are not here yet appended.
void mergeLinks(const QString& exported, const QString& staged, const char* hazard, const char* other,
                const KeyMap& others, const KeyMap& rows)
{
    if (exported.isEmpty())
        return;
    Table from(exported);
    Table to(staged, exported);
    // Column 0 is the other end, looked up in others, and column 1 the hazard, looked up in rows.
    // The insert below names them in the same order.
    const QString select = QString("select \"%1\", \"%2\" from records").arg(other, hazard);
    QSet<std::pair<qint64, qint64>> known;
    {
        Statement read(to, select);
        while (read.next())
            known.insert({read.integer(0), read.integer(1)});
    }
    Statement read(from, select);
    Statement insert(to, QString("insert into records (\"%1\", \"%2\") values (?, ?)").arg(other, hazard));
    to.exec("begin");
    while (read.next()) {
        const auto target = rows.constFind(read.integer(1));
        const auto end = others.constFind(read.integer(0));
        if (target == rows.constEnd() || end == others.constEnd())
            continue;
        // Compared in local keys, because two exported links can become the same pair once their
        // rows have been matched to one row here.
        const std::pair<qint64, qint64> link{end.value(), target.value()};
        if (known.contains(link))
            continue;
        insert.bind(1, link.first);
        insert.bind(2, link.second);
        insert.run();
        known.insert(link);
    }
    to.exec("commit");
}

// Every staged file and the folder synced, then the staging folder and the data set exchanged in
// one rename, made durable, and the previous set removed.
void swapIn(const QString& staging, const QString& data)
{
    // The contents are made durable before the exchange; otherwise a power loss after it could
    // leave the new folder in place with files not fully written.
    for (const QString& name : QDir(staging).entryList(QDir::Files))
        syncPath(staging + "/" + name, O_RDONLY);
    syncPath(staging, O_RDONLY | O_DIRECTORY);
    // RENAME_EXCHANGE needs both folders to exist and leaves no moment without a data set.
    // Afterwards the staging path holds the previous set, which is what the last line removes.
    if (::renameat2(AT_FDCWD, QFile::encodeName(staging).constData(), AT_FDCWD, QFile::encodeName(data).constData(),
                    RENAME_EXCHANGE)
        != 0)
        fail("cannot exchange " + staging + " and " + data);
    // The exchange changed entries of the parent folder, so that folder is synced before the old
    // set is deleted.
    syncPath(QFileInfo(data).absolutePath(), O_RDONLY | O_DIRECTORY);
    QDir(staging).removeRecursively();
}

} // namespace

// Imports company oldId from file into the data folder, using scratch for the unpacked members
// named after base. The time returned covers everything from unzip to the removal of the previous
// set.
double rawImport(const QString& file, const QString& base, int oldId, const QString& data, const QString& scratch)
{
    QElapsedTimer timer;
    timer.start();
    // With -o, unzip overwrites without asking, so a question can't hold up the run.
    QProcess::execute("unzip", {"-q", "-o", file, "-d", scratch});
    // Placed beside the data folder, because a rename can't cross file systems.
    const QString staging = data + ".new";
    QDir().mkpath(staging);
    for (const QString& name : QDir(data).entryList(QDir::Files))
        copyFile(data + "/" + name, staging + "/" + name);
    const Exchange exchange{scratch, base, oldId};
    const qint64 newId = appendFirm(exchange.member("Firma.DB"), staging, "Import");
    mergeWorks(exchange, staging);
    copyCompanyFiles(exchange, staging, newId);
    if (!exchange.member("NDS.txt").isEmpty())
        std::fprintf(stderr, "raw import: the file's limit values are not merged\n");
    Maps maps;
    // KatDor_0 goes before Dor_0, whose appended rows have their Id_katDor translated through the
    // map filled here.
    mergeCatalogue(exchange.member("KatDor_0.DB"), stagedFile(staging, "KatDor_0.db"), "Id_katDor", "Nazwa",
                   maps.katDor);
    mergeCatalogue(exchange.member("Dor_0.DB"), stagedFile(staging, "Dor_0.db"), "Id_dor", "Opis", maps.dor,
                   "Id_katDor", &maps.katDor);
    mergeCatalogue(exchange.member("KatZagr.DB"), stagedFile(staging, "KatZagr.db"), "Id_KatZagr", "Nazwa",
                   maps.katZagr);
    mergeCatalogue(exchange.member("ZagrOpis.DB"), stagedFile(staging, "ZagrOpis.db"), "Id_ZagrOpis", "Nazwa",
                   maps.zagrOpis);
    mergeTemplates(exchange, staging, newId, maps);
    relink(staging, newId, maps);
    // Links come last, since they need both the catalogue maps and the rows map of mergeTemplates.
    mergeLinks(exchange.member("DorZagr_0.DB"), stagedFile(staging, "DorZagr_0.db"), "Id_zagr", "Id_dor", maps.dor,
               maps.rows);
    mergeLinks(exchange.member("KatZagrZagr.DB"), stagedFile(staging, "KatZagrZagr.db"), "Id_Zagr", "Id_KatZagr",
               maps.katZagr, maps.rows);
    mergeLinks(exchange.member("ZagrOpisZagr.DB"), stagedFile(staging, "ZagrOpisZagr.db"), "Id_Zagr", "Id_ZagrOpis",
               maps.zagrOpis, maps.rows);
    // The tables opened by the steps above are closed by now, each with its function, so every
    // commit is in the files before they are synced.
    swapIn(staging, data);
    return timer.nsecsElapsed() / 1e6;
}
