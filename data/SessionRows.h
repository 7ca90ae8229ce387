#pragma once

#include "data/DBSession.h"
#include "platform/db/Table.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Small shared steps of the session operations.
namespace SessionRows {

// Leaves a half-made append or edit so the cursor can go on after a failed write.
inline void cancelPending(TTable* table)
{
    if (table && (table->State() == dsEdit || table->State() == dsInsert))
        table->Cancel();
}

// "<column> = <id>", the filter and locate condition of the sessions.
inline QString equals(const QString& column, int id)
{
    return column + QStringLiteral(" = ") + QString::number(id);
}

// Goes to the first row and locates the row whose column equals id.
inline bool locateFromFirst(TTable* table, const QString& column, int id)
{
    table->First();
    return table->Locate(column, id);
}

// The guard of an operation on the rows of one key: the session open, the key above 0 and
// the table active; kind names the operation in the closed-table text ("usuwania", ...).
inline void requireKeyAndTable(const TDBSession& session, const QString& operation, int key,
                               const QString& kind)
{
    if (!session.Opened)
        TDBSession::Fail(operation, TDBSession::ReasonNotOpened());
    if (key <= 0)
        TDBSession::Fail(operation, TDBSession::ReasonBadArguments());
    if (!session.Table || !session.Table->Active())
        TDBSession::Fail(operation, TDBSession::ReasonTableClosed(kind));
}

// Takes a filter off; true when the whole table then has rows.
inline bool wholeTableHasRows(TTable* table)
{
    if (table->Filtered()) {
        table->SetFiltered(false);
        table->SetFilter(QString());
    }
    return table->RecordCount() > 0;
}

// Locates the row whose column equals id from the first row; a missing one fails operation.
inline void locateOrFail(TTable* table, const QString& operation, const QString& column, int id)
{
    if (!locateFromFirst(table, column, id))
        TDBSession::Fail(operation, TDBSession::ReasonNotFound(column, id));
}

// Deletes every row of the table whose columns hold the values.
inline void deleteEveryMatch(TTable* table, const QStringList& columns, const QVariantList& values)
{
    table->First();
    while (table->Locate(columns, values))
        table->Delete();
}

inline void deleteEveryMatch(TTable* table, const QString& column, int id)
{
    table->First();
    while (table->Locate(column, id))
        table->Delete();
}

// A session that a cascade needs must be open before the owning row goes; otherwise the
// cascade's own not-opened failure is raised and nothing is deleted.
inline void requireOpened(const TDBSession* session, const QString& operation)
{
    if (!session || !session->Opened)
        TDBSession::Fail(operation, TDBSession::ReasonNotOpened());
}

// Cuts a text to the width of its fixed column.
inline QString cut(const QString& text, int width)
{
    return text.size() > width ? text.left(width) : text;
}

} // namespace SessionRows
