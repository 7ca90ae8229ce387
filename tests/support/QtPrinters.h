/*
 * Overloads GoogleTest's PrintTo for Qt strings, string lists and date-times, so a failed
 * comparison prints their text; the argument's type selects the overload.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt values in assertion failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join("|").toStdString() << ']';
}

inline void PrintTo(const QDateTime& value, std::ostream* out)
{
    *out << value.toString(Qt::ISODateWithMs).toStdString();
}
