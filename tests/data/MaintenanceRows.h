#pragma once

#include "data/DBSession.h"

#include <QVariant>

#include <initializer_list>
#include <utility>

// Appends one row to a session's table; the values keep their types (int, double, text).
inline void addRow(TDBSession& session, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    TTable* table = session.Table;
    table->Append();
    for (const auto& [name, value] : values) {
        TField* field = table->FieldByName(name);
        if (value.typeId() == QMetaType::Double)
            field->SetAsFloat(value.toDouble());
        else if (value.typeId() == QMetaType::QString)
            field->SetAsString(value.toString());
        else
            field->SetAsInteger(value.toInt());
    }
    table->Post();
}

// The values of one integer column in table order.
inline QList<int> columnValues(TDBSession& session, const QString& column)
{
    QList<int> values;
    TTable* table = session.Table;
    table->SetFiltered(false);
    for (table->First(); !table->Eof(); table->Next())
        values.append(table->FieldByName(column)->AsInteger());
    return values;
}
