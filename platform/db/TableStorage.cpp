/*
 * Holds the SQLite layer under the tables: rows are copied into cells backed by one byte arena,
 * SQL runs through cached statements, and idle connections are kept per thread for reuse. After a
 * connection is opened or taken back, columns() checks the password and derives the field list and
 * the SQL from the schema. Inside a read scope, reads can share one transaction, which is given up
 * before this thread writes or waits for events. Connections and held reads belong to one thread,
 * while staging marks, change counters and stretched keys are shared by the process behind
 * mutexes.
 */
#include "platform/db/TableStorage.h"

#include "platform/system/Exception.h"
#include "platform/system/Paths.h"

#include <QAbstractEventDispatcher>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

namespace tablestore {

// ---- rows ----

void RowSet::clear()
{
    cells.clear();
    rowids.clear();
    arena.clear();
}

// Sets the row width that the append methods rely on, so it must run before the first row is
// added; clear() alone keeps the width.
void RowSet::reset(int columnCount)
{
    clear();
    columns = columnCount;
}

void RowSet::setBytes(Cell& cell, Cell::Kind kind, QByteArrayView data)
{
    cell.kind = kind;
    // An offset is kept rather than a pointer, because the arena may move when it grows. Setting a
    // cell again appends new bytes and leaves the old ones unused until clear().
    cell.span.offset = std::int32_t(arena.size());
    cell.span.length = std::int32_t(data.size());
    arena.append(data.data(), data.size());
}

// Copies the statement's current row, whose values start at result column first. With selected {0,
// 3} and first 1, result column 1 fills field 0, column 2 fills field 3, and the other fields stay
// Missing.
void RowSet::appendFromStatement(sqlite3_stmt* statement, int first, qint64 rowid, const std::vector<int>* selected)
{
    rowids.push_back(rowid);
    const size_t base = cells.size();
    cells.resize(base + size_t(columns));
    // This pointer stays valid through the loop, since setBytes grows only the arena and not
    // cells.
    Cell* row = cells.data() + base;
    const int count = selected ? int(selected->size()) : columns;
    if (selected)
        for (int c = 0; c < columns; ++c)
            row[c].kind = Cell::Missing;
    for (int k = 0; k < count; ++k) {
        Cell& cell = row[selected ? (*selected)[size_t(k)] : k];
        // One column call per value: the value accessors skip the per-call statement checks.
        sqlite3_value* value = sqlite3_column_value(statement, first + k);
        // The switch goes by the type stored in this row, not by the declared one: columns without
        // affinity may hold different types from row to row.
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            cell.kind = Cell::Int;
            cell.i = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            cell.kind = Cell::Real;
            cell.r = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, as the fetch may convert the encoding and
            // so change the length.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            setBytes(cell, Cell::Text, QByteArrayView(text, sqlite3_value_bytes(value)));
            break;
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_value_blob(value));
            setBytes(cell, Cell::Blob, QByteArrayView(blob, sqlite3_value_bytes(value)));
            break;
        }
        default: cell.kind = Cell::Null; break;
        }
    }
}

// Both sets need the same column count. A copied span would still point into the other set's
// arena, so text and blob bytes are appended to this one and the span is rewritten.
void RowSet::appendRowFrom(const RowSet& other, int row)
{
    rowids.push_back(other.rowids[size_t(row)]);
    for (int c = 0; c < columns; ++c) {
        const Cell& source = other.at(row, c);
        cells.push_back(source);
        if (source.hasBytes())
            setBytes(cells.back(), source.kind, other.view(source));
    }
}

// ---- field lookup ----

quint32 FieldIndex::foldedHash(QStringView name)
{
    // FNV-1a over UTF-16 units folded to lower case, so names that differ only in ASCII case share
    // a slot chain. ASCII is folded by hand, which avoids the Unicode lookup for ordinary names.
    quint32 hash = 2166136261u;
    for (QChar ch : name) {
        char16_t u = ch.unicode();
        if (u >= 'A' && u <= 'Z')
            u = char16_t(u + 32);
        else if (u >= 128)
            u = ch.toCaseFolded().unicode();
        hash = (hash ^ u) * 16777619u;
    }
    return hash;
}

