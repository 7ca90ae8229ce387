/*
 * Tests the sessions that store actions, their categories and their links to hazards, and what a
 * deletion in one table does to the others. Actions and categories are each kept in one table,
 * while links have a table per company, with number 0 for the catalogue. Deletions run from the
 * dependent rows to the row itself, so a failure on the way must leave that row in place. Records
 * carry their key: 0 asks a write for a new row, and the write puts the new key into the record.
 */
#include "DataFixture.h"
#include "StoredRows.h"
#include "ThrownText.h"

#include "data/Dor.h"
#include "data/DorKatSession.h"
#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/KatDor.h"
#include "data/Zagr.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

class DorSessions : public DataFixture {
protected:
    // Uses a session of its own that is closed on return, so the row is stored before the test
    // opens another. The key returned is the one WriteDor put into the record, which went in with
    // 0.
    int addAction(const QString& text, int category = 0)
    {
        TDorSession session(false);
        TDor dor;
        dor.Opis = text;
        dor.Opis_2 = text + " opis";
        dor.Id_katDor = category;
        EXPECT_TRUE(session.WriteDor(dor));
        return dor.Id_dor;
    }

    int linkCount(int firmId)
    {
        TDorZagrSession links(firmId, true);
        return links.Table->RecordCount();
    }
};

} // namespace

TEST_F(DorSessions, WriteAppendsAndReadsBackAllThreeColumns)
{
    const int id = addAction("Osłony maszyn", 4);
    ASSERT_GT(id, 0);
    TDorSession session(true);
    TDor dor;
    dor.Id_dor = id;
    EXPECT_TRUE(session.GetDor(dor));
    EXPECT_EQ(dor.Opis, "Osłony maszyn");
    EXPECT_EQ(dor.Opis_2, "Osłony maszyn opis");
    EXPECT_EQ(dor.Id_katDor, 4);
}

TEST_F(DorSessions, UpdateOfAMissingKeyAnswersTrueAndWritesNothing)
{
    addAction("Jedno");
    TDorSession session(false);
    TDor dor;
    // No row has key 99. The write still answers true, so true alone does not tell a caller that
    // something was stored; the row count does.
    dor.Id_dor = 99;
    dor.Opis = "Nowe";
    EXPECT_TRUE(session.WriteDor(dor));
    EXPECT_EQ(session.Table->RecordCount(), 1);
    TDorKatSession categories(false);
    TKatDor category;
    category.Id_katDor = 42;
    EXPECT_TRUE(categories.WriteKatDor(category));
    EXPECT_EQ(categories.Table->RecordCount(), 0);
}

TEST_F(DorSessions, WriteToAReadOnlyTableAnswersFalseAndLeavesNoPendingRow)
{
    const int id = addAction("Jedno");
    TDorSession session(true);
    // Key 0 takes the path that appends and id the one that edits. Both must give up without
    // leaving the table in an insert or edit state, or a later move of the cursor could try to
    // post the half-made row.
    for (int key : {0, id}) {
        SCOPED_TRACE(key);
        TDor dor;
        dor.Id_dor = key;
        dor.Opis = "Nowe";
        EXPECT_FALSE(session.WriteDor(dor));
        EXPECT_EQ(dor.Id_dor, key);
        EXPECT_EQ(session.Table->State(), dsBrowse);
    }
    TDor stored;
    stored.Id_dor = id;
    EXPECT_TRUE(session.GetDor(stored));
    EXPECT_EQ(stored.Opis, "Jedno");
    EXPECT_EQ(session.Table->RecordCount(), 1);
}

TEST_F(DorSessions, SetOfEmptyActionsIsFilledInKeyOrder)
{
    addAction("A");
    addAction("B");
    addAction("C");
    TDorSession session(true);
    // The set is made with one empty record per row. GetDor with key 0 reads the row under the
    // cursor and steps to the next, which is why First is needed before the loop and no Next
    // inside it.
    TSetOfDor all(session.Table->RecordCount());
    session.Table->First();
    for (int i = 0; i < all.Count; ++i)
        EXPECT_TRUE(session.GetDor(*all.Get(i)));
    ASSERT_EQ(all.Count, 3);
    EXPECT_EQ(all.Get(0)->Opis, "A");
    EXPECT_EQ(all.Get(2)->Opis, "C");
    EXPECT_LT(all.Get(0)->Id_dor, all.Get(1)->Id_dor);
}

