/*
 * Runs the text filters of the number edits on typed and pasted text and compares what is kept;
 * the validator gets the text and the cursor together, since it may rewrite both.
 */
#include "hazards/EdycjaZagrInput.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(EdycjaZagrInputTest, NumberEditsKeepDigitsAndOneSeparator)
{
    struct Case {
        QString text;
        // -1 sets no cap on the decimals.
        int maxDecimals;
        QString kept;
    } cases[] = {
        {"12a3", -1, "123"},     {"1,2,3", -1, "1,23"},     {",5", -1, ",5"},       {"1.5", -1, "1,5"},
        {"1,23456", 3, "1,234"}, {"1,2a3b4c5", 3, "1,234"}, {"-7 000", -1, "7000"}, {"", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(KeepDecimal(c.text, u',', c.maxDecimals), c.kept);
    }
    EXPECT_EQ(KeepDigits("2 0x2,6"), "2026");
}

TEST(EdycjaZagrInputTest, ThePNEditsRefuseAFourthDecimalButKeepWhatTheWindowWrites)
{
    DecimalValidator validator(u',', 3, nullptr);
    QString typed = "1,2345";
    int pos = 6;
    EXPECT_EQ(validator.validate(typed, pos), QValidator::Invalid);
    QString pasted = "x12,5y";
    pos = 6;
    // The pasted text is cleaned in place, and the cursor at 6 moves back to 4, the end of "12,5".
    EXPECT_EQ(validator.validate(pasted, pos), QValidator::Acceptable);
    EXPECT_EQ(pasted, "12,5");
    EXPECT_EQ(pos, 4);
}
