/*
 * Exercises the window that groups hazard templates into categories, together with its name dialog
 * and its template picker. saveName() and pick() each run one dialog to its end and answer null
 * once it has closed, or the dialog itself when the input was refused. After changes,
 * expectCacheAsStored() compares the shared RiskStore cache with a fresh read of the tables, as
 * the two have to stay equal. A link goes to the category current in the combo box, so tests with
 * several categories select one before they pick.
 */
#include "hazards/KatZZ.h"

#include "components/DrawGridEx.h"
#include "data/KatZagr.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/ZagrSession.h"
#include "tests/hazards/EditorFixture.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

// Categories with their linked template ids, "name:id,id".
QStringList describe(const TSetOfKatZagr* categories)
{
    // A null set gives no rows, just like an empty one, so a cache that was not created yet equals
    // an empty table.
    QStringList rows;
    for (int i = 0; categories && i < categories->Count; ++i) {
        const TKatZagr* c = categories->Get(i);
        QStringList ids;
        for (int j = 0; c->Zagrozenia && j < c->Zagrozenia->Count; ++j)
            ids << QString::number(c->Zagrozenia->Get(j)->Id_Zagr);
        // Category "Fizyczne" with id 1 and links to templates 3 and 1 reads "Fizyczne/1:3,1". The
        // ids keep the order of the set, so a changed link order makes two descriptions differ.
        rows << QString("%1/%2:%3").arg(c->Nazwa).arg(c->Id_KatZagr).arg(ids.join(','));
    }
    return rows;
}

class KatZZTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the templates are written to the store it prepares.
        EditorFixture::SetUp();
        halas = addTemplate("Hałas", {RsInputs{3, 3, 6.0, 3.0, 0}});
        pyl = addTemplate("Pył drewna");
        prad = addTemplate("Porażenie prądem");
    }

    TView_KatZZ* openWindow()
    {
        auto* window = new TView_KatZZ(&owner);
        gui_testing::showWindow(window);
        return window;
    }

    template <class Window>
    static Window* topWindow()
    {
        // A closed window can stay among the top-level widgets until it is deleted; the visibility
        // test passes over it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                return window;
        // ADD_FAILURE marks the test as failed but does not stop it, so callers still have to
        // handle the null.
        ADD_FAILURE() << "the window is not open";
        return nullptr;
    }

    static QPointer<TView_KatZZ_Add> saveName(QPushButton* button, const QString& name)
    {
        click(button);
        QPointer<TView_KatZZ_Add> dialog = topWindow<TView_KatZZ_Add>();
        if (!dialog)
            return nullptr;
        // Renaming may open the dialog with the old name in it; clearing makes the text exactly
        // the given name.
        dialog->E_Nazwa->clear();
        typeText(dialog->E_Nazwa, name);
        click(dialog->BZapisz);
        gui_testing::processEvents();
        return dialog;
    }

    static QPointer<TView_KatZZ_Choice> pick(TView_KatZZ* window, const QString& name)
    {
        click(window->BDodajZagr);
        QPointer<TView_KatZZ_Choice> picker = topWindow<TView_KatZZ_Choice>();
        if (!picker)
            return nullptr;
        // The header cell is left in the column here, so the index found is the grid row itself.
        // The name has to be listed: a missing one gives -1.
        const int row = int(picker->SgZagroz->FGetCols(1).indexOf(name));
        picker->SgZagroz->setRow(row);
        click(picker->BWybierz);
        gui_testing::processEvents();
        return picker;
    }

    static QStringList shown(TView_KatZZ* window) { return window->SgZagroz->FGetCols(0).mid(1); }

    static void expectCacheAsStored()
    {
        TKatZagrSession categories(true);
        // GetAllData() hands over a set that the caller must delete, hence the unique_ptr.
        std::unique_ptr<TSetOfKatZagr> stored(categories.GetAllData());
        EXPECT_EQ(describe(RiskStore->KatZagrCache), describe(stored.get()));
    }

    int halas = 0;
    int pyl = 0;
    int prad = 0;
};

