#pragma once

#include "data/DBSession.h"
#include "platform/db/Table.h"

#include <QString>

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
