/*
 * Drives the category list window and its editor by simulated clicks and typing, then compares the
 * grid with the rows left in the table. openList() shows the list over the fixture's owner, save()
 * takes one name through the editor, and storedCategories() and storedActions() tell what was
 * really written. Answers to message boxes are queued on a BoxResponder before the click or close
 * that raises them. Rows a test starts from are written before openList(), so that the list loads
 * them.
 */
#include "hazards/KatDor.h"

#include "components/DrawGridEx.h"
#include "tests/hazards/CatalogueFixture.h"
#include "tests/support/GuiTesting.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

class KatDorTest : public CatalogueFixture {
protected:
    TView_KatDor* openList()
    {
        auto* list = new TView_KatDor(&owner);
        gui_testing::showWindow(list);
        return list;
    }

    // The column comes with its header cell, which mid(1) drops: two categories give three cells
    // and two names.
    static QStringList names(TView_KatDor* list) { return list->DrawKat->FGetCols(0).mid(1); }

    // Types the name into a fresh editor of the mode and presses "Zapisz".
    // Answers the editor while it is still open, else null.
    static QPointer<TView_EditKatDor> save(TView_KatDor* list, int mode, const QString& name)
    {
        // Mode 2 adds; another value edits the selected row, so the caller selects it with
        // setRow() first.
        click(mode == 2 ? list->BDodaj : list->BEdit);
        // QPointer turns null when the editor is destroyed. After the events are processed, null
        // therefore means that the name was accepted, or that no editor came up at all.
        QPointer<TView_EditKatDor> editor = openWindow<TView_EditKatDor>();
        if (!editor)
            return nullptr;
        editor->ENazwa->clear();
        typeText(editor->ENazwa, name);
        click(editor->BApply);
        gui_testing::processEvents();
        return editor;
    }

    static void clearCategories()
    {
        TDorKatSession session(false);
        // The count is read again on each pass because the loop body shrinks the table.
        while (session.Table->RecordCount() > 0) {
            TKatDor category;
            session.GetKatDor(category);
            session.DeleteKatDor(category);
        }
    }
};

TEST_F(KatDorTest, AnEmptyListFillsItsOnlyRowWithTheFirstCategory)
{
    clearCategories();
    auto* list = openList();
    // The header and one blank row. One stored category gives 2 rows as well, so the disabled
    // buttons are what tells the two states apart.
    EXPECT_EQ(list->DrawKat->RowCount(), 2);
    EXPECT_FALSE(list->BEdit->isEnabled());
    EXPECT_FALSE(list->BUsun->isEnabled());
    list->DrawKat->OnDblClick(list->DrawKat); // nothing on the empty row
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(save(list, 2, "Ochrona zbiorowa").isNull());
    // The blank row is filled, not kept: a new row below it would put an empty text first in this
    // list.
    EXPECT_EQ(names(list), QStringList{"Ochrona zbiorowa"});
    EXPECT_TRUE(list->BUsun->isEnabled());
    EXPECT_EQ(storedCategories(), QStringList{"Ochrona zbiorowa"});
    list->close();
}

TEST_F(KatDorTest, OnlyAnExactlyEqualNameOfAnotherCategoryIsRefused)
{
    struct Case {
        int mode;
        QString name;
        bool refused;
    };
    // The cases build on each other in one list. The leading space and the capitals make two new
    // names, while renaming row 1 to "Organizacyjne" meets the second category. Two starting rows
    // and two accepted adds give the four names checked at the end.
    const QList<Case> cases{
        {2, "Środki techniczne", true},  {2, " Środki techniczne", false},
        {2, "ŚRODKI TECHNICZNE", false}, {3, "Środki techniczne", false}, // the category's own name
        {3, "Organizacyjne", true},
    };
    auto* list = openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " mode " + std::to_string(c.mode));
        // An add may move the selection, and the edit cases need the category whose id is in
        // technical.
        list->DrawKat->setRow(1);
        BoxResponder boxes;
        if (c.refused)
            boxes.expect("Taka nazwa kategorii istnieje już w bazie. \nNależy zaproponować inną nazwę.", MsgAnswer::Ok,
                         "Informacja");
        QPointer<TView_EditKatDor> editor = save(list, c.mode, c.name);
        EXPECT_EQ(!editor.isNull(), c.refused);
        if (editor) {
            EXPECT_EQ(editor->Kategoria->Id_katDor, c.mode == 2 ? 0 : technical); // id put back
            boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
            editor->close();
            gui_testing::processEvents();
        }
    }
    EXPECT_EQ(storedCategories(),
              (QStringList{"Środki techniczne", "Organizacyjne", " Środki techniczne", "ŚRODKI TECHNICZNE"}));
    list->close();
}

