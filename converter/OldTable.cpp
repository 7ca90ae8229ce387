/*
 * Opens an old table read-only and reads its columns, with a default in place of a missing one;
 * the readers by name pass the looked-up field to the static readers.
 */
#include "converter/OldTable.h"

#include <exception>

OldTable::OldTable(const QString& folder, const QString& name)
{
    m_table.SetDirectory(folder);
    m_table.SetTableName(name);
    m_exists = m_table.Exists();
    // Without the file nothing is opened: atEnd() is true at once and field() gives null.
    if (!m_exists)
        return;
    m_table.SetReadOnly(true);
    m_table.Open();
    m_table.First();
}

bool OldTable::has(const QString& column)
{
    return m_exists && m_table.FindField(column) != nullptr;
}

TField* OldTable::field(const QString& column)
{
    return m_exists ? m_table.FindField(column) : nullptr;
}

int OldTable::integerOf(const TField* field)
{
    return field ? field->AsInteger() : 0;
}

double OldTable::realOf(const TField* field)
{
    return field ? field->AsFloat() : 0.0;
}

bool OldTable::flagOf(const TField* field)
{
    return field ? field->AsBoolean() : false;
}

QString OldTable::textOf(const TField* field)
{
    return field ? field->AsString() : QString();
}

QString OldTable::keyTextOf(const TField* field)
{
    // A missing column gives the key "0", a column without a value an empty key, and the value 7
    // the key "7". CopyRows stores and looks up ids by this same text, so changing it here changes
    // both sides together.
    if (!field)
        return QStringLiteral("0");
    return field->IsNull() ? QString() : QString::number(field->AsInteger());
}

int OldTable::integer(const QString& column)
{
    return integerOf(field(column));
}

double OldTable::real(const QString& column)
{
    return realOf(field(column));
}

bool OldTable::flag(const QString& column)
{
    return flagOf(field(column));
}

QString OldTable::text(const QString& column)
{
    return textOf(field(column));
}

std::optional<QString> OldTable::guardedText(const QString& column)
{
    try {
        return text(column);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString OldTable::keyText(const QString& column)
{
    return keyTextOf(field(column));
}
