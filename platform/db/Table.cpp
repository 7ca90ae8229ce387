/*
 * Implements a table data set over a SQLite file whose rows lie in one table named records. A
 * cursor turns the filter, range and order into SQL conditions and walks the rows by position,
 * that is by the order values and rowid of the current row, reading them in growing pages. Edits
 * collect in a buffer and reach the file on post, which a move to another row calls by itself. A
 * shared change counter and the file's data version tell the cursor when rows it has read are out
 * of date. Table methods forward to the cursor, while transactions and read scopes wrap several
 * such calls in one unit of writing or reading.
 */
#include "platform/db/DataSetImpl.h"
#include "platform/db/MasterPassword.h"
#include "platform/db/TableFilter.h"

#include "platform/system/Exception.h"
#include "platform/system/NumberFormat.h"
#include "platform/system/Paths.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace tablestore;

namespace {

// A table opened to read one row (a lookup, a test for any row) fetches just that; walks double the page.
constexpr int kFirstPage = 1;
// Starting from kFirstPage the limits run 1, 2, 4, 8 and so on, so the tenth read of an
// uninterrupted walk is the first to ask for 512 rows.
constexpr int kLargestPage = 512;
// A file locked for longer than a commit takes is reported as locked when opening.
constexpr int kOpenBusyMs = 1000;
// Replaces the shorter opening timeout once the columns have been read, so later reads and writes
// wait longer for another session's lock.
constexpr int kBusyMs = 5000;

// A table protected with another installation's master password stays closed to this one.
void requireMasterPassword(sqlite3* db, const QString& path, const QString& password)
{
    if (!protectionMatches(db, password))
        throw Exception(QStringLiteral("Tabela ") + path + QStringLiteral(" jest chroniona innym hasłem głównym"));
}

} // namespace

// The current row is named by the pair current and currentRow. The pointer aims at page, single or
// scratch, at a candidate set while the record filter runs, or is null when there is no row. Code
// that refills the set it points into must first copy the row away with detachCurrent or clear the
// pointer.
struct TTable::Cursor : TDataSet::Impl {
    explicit Cursor(TTable* owner) : table(owner) {}

    // Not owned; kept so that the record filter handler can be called with the table it belongs
    // to.
    TTable* table;
    QString directory;
    QString tableName;
    bool readOnly = false;
    bool exclusive = false;

    // Owns the connection while the table is open. The Statement pointers below are borrowed from
    // it and must be dropped whenever the connection changes or forgets statements.
    std::unique_ptr<Connection> connection;
    // Opened without exclusive use: given back for reuse when the table closes.
    bool connectionShared = false;
    QString path;
    // Stays -1 for a table without a key column, so each use as an index is guarded by a test for
    // >= 0.
    int keyColumn = -1;
    QString columnList;
    QString rowStatement;
    Statement* insertPrepared = nullptr;
    Statement* deletePrepared = nullptr;
    // Updates by the set of columns they write.
    QHash<QByteArray, Statement*> updateStatements;
    // Statements of the view by shape (direction and extra condition); cleared with the view.
    QHash<QString, Statement*> viewStatements;

    QString filterText;
    // The parsed form of filterText; the two change together, and buildView uses them only while
    // filtered is on.
    TableFilter filter;
    bool filtered = false;
    QString indexFieldNames;
    // Runs in step with orderExpressions: the columns supply the values of a position and the
    // expressions its SQL, so both must have the same length and order.
    std::vector<int> orderColumns;
    bool rangeActive = false;
    // Either list may be shorter than the order's columns, and an empty one leaves that end of the
    // range open.
    QVariantList rangeLow, rangeHigh;

    // The view: its condition and bound values, rebuilt when filter, range or order change.
    bool viewBuilt = false;
    // The question marks in this text and the values in viewBinds follow one sequence: filter,
    // lower bound, upper bound.
    QString viewSql;
    std::vector<QVariant> viewBinds;
    QStringList orderExpressions;

    RowSet page;
    RowSet spare; // the next page is read here, then swapped in, so buffers are reused
    // Holds the current row when it has left the page, either copied out by detachCurrent or just
    // posted.
    RowSet single;
    // Place of the current row in page. It stays meaningful while current points at single and
    // pageFollows is set, because the next row is then found at pageIndex + 1.
    int pageIndex = 0;
    bool pageReachedEnd = false;
    int nextLimit = kFirstPage;
    bool positioned = false;
    // False after a post, since the new values may no longer meet the filter or range; remove
    // looks at it before lowering the cached count.
    bool currentInView = false;
    // The current row is a copy of page row pageIndex, and the page still holds what follows it.
    bool pageFollows = false;

    // The counter comes from the connection and rises with this cursor's own writes too.
    // seenCounter is its value when the page was read, so a difference means the page is out of
    // date.
    std::shared_ptr<std::atomic<quint64>> counter;
    quint64 seenCounter = 0;
    qint64 seenDataVersion = -1;
    // The read transaction of a read scope in which seenDataVersion was read; 0 for none.
    quint64 seenReadEpoch = 0;
    // seenDataVersion was read at open and nothing of the file has been read since.
    bool versionReadAtOpen = false;

    // The cached count may be used only while countValid is set and countCounter still equals the
    // change counter.
    bool countValid = false;
    int cachedCount = 0;
    quint64 countCounter = 0;

    bool inTransaction = false;
    TableTransaction* transaction = nullptr; // the one open, while inTransaction
    // SQLite rolled the transaction back by itself after a failed write.
    bool transactionLost = false;

    QString displayName() const override { return tableName; }

    // ---- files ----

    QString resolvedPath() const
    {
        // When no file is found the plain joined path is returned, which gives error messages a
        // path to name and CreateTable a place to put the new file.
        const QString found = resolveTableFile(directory, tableName);
        return found.isEmpty() ? joinPath(directory, tableName) : joinPath(directory, found);
    }

    bool exists() const { return QFileInfo::exists(resolvedPath()); }

    // ---- opening ----

    void open()
    {
        // Opening an open table does nothing, so its position and any pending edit stay as they
        // are.
        if (state != dsInactive)
            return;
        // Tries the cheapest way first: a kept connection asked for by the same folder and name,
        // then one that serves the resolved path, and only then a new connection. Exclusive use
        // skips both kinds of reuse and always makes its own.
        std::unique_ptr<Connection> opened =
            exclusive ? nullptr : reuseConnectionAskedAs(directory, tableName, !readOnly);
        if (opened) {
            path = opened->path();
        } else {
            // Taken before the file is looked for, so that a change meanwhile shows next time.
            const FileStamp stamp = fileStamp(directory);
            path = resolvedPath();
            // A kept connection that still serves the path has found the file there already.
            opened = exclusive ? nullptr : reuseConnection(path, !readOnly);
            if (!opened && !QFileInfo::exists(path))
                throw Exception(QStringLiteral("Tabela ") + path + QStringLiteral(" nie istnieje"));
            if (!opened)
                opened = std::make_unique<Connection>(
                    path, readOnly ? Connection::Mode::ReadOnly : Connection::Mode::ReadWrite);
            opened->rememberAskedAs(directory, tableName, stamp);
        }
        // Set on each opening, because a reused connection can still carry the longer timeout from
        // its last use.
        opened->setBusyTimeout(kOpenBusyMs);
        if (!exclusive)
            opened->holdReadIfScoped();
        std::vector<FieldInfo> columns = opened->columns(tableMasterPassword());
        if (exclusive)
            lockExclusively(opened->db());
        opened->setBusyTimeout(kBusyMs);
        // The cursor takes the connection over only after the columns were read and the exclusive
        // lock obtained. An exception before this point destroys the local pointer and leaves the
        // table inactive.
        connection = std::move(opened);
        connectionShared = !exclusive;
        setColumns(std::move(columns), &connection->fieldIndex());
        keyColumn = connection->keyColumn();
        columnList = connection->columnList();
        // These pointers belong to the connection of an earlier opening and would dangle with the
        // new one.
        insertPrepared = deletePrepared = nullptr;
        updateStatements.clear();
        viewStatements.clear();
        rowStatement = connection->rowStatement();
        counter = connection->changes();
        // The data version counts per connection: the one read with the columns, before any row, serves
        // the first check; nothing read before compares with it.
        seenDataVersion = connection->checkedDataVersion();
        seenReadEpoch = connection->readHeld() ? connection->readEpoch() : 0;
        versionReadAtOpen = seenDataVersion >= 0;
        // No column counts as used yet, so partial pages start with just the key and order
        // columns. Clearing selectionKey makes the column list be rebuilt from the fields of this
        // file.
        used.assign(fields.size(), 0);
        selectionKey.clear();
        state = dsBrowse;
        // Must follow the change of state, because the trimming of prepared statements is skipped
        // for an inactive table.
        invalidateView();
    }

