#pragma once

#include <QList>
#include <QString>

// The raised and lowered characters of the screen grids and the report memo, read as those show
// them: "^" raises and "~" lowers the one character right after it. The character before decides,
// whatever role it played itself: a character after "^" or "~" that is not itself "^" is drawn
// raised (after "^") or lowered (after "~"), so "^~3" shows a raised "~" and a lowered 3; any
// other "^" or "~" is not drawn. There is no escape: "^" can never be shown.
enum class MarkupRole { Hidden, Normal, Raised, Lowered };

struct MarkupCharacter {
    QChar character;
    MarkupRole role;
};

// True when the text holds a marker at all; texts without one are drawn as plain text.
bool hasTextMarkup(const QString& text);
// One entry per character of the text, hidden markers included (they still take room on a line).
QList<MarkupCharacter> classifyMarkup(const QString& text);
// The text with every marker made a blank, for the places that show it unformatted (hints).
QString plainMarkupText(const QString& text);
// The text as printed where markup is not drawn: raised and lowered digits, a raised minus and the
// raised "o" of degrees become their Unicode characters ("mg/m^3" is "mg/m³"), any other marked
// character is shown level, the markers themselves not at all.
QString unicodeMarkupText(const QString& text);
