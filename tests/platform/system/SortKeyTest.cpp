#include "platform/system/SortKey.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

TEST(SortKey, FoldsPolishLettersAndKeepsLength)
{
    const struct {
        QString text;
        SortKey expected;
    } cases[] = {
        {"", {}},
        {"lodz", {'L', 'O', 'D', 'Z'}},
        {"ŁÓDŹ", {'L', 'O', 'D', 'Z'}},
        {"ąćęłńóśźż", {'A', 'C', 'E', 'L', 'N', 'O', 'S', 'Z', 'Z'}},
        {"šť", {0x8A, 0x8D}}, // other letters of the page keep their upper-case bytes
        {"ßa", {0xDF, 'A'}},  // no upper case of its own: the length stays
        {"m^3 ~", {'M', '^', '3', ' ', '~'}},
        {"€", {0x80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(polishSortKey(c.text), c.expected);
    }
}

TEST(SortKey, OrdersAsThePolishListsExpect)
{
    const struct {
        QString before;
        QString after;
    } cases[] = {
        {"lina", "Łopata"}, {"Łopata", "mapa"}, {"zapora", "Zbiornik"}, {"Zbiornik", "Żuraw"},
        {"Zet", "Šum"}, // letters beyond ASCII after Z
        {"ab", "abc"},  // a shorter prefix first
        {"ž", "À"},     // outside the code page after every byte
        {"Ÿ", "中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.before + " < " + c.after).toStdString());
        EXPECT_LT(polishSortKey(c.before), polishSortKey(c.after));
        EXPECT_FALSE(polishSortKey(c.after) < polishSortKey(c.before));
    }
}

TEST(SortKey, SortsTheGridExampleWithItsBaseLetters)
{
    QStringList texts{"Żuraw", "zapora", "Zbiornik", "Łopata", "lina"};
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return polishSortKey(a) < polishSortKey(b); });
    EXPECT_EQ(texts, (QStringList{"lina", "Łopata", "zapora", "Zbiornik", "Żuraw"}));
}