    // In exclusive locking mode SQLite keeps its file lock after a transaction ends. An empty
    // BEGIN EXCLUSIVE and COMMIT therefore takes the lock at once and holds it until the
    // connection closes. Held reads are released first, as they would stand in the way of that
    // lock.
    void lockExclusively(sqlite3* db)
    {
        releaseHeldReads();
        execute(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), QStringLiteral("Błąd otwarcia tabeli ") + path);
        try {
            execute(db, QStringLiteral("BEGIN EXCLUSIVE"),
                    QStringLiteral("Tabela ") + path + QStringLiteral(" jest używana"));
            execute(db, QStringLiteral("COMMIT"), QStringLiteral("Tabela ") + path + QStringLiteral(" jest używana"));
        } catch (...) {
            // The result is ignored on purpose: if BEGIN itself failed there is no transaction to
            // roll back, and the first error is the one to report.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Drops a pending edit instead of posting it, and rolls an open transaction back before the
    // connection is given away, so that its next user does not inherit either.
    void close()
    {
        if (inTransaction && connection)
            sqlite3_exec(connection->db(), "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction = false;
        transaction = nullptr;
        transactionLost = false;
        if (connectionShared)
            keepConnection(std::move(connection));
        // An exclusive connection ends here rather than being kept for reuse, because the next
        // table to get it would also get its lock.
        connection.reset();
        setColumns({});
        state = dsInactive;
        current = nullptr;
        page.clear();
        single.clear();
        editBuffer.clear();
        positioned = false;
        eof = bof = true;
    }

    // ---- the view ----

    void invalidateView()
    {
        // Everything derived from the filter, range and order goes together: the SQL, its
        // statements, the page, the count and the position. A caller that still needs the current
        // row must not call this.
        viewBuilt = false;
        viewStatements.clear();
        // A window that sets filter after filter must not collect prepared statements without end.
        if (connection && state != dsInactive) {
            // The connection may discard any of its statements here, so the borrowed pointers are
            // cleared right after and prepared again when next needed.
            connection->forgetStatementsBeyond(64);
            insertPrepared = deletePrepared = nullptr;
            updateStatements.clear();
        }
        // Nothing is read yet; the next access finds the cursor unpositioned and goes to the first
        // row through ensurePositioned.
        positioned = false;
        countValid = false;
        current = nullptr;
        pageFollows = false;
        page.clear();
    }

    // A changed filter, order or range: checked at once on an open table, read from the start.
    void applyViewChange()
    {
        // Building at once makes an unknown field or an overlong range throw inside the setter,
        // where applyOrUndo can still restore the old value. On a closed table there are no fields
        // to check against, so the build waits for the first read after opening.
        invalidateView();
        if (state != dsInactive)
            buildView();
    }

    // Does nothing while the view is valid. viewBuilt is set as the last step, so a build that
    // throws halfway is started again from empty lists by the next call.
    void buildView()
    {
        if (viewBuilt)
            return;
        QStringList conditions;
        viewBinds.clear();
        if (filtered && !filterText.trimmed().isEmpty()) {
            const QString sql = filter.toSql(fields, index, viewBinds);
            if (!sql.isEmpty())
                conditions << sql;
        }
        orderColumns.clear();
        orderExpressions.clear();
        if (!indexFieldNames.trimmed().isEmpty()) {
            // Names are separated by semicolons and trimmed, so "A; B" orders by A and then by B.
            // An unknown name throws.
            for (const QString& name : indexFieldNames.split(';', Qt::SkipEmptyParts)) {
                const int column = index.find(name.trimmed());
                if (column < 0)
                    throw Exception(tableName + QStringLiteral(": nie znaleziono pola '") + name.trimmed() + '\'');
                orderColumns.push_back(column);
                orderExpressions << sortedColumn(fields[size_t(column)]);
            }
        }
        // Comes after the order has been parsed because rangeColumns takes its columns from there.
        if (rangeActive) {
            const QList<int> columns = rangeColumns();
            if (!rangeLow.isEmpty())
                conditions << rowCompare(columns, int(rangeLow.size()), QStringLiteral(">="), rangeLow);
            if (!rangeHigh.isEmpty())
                conditions << rowCompare(columns, int(rangeHigh.size()), QStringLiteral("<="), rangeHigh);
        }
        // Each condition gets its own parentheses, so an OR inside one cannot reach into the next.
        // A range on column A alone gives "((A) >= (?)) AND ((A) <= (?))", and no conditions give
        // an empty string.
        viewSql = conditions.isEmpty() ? QString() : '(' + conditions.join(QStringLiteral(") AND (")) + ')';
        viewBuilt = true;
    }

    // A column as the order and range compare it: text in Polish collation.
    static QString sortedColumn(const FieldInfo& field)
    {
        // Order, range and position must all compare by this same expression. If one of them left
        // out the collation, a walk could skip rows or meet them twice.
        const QString expression = comparedColumn(field);
        return field.type == ftString || field.type == ftMemo ? expression + QStringLiteral(" COLLATE PL") : expression;
    }

    // Without an order the range falls back to the key column. With neither, the list is empty and
    // any range value is refused by rowCompare.
    QList<int> rangeColumns() const
    {
        QList<int> columns;
        for (int column : orderColumns)
            columns << column;
        if (columns.isEmpty() && keyColumn >= 0)
            columns << keyColumn;
        return columns;
    }

    // Builds a row value comparison, which SQL decides at the first differing column. With A and B
    // ordered, a lower bound of (10, 5) admits (10, 6) and (11, 1) but not (10, 4). Fewer values
    // than columns compare only the leading ones. The values are appended to viewBinds as a side
    // effect, so calls must come in the order their text is joined.
    QString rowCompare(const QList<int>& columns, int count, const QString& op, const QVariantList& values)
    {
        if (count > columns.size())
            throw Exception(tableName + QStringLiteral(": zakres ma więcej wartości niż pól indeksu"));
        QStringList left, right;
        for (int i = 0; i < count; ++i) {
            const FieldInfo& field = fields[size_t(columns[i])];
            left << sortedColumn(field);
            right << QStringLiteral("?");
            viewBinds.push_back(valueForColumn(field, values[i]));
        }
        return '(' + left.join(',') + ") " + op + " (" + right.join(',') + ')';
    }

    // The handler cannot be part of the SQL, so while it is on, row limits and count(*) say
    // nothing about the rows the caller will see.
    bool recordFilterOn() const { return filtered && bool(table->OnFilterRecord); }

    // ---- columns of a walk ----
    // A walk's pages carry the columns read so far, the key and the order columns; a column
    // asked for later makes the page be read again with it.
    std::vector<int> selection;
    // One character per field, '1' for a field that is read. It also forms part of the statement's
    // shape in viewStatement, so pages with different columns use different statements.
    QString selectionKey;
    QString selectionList;

    // With four fields, key 0, order column 2 and column 1 used so far, the key becomes "1110" and
    // the list rowid plus the first three names. The list is rebuilt only when that key changes.
    // Order columns are included because bindPosition needs their values to continue the walk.
    const std::vector<int>& selectedColumns()
    {
        QString key;
        key.reserve(int(used.size()));
        for (size_t i = 0; i < used.size(); ++i) {
            const bool needed = used[i] || int(i) == keyColumn
                || std::find(orderColumns.begin(), orderColumns.end(), int(i)) != orderColumns.end();
            key += needed ? '1' : '0';
        }
        if (key != selectionKey) {
            selectionKey = key;
            selection.clear();
            selectionList = QStringLiteral("rowid");
            for (size_t i = 0; i < used.size(); ++i) {
                if (key.at(int(i)) == '1') {
                    selection.push_back(int(i));
                    selectionList += ',' + quoteIdentifier(fields[i].name);
                }
            }
        }
        return selection;
    }

    RowSet scratch;

    // Fetches a column that the current row was read without, and marks it used so that later
    // pages bring it along. If the row sits in the page, the page is read again from that row on;
    // otherwise, or if the row is no longer found there, the row alone is read in full.
    void loadMissing(int column) override
    {
        used[size_t(column)] = 1;
        if (current == &page) {
            RowSet reread;
            fetchFiltered(reread, From::AtOrAfter, &page, currentRow, nextLimit, QString(), {}, true);
            // The reread starts at the current row, so another rowid in front means that the row
            // was deleted or moved. Taking that page would silently switch to a different record.
            if (reread.rows() > 0 && reread.rowids[0] == page.rowids[size_t(currentRow)]) {
                std::swap(page, reread);
                // Whether the view ended is not kept from the reread. Passing false costs at most
                // one more empty read at the end of the walk.
                takePage(false, currentInView);
                return;
            }
        }
        // When the row is gone from the file nothing is replaced, and the copy read earlier stays
        // current.
        RowSet row = readStoredRow(current->rowids[size_t(currentRow)]);
        if (row.rows() == 0)
            return;
        // Only single may be overwritten in place. Any other set, such as the batch being tested
        // by the record filter, still has rows its reader needs, so the full row goes to scratch.
        if (current == &single) {
            std::swap(single, row);
        } else {
            std::swap(scratch, row);
            current = &scratch;
        }
        currentRow = 0;
    }

    // ---- fetching ----

    enum class From { Start, After, AtOrAfter, Before };

    // Ending on rowid makes the order total: rows with equal values still have one fixed sequence,
    // which a position needs. Going backward reverses every term, so the first row returned is the
    // nearest one before the position.
    QString orderClause(bool backward) const
    {
        QStringList terms;
        for (const QString& expression : orderExpressions)
            terms << expression + (backward ? QStringLiteral(" DESC") : QString());
        terms << (backward ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
        return terms.join(',');
    }

    // Compares the order columns and rowid as one row value. Ordered by A and B, moving on gives
    // "(A,B,rowid) > (?,?,?)"; without an order just "rowid > ?". It is not meant for From::Start,
    // which has no position.
    QString positionCondition(From from) const
    {
        const char* op = from == From::After ? ">" : from == From::AtOrAfter ? ">=" : "<";
        if (orderExpressions.isEmpty())
            return QStringLiteral("rowid ") + QLatin1String(op) + QStringLiteral(" ?");
        QStringList marks;
        for (int i = 0; i <= int(orderExpressions.size()); ++i)
            marks << QStringLiteral("?");
        return '(' + orderExpressions.join(',') + QStringLiteral(",rowid) ") + QLatin1String(op) + " ("
            + marks.join(',') + ')';
    }

    // Binds the order values first and the rowid last, as positionCondition lists them. The row
    // need not exist any more, because only its values are compared.
    void bindPosition(Statement& statement, int& bindIndex, const RowSet& set, int row)
    {
        for (int column : orderColumns) {
            const Cell& cell = set.at(row, column);
            // A null cell is turned into a value by the same function as search and range values.
            // Bound as SQL NULL it would make the comparison true for no row and end the walk
            // early.
            if (cell.kind == Cell::Null)
                statement.bindVariant(bindIndex++, valueForColumn(fields[size_t(column)], QVariant()));
            else
                statement.bindCell(bindIndex++, set, cell);
        }
        statement.bindInt(bindIndex++, set.rowids[size_t(row)]);
    }

    // The first rows of the whole file in its order: the read shared by every plain open.
    bool plainStart(From from, bool partial, const QString& extraCondition) const
    {
        return from == From::Start && !partial && extraCondition.isEmpty() && viewSql.isEmpty()
            && orderExpressions.isEmpty();
    }

    // Statements are kept by direction, column selection and extra condition, for example
    // "1|1010|" for a partial read after a position. The view's own SQL is left out of that name
    // because the map is emptied whenever the view changes.
    Statement& viewStatement(From from, bool partial, const QString& extraCondition)
    {
        const QString shape =
            QString::number(int(from)) + '|' + (partial ? selectionKey : QString()) + '|' + extraCondition;
        // The reference points into the map, so the new statement is stored by assigning to it. If
        // preparing throws, the entry stays null and the next call tries again.
        Statement*& prepared = viewStatements[shape];
        if (!prepared) {
            QStringList conditions;
            if (!viewSql.isEmpty())
                conditions << viewSql;
            if (!extraCondition.isEmpty())
                conditions << extraCondition;
            if (from != From::Start)
                conditions << positionCondition(from);
            QString sql =
                QStringLiteral("SELECT ") + (partial ? selectionList : columnList) + QStringLiteral(" FROM records");
            if (!conditions.isEmpty())
                sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
            sql += QStringLiteral(" ORDER BY ") + orderClause(from == From::Before) + QStringLiteral(" LIMIT ?");
            prepared = &connection->statement(sql);
        }
        return *prepared;
    }

    // Reads up to limit rows of the view from a position into target; true when the view ended.
    bool fetch(RowSet& target, From from, const RowSet* positionSet, int positionRow, int limit,
               const QString& extraCondition = QString(), const std::vector<QVariant>& extraBinds = {},
               bool partial = false)
    {
        // The build must come first: the column selection reads orderColumns, and the statement
        // and the bindings use viewSql and viewBinds.
        buildView();
        connection->holdReadIfScoped();
        // Has to run before viewStatement, which puts the refreshed selectionKey and selectionList
        // into the statement.
        const std::vector<int>* selection = partial ? &selectedColumns() : nullptr;
        Statement& statement = plainStart(from, partial, extraCondition) ? connection->firstRows()
                                                                         : viewStatement(from, partial, extraCondition);
        // Values are bound in the sequence viewStatement joins its conditions: view, extra
        // condition, position, limit. Changing one side alone would put values under the wrong
        // marks.
        int bindIndex = 1;
        for (const QVariant& value : viewBinds)
            statement.bindVariant(bindIndex++, value);
        for (const QVariant& value : extraBinds)
            statement.bindVariant(bindIndex++, value);
        if (from != From::Start)
            bindPosition(statement, bindIndex, *positionSet, positionRow);
        statement.bindInt(bindIndex, limit);
        // The target is emptied while the position's values are still bound, so positionSet must
        // be a different set from target.
        target.reset(int(fields.size()));
        int read = 0;
        try {
            while (statement.step()) {
                // Result column 0 is the rowid and the fields begin at 1. For a partial read,
                // selection tells which field each following column belongs to.
                target.appendFromStatement(statement.get(), 1, sqlite3_column_int64(statement.get(), 0), selection);
                ++read;
            }
        } catch (...) {
            // A statement left in mid-read would keep its read transaction open and refuse new
            // bindings, so it is reset on failure as well as on success.
            statement.reset();
            throw;
        }
        statement.reset();
        // Fewer rows than asked for means the end. With limit 8 and exactly 8 rows left the answer
        // is still false, and the next read finds nothing.
        return read < limit;
    }

    // Fetches forward, leaving out rows the record filter refuses; true when the view ended.
    bool fetchFiltered(RowSet& target, From from, const RowSet* positionSet, int positionRow, int limit,
                       const QString& extraCondition = QString(), const std::vector<QVariant>& extraBinds = {},
                       bool partial = false)
    {
        // Taken before the read: a write that arrives during it then makes the page look stale,
        // whereas a value taken afterwards would hide that write.
        const quint64 before = counter->load();
        bool ended = fetch(target, from, positionSet, positionRow, limit, extraCondition, extraBinds, partial);
        if (recordFilterOn()) {
            // A batch whose rows are all refused would look like the end of the view. Reading
            // therefore goes on until a row is accepted or the view is exhausted, and the target
            // may come back with fewer rows than the limit although more follow.
            RowSet raw;
            for (;;) {
                std::swap(raw, target);
                target.reset(int(fields.size()));
                for (int r = 0; r < raw.rows(); ++r)
                    if (acceptedByRecordFilter(raw, r))
                        target.appendRowFrom(raw, r);
                if (target.rows() > 0 || ended || raw.rows() == 0)
                    break;
                RowSet last;
                last.reset(raw.columns);
                last.appendRowFrom(raw, raw.rows() - 1);
                // Continues from the last row read, which has already been judged, so Start and
                // AtOrAfter turn into After; repeating them would test the same rows again.
                ended = fetch(target, from == From::Before ? From::Before : From::After, &last, 0, limit,
                              extraCondition, extraBinds, partial);
            }
        }
        seenCounter = before;
        return ended;
    }

    // The handler reads its values through the table, so the candidate is made the current row for
    // the length of the call. With positioned set, reading a field does not start a walk of its
    // own from inside the fetch.
    bool acceptedByRecordFilter(const RowSet& set, int row)
    {
        const RowSet* savedSet = current;
        const int savedRow = currentRow;
        const bool savedPositioned = positioned;
        const TDataSetState savedState = state;
        current = &set;
        currentRow = row;
        positioned = true;
        state = dsBrowse;
        // The destructor puts the real position back even when the handler throws.
        struct Restore {
            Cursor* c;
            const RowSet* set;
            int row;
            bool positioned;
            TDataSetState state;
            ~Restore()
            {
                c->current = set;
                c->currentRow = row;
                c->positioned = positioned;
                c->state = state;
            }
        } restore{this, savedSet, savedRow, savedPositioned, savedState};
        return table->OnFilterRecord(*table);
    }

    // Looks for commits of other connections and, when the data version has changed, marks the
    // page and the count as outdated. It does not move the cursor or read rows; the next move sees
    // stale and reads again.
    void checkExternalChanges()
    {
        // Inside a transaction of this cursor no other connection can commit.
        if (inTransaction && !transactionLost && seenDataVersion >= 0)
            return;
        // Nothing read before the open can be stale.
        if (versionReadAtOpen) {
            // Holds for one check only, as rows are read after it and can then grow old.
            versionReadAtOpen = false;
            return;
        }
        connection->holdReadIfScoped();
        // No other connection can commit while this one holds its read transaction.
        if (connection->readHeld() && seenReadEpoch == connection->readEpoch() && seenDataVersion >= 0)
            return;
        const qint64 version = connection->dataVersion();
        seenReadEpoch = connection->readHeld() ? connection->readEpoch() : 0;
        if (version != seenDataVersion) {
            seenDataVersion = version;
            countValid = false;
            seenCounter = ~quint64(0); // forces the next move to read again
        }
    }

    // The cursor's own writes raise the counter as well, so post and remove must set seenCounter
    // again when they mean to keep the page.
    bool stale() const { return counter->load() != seenCounter; }

    // Keeps the current row when the page it points into is about to be replaced.
    void detachCurrent()
    {
        // Rows in single or scratch are not touched by a new page and need no copy.
        if (current == &page) {
            RowSet copy;
            copy.reset(page.columns);
            copy.appendRowFrom(page, currentRow);
            single = std::move(copy);
            current = &single;
            currentRow = 0;
        }
    }

    // Call it after page has been filled: it makes the first row current, or none when the page is
    // empty, and doubles the limit for the next read.
    void takePage(bool ended, bool inView)
    {
        pageReachedEnd = ended;
        pageFollows = false;
        pageIndex = 0;
        current = page.rows() > 0 ? &page : nullptr;
        currentRow = 0;
        currentInView = inView;
        nextLimit = std::min(nextLimit * 2, kLargestPage);
    }

    // Moves to the page row after the current one.
    void stepOnPage()
    {
        // Requires a row at pageIndex + 1. It works both from a page row and from a copy in
        // single, since the index and not the pointer tells where the walk stands.
        current = &page;
        currentRow = ++pageIndex;
        pageFollows = false;
        currentInView = true;
    }

    // Opening reads no rows; the first access to one does. During an edit or insert the values are
    // in editBuffer, and calling first would post them, so those states are left out.
    void ensurePositioned() override
    {
        if (state == dsBrowse && !positioned)
            first();
    }

    void finishEditingIfActive()
    {
        if (state != dsInactive)
            finishEditing();
    }

    // Moving off a row posts it. If the post throws, the move does not happen and the edit stays
    // open for correction or Cancel.
    void finishEditing()
    {
        if (state == dsEdit || state == dsInsert)
            post();
    }

    void first() override
    {
        finishEditing();
        checkExternalChanges();
        nextLimit = kFirstPage;
        // The page is about to be refilled, and a failing read must not leave the pointer aimed at
        // it.
        current = nullptr;
        const bool ended = fetchFiltered(page, From::Start, nullptr, 0, nextLimit);
        takePage(ended, true);
        positioned = true;
        bof = true;
        eof = current == nullptr;
    }

    // Steps within the page when it can, and otherwise reads the next page from the current row.
    // Running past the end sets eof but keeps the last row current.
    void next() override
    {
        finishEditing();
        ensurePositioned();
        if (!current) {
            eof = true;
            return;
        }
        bof = false;
        if (eof)
            return;
        const bool fresh = !stale();
        // A posted row lives in single although its successors are still in the page, so that case
        // counts as being on the page too.
        const bool onPage = current == &page || (current == &single && pageFollows);
        if (fresh && onPage && pageIndex + 1 < page.rows()) {
            stepOnPage();
            return;
        }
        // Before reporting the end, the file is checked once more, so rows added by another
        // session since the page was read are still reached.
        if (fresh && onPage && pageReachedEnd) {
            checkExternalChanges();
            if (!stale()) {
                eof = true;
                return;
            }
        }
        // The current row serves as the position and must outlive the page. Reading into spare
        // leaves page unchanged if no more rows come.
        detachCurrent();
        const bool ended = fetchFiltered(spare, From::After, current, currentRow, nextLimit, QString(), {}, true);
        if (spare.rows() == 0) {
            eof = true;
            return;
        }
        std::swap(page, spare);
        takePage(ended, true);
    }

    // Going backward reads one row for each step, and the page then holds only that row. At the
    // first row bof is set and the row stays current.
    void prior() override
    {
        finishEditing();
        ensurePositioned();
        if (!current) {
            bof = true;
            return;
        }
        eof = false;
        detachCurrent();
        RowSet fetched;
        fetchFiltered(fetched, From::Before, current, currentRow, 1);
        if (fetched.rows() == 0) {
            bof = true;
            return;
        }
        bof = false;
        page = std::move(fetched);
        takePage(false, true);
    }

    void last() override
    {
        finishEditing();
        checkExternalChanges();
        positioned = true;
        RowSet fetched;
        // fetchLastRow uses the view's SQL directly and not through fetch, so the view must be
        // built here.
        buildView();
        fetchLastRow(fetched);
        page = std::move(fetched);
        takePage(false, true);
        // Set while standing on the last row, so a following next returns at once without reading.
        eof = true;
        bof = current == nullptr;
    }

    // Walks the view in reverse order and stops at the first row accepted, which is the last one
    // in forward order.
    void fetchLastRow(RowSet& target)
    {
        QString sql = QStringLiteral("SELECT ") + columnList + QStringLiteral(" FROM records");
        if (!viewSql.isEmpty())
            sql += QStringLiteral(" WHERE ") + viewSql;
        sql += QStringLiteral(" ORDER BY ") + orderClause(true) + QStringLiteral(" LIMIT ?");
        // In SQLite a negative limit means none. The handler may refuse any number of rows from
        // the end, so the loop decides when to stop.
        const int limit = recordFilterOn() ? -1 : 1;
        connection->holdReadIfScoped();
        Statement& statement = connection->statement(sql);
        int bindIndex = 1;
        for (const QVariant& value : viewBinds)
            statement.bindVariant(bindIndex++, value);
        statement.bindInt(bindIndex, limit);
        target.reset(int(fields.size()));
        RowSet raw;
        raw.reset(int(fields.size()));
        try {
            while (statement.step()) {
                raw.reset(int(fields.size()));
                raw.appendFromStatement(statement.get(), 1, sqlite3_column_int64(statement.get(), 0));
                if (!recordFilterOn() || acceptedByRecordFilter(raw, 0)) {
                    target.appendRowFrom(raw, 0);
                    break;
                }
            }
        } catch (...) {
            statement.reset();
            throw;
        }
        statement.reset();
        seenCounter = counter->load();
    }

    // Counts without moving the cursor. Plain views are counted by SQL and the result is kept;
    // with a record filter every row has to be read and shown to the handler on each call.
    int recordCount() override
    {
        checkExternalChanges();
        if (countValid && countCounter == counter->load() && !recordFilterOn())
            return cachedCount;
        const quint64 before = counter->load();
        int count = 0;
        if (recordFilterOn()) {
            RowSet chunk;
            // Uses fetch directly because the raw rows tell where the next chunk starts; the
            // handler's refusals affect only the sum.
            bool ended = fetch(chunk, From::Start, nullptr, 0, kLargestPage);
            for (;;) {
                for (int r = 0; r < chunk.rows(); ++r)
                    count += acceptedByRecordFilter(chunk, r) ? 1 : 0;
                if (ended || chunk.rows() == 0)
                    break;
                RowSet last;
                last.reset(chunk.columns);
                last.appendRowFrom(chunk, chunk.rows() - 1);
                ended = fetch(chunk, From::After, &last, 0, kLargestPage);
            }
        } else {
            buildView();
            QString sql = QStringLiteral("SELECT count(*) FROM records");
            if (!viewSql.isEmpty())
                sql += QStringLiteral(" WHERE ") + viewSql;
            Statement& statement = connection->statement(sql);
            int bindIndex = 1;
            for (const QVariant& value : viewBinds)
                statement.bindVariant(bindIndex++, value);
            try {
                count = statement.step() ? sqlite3_column_int(statement.get(), 0) : 0;
            } catch (...) {
                statement.reset();
                throw;
            }
            statement.reset();
        }
        cachedCount = count;
        // The value from before counting is stored, so a write made meanwhile makes the cached
        // count invalid.
        countCounter = before;
        countValid = !recordFilterOn(); // a callback may answer differently next time
        return count;
    }

    // ---- locating ----

    bool locate(const QList<int>& columns, const QVariantList& values)
    {
        // Searches from the start of the view, so filter, range and record filter apply and the
        // first match in the view's order wins. All columns must match. When nothing is found the
        // current row stays where it was.
        finishEditing();
        checkExternalChanges();
        QStringList conditions;
        std::vector<QVariant> binds;
        for (int i = 0; i < columns.size(); ++i) {
            const FieldInfo& field = fields[size_t(columns[i])];
            // The equality test leaves out the COLLATE PL that sortedColumn adds for text in the
            // order and range.
            conditions << comparedColumn(field) + QStringLiteral(" = ?");
            binds.push_back(valueForColumn(field, values.value(i)));
            requireFits(field, binds.back());
        }
        RowSet found;
        fetchFiltered(found, From::Start, nullptr, 0, 1, conditions.join(QStringLiteral(" AND ")), binds);
        if (found.rows() == 0)
            return false;
        page = std::move(found);
        // The page holds only the match and is not marked as ended, so a following next reads on
        // from it, starting with two rows.
        nextLimit = kFirstPage;
        takePage(false, true);
        positioned = true;
        eof = bof = false;
        return true;
    }

    // A number an integer field cannot hold is refused as the field refuses it.
    static void requireFits(const FieldInfo& field, const QVariant& value)
    {
        if (field.type != ftInteger && field.type != ftAutoInc)
            return;
        int whole = 0;
        // Only double and 64-bit integer values are tested here; values of other types pass on to
        // the comparison.
        if (value.typeId() == QMetaType::Double && !wholeInFieldRange(value.toDouble(), whole))
            conversionFailed(field.name, floatToText(value.toDouble()), "całkowitą");
        if (value.typeId() == QMetaType::LongLong && !wholeInFieldRange(double(value.toLongLong()), whole))
            conversionFailed(field.name, QString::number(value.toLongLong()), "całkowitą");
    }

    QList<int> columnsOf(const QStringList& names) const
    {
        QList<int> columns;
        for (const QString& name : names) {
            const int column = index.find(name.trimmed());
            if (column < 0)
                throw Exception(tableName + QStringLiteral(": nie znaleziono pola '") + name.trimmed() + '\'');
            columns << column;
        }
        return columns;
    }

    // ---- editing ----

    void requireWritable() const
    {
        requireActive();
        requireTransactionWhole();
        if (readOnly)
            throw Exception(QStringLiteral("Tabela ") + tableName + QStringLiteral(" jest otwarta tylko do odczytu"));
    }

    // The row as stored now; empty when it is gone.
    RowSet readStoredRow(qint64 rowid)
    {
        connection->holdReadIfScoped();
        Statement& statement = connection->statement(rowStatement);
        statement.bindInt(1, rowid);
        RowSet row;
        row.reset(int(fields.size()));
        try {
            if (statement.step())
                row.appendFromStatement(statement.get(), 1, sqlite3_column_int64(statement.get(), 0));
        } catch (...) {
            statement.reset();
            throw;
        }
        statement.reset();
        return row;
    }

    // A pending row is posted first. The current row is left alone, so Cancel returns to it.
    void startInsert()
    {
        requireWritable();
        finishEditing();
        editBuffer.reset(int(fields.size()));
        // Fills the place until post puts in the rowid SQLite assigned.
        editBuffer.rowids.push_back(0);
        editBuffer.cells.resize(fields.size());
        changed.assign(fields.size(), 0);
        state = dsInsert;
    }

    void startEdit()
    {
        requireWritable();
        // A second Edit keeps the values already entered instead of loading the stored row over
        // them.
        if (state == dsEdit || state == dsInsert)
            return;
        ensurePositioned();
        if (!current)
            throw Exception(QStringLiteral("Tabela ") + tableName + QStringLiteral(" nie ma rekordu do zmiany"));
        // Edit starts from the row as stored now, not from the copy read earlier.
        RowSet row = readStoredRow(current->rowids[size_t(currentRow)]);
        if (row.rows() == 0)
            throw Exception(rowGoneText());
        editBuffer = std::move(row);
        changed.assign(fields.size(), 0);
        state = dsEdit;
    }

    QString rowGoneText() const
    {
        return QStringLiteral("Tabela ") + tableName
            + QStringLiteral(": rekord został usunięty przez innego użytkownika");
    }

    // The automatic key is exempt, since it may be empty until SQLite assigns it during the
    // insert.
    void checkRequired() const
    {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].required && fields[i].type != ftAutoInc && editBuffer.at(0, int(i)).kind == Cell::Null)
                throw Exception(QStringLiteral("Pole '") + fields[i].name + QStringLiteral("' musi mieć wartość"));
        }
    }

