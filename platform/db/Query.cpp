/*
 * Runs a query's SQL over table files and holds the rows it returns. Open and ExecSQL both lead to
 * Result::run, which translates the text, attaches the files it names to a private in-memory
 * connection, checks their protection and steps the statement to its end. Open then takes over the
 * columns and rows and stands on the first row; ExecSQL keeps just the number of changed rows and
 * reports the files as changed. The connection ends with run, so moving about only changes which
 * block and row the base state points at.
 */
#include "platform/db/DataSetImpl.h"
#include "platform/db/LocalSql.h"
#include "platform/db/MasterPassword.h"

#include "platform/system/Exception.h"
#include "platform/system/Paths.h"

using namespace tablestore;

// A query's result is read whole when it opens, so nothing stays locked while it is walked. It is
// kept in blocks of rows of a fixed size, so a large result is never copied as it grows.
struct TQuery::Result : TDataSet::Impl {
    explicit Result(TQuery* owner) : query(owner) {}

    static constexpr int BlockRows = 1024;

    TQuery* query;
    QString directory;
    std::vector<RowSet> blocks;
    int rowCount = 0;
    // Row number over the whole result; moveTo derives current and currentRow from it.
    int position = 0;
    int rowsAffected = 0;

    QString displayName() const override { return QStringLiteral("zapytanie"); }

    void first() override
    {
        moveTo(0);
        bof = true;
    }
    void next() override
    {
        bof = false;
        // On the last row the position stays and only eof changes, so the fields still read that
        // row.
        if (position + 1 < rowCount)
            moveTo(position + 1);
        else
            eof = true;
    }
    void prior() override
    {
        eof = false;
        if (position > 0)
            moveTo(position - 1);
        else
            bof = true;
    }
    void last() override
    {
        // An empty result passes -1 here, which moveTo accepts. eof is set afterwards because
        // moveTo clears it.
        moveTo(rowCount - 1);
        eof = true;
    }
    int recordCount() override { return rowCount; }

    void moveTo(int row)
    {
        if (row < 0 || rowCount == 0) {
            current = nullptr;
            currentRow = 0;
            position = 0;
            eof = bof = true;
            return;
        }
        position = row;
        // Row 2500 is row 452 of block 2, as 2 * 1024 + 452 = 2500. current points into blocks, so
        // blocks must not change while it is in use.
        current = &blocks[size_t(row / BlockRows)];
        currentRow = row % BlockRows;
        eof = false;
    }

