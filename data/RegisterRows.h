#pragma once

#include "data/DBSession.h"
#include "data/SessionRows.h"
#include "data/Tablica.h"

#include <QString>

// The shared steps of the five sessions of the measurement register; their failure texts
// name the session class and the operation: "Błąd TKartaSession->WriteData: ...".
namespace RegisterRows {

using SessionRows::tableActive;

inline QString operation(const QString& className, const char* name)
{
    return className + QStringLiteral("->") + QLatin1String(name);
}

inline void checkOpened(const TDBSession& session, const QString& className, const char* name)
{
    if (!session.Opened)
        TDBSession::Fail(operation(className, name), TDBSession::ReasonNotOpened());
}

inline void checkActiveForDelete(const TDBSession& session, const QString& className, const char* name)
{
    if (!tableActive(session))
        TDBSession::Fail(operation(className, name), TDBSession::ReasonTableClosed(QStringLiteral("usuwania")));
}

// Puts a WriteData on its row: appended for a key of 0 or less, else the located row in
// edit. False when the table is closed or the key is missing.
inline bool startWrite(TDBSession& session, const QString& className, const QString& keyColumn, int key)
{
    checkOpened(session, className, "WriteData");
    return tableActive(session) && SessionRows::appendOrEdit(session.Table, keyColumn, key);
}

// Puts a GetData on its row: the located one for a key above 0, else the current one.
inline bool startRead(TDBSession& session, const QString& className, const QString& keyColumn, int key)
{
    checkOpened(session, className, "GetData");
    if (!tableActive(session))
        return false;
    return key <= 0 || SessionRows::locateFromFirst(session.Table, keyColumn, key);
}

// Deletes the row of key after the session's cascade check and deleteChildren(key);
// a key of 0 or less or a missing key deletes nothing.
template <typename Session, typename DeleteChildren>
void deleteRow(Session& session, const QString& className, const QString& keyColumn, int key,
               DeleteChildren deleteChildren)
{
    checkOpened(session, className, "DeleteData");
    if (key <= 0)
        return;
    checkActiveForDelete(session, className, "DeleteData");
    if (!SessionRows::locateFromFirst(session.Table, keyColumn, key))
        return;
    session.CheckCascade();
    deleteChildren(key);
    session.Table->Delete();
}

// The deleteChildren step of a session with one child session (which may be missing).
template <typename ChildSession>
auto childDeleter(ChildSession* child)
{
    return [child](int key) {
        if (child)
            child->DeleteDataByParent(key);
    };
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

// DeleteDataByParent of a session with one Child session: the cascade is checked first.
template <typename Session>
void deleteByParentWithChild(Session& session, const QString& className, const QString& parentColumn,
                             const QString& keyColumn, int parentKey)
{
    if (session.Opened && parentKey > 0)
        session.CheckCascade();
    deleteByParent(session, className, parentColumn, keyColumn, parentKey, childDeleter(session.Child));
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

// GetAllData of a child session: nothing for a parent without a key or a closed table.
template <typename Record, typename Session>
TTablica<Record>* getAllOfParent(Session& session, const QString& className, const QString& parentColumn, int parentKey)
{
    checkOpened(session, className, "GetAllData");
    if (parentKey <= 0 || !tableActive(session))
        return nullptr;
    return getAllByParent<Record>(session, parentColumn, parentKey);
}

// Replaces a record's child list by what the child session reads for it; no child session
// leaves the list as it is.
template <typename ChildSession, typename Parent, typename Children>
void readChildren(ChildSession* child, const Parent& parent, Children*& children)
{
    if (child)
        SessionRows::replaceList(children, [&] { return child->GetAllData(parent); });
}

// Writes every non-null element; false when any single write failed.
template <typename Record, typename Session>
bool writeAll(Session& session, const QString& className, TTablica<Record>* all)
{
    checkOpened(session, className, "WriteAllData");
    if (!all || !tableActive(session))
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
bool writeChildren(ChildSession* child, TTablica<Record>* children, int parentKey, int Record::*parentMember)
{
    if (!children)
        return true;
    SessionRows::setParentKey(children, parentKey, parentMember);
    return child ? child->WriteAllData(children) : true;
}

} // namespace RegisterRows
