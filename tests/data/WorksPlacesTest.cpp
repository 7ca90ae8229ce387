/*
 * Checks place tables, work tables and the fixed-size node table through their public calls, down
 * to the exact exception texts. The WorksPlaces tests open a session on a table, add rows and
 * compare what the session returns. Row ids are assigned in the order of insertion, and a new
 * place table already holds two roots, so a test's first added place gets id 3. Results handed
 * back as raw pointers belong to the caller, and the tests release them.
 */
#include "DataFixture.h"
#include "StoredRows.h"

#include "data/MOPSession.h"
#include "data/NazwaOpis.h"
#include "data/PzpSession.h"
#include "data/TreeData.h"
#include "platform/system/Exception.h"

#include <memory>
#include <vector>

namespace {

class WorksPlaces : public DataFixture {
protected:
    std::vector<int> branch(TMOPSession& places, int id)
    {
        // The caller owns the array, and it came from new[], hence the unique_ptr<int[]>. A null
        // result turns into an empty vector.
        std::unique_ptr<int[]> raw(places.GetMopBranch(id));
        if (!raw)
            return {};
        // raw[0] is the array's length counting itself, so it doubles as the end offset. A lone
        // leaf gives raw[0] == 2 and its id in raw[1].
        return std::vector<int>(raw.get() + 1, raw.get() + raw[0]);
    }
};

} // namespace

TEST_F(WorksPlaces, NewPlaceTableHasExactlyTheTwoRoots)
{
    // Round 0 opens the table read-only and round 1 opens it again for writing. The count must
    // stay 2, so reopening must not add the roots twice.
    for (int round = 0; round < 2; ++round) {
        TMOPSession places(1, round == 0);
        ASSERT_TRUE(places.Opened);
        ASSERT_EQ(places.Table->RecordCount(), 2);
        places.Table->First();
        EXPECT_EQ(places.Table->FieldByName("Nazwa")->AsString(), "Teren przedsiębiorstwa");
        EXPECT_EQ(places.Table->FieldByName("Id_premop")->AsInteger(), -1);
        EXPECT_EQ(places.Table->FieldByName("Poziom")->AsInteger(), 0);
        places.Table->Next();
        EXPECT_EQ(places.Table->FieldByName("Nazwa")->AsString(), "Poza terenem przedsiębiorstwa");
    }
    TMOPSession readOnly(2, true);
    EXPECT_TRUE(readOnly.Table->ReadOnly());
    EXPECT_EQ(readOnly.Table->RecordCount(), 2);
}

TEST_F(WorksPlaces, BranchOfALeafAndOfATree)
{
    TMOPSession places(1, false);
    const int hall = addPlace(places, 1, "Hala");
    const int line = addPlace(places, hall, "Linia", 2);
    const int other = addPlace(places, 2, "Magazyn");
    const int station = addPlace(places, line, "Stanowisko", 3);
    EXPECT_EQ(branch(places, station), std::vector<int>{station});
    // The asked place comes first, then its descendants at any depth. The place under root 2 must
    // not appear.
    EXPECT_EQ(branch(places, 1), (std::vector<int>{1, hall, line, station}));
    EXPECT_EQ(branch(places, other), std::vector<int>{other});
    EXPECT_EQ(places.GetMopBranch(0), nullptr);
}

TEST_F(WorksPlaces, BranchFindsDescendantsWhoseRowsComeBeforeTheirParent)
{
    TMOPSession places(1, false);
    // A child row stored before its parent row, as a moved place leaves it.
    const int child = addPlace(places, 4, "Dziecko", 2);
    // The child was stored as id 3 under parent 4 before row 4 existed. This insert must receive
    // id 4, or the child would hang from nothing.
    const int parent = addPlace(places, 1, "Rodzic");
    ASSERT_EQ(parent, 4);
    EXPECT_EQ(branch(places, 1), (std::vector<int>{1, child, parent}));
}

TEST_F(WorksPlaces, BranchWithoutRootsStaysInsideItsArray)
{
    TMOPSession places(1, false);
    places.Table->First();
    while (!places.Table->IsEmpty())
        places.Table->Delete();
    // Every row descends from 90, which is not itself a row, and two rows point at each other.
    const int a = addPlace(places, 90, "A");
    // Row b needs a's id, so the cycle can only be closed afterwards by editing a to point back at
    // b.
    const int b = addPlace(places, a, "B");
    places.Table->First();
    ASSERT_TRUE(places.Table->Locate("Id_mop", a));
    places.Table->Edit();
    places.Table->FieldByName("Id_premop")->SetAsInteger(b);
    places.Table->Post();
    const int c = addPlace(places, 90, "C");
    // Row a has left 90 by now, so c is its one remaining child. The asked id is listed although
    // no row has it.
    EXPECT_EQ(branch(places, 90), (std::vector<int>{90, c}));
    // Starting inside the cycle, the walk must end and list both rows once.
    EXPECT_EQ(branch(places, a), (std::vector<int>{a, b}));
}