TEST_F(DorSessions, DeleteWithKeyZeroThrowsTheClosedTableText)
{
    TDorSession session(false);
    TDor dor;
    // Key 0 is refused with a text different from the one for a key that is not found, as key 5
    // shows below.
    EXPECT_EQ(thrownText([&] { session.DeleteDor(dor); }),
              "Błąd DeleteDor: Tablica jest zamknięta, nie można wykonać operacji usuwania");
    dor.Id_dor = 5;
    addAction("X");
    EXPECT_EQ(thrownText([&] { session.DeleteDor(dor); }), "Błąd DeleteDor: Rekord nie został odnaleziony Id_dor = 5");
}

TEST_F(DorSessions, DeletingACatalogueActionRemovesOnlyTheCatalogueLinks)
{
    const int id = addAction("Usuwane");
    addActionLink(0, 10, id);
    // Differs from the first link only in hazard and action, so of the two catalogue links exactly
    // one goes. The link in company 3's table names the same action number and stays.
    addActionLink(0, 11, id + 100);
    addActionLink(3, 20, id);
    TDorSession session(false);
    TDor dor;
    dor.Id_dor = id;
    session.DeleteDor(dor);
    EXPECT_EQ(session.Table->RecordCount(), 0);
    EXPECT_EQ(linkCount(0), 1);
    EXPECT_EQ(linkCount(3), 1);
}

TEST_F(DorSessions, DeleteStopsBeforeTheRowWhenTheLinkTableCannotBeOpened)
{
    const int id = addAction("Zostaje");
    // A folder in place of the link table makes its session fail to open.
    QDir().mkpath(dataFile("DorZagr_0.db"));
    TDorSession session(false);
    TDor dor;
    dor.Id_dor = id;
    EXPECT_EQ(thrownText([&] { session.DeleteDor(dor); }),
              "Błąd DeleteByDOR: Baza jest uszkodzona nie można wykonać operacji");
    // Links are deleted before the action, so the error comes while the row is still there. In the
    // other order, links could be left pointing at an action that is gone.
    EXPECT_EQ(session.Table->RecordCount(), 1);
}

TEST_F(DorSessions, DeletingACategoryDetachesItsActions)
{
    TDorKatSession categories(false);
    TKatDor category;
    category.Nazwa = "Techniczne";
    ASSERT_TRUE(categories.WriteKatDor(category));
    addAction("A", category.Id_katDor);
    addAction("B", category.Id_katDor);
    // This action is in another category and must keep its number. The first two are not deleted
    // but set to category 0.
    addAction("C", category.Id_katDor + 1);
    categories.DeleteKatDor(category);
    EXPECT_EQ(categories.Table->RecordCount(), 0);
    TDorSession actions(true);
    ASSERT_EQ(actions.Table->RecordCount(), 3);
    QList<int> kept;
    for (actions.Table->First(); !actions.Table->Eof(); actions.Table->Next())
        kept.append(actions.Table->FieldByName("Id_katDor")->AsInteger());
    EXPECT_EQ(kept, (QList<int>{0, 0, category.Id_katDor + 1}));
}

TEST_F(DorSessions, CategoryStaysWhenItsActionsCannotBeReached)
{
    TDorKatSession categories(false);
    TKatDor category;
    category.Nazwa = "Organizacyjne";
    ASSERT_TRUE(categories.WriteKatDor(category));
    // No action was added in this test, so the name is still free for a folder, which keeps the
    // actions table from opening. The error names DeleteByKat, the step on the actions, and the
    // category is not yet deleted.
    QDir().mkpath(dataFile("Dor_0.db"));
    EXPECT_EQ(thrownText([&] { categories.DeleteKatDor(category); }),
              "Błąd DeleteByKat: Baza jest uszkodzona nie można wykonać operacji");
    EXPECT_EQ(categories.Table->RecordCount(), 1);
}

