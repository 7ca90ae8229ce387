/*
 * Tests the window that edits a company's tree of places and areas, comparing its buttons and
 * fields with the rows in the company's Mop_ table. A new place is stored at once without a name
 * and is dropped again if it is left unnamed, while the neutral-activity rows of new places are
 * added on closing. The tests therefore close the window and run the pending events before they
 * query the final state. Several of them overwrite a table file with text, to see that a failed
 * read or write still leaves a window that can be used or closed.
 */
#include "PlacesFixture.h"

#include "platform/gui/MainWindowLink.h"
#include "workplaces/MOP.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

using namespace gui_testing;

class MOPTest : public PlacesFixture {
protected:
    TViewMOP* open()
    {
        auto* window = new TViewMOP(main.get());
        showWindow(window);
        return window;
    }
    // Goes through the tree's current index, so it also triggers what happens on leaving the
    // previous place. The name must occur exactly once in the tree.
    static void choose(TViewMOP* window, const QString& name)
    {
        const auto found = window->Model->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        window->TreeView1->setCurrentIndex(found[0]->index());
    }
    // Ids grow as places are added, so this order puts the newest last.
    QStringList placeNames() { return column("select Nazwa from Mop_" + QString::number(firm) + " order by Id_mop"); }
    // The neutral-activity rows of the company in the catalogue, by place.
    QStringList neutralPlaces()
    {
        return column("select m.Nazwa from Zagr_0 z join Mop_" + QString::number(firm)
                      + " m on m.Id_mop = z.Id_mop where z.Id_gzagr = " + QString::number(firm)
                      + " order by z.Id_zagr");
    }
    static QList<bool> states(TViewMOP* w)
    {
        return {w->BMiejsce->isEnabled(), w->BObszar->isEnabled(), w->BUsun->isEnabled(), w->Nazwa->isEnabled()};
    }
};

