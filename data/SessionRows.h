#pragma once

#include "data/DBSession.h"
#include "data/Tablica.h"
#include "platform/db/Table.h"
#include "platform/system/Exception.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Small shared steps of the session operations.
namespace SessionRows {

// The rows of a whole table grouped by their parent key, each group in table order: what a
// read of one parent's rows gives, for every parent, without a query per parent. A group taken
// is handed over; what is never taken is freed with this.
template <typename Record>
class GroupedRows {
public:
    using Rows = std::vector<std::unique_ptr<Record>>;

    // The parent's rows as a new set, empty when it has none.
    TTablica<Record>* take(int parentKey)
    {
        auto* set = new TTablica<Record>();
        const auto found = m_groups.find(parentKey);
        if (found == m_groups.end())
            return set;
        Rows& rows = found->second;
        set->Items = new Record*[rows.size()];
        for (std::size_t i = 0; i < rows.size(); ++i)
            set->Items[i] = rows[i].release();
        set->Count = int(rows.size());
        m_groups.erase(found);
        return set;
    }

    void add(int parentKey, std::unique_ptr<Record> record) { m_groups[parentKey].push_back(std::move(record)); }
    auto begin() { return m_groups.begin(); }
    auto end() { return m_groups.end(); }

private:
    std::unordered_map<int, Rows> m_groups;
};

// Every row of the table, unfiltered, read by readRow (which moves to the next row) and grouped
// by the record's parent member.
template <typename Record, typename ReadRow>
GroupedRows<Record> readGrouped(TTable* table, int Record::*parentMember, ReadRow readRow)
{
    table->SetFiltered(false);
    table->First();
    GroupedRows<Record> grouped;
    const int n = table->RecordCount();
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<Record> record;
        if constexpr (std::is_constructible_v<Record, WithoutChildren>)
            record = std::make_unique<Record>(WithoutChildren{}); // the read hands it its children
        else
            record = std::make_unique<Record>();
        readRow(*record);
        const int parentKey = (*record).*parentMember;
        grouped.add(parentKey, std::move(record));
    }
    return grouped;
}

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

inline bool tableActive(const TDBSession& session)
{
    return session.Table && session.Table->Active();
}

// A session that opened and whose table is active, as a step of another operation needs it.
inline bool ready(const TDBSession& session)
{
    return session.Opened && tableActive(session);
}

// Puts a write on its row: a new row for a key of 0 or less, else the located row in edit.
// False when the key is missing.
inline bool appendOrEdit(TTable* table, const QString& keyColumn, int key)
{
    if (key <= 0) {
        table->Append();
        return true;
    }
    if (!locateFromFirst(table, keyColumn, key))
        return false;
    table->Edit();
    return true;
}

// Runs action; false when it threw an Exception.
template <typename Action>
bool succeeds(Action action)
{
    try {
        action();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

// A key of 0 or less appends a row, hands its new key back and moves on; else the located
// row is rewritten, and a missing key counts as written. A failed write is cancelled and
// answers false.
template <typename SetColumns>
bool writeAtKey(TTable* table, const QString& keyColumn, int& key, SetColumns setColumns)
{
    if (key <= 0) {
        const bool result = succeeds([&] {
            table->Append();
            setColumns();
            table->Post();
            key = table->FieldByName(keyColumn)->AsInteger();
        });
        if (!result)
            cancelPending(table);
        table->Next();
        return result;
    }
    if (!locateFromFirst(table, keyColumn, key))
        return true;
    if (succeeds([&] {
            table->Edit();
            setColumns();
            table->Post();
        }))
        return true;
    cancelPending(table);
    return false;
}

// A key of 0 or less reads the current row and moves on; else the located row is read, and
// a missing key reads nothing and answers true. read() answers false when it failed.
template <typename Read>
bool readAtKey(TTable* table, const QString& keyColumn, int key, Read read)
{
    if (key <= 0) {
        const bool result = read();
        table->Next();
        return result;
    }
    return !locateFromFirst(table, keyColumn, key) || read();
}

// A session that a cascade needs must be open before the owning row goes; otherwise the
// cascade's own not-opened failure is raised and nothing is deleted.
inline void requireOpened(const TDBSession* session, const QString& operation)
{
    if (!session || !session->Opened)
        TDBSession::Fail(operation, TDBSession::ReasonNotOpened());
}

// The guard of an operation on the table: the session open and the table active; kind names
// the operation in the closed-table text ("usuwania", "odczytu", ...).
inline void requireTable(const TDBSession& session, const QString& operation, const QString& kind)
{
    requireOpened(&session, operation);
    if (!tableActive(session))
        TDBSession::Fail(operation, TDBSession::ReasonTableClosed(kind));
}

// requireTable for the rows of one key, which must be above 0.
inline void requireKeyAndTable(const TDBSession& session, const QString& operation, int key, const QString& kind)
{
    requireOpened(&session, operation);
    if (key <= 0)
        TDBSession::Fail(operation, TDBSession::ReasonBadArguments());
    requireTable(session, operation, kind);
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

// Stays on the current row when it is the row of id, else locates it; a missing one fails
// operation.
inline void goToRowOrFail(TTable* table, const QString& operation, const QString& column, int id)
{
    const bool onRow = !table->Eof() && table->FieldByName(column)->AsInteger() == id;
    if (!onRow)
        locateOrFail(table, operation, column, id);
}

// Deletes every row of the current view; answers how many there were.
inline int deleteView(TTable* table)
{
    const int n = table->RecordCount();
    table->First();
    for (int i = 0; i < n; ++i)
        table->Delete();
    return n;
}

// Rewrites every row of the current view through setColumns().
template <typename SetColumns>
void editView(TTable* table, SetColumns setColumns)
{
    const int n = table->RecordCount();
    table->First();
    for (int i = 0; i < n; ++i) {
        table->Edit();
        setColumns();
        table->Post();
        table->Next();
    }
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

// Drops the list and puts what read() gives in its place; when read() throws, no list is left.
template <typename List, typename Read>
void replaceList(List*& list, Read read)
{
    delete list;
    list = nullptr;
    list = read();
}

// Puts the parent's key into every non-null element of a child list.
template <typename Record>
void setParentKey(TTablica<Record>* children, int parentKey, int Record::*parentMember)
{
    for (int i = 0; i < children->Count; ++i) {
        if (Record* record = children->Get(i))
            record->*parentMember = parentKey;
    }
}

// Cuts a text to the width of its fixed column.
inline QString cut(const QString& text, int width)
{
    return text.size() > width ? text.left(width) : text;
}

} // namespace SessionRows
