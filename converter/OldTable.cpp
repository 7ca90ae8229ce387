#include "converter/OldTable.h"

#include <exception>

OldTable::OldTable(const QString& folder, const QString& name)
{
    m_table.SetDirectory(folder);
    m_table.SetTableName(name);
    m_exists = m_table.Exists();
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

int OldTable::integer(const QString& column)
{
    TField* f = field(column);
    return f ? f->AsInteger() : 0;
}

double OldTable::real(const QString& column)
{
    TField* f = field(column);
    return f ? f->AsFloat() : 0.0;
}

bool OldTable::flag(const QString& column)
{
    TField* f = field(column);
    return f ? f->AsBoolean() : false;
}

QString OldTable::text(const QString& column)
{
    TField* f = field(column);
    return f ? f->AsString() : QString();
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
    TField* f = field(column);
    if (!f)
        return QStringLiteral("0");
    return f->IsNull() ? QString() : QString::number(f->AsInteger());
}
