/*
 * Fills one table inside one transaction, refusing a session whose table is not open.
 */
#include "converter/NewTable.h"

#include "converter/Unit1.h"
#include "data/DBSession.h"
#include "platform/system/Exception.h"

namespace {

TTable& openedTable(TDBSession& session, const QString& accessError)
{
    if (!session.Opened || !session.Table || !session.Table->Active())
        throw PlainError(accessError);
    return *session.Table;
}

} // namespace

// The table reference is bound first, so a session that is not open throws before a transaction
// begins.
NewTable::NewTable(TDBSession& session, const QString& accessError) : m_table(openedTable(session, accessError))
{
    m_transaction.emplace(m_table);
}

int NewTable::post(const QString& keyColumn)
{
    m_table.Post();
    return m_table.FieldByName(keyColumn)->AsInteger();
}

void NewTable::commit(TKonwersja& conversion)
{
    // Call commit once: the reset below leaves m_transaction empty.
    m_transaction->Commit();
    m_transaction.reset();
    conversion.TableWritten(m_table.TableName());
}

void RaiseAccessError(const QString& converter)
{
    throw PlainError(converter + QStringLiteral(": Brak dostępu do baz"));
}
