/*
 * Checks the behaviour of a single table: creating and finding its file, moving the cursor,
 * reading and converting fields, editing, deleting, searching and filtering. Most tests create a
 * table in the fixture's folder, add a few rows and read them back, often after closing and
 * reopening, so that stored values are tested and not those still in memory. Writes follow one
 * path: Append, Insert or Edit opens a row for changes, the field setters fill it, and Post stores
 * it or Cancel drops it. A second table object on the same file serves where a change must be
 * seen, or made, from outside.
 */
#include "tests/platform/db/TableTestSupport.h"
#include "tests/support/QtPrinters.h"

#include "platform/system/Exception.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>

class TableTest : public ::testing::Test, public TableFolder {};

TEST_F(TableTest, CreatedTableIsOneFileFoundIgnoringCase)
{
    create("Firma.db")->Close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Firma.db"});
    auto t = table("firma.DB");
    EXPECT_TRUE(t->Exists());
    t->Open();
    EXPECT_EQ(t->FieldCount(), 6);
    // The path carries the spelling found on disk, not the one asked for.
    EXPECT_TRUE(QFileInfo(t->FilePath()).fileName() == "Firma.db");
}

TEST_F(TableTest, FailedCreationLeavesNoTable)
{
    auto t = table("Zle.db");
    // Two columns of the same name make the creation fail, and neither the table nor a half-made
    // file may remain.
    t->FieldDefs = {{"Id", ftAutoInc, 0, true}, {"Id", ftInteger, 0, false}};
    EXPECT_THROW(t->CreateTable(), Exception);
    EXPECT_FALSE(t->Exists());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(TableTest, RenamedFileKeepsWorking)
{
    auto t = create("Zagr_7.db");
    add(*t, "a", 1);
    t->Close();
    // Renamed only after Close, and the new name must open with its rows, so nothing stored in the
    // file may depend on the old one.
    ASSERT_TRUE(QFile::rename(folder.file("Zagr_7.db"), folder.file("Zagr_12.db")));
    auto renamed = table("Zagr_12.db");
    renamed->Open();
    EXPECT_EQ(names(*renamed), QStringList{"a"});
}

TEST_F(TableTest, ClosedTableLeavesNoJournal)
{
    auto t = create();
    add(*t, "a", 1);
    {
        TableTransaction transaction(*t);
        add(*t, "b", 2);
        transaction.Commit();
    }
    t->Close();
    // Covers a single post as well as a transaction, with hidden files included in the listing.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Osoba_1.db"});
}

TEST_F(TableTest, RowsComeInKeyOrderAndNextStopsOnLastRow)
{
    auto t = create();
    for (const char* n : {"a", "b", "c"})
        add(*t, n, 1);
    t->First();
    EXPECT_TRUE(t->Bof());
    t->Next();
    t->Next();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "c");
    // Standing on the last row is not yet the end. Eof turns true only when a Next finds nothing
    // more, and the cursor then stays on "c" with its fields readable.
    EXPECT_FALSE(t->Eof());
    t->Next();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "c");
    t->Next();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "c");
    // Since the failed moves left the cursor on "c", one step back gives "b" and not "c" again.
    t->Prior();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "b");
    t->Last();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "c");
}

TEST_F(TableTest, FreshlyOpenedTableStandsOnItsFirstRow)
{
    create()->Close();
    {
        auto w = table();
        w->Open();
        add(*w, "x", 1);
        add(*w, "y", 1);
    }
    auto t = table();
    t->Open();
    // Read without calling First, as Open itself has to place the cursor.
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "x");
    t->Next();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "y");
}

