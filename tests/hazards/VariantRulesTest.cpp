/*
 * Checks the rules that compare the three variants A, B and C of a risk score and translate the
 * choices made on their tabs. One test moves the strictly highest variant into A, one formats
 * scale values, and one writes tab choices into flag words and reads them back. The functions
 * under test work on values passed in, apart from the default locale that number formatting reads.
 */
#include "hazards/VariantRules.h"
#include "data/RiskScore.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(VariantRulesTest, ExchangeOfTheStrictlyHighestVariantIntoA)
{
    // A tie at the top yields no winner: 20, 45, 45 gives heading -1 and move 0, while 20, 45, 30
    // gives 1 for both. A single zero or -1 does not matter, only equality with the maximum.
    const struct {
        std::array<double, 3> values;
        int moved;
        int heading; // StrictMaxVariant before the exchange
    } cases[] = {
        {{20, 45, 30}, 1, 1},    {{20, 30, 45}, 2, 2}, {{20, 45, 45}, 0, -1}, {{-1, 3, -1}, 1, 1},
        {{50, 120, 120}, 0, -1}, {{0, 0, 0}, 0, -1},   {{-1, -1, -1}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values[0] << " " << c.values[1] << " " << c.values[2]);
        EXPECT_EQ(StrictMaxVariant(c.values), c.heading);
        TRiskScore rs;
        // The severities equal index + 1, so the value found in A afterwards tells which variant
        // landed there.
        rs.Skutki_ludz = 1;
        rs.Skutki_ludz1 = 2;
        rs.Skutki_ludz2 = 3;
        rs.Prawdop1 = 6;
        rs.Ekspozycja2 = 0.5;
        rs.CzynnikExtra2 = 1;
        std::array<double, 3> values = c.values;
        EXPECT_EQ(ExchangeWorstIntoA(rs, values), c.moved);
        EXPECT_EQ(rs.Skutki_ludz, c.moved + 1);
        EXPECT_EQ(values[0], c.values[std::size_t(c.moved)]);
        if (c.moved == 1) {
            EXPECT_EQ(rs.Prawdop, 6);
            EXPECT_EQ(rs.Skutki_ludz1, 1);
            EXPECT_EQ(values[1], c.values[0]);
        }
        if (c.moved == 2) {
            EXPECT_EQ(rs.Ekspozycja, 0.5);
            EXPECT_EQ(rs.CzynnikExtra, 1);
        }
    }
    EXPECT_EQ(VariantHeading(2), "Największe ryzyko występuje dla wariantu C");
    EXPECT_EQ(ExchangeMessage(1),
              "Uwaga: Wariant o najwyższym ryzyku z zakładki B zostanie przeniesiony na zakładkę A.");
}

TEST(VariantRulesTest, ScaleValuesShowWholeOrWithOneDecimal)
{
    // The decimal comma comes from the process-wide default locale, so it is put back at the end
    // for later tests.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const struct {
        double x;
        const char* text;
    } cases[] = {{10, "10"}, {6, "6"}, {0.9, "1"}, {0.5, "0,5"}, {0.2, "0,2"}, {0.1, "0,1"}, {0, "0,0"}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FormatScaleValue(c.x), c.text);
    }
    QLocale::setDefault(QLocale::c());
}

TEST(VariantRulesTest, TabChoicesMakeTheHeaderWordsAndReadBack)
{
    PNTabChoice tab;
    tab.limitPriority = true;
    tab.useIndicator1 = true;
    tab.useIndicator2 = true;
    tab.indicator1Id = 7;
    tab.variants[0] = {.limitPage = true, .indicator = 2, .answer1 = true, .answer2 = true};
    tab.variants[1] = {.limitPage = false, .answer1 = true}; // answers count only on the limit page
    tab.variants[2] = {.limitPage = true, .indicator = 1, .answer1 = false, .answer2 = true};
    TIdsPN ids;
    ids.IdWsk2 = 9;
    // Starting with every bit set proves that writing replaces old method bits instead of adding
    // to them.
    ids.FlagiMetody = 0xFFFF;
    WriteTabChoice(ids, tab);
    EXPECT_EQ(ids.IdWsk1, 7);
    EXPECT_EQ(ids.IdWsk2, 9); // nothing chosen keeps the id
    // Each variant owns three bits, starting at 0x1, 0x8 and 0x40: severity, indicator 1,
    // indicator 2. A with indicator 2 gives 0x4, B off the limit page gives 0x8, C with indicator
    // 1 gives 0x80.
    EXPECT_EQ(ids.FlagiMetody, 0x4 | 0x8 | 0x80);
    EXPECT_EQ(ids.FlagiOdpowiedzi, 0x200 | 0x40 | 0x80 | 0x3 | 0x20);
    const PNTabChoice back = ReadTabChoice(ids);
    EXPECT_TRUE(back.limitPriority);
    EXPECT_TRUE(back.useIndicator1 && back.useIndicator2);
    EXPECT_EQ(back.indicator2Id, 9);
    EXPECT_TRUE(back.variants[0].limitPage);
    EXPECT_EQ(back.variants[0].indicator, 2);
    EXPECT_FALSE(back.variants[1].limitPage);
    EXPECT_EQ(back.variants[2].indicator, 1);
    EXPECT_TRUE(back.variants[2].answer2);
    EXPECT_FALSE(back.variants[2].answer1);

    PNTabChoice none;
    TIdsPN fresh;
    WriteTabChoice(fresh, none);
    EXPECT_EQ(fresh.FlagiMetody, 0x1 | 0x8 | 0x40); // all by severity
    EXPECT_EQ(fresh.FlagiOdpowiedzi, 0x100);
    EXPECT_FALSE(ReadTabChoice(fresh).limitPriority);
}