// The two top entries are fixed: they can get sub-places but cannot be renamed, deleted or given
// siblings. Hala cannot be deleted while it has sub-places, whereas Spawalnia has none.
TEST_F(MOPTest, CommandsFollowTheLevelOfThePlace)
{
    const struct {
        const char* place;
        QList<bool> states; // sibling, sub-place, delete, name
    } cases[] = {
        {"Teren przedsiębiorstwa", {false, true, false, false}},
        {"Poza terenem przedsiębiorstwa", {false, true, false, false}},
        {"Hala", {true, true, false, true}},
        {"Spawalnia", {true, true, true, true}},
    };
    auto* window = open();
    EXPECT_EQ(window->windowTitle(), "Miejsca i obszary przedsiębiorstwa");
    EXPECT_EQ(window->Model->rowCount(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        choose(window, QString::fromUtf8(c.place));
        EXPECT_EQ(states(window), c.states);
    }
    // A sub-place of Spawalnia lies at level 4: it may get a sibling, not a sub-place.
    click(window->BObszar);
    typeText(window->Nazwa, "Kabina");
    EXPECT_EQ(states(window), QList<bool>({true, false, true, true}));
    window->close();
    processEvents();
    // Read after the window has closed, when the typed name is in the table.
    EXPECT_EQ(column("select Poziom from Mop_" + QString::number(firm) + " where Nazwa = 'Kabina'"),
              QStringList({"4"}));
}

// An unnamed place has two ways out, another selection or closing the window, and both must remove
// its row.
TEST_F(MOPTest, UnnamedPlaceGoesOnClickAwayAndOnClose)
{
    auto* window = open();
    choose(window, "Hala");
    click(window->BMiejsce);
    // The fixture starts with five places.
    EXPECT_EQ(placeNames().size(), 6); // stored at once, with no name yet
    choose(window, "Stanowisko");
    EXPECT_EQ(placeNames().size(), 5);
    EXPECT_TRUE(window->Model->findItems("", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    click(window->BObszar);
    window->close();
    processEvents();
    EXPECT_EQ(
        placeNames(),
        QStringList({"Teren przedsiębiorstwa", "Poza terenem przedsiębiorstwa", "Hala", "Stanowisko", "Spawalnia"}));
    // The dropped places must leave no neutral rows behind either.
    EXPECT_EQ(neutralPlaces(), QStringList({"Hala"}));
}

TEST_F(MOPTest, NoPlaceIsDroppedUnderItsSubPlaces)
{
    auto* window = open();
    QPointer<TViewMOP> alive(window);
    choose(window, "Hala");
    click(window->BMiejsce);
    // A place needs a name before it can get a sub-place.
    EXPECT_FALSE(window->BObszar->isEnabled());
    typeText(window->Nazwa, "Wiata");
    EXPECT_TRUE(window->BObszar->isEnabled());
    click(window->BObszar);
    typeText(window->Nazwa, "Kabina");
    choose(window, "Wiata");
    // Clearing the name of a place that already has a sub-place is the difficult case: dropping it
    // would leave Kabina without a parent, so closing is refused with a box.
    window->Nazwa->selectAll();
    pressKey(window->Nazwa, Qt::Key_Backspace);
    EXPECT_FALSE(window->BObszar->isEnabled());
    boxes.expect("Podaj nazwę miejsca lub obszaru, które ma miejsca lub obszary podrzędne.", MsgAnswer::Ok,
                 "Miejsca i obszary przedsiębiorstwa");
    window->close();
    processEvents();
    ASSERT_FALSE(alive.isNull());
    typeText(window->Nazwa, "Wiata");
    window->close();
    processEvents();
    EXPECT_TRUE(alive.isNull());
    // Counts places whose parent id points to no row. Ids of 0 and below are left out, as they
    // refer to no parent.
    EXPECT_EQ(column("select count(*) from Mop_" + QString::number(firm) + " c left join Mop_" + QString::number(firm)
                     + " p on p.Id_mop = c.Id_premop where c.Id_premop > 0 and p.Id_mop is null"),
              QStringList({"0"}));
    EXPECT_TRUE(placeNames().contains("Kabina"));
}

// Hala alone has a neutral row at the start. Wiata is itself new when its sub-place is added, and
// still both must end up with a copy.
TEST_F(MOPTest, NewPlaceAndItsNewSubPlaceInheritTheNeutralRowsOnClose)
{
    auto* window = open();
    choose(window, "Hala");
    click(window->BObszar);
    typeText(window->Nazwa, "Wiata");
    window->Opis->setPlainText("Zadaszenie");
    click(window->BObszar);
    typeText(window->Nazwa, "Wiata południowa");
    click(window->BClose);
    processEvents();
    EXPECT_EQ(neutralPlaces(), QStringList({"Hala", "Wiata", "Wiata południowa"}));
    EXPECT_EQ(column("select Opis from Mop_" + QString::number(firm) + " where Nazwa = 'Wiata'"),
              QStringList({"Zadaszenie"}));
    // Every copy belongs to the group of the parent's row.
    EXPECT_EQ(column("select distinct Id_parent from Zagr_0 where Id_gzagr = " + QString::number(firm)),
              QStringList({QString::number(neutral)}));
}

TEST_F(MOPTest, UnopenedLinksKeepTheWindowOpenUntilACloseCanSave)
{
    auto* window = open();
    QPointer<TViewMOP> alive(window);
    choose(window, "Stanowisko");
    click(window->BMiejsce);
    typeText(window->Nazwa, "Magazyn");
    // The table that links places to profiles, one file per company. Text in place of its contents
    // makes it impossible to open.
    const QString linkFile = store->CurrentDir + "/MopPzpProf_" + QString::number(firm) + ".db";
    QFile::remove(linkFile);
    ASSERT_TRUE(QFile::copy(store->CurrentDir + "/Mop_" + QString::number(firm) + ".db", linkFile));
    {
        QFile damaged(linkFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("uszkodzona");
    }
    {
        BoxResponder boxes;
        boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
        // Answering No keeps the window open, so the changes can be saved by a later attempt.
        boxes.expect("Nie udało się zapisać zmian. Zamknąć okno bez ich zapisu?", MsgAnswer::No,
                     "Miejsca i obszary przedsiębiorstwa");
        window->close();
    }
    processEvents();
    ASSERT_FALSE(alive.isNull());
    // The failed close must not have added the row for Magazyn.
    EXPECT_EQ(neutralPlaces(), QStringList({"Hala"}));
    // With the damaged file out of the way the second close succeeds, and Magazyn gets the neutral
    // row of its parent, Hala.
    QFile::remove(linkFile);
    window->close();
    processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(neutralPlaces(), QStringList({"Hala", "Magazyn"}));
}

// Here the question is answered with Yes: the window closes and the changed name is given up.
TEST_F(MOPTest, UnreadableTableLetsTheWindowCloseWithoutWriting)
{
    auto* window = open();
    QPointer<TViewMOP> alive(window);
    choose(window, "Stanowisko");
    typeText(window->Nazwa, " 2");
    const QString linkFile = store->CurrentDir + "/MopPzpProf_" + QString::number(firm) + ".db";
    {
        QFile damaged(linkFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("uszkodzona");
    }
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    boxes.expect("Nie udało się zapisać zmian. Zamknąć okno bez ich zapisu?", MsgAnswer::Yes,
                 "Miejsca i obszary przedsiębiorstwa");
    window->close();
    processEvents();
    EXPECT_TRUE(alive.isNull());
    // The lock on the main window's commands has to be released on this path too, or they would
    // stay blocked after the window is gone.
    EXPECT_EQ(mainCommandLockCount(), 0);
    // The stored name is still the one without the typed " 2".
    EXPECT_TRUE(placeNames().contains("Stanowisko"));
}

TEST_F(MOPTest, AFailedDropOfAnUnnamedPlaceLeavesTheTreeListening)
{
    auto* window = open();
    choose(window, "Hala");
    click(window->BMiejsce);
    const QString links = store->CurrentDir + "/MopPzpProf_" + QString::number(firm) + ".db";
    // The real table, if there is one, is moved aside so that it can be put back after the
    // failure.
    const bool kept = QFile::rename(links, links + ".kopia"); // the table may not be made yet
    {
        QFile damaged(links);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("uszkodzona");
    }
    boxes.expect("Błąd DeleteByMOP: Baza jest uszkodzona nie można wykonać operacji");
    // Leaving the unnamed place tries to drop it, which fails on the damaged table and raises the
    // box.
    choose(window, "Stanowisko");
    ASSERT_TRUE(QFile::remove(links));
    ASSERT_TRUE(!kept || QFile::rename(links + ".kopia", links));
    // A further selection must still update the fields, so the failed drop may not leave the
    // tree's signals switched off.
    choose(window, "Teren przedsiębiorstwa");
    EXPECT_EQ(window->Nazwa->text(), "Teren przedsiębiorstwa");
    EXPECT_FALSE(window->Nazwa->isEnabled());
}

// Stanowisko can be deleted only once Spawalnia, its last sub-place, is gone.
TEST_F(MOPTest, DeletingTheLastSubPlaceLetsItsParentGo)
{
    auto* window = open();
    choose(window, "Stanowisko");
    EXPECT_FALSE(window->BUsun->isEnabled());
    choose(window, "Spawalnia");
    {
        BoxResponder boxes;
        boxes.expect("Czy na pewno usunąć pozycję? \nUsunięcie tego miejsca/obszaru pracy spowoduje utratę wszystkich "
                     "powiązanych z tym miejscem/obszarem informacji",
                     MsgAnswer::Yes, "Usuwanie miejsca obszaru pracy (MOP)");
        click(window->BUsun);
    }
    EXPECT_FALSE(placeNames().contains("Spawalnia"));
    // After the delete the selection moves to the parent, and its buttons are worked out anew.
    EXPECT_EQ(window->Nazwa->text(), "Stanowisko");
    EXPECT_TRUE(window->BUsun->isEnabled());
    saveScreenshot(window, RISK_TEST_OUTPUT "/ViewMOP.png");
}

// The place table is damaged before the window is opened, so the error comes up while the tree
// loads. The box is therefore expected before open().
TEST_F(MOPTest, TreeThatCannotBeReadLetsTheWindowClose)
{
    const QString placeFile = store->CurrentDir + "/Mop_" + QString::number(firm) + ".db";
    {
        QFile damaged(placeFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("uszkodzona");
    }
    boxes.expect("LoadMopTree: Brak dostępu do bazy Mop");
    auto* window = open();
    QPointer<TViewMOP> alive(window);
    window->close();
    processEvents();
    EXPECT_TRUE(alive.isNull());
    // A window whose tree failed to load must give back the command lock as well.
    EXPECT_EQ(mainCommandLockCount(), 0);
}