TEST_F(TableTest, WalkCrossesManyPages)
{
    auto t = create();
    {
        TableTransaction transaction(*t);
        for (int i = 1; i <= 3000; ++i)
            add(*t, QString::number(i), i % 7);
        transaction.Commit();
    }
    int count = 0;
    int last = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        const int key = t->FieldByName("Id_osoba")->AsInteger();
        // A strictly growing key shows that no row comes twice where one batch of rows ends and
        // the next begins. The count below shows that none is skipped.
        EXPECT_GT(key, last);
        last = key;
        ++count;
    }
    EXPECT_EQ(count, 3000);
    EXPECT_EQ(t->RecordCount(), 3000);
}

TEST_F(TableTest, EmptyTableIsAtBothEnds)
{
    auto t = create();
    t->First();
    EXPECT_TRUE(t->Eof());
    EXPECT_TRUE(t->Bof());
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_EQ(t->RecordCount(), 0);
    // With no current row a field reads as an empty one instead of failing, whereas Delete has
    // nothing to act on and throws.
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 0);
    EXPECT_THROW(t->Delete(), Exception);
    t->Prior();
    EXPECT_TRUE(t->Eof());
    EXPECT_TRUE(t->Bof());
}

TEST_F(TableTest, NewKeyIsReadableAfterPostAndKeysAreNeverReused)
{
    auto t = create();
    add(*t, "a", 1);
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 1);
    add(*t, "b", 1);
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 2);
    // Removes the row with the highest key, 2. Numbering from the highest key present would hand
    // out 2 again, so the last number used has to be remembered in the file, even across the
    // reopening.
    t->Delete();
    t->Close();
    t->Open();
    add(*t, "c", 1);
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 3);
}

TEST_F(TableTest, NullReadsAsZeroFalseAndEmpty)
{
    auto t = create();
    t->Append();
    t->Post();
    // The null can be told from a real zero only by IsNull, because the typed readers return 0,
    // false or an empty value for it.
    TField* f = t->FieldByName("Waga");
    EXPECT_TRUE(f->IsNull());
    EXPECT_EQ(f->AsFloat(), 0.0);
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 0);
    EXPECT_FALSE(t->FieldByName("Aktywny")->AsBoolean());
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "");
    EXPECT_TRUE(t->FieldByName("Opis")->AsBytes().isEmpty());
}

TEST_F(TableTest, FieldByNameIgnoresCaseAndFindFieldAnswersExistence)
{
    auto t = create();
    EXPECT_EQ(t->FieldByName("id_MOP")->FieldName(), "Id_mop");
    // Compares pointers: both lookups must return the same field object, whatever the letter case.
    EXPECT_EQ(t->FindField("NAZWA"), t->FieldByName("Nazwa"));
    EXPECT_EQ(t->FindField("Metoda"), nullptr);
    try {
        t->FieldByName("Metoda");
        // Reached only if the lookup of an unknown name did not throw.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("Metoda"));
    }
}

TEST_F(TableTest, ValuesKeepTheirTypes)
{
    auto t = create();
    t->Append();
    // Texts that look like numbers. A column that converted them would give back something like
    // 100000 and 7, losing the original spelling and the leading zeros.
    t->FieldByName("Nazwa")->SetAsString("1e5");
    t->FieldByName("Opis")->SetAsString("007");
    t->FieldByName("Waga")->SetAsFloat(0.1);
    t->FieldByName("Aktywny")->SetAsBoolean(true);
    t->Post();
    t->Close();
    t->Open();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "1e5");
    EXPECT_EQ(t->FieldByName("Opis")->AsString(), "007");
    EXPECT_EQ(t->FieldByName("Waga")->AsFloat(), 0.1);
    EXPECT_TRUE(t->FieldByName("Aktywny")->AsBoolean());
}

TEST_F(TableTest, AlphaIsCutToWidthInCharacters)
{
    auto t = create();
    t->Append();
    t->FieldByName("Nazwa")->SetAsString(QString::fromUtf8("ąęśćżźółńĄXYZ"));
    t->Post();
    t->Close();
    t->Open();
    // The first ten characters are kept. Each of them takes two bytes in UTF-8, so a cut at ten
    // bytes would leave just five.
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), QString::fromUtf8("ąęśćżźółńĄ"));
}

