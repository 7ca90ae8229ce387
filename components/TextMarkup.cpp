/*
 * Reads "^" and "~" markers in a text and gives each character a role that depends only on itself
 * and the character before it. classifyMarkup makes one pass and is the base of unicodeMarkupText,
 * while plainMarkupText just replaces the markers.
 */
#include "components/TextMarkup.h"

#include "platform/word/Markup.h"

namespace {

constexpr QChar raise = QLatin1Char('^');
constexpr QChar lower = QLatin1Char('~');

// In "~^3" the "^" is hidden rather than lowered, and the 3 after it is raised.
MarkupRole roleAfter(QChar previous, QChar ch)
{
    if ((previous == raise || previous == lower) && ch != raise)
        return previous == raise ? MarkupRole::Raised : MarkupRole::Lowered;
    return ch == raise || ch == lower ? MarkupRole::Hidden : MarkupRole::Normal;
}

} // namespace

bool hasTextMarkup(const QString& text)
{
    return hasMarkup(text);
}

QList<MarkupCharacter> classifyMarkup(const QString& text)
{
    QList<MarkupCharacter> characters;
    characters.reserve(text.size());
    // A null character matches neither marker, so the first character is never raised or lowered.
    QChar previous;
    for (const QChar ch : text) {
        characters.append({ch, roleAfter(previous, ch)});
        previous = ch;
    }
    return characters;
}

QString plainMarkupText(const QString& text)
{
    QString plain = text;
    return plain.replace(lower, QLatin1Char(' ')).replace(raise, QLatin1Char(' '));
}

QString unicodeMarkupText(const QString& text)
{
    static const QString raisedDigits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    static const QString loweredDigits = QStringLiteral("₀₁₂₃₄₅₆₇₈₉");
    QString shown;
    shown.reserve(text.size());
    for (const MarkupCharacter& c : classifyMarkup(text)) {
        const bool digit = c.character >= QLatin1Char('0') && c.character <= QLatin1Char('9');
        // The index is meaningful only for digits, so each use below tests digit first.
        const int index = c.character.unicode() - '0';
        if (c.role == MarkupRole::Hidden)
            continue;
        // A marker reaches one character only: "10^-3" becomes "10⁻3", while "10^-^3" becomes
        // "10⁻³".
        if (c.role == MarkupRole::Raised && digit)
            shown += raisedDigits[index];
        else if (c.role == MarkupRole::Lowered && digit)
            shown += loweredDigits[index];
        else if (c.role == MarkupRole::Raised && c.character == QLatin1Char('o'))
            shown += QChar(0x00B0);
        else if (c.role == MarkupRole::Raised && c.character == QLatin1Char('-'))
            shown += QChar(0x207B);
        else
            shown += c.character;
    }
    return shown;
}
