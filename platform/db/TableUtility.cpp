/*
 * Checks, salvages and compacts one SQLite file whose rows lie in a table named records.
 * verifyTable reads the definition first and runs SQLite's integrity check only when that worked,
 * so its status tells a damaged definition from damaged contents. rebuildTable copies the rows one
 * by one into a temporary file in the same folder, while compactTable lets SQLite write the copy;
 * both then rename the copy over the path and call noteChange. SQLite failures become findings in
 * verifyTable, and an Exception in the other two.
 */
#include "platform/db/TableUtility.h"

#include "platform/db/MasterPassword.h"
#include "platform/db/TableStorage.h"

#include "platform/system/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <unistd.h>

using namespace tablestore;

namespace {

// An empty std::function throws when it is called, and callers may leave progress at its default,
// so the test is needed.
void report(const TableUtilityProgress& progress, int percent)
{
    if (progress)
        progress(percent);
}

// A connection that may roll back a journal left by a crash before anything is read.
sqlite3* openForCheck(const QString& path)
{
    // A read this thread holds on the file would make the check wait on itself.
    releaseHeldReads();
    // A failed open can still hand back a handle, so both failure paths close it; sqlite3_close
    // accepts null.
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Without the CREATE flag a missing file is an error, not a new empty database. SQLite reads
    // no page yet: a file that is no database passes here and gives SQLITE_NOTADB at the first
    // statement.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
    }
    // With extended codes off, callers can compare with the primary codes: a failed read arrives
    // as SQLITE_IOERR (10), not as 266.
    sqlite3_extended_result_codes(db, 0);
    // A lock held elsewhere is retried for about 100 ms; then SQLITE_BUSY comes back, which
    // verifyTable turns into tvsIncomplete.
    sqlite3_busy_timeout(db, 100);
    return db;
}

// Closes the connection on each way out of a scope, by return or by throw. Code that closes the
// handle earlier must set db to null, as run() does, or it would be closed twice. Statements must
// be finalized first, because sqlite3_close refuses a connection that still has some.
struct Closer {
    sqlite3* db;
    ~Closer() { sqlite3_close(db); }
};

// The number of columns of the records table, or the SQLite code that stopped reading it.
int readDefinition(sqlite3* db, int& columns)
{
    // A missing table is no error to SQLite: it gives no rows, so the result is SQLITE_OK with
    // columns at 0. Callers have to test both.
    columns = 0;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('records')", -1, &statement, nullptr);
    // The OK of the prepare starts the loop and each ROW keeps it going. A failed prepare skips
    // it, so no null statement is stepped and its code is returned.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            ++columns;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

TableVerifyFinding finding(int code, int level, const QString& message)
{
    TableVerifyFinding f;
    f.Code = code;
    f.Level = level;
    f.Message = message;
    return f;
}

} // namespace

