#pragma once

#include "platform/db/Table.h"
#include "platform/system/FileStamp.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Internals shared by the table cursor, the local SQL and the table utility.
namespace tablestore {

// Every table file holds its rows in a table named "records" (so a renamed file keeps working)
// and, once protected, the password verifier in a table named "protection".

// One stored value of a row. Texts and blobs live in the owning RowSet's byte arena.
struct Cell {
    enum Kind : std::uint8_t { Null, Int, Real, Text, Blob, Missing }; // Missing: not read from the file
    struct Span {
        std::int32_t offset;
        std::int32_t length;
    };
    union {
        qint64 i;
        double r;
        Span span;
    };
    Kind kind = Null;
    Cell() : i(0) {}
    bool hasBytes() const { return kind == Text || kind == Blob; }
};

// Rows of cells, column-major per row; one page of a cursor, a query result or an edit buffer.
struct RowSet {
    int columns = 0;
    std::vector<Cell> cells;
    std::vector<qint64> rowids;
    QByteArray arena;

    int rows() const { return int(rowids.size()); }
    void clear();
    void reset(int columnCount);
    Cell& at(int row, int column) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
    const Cell& at(int row, int column) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
    QByteArrayView view(const Cell& cell) const
    {
        return cell.hasBytes() ? QByteArrayView(arena.constData() + cell.span.offset, cell.span.length)
                               : QByteArrayView();
    }
    QByteArray cellBytes(const Cell& cell) const { return view(cell).toByteArray(); }
    void setBytes(Cell& cell, Cell::Kind kind, QByteArrayView data);
    // Appends one row read from the current step of a statement, columns from first on; with
    // selected, result column first + i holds column selected[i] and the others are Missing.
    void appendFromStatement(sqlite3_stmt* statement, int first, qint64 rowid,
                             const std::vector<int>* selected = nullptr);
    void appendRowFrom(const RowSet& other, int row);
};

struct FieldInfo {
    QString name;
    TFieldType type = ftUnknown;
    int size = 0;
    bool required = false;
};

// Column lookup ignoring letter case without building a folded copy of the name.
class FieldIndex {
public:
    void build(const std::vector<FieldInfo>& fields);
    // The lookup built over columns equal to fields, now serving fields.
    void adopt(const FieldIndex& built, const std::vector<FieldInfo>& fields);
    int find(const QString& name) const; // -1 when missing

private:
    static quint32 foldedHash(QStringView name);
    std::vector<int> m_slots;
    const std::vector<FieldInfo>* m_fields = nullptr;
};

// The declared column type that keeps SQLite from converting values, and back.
QString declaredType(const TFieldDef& def);
FieldInfo fieldFromColumn(const QString& name, const QString& declared, bool notNull, bool primaryKey);
QString quoteIdentifier(const QString& name);

// A prepared statement, reset after every use so no lock outlives a cursor move.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    bool step(); // true for a row; throws on error
    void reset();
    void bindCell(int index, const RowSet& set, const Cell& cell);
    void bindVariant(int index, const QVariant& value);
    void bindInt(int index, qint64 value);

private:
    sqlite3_stmt* m_statement = nullptr;
    sqlite3* m_db = nullptr;
};

// Throws Exception with what + SQLite's message when rc is an error code.
// Why a SQLite call failed, in Polish, naming file unless what already does; the engine's own
// words follow only where they say what a Polish text cannot (a column, a constraint).
QString failureReason(sqlite3* db, int rc, const QString& what, QString file = QString());
void check(sqlite3* db, int rc, const QString& what);
void execute(sqlite3* db, const QString& sql, const QString& what);

// An open SQLite connection to one table file.
class Connection {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    Connection(const QString& path, Mode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return m_db; }
    const QString& path() const { return m_path; }
    // Cached prepared statement for sql; stays prepared, never stays stepping.
    Statement& statement(const QString& sql);
    // Finalizes the cached statements; references handed out before are invalid afterwards.
    void forgetStatementsBeyond(int count);
    qint64 dataVersion();

    // Waits up to ms for another connection's lock; before waiting it lets go of the reads
    // this thread holds, so a held read never waits on a writer that waits on it.
    void setBusyTimeout(int ms);

    // Inside a TableReadScope of this thread: begins a read transaction when none is open.
    void holdReadIfScoped();
    bool readHeld() const { return m_readHeld; }
    // Counts the read transactions held on this connection; a new one may see other commits.
    quint64 readEpoch() const { return m_readEpoch; }
    void releaseRead();