void FieldIndex::build(const std::vector<FieldInfo>& fields)
{
    // Only the address is kept: the vector must outlive the index, and must not be changed without
    // a new build.
    m_fields = &fields;
    // The capacity is a power of two, so that a mask can replace the modulo, and at least three
    // times the field count: 5 fields get 16 slots, 6 need 18 and get 32. Free slots therefore
    // remain, and they are what ends a probe.
    size_t capacity = 16;
    while (capacity < fields.size() * 3)
        capacity *= 2;
    m_slots.assign(capacity, -1);
    for (size_t i = 0; i < fields.size(); ++i) {
        size_t slot = foldedHash(fields[i].name) & (capacity - 1);
        while (m_slots[slot] >= 0) {
            if (fields[size_t(m_slots[slot])].name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
                break; // a duplicate name keeps its first column
            slot = (slot + 1) & (capacity - 1);
        }
        if (m_slots[slot] < 0)
            m_slots[slot] = int(i);
    }
}

// Takes over the finished slots without hashing again. The slots hold positions, so fields must
// list the same names in the same order as the vector the other index was built from.
void FieldIndex::adopt(const FieldIndex& built, const std::vector<FieldInfo>& fields)
{
    m_slots = built.m_slots;
    m_fields = &fields;
}

int FieldIndex::find(const QString& name) const
{
    // An index that was never built finds nothing; without this test the mask below would come
    // from a size of zero.
    if (!m_fields || m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    size_t slot = foldedHash(name) & mask;
    // Probing stops at the first free slot, which proves the name absent because build() would
    // have used that slot for it.
    while (m_slots[slot] >= 0) {
        const int index = m_slots[slot];
        const QString& candidate = (*m_fields)[size_t(index)].name;
        if (candidate == name || candidate.compare(name, Qt::CaseInsensitive) == 0)
            return index;
        slot = (slot + 1) & mask;
    }
    return -1;
}

// ---- declared types ----
// Every type name holds "BLOB" and no "INT", "CHAR", "CLOB" or "TEXT", which gives the
// column no affinity: SQLite stores each value exactly as bound.

QString declaredType(const TFieldDef& def)
{
    switch (def.DataType) {
    // The exception to the rule above: in SQLite an INTEGER PRIMARY KEY is the rowid itself, so
    // its type name has to be exactly this.
    case ftAutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ftInteger: return QStringLiteral("BLOB_LONG");
    case ftFloat: return QStringLiteral("BLOB_FLOAT");
    case ftString: return QStringLiteral("BLOB_ALPHA(%1)").arg(def.Size);
    case ftMemo: return QStringLiteral("BLOB_MEMO");
    case ftBoolean: return QStringLiteral("BLOB_LOGICAL");
    case ftUnknown: break;
    }
    throw Exception(QStringLiteral("Nieznany typ pola ") + def.Name);
}

// Gives 30 for "BLOB_ALPHA(30)" and 0 when the brackets are missing or do not hold a plain number,
// as in "DECIMAL(10,2)".
static int sizeInBrackets(const QString& type)
{
    const int open = type.indexOf('(');
    const int close = type.indexOf(')', open + 1);
    if (open < 0 || close < 0)
        return 0;
    return type.mid(open + 1, close - open - 1).trimmed().toInt();
}

// The inverse of declaredType, which also accepts the usual type names of tables made elsewhere.
// The order of the tests matters: the table types all contain "BLOB", so the general BLOB test
// must come last or it would turn them into memos. A type that matches nothing keeps the default
// type of FieldInfo.
FieldInfo fieldFromColumn(const QString& name, const QString& declared, bool notNull, bool primaryKey)
{
    FieldInfo info;
    info.name = name;
    const QString type = declared.toUpper();
    info.required = notNull;
    if (primaryKey && type.startsWith(QLatin1String("INTEGER"))) {
        info.type = ftAutoInc;
        info.required = true;
    } else if (type.startsWith(QLatin1String("BLOB_LONG")) || type.contains(QLatin1String("INT"))) {
        info.type = ftInteger;
    } else if (type.startsWith(QLatin1String("BLOB_FLOAT")) || type.contains(QLatin1String("FLOA"))
               || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DOUB"))
               || type.contains(QLatin1String("NUMERIC"))) {
        info.type = ftFloat;
    } else if (type.startsWith(QLatin1String("BLOB_ALPHA")) || type.contains(QLatin1String("CHAR"))) {
        info.type = ftString;
        info.size = sizeInBrackets(type);
        // A text column declared without a usable width, such as plain "VARCHAR", is given 255.
        if (info.size <= 0)
            info.size = 255;
    } else if (type.startsWith(QLatin1String("BLOB_LOGICAL")) || type.contains(QLatin1String("BOOL"))) {
        info.type = ftBoolean;
    } else if (type.startsWith(QLatin1String("BLOB_MEMO")) || type.contains(QLatin1String("TEXT"))
               || type.contains(QLatin1String("MEMO")) || type.contains(QLatin1String("BLOB"))
               || type.contains(QLatin1String("CLOB"))) {
        info.type = ftMemo;
    }
    return info;
}

// Doubling inner quotes keeps any column name a single identifier: a"b becomes "a""b".
QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace('"', QLatin1String("\"\""));
    return '"' + quoted + '"';
}

// ---- statements ----

QString failureReason(sqlite3* db, int rc, const QString& what, QString file)
{
    // Callers that pass no file get the name from the connection itself.
    if (file.isEmpty() && db) {
        const char* name = sqlite3_db_filename(db, "main");
        file = name ? QString::fromUtf8(name) : QString();
    }
    // The file is left out when the caller's text already names it. The leading space belongs to
    // the name, so "plik%1" reads properly either way.
    const QString named = file.isEmpty() || what.contains(file) ? QString() : QStringLiteral(" ") + file;
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low byte is the primary code, so extended codes land in the same cases.
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return QStringLiteral("plik%1 nie jest tabelą bazy danych").arg(named);
    case SQLITE_CORRUPT: return QStringLiteral("plik%1 jest uszkodzony").arg(named);
    case SQLITE_CANTOPEN: return QStringLiteral("nie można otworzyć pliku%1").arg(named);
    case SQLITE_READONLY: return QStringLiteral("plik%1 jest tylko do odczytu").arg(named);
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("brak uprawnień do pliku%1").arg(named);
    case SQLITE_FULL: return QStringLiteral("brak miejsca na dysku dla pliku%1").arg(named);
    case SQLITE_IOERR: return QStringLiteral("błąd odczytu lub zapisu pliku%1").arg(named);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("plik%1 jest zablokowany przez innego użytkownika").arg(named);
    case SQLITE_NOMEM: return QStringLiteral("brak pamięci");
    // Both values go into one arg call: with two calls, a "%2" inside a file name would be taken
    // for the second place marker.
    case SQLITE_CONSTRAINT: return QStringLiteral("naruszono ograniczenie tabeli%1 (%2)").arg(named, engine);
    default:
        return QStringLiteral("błąd bazy danych%1 (%2)")
            .arg(named.isEmpty() ? QString() : QStringLiteral(" w pliku") + named, engine);
    }
}

