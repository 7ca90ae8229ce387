/*
 * Checks how the store turns a company's place table into a Qt item model plus a set of data
 * nodes. Rows written through a session go into the table first, then LoadMopTree fills the model
 * and returns the item of the root for places outside the company. Each item leads back to its
 * node through TreeDataOf.
 */
#include "DataFixture.h"

#include "data/MOPSession.h"
#include "data/TreeData.h"
#include "platform/system/Exception.h"

#include <QStandardItemModel>

class MopTreeTest : public DataFixture {
protected:
    void addPlace(int parent, int level, const QString& name)
    {
        TMOPSession places(1, false);
        places.Table->Append();
        places.Table->FieldByName("Id_premop")->SetAsInteger(parent);
        places.Table->FieldByName("Poziom")->SetAsInteger(level);
        places.Table->FieldByName("Nazwa")->SetAsString(name);
        places.Table->Post();
    }

    QStandardItemModel model;
    TSetTreeData nodes;
};

TEST_F(MopTreeTest, CompanyZeroIsRefusedAndTheTreeEmptied)
{
    // A leftover item shows that the model is emptied even when the call ends in an exception.
    model.appendRow(new QStandardItem("stary"));
    try {
        store->LoadMopTree(&model, &nodes, 0);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Błąd LoadMopTree: Błędne parametry wejściowe");
    }
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(MopTreeTest, UnopenablePlaceTableRaisesThePlainText)
{
    // A folder takes the table file's name, so the table cannot be opened.
    QDir().mkpath(dataFile("Mop_1.db"));
    try {
        store->LoadMopTree(&model, &nodes, 1);
        ADD_FAILURE() << "no error";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.Text(), "LoadMopTree: Brak dostępu do bazy Mop");
    }
}

TEST_F(MopTreeTest, RootsChildrenAndTheOutsideRoot)
{
    addPlace(1, 1, "Hala A");     // id 3 under the first root
    addPlace(3, 2, "Stanowisko"); // id 4 under id 3
    addPlace(9, 1, "Sierota");    // parent 9 comes later
    addPlace(-1, 1, "Bez rodzica");
    addPlace(5, 2, "Za wcześnie"); // id 7: parent 5 is itself missing
    // A new table already holds two roots, so added keys start at 3. Keys 5, 6 and 7 name parents
    // that are not in the tree and get no item, which leaves two roots, the hall and the station:
    // four nodes.
    QStandardItem* outside = store->LoadMopTree(&model, &nodes, 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.item(0)->text(), "Teren przedsiębiorstwa");
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside, model.item(1));
    ASSERT_EQ(model.item(0)->rowCount(), 1);
    QStandardItem* hall = model.item(0)->child(0);
    EXPECT_EQ(hall->text(), "Hala A");
    ASSERT_EQ(hall->rowCount(), 1);
    TTreeData* station = TRiskStore::TreeDataOf(hall->child(0)->index());
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->Nazwa, "Stanowisko");
    EXPECT_EQ(station->Udz_branch, -1.0);
    EXPECT_EQ(station->Parent, TRiskStore::TreeDataOf(hall->index()));
    EXPECT_EQ(station->Parent->Udz_branch, 0.0);
    EXPECT_EQ(nodes.Count(), 4);
}

TEST_F(MopTreeTest, UnaccentedOutsideRootIsRemembered)
{
    {
        TMOPSession places(1, false);
        // The last row of a new table is the outside root; spelt without the Polish letter it must
        // still be recognised.
        places.Table->Last();
        places.Table->Edit();
        places.Table->FieldByName("Nazwa")->SetAsString("Poza terenem przedsiebiorstwa");
        places.Table->Post();
    }
    QStandardItem* outside = store->LoadMopTree(&model, &nodes, 1);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->text(), "Poza terenem przedsiebiorstwa");
}
