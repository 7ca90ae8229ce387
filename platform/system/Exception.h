#pragma once

#include <QString>

#include <stdexcept>

// The error that the data layer and the windows throw and catch around every command:
// a Polish message text such as "Błąd GetNazwaOpis: Błędne parametry wejściowe".
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// A bare text error. Deliberately not an Exception: handlers that catch only Exception let it pass
// to the caller unchanged (the tree loader, the node table and the integrity checks raise it).
class PlainError : public std::runtime_error {
public:
    explicit PlainError(const QString& text);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The text of the failure being handled, for a catch (...) to show: an Exception's message,
// a PlainError's text, and a Polish word for anything else.
QString currentExceptionText();
