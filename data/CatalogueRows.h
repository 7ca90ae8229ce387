#pragma once

#include "data/DBSession.h"
#include "data/SessionRows.h"
#include "data/Tablica.h"
#include "platform/db/Table.h"

#include <QString>

// The shared steps of the catalogue-style sessions (categories, documents, their links,
// profile descriptions, assessment labels): each session gives its SetFields and ReadFields.
namespace CatalogueRows {

// Key above 0: located from the first row and read when found; else the current row.
template <typename Session, typename Record>
void getData(Session* session, TTable* table, Record* record, const QString& keyColumn, int key)
{
    if (!record)
        return;
    if (key > 0) {
        table->First();
        if (table->Locate(keyColumn, key))
            session->ReadFields(record);
        return;
    }
    session->ReadFields(record);
}

// One element per row of the current view, each read by the session's GetData.
template <typename Record, typename Session>
TTablica<Record>* getAll(Session* session, TTable* table)
{
    auto* all = new TTablica<Record>(table->RecordCount());
    table->First();
    for (int i = 0; i < all->Count; ++i)
        session->GetData(all->Items[i]);
    return all;
}

// getAll over a filter; the caller's filter text is put back and filtering switched off.
template <typename Record, typename Session>
TTablica<Record>* getAllFiltered(Session* session, TTable* table, const QString& filter)
{
    const QString kept = table->Filter();
    table->SetFilter(filter);
    table->SetFiltered(true);
    TTablica<Record>* all = getAll<Record>(session, table);
    table->SetFilter(kept);
    table->SetFiltered(false);
    return all;
}

// Key above 0: the located row is rewritten (a missing key changes nothing); else appended
// and the new key handed to storeKey.
template <typename Session, typename Record, typename StoreKey>
void writeData(Session* session, TTable* table, Record* record, const QString& keyColumn, int key, StoreKey storeKey)
{
    if (!record)
        return;
    if (key > 0) {
        table->First();
        if (!table->Locate(keyColumn, key))
            return;
        table->Edit();
        session->SetFields(record);
        table->Post();
        return;
    }
    table->Append();
    session->SetFields(record);
    table->Post();
    storeKey(table->FieldByName(keyColumn)->AsInteger());
}

template <typename Session, typename Record>
void writeAll(Session* session, TTable* table, TTablica<Record>* all)
{
    if (!all)
        return;
    table->First();
    for (int i = 0; i < all->Count; ++i)
        session->WriteData(all->Items[i]);
}

// Deletes every row of the filter, which stays on; a session that is not open throws.
inline void deleteFiltered(TDBSession* session, const QString& operation, const QString& filter)
{
    SessionRows::requireOpened(session, operation);
    if (!SessionRows::tableActive(*session))
        return;
    TTable* table = session->Table;
    table->SetFilter(filter);
    table->SetFiltered(true);
    SessionRows::deleteView(table);
}

} // namespace CatalogueRows