TEST_F(WorksPlaces, BranchOfAnEmptyTableIsNull)
{
    TMOPSession places(1, false);
    places.Table->First();
    while (!places.Table->IsEmpty())
        places.Table->Delete();
    EXPECT_EQ(places.GetMopBranch(1), nullptr);
}

TEST_F(WorksPlaces, OnePlaceWithIdZeroWalksTheTable)
{
    TMOPSession places(1, true);
    // Id 0 reads the current row and moves on, so two calls return the two roots in table order.
    std::unique_ptr<TNazwaOpis> first(places.GetNazwaOpis(0));
    std::unique_ptr<TNazwaOpis> second(places.GetNazwaOpis(0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Nazwa, "Teren przedsiębiorstwa");
    EXPECT_EQ(first->Data, -1.0);
    EXPECT_EQ(second->Nazwa, "Poza terenem przedsiębiorstwa");
    try {
        places.GetNazwaOpis(77);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Błąd GetNazwaOpis: Rekord nie został odnaleziony Id_mop = 77");
    }
}

TEST_F(WorksPlaces, WorksOfAClosedTableGiveNullAndLeaveTheCount)
{
    TPzpSession works(0, false);
    works.Table->Close();
    // A starting value other than 0 shows that the count is left alone, not reset.
    int count = 5;
    EXPECT_EQ(works.GetNazwaOpis(&count), nullptr);
    EXPECT_EQ(count, 5);
}

TEST_F(WorksPlaces, CatalogueWorkIsDeletedAlone)
{
    TPzpSession works(0, false);
    for (const char* text : {"Spawanie", "Cięcie"}) {
        works.Table->Append();
        works.Table->FieldByName("Opis")->SetAsString(text);
        works.Table->Post();
    }
    works.Table->First();
    const int first = works.Table->FieldByName("Id_pzp")->AsInteger();
    works.DeletePzp(first);
    int count = 0;
    works.Table->First();
    TNazwaOpis** all = works.GetNazwaOpis(&count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(all[0]->Opis, "Cięcie");
    // The records and the array holding them are separate allocations, so both are released.
    delete all[0];
    delete[] all;
    EXPECT_FALSE(QFileInfo::exists(dataFile("PzpProf_0.db")));
}

TEST_F(WorksPlaces, WorkOfANamedFileIsDeletedAlone)
{
    TPzpSession works(store->CurrentDir, "ImpEx", "Import_Pzp.db");
    ASSERT_TRUE(works.Opened);
    EXPECT_EQ(works.FirmId, 0);
    works.Table->Append();
    works.Table->FieldByName("Opis")->SetAsString("Obca");
    works.Table->Post();
    works.DeletePzp(works.Table->FieldByName("Id_pzp")->AsInteger());
    EXPECT_EQ(works.Table->RecordCount(), 0);
    // FirmId is 0 here, yet the deletion must not create the tables numbered 0.
    EXPECT_FALSE(QFileInfo::exists(dataFile("PzpProf_0.db")));
    EXPECT_FALSE(QFileInfo::exists(dataFile("Zagr_0.db")));
}

TEST_F(WorksPlaces, DeletePzpChecksInOrder)
{
    TPzpSession works(1, false);
    const QList<QPair<int, QString>> cases = {
        {0, "Błąd DeletePzp: Błędne parametry wejściowe"},
    };
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(id);
        try {
            works.DeletePzp(id);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), text);
        }
    }
    works.Table->Append();
    works.Table->FieldByName("Opis")->SetAsString("Praca");
    works.Table->Post();
    try {
        // With a row present, 55 passes the parameter check and fails at the lookup, unlike 0
        // above.
        works.DeletePzp(55);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Błąd DeletePzp: Rekord nie został odnaleziony Id_pzp = 55");
    }
}

TEST(TreeDataTable, GetAndAddFollowTheCount)
{
    TSetTreeData nodes;
    EXPECT_EQ(nodes.Get(0), nullptr);
    auto* node = new TTreeData();
    node->Id_mop = 3;
    nodes.Add(node);
    // Positions count from 1. Get(0) also returns the node here, but gives null while the table is
    // empty.
    EXPECT_EQ(nodes.Get(1), node);
    EXPECT_EQ(nodes.Get(0), node);
    EXPECT_EQ(nodes.Get(2), nullptr);
    EXPECT_EQ(nodes.Get(14999), nullptr);
    EXPECT_EQ(nodes.Get(-1), nullptr);
    EXPECT_EQ(nodes.Get(15000), nullptr);
}

TEST(TreeDataTable, TheNodeAfterTheLastSlotIsRefused)
{
    TSetTreeData nodes;
    for (int i = 0; i < TSetTreeData::Capacity; ++i)
        nodes.Add(new TTreeData());
    // The refused node stays with the caller, so the unique_ptr frees it after Add throws.
    auto extra = std::make_unique<TTreeData>();
    try {
        nodes.Add(extra.get());
        FAIL();
    } catch (const PlainError& e) {
        EXPECT_EQ(e.Text(), "Brak pamięci do utworzenia kolejnej pozycji MOP!");
    }
    EXPECT_EQ(nodes.Count(), TSetTreeData::Capacity);
}
