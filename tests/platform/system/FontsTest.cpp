/*
 * Checks that the Windows font families used by the program resolve to Liberation Sans, both
 * through the mapping functions and through Qt's own substitution table.
 */
#include "platform/system/Fonts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(Fonts, WindowsFamiliesMapToLiberationSans)
{
    EXPECT_EQ(mappedFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(mappedFontFamily("MS Sans Serif"), "Liberation Sans");
    // Names are matched without regard to case, and a family outside the table, as in the next
    // check, comes back unchanged.
    EXPECT_EQ(mappedFontFamily("ms sans serif"), "Liberation Sans");
    EXPECT_EQ(mappedFontFamily("DejaVu Serif"), "DejaVu Serif");
}

TEST(Fonts, MappedFontCarriesFamilyAndSize)
{
    const QFont font = mappedFont("Arial", 10.5);
    EXPECT_EQ(font.family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.5);
}

TEST(Fonts, SubstitutionsAreRegisteredWithQt)
{
    // Has to run before the lookups, since QFont::substitute returns the name it was given when
    // nothing is registered.
    installFontSubstitutions();
    // Qt keeps substitute names in lower case.
    EXPECT_EQ(QFont::substitute("Arial").toLower(), "liberation sans");
    EXPECT_EQ(QFont::substitute("MS Sans Serif").toLower(), "liberation sans");
}
