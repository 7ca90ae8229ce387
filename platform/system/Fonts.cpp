/*
 * One table maps Windows font families to a free one, both for Qt's own font matching and for
 * callers that ask for the family by name.
 */
#include "platform/system/Fonts.h"

#include <array>
#include <utility>

namespace {

const QString freeSans = QStringLiteral("Liberation Sans");

const std::array<std::pair<const char*, const QString*>, 2> substitutions{{
    {"Arial", &freeSans},
    {"MS Sans Serif", &freeSans},
}};

} // namespace

void installFontSubstitutions()
{
    for (const auto& [windowsFamily, freeFamily] : substitutions)
        QFont::insertSubstitution(QString::fromLatin1(windowsFamily), *freeFamily);
}

QString mappedFontFamily(const QString& family)
{
    for (const auto& [windowsFamily, freeFamily] : substitutions) {
        // The whole name must match apart from letter case: "arial" is mapped, "Arial Black" comes
        // back unchanged.
        if (family.compare(QLatin1String(windowsFamily), Qt::CaseInsensitive) == 0)
            return *freeFamily;
    }
    return family;
}

QFont mappedFont(const QString& family, double pointSize)
{
    QFont font(mappedFontFamily(family));
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}