TEST_F(DorSessions, DeleteByZagrChecksItsIdAndDeletesTheFilterSetBefore)
{
    addActionLink(1, 5, 1);
    addActionLink(1, 6, 1);
    addActionLink(1, 7, 1);
    TDorZagrSession links(1, false);
    EXPECT_EQ(thrownText([&] { links.DeleteByZagr(-1, true); }), "Błąd DeleteByZagr: Błędne parametry wejściowe");
    // With false as its second argument, DeleteByZagr ignores the id and deletes what the current
    // filter shows, here the links of hazards 5 and 7. The filter must therefore be set first.
    links.FetchDorZagr(QString("Id_zagr = 5 or Id_zagr = 7"));
    links.DeleteByZagr(0, false);
    // The count follows the filter, so it is switched off to see the link of hazard 6 that
    // remains.
    links.Table->SetFiltered(false);
    ASSERT_EQ(links.Table->RecordCount(), 1);
    links.Table->First();
    EXPECT_EQ(links.Table->FieldByName("Id_zagr")->AsInteger(), 6);
}

TEST_F(DorSessions, GetAllForAllReadsTheListedHazardsUpToTheFirstEnd)
{
    const int a = addAction("Pierwsza");
    const int b = addAction("Druga");
    addActionLink(2, 5, a);
    addActionLink(2, 7, b);
    addActionLink(2, 5, b);
    TDorZagrSession links(2, true);
    EXPECT_EQ(thrownText([&] {
                  int count = 0;
                  links.GetAllForAll(nullptr, count);
              }),
              "Błąd GetAllForAll: Błędny parametr wejściowy");
    // A 0 ends the list, so this one is empty and gives a null array. count starts at -1 to show
    // that the call sets it to 0.
    const int stopped[] = {0, 5};
    int count = -1;
    EXPECT_EQ(links.GetAllForAll(stopped, count), nullptr);
    EXPECT_EQ(count, 0);
    // Only hazard 5 stands before the end. It has two links, to a and b, so two actions come back;
    // reading on to hazard 7 would make it three.
    const int list[] = {5, 0, 7};
    TDor** actions = links.GetAllForAll(list, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(actions[0]->Opis, "Pierwsza");
    EXPECT_EQ(actions[0]->Id_zagr, 5);
    EXPECT_EQ(actions[1]->Opis, "Druga");
    // The caller owns both the records and the array that holds them.
    for (int i = 0; i < count; ++i)
        delete actions[i];
    delete[] actions;
}

TEST_F(DorSessions, OlderTableIsReadAndWrittenThroughOpisAlone)
{
    {
        // The table is made before the first session, so the session finds these two columns
        // instead of creating a table with its own. The block closes it again.
        TTable older;
        older.SetDirectory(store->CurrentDir);
        older.SetTableName("Dor_0.db");
        older.FieldDefs = {{"Id_dor", ftAutoInc, 0, true}, {"Opis", ftMemo, 0, false}};
        older.CreateTable();
    }
    TDorSession session(false);
    ASSERT_TRUE(session.Opened);
    TDor dor;
    dor.Opis = "Stara";
    dor.Opis_2 = "nie ma kolumny";
    dor.Id_katDor = 3;
    ASSERT_TRUE(session.WriteDor(dor));
    TDor back;
    back.Id_dor = dor.Id_dor;
    // A value that no column can supply: 8 must survive the read, showing that a missing column
    // leaves the field as it was and does not set it to 0.
    back.Id_katDor = 8;
    EXPECT_TRUE(session.GetDor(back));
    EXPECT_EQ(back.Opis, "Stara");
    EXPECT_EQ(back.Id_katDor, 8);
    EXPECT_TRUE(back.Opis_2.isEmpty());
}

TEST(DorSets, AddAndDeleteFollowTheirIndexRules)
{
    TSetOfDor set(0);
    EXPECT_TRUE(set.Items.empty());
    EXPECT_EQ(set.Add(), 0);
    // Index 1 is just past the single record, so the call changes nothing.
    set.Delete(1);
    EXPECT_EQ(set.Count, 1);
    set.Delete(0);
    EXPECT_EQ(set.Count, 0);
    TSetOfKatDor categories(2);
    categories.Get(0)->Nazwa = "a";
    categories.Get(1)->Nazwa = "b";
    // Deleting the first record moves the second down to index 0.
    categories.Delete(0);
    ASSERT_EQ(categories.Count, 1);
    EXPECT_EQ(categories.Get(0)->Nazwa, "b");
}