    // The update of the columns set since Edit, so another session's change of the others stands.
    Statement& updateStatement()
    {
        // The flags themselves serve as the key. With the second and fourth of four fields set,
        // the statement writes those two columns and binds the rowid last. At least one flag must
        // be set, or the SET list would be empty; writeRow sees to that.
        const QByteArray key(changed.data(), qsizetype(changed.size()));
        Statement*& prepared = updateStatements[key];
        if (!prepared) {
            QStringList sets;
            for (size_t i = 0; i < fields.size(); ++i)
                if (changed[i])
                    sets << quoteIdentifier(fields[i].name) + QStringLiteral(" = ?");
            prepared = &connection->statement(QStringLiteral("UPDATE records SET ") + sets.join(',')
                                              + QStringLiteral(" WHERE rowid = ?"));
        }
        return *prepared;
    }

    // A write refused midway may have made SQLite roll the whole transaction back.
    [[noreturn]] void failWrite(Statement& statement, const QString& what, const Exception& error)
    {
        // Autocommit being on inside a transaction means that SQLite has already ended it. The
        // counter is then raised so that rows written earlier in that transaction, now undone, are
        // not served from a page. The edit state is kept.
        statement.reset();
        if (inTransaction && sqlite3_get_autocommit(connection->db())) {
            transactionLost = true;
            countValid = false;
            counter->fetch_add(1);
        }
        throw Exception(what + tableName + QStringLiteral(": ") + error.Message());
    }

