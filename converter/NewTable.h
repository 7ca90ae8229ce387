#pragma once

#include "platform/db/Table.h"

#include <QString>

#include <optional>

class TDBSession;
class TKonwersja;

// A table of the converted data that one converter fills in one transaction. The session was
// made by the caller in the staging folder; one that did not open raises the converter's
// access text ("<name>: Brak dostępu do baz") as a bare error.
class NewTable {
public:
    NewTable(TDBSession& session, const QString& accessError);
    NewTable(const NewTable&) = delete;
    NewTable& operator=(const NewTable&) = delete;

    TTable& table() { return m_table; }
    void append() { m_table.Append(); }
    TField* field(const QString& column) { return m_table.FieldByName(column); }
    bool has(const QString& column) { return m_table.FindField(column) != nullptr; }
    // Posts the row and gives its new key.
    int post(const QString& keyColumn);
    // Makes the rows durable and tells the run that the table is written.
    void commit(TKonwersja& conversion);

private:
    TTable& m_table;
    std::optional<TableTransaction> m_transaction;
};

// The bare error of a converter whose tables cannot be opened.
[[noreturn]] void RaiseAccessError(const QString& converter);
