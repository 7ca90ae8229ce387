#include "components/TextMarkup.h"

#include "platform/word/Markup.h"

namespace {

constexpr QChar raise = QLatin1Char('^');
constexpr QChar lower = QLatin1Char('~');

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
