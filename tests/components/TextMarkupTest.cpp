/*
 * Checks how the marks ^ and ~ in a text are read and what becomes of them in three outputs.
 * classifyMarkup gives each character a role, which drawn() folds into a short readable string for
 * the tables. The plain and the Unicode form are compared directly.
 */
#include "components/TextMarkup.h"

#include <gtest/gtest.h>

namespace {

// The characters drawn, each followed by its place: "3^" is a raised 3, "2~" a lowered 2.
QString drawn(const QString& text)
{
    QString shown;
    for (const MarkupCharacter& mc : classifyMarkup(text)) {
        if (mc.role == MarkupRole::Hidden)
            continue;
        shown += mc.character;
        if (mc.role == MarkupRole::Raised)
            shown += "^";
        else if (mc.role == MarkupRole::Lowered)
            shown += "~";
    }
    return shown;
}

} // namespace

TEST(TextMarkup, ClassifiesByThePreviousCharacter)
{
    // A mark governs just the next character, so "10^23" raises the 2 and not the 3. A ~ after
    // another mark is drawn itself and still lowers what follows: "^~3" shows a raised ~ and a
    // lowered 3. A ^ stays hidden even there.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {"mg/m^3", "mg/m3^"},
        {"H~2O", "H2~O"},
        {"^^3", "3^"},
        {"~^3", "3^"},
        {"^~3", "~^3~"},
        {"~~3", "~~3~"},
        {"m^", "m"},
        {"m~", "m"},
        {"10^23", "102^3"},
        {"włókien/m^3", "włókien/m3^"},
        {"bez znaczników", "bez znaczników"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(drawn(c.text), c.shown);
        // Hidden marks keep their entry, so an index into the result is also an index into the
        // text.
        EXPECT_EQ(classifyMarkup(c.text).size(), c.text.size());
    }
}

TEST(TextMarkup, KnowsMarkedTextsAndTheirPlainForm)
{
    EXPECT_TRUE(hasTextMarkup("mg/m^3"));
    EXPECT_TRUE(hasTextMarkup("H~2O"));
    EXPECT_FALSE(hasTextMarkup("mg/m3"));
    // Each mark turns into one space rather than vanishing.
    EXPECT_EQ(plainMarkupText("mg/m^3 i H~2O"), "mg/m 3 i H 2O");
}

TEST(TextMarkup, PrintsMarkedDigitsAndDegreesAsTheirCharacters)
{
    // A raised o becomes the degree sign. The lowered t is printed as the plain letter, and a mark
    // at the end leaves nothing.
    const struct {
        QString text;
        QString printed;
    } cases[] = {
        {"mg/m^3", "mg/m³"},
        {"włókien/m^3", "włókien/m³"},
        {"WBGT w ^oC", "WBGT w °C"},
        {"H~2O", "H₂O"},
        {"m·s^-^2", "m·s⁻²"},
        {"MW~t/mg", "MWt/mg"},
        {"dB", "dB"},
        {"m^", "m"},
        {"10^23", "10²3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(unicodeMarkupText(c.text), c.printed);
    }
}