    bool rowExists(qint64 rowid) { return readStoredRow(rowid).rows() > 0; }

    // Runs the write of the row being posted; false when an edit found its row gone.
    bool writeRow(bool inserting)
    {
        // An edit that set no field writes nothing and leaves the counter alone, but still reports
        // whether the row exists.
        const bool anyChanged = std::find(changed.begin(), changed.end(), 1) != changed.end();
        if (!inserting && !anyChanged)
            return rowExists(editBuffer.rowids[0]);
        if (inserting && !insertPrepared)
            insertPrepared = &connection->statement(connection->insertStatement());
        Statement& statement = inserting ? *insertPrepared : updateStatement();
        int bindIndex = 1;
        // The binding follows field order, as the SET list in updateStatement does: an insert
        // binds all fields, an update the changed ones and then the rowid.
        for (size_t i = 0; i < fields.size(); ++i)
            if (inserting || changed[i])
                statement.bindCell(bindIndex++, editBuffer, editBuffer.at(0, int(i)));
        if (!inserting)
            statement.bindInt(bindIndex, editBuffer.rowids[0]);
        try {
            statement.step();
        } catch (const Exception& error) {
            failWrite(statement, QStringLiteral("Błąd zapisu do tabeli "), error);
        }
        statement.reset();
        counter->fetch_add(1);
        // No changed rows after an update means that another session has deleted the record, and
        // post turns this into an error.
        return inserting || sqlite3_changes(connection->db()) > 0;
    }