    // The file's columns, its protection checked against password; read again only when the
    // stored definition or the password changed since the last call. Throws as readFields.
    const std::vector<FieldInfo>& columns(const QString& password);
    // The data version read by the last call of columns, before any row was read after it.
    qint64 checkedDataVersion() const { return m_checkedDataVersion; }
    const FieldIndex& fieldIndex() const { return m_fieldIndex; }
    // What a cursor builds of the columns, kept with them: the first auto-increment column (-1
    // without one), the quoted select list after the rowid, the select of one row by rowid and
    // the insert of a whole row.
    int keyColumn() const { return m_keyColumn; }
    const QString& columnList() const { return m_columnList; }
    const QString& rowStatement() const { return m_rowStatement; }
    const QString& insertStatement() const { return m_insertStatement; }
    // The read of the first rows in file order, the one every plain open makes; prepared once.
    Statement& firstRows();
    // The change counter of the file, looked up once per connection.
    const std::shared_ptr<std::atomic<quint64>>& changes() const { return m_changes; }
    // Still the file now found at path (not replaced or removed meanwhile), writable if asked.
    bool serves(const QString& path, bool writable) const;
    // The folder and table name the file was last found for, with the folder's time then.
    void rememberAskedAs(const QString& folder, const QString& name, const FileStamp& stamp);
    bool askedAs(const QString& folder, const QString& name) const;
    const FileStamp& askedStamp() const { return m_askedStamp; }

private:
    static int waitForLock(void* self, int attempt);
    int stepCached(const QString& sql);
    // The first column of the cached statement's row; read turns false when there is none.
    qint64 columnOfCached(const QString& sql, bool& read);
    // The definition counter and the data version, read in one read transaction.
    bool readVersions(int& schema, qint64& data);
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_askedFolder;
    QString m_askedName;
    FileStamp m_askedStamp;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    sqlite3_vfs* m_vfs = nullptr;
    bool m_staged = false;
    std::vector<FieldInfo> m_columns;
    FieldIndex m_fieldIndex;
    int m_keyColumn = -1;
    QString m_columnList;
    QString m_rowStatement;
    QString m_insertStatement;
    std::unique_ptr<Statement> m_firstRows;
    std::shared_ptr<std::atomic<quint64>> m_changes;
    int m_schemaVersion = -1;
    qint64 m_checkedDataVersion = -1;
    QString m_checkedPassword;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    int m_busyMs = 0;
    bool m_readHeld = false;
    quint64 m_readEpoch = 0;
};

// Lets go of every read transaction this thread's read scopes hold; called before any write,
// so neither this thread's other connections nor other programs wait on them.
void releaseHeldReads();
// The nesting of TableReadScope in this thread.
void enterReadScope();
void leaveReadScope();

// Reads the columns of the records table; throws when the file is no table or is damaged.
// With schemaVersion, also the file's definition counter.
std::vector<FieldInfo> readFields(sqlite3* db, const QString& path, int* schemaVersion = nullptr);

// Connections of closed tables, kept per thread so that opening the same file again reuses its
// loaded definition and prepared statements. A kept connection holds no lock outside a read scope.
std::unique_ptr<Connection> reuseConnection(const QString& path, bool writable);
// The kept connection last found for folder and name, while the folder's entries stayed as they
// were then and its file is still there; spares finding the file again ignoring letter case.
std::unique_ptr<Connection> reuseConnectionAskedAs(const QString& folder, const QString& name, bool writable);
void keepConnection(std::unique_ptr<Connection> connection);

// Folders whose tables commit without syncs or journal files while a TableStagingFolder lasts.
void setStagingFolder(const QString& folder, bool on);
bool inStagingFolder(const QString& path);

// The file of folder holding the table name ("Firma.DB", "dor_5"): name as written, or with
// ".db" when it has no extension, found ignoring letter case; empty when there is none.
QString resolveTableFile(const QString& folder, const QString& name);

// Change counter of one file for every writer of this process; cursors compare it on each move.
std::shared_ptr<std::atomic<quint64>> changeCounter(const QString& path);
void noteChange(const QString& path);

// Registers the Polish collation "PL" on a connection.
void registerPolishCollation(sqlite3* db);

// Protection: a salted verifier of the installation's master password.
void writeProtection(sqlite3* db, const QString& password);
// True when the file carries no protection or its verifier matches password.
bool protectionMatches(sqlite3* db, const QString& password, const QString& schema = QStringLiteral("main"));

// The whole number a float rounds to, when it fits an integer field; false otherwise.
bool wholeInFieldRange(double value, int& whole);
// The conversion error of a field: text is the value as the user would see it, kind its wanted kind.
[[noreturn]] void conversionFailed(const QString& field, const QString& text, const char* kind);

// Field values as stored: texts cut to width, NaN floats as their 8 raw bytes.
QString cutToWidth(const QString& text, int width);
void storeFloat(RowSet& set, Cell& cell, double value);
double cellFloat(const RowSet& set, const Cell& cell);

} // namespace tablestore
