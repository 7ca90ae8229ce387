#pragma once

#include <QString>
#include <QValidator>

#include <functional>

// What the number edits of the hazard editor and its calculators let through, typed or pasted.

// The digits of text, nothing else.
QString KeepDigits(const QString& text);
// The digits of text and its first decimal separator ("." and "," typed as it); with maxDecimals of 0 or more, at most
// that many digits after the separator.
QString KeepDecimal(const QString& text, QChar separator, int maxDecimals = -1);

// A validator that keeps what the filter keeps of a typed or pasted text.
class FilterValidator : public QValidator {
public:
    FilterValidator(std::function<QString(const QString&)> filter, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<QString(const QString&)> m_filter;
};

// The number edits of the PN-N-18002 tabs: digits and one separator, at most maxDecimals after
// it. An edit that would leave more is refused whole; a text the window writes itself stays.
class DecimalValidator : public QValidator {
public:
    DecimalValidator(QChar separator, int maxDecimals, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    QChar m_separator;
    int m_maxDecimals;
};