    // Steps the statement to its end, each row into the last block.
    static int readRows(sqlite3_stmt* statement, int columns, std::vector<RowSet>& into, int& rc)
    {
        int count = 0;
        // rc hands the last step's result to the caller: SQLITE_DONE means that all rows were
        // read, anything else that the blocks may be incomplete.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (count % BlockRows == 0) {
                RowSet& block = into.emplace_back();
                block.reset(columns);
                block.cells.reserve(size_t(BlockRows) * size_t(columns));
                block.rowids.reserve(BlockRows);
            }
            ++count;
            into.back().appendFromStatement(statement, 0, count);
        }
        return count;
    }

    // Joined with line breaks, so a -- comment ends with its own line.
    QString text() const { return query->SQL.join('\n'); }

    // Runs the statement on a connection with every table file it names attached.
    void run(bool wantRows)
    {
        const QString original = text();
        const QString what = QStringLiteral("Błąd zapytania \"") + original.simplified() + '"';
        const LocalSql local = translateLocalSql(original, directory);
        if (!wantRows)
            releaseHeldReads();
        Connection connection(QStringLiteral(":memory:"), Connection::Mode::Create);
        connection.setBusyTimeout(5000);
        const QString password = tableMasterPassword();
        // The numbering must follow local.files, as the translated SQL already uses these names.
        // SQLite limits attached databases, 10 by default, and so the different tables one
        // statement can name.
        for (int i = 0; i < local.files.size(); ++i) {
            const QString schema = QStringLiteral("s") + QString::number(i);
            Statement attach(connection.db(), QStringLiteral("ATTACH DATABASE ? AS ") + schema);
            const QByteArray path = local.files[i].toUtf8();
            sqlite3_bind_text(attach.get(), 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            if (const int rc = sqlite3_step(attach.get()); rc != SQLITE_DONE) {
                const QString cannot = QStringLiteral("Nie można otworzyć tabeli ") + local.files[i];
                throw Exception(cannot + QStringLiteral(": ") + failureReason(connection.db(), rc, cannot));
            }
            if (!protectionMatches(connection.db(), password, schema))
                throw Exception(what + QStringLiteral(": tabela ") + local.files[i]
                                + QStringLiteral(" jest chroniona innym hasłem głównym"));
        }
        const QByteArray sql = local.sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        check(connection.db(), sqlite3_prepare_v2(connection.db(), sql.constData(), int(sql.size()), &statement, &tail),
              what);
        // SQLite compiles only the first statement and leaves tail, a pointer into sql, just after
        // it.
        const QString rest = QString::fromUtf8(tail).trimmed();
        if (!rest.isEmpty() && rest != QLatin1String(";")) {
            sqlite3_finalize(statement);
            throw Exception(what + QStringLiteral(": zapytanie może zawierać tylko jedno polecenie"));
        }
        const int columns = sqlite3_column_count(statement);
        // Checked before the first step, so an UPDATE given to Open changes nothing.
        if (wantRows && columns == 0) {
            sqlite3_finalize(statement);
            throw Exception(what + QStringLiteral(": polecenie nie zwraca wierszy"));
        }
        std::vector<FieldInfo> columnInfo;
        for (int c = 0; c < columns; ++c) {
            // Null for an expression such as count(*), which has no declared type.
            const char* declared = sqlite3_column_decltype(statement, c);
            columnInfo.push_back(fieldFromColumn(QString::fromUtf8(sqlite3_column_name(statement, c)),
                                                 declared ? QString::fromUtf8(declared) : QString(), false, false));
        }
        // Kept local until the statement has ended well: a failure leaves the columns and rows
        // held so far as they were.
        std::vector<RowSet> result;
        int rc = SQLITE_OK;
        const int count = readRows(statement, columns, result, rc);
        // Taken before sqlite3_finalize, since later calls can replace the connection's error
        // message.
        const QString reason = failureReason(connection.db(), rc, what);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw Exception(what + QStringLiteral(": ") + reason);
        rowsAffected = columns == 0 ? sqlite3_changes(connection.db()) : 0;
        if (!wantRows) {
            for (const QString& file : local.files)
                noteChange(file);
            return;
        }
        setColumns(std::move(columnInfo));
        blocks = std::move(result);
        rowCount = count;
        state = dsBrowse;
        // Needs blocks and rowCount in place. With no rows it sets both eof and bof.
        moveTo(0);
        bof = true;
    }

    void close()
    {
        // Destroys the field objects, so a TField pointer kept from the open result is no longer
        // valid. rowsAffected is left alone and can be read after Close.
        setColumns({});
        blocks.clear();
        rowCount = 0;
        position = 0;
        current = nullptr;
        state = dsInactive;
        eof = bof = true;
    }
};

TQuery::TQuery()
{
    d = std::make_unique<Result>(this);
}

TQuery::~TQuery() = default;

TQuery::Result& TQuery::result() const
{
    // The cast holds because the constructor puts a Result into d.
    return static_cast<Result&>(*d);
}

void TQuery::SetDirectory(const QString& folder)
{
    result().directory = toNativeSeparators(folder);
}
QString TQuery::Directory() const
{
    return result().directory;
}

void TQuery::Open()
{
    // While the query is open a changed SQL text has no effect; it takes a Close first.
    if (Active())
        return;
    result().run(true);
}

void TQuery::ExecSQL()
{
    Close();
    result().run(false);
}

void TQuery::Close()
{
    result().close();
}
int TQuery::RowsAffected() const
{
    return result().rowsAffected;
}
