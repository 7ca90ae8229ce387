/*
 * Tests the rows that record a hazard for a whole branch of places at once. RecordNeutralGroup()
 * writes a catalogue row for the place and for those below it, plus copies in the company table
 * for the works done there, and InheritNeutralRows() extends the groups to places added later.
 * Rows of one group share Id_parent, which is how the tests recognise them and how a group is
 * deleted. The results are read by direct queries on Zagr_0 and Zagr_1.
 */
#include "ProfileFixture.h"

#include "data/MOPSession.h"
#include "data/NeutralActivity.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"
#include "tests/data/StoredRows.h"

class NeutralActivityTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        TMOPSession places(Firm, false);
        place = addPlace(places, 1, "Hala");
        child = addPlace(places, place, "Stanowisko 1", 2);
        late = addPlace(places, 1, "Magazyn", 2); // stored before its parent, moved below it next
        parent = addPlace(places, place, "Wiata", 2);
        // The branch of place is now child, parent and, below parent, late. Late has the lower id,
        // so one pass over the places in stored order would meet it before its parent.
        places.Table->Locate("Id_mop", late);
        places.Table->Edit();
        places.Table->FieldByName("Id_premop")->SetAsInteger(parent);
        places.Table->Post();
        templateId = addTemplate("Hałas");
        const int first = addProfile("Spawacz");
        const int second = addProfile("Tokarz");
        addLink(first, 10, place, 1, 1);
        addLink(second, 10, place, 1, 1); // the same work at the place in two profiles
        addLink(first, 11, late, 1, 1);
    }

    // The ids of the rows of a query.
    QList<int> ids(const QString& select)
    {
        TQuery query;
        query.SetDirectory(store->CurrentDir);
        query.SQL << select;
        query.Open();
        QList<int> result;
        for (query.First(); !query.Eof(); query.Next())
            result << query.Fields(0)->AsInteger();
        return result;
    }
    QList<int> catalogueRows(const QString& column = "Id_parent")
    {
        // The two tables keep the template in different columns: Id_pzp in the catalogue, where
        // Id_gzagr is 1, and Id_gzagr in the company table.
        return ids("select " + column + " from Zagr_0 where Id_gzagr = 1 and Id_pzp = " + QString::number(templateId));
    }
    QList<int> companyRows(const QString& column = "Id_parent")
    {
        return ids("select " + column + " from Zagr_1 where Id_gzagr = " + QString::number(templateId));
    }

    int place = 0;
    int child = 0;
    int late = 0;
    int parent = 0;
    int templateId = 0;
};

TEST_F(NeutralActivityTest, EveryRowOfAGroupAndEveryCopyCarriesTheGroupAndDeletingLeavesNothing)
{
    TZagr pair;
    ASSERT_TRUE(RecordNeutralGroup(Firm, templateId, place, pair));
    // The group is named after one of its own rows, whose Id_parent equals its Id_zagr.
    const int group = pair.Id_zagr;
    EXPECT_EQ(pair.Id_parent, group);
    // Four rows for place, child, parent and late.
    EXPECT_EQ(catalogueRows(), QList<int>({group, group, group, group}));
    EXPECT_EQ(catalogueRows("Id_mop").size(), 4);
    EXPECT_TRUE(catalogueRows("Id_mop").contains(late));
    EXPECT_EQ(companyRows(), QList<int>({group, group})); // one copy for work 10, one for work 11
    // Deleting by the group id takes the four catalogue rows and both company copies.
    TZagrSession(0, -1, false).DeleteZagr(group, true);
    EXPECT_TRUE(catalogueRows().isEmpty());
    EXPECT_TRUE(companyRows().isEmpty());
}

