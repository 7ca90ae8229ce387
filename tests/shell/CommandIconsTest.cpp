#include "shell/CommandIcons.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage rendered(const QString& sign, const QColor& colour)
{
    return commandIcon(sign, colour).pixmap(32, 32).toImage();
}

} // namespace

// A sign with a pictogram shows its own picture, whatever colour the caller passes; a sign
// without one falls back to the lettered tile in that colour.
TEST(CommandIcons, EveryToolBarSignHasItsOwnPicture)
{
    const QStringList signs{"W",  "+",  "MO", "PZ", "PP", "KZ", "R", "ZZ", "§", "RN",
                            "KP", "Im", "Ek", "KM", "D",  "S",  "?", "H",  "O"};
    QList<QImage> seen;
    for (const QString& sign : signs) {
        SCOPED_TRACE(sign.toStdString());
        const QImage picture = rendered(sign, Qt::black);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture, rendered(sign, Qt::white)) << "the lettered tile was drawn instead";
        EXPECT_FALSE(seen.contains(picture)) << "two commands share one picture";
        seen.append(picture);
    }
    EXPECT_NE(rendered("XY", Qt::black), rendered("XY", Qt::white));
}
