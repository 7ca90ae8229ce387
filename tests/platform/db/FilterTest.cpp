/*
 * Checks how a TTable hides rows by filter text or by a callback, using five rows whose keys run
 * from 1 to 5. Setting a filter and switching it on are separate steps, so the tests set the text
 * or callback first and then call SetFiltered. Results are read back through the record count, a
 * walk with the cursor, or the current key. Several tests also write while the filter is on, to
 * fix where the cursor stands afterwards.
 */
#include "tests/platform/db/TableTestSupport.h"

#include "platform/system/Exception.h"

#include <gtest/gtest.h>

class FilterTest : public ::testing::Test, public TableFolder {
protected:
    void SetUp() override
    {
        t = create();
        // Chosen for the edge cases: "Ala" and "ala" differ only in case, "O'Hara" needs a doubled
        // quote, one name is empty, and the weights include zero and a negative number.
        const struct {
            const char* nazwa;
            int mop;
            double waga;
        } rows[] = {{"Ala", 1, 1.5}, {"Ola", 2, 2.5}, {"O'Hara", 3, 3.5}, {"ala", 1, 0}, {"", 2, -1}};
        for (const auto& r : rows) {
            t->Append();
            t->FieldByName("Nazwa")->SetAsString(r.nazwa);
            t->FieldByName("Id_mop")->SetAsInteger(r.mop);
            t->FieldByName("Waga")->SetAsFloat(r.waga);
            t->Post();
        }
    }
    std::unique_ptr<TTable> t;
};

TEST_F(FilterTest, GrammarSelectsTheRows)
{
    // The counts pin down precedence and case. "(Id_mop = 1 or Id_mop = 2) and Waga > 1" keeps
    // keys 1 and 2; without the brackets "and" would bind first and key 4 would join them, giving
    // 3. Column names and keywords ignore case, quoted values do not.
    const struct {
        const char* filter;
        int count;
    } cases[] = {
        {"Id_mop = 1", 2},
        {"Id_mop <> 1", 3},
        {"Id_mop < 2", 2},
        {"Id_mop <= 2", 4},
        {"Id_mop > 2", 1},
        {"Id_mop >= 2", 3},
        {"Waga = 2.5", 1},
        {"Waga < 0", 1},
        {"Nazwa = 'Ala'", 1},
        {"Nazwa = 'O''Hara'", 1},
        {"Nazwa = ''", 1},
        {"Id_mop = 1 and Nazwa = 'ala'", 1},
        {"Id_mop = 1 or Id_mop = 3", 3},
        {"(Id_mop = 1 or Id_mop = 2) and Waga > 1", 2},
        {"id_MOP=2 AND (Nazwa='Ola' OR Nazwa='')", 2},
        {"Id_osoba = 2", 1},
        {"Id_mop = -1", 0},
        {"Id_mop = 3 or Nazwa = 'Ola' or Id_mop = 9", 2},
        {"Nazwa = '' or Nazwa = 'ala' or Id_osoba = 1", 3},
        {"Waga = 0 or Waga = 2.5 or Waga = -1", 3},
        {"Id_mop = 1 or Id_mop <> 2 or Id_mop = 3", 3},
        {"Id_osoba = 1 or Id_osoba = 4 or Id_osoba = 4", 2},
        {"Nazwa = 'Ola' or Nazwa = 'ala'", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // From the second round on the filter is already active, so this also covers replacing the
        // text of a running filter.
        t->SetFilter(c.filter);
        t->SetFiltered(true);
        EXPECT_EQ(t->RecordCount(), c.count);
        // The count and the cursor are checked apart, since a correct count does not prove that
        // walking visits the same rows.
        int walked = 0;
        for (t->First(); !t->Eof(); t->Next())
            ++walked;
        EXPECT_EQ(walked, c.count);
    }
}

TEST_F(FilterTest, TextIsKeptAndSwitchedSeparately)
{
    t->SetFilter("Id_mop = 1");
    EXPECT_FALSE(t->Filtered());
    EXPECT_EQ(t->RecordCount(), 5);
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(t->Filter(), "Id_mop = 1");
    t->SetFiltered(false);
    EXPECT_EQ(t->Filter(), "Id_mop = 1");
    EXPECT_EQ(t->RecordCount(), 5);
}

TEST_F(FilterTest, RefusedTextIsAnErrorNamingIt)
{
    // Besides incomplete text the list holds a valid condition followed by a second statement, and
    // a comparison whose left side is no column.
    for (const char* text : {"Id_mop = ", "Id_mop 1", "Id_mop = 1 and", "(Id_mop = 1", "Nazwa = 'x",
                             "Id_mop = 1; drop table records", "Nazwa = 'a' or 1 = 1"}) {
        SCOPED_TRACE(text);
        try {
            // Malformed text is refused here already, before the filter is switched on.
            t->SetFilter(text);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(text));
        }
    }
}