TEST_F(TableTest, FloatsRoundTripBitForBit)
{
    const quint64 patterns[] = {0x7ff8000000000001ull, 0xfff0000100020003ull, 0x7ff4000000000000ull,
                                0x8000000000000000ull, 0x0000000000000001ull, 0x7ff0000000000000ull,
                                0x3fb999999999999aull};
    auto t = create();
    for (quint64 bits : patterns) {
        double value;
        // Copying the bytes gives the double exactly these bits, with no numeric conversion on the
        // way.
        std::memcpy(&value, &bits, 8);
        t->Append();
        t->FieldByName("Waga")->SetAsFloat(value);
        t->Post();
    }
    t->Close();
    t->Open();
    int i = 0;
    for (t->First(); !t->Eof(); t->Next(), ++i) {
        SCOPED_TRACE(i);
        const double value = t->FieldByName("Waga")->AsFloat();
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        // Compared as bits because == is no use here: a NaN differs from itself, and -0.0 equals
        // 0.0. SQLite also turns a NaN bound as a plain number into NULL, so such values need a
        // form of storage that keeps their bits.
        EXPECT_EQ(bits, patterns[i]);
    }
    // Without this count the loop would also pass if rows were missing at the end.
    EXPECT_EQ(i, 7);
}

TEST_F(TableTest, RequiredFieldLeftEmptyFailsThePost)
{
    auto t = create("Zadania_1.db",
                    {{"Id_zad", ftAutoInc, 0, true}, {"Id_prac", ftInteger, 0, true}, {"Kod", ftString, 8, false}});
    t->Append();
    t->FieldByName("Kod")->SetAsString("x");
    // Id_prac is required and was left unset. The failed post keeps the row pending, so Cancel is
    // needed before the table can be used further.
    EXPECT_THROW(t->Post(), Exception);
    t->Cancel();
    EXPECT_EQ(t->RecordCount(), 0);
    t->Append();
    t->FieldByName("Id_prac")->SetAsInteger(4);
    t->Post();
    EXPECT_EQ(t->RecordCount(), 1);
}

TEST_F(TableTest, EditPostIsDurableAtOnce)
{
    auto t = create();
    add(*t, "a", 1);
    t->Edit();
    t->FieldByName("Nazwa")->SetAsString("b");
    t->Post();
    // Opened while the first table is still open, so the new value must already be in the file and
    // not wait for Close.
    auto other = table("Osoba_1.db", true);
    other->Open();
    EXPECT_EQ(other->FieldByName("Nazwa")->AsString(), "b");
}

TEST_F(TableTest, SettersOutsideEditingFail)
{
    auto t = create();
    add(*t, "a", 1);
    // After add the table is back to browsing, and a setter needs an Edit or Append first.
    EXPECT_THROW(t->FieldByName("Nazwa")->SetAsString("b"), Exception);
}

TEST_F(TableTest, ReadOnlyTableRefusesWrites)
{
    create()->Close();
    auto t = table("Osoba_1.db", true);
    t->Open();
    EXPECT_THROW(t->Append(), Exception);
}

TEST_F(TableTest, DeleteLeavesCursorOnNextRowOfView)
{
    auto t = create();
    for (const char* n : {"a", "b", "c"})
        add(*t, n, 1);
    t->First();
    t->Next();
    t->Delete();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "c");
    EXPECT_FALSE(t->Eof());
    // Deleting "c", the last row, leaves nothing after it, so the cursor falls back to "a" and Eof
    // is set. A loop that deletes until Eof therefore ends here with "a" still in place.
    t->Delete();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "a");
    EXPECT_TRUE(t->Eof());
    t->Delete();
    EXPECT_TRUE(t->IsEmpty());
}