    // An edit that leaves the row where the order had it keeps the rest of the page valid.
    bool orderKept() const
    {
        // The key counts as part of the order because changing it changes the rowid, the last term
        // of every order.
        if (keyColumn >= 0 && changed[size_t(keyColumn)])
            return false;
        for (int column : orderColumns)
            if (changed[size_t(column)])
                return false;
        return true;
    }

    void post()
    {
        requireActive();
        if (state != dsEdit && state != dsInsert)
            return; // nothing pending, as the original engine answered
        requireTransactionWhole();
        checkRequired();
        const bool inserting = state == dsInsert;
        const bool onPage = current == &page || (current == &single && pageFollows);
        // Decided before the write, since writeRow raises the counter and would make every page
        // look stale.
        const bool keepPage = !inserting && onPage && !stale() && orderKept();
        if (!writeRow(inserting))
            throw Exception(QStringLiteral("Błąd zapisu do tabeli ") + tableName + QStringLiteral(": ")
                            + rowGoneText());
        if (inserting) {
            const qint64 rowid = sqlite3_last_insert_rowid(connection->db());
            editBuffer.rowids[0] = rowid;
            if (keyColumn >= 0) {
                Cell& key = editBuffer.at(0, keyColumn);
                // The key column holds the same number as the rowid, so the posted copy receives
                // it without being read again.
                key = Cell();
                key.kind = Cell::Int;
                key.i = rowid;
            }
        } else if (keyColumn >= 0 && changed[size_t(keyColumn)] && editBuffer.at(0, keyColumn).kind == Cell::Int) {
            // Writing the key moves the row to a new rowid, which later edits and deletes must
            // use.
            editBuffer.rowids[0] = editBuffer.at(0, keyColumn).i;
        }
        countValid = false;
        // The posted values become the current row without being read back. The buffer gets the
        // old contents of single, which the next edit or insert overwrites.
        std::swap(single, editBuffer);
        if (keepPage) {
            // Takes the cursor's own write as seen, so the page stays in use. If rows 10, 11 and
            // 12 are in the page and 11 was edited, next steps to 12 without a query.
            seenCounter = counter->load();
        } else {
            page.clear();
            nextLimit = kFirstPage;
        }
        pageFollows = keepPage;
        current = &single;
        currentRow = 0;
        currentInView = false;
        positioned = true;
        state = dsBrowse;
        eof = bof = false;
    }

