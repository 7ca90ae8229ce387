/*
 * Reduces typed or pasted text to digits and, where allowed, one decimal separator. The two Keep
 * functions do the filtering; the validators apply it to the whole text of an edit, write the
 * result back and move the caret to match. Neither validator objects to an empty text.
 * DecimalValidator filters without a decimal limit, so that it can count surplus decimals and
 * refuse the edit.
 */
#include "hazards/EdycjaZagrInput.h"

#include "platform/system/NumberFormat.h"

#include <algorithm>

QString KeepDigits(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            kept += c;
    return kept;
}

QString KeepDecimal(const QString& text, QChar separator, int maxDecimals)
{
    QString kept;
    int decimals = -1; // -1 before the separator
    for (const QChar c : withTypedDecimalSeparator(text, separator)) {
        if (c == separator && decimals < 0) {
            kept += c;
            decimals = 0;
        } else if (c >= u'0' && c <= u'9') {
            if (decimals >= 0 && maxDecimals >= 0 && decimals >= maxDecimals)
                continue;
            kept += c;
            if (decimals >= 0)
                ++decimals;
        }
    }
    return kept;
}

FilterValidator::FilterValidator(std::function<QString(const QString&)> filter, QObject* parent)
    : QValidator(parent), m_filter(std::move(filter))
{
}

QValidator::State FilterValidator::validate(QString& input, int& pos) const
{
    const QString kept = m_filter(input);
    if (kept != input) {
        // The caret keeps its place among the characters that stay.
        pos = std::min(int(m_filter(input.left(pos)).size()), int(kept.size()));
        input = kept;
    }
    return Acceptable;
}

DecimalValidator::DecimalValidator(QChar separator, int maxDecimals, QObject* parent)
    : QValidator(parent), m_separator(separator), m_maxDecimals(maxDecimals)
{
}

QValidator::State DecimalValidator::validate(QString& input, int& pos) const
{
    const QString kept = KeepDecimal(input, m_separator);
    const int point = int(kept.indexOf(m_separator));
    // With m_maxDecimals at 3, "1.2345" has 6 - 1 - 1 = 4 decimals and is refused; "1.234" has 3
    // and passes.
    if (point >= 0 && kept.size() - point - 1 > m_maxDecimals)
        return Invalid;
    if (kept != input) {
        pos = std::min(int(KeepDecimal(input.left(pos), m_separator).size()), int(kept.size()));
        input = kept;
    }
    return Acceptable;
}