TEST_F(TableTest, DeletingWhileFilteredCountLastsRemovesExactlyTheMatches)
{
    auto t = create();
    {
        TableTransaction transaction(*t);
        for (int i = 0; i < 1200; ++i)
            add(*t, QString::number(i), i % 3);
        transaction.Commit();
    }
    t->SetFilter("Id_mop = 1");
    t->SetFiltered(true);
    int deleted = 0;
    // No First or Next is called, so switching the filter on and each Delete must leave the cursor
    // on a matching row. Of the values 0 to 1199, exactly 400 leave the remainder 1.
    while (t->RecordCount() > 0) {
        t->Delete();
        // Stops the loop if the count never reaches zero or rows outside the filter are being
        // deleted.
        ASSERT_LE(++deleted, 400);
    }
    EXPECT_EQ(deleted, 400);
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 800);
    for (t->First(); !t->Eof(); t->Next())
        EXPECT_NE(t->FieldByName("Id_mop")->AsInteger(), 1);
}

TEST_F(TableTest, LocateIsExactCaseSensitiveAndSeesOnlyTheFilteredRows)
{
    auto t = create();
    add(*t, "Anna", 1);
    add(*t, "anna", 2);
    add(*t, "Anna", 3);
    EXPECT_TRUE(t->Locate("Nazwa", "anna"));
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 2);
    EXPECT_FALSE(t->Locate("Nazwa", "Ann"));
    // A failed search leaves the cursor where it was, on the row found before.
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 2);
    EXPECT_TRUE(t->Locate(QStringList{"Nazwa", "Id_mop"}, QVariantList{"Anna", 3}));
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 3);
    // The text "2" is matched against an integer column, so the search value is converted to the
    // type of the column.
    EXPECT_TRUE(t->Locate("Id_osoba", QString("2")));
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "anna");
    t->SetFilter("Id_mop > 1");
    t->SetFiltered(true);
    EXPECT_TRUE(t->Locate("Nazwa", "Anna"));
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 3);
    // Row 1 exists but has Id_mop 1, which the filter hides. The cursor stays on row 3, the last
    // one in view, so the following Next reaches the end.
    EXPECT_FALSE(t->Locate("Id_osoba", 1));
    t->Next();
    EXPECT_TRUE(t->Eof());
}

TEST_F(TableTest, LocateOnFourColumnsOfMixedTypes)
{
    auto t = create();
    for (int i = 0; i < 4; ++i) {
        t->Append();
        t->FieldByName("Nazwa")->SetAsString("n");
        t->FieldByName("Id_mop")->SetAsInteger(i % 2);
        t->FieldByName("Waga")->SetAsFloat(i * 0.5);
        t->FieldByName("Aktywny")->SetAsBoolean(i >= 2);
        t->Post();
    }
    // Only the row made with i = 3 fits: Id_mop 3 % 2 = 1, Waga 3 * 0.5 = 1.5, Aktywny true. It is
    // the fourth row, hence key 4, and changing the flag alone leaves no match.
    EXPECT_TRUE(t->Locate(QStringList{"Nazwa", "Id_mop", "Waga", "Aktywny"}, QVariantList{"n", 1, 1.5, true}));
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 4);
    EXPECT_FALSE(t->Locate(QStringList{"Nazwa", "Id_mop", "Waga", "Aktywny"}, QVariantList{"n", 1, 1.5, false}));
}

