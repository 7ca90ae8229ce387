#pragma once

#include <QList>
#include <QString>

#include <functional>

// Verification and rebuild of one table file, in place of the database engine's table utility.

// Statuses of a verification, as the physical integrity report tells them apart.
enum TableVerifyStatus {
    tvsNoErrors = 0,      // the file is whole
    tvsRepairable = 1,    // damage found; the definition is readable, so rebuildTable can salvage the rows
    tvsIncomplete = 2,    // the check could not run to its end (the file is in use)
    tvsNotRepairable = 3, // the table's definition itself is damaged
    tvsUnverifiable = 4,  // the file is no readable table at all
};

// One finding of a verification: the report writes code, level and message, TAB-separated.
struct TableVerifyFinding {
    int Code = 0;  // SQLite's result code that names the kind of damage (11: corrupt)
    int Level = 0; // 1 a warning, 2 an error
    QString Message;
};

struct TableVerifyResult {
    int Status = tvsNoErrors;
    QList<TableVerifyFinding> Findings;
};

struct TableRebuildResult {
    QString BackupPath; // the damaged file as it was, kept beside the table
    int RowsCopied = 0;
    int RowsLost = 0; // rows the damaged file counted that did not carry over; -1 when it could not count them
};

// Percent done, 0 to 100.
using TableUtilityProgress = std::function<void(int percent)>;

TableVerifyResult verifyTable(const QString& path, const TableUtilityProgress& progress = {});

// Copies every readable row, with its key, into a fresh file of the same definition and
// protection and puts it in place of path in one rename. The old file becomes the backup
// "<name>.bak", or "<name>.bak2", "<name>.bak3" ... when earlier backups exist; none is
// overwritten. Keys stay unused after a rebuild as before it. Throws Exception naming the file
// when the definition cannot be read or the fresh file cannot be written; the table is then
// left as it was.
TableRebuildResult rebuildTable(const QString& path, const TableUtilityProgress& progress = {});

// Writes the table file anew with its live rows alone, so that no byte of a deleted row or of a
// free page is left in it, and puts it in place of path in one rename. Throws Exception naming
// the file; the table is then left as it was.
void compactTable(const QString& path);