// Sets a status in one of two stages, the definition and then the integrity check; a status from
// the first ends the run. A lock is a finding of level 1, other trouble one of level 2.
TableVerifyResult verifyTable(const QString& path, const TableUtilityProgress& progress)
{
    TableVerifyResult result;
    report(progress, 0);
    sqlite3* db = QFileInfo::exists(path) ? openForCheck(path) : nullptr;
    Closer closer{db};
    if (!db) {
        result.Status = tvsUnverifiable;
        result.Findings << finding(SQLITE_CANTOPEN, 2, QStringLiteral("Nie można otworzyć pliku ") + path);
        report(progress, 100);
        return result;
    }
    int columns = 0;
    const int rc = readDefinition(db, columns);
    // A lock or an unreadable file says nothing about the definition, so these codes are sorted
    // out before the last branch takes the rest, including a readable file without a records
    // table.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        result.Status = tvsIncomplete;
        result.Findings << finding(rc, 1, QStringLiteral("Tabela jest używana przez inny program"));
    } else if (rc == SQLITE_NOTADB || rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR) {
        result.Status = tvsUnverifiable;
        result.Findings << finding(rc, 2, QString::fromUtf8(sqlite3_errstr(rc)));
    } else if (rc != SQLITE_OK || columns == 0) {
        result.Status = tvsNotRepairable;
        // With rc at SQLITE_OK and no columns there is no SQLite error to pass on, so the finding
        // carries SQLITE_CORRUPT.
        result.Findings << finding(rc == SQLITE_OK ? SQLITE_CORRUPT : rc, 2,
                                   QStringLiteral("Nie można odczytać definicji tabeli"));
    }
    report(progress, 20);
    if (result.Status != tvsNoErrors) {
        report(progress, 100);
        return result;
    }
    sqlite3_stmt* check = nullptr;
    int step = sqlite3_prepare_v2(db, "PRAGMA integrity_check(200)", -1, &check, nullptr);
    QStringList problems;
    while (step == SQLITE_OK || step == SQLITE_ROW) {
        step = sqlite3_step(check);
        if (step == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
            if (line != QLatin1String("ok"))
                problems << line;
        }
    }
    sqlite3_finalize(check);
    if (step == SQLITE_BUSY || step == SQLITE_LOCKED) {
        result.Status = tvsIncomplete;
        result.Findings << finding(step, 1, QStringLiteral("Tabela jest używana przez inny program"));
    } else if (step != SQLITE_DONE) {
        // The definition was read in the first stage, so an error that stops the check counts as
        // damage a rebuild may get past.
        result.Status = tvsRepairable;
        result.Findings << finding(step, 2, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    for (const QString& problem : problems)
        result.Findings << finding(SQLITE_CORRUPT, 2, problem);
    // Raises the status only from tvsNoErrors: a check cut short by a lock stays tvsIncomplete,
    // even with problems already listed.
    if (!problems.isEmpty() && result.Status == tvsNoErrors)
        result.Status = tvsRepairable;
    report(progress, 100);
    return result;
}

namespace {

// One rebuild of one file. The steps share m_source, the open damaged file, and m_columns, so
// definition() must run before copyRows(). run() closes m_source before the swap, and no later
// step may read it.
class Rebuild {
public:
    Rebuild(const QString& path, const TableUtilityProgress& progress) : m_path(path), m_progress(progress) {}

    TableRebuildResult run()
    {
        report(m_progress, 0);
        m_source = openForCheck(m_path);
        if (!m_source)
            throw Exception(what() + QStringLiteral(": nie można otworzyć pliku"));
        Closer sourceCloser{m_source};
        const QString createSql = definition();
        // Counted before the copy. When the damage stops the count, -1 makes RowsLost -1 and keeps
        // copyRows from reporting progress.
        const qint64 expected = scalar(m_source, "SELECT count(*) FROM records", -1);
        // SQLite keeps sqlite_sequence only where a table uses AUTOINCREMENT. Without it the query
        // fails, and 0 means there is no counter to carry.
        const qint64 sequence = scalar(m_source, "SELECT seq FROM sqlite_sequence WHERE name = 'records'", 0);
        // The copy lies beside the table because a rename cannot cross file systems; the random
        // part keeps its name apart from other files.
        const QString temporary = m_path + QStringLiteral(".")
            + QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".rebuild");
        TableRebuildResult result;
        try {
            {
                // The definition, rows, key counter and protection go into one transaction. The
                // inner block destroys the connection before swapIn, so the rename moves a
                // finished file.
                Connection fresh(temporary, Connection::Mode::Create);
                execute(fresh.db(), QStringLiteral("BEGIN"), what());
                execute(fresh.db(), createSql, what());
                result.RowsCopied = copyRows(fresh.db(), expected);
                keepKeysUnused(fresh.db(), sequence);
                carryProtection(fresh.db());
                execute(fresh.db(), QStringLiteral("COMMIT"), what());
            }
            sqlite3_close(m_source);
            sourceCloser.db = nullptr;
            result.BackupPath = swapIn(temporary);
        } catch (...) {
            // Whatever step failed, the unfinished copy and its journal are removed before the
            // exception travels on.
            QFile::remove(temporary);
            QFile::remove(temporary + QStringLiteral("-journal"));
            throw;
        }
        // 1000 rows counted and 990 copied give 10. A damaged file can also count too few: 100
        // counted and 103 copied give 0, not -3.
        result.RowsLost = expected < 0 ? -1 : int(std::max<qint64>(0, expected - result.RowsCopied));
        report(m_progress, 100);
        return result;
    }

private:
    QString what() const { return QStringLiteral("Błąd przebudowy tabeli ") + m_path; }

    QString definition()
    {
        sqlite3_stmt* statement = nullptr;
        QString sql;
        // A statement is stepped only if it was prepared. On any failure sql stays empty and the
        // throw below follows; finalizing null does nothing.
        if (sqlite3_prepare_v2(m_source, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'records'", -1,
                               &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        if (sql.isEmpty())
            throw Exception(what() + QStringLiteral(": nie można odczytać definicji tabeli"));
        int columns = 0;
        if (readDefinition(m_source, columns) != SQLITE_OK || columns == 0)
            throw Exception(what() + QStringLiteral(": nie można odczytać definicji tabeli"));
        m_columns = columns;
        return sql;
    }

    // Gives the first column of the first row, or fallback when the query fails or finds no row,
    // so damage does not throw here. An SQL NULL is read as 0.
    static qint64 scalar(sqlite3* db, const char* sql, qint64 fallback)
    {
        sqlite3_stmt* statement = nullptr;
        qint64 value = fallback;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

    // Reads rows in key order; past a damaged stretch it seeks ever further ahead until rows
    // read again or the keys run out.
    int copyRows(sqlite3* target, qint64 expected)
    {
        // Values are bound by position, so there must be one placeholder per column: three columns
        // give VALUES (?,?,?).
        QStringList placeholders;
        for (int i = 0; i < m_columns; ++i)
            placeholders << QStringLiteral("?");
        Statement insert(target, QStringLiteral("INSERT INTO records VALUES (") + placeholders.join(',') + ')');
        sqlite3_stmt* read = nullptr;
        // The rowid comes first in the result, which puts table column c at result column c + 1.
        // Parameters count from 1, so both sides of the bind below use c + 1. The key limit as a
        // parameter lets the same statement start again further on.
        check(m_source,
              sqlite3_prepare_v2(m_source, "SELECT rowid, * FROM records WHERE rowid > ? ORDER BY rowid", -1, &read,
                                 nullptr),
              what());
        const qint64 lastKey = scalar(m_source, "SELECT max(rowid) FROM records", std::numeric_limits<qint32>::max());
        // The lowest 64-bit value lets the first pass read negative keys too, and marks below that
        // no row has been read yet.
        qint64 after = std::numeric_limits<qint64>::min();
        qint64 skip = 1;
        int copied = 0;
        // The cap is needed because skip falls back to 1 after each readable row, so a file with
        // many damaged stretches could take very many passes.
        for (int attempts = 0; attempts < 200; ++attempts) {
            sqlite3_bind_int64(read, 1, after);
            int rc;
            while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
                after = sqlite3_column_int64(read, 0);
                for (int c = 0; c < m_columns; ++c)
                    sqlite3_bind_value(insert.get(), c + 1, sqlite3_column_value(read, c + 1));
                insert.step();
                insert.reset();
                ++copied;
                skip = 1;
                // Copying fills 5 to 95 percent: 512 of 1000 rows give 5 + 46 = 51. The limit of
                // 95 holds when more rows turn up than were counted.
                if (expected > 0 && copied % 256 == 0)
                    report(m_progress, int(std::min<qint64>(95, 5 + copied * 90 / expected)));
            }
            // A statement has to be reset before its parameter can be bound again.
            sqlite3_reset(read);
            if (rc == SQLITE_DONE)
                break;
            // With nothing read so far the search moves on to key 0, instead of creeping up from
            // the lowest value.
            if (after == std::numeric_limits<qint64>::min())
                after = 0;
            if (after >= lastKey)
                break;
            // When reading stops after key 100, the next passes ask for keys above 101, 103, 107
            // and 115. Doubling crosses a long stretch in few passes, at the price that keys
            // jumped over are not tried.
            after += skip;
            skip *= 2;
        }
        sqlite3_finalize(read);
        return copied;
    }

    void keepKeysUnused(sqlite3* target, qint64 sequence)
    {
        // Inserting rows moves an AUTOINCREMENT counter only to the highest key copied. If the old
        // counter stood at 500 and the last key copied is 480, the next row would get 481, a key
        // that may have been used before; writing 500 makes it 501.
        const qint64 stored = scalar(target, "SELECT seq FROM sqlite_sequence WHERE name = 'records'", -1);
        // With no counter on either side nothing is written, so sqlite_sequence is not touched in
        // a file that may not have it.
        if (stored < 0 && sequence <= 0)
            return;
        if (stored < 0)
            execute(target,
                    QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('records', %1)").arg(sequence),
                    what());
        else if (sequence > stored)
            execute(target, QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = 'records'").arg(sequence),
                    what());
    }

    void carryProtection(sqlite3* target)
    {
        sqlite3_stmt* statement = nullptr;
        const int rc =
            sqlite3_prepare_v2(m_source, "SELECT salt, verifier, rounds FROM protection", -1, &statement, nullptr);
        const bool hadTable = rc == SQLITE_OK;
        // The prepare fails both when there is no protection table and when the schema is damaged.
        // Only SQLITE_CORRUPT counts as protection lost, so an unprotected table stays
        // unprotected.
        const bool unreadable = rc != SQLITE_OK && sqlite3_errcode(m_source) == SQLITE_CORRUPT;
        bool copied = false;
        if (hadTable && sqlite3_step(statement) == SQLITE_ROW) {
            // The table is made only once a row has been read, so writeProtection below never runs
            // after this statement.
            execute(target, QStringLiteral("CREATE TABLE protection (salt BLOB, verifier BLOB, rounds BLOB)"), what());
            Statement insert(target, QStringLiteral("INSERT INTO protection VALUES (?, ?, ?)"));
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_value(insert.get(), c + 1, sqlite3_column_value(statement, c));
            insert.step();
            copied = true;
        }
        sqlite3_finalize(statement);
        // A protected table whose verifier was lost is protected again with this installation's setting.
        if (!copied && (hadTable || unreadable))
            writeProtection(target, tableMasterPassword());
    }

    // Keeps the old file under a backup name no earlier backup holds, then renames the fresh one over it.
    QString swapIn(const QString& temporary)
    {
        const QByteArray source = QFile::encodeName(m_path);
        for (int n = 1; n < 1000; ++n) {
            const QString backup = m_path + QStringLiteral(".bak") + (n == 1 ? QString() : QString::number(n));
            // A hard link is made only when the name is free, so no backup is ever overwritten.
            if (::link(source.constData(), QFile::encodeName(backup).constData()) != 0) {
                // EEXIST alone means that the next number should be tried, from .bak and .bak2 up
                // to .bak999. Other errors fall through to a plain copy, which also refuses an
                // existing target.
                if (errno == EEXIST)
                    continue;
                if (!QFile::copy(m_path, backup)) // a file system without hard links
                    throw Exception(what() + QStringLiteral(": nie można zapisać kopii ") + backup);
            }
            // The rename replaces the path in one step, so others see either the old file or the
            // fresh one. If it fails, the path still names the old file and the backup just made
            // is taken away again.
            if (std::rename(QFile::encodeName(temporary).constData(), source.constData()) != 0) {
                QFile::remove(backup);
                throw Exception(what() + QStringLiteral(": nie można podmienić pliku"));
            }
            noteChange(m_path);
            return backup;
        }
        throw Exception(what() + QStringLiteral(": zbyt wiele kopii zapasowych"));
    }

    QString m_path;
    TableUtilityProgress m_progress;
    sqlite3* m_source = nullptr;
    int m_columns = 0;
};

} // namespace

TableRebuildResult rebuildTable(const QString& path, const TableUtilityProgress& progress)
{
    return Rebuild(path, progress).run();
}

void compactTable(const QString& path)
{
    const QString what = QStringLiteral("Błąd porządkowania tabeli ") + path;
    releaseHeldReads();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        throw Exception(what);
    }
    Closer closer{db};
    // SQLite must know the collations that the schema names before it can write an index sorted by
    // them.
    registerPolishCollation(db);
    // A table of a staging folder is written anew without syncs, as its other writes are.
    if (inStagingFolder(path))
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    const QString temporary = path + QStringLiteral(".compact");
    // VACUUM INTO refuses a target that already has content, so a leftover of an interrupted run
    // goes first. The name is fixed, so two compactions of one table must not overlap.
    QFile::remove(temporary);
    try {
        Statement vacuum(db, QStringLiteral("VACUUM INTO ?"));
        vacuum.bindVariant(1, temporary);
        vacuum.step();
    } catch (const Exception& e) {
        QFile::remove(temporary);
        throw Exception(what + QStringLiteral(": ") + e.Message());
    }
    // The connection still has the old file open. POSIX allows the rename all the same, and the
    // old data is freed when the last handle on it closes.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        throw Exception(what + QStringLiteral(": nie można podmienić pliku"));
    }
    noteChange(path);
}