void check(sqlite3* db, int rc, const QString& what)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    throw Exception(what + QStringLiteral(": ") + failureReason(db, rc, what));
}

void execute(sqlite3* db, const QString& sql, const QString& what)
{
    // Only transactions, definitions and settings run here: none may wait on this thread's reads.
    releaseHeldReads();
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw Exception(what + QStringLiteral(": ") + failureReason(db, rc, what));
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    check(db, sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr),
          QStringLiteral("Błąd przygotowania zapytania"));
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

// The source is left with a null statement, which sqlite3_finalize accepts, so its destructor does
// not finalize the statement now owned here.
Statement::Statement(Statement&& other) noexcept : m_statement(other.m_statement), m_db(other.m_db)
{
    other.m_statement = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = other.m_statement;
        m_db = other.m_db;
        other.m_statement = nullptr;
    }
    return *this;
}

bool Statement::step()
{
    // A read transaction held by this thread, on this or another connection, could block the write
    // or keep it from committing, so all are given up before the first change.
    if (!sqlite3_stmt_readonly(m_statement))
        releaseHeldReads();
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString what = QStringLiteral("Błąd odczytu tabeli");
    // The message is read before the reset, since later calls on the connection may replace it.
    // The reset then ends the failed run, so that a cached statement can be used again.
    const QString reason = failureReason(m_db, rc, what);
    sqlite3_reset(m_statement);
    throw Exception(what + QStringLiteral(": ") + reason);
}