TEST_F(KatDorTest, AnEmptyNameIsRefusedAndTheNameCannotGrowPast127)
{
    auto* list = openList();
    click(list->BDodaj);
    auto* editor = openWindow<TView_EditKatDor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Dodaj kategorie działań ograniczających ryzyko");
    // 130 letters go in and 127 stay. The limit counts characters, not bytes: "ą" takes two bytes
    // in UTF-8, so 127 bytes would hold only 63 of them.
    typeText(editor->ENazwa, QString(130, u'ą'));
    EXPECT_EQ(editor->ENazwa->text().size(), 127);
    editor->ENazwa->clear();
    BoxResponder boxes;
    boxes.expect("Nazwa kategorii musi być wypełniona. \nNależy wpisać nazwę.", MsgAnswer::Ok, "Informacja");
    click(editor->BApply);
    EXPECT_TRUE(editor->isVisible());
    // The same question is answered twice: Cancel keeps the editor open, No closes it and drops
    // the change.
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Cancel, "Zapis danych");
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
    editor->close();
    gui_testing::processEvents();
    EXPECT_EQ(storedCategories().size(), 2);
    list->close();
}

TEST_F(KatDorTest, DeletingTheOnlyCategoryLeavesAnEmptyRowAndItsActionsWithout)
{
    clearCategories();
    const int only = addCategory("Jedyna");
    addAction("Ekran akustyczny", only);
    auto* list = openList();
    list->DrawKat->setRow(1);
    BoxResponder boxes;
    boxes.expect("Czy na pewno usunąć kategorie wzorcowych działań ograniczających ryzyko?", MsgAnswer::Yes,
                 "Usuwanie kategorii...");
    click(list->BUsun);
    EXPECT_EQ(list->DrawKat->RowCount(), 2);
    // The row that remains is the blank one, known by its null Data.
    EXPECT_EQ(list->DrawKat->FGetCell(0, 1)->Data, nullptr);
    EXPECT_FALSE(list->BUsun->isEnabled());
    EXPECT_FALSE(list->BEdit->isEnabled());
    EXPECT_EQ(list->Kategorie->Count, 0);
    EXPECT_TRUE(storedCategories().isEmpty());
    // The action outlives its category and is stored with category 0 in place of the deleted id.
    EXPECT_TRUE(storedActions().contains("Ekran akustyczny/0"));
    list->close();
}

TEST_F(KatDorTest, ClosingTellsTheOwnerToReloadEvenWhenNothingChanged)
{
    auto* list = openList();
    EXPECT_FALSE(owner.isEnabled());
    list->close();
    gui_testing::processEvents();
    EXPECT_TRUE(owner.isEnabled());
    // Comparing whole lists also proves that the message came once. The same number travels a
    // second time in the pointer argument.
    ASSERT_EQ(owner.codes(WindowMessage::ActionCategory), QList<int>{WindowMessage::CategoriesClosed});
    EXPECT_EQ(pointerAsNumber(owner.received.last().pointer), WindowMessage::CategoriesClosed);
}

TEST_F(KatDorTest, AWriteToADamagedTableIsReportedAndTheListShowsWhatIsStored)
{
    auto* list = openList();
    // The table is damaged after the list has loaded, so the error comes from the write and not
    // from opening the window.
    damage("KatDor_0.db");
    BoxResponder boxes;
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    save(list, 2, "Nowa kategoria");
    EXPECT_EQ(names(list), (QStringList{"Środki techniczne", "Organizacyjne"}));
    EXPECT_EQ(list->Kategorie->Count, 2);
    list->DrawKat->setRow(2);
    // One click raises two boxes, so the confirmation is queued ahead of the error.
    boxes.expect("Czy na pewno usunąć kategorie wzorcowych działań ograniczających ryzyko?", MsgAnswer::Yes);
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    click(list->BUsun);
    EXPECT_EQ(names(list), (QStringList{"Środki techniczne", "Organizacyjne"}));
    list->close();
}

} // namespace