TEST_F(KatZZTest, CategoryNamesAreComparedTrimmedWithLetterCaseSignificant)
{
    auto* window = openWindow();
    EXPECT_EQ(window->CB_KatZagr->count(), 0);
    struct Case {
        bool rename;
        QString name;
        bool refused;
    };
    // The names are tried in this order on one window. " Fizyczne\t" trims to a name already held
    // and "Chemiczne " to that of another category, while "FIZYCZNE" differs by case and is added.
    // Three accepted adds leave the 3 categories counted after the loop.
    const QList<Case> cases{
        {false, "Fizyczne", false}, {false, "Chemiczne", false}, {false, " Fizyczne\t", true},
        {false, "FIZYCZNE", false}, {true, "Fizyczne", false}, // its own name
        {true, "Chemiczne ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The rename cases act on "Fizyczne", the first entry. On the first pass the box is still
        // empty and there is nothing to select.
        window->CB_KatZagr->setCurrentIndex(0);
        BoxResponder boxes;
        if (c.refused)
            boxes.expect("Taka nazwa kategorii już istnieje, proszę podać inną!", MsgAnswer::Ok, "Duplikat...");
        QPointer<TView_KatZZ_Add> dialog = saveName(c.rename ? window->BEdytuj : window->BDodaj, c.name);
        EXPECT_EQ(!dialog.isNull(), c.refused);
        if (dialog)
            dialog->close();
        gui_testing::processEvents();
        // The first category added becomes the current one, and later adds and renames leave the
        // selection on it.
        EXPECT_EQ(window->CB_KatZagr->currentIndex(), 0);
    }
    EXPECT_EQ(describe(RiskStore->KatZagrCache).size(), 3);
    EXPECT_EQ(window->CB_KatZagr->itemText(0), "Fizyczne");
    expectCacheAsStored();
    BoxResponder boxes;
    boxes.expect("Należy podać nazwę kategorii.", MsgAnswer::Ok, "Informacja...");
    QPointer<TView_KatZZ_Add> empty = saveName(window->BDodaj, QString());
    ASSERT_FALSE(empty.isNull());
    empty->close();
    window->close();
}

TEST_F(KatZZTest, LinksKeepTheOrderAddedAndADuplicateIsRefused)
{
    auto* window = openWindow();
    // As the only category it is already current, so the picks below link to it without a
    // selection.
    saveName(window->BDodaj, "Fizyczne");
    EXPECT_TRUE(pick(window, "Porażenie prądem").isNull());
    EXPECT_TRUE(pick(window, "Hałas").isNull());
    EXPECT_EQ(shown(window), (QStringList{"Porażenie prądem", "Hałas"}));
    // The Tag in column 0 carries the template id; row 2 is the second link added.
    EXPECT_EQ(window->SgZagroz->FGetCell(0, 2)->Tag, halas);
    EXPECT_EQ(window->SgZagroz->FGetCell(2, 1)->Text, "inne zagrożenia");
    BoxResponder boxes;
    boxes.expect("Takie zagrożenie jest istnieje w tej kategorii, proszę wybrać inne!", MsgAnswer::Ok, "Duplikat...");
    // A refused pick leaves the picker open for another choice, so the test closes it before it
    // goes on.
    QPointer<TView_KatZZ_Choice> refused = pick(window, "Hałas");
    ASSERT_FALSE(refused.isNull());
    refused->close();
    gui_testing::processEvents();
    // The same template may belong to another category.
    saveName(window->BDodaj, "Akustyczne");
    // The links are reloaded by hand after the index is set from code, as QComboBox emits
    // activated only for a choice made by the user.
    window->CB_KatZagr->setCurrentIndex(1);
    window->LoadZagrList();
    EXPECT_TRUE(pick(window, "Hałas").isNull());
    expectCacheAsStored();

    window->CB_KatZagr->setCurrentIndex(0);
    window->LoadZagrList();
    // Row 1 is "Porażenie prądem", the link added first, so "Hałas" moves up and is the only one
    // left.
    window->SgZagroz->setRow(1);
    boxes.expect("Usunąć powiązanie zagrożenia z kategorią?", MsgAnswer::Yes, "Usuwanie....");
    click(window->BUsunZagr);
    EXPECT_EQ(shown(window), QStringList{"Hałas"});
    expectCacheAsStored();
    window->close();
}

TEST_F(KatZZTest, ALinkWhoseTemplateIsGoneIsSkippedAndTheRestShown)
{
    auto* window = openWindow();
    saveName(window->BDodaj, "Fizyczne");
    for (const QString& name : QStringList{"Hałas", "Pył drewna", "Porażenie prądem"})
        pick(window, name);
    window->close();
    gui_testing::processEvents();
    {
        TZagrSession catalogue(0, -1, false);
        // Delete() removes the current record. Without a successful Locate() another template
        // would go, hence the ASSERT.
        ASSERT_TRUE(catalogue.Table->Locate("Id_zagr", pyl));
        catalogue.Table->Delete();
    }
    window = openWindow();
    // The deleted template was the middle one of three: the load has to go on past the broken link
    // and keep the order of the others.
    EXPECT_EQ(shown(window), (QStringList{"Hałas", "Porażenie prądem"}));
    EXPECT_EQ(window->SgZagroz->FGetCell(1, 0)->Text, "Szacowanie ryzyka wzorcowego");
    window->close();
}

TEST_F(KatZZTest, DeletingACategoryTakesItsLinksAndSelectsTheFirstAgain)
{
    auto* window = openWindow();
    saveName(window->BDodaj, "Fizyczne");
    saveName(window->BDodaj, "Chemiczne");
    // The second category is selected and given a link, so the deletion has a link to take along
    // and a selection to move back.
    window->CB_KatZagr->setCurrentIndex(1);
    window->LoadZagrList();
    pick(window, "Pył drewna");
    BoxResponder boxes;
    boxes.expect("Czy usunąć podana kategorie?", MsgAnswer::Yes, "Usuwanie...");
    click(window->BUsun);
    EXPECT_EQ(window->CB_KatZagr->count(), 1);
    EXPECT_EQ(window->CB_KatZagr->currentText(), "Fizyczne");
    expectCacheAsStored();
    // Links left behind by a deleted category belong to no category that describe() would list, so
    // the link table is counted directly.
    TKatZagrZagrSession links(true);
    EXPECT_EQ(links.Table->RecordCount(), 0);
    window->close();
}

TEST_F(KatZZTest, WithoutCategoriesOrTemplatesAPickAddsNothing)
{
    auto* window = openWindow();
    EXPECT_TRUE(pick(window, "Hałas").isNull()); // no category chosen
    // With nothing added the cache may still be a null pointer, which counts as 0 here.
    EXPECT_EQ(RiskStore->KatZagrCache ? RiskStore->KatZagrCache->Count : 0, 0);
    saveName(window->BDodaj, "Fizyczne");
    {
        // The templates go after the category exists, so the second half tests an empty picker and
        // not a missing category.
        TZagrSession catalogue(0, -1, false);
        while (catalogue.Table->RecordCount() > 0)
            catalogue.Table->Delete();
    }
    click(window->BDodajZagr);
    auto* picker = topWindow<TView_KatZZ_Choice>();
    ASSERT_NE(picker, nullptr);
    // The header and the placeholder row.
    EXPECT_EQ(picker->SgZagroz->RowCount(), 2);
    click(picker->BWybierz); // the placeholder row names no template
    EXPECT_TRUE(picker->isVisible());
    picker->close();
    gui_testing::processEvents();
    expectCacheAsStored();
    window->close();
}

TEST_F(KatZZTest, DrawsACategoryWithItsTemplatesAndThePicker)
{
    auto* window = openWindow();
    saveName(window->BDodaj, "Zagrożenia fizyczne");
    for (const QString& name : QStringList{"Hałas", "Porażenie prądem"})
        pick(window, name);
    // The picture returned is used for the cell checks below, so they all look at the same drawing
    // of the window.
    const QImage picture = window_layout::expectDrawn(window, QStringLiteral(RISK_TEST_OUTPUT "/KatZZ.png"),
                                                      {"Zagrożenia fizyczne", "Usuń zagrożenie", "Dodaj zagrożenie"});
    EXPECT_EQ(window->SgZagroz->FGetCols(0).mid(1), (QStringList{"Hałas", "Porażenie prądem"}));
    for (int row = 1; row <= 2; ++row) {
        expectCellDrawn(picture, window, window->SgZagroz, 0, row);
        expectCellDrawn(picture, window, window->SgZagroz, 2, row);
    }
    click(window->BDodajZagr);
    auto* picker = topWindow<TView_KatZZ_Choice>();
    ASSERT_NE(picker, nullptr);
    const QImage choice = window_layout::expectDrawn(picker, QStringLiteral(RISK_TEST_OUTPUT "/KatZZ_Choice.png"),
                                                     {"Szukaj na początku nazwy", "Szukaj w dowolnym miejscu nazwy"});
    // The templates already in the category carry their tick.
    for (int row = 1; row < picker->SgZagroz->RowCount(); ++row)
        expectCellDrawn(choice, picker, picker->SgZagroz, 0, row);
    picker->close();
    window->close();
}

} // namespace
