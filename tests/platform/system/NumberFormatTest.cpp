/*
 * Checks the conversion between numbers and text under a fixed Polish locale: formatting by
 * picture, with thousands groups, in the shortest general form and with fixed decimals, and
 * reading text back. The fixture sets the default locale that the functions work with and resets
 * it after each test, so results do not depend on the machine.
 */
#include "platform/system/NumberFormat.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class NumberFormat : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    // The default locale belongs to the whole process, so it is reset here, also after the test
    // that switches to German.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    // Asked from QLocale instead of written out, because the character depends on the locale data
    // Qt uses.
    const QString group = QLocale(QLocale::Polish, QLocale::Poland).groupSeparator();
};

} // namespace

TEST_F(NumberFormat, PicturesFollowDigitPlaceholders)
{
    // Halves round away from zero and on the decimal value: 2.675 is stored slightly below that
    // number, yet must give 2,68. A result that rounds to zero loses its minus. Sections split by
    // semicolons serve positive, negative and zero values.
    const struct {
        const char* picture;
        double value;
        QString expected;
    } cases[] = {
        {"0.00", 1.0, "1,00"},
        {"0.00", 0.125, "0,13"},
        {"0.00", 2.675, "2,68"},
        {"0.00", -0.004, "0,00"},
        {"0.00", -1.5, "-1,50"},
        {"0.#####", 0.1, "0,1"},
        {"0.#####", 1.0 / 3.0, "0,33333"},
        {"0.#####", 12.0, "12"},
        {"0.0###", 1.5, "1,5"},
        {"0.0###", 10.0, "10,0"},
        {"0.0###", 0.123456, "0,1235"},
        {"0.##", 99.999, "100"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"00", 5.0, "05"},
        {"#.##", 0.5, ",5"},
        {"0.0", 0.96, "1,0"},
        {"0.00 'zł'", 3.0, "3,00 zł"},
        {"0.00;(0.00)", -2.0, "(2,00)"},
        {"0.00;-0.00;'zero'", 0.0, "zero"},
        {"", 1.25, "1,25"},
    };
    // A # prints no needless zero: 99.999 with "0.##" rounds to 100 and shows no decimals, while
    // "0.0###" keeps one, as in 10,0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
        EXPECT_EQ(formatFloat(c.picture, c.value), c.expected);
    }
}

TEST_F(NumberFormat, ThousandsAreGroupedWhenAsked)
{
    EXPECT_EQ(formatFloat("#,##0.00", 1234567.891), "1" + group + "234" + group + "567,89");
    EXPECT_EQ(formatNumber(1023, 0, 12), "1" + group + "023");
    EXPECT_EQ(formatNumber(999, 2, 12), "999,00");
    EXPECT_EQ(formatNumber(-1, 0, 12), "-1");
}

TEST_F(NumberFormat, GeneralFormatIsShortest)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 and prints as
    // 0,3.
    const struct {
        double value;
        QString expected;
    } cases[] = {
        {0.0, "0"},           {1.0, "1"},
        {-2.5, "-2,5"},       {0.1 + 0.2, "0,3"},
        {45123.5, "45123,5"}, {1.0 / 3.0, "0,333333333333333"},
        {0.00001, "0,00001"}, {0.0000015, "1,5E-6"},
        {1e20, "1E20"},       {123456789012345.0, "123456789012345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(floatToText(c.value), c.expected);
    }
}

TEST_F(NumberFormat, FixedKeepsTheGivenDecimals)
{
    EXPECT_EQ(formatFixed(2.0, 2), "2,00");
    EXPECT_EQ(formatFixed(1.005, 2), "1,01");
    EXPECT_EQ(formatFixed(-0.5, 0), "-1");
    EXPECT_EQ(formatFixed(1234.5, 1), "1234,5");
    EXPECT_EQ(formatFixed(1e20, 2, 14), "1E20");
}

TEST_F(NumberFormat, TextReadsWithTheLocaleSeparator)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1,5", true, 1.5},       {" 45123,25 ", true, 45123.25},
        {"2.5", true, 2.5},       {"-3", true, -3.0},
        {"1,5E-6", true, 1.5e-6}, {"", false, 0},
        {"abc", false, 0},        {"1 000", false, 0},
        {"inf", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A failed conversion must leave the caller's variable alone, which the -99 shows.
        double value = -99;
        EXPECT_EQ(textToFloat(c.text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -99);
    }
}

TEST_F(NumberFormat, GeneralTextReadsBack)
{
    for (const double value : {45123.123456789, -0.000123, 1e-7, 3.0e18}) {
        SCOPED_TRACE(value);
        double back = 0;
        ASSERT_TRUE(textToFloat(floatToText(value), back));
        // Rounding to fifteen digits can shift a value by up to 5e-15 of its size, so the
        // tolerance is relative.
        EXPECT_NEAR(back, value, std::fabs(value) * 1e-14);
    }
}

TEST_F(NumberFormat, PointIsNoDecimalWhereItGroupsThousands)
{
    // In German the point separates thousands, so "1.000" could mean one or a thousand and is
    // refused.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double value = -99;
    EXPECT_FALSE(textToFloat("1.000", value));
    EXPECT_TRUE(textToFloat("1,5", value));
    EXPECT_DOUBLE_EQ(value, 1.5);
}