TEST_F(TableTest, ColumnFirstAskedForMidWalkIsRead)
{
    auto t = create();
    {
        TableTransaction transaction(*t);
        for (int i = 1; i <= 2000; ++i) {
            t->Append();
            t->FieldByName("Nazwa")->SetAsString(QString::number(i));
            t->FieldByName("Id_mop")->SetAsInteger(i * 2);
            t->FieldByName("Waga")->SetAsFloat(i / 4.0);
            t->Post();
        }
        transaction.Commit();
    }
    int row = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        ++row;
        ASSERT_EQ(t->FieldByName("Nazwa")->AsString(), QString::number(row));
        // For the first 1499 rows of this walk only Nazwa is read, plus Waga on rows 700 and 1400.
        // A table that loads just the columns asked for so far must fetch the new one for the
        // current row, without losing its place.
        if (row >= 1500) {
            ASSERT_EQ(t->FieldByName("Id_mop")->AsInteger(), row * 2);
        }
        if (row % 700 == 0) {
            ASSERT_EQ(t->FieldByName("Waga")->AsFloat(), row / 4.0);
        }
    }
    EXPECT_EQ(row, 2000);
    // Opis was never set and is null everywhere. Id_mop is twice the row number, so it divides by
    // 3 exactly when the row number does, which holds for 666 of 2000 rows.
    t->OnFilterRecord = [](TTable& table) {
        return table.FieldByName("Opis")->IsNull() && table.FieldByName("Id_mop")->AsInteger() % 3 == 0;
    };
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 666);
}

TEST_F(TableTest, ConversionsBetweenFieldTypes)
{
    auto t = create();
    t->Append();
    // Blanks around the number are accepted.
    t->FieldByName("Id_mop")->SetAsString(" 12 ");
    t->FieldByName("Nazwa")->SetAsInteger(305);
    t->FieldByName("Aktywny")->SetAsString("True");
    t->FieldByName("Waga")->SetAsInteger(3);
    // The rejected text must leave the 12 set above untouched, which is checked after the post.
    EXPECT_THROW(t->FieldByName("Id_mop")->SetAsString("dwa"), Exception);
    t->Post();
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 12);
    EXPECT_EQ(t->FieldByName("Id_mop")->AsString(), "12");
    EXPECT_EQ(t->FieldByName("Nazwa")->AsInteger(), 305);
    EXPECT_EQ(t->FieldByName("Aktywny")->AsString(), "True");
    EXPECT_EQ(t->FieldByName("Waga")->AsFloat(), 3.0);
    EXPECT_EQ(t->FieldByName("Waga")->DataType(), ftFloat);
    EXPECT_EQ(t->FieldByName("Nazwa")->Size(), 10);
    t->Edit();
    // An empty text is stored as null, the same as after Clear.
    t->FieldByName("Nazwa")->SetAsString("");
    t->FieldByName("Id_mop")->Clear();
    t->Post();
    EXPECT_TRUE(t->FieldByName("Nazwa")->IsNull());
    EXPECT_TRUE(t->FieldByName("Id_mop")->IsNull());
    t->Edit();
    t->FieldByName("Nazwa")->SetAsString("x1");
    t->Post();
    EXPECT_THROW(t->FieldByName("Nazwa")->AsInteger(), Exception);
}

TEST_F(TableTest, FailedConversionsSayWhatWasExpectedInPolish)
{
    auto t = create();
    t->Append();
    t->FieldByName("Nazwa")->SetAsString("x1");
    t->Post();
    const struct {
        const char* name;
        std::function<void()> action;
        QString text;
    } cases[] = {
        {"integer", [&] { t->FieldByName("Nazwa")->AsInteger(); },
         "'x1' nie jest poprawną wartością całkowitą dla pola Nazwa"},
        {"number", [&] { t->FieldByName("Nazwa")->AsFloat(); },
         "'x1' nie jest poprawną wartością liczbową dla pola Nazwa"},
        {"flag",
         [&] {
             // This case opens the row for editing and its setter throws, so the row is still open
             // after the loop and the final Cancel closes it.
             t->Edit();
             t->FieldByName("Aktywny")->SetAsString("może");
         },
         "'może' nie jest poprawną wartością logiczną dla pola Aktywny"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty if the action throws nothing, and the comparison then fails with the
        // expected text shown.
        QString thrown;
        try {
            c.action();
        } catch (const Exception& e) {
            thrown = e.Message();
        }
        EXPECT_EQ(thrown, c.text);
    }
    t->Cancel();
}

TEST_F(TableTest, CancelDropsTheNewRowAndPostWithoutEditsDoesNothing)
{
    auto t = create();
    add(*t, "a", 1);
    t->Insert();
    t->FieldByName("Nazwa")->SetAsString("b");
    t->Cancel();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), 1);
    // Without an open edit Post is a quiet no-op, unlike the field setters, which throw in that
    // state.
    t->Post();
    EXPECT_EQ(names(*t), QStringList{"a"});
}