    void requireTransactionWhole() const
    {
        // Once SQLite has rolled back, the connection is in autocommit. A further write would be
        // stored by itself although the caller counts on the whole transaction, so writing is
        // refused until the transaction ends.
        if (transactionLost)
            throw Exception(
                QStringLiteral("Błąd zapisu do tabeli ") + tableName
                + QStringLiteral(": transakcja została wycofana po błędzie zapisu, zmiany nie zostały zapisane"));
    }

    void cancel()
    {
        if (state == dsEdit || state == dsInsert) {
            editBuffer.clear();
            state = dsBrowse;
        }
    }

    // An unposted insert is just dropped and no stored row is touched. An edit is cancelled and
    // its stored row deleted. Afterwards the next row of the view becomes current, or the previous
    // one when there is none.
    void remove()
    {
        requireWritable();
        if (state == dsInsert) {
            cancel();
            return;
        }
        cancel();
        ensurePositioned();
        if (!current)
            throw Exception(QStringLiteral("Tabela ") + tableName + QStringLiteral(" nie ma rekordu do usunięcia"));
        // Like countKnown below, this must be determined before the counter is raised for the
        // delete.
        const bool fresh = !stale() && (current == &page || (current == &single && pageFollows));
        if (!deletePrepared)
            deletePrepared = &connection->statement(QStringLiteral("DELETE FROM records WHERE rowid = ?"));
        Statement& statement = *deletePrepared;
        statement.bindInt(1, current->rowids[size_t(currentRow)]);
        try {
            statement.step();
        } catch (const Exception& error) {
            failWrite(statement, QStringLiteral("Błąd usuwania z tabeli "), error);
        }
        statement.reset();
        // Zero when another session has already deleted the row. That is not an error, as the
        // wanted result is there.
        const bool removed = sqlite3_changes(connection->db()) > 0;
        const bool countKnown = countValid && countCounter == counter->load() && !recordFilterOn();
        counter->fetch_add(1);
        if (countKnown) {
            cachedCount -= removed && currentInView ? 1 : 0;
            countCounter = counter->load();
        }
        if (fresh) {
            seenCounter = counter->load();
            // With an up-to-date page the following row is already at hand and no query is needed.
            if (pageIndex + 1 < page.rows()) {
                stepOnPage();
                eof = false;
                return;
            }
        } else {
            nextLimit = kFirstPage;
        }
        // The deleted row is kept as a copy because its order values and rowid still mark the
        // place to continue from.
        detachCurrent();
        moveAfterDelete();
    }

    // Reads the current row again; a row gone meanwhile gives way to the next one of the view.
    void refresh()
    {
        checkExternalChanges();
        countValid = false;
        seenCounter = ~quint64(0);
        if (!positioned || !current)
            return;
        detachCurrent();
        RowSet fetched;
        // Looks from the place the row had when it was read, so a row gone meanwhile gives its
        // neighbour instead. All columns are read, not just those used so far.
        const bool ended = fetchFiltered(fetched, From::AtOrAfter, current, currentRow, nextLimit);
        if (fetched.rows() > 0) {
            page = std::move(fetched);
            takePage(ended, true);
            eof = false;
            return;
        }
        moveAfterDelete();
    }

    // Tries the rows after the old position, then the single row before it. Falling back sets eof,
    // as the walk has run past the end; an empty view sets bof as well.
    void moveAfterDelete()
    {
        RowSet fetched;
        const bool ended = fetchFiltered(fetched, From::After, current, currentRow, nextLimit);
        if (fetched.rows() > 0) {
            page = std::move(fetched);
            takePage(ended, true);
            eof = false;
            return;
        }
        fetchFiltered(fetched, From::Before, current, currentRow, 1);
        page = std::move(fetched);
        takePage(true, true);
        eof = true;
        bof = current == nullptr;
    }
};

// ---- TTable ----

TTable::TTable()
{
    d = std::make_unique<Cursor>(this);
}

TTable::~TTable()
{
    // Closes while the cursor still exists, so an open transaction is rolled back and a shared
    // connection handed back.
    cursor().close();
}

TTable::Cursor& TTable::cursor() const
{
    // Relies on the constructor having stored a Cursor in d.
    return static_cast<Cursor&>(*d);
}

void TTable::SetDirectory(const QString& folder)
{
    // An open table goes on using the file it opened. Only FilePath, Exists and the next opening
    // follow the new folder, and the same holds for the name.
    cursor().directory = toNativeSeparators(folder);
}

QString TTable::Directory() const
{
    return cursor().directory;
}

void TTable::SetTableName(const QString& name)
{
    cursor().tableName = name;
}

QString TTable::TableName() const
{
    return cursor().tableName;
}
QString TTable::FilePath() const
{
    return cursor().resolvedPath();
}
bool TTable::Exists() const
{
    return cursor().exists();
}

void TTable::SetReadOnly(bool value)
{
    // Chooses the connection mode at the next opening, but is also tested at each start of an
    // insert, edit or delete.
    cursor().readOnly = value;
}
bool TTable::ReadOnly() const
{
    return cursor().readOnly;
}
void TTable::SetExclusive(bool value)
{
    // Read only when opening; changing it does not lock or unlock a table already open.
    cursor().exclusive = value;
}
bool TTable::Exclusive() const
{
    return cursor().exclusive;
}

void TTable::Open()
{
    cursor().open();
}
void TTable::Close()
{
    cursor().close();
}

void TTable::Append()
{
    // Append and Insert are the same operation, because a row's place follows from the view's
    // order and not from where it was inserted.
    cursor().startInsert();
}
void TTable::Insert()
{
    cursor().startInsert();
}
void TTable::Edit()
{
    cursor().startEdit();
}
void TTable::Post()
{
    cursor().post();
}
void TTable::Cancel()
{
    cursor().cancel();
}
void TTable::Delete()
{
    cursor().remove();
}

bool TTable::Locate(const QString& field, const QVariant& value)
{
    return Locate(QStringList{field}, QVariantList{value});
}

bool TTable::Locate(const QStringList& fields, const QVariantList& values)
{
    Cursor& c = cursor();
    c.requireActive();
    if (fields.isEmpty() || fields.size() != values.size())
        throw Exception(c.tableName + QStringLiteral(": liczba pól i wartości wyszukiwania nie zgadza się"));
    return c.locate(c.columnsOf(fields), values);
}