void Statement::reset()
{
    // A reset alone keeps the bound values, so they are cleared too and cannot leak into the next
    // use of a cached statement.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// A Missing cell binds as NULL just like a Null one, so a caller that must tell them apart has to
// do so before binding.
void Statement::bindCell(int index, const RowSet& set, const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Null:
    case Cell::Missing: sqlite3_bind_null(m_statement, index); break;
    case Cell::Int: sqlite3_bind_int64(m_statement, index, cell.i); break;
    case Cell::Real: sqlite3_bind_double(m_statement, index, cell.r); break;
    case Cell::Text: {
        const QByteArrayView data = set.view(cell);
        // SQLITE_TRANSIENT makes SQLite take its own copy, because the arena may move or be
        // cleared before the statement runs.
        sqlite3_bind_text(m_statement, index, data.data(), int(data.size()), SQLITE_TRANSIENT);
        break;
    }
    case Cell::Blob: {
        const QByteArrayView data = set.view(cell);
        sqlite3_bind_blob(m_statement, index, data.data(), int(data.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// The variant's type picks the storage type, and columns without affinity keep it: a bool is
// stored as integer 0 or 1, and a type without its own case goes in as its text.
void Statement::bindVariant(int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: sqlite3_bind_null(m_statement, index); break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long: sqlite3_bind_int64(m_statement, index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(m_statement, index, value.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        sqlite3_bind_blob(m_statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray data = value.toString().toUtf8();
        sqlite3_bind_text(m_statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void Statement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

// ---- reads held by the read scopes of one thread ----

namespace {

// The state of one thread: how deep its read scopes are nested and which connections have a
// transaction open for them. The pointers are not owned, so a connection must take itself off the
// list before it dies.
struct HeldReads {
    int depth = 0;
    std::vector<Connection*> connections;
    QMetaObject::Connection idleHook;
};

HeldReads& heldReads()
{
    thread_local HeldReads held;
    return held;
}

void forget(Connection* connection)
{
    auto& list = heldReads().connections;
    list.erase(std::remove(list.begin(), list.end(), connection), list.end());
}

} // namespace

void enterReadScope()
{
    HeldReads& held = heldReads();
    // Only the outermost scope installs the hook; nested ones just count.
    if (held.depth++ > 0)
        return;
    // A thread that waits for events (a message box's loop included) holds nothing meanwhile.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        held.idleHook = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { releaseHeldReads(); },
            Qt::DirectConnection);
}

void leaveReadScope()
{
    HeldReads& held = heldReads();
    // Reads stay held until the outermost scope ends, so every enterReadScope needs exactly one
    // matching call here.
    if (--held.depth > 0)
        return;
    releaseHeldReads();
    QObject::disconnect(held.idleHook);
}

void releaseHeldReads()
{
    auto& list = heldReads().connections;
    // The loop ends because releaseRead takes its connection off this very list, even when the
    // commit fails.
    while (!list.empty())
        list.back()->releaseRead();
}

// ---- connections ----

Connection::Connection(const QString& path, Mode mode) : m_path(path)
{
    // Read-only tables are refused writes by the cursor; the connection itself may write so
    // that a journal left by a crash is rolled back rather than blocking every reader.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray name = QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    // A caller that only reads can still be served when opening for writing fails, so a second try
    // asks for reading alone. The failed handle is closed first, because SQLite can return one
    // even on error.
    if (rc != SQLITE_OK && mode == Mode::ReadOnly) {
        sqlite3_close(m_db);
        m_db = nullptr;
        rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString what = QStringLiteral("Nie można otworzyć tabeli ") + path;
        // The reason comes from the handle, so it has to be built before the handle is closed.
        const QString reason = failureReason(m_db, rc, what, path);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Exception(what + QStringLiteral(": ") + reason);
    }
    // With extended codes off, results can be compared directly with codes such as SQLITE_BUSY, as
    // readFields does.
    sqlite3_extended_result_codes(m_db, 0);
    // Decided once, when the connection opens; serves() later turns it down if the folder's
    // staging state has changed.
    m_staged = inStagingFolder(path);
    if (m_staged) {
        const int staged =
            sqlite3_exec(m_db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
        if (staged != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_close(m_db);
            m_db = nullptr;
            throw Exception(QStringLiteral("Nie można otworzyć tabeli ") + path + QStringLiteral(": ") + reason);
        }
    }
    m_vfs = sqlite3_vfs_find(nullptr);
    struct stat info {};
    // Device and inode identify the file that was opened, so serves() can notice that another file
    // has since been renamed onto the path.
    if (::stat(name.constData(), &info) == 0) {
        m_device = quint64(info.st_dev);
        m_inode = quint64(info.st_ino);
    }
    // The collator is made only for statements that sort text.
    sqlite3_collation_needed(m_db, nullptr, [](void*, sqlite3* db, int, const char* name) {
        if (sqlite3_stricmp(name, "PL") == 0)
            registerPolishCollation(db);
    });
}

Connection::~Connection()
{
    if (m_readHeld)
        forget(this);
    // Every statement must be finalized before the close: sqlite3_close refuses a connection that
    // still has some, and the handle would stay open.
    m_statements.clear();
    m_firstRows.reset();
    sqlite3_close(m_db);
}

// Returns the cached columns while the password and the schema version are unchanged; otherwise it
// reads them again and rebuilds all that derives from them. Callers use it before the column list,
// row SQL or firstRows(), which are all prepared here.
const std::vector<FieldInfo>& Connection::columns(const QString& password)
{
    if (m_schemaVersion >= 0 && password == m_checkedPassword) {
        int now = -1;
        if (readVersions(now, m_checkedDataVersion) && now == m_schemaVersion)
            return m_columns;
    }
    // Cleared before the reread, so that an exception on the way leaves the cache invalid and the
    // next call starts afresh.
    m_schemaVersion = -1;
    m_checkedDataVersion = -1;
    m_columns = readFields(m_db, m_path, &m_schemaVersion);
    m_fieldIndex.build(m_columns);
    m_keyColumn = -1;
    m_columnList = QStringLiteral("rowid");
    QString marks;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // Only the first autoincrement column becomes the key; without one, m_keyColumn stays -1.
        if (m_columns[i].type == ftAutoInc && m_keyColumn < 0)
            m_keyColumn = int(i);
        m_columnList += ',' + quoteIdentifier(m_columns[i].name);
        marks += i == 0 ? QLatin1String("?") : QLatin1String(",?");
    }
    m_rowStatement = QStringLiteral("SELECT ") + m_columnList + QStringLiteral(" FROM records WHERE rowid = ?");
    // The column list without its leading "rowid,".
    m_insertStatement =
        QStringLiteral("INSERT INTO records (") + m_columnList.mid(6) + QStringLiteral(") VALUES (") + marks + ')';
    // This statement was built from the old column list, so it is dropped and firstRows() prepares
    // it again on demand.
    m_firstRows.reset();
    if (!m_changes)
        m_changes = changeCounter(m_path);
    if (!protectionMatches(m_db, password)) {
        // The columns are already replaced at this point, so the version is invalidated again: a
        // later call must repeat the password check instead of returning them.
        m_schemaVersion = -1;
        throw Exception(QStringLiteral("Tabela ") + m_path + QStringLiteral(" jest chroniona innym hasłem głównym"));
    }
    m_checkedPassword = password;
    bool read = true; // unread, the first check of the cursor reads it
    m_checkedDataVersion = columnOfCached(QStringLiteral("PRAGMA data_version"), read);
    return m_columns;
}

// Returns the raw result code instead of throwing, as its callers recover from failure themselves.
// The reset leaves the cached statement ready for the next use.
int Connection::stepCached(const QString& sql)
{
    Statement& cached = statement(sql);
    const int rc = sqlite3_step(cached.get());
    sqlite3_reset(cached.get());
    return rc;
}

// The read flag is carried through a series of calls: once one has failed, the later ones skip
// their step and give -1, so the caller tests the flag once at the end.
qint64 Connection::columnOfCached(const QString& sql, bool& read)
{
    Statement& cached = statement(sql);
    read = read && sqlite3_step(cached.get()) == SQLITE_ROW;
    const qint64 value = read ? sqlite3_column_int64(cached.get(), 0) : -1;
    sqlite3_reset(cached.get());
    return value;
}

// Opens a transaction only when none is running, because SQLite does not nest BEGIN, and then ends
// only the one it opened. When COMMIT fails, the rollback keeps that transaction from staying
// open.
bool Connection::readVersions(int& schema, qint64& data)
{
    // Both under one lock of the file: a reopen of an unchanged file reads it once.
    const bool begun = sqlite3_get_autocommit(m_db) && stepCached(QStringLiteral("BEGIN")) == SQLITE_DONE;
    bool read = true;
    schema = int(columnOfCached(QStringLiteral("PRAGMA schema_version"), read));
    data = columnOfCached(QStringLiteral("PRAGMA data_version"), read);
    if (begun && stepCached(QStringLiteral("COMMIT")) != SQLITE_DONE)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return read;
}

// Tells whether this open connection equals what a fresh open of path would give: same file on
// disk, same default file system, same staging state, and writable when that is asked for.
bool Connection::serves(const QString& path, bool writable) const
{
    // A file system installed as the default meanwhile serves new connections only.
    if (path != m_path || m_vfs != sqlite3_vfs_find(nullptr) || (writable && sqlite3_db_readonly(m_db, "main") != 0)
        || m_staged != inStagingFolder(path))
        return false;
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && quint64(info.st_dev) == m_device
        && quint64(info.st_ino) == m_inode;
}

// Keeps the folder and name as the caller gave them, with a stamp of the folder, so that a
// repeated request can find this connection without searching the folder again.
void Connection::rememberAskedAs(const QString& folder, const QString& name, const FileStamp& stamp)
{
    m_askedFolder = folder;
    m_askedName = name;
    m_askedStamp = stamp;
}

bool Connection::askedAs(const QString& folder, const QString& name) const
{
    return m_askedStamp.trusted() && name == m_askedName && folder == m_askedFolder;
}

namespace {

constexpr size_t kKeptConnections = 32;

// Kept per thread, because connections are opened with SQLITE_OPEN_NOMUTEX and must not be used by
// two threads at once.
std::vector<std::unique_ptr<Connection>>& keptConnections()
{
    thread_local std::vector<std::unique_ptr<Connection>> kept;
    return kept;
}

} // namespace

// Hands ownership to the caller: a connection leaves the list while in use, so two users never
// share one, and it comes back through keepConnection.
std::unique_ptr<Connection> reuseConnection(const QString& path, bool writable)
{
    auto& kept = keptConnections();
    // Runs from the newest to the oldest; the test lowers i before the body uses it, so three
    // entries are tried as 2, 1, 0.
    for (size_t i = kept.size(); i-- > 0;) {
        if (kept[i]->path() != path)
            continue;
        std::unique_ptr<Connection> found = std::move(kept[i]);
        kept.erase(kept.begin() + qsizetype(i));
        if (found->serves(path, writable))
            return found;
        return nullptr; // the file was replaced: the stale connection is closed
    }
    return nullptr;
}

std::unique_ptr<Connection> reuseConnectionAskedAs(const QString& folder, const QString& name, bool writable)
{
    auto& kept = keptConnections();
    for (size_t i = kept.size(); i-- > 0;) {
        if (!kept[i]->askedAs(folder, name))
            continue;
        // A changed folder stamp means the name may now lead to another file, so the shortcut is
        // given up and the connection stays in the list.
        if (!(fileStamp(folder) == kept[i]->askedStamp()))
            return nullptr; // found again by its path
        std::unique_ptr<Connection> found = std::move(kept[i]);
        kept.erase(kept.begin() + qsizetype(i));
        if (found->serves(found->path(), writable))
            return found;
        return nullptr;
    }
    return nullptr;
}

void keepConnection(std::unique_ptr<Connection> connection)
{
    // A connection with an open transaction is closed rather than kept, as its next user would
    // inherit it. A held read is the exception, since releaseHeldReads ends that one.
    if (!connection || (!sqlite3_get_autocommit(connection->db()) && !connection->readHeld()))
        return;
    auto& kept = keptConnections();
    kept.push_back(std::move(connection));
    // The front is the connection returned longest ago, so the list drops its oldest entry when it
    // exceeds the limit.
    if (kept.size() > kKeptConnections)
        kept.erase(kept.begin());
}

void Connection::setBusyTimeout(int ms)
{
    m_busyMs = ms;
    sqlite3_busy_handler(m_db, &Connection::waitForLock, this);
}

// SQLite's busy handler: 1 asks for another try, 0 gives up and lets the call fail as busy. The
// lock in the way may be a read held by this same thread, so the other held reads are released
// first; waiting for them would never help.
int Connection::waitForLock(void* self, int attempt)
{
    auto* waiting = static_cast<Connection*>(self);
    bool released = false;
    // The loop runs over a copy, because releaseRead erases from the original list.
    for (Connection* other : std::vector<Connection*>(heldReads().connections)) {
        if (other != waiting) {
            other->releaseRead();
            released = true;
        }
    }
    if (released)
        return 1;
    // The waits of SQLite's own busy timeout.
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static const int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    const int last = int(std::size(delays)) - 1;
    int delay = attempt <= last ? delays[attempt] : delays[last];
    const int prior = attempt <= last ? totals[attempt] : totals[last] + (attempt - last) * delays[last];
    // The last wait is cut to what is left of the limit. With 300 ms, attempt 11 has 228 ms behind
    // it and would sleep 100, so it sleeps 72; attempt 12 counts 328 ms and gives up.
    if (prior + delay > waiting->m_busyMs) {
        delay = waiting->m_busyMs - prior;
        if (delay <= 0)
            return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}

// Opens a read transaction that later statements share, which spares them taking the file lock one
// by one. It does nothing outside a read scope, when a read is already held, or inside a
// transaction of the caller's own.
void Connection::holdReadIfScoped()
{
    HeldReads& held = heldReads();
    if (held.depth == 0 || m_readHeld || !sqlite3_get_autocommit(m_db))
        return;
    Statement& begin = statement(QStringLiteral("BEGIN"));
    const int rc = sqlite3_step(begin.get());
    sqlite3_reset(begin.get());
    if (rc != SQLITE_DONE)
        return; // the reads then go one statement at a time
    m_readHeld = true;
    // A new epoch marks each newly begun read, so that one held read can be told from the next.
    ++m_readEpoch;
    held.connections.push_back(this);
}

void Connection::releaseRead()
{
    if (!m_readHeld)
        return;
    // The flag and the list entry go first, so the connection counts as released whatever happens
    // to the commit.
    m_readHeld = false;
    forget(this);
    // SQLite may have ended the transaction itself after an error, and then there is nothing to
    // commit.
    if (sqlite3_get_autocommit(m_db))
        return;
    Statement& commit = statement(QStringLiteral("COMMIT"));
    const int rc = sqlite3_step(commit.get());
    sqlite3_reset(commit.get());
    if (rc != SQLITE_DONE)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Prepares each SQL text once and returns the same statement from then on. The caller must reset
// it after use, and the reference is valid only until forgetStatementsBeyond clears the cache.
Statement& Connection::statement(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.insert(sql, std::make_shared<Statement>(m_db, sql));
    return **it;
}

// Held apart from the cache, so forgetStatementsBeyond leaves it alone. The row limit is a bound
// value, so one statement serves any count.
Statement& Connection::firstRows()
{
    if (!m_firstRows)
        m_firstRows = std::make_unique<Statement>(
            m_db, QStringLiteral("SELECT ") + m_columnList + QStringLiteral(" FROM records ORDER BY rowid LIMIT ?"));
    return *m_firstRows;
}

void Connection::forgetStatementsBeyond(int count)
{
    if (m_statements.size() > count)
        m_statements.clear();
}

// SQLite changes this number when another connection commits to the file, but not for this
// connection's own commits, so a difference means foreign changes.
qint64 Connection::dataVersion()
{
    Statement& s = statement(QStringLiteral("PRAGMA data_version"));
    const qint64 version = s.step() ? sqlite3_column_int64(s.get(), 0) : 0;
    s.reset();
    return version;
}

std::vector<FieldInfo> readFields(sqlite3* db, const QString& path, int* schemaVersion)
{
    sqlite3_stmt* statement = nullptr;
    // The schema version comes in the same statement as the columns, so both describe one state of
    // the file even if another process alters the table meanwhile.
    const char* sql = "SELECT name, type, \"notnull\", pk, (SELECT schema_version FROM pragma_schema_version)"
                      " FROM pragma_table_info('records')";
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::vector<FieldInfo> fields;
    // A failed prepare skips the loop with its code intact; a complete read leaves it with
    // SQLITE_DONE, and any other code is reported below.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW)
            break;
        fields.push_back(
            fieldFromColumn(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))),
                            sqlite3_column_int(statement, 2) != 0, sqlite3_column_int(statement, 3) != 0));
        if (schemaVersion)
            *schemaVersion = sqlite3_column_int(statement, 4);
    }
    const QString damaged = QStringLiteral("Tabela ") + path + QStringLiteral(" jest uszkodzona");
    const QString reason = failureReason(db, rc, damaged, path);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw Exception(QStringLiteral("Tabela ") + path
                            + QStringLiteral(" jest zablokowana przez innego użytkownika"));
        throw Exception(damaged + QStringLiteral(": ") + reason);
    }
    // A database without a records table gives no rows and no error, so it is recognised here by
    // the empty list.
    if (fields.empty())
        throw Exception(QStringLiteral("Plik ") + path + QStringLiteral(" nie jest tabelą"));
    return fields;
}

// ---- staging folders ----

namespace {

QMutex stagingMutex;
QHash<QString, int> stagingFolders;
std::atomic<int> stagingCount{0};

// Makes different spellings of one folder equal, such as a relative path or a trailing slash. The
// work is on text alone, so symbolic links are not resolved.
QString folderKey(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

void setStagingFolder(const QString& folder, bool on)
{
    const QString key = folderKey(folder);
    QMutexLocker lock(&stagingMutex);
    // Users are counted, so of two scopes on one folder the first to end leaves it staged; the
    // entry goes when the count falls to zero.
    int& users = stagingFolders[key];
    users += on ? 1 : -1;
    if (users <= 0)
        stagingFolders.remove(key);
    // Mirrors the size of the map in an atomic, so that inStagingFolder can answer without the
    // mutex when nothing is staged.
    stagingCount = int(stagingFolders.size());
}

bool inStagingFolder(const QString& path)
{
    // Most programs never stage: no path work for them.
    if (stagingCount.load() == 0)
        return false;
    // Only the folder that directly holds the file is looked up, so a table in a subfolder of a
    // staging folder does not count as staged.
    const QString key = folderKey(QFileInfo(path).absolutePath());
    QMutexLocker lock(&stagingMutex);
    return stagingFolders.contains(key);
}

// ---- table files ----

QString resolveTableFile(const QString& folder, const QString& name)
{
    const QString found = findFileIgnoringCase(folder, name);
    // The extension is tried only for names without a dot: "klienci" may find "klienci.db", while
    // "klienci.old" must exist as written.
    if (found.isEmpty() && !name.contains('.'))
        return findFileIgnoringCase(folder, name + QStringLiteral(".db"));
    return found;
}

// ---- change counters ----

std::shared_ptr<std::atomic<quint64>> changeCounter(const QString& path)
{
    static QMutex mutex;
    // Counters stay for the life of the process, so connections to one path share one counter,
    // even when the first is closed before the next opens.
    static std::map<QString, std::shared_ptr<std::atomic<quint64>>> counters;
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QMutexLocker lock(&mutex);
    auto& counter = counters[key];
    if (!counter)
        counter = std::make_shared<std::atomic<quint64>>(0);
    return counter;
}

void noteChange(const QString& path)
{
    changeCounter(path)->fetch_add(1);
}

// ---- Polish collation ----

static int comparePolish(void* collator, int leftSize, const void* left, int rightSize, const void* right)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftSize);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightSize);
    const int result = static_cast<QCollator*>(collator)->compare(a, b);
    if (result != 0)
        return result;
    return a.compare(b); // equal only when identical, as ORDER BY ties need a stable answer
}

static void deleteCollator(void* collator)
{
    delete static_cast<QCollator*>(collator);
}

void registerPolishCollation(sqlite3* db)
{
    // Ownership passes to SQLite, which calls deleteCollator when the collation is replaced or the
    // connection closes.
    auto* collator = new QCollator(QLocale(QLocale::Polish, QLocale::Poland));
    sqlite3_create_collation_v2(db, "PL", SQLITE_UTF8, collator, comparePolish, deleteCollator);
}

// ---- protection ----

namespace {

// The count is also written into each file, and protectionMatches uses the stored one, so files
// made with another value can still be checked.
constexpr int kRounds = 20000;

// Computes the first PBKDF2 block only, which with SHA-256 gives the whole 32-byte result.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block number 1 as four big-endian bytes, which PBKDF2 appends to the salt.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray result = u;
    // Starts at 1 because the first round is already in result. Each round hashes the one before
    // it and is folded in by XOR, so the rounds cannot be skipped or run in parallel.
    for (int i = 1; i < rounds; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < result.size(); ++k)
            result[k] = char(result[k] ^ u[k]);
    }
    return result;
}

// The password stretched once per process; each file's verifier is a keyed hash of its own salt,
// so hundreds of tables cost one slow derivation, not one each.
QByteArray stretchedKey(const QString& password, int rounds)
{
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> keys;
    // The round count is part of the key, as the same password stretched differently gives other
    // bytes. The zero byte ends the digits, so count and password cannot run together.
    const QByteArray id = QByteArray::number(rounds) + '\0' + password.toUtf8();
    // Held during the derivation too: a second thread asking for the same key waits and then finds
    // it instead of repeating the slow work.
    QMutexLocker lock(&mutex);
    auto it = keys.find(id);
    if (it == keys.end())
        it =
            keys.insert(id, pbkdf2Sha256(password.toUtf8(), QByteArrayLiteral("Dududu table master password"), rounds));
    return *it;
}

QByteArray verifierOf(const QString& password, const QByteArray& salt, int rounds)
{
    return QMessageAuthenticationCode::hash(salt, stretchedKey(password, rounds), QCryptographicHash::Sha256);
}

} // namespace

void writeProtection(sqlite3* db, const QString& password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray verifier = verifierOf(password, salt, kRounds);
    execute(db, QStringLiteral("CREATE TABLE IF NOT EXISTS protection (salt BLOB, verifier BLOB, rounds BLOB)"),
            QStringLiteral("Błąd zabezpieczenia tabeli"));
    execute(db, QStringLiteral("DELETE FROM protection"), QStringLiteral("Błąd zabezpieczenia tabeli"));
    Statement insert(db, QStringLiteral("INSERT INTO protection (salt, verifier, rounds) VALUES (?, ?, ?)"));
    sqlite3_bind_blob(insert.get(), 1, salt.constData(), int(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert.get(), 2, verifier.constData(), int(verifier.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.get(), 3, kRounds);
    insert.step();
}

bool protectionMatches(sqlite3* db, const QString& password, const QString& schema)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = "SELECT salt, verifier, rounds FROM " + schema.toUtf8() + ".protection";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return true; // no protection table: an unprotected file
    bool match = true;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const QByteArray salt(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                              sqlite3_column_bytes(statement, 0));
        const QByteArray verifier(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                                  sqlite3_column_bytes(statement, 1));
        const int rounds = sqlite3_column_int(statement, 2);
        // The range is tested first, so a damaged count is refused at once instead of starting an
        // endless derivation.
        match = rounds > 0 && rounds <= 1000000 && verifierOf(password, salt, rounds) == verifier;
    }
    sqlite3_finalize(statement);
    return match;
}

// ---- values ----

bool wholeInFieldRange(double value, int& whole)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // The range is tested on the rounded value, before the cast, which is undefined for a double
    // outside int; NaN and infinity are refused as well.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int>::min())
        || rounded > double(std::numeric_limits<int>::max()))
        return false;
    whole = int(rounded);
    return true;
}

void conversionFailed(const QString& field, const QString& text, const char* kind)
{
    throw Exception(QStringLiteral("'") + text + QStringLiteral("' nie jest poprawną wartością ")
                    + QString::fromUtf8(kind) + QStringLiteral(" dla pola ") + field);
}

QString cutToWidth(const QString& text, int width)
{
    // A width of zero or less means no limit. Characters never outnumber UTF-16 units, so a text
    // with no more units than width fits without counting.
    if (width <= 0 || text.size() <= width)
        return text;
    int units = 0;
    // Counts a surrogate pair as one character and never splits it: with width 2, a letter, an
    // emoji and another letter keep the first two, which is 3 units.
    for (int characters = 0; characters < width && units < text.size(); ++characters)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

void storeFloat(RowSet& set, Cell& cell, double value)
{
    if (std::isnan(value)) {
        // SQLite turns a NaN real into NULL; the 8 raw bytes keep packed values intact.
        QByteArray raw(sizeof(double), '\0');
        std::memcpy(raw.data(), &value, sizeof(double));
        set.setBytes(cell, Cell::Blob, raw);
        return;
    }
    cell.kind = Cell::Real;
    cell.r = value;
}

// Reads any stored form as a number, the counterpart of storeFloat. Null, missing and unreadable
// values give 0.
double cellFloat(const RowSet& set, const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Real: return cell.r;
    case Cell::Int: return double(cell.i);
    case Cell::Blob: {
        const QByteArrayView raw = set.view(cell);
        // Exactly 8 bytes are taken as the raw double that storeFloat writes for a NaN; a blob of
        // another length is not a number.
        if (raw.size() == sizeof(double)) {
            double value = 0;
            std::memcpy(&value, raw.constData(), sizeof(double));
            return value;
        }
        return 0.0;
    }
    case Cell::Text: return QString::fromUtf8(set.view(cell)).trimmed().toDouble();
    case Cell::Null:
    case Cell::Missing: break;
    }
    return 0.0;
}

} // namespace tablestore
