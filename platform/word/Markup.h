#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

// The raised and lowered characters of the grids' texts, as the export to documents writes
// them: "^" raises and "~" lowers the one character after it. The markers themselves are
// never written; a character counts as raised or lowered by the character just before it in
// the text, whatever that one was, so "^~3" gives a lowered 3 and "mg/m^3" gives mg/m and a raised 3.
struct MarkedCharacter {
    QChar character;
    QTextCharFormat::VerticalAlignment alignment;
};

bool hasMarkup(const QString& text);
QList<MarkedCharacter> decodeMarkup(const QString& text);