// Searches by the leading columns of the order, or by the key when no order is set. With "A;B" as
// the order, a single value is compared with A only, and three values are refused.
bool TTable::FindKey(const QVariantList& keyValues)
{
    Cursor& c = cursor();
    c.requireActive();
    // rangeColumns reads the parsed order, which may not have been built since the last change.
    c.buildView();
    const QList<int> columns = c.rangeColumns();
    if (keyValues.isEmpty() || keyValues.size() > columns.size())
        throw Exception(c.tableName + QStringLiteral(": błędna liczba wartości klucza"));
    return c.locate(columns.mid(0, keyValues.size()), keyValues);
}

namespace {

// Applies a change of the view's order, range or filter; a change the view refuses is undone whole.
template <typename Cursor, typename Undo>
void applyOrUndo(Cursor& c, Undo undo)
{
    // The undo restores the setting and the second invalidation throws away what the failed build
    // left half done. The position is lost in either case, so the next read begins at the first
    // row.
    try {
        c.applyViewChange();
    } catch (...) {
        undo();
        c.invalidateView();
        throw;
    }
}

} // namespace

void TTable::SetIndexFieldNames(const QString& fields)
{
    Cursor& c = cursor();
    // A pending row is posted under the old order. If that fails, the exception leaves the setting
    // unchanged.
    c.finishEditingIfActive();
    const QString previous = c.indexFieldNames;
    c.indexFieldNames = fields;
    applyOrUndo(c, [&] { c.indexFieldNames = previous; });
}

QString TTable::IndexFieldNames() const
{
    return cursor().indexFieldNames;
}

// The two bounds may differ in length. Ordered by "A;B", low {5} and high {7, 3} keep rows with A
// from 5 up and (A, B) not beyond (7, 3), so (7, 4) is left out and (6, 9) kept.
void TTable::SetRange(const QVariantList& low, const QVariantList& high)
{
    Cursor& c = cursor();
    c.finishEditingIfActive();
    const bool wasActive = c.rangeActive;
    const QVariantList previousLow = c.rangeLow, previousHigh = c.rangeHigh;
    c.rangeActive = true;
    c.rangeLow = low;
    c.rangeHigh = high;
    applyOrUndo(c, [&] {
        c.rangeActive = wasActive;
        c.rangeLow = previousLow;
        c.rangeHigh = previousHigh;
    });
}

void TTable::CancelRange()
{
    cursor().finishEditingIfActive();
    // The bounds stay stored but are ignored while this flag is off. The view is rebuilt by the
    // next read.
    cursor().rangeActive = false;
    cursor().invalidateView();
}

void TTable::SetFilter(const QString& text)
{
    Cursor& c = cursor();
    // Parsed before anything else, so a text that does not parse throws with the old filter in
    // force and the pending edit untouched. After the swap parsed holds the old filter, ready for
    // the undo.
    tablestore::TableFilter parsed = tablestore::TableFilter::parse(text);
    c.finishEditingIfActive();
    std::swap(c.filter, parsed);
    const QString previous = c.filterText;
    c.filterText = text;
    applyOrUndo(c, [&] {
        std::swap(c.filter, parsed);
        c.filterText = previous;
    });
}

QString TTable::Filter() const
{
    return cursor().filterText;
}

// Turning the filter on is the moment its text is first translated into SQL if it was set while
// off, so an error in it can surface here; the flag then returns to its former value.
void TTable::SetFiltered(bool on)
{
    Cursor& c = cursor();
    c.finishEditingIfActive();
    const bool previous = c.filtered;
    c.filtered = on;
    applyOrUndo(c, [&] { c.filtered = previous; });
}

bool TTable::Filtered() const
{
    return cursor().filtered;
}

void TTable::Refresh()
{
    Cursor& c = cursor();
    c.requireActive();
    c.finishEditing();
    c.refresh();
}

// ---- definitions ----

namespace {

// Checks the definitions and builds the statement without touching any file.
QString createSql(const QList<TFieldDef>& defs)
{
    QStringList columns;
    QStringList seen;
    bool haveKey = false;
    for (const TFieldDef& def : defs) {
        if (def.Name.trimmed().isEmpty())
            throw Exception(QStringLiteral("Definicja tabeli zawiera pole bez nazwy"));
        // SQLite treats column names that differ only in letter case as the same name.
        if (seen.contains(def.Name, Qt::CaseInsensitive))
            throw Exception(QStringLiteral("Definicja tabeli zawiera dwa razy pole ") + def.Name);
        seen << def.Name;
        if (def.DataType == ftString && def.Size <= 0)
            throw Exception(QStringLiteral("Pole tekstowe ") + def.Name + QStringLiteral(" nie ma długości"));
        if (def.DataType == ftAutoInc) {
            if (haveKey)
                throw Exception(QStringLiteral("Definicja tabeli ma więcej niż jeden klucz: ") + def.Name);
            haveKey = true;
        }
        QString text = quoteIdentifier(def.Name) + ' ' + declaredType(def);
        if (def.Required && def.DataType != ftAutoInc)
            text += QStringLiteral(" NOT NULL");
        columns << text;
    }
    if (columns.isEmpty())
        throw Exception(QStringLiteral("Definicja tabeli nie ma pól"));
    return QStringLiteral("CREATE TABLE records (") + columns.join(',') + ')';
}

// Fails when another connection is using the file, so replacing it cannot pull it from under a reader.
void requireUnused(const QString& path)
{
    // Reads held open by this program would otherwise make the table look used. The exclusive
    // transaction serves only as a test and is rolled back at once, so nothing is written.
    tablestore::releaseHeldReads();
    tablestore::Connection existing(path, tablestore::Connection::Mode::ReadWrite);
    tablestore::execute(existing.db(), QStringLiteral("BEGIN EXCLUSIVE"),
                        QStringLiteral("Tabela ") + path + QStringLiteral(" jest używana"));
    sqlite3_exec(existing.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

TFieldDef toDef(const tablestore::FieldInfo& info)
{
    TFieldDef def;
    def.Name = info.name;
    def.DataType = info.type;
    def.Size = info.size;
    def.Required = info.required;
    return def;
}

} // namespace

void TTable::CreateTable()
{
    Cursor& c = cursor();
    if (c.state != dsInactive)
        throw Exception(QStringLiteral("Tabela ") + c.tableName
                        + QStringLiteral(" jest otwarta, nie można jej utworzyć"));
    if (c.tableName.trimmed().isEmpty())
        throw Exception(QStringLiteral("Nie podano nazwy tabeli"));
    if (!QFileInfo(c.directory).isDir())
        throw Exception(QStringLiteral("Folder ") + c.directory + QStringLiteral(" nie istnieje"));
    // The definitions are checked before the target is looked at, so a faulty one leaves an
    // existing table as it was.
    const QString sql = createSql(FieldDefs);
    const QString target = c.resolvedPath();
    if (QFileInfo::exists(target))
        requireUnused(target);
    // Built aside and renamed into place, so a half-made file never carries the table's name.
    const QString temporary =
        joinPath(c.directory,
                 QStringLiteral(".") + QFileInfo(target).fileName() + QStringLiteral(".")
                     + QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".new"));
    try {
        {
            // The inner block closes the connection before the rename, so that the file is
            // complete and no longer open when it gets its final name.
            tablestore::Connection fresh(temporary, tablestore::Connection::Mode::Create);
            // A failed build is thrown away whole, so the unnamed file needs no rollback journal;
            // the commit still makes it durable before the rename gives it its name.
            tablestore::execute(fresh.db(), QStringLiteral("PRAGMA journal_mode=OFF"),
                                QStringLiteral("Błąd tworzenia tabeli ") + target);
            tablestore::execute(fresh.db(), QStringLiteral("BEGIN"), QStringLiteral("Błąd tworzenia tabeli ") + target);
            tablestore::execute(fresh.db(), sql, QStringLiteral("Błąd tworzenia tabeli ") + target);
            tablestore::execute(fresh.db(), QStringLiteral("COMMIT"),
                                QStringLiteral("Błąd tworzenia tabeli ") + target);
        }
        // The temporary file lies in the same folder, which keeps both names on one file system,
        // as rename requires.
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
            throw Exception(QStringLiteral("Błąd tworzenia tabeli ") + target
                            + QStringLiteral(": nie można zapisać pliku"));
    } catch (...) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        throw;
    }
    // Reached only when the new file is in place; a failed creation leaves the target as it was
    // and announces nothing.
    tablestore::noteChange(target);
}