TEST_F(TableTest, LongerSearchTextFindsNoCutValue)
{
    auto t = create();
    add(*t, "abcdefghijXYZ", 1);
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "abcdefghij");
    // Stored text is cut to ten characters, but a search text is not. Cutting it as well would
    // find a row whose original value may have been a different one.
    EXPECT_FALSE(t->Locate("Nazwa", "abcdefghijXYZ"));
    EXPECT_TRUE(t->Locate("Nazwa", "abcdefghij"));
}

TEST_F(TableTest, PostWritesOnlyTheColumnsSetSinceEdit)
{
    auto t = create();
    add(*t, "a", 1);
    auto other = table();
    other->Open();
    t->Edit();
    t->FieldByName("Nazwa")->SetAsString("b");
    other->Edit();
    other->FieldByName("Id_mop")->SetAsInteger(7);
    // The other session stores Id_mop while the first still has its edit open. If the later Post
    // wrote the whole row, it would put the old value 1 back over the 7.
    other->Post();
    t->Post();
    auto check = table();
    check->Open();
    EXPECT_EQ(check->FieldByName("Nazwa")->AsString(), "b");
    EXPECT_EQ(check->FieldByName("Id_mop")->AsInteger(), 7);
}

TEST_F(TableTest, PostOfARowDeletedMeanwhileFails)
{
    // Run both with a changed column and with an edit that sets nothing. The second case has no
    // column to write, so the missing row has to be noticed in some other way than by a failed
    // update. Each pass uses its own file because create makes a new table.
    for (const bool setColumn : {true, false}) {
        SCOPED_TRACE(setColumn);
        auto t = create(setColumn ? "Osoba_1.db" : "Osoba_2.db");
        add(*t, "a", 1);
        auto other = table(t->TableName());
        other->Open();
        t->Edit();
        if (setColumn)
            t->FieldByName("Nazwa")->SetAsString("b");
        // The second table stands on its first row since Open, and that is the very row being
        // edited.
        other->Delete();
        EXPECT_THROW(t->Post(), Exception);
        t->Cancel();
        EXPECT_EQ(t->RecordCount(), 0);
    }
}

TEST_F(TableTest, EditAndDeleteWalksSeeEveryRowOnce)
{
    auto t = create();
    {
        TableTransaction transaction(*t);
        for (int i = 1; i <= 3000; ++i)
            add(*t, QString::number(i), i % 2);
        transaction.Commit();
    }
    TableTransaction transaction(*t);
    int walked = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        // The key must match the step count on each row, so a Post within the walk may neither
        // move the cursor nor make a row come twice.
        ASSERT_EQ(t->FieldByName("Id_osoba")->AsInteger(), ++walked);
        t->Edit();
        t->FieldByName("Waga")->SetAsFloat(walked / 2.0);
        t->Post();
    }
    EXPECT_EQ(walked, 3000);
    t->SetFilter("Id_mop = 1");
    t->SetFiltered(true);
    for (t->First(); !t->Eof();) {
        if (t->FieldByName("Id_osoba")->AsInteger() % 4 == 1) {
            t->Edit();
            t->FieldByName("Opis")->SetAsString("usuwany");
            t->Post();
            // Delete already moves to the next row in view, so Next is called only in the other
            // branch. Calling it here too would skip a row after each deletion.
            t->Delete();
        } else {
            t->Next();
        }
    }
    // The filter shows the 1500 odd keys. Those with remainder 1 by 4 (1, 5, up to 2997) are 750
    // and get deleted, which leaves 750 in view and 2250 in the whole table.
    EXPECT_EQ(t->RecordCount(), 750);
    transaction.Commit();
    t->SetFiltered(false);
    int kept = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        const int key = t->FieldByName("Id_osoba")->AsInteger();
        ASSERT_NE(key % 4, 1);
        ASSERT_EQ(t->FieldByName("Waga")->AsFloat(), key / 2.0);
        ++kept;
    }
    EXPECT_EQ(kept, 2250);
}