TEST_F(NeutralActivityTest, FailurePartWayLeavesNoHalfGroup)
{
    // This row lies on work 11 at late, and the update gives it an Id_parent that is not a number,
    // so that the recording throws.
    const int junk = addHazard({.gzagr = templateId, .pzp = 11, .mop = late, .parent = 3});
    TQuery update;
    update.SetDirectory(store->CurrentDir);
    update.SQL << "update Zagr_1 set Id_parent = 'x' where Id_zagr = " + QString::number(junk);
    update.ExecSQL();
    TZagr pair;
    EXPECT_ANY_THROW(RecordNeutralGroup(Firm, templateId, place, pair));
    EXPECT_TRUE(catalogueRows().isEmpty());
    // The rows written by the failed call are gone, but the row that was there before has to stay.
    EXPECT_EQ(companyRows("Id_zagr"), QList<int>({junk}));
}

TEST_F(NeutralActivityTest, NewSubPlaceReceivesTheParentsNeutralRows)
{
    QList<int> groups;
    for (const char* name : {"Pył", "Upadek", "Pożar"}) {
        templateId = addTemplate(name);
        TZagr pair;
        ASSERT_TRUE(RecordNeutralGroup(Firm, templateId, child, pair));
        groups << pair.Id_zagr;
    }
    int fresh = 0;
    int freshest = 0;
    {
        TMOPSession places(Firm, false);
        fresh = addPlace(places, child, "Nowe", 3);
        freshest = addPlace(places, fresh, "Najnowsze", 4);
    }
    addLink(addProfile("Ślusarz"), 12, fresh, 1, 1);
    // The pairs are sub-place and parent. Freshest can only inherit what fresh already has, so
    // taking the pairs in the order given would leave freshest without rows.
    InheritNeutralRows(Firm, {{freshest, fresh}, {fresh, child}}); // the child first: parents go first
    for (int p : {fresh, freshest}) {
        SCOPED_TRACE(p);
        QList<int> atPlace = ids("select Id_parent from Zagr_0 where Id_gzagr = 1 and Id_mop = " + QString::number(p));
        // The query asks for no order, so the ids are sorted; groups is already ascending if later
        // groups get higher ids.
        std::sort(atPlace.begin(), atPlace.end());
        EXPECT_EQ(atPlace, groups);
    }
    // Work 12 is done only at fresh, so the three groups give three copies and freshest adds none.
    EXPECT_EQ(ids("select Id_zagr from Zagr_1 where Id_pzp = 12").size(), 3);
}

TEST_F(NeutralActivityTest, EveryRowOfAGroupGetsCopiesOfTheTemplatesDescriptionLinks)
{
    {
        // The link is stored before the group is recorded, so that it is there to be copied.
        TZagrOpisZagr link;
        link.Id_ZagrOpis = 7;
        link.Id_Zagr = templateId;
        TZagrOpisZagrSession(false).WriteData(&link);
    }
    TZagr pair;
    ASSERT_TRUE(RecordNeutralGroup(Firm, templateId, place, pair));
    int sub = 0;
    {
        TMOPSession places(Firm, false);
        sub = addPlace(places, child, "Wnęka", 3);
    }
    // The row inherited by the later sub-place has to get the link too, not only those recorded
    // with the group.
    InheritNeutralRows(Firm, {{sub, child}});
    QList<int> owners = {templateId};
    owners << catalogueRows("Id_zagr");
    ASSERT_EQ(owners.size(), 6); // the template, four places of the branch and the new sub-place
    for (int owner : owners) {
        SCOPED_TRACE(owner);
        EXPECT_EQ(ids("select Id_ZagrOpis from ZagrOpisZagr where Id_Zagr = " + QString::number(owner)),
                  QList<int>({7}));
    }
}

TEST_F(NeutralActivityTest, UnknownPlaceWritesNothing)
{
    TZagr pair;
    // Id 0 matches no place. The answer is false, not an exception, and the catalogue stays empty.
    EXPECT_FALSE(RecordNeutralGroup(Firm, templateId, 0, pair));
    EXPECT_TRUE(catalogueRows().isEmpty());
}
