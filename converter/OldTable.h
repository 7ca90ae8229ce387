#pragma once

#include "platform/db/Table.h"

#include <QString>

#include <optional>

// A table of the old data read from its first row to its last in key order, never changed:
// a missing file reads as an empty table and a missing column as 0, 0.0, false or empty text.
class OldTable {
public:
    OldTable(const QString& folder, const QString& name);

    bool exists() const { return m_exists; }
    QString name() const { return m_table.TableName(); }
    bool atEnd() const { return !m_exists || m_table.Eof(); }
    void next() { m_table.Next(); }
    bool has(const QString& column);

    int integer(const QString& column);
    double real(const QString& column);
    bool flag(const QString& column);
    QString text(const QString& column);
    // A text whose read fails (a damaged memo) as no value, for the converters that guard it.
    std::optional<QString> guardedText(const QString& column);
    // The column as an id map key: its value as decimal text, empty without a value.
    QString keyText(const QString& column);

    // The column's field, null when the column or the table is missing; it stays valid for
    // every row, so a copy of many rows looks it up once and reads it through the readers below.
    TField* field(const QString& column);
    static int integerOf(const TField* field);
    static double realOf(const TField* field);
    static bool flagOf(const TField* field);
    static QString textOf(const TField* field);
    static QString keyTextOf(const TField* field);

private:
    TTable m_table;
    bool m_exists = false;
};
