/*
 * Strips the raising and lowering markers from a text and gives each remaining character its
 * alignment in one pass.
 */
#include "platform/word/Markup.h"

namespace {

constexpr QChar raise = QLatin1Char('^');
constexpr QChar lower = QLatin1Char('~');

} // namespace

bool hasMarkup(const QString& text)
{
    return text.contains(raise) || text.contains(lower);
}

QList<MarkedCharacter> decodeMarkup(const QString& text)
{
    QList<MarkedCharacter> characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A marker yields no entry, so one at the end of the text simply disappears and the result
        // can be shorter than the text.
        if (ch == raise || ch == lower)
            continue;
        const QChar previous = i > 0 ? text.at(i - 1) : QChar();
        const auto alignment = previous == lower ? QTextCharFormat::AlignSubScript
            : previous == raise                  ? QTextCharFormat::AlignSuperScript
                                                 : QTextCharFormat::AlignNormal;
        characters.append({ch, alignment});
    }
    return characters;
}