TEST_F(TableTest, FloatsOutsideAnIntegerFieldAreRefused)
{
    auto t = create();
    add(*t, "a", 3);
    t->Edit();
    // Values beyond 32 bits on both sides, a NaN and an infinity: converting any of these to int
    // is undefined in C++, so the range has to be checked beforehand.
    for (const double value : {3e9, -3e9, 1e20, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(t->FieldByName("Id_mop")->SetAsFloat(value), Exception);
    }
    // The largest int is still accepted, which pins the limit exactly. The refused values before
    // it leave the edit open and usable.
    t->FieldByName("Id_mop")->SetAsFloat(2147483647.0);
    t->FieldByName("Waga")->SetAsFloat(1e20);
    t->Post();
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 2147483647);
    EXPECT_THROW(t->FieldByName("Waga")->AsInteger(), Exception);
    // A search value that cannot fit the column is an error and not merely "not found".
    EXPECT_THROW(t->Locate("Id_mop", 1e20), Exception);
    EXPECT_THROW(t->Locate("Id_osoba", 3e9), Exception);
    EXPECT_TRUE(t->Locate("Id_mop", 2147483647.0));
}

TEST_F(TableTest, ATableOpenedAgainFindsTheFileThatIsThereNow)
{
    // Folder times long past, as in a data folder not touched for a while.
    const auto age = [this](int seconds) {
        // The two entries are the access and modification times, and both are set to the given
        // number of seconds ago.
        const timespec then[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(folder.path()).constData(), then, 0);
    };
    const auto namesOpened = [this](const QString& name) {
        auto t = table(name);
        t->Open();
        return names(*t);
    };
    auto t = create("Zagr_1.db");
    add(*t, "pierwsza", 1);
    t->Close();
    age(60);
    EXPECT_EQ(namesOpened("zagr_1.DB"), QStringList{"pierwsza"});
    // The second opening, with nothing changed in between, must give the same file as the first.
    EXPECT_EQ(namesOpened("zagr_1.DB"), QStringList{"pierwsza"});

    // A file of the name exactly as asked appears: it is the one opened.
    auto exact = create("Inna.db");
    add(*exact, "dokładna", 1);
    exact->Close();
    ASSERT_TRUE(QFile::rename(folder.file("Inna.db"), folder.file("zagr_1.DB")));
    // Each step uses a different age, so the folder time differs from that of the step before,
    // just as after a real change. A remembered name must not be trusted once that time has moved.
    age(50);
    EXPECT_EQ(namesOpened("zagr_1.DB"), QStringList{"dokładna"});

    // It goes again, and another spelling takes the place of the first file.
    ASSERT_TRUE(QFile::remove(folder.file("zagr_1.DB")));
    ASSERT_TRUE(QFile::rename(folder.file("Zagr_1.db"), folder.file("ZAGR_1.DB")));
    age(40);
    EXPECT_EQ(namesOpened("zagr_1.DB"), QStringList{"pierwsza"});
    ASSERT_TRUE(QFile::remove(folder.file("ZAGR_1.DB")));
    age(30);
    // No spelling of the name is left, so opening has to fail instead of using a path remembered
    // from before.
    EXPECT_THROW(namesOpened("zagr_1.DB"), Exception);
}