// Works on a connection of its own and leaves the table closed afterwards, even if it was open
// before. A pending edit or transaction of the cursor is dropped by the close.
void TTable::ProtectTable()
{
    Cursor& c = cursor();
    c.close();
    const QString path = c.resolvedPath();
    if (!QFileInfo::exists(path))
        throw Exception(QStringLiteral("Tabela ") + path + QStringLiteral(" nie istnieje"));
    tablestore::releaseHeldReads();
    tablestore::Connection connection(path, tablestore::Connection::Mode::ReadWrite);
    connection.setBusyTimeout(kOpenBusyMs);
    tablestore::readFields(connection.db(), path);
    const QString password = tableMasterPassword();
    // Comes before the write, so protection made with another password is not replaced by this
    // one.
    requireMasterPassword(connection.db(), path, password);
    const QString what = QStringLiteral("Błąd zabezpieczenia tabeli ") + path;
    tablestore::execute(connection.db(), QStringLiteral("BEGIN EXCLUSIVE"), what);
    try {
        tablestore::writeProtection(connection.db(), password);
        tablestore::execute(connection.db(), QStringLiteral("COMMIT"), what);
    } catch (...) {
        sqlite3_exec(connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// An open table answers from the columns loaded when it was opened; a closed one is read through a
// short-lived read-only connection.
QList<TFieldDef> TTable::StoredFieldDefs()
{
    Cursor& c = cursor();
    std::vector<tablestore::FieldInfo> columns;
    if (c.state != dsInactive) {
        columns = c.fields;
    } else {
        const QString path = c.resolvedPath();
        if (!QFileInfo::exists(path))
            throw Exception(QStringLiteral("Tabela ") + path + QStringLiteral(" nie istnieje"));
        tablestore::Connection connection(path, tablestore::Connection::Mode::ReadOnly);
        columns = tablestore::readFields(connection.db(), path);
    }
    QList<TFieldDef> defs;
    for (const auto& column : columns)
        defs << toDef(column);
    return defs;
}

// Closes the table, dropping a pending edit, and opens it again at the end if it was open, so that
// the new columns appear among its fields. After an exception it stays closed.
void TTable::AddFields(const QList<TFieldDef>& fields)
{
    Cursor& c = cursor();
    const bool wasActive = c.state != dsInactive;
    c.close();
    const QString path = c.resolvedPath();
    tablestore::releaseHeldReads();
    tablestore::Connection connection(path, tablestore::Connection::Mode::ReadWrite);
    connection.setBusyTimeout(kBusyMs);
    const std::vector<tablestore::FieldInfo> existing = tablestore::readFields(connection.db(), path);
    requireMasterPassword(connection.db(), path, tableMasterPassword());
    QStringList present;
    for (const auto& column : existing)
        present << column.name;
    const QString what = QStringLiteral("Błąd dodawania pól do tabeli ") + path;
    // Takes the write lock at the start and makes the additions one unit: a failure at the third
    // field also removes the first two.
    tablestore::execute(connection.db(), QStringLiteral("BEGIN IMMEDIATE"), what);
    try {
        for (const TFieldDef& def : fields) {
            // Fields already there are skipped without comparing their type, so the call can be
            // repeated. Each added name joins the list, which covers a name given twice as well.
            if (present.contains(def.Name, Qt::CaseInsensitive))
                continue;
            if (def.DataType == ftAutoInc)
                throw Exception(what + QStringLiteral(": nie można dodać klucza ") + def.Name);
            // Added columns are never required: the rows already stored have no value for them.
            tablestore::execute(connection.db(),
                                QStringLiteral("ALTER TABLE records ADD COLUMN ")
                                    + tablestore::quoteIdentifier(def.Name) + ' ' + tablestore::declaredType(def),
                                what);
            present << def.Name;
        }
        tablestore::execute(connection.db(), QStringLiteral("COMMIT"), what);
    } catch (...) {
        sqlite3_exec(connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    tablestore::noteChange(path);
    if (wasActive)
        c.open();
}

// ---- TableTransaction ----

TableTransaction::TableTransaction(TTable& table) : m_table(table)
{
    TTable::Cursor& c = table.cursor();
    c.requireWritable();
    if (c.inTransaction)
        throw Exception(QStringLiteral("Tabela ") + c.tableName + QStringLiteral(" ma już otwartą transakcję"));
    // A large cache keeps the file readable by other sessions until the commit.
    tablestore::execute(c.connection->db(), QStringLiteral("PRAGMA cache_size=-65536"),
                        QStringLiteral("Błąd transakcji tabeli ") + c.tableName);
    // Reserves the right to write now, so a conflict with another writer shows here and not at the
    // first post. The negative cache size above is in KiB, which makes 64 MiB.
    tablestore::execute(c.connection->db(), QStringLiteral("BEGIN IMMEDIATE"),
                        QStringLiteral("Błąd transakcji tabeli ") + c.tableName);
    // With the write lock held no other session can commit any more. This last check must come
    // before inTransaction is set, because checkExternalChanges returns early from then on.
    c.checkExternalChanges();
    c.inTransaction = true;
    c.transaction = this;
}

TableTransaction::~TableTransaction()
{
    // Joined transactions are undone first, while this one is still open.
    m_joined.clear(); // rolled back unless committed
    if (m_done)
        return;
    TTable::Cursor& c = m_table.cursor();
    if (c.transaction == this)
        c.transaction = nullptr;
    // If the table was closed in the meantime, close has already rolled back and cleared the flag,
    // so nothing is left to do.
    if (c.inTransaction && c.connection) {
        if (!c.transactionLost)
            sqlite3_exec(c.connection->db(), "ROLLBACK", nullptr, nullptr, nullptr);
        c.inTransaction = false;
        c.transactionLost = false;
        // Rows read or counted inside the transaction may have been undone, so they must not be
        // served again.
        tablestore::noteChange(c.path);
        c.countValid = false;
    }
}

void TableTransaction::Commit()
{
    TTable::Cursor& c = m_table.cursor();
    if (m_done || !c.inTransaction || !c.connection)
        throw Exception(QStringLiteral("Tabela ") + c.tableName + QStringLiteral(" nie ma otwartej transakcji"));
    if (c.transactionLost) {
        // Nothing is left to commit. The pending row is dropped and the transaction marked done,
        // and the exception tells the caller that the earlier writes were lost too.
        c.cancel();
        c.inTransaction = false;
        c.transaction = nullptr;
        c.transactionLost = false;
        m_done = true;
        throw Exception(
            QStringLiteral("Błąd zatwierdzania zmian w tabeli ") + c.tableName
            + QStringLiteral(": transakcja została wycofana po błędzie zapisu, zmiany nie zostały zapisane"));
    }
    // A row still being edited belongs to the transaction and must be posted before the COMMIT.
    c.finishEditing();
    // If this throws, m_done is still false, so the caller can commit again or let the destructor
    // roll back.
    tablestore::execute(c.connection->db(), QStringLiteral("COMMIT"),
                        QStringLiteral("Błąd zatwierdzania zmian w tabeli ") + c.tableName);
    c.inTransaction = false;
    c.transaction = nullptr;
    m_done = true;
    tablestore::noteChange(c.path);
    // What failed to commit of the joined tables rolls back with the rest of them.
    for (Joined& joined : m_joined)
        joined.transaction->Commit();
    m_joined.clear();
}

// Gives null when no transaction is open, so a caller can choose between joining and starting one.
TableTransaction* TableTransaction::Of(TTable& table)
{
    const TTable::Cursor& c = table.cursor();
    return c.inTransaction ? c.transaction : nullptr;
}

// Starts a transaction on the other table at once and throws, with nothing joined, if that table
// is read-only or already has one. keep is stored beside the transaction, whose destructor still
// needs the other table.
void TableTransaction::Join(TTable& other, std::shared_ptr<void> keep)
{
    Joined joined{std::move(keep), std::make_unique<TableTransaction>(other)};
    m_joined.push_back(std::move(joined));
}

// ---- TableReadScope ----

TableReadScope::TableReadScope()
{
    // While a scope is open, reads call holdReadIfScoped first. Once a read transaction is held,
    // they see one unchanging state of the file and the check for outside changes can skip asking
    // for the data version.
    tablestore::enterReadScope();
}

TableReadScope::~TableReadScope()
{
    tablestore::leaveReadScope();
}