TEST_F(FilterTest, QuotedValueCannotChangeTheStatement)
{
    // With the doubled quotes undone the value is x' or '1'='1, a plain name that no row bears.
    // Were it to end the string early, the condition would hold for all five rows.
    t->SetFilter("Nazwa = 'x'' or ''1''=''1'");
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 0);
}

TEST_F(FilterTest, MissingColumnIsAnError)
{
    t->SetFilter("Metoda = 1");
    // The text is well formed, so the unknown column only comes to light when the filter is
    // switched on.
    EXPECT_THROW(t->SetFiltered(true), Exception);
}

TEST_F(FilterTest, PostedRowThatNoLongerMatchesDropsOut)
{
    t->SetFilter("Id_mop = 1");
    t->SetFiltered(true);
    t->First();
    t->Edit();
    t->FieldByName("Id_mop")->SetAsInteger(9);
    t->Post();
    // The posted row no longer matches but stays readable as the current record, while the count
    // already drops from 2 to 1. Next then goes on to key 4, "ala".
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 9);
    EXPECT_EQ(t->RecordCount(), 1);
    t->Next();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "ala");
    t->Next();
    EXPECT_TRUE(t->Eof());
}

TEST_F(FilterTest, AppendedKeyIsReadableUnderAFilterItFails)
{
    t->SetFilter("Id_mop = 1");
    t->SetFiltered(true);
    add(*t, "nowy", 5);
    // The new row fails the filter, yet the cursor stays on it so that the caller can read its
    // generated key; the count remains 2.
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 6);
    EXPECT_EQ(t->RecordCount(), 2);
}

TEST_F(FilterTest, RecordFilterCallback)
{
    QList<int> ids{2, 4};
    // The callback refers to the local ids, while the table belongs to the fixture and outlives
    // it; hence the reset to nullptr before the test ends.
    t->OnFilterRecord = [&ids](TTable& table) { return ids.contains(table.FieldByName("Id_osoba")->AsInteger()); };
    EXPECT_EQ(t->RecordCount(), 5);
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(names(*t), (QStringList{"Ola", "ala"}));
    EXPECT_TRUE(t->Locate("Id_mop", 1));
    // Key 1 also has Id_mop 1 but is hidden, so Locate passes over it and lands on key 4.
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 4);
    while (t->RecordCount() > 0)
        t->Delete();
    t->OnFilterRecord = nullptr;
    // Only the two visible rows were deleted, so 5 - 2 = 3 remain, and without callback or text
    // nothing is hidden although filtering is still on.
    EXPECT_EQ(t->RecordCount(), 3);
}

TEST_F(FilterTest, LongChainOfAlternatives)
{
    QStringList terms;
    // The terms ask for the even keys 2 to 6000, of which 2 and 4 exist. A chain of 3000 goes well
    // beyond SQLite's default expression depth limit of 1000.
    for (int id = 1; id <= 3000; ++id)
        terms << QString("Id_osoba = %1").arg(id * 2);
    t->SetFilter(terms.join(" or "));
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(names(*t), (QStringList{"Ola", "ala"}));
}

TEST_F(FilterTest, ManyDifferentFiltersOnOneOpenTable)
{
    for (int terms = 1; terms <= 150; ++terms) {
        QStringList parts;
        for (int i = 0; i < terms; ++i)
            parts << QString("Id_osoba = %1").arg(i + 1);
        t->SetFilter(parts.join(" or "));
        t->SetFiltered(true);
        // With three terms keys 1 to 3 match; from five terms on the count stays at 5, as there
        // are no more rows.
        ASSERT_EQ(t->RecordCount(), std::min(terms, 5));
        t->Last();
        ASSERT_EQ(t->FieldByName("Id_osoba")->AsInteger(), std::min(terms, 5));
        add(*t, "x", 0);
        // Removes the row just added, so that the next round starts from five rows again, with
        // writes having happened between two filters.
        t->Delete();
    }
}
