#pragma once

#include "data/DBSession.h"
#include "data/SessionRows.h"
#include "data/Tablica.h"

#include <QString>

// The shared steps of the five sessions of the measurement register; their failure texts
// name the session class and the operation: "Błąd TKartaSession->WriteData: ...".
namespace RegisterRows {

inline QString operation(const QString& className, const char* name)
{
    return className + QStringLiteral("->") + QLatin1String(name);
}

inline void checkOpened(const TDBSession& session, const QString& className, const char* name)
{
    if (!session.Opened)
        TDBSession::Fail(operation(className, name), TDBSession::ReasonNotOpened());
}

inline void checkActiveForDelete(const TDBSession& session, const QString& className,
                                 const char* name)
{
    if (!session.Table || !session.Table->Active())
        TDBSession::Fail(operation(className, name),
                         TDBSession::ReasonTableClosed(QStringLiteral("usuwania")));
}

// Deletes every row whose parent column is parentKey; deleteChildren(key) runs first for each.
template <typename DeleteChildren>
void deleteByParent(TDBSession& session, const QString& className, const QString& parentColumn,
                    const QString& keyColumn, int parentKey, DeleteChildren deleteChildren)
{
    checkOpened(session, className, "DeleteDataByParent");
    if (parentKey <= 0)
        return;
    checkActiveForDelete(session, className, "DeleteDataByParent");
    TTable* table = session.Table;
    table->SetFilter(SessionRows::equals(parentColumn, parentKey));
    table->SetFiltered(true);
    const int n = table->RecordCount();
    table->First();
    for (int i = 0; i < n; ++i) {
        deleteChildren(table->FieldByName(keyColumn)->AsInteger());
        table->Delete();
    }
}

// The records of one parent, each read by the session's GetData; the filter is left off.
template <typename Record, typename Session>
TTablica<Record>* getAllByParent(Session& session, const QString& parentColumn, int parentKey)
{
    TTable* table = session.Table;
    table->SetFiltered(false);
    table->SetFilter(SessionRows::equals(parentColumn, parentKey));
    table->SetFiltered(true);
    table->First();
    auto* all = new TTablica<Record>(table->RecordCount());
    for (int i = 0; i < all->Count; ++i)
        session.GetData(*all->Items[i]);
    table->SetFiltered(false);
    return all;
}

// Writes every non-null element; false when any single write failed.
template <typename Record, typename Session>
bool writeAll(Session& session, const QString& className, TTablica<Record>* all)
{
    checkOpened(session, className, "WriteAllData");
    if (!all || !session.Table || !session.Table->Active())
        return false;
    bool result = true;
    for (int i = 0; i < all->Count; ++i) {
        if (Record* record = all->Get(i))
            result = session.WriteData(*record) && result;
    }
    return result;
}

// Puts the parent's key into every non-null child and writes them through the child session.
// A child write that failed makes the parent's write fail too.
template <typename Record, typename ChildSession>
bool writeChildren(ChildSession* child, TTablica<Record>* children, int parentKey,
                   int Record::*parentMember)
{
    if (!children)
        return true;
    for (int i = 0; i < children->Count; ++i) {
        if (Record* record = children->Get(i))
            record->*parentMember = parentKey;
    }
    return child ? child->WriteAllData(children) : true;
}

} // namespace RegisterRows
