/*
 * Exercises the arithmetic and text rules for shares: rounding, the integer tags, the key filter,
 * the limit of one hundred percent and the sums shown on place nodes. Most checks are tables of
 * cases run in a loop, with SCOPED_TRACE naming the failing case. Tests that type or print
 * decimals run on the fixture with the Polish locale, because they expect a comma as the decimal
 * sign.
 */
#include "workplaces/ShareRules.h"
#include "data/TreeData.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class ShareRulesPolish : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    // The default locale is global to the process, so it is put back for the tests that run
    // without this fixture.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(ShareRules, RoundToTiesGoToTheEvenDecimal)
{
    // A tie goes to the even digit: 0.125 gives 0.12, but 0.135 gives 0.14. The last two cases
    // carry binary error from the arithmetic and still have to come out as 0.3.
    const struct {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {0.125, 2, 0.12},     {0.135, 2, 0.14},      {2.5, 0, 2.0},         {3.5, 0, 4.0},       {0.12345, 4, 0.1234},
        {0.12355, 4, 0.1236}, {0.123451, 4, 0.1235}, {0.29 + 0.01, 4, 0.3}, {1.0 - 0.7, 4, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits);
        EXPECT_DOUBLE_EQ(RoundTo(c.value, c.digits), c.expected);
    }
}

TEST(ShareRules, TagsInHundredThousandths)
{
    const struct {
        double share;
        int tag;
    } cases[] = {{0.3, 30000}, {0.29, 29000}, {0.0045, 450}, {1.0, 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(ShareTag(c.share), c.tag);
    }
    // The double product falls short for 29 %: cut in double precision it would store 0.28999.
    EXPECT_LT(0.29 * 100000.0, 29000.0);
    EXPECT_DOUBLE_EQ(ShareFromTag(ShareTag(ShareFromText("29"))), 0.29);
}

TEST_F(ShareRulesPolish, KeyFilterTakesOneCommaAndThreeDecimals)
{
    // The caret matters, not just the text: in "12,345" a further 6 is refused at caret 6, behind
    // three decimals, but taken at caret 1 and caret 3.
    const struct {
        const char* text;
        int caret;
        char key;
        bool accepted;
    } cases[] = {
        {"12", 2, '5', true},     {"12", 2, ',', true},    {"12,3", 4, ',', false},   {"12", 2, 'a', false},
        {"12", 2, '.', false},    {"12,34", 5, '5', true}, {"12,345", 6, '6', false}, {"12,345", 1, '6', true},
        {"12,345", 3, '6', true}, {"", 0, '0', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " caret " << c.caret << " key " << c.key);
        EXPECT_EQ(ShareKeyAccepted(QString::fromUtf8(c.text), c.caret, QChar(c.key)), c.accepted);
    }
}

TEST_F(ShareRulesPolish, TypedSharesAgainstTheHundredPercentRule)
{
    // For "60" over 0.6 the sum would be 1.2, so OK is off, exceeds is set and the stored share is
    // cut to the free 0.4. "30" over 0.7 reaches exactly 1.0 and is allowed. Zero, empty and
    // non-numeric text disable OK without counting as too much.
    const struct {
        const char* text;
        double others;
        double share;
        bool okEnabled;
        bool exceeds;
        double stored;
    } cases[] = {
        {"40", 0.7, 0.4, false, true, 0.3},   {"30", 0.7, 0.3, true, false, 0.3},
        {"60", 0.6, 0.6, false, true, 0.4},   {"12,34", 0.0, 0.1234, true, false, 0.1234},
        {"0", 0.0, 0.0, false, false, 0.0},   {"60", 0.5, 0.6, false, true, 0.5},
        {"abc", 0.2, 0.0, false, false, 0.0}, {"150", 0.6, 1.5, false, true, 0.4},
        {"", 0.2, 0.0, false, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " over " << c.others);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_DOUBLE_EQ(ShareFromText(text), c.share);
        const ShareCheck check = CheckShareText(text, c.others);
        EXPECT_EQ(check.okEnabled, c.okEnabled);
        EXPECT_EQ(check.exceeds, c.exceeds);
        EXPECT_DOUBLE_EQ(ShareToStore(text, c.others), c.stored);
    }
    EXPECT_EQ(SharePercentText(0.3), "30");
    EXPECT_EQ(SharePercentText(0.1234), "12,34");
}

TEST_F(ShareRulesPolish, PlaceSumsOfALevelTwoPlaceUnderItsParent)
{
    // Root (level 0) > hall (1) > bench (2), as the tree loads them.
    TTreeData root, hall, bench;
    root.Nazwa = "Teren przedsiębiorstwa";
    hall.Nazwa = "Hala";
    bench.Nazwa = "Stanowisko";
    hall.Parent = &root;
    bench.Parent = &hall;
    bench.Udz_branch = -1.0;

    ApplyLoadedPlaceShare(hall, 1, 0.2);
    ApplyLoadedPlaceShare(bench, 2, 0.3);
    EXPECT_EQ(PlaceNodeText(hall), "Hala - [20%][50%]");
    EXPECT_EQ(PlaceNodeText(bench), "Stanowisko - [30%]");
    EXPECT_EQ(PlaceNodeText(root), "Teren przedsiębiorstwa - [0%][50%]");

    // A top place's own share counts in its mark only once it is stored through OK.
    ApplyLoadedPlaceShare(root, 3, 0.1);
    EXPECT_EQ(PlaceNodeText(root), "Teren przedsiębiorstwa - [10%][50%]");
    // The sum moves by the difference: 0.5 + (0.15 - 0.10) gives 55%. In the same way the bench's
    // drop from 0.30 to 0.25 takes its parent from 50% to 45%.
    ChangePlaceShare(root, 0.1, 0.15);
    EXPECT_EQ(PlaceNodeText(root), "Teren przedsiębiorstwa - [15%][55%]");
    ChangePlaceShare(bench, 0.3, 0.25);
    EXPECT_EQ(PlaceNodeText(hall), "Hala - [20%][45%]");
    EXPECT_EQ(PlaceNodeText(bench), "Stanowisko - [25%]");
}
