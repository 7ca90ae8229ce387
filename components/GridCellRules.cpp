/*
 * Small rules for grid cells: text format flags, selection colour, numeric input and the reduced
 * font. The numeric key rule passes each key through the text rule, so typing and pasting accept
 * the same characters.
 */
#include "components/GridCellRules.h"

#include "platform/gui/GridCanvas.h"
#include "platform/system/NumberFormat.h"

#include <QLocale>

#include <algorithm>

namespace {

constexpr quint32 alignmentBits = DT_CENTER | DT_RIGHT;

} // namespace

quint32 withWordWrap(quint32 format, bool wrap)
{
    // The two flags exclude each other, so setting one clears the other.
    return wrap ? (format | DT_WORDBREAK) & ~quint32(DT_SINGLELINE) : (format | DT_SINGLELINE) & ~quint32(DT_WORDBREAK);
}

quint32 withAlignment(quint32 format, TAlignment alignment)
{
    // Both bits go first, since left alignment is the absence of the two.
    format &= ~alignmentBits;
    if (alignment == taRightJustify)
        format |= DT_RIGHT;
    else if (alignment == taCenter)
        format |= DT_CENTER;
    return format;
}

TAlignment alignmentOf(quint32 format)
{
    if (format & DT_RIGHT)
        return taRightJustify;
    if (format & DT_CENTER)
        return taCenter;
    return taLeftJustify;
}

QColor complementColour(const QColor& colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

QString numbersOnlyText(const QString& kept, const QString& inserted)
{
    const QChar point = QLocale().decimalPoint().front();
    bool hasPoint = kept.contains(point);
    QString accepted;
    for (const QChar ch : withTypedDecimalSeparator(inserted, point)) {
        // Digits of other scripts also count as digits in Qt, so the code limit keeps 0 to 9 only.
        if (ch.isDigit() && ch.unicode() < 128) {
            accepted += ch;
        } else if (!hasPoint && ch == point) {
            // Only the first separator gets in, and none if the kept text has one: with a decimal
            // comma, "3.4.5" typed after "12" gives "3,45".
            accepted += ch;
            hasPoint = true;
        }
    }
    return accepted;
}

QChar numbersOnlyKey(const QString& kept, QChar key)
{
    if (key == QChar(8) || key == QChar(13))
        return key;
    const QString accepted = numbersOnlyText(kept, QString(key));
    return accepted.isEmpty() ? QChar() : accepted.front();
}

QFont reducedMarkupFont(const QFont& normal)
{
    QFont reduced = normal;
    // A font sized in pixels reports no point size; it shrinks to three quarters, 16 pixels to 12.
    // Both ways stop at 1, as a size must stay above zero.
    if (normal.pointSizeF() > 0)
        reduced.setPointSizeF(std::max(1.0, normal.pointSizeF() - 2));
    else
        reduced.setPixelSize(std::max(1, normal.pixelSize() * 3 / 4));
    return reduced;
}
