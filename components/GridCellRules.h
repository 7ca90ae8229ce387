#pragma once

#include "platform/report/QRPrintable.h"

#include <QColor>
#include <QFont>
#include <QString>

// Rules the two data grids share for their cells.

// The format flags with the cell wrapping between words (or kept on one line).
quint32 withWordWrap(quint32 format, bool wrap);
// The format flags with the alignment's bits, and the alignment the flags hold.
quint32 withAlignment(quint32 format, TAlignment alignment);
TAlignment alignmentOf(quint32 format);
// The text colour on a selected cell: each channel's complement of the selection colour.
QColor complementColour(const QColor& colour);
// What a numbers-only cell holding kept lets in of inserted: digits, and one decimal separator
// ("." and "," typed as it).
QString numbersOnlyText(const QString& kept, const QString& inserted);
// The key a numbers-only cell holding kept takes for key: Backspace and Enter, a digit, the
// decimal separator for "." or ","; null for any other.
QChar numbersOnlyKey(const QString& kept, QChar key);
// The size of raised and lowered characters: 2 points smaller.
QFont reducedMarkupFont(const QFont& normal);
