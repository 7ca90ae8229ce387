#pragma once

#include <QString>
#include <QStringList>

namespace tablestore {

// A local-SQL text made ready for SQLite: each table name (bare, quoted 'Zagr_5.db' or with
// its extension Firma.DB) is resolved ignoring case to a file of the folder and replaced by the
// records table of an attached schema s0, s1, ...; a number run into the next word is split
// ("= 5order by"); text in ORDER BY sorts in Polish collation; the column types of
// ALTER TABLE ... ADD become the table layer's own.
struct LocalSql {
    QString sql;
    QStringList files; // full paths; files[i] is attached as "s<i>"
};

// Throws Exception naming a table name that matches no file of folder.
LocalSql translateLocalSql(const QString& text, const QString& folder);

} // namespace tablestore
