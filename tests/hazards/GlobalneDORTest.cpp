/*
 * Drives the window TViewGlobalneDOR through clicks, typed text and direct handler calls, and
 * checks both the grid and the stored rows. Each test opens the window on the actions supplied by
 * CatalogueFixture, four of them under the widest filter, then picks a filter, selects a row by
 * name and presses a button. Adding and changing go through a second window, TViewEdycjaDOR, while
 * a pick goes back to the owner as a message. Message boxes are queued in a BoxResponder before
 * the click that raises them.
 */
#include "hazards/GlobalneDOR.h"
#include "hazards/KatDor.h"

#include "components/DrawGridEx.h"
#include "tests/hazards/CatalogueFixture.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

const QString notFound = "Nie znaleziono rekordu w bazie działań ograniczających ryzyko!";

class GlobalneDORTest : public CatalogueFixture {
protected:
    // Mode 1 is the default and needs neither grid nor pick; mode 0 is the picking mode, which
    // gets both.
    TViewGlobalneDOR* openCatalogue(int mode = 1, TDrawGridEx* ownerGrid = nullptr, TDor* pick = nullptr)
    {
        auto* catalogue = new TViewGlobalneDOR(&owner, ownerGrid, pick, mode);
        gui_testing::showWindow(catalogue);
        return catalogue;
    }

    // Row 0 is the header and is dropped, so entry i of the list is grid row i + 1.
    static QStringList names(TViewGlobalneDOR* catalogue) { return catalogue->DrawDOR->FGetCols(0).mid(1); }

    // A missing name gives indexOf -1 and so row 0, the header, which the assertion rejects.
    // ASSERT_GT leaves only this helper, not the calling test.
    static void selectRow(TViewGlobalneDOR* catalogue, const QString& name)
    {
        const int row = int(names(catalogue).indexOf(name)) + 1;
        ASSERT_GT(row, 0) << name.toStdString();
        catalogue->DrawDOR->setRow(row);
    }

    // Setting the index from code does not emit the combo box's activated signal, so the handler
    // is called by hand.
    static void filter(TViewGlobalneDOR* catalogue, int index)
    {
        catalogue->CBKat->setCurrentIndex(index);
        catalogue->CBKatSelect();
    }

    // Fills a fresh editor opened by the button and presses "OK"; the editor while still open.
    static QPointer<TViewEdycjaDOR> save(QPushButton* button, const QString& name, int categoryIndex = -1)
    {
        click(button);
        // QPointer turns null once the editor is destroyed, so after "OK" a null result stands for
        // a save that closed the editor. Null also comes back when no editor opened, which is why
        // callers check the grid or the stored rows as well.
        QPointer<TViewEdycjaDOR> editor = openWindow<TViewEdycjaDOR>();
        if (!editor)
            return nullptr;
        editor->BNazwa->clear();
        typeText(editor->BNazwa, name);
        if (categoryIndex >= 0) {
            editor->CBKat->setCurrentIndex(categoryIndex);
            // A user's choice emits activated but setCurrentIndex does not, so the signal is sent
            // here to make the editor see a choice. With -1 the editor keeps the category it
            // opened with.
            emit editor->CBKat->activated(categoryIndex);
        }
        click(editor->BZastosuj);
        // Lets a closing editor be deleted before the pointer is returned.
        gui_testing::processEvents();
        return editor;
    }
};

TEST_F(GlobalneDORTest, FiltersShowAllActionsTheUncategorisedOnesAndOneCategory)
{
    auto* catalogue = openCatalogue();
    EXPECT_EQ(catalogue->BClose->text(), "Zamknij");
    EXPECT_FALSE(catalogue->BCancel->isVisible());
    // Two fixed entries, all actions and "-inne-", come before the two categories, so categories
    // start at index 2.
    EXPECT_EQ(catalogue->CBKat->count(), 4);
    EXPECT_EQ(catalogue->CBKat->currentText(), "-wszystkie-");
    struct Case {
        int index;
        QStringList shown;
    };
    // The one uncategorised action, the two of the first category and the one of the second add up
    // to the four shown at index 0.
    const QList<Case> cases{
        {0,
         {"Osłony ruchomych części maszyn", "Szkolenie stanowiskowe", "Wentylacja miejscowa",
          "Żółte oznakowanie przejść"}},
        {1, {"Żółte oznakowanie przejść"}},
        {2, {"Osłony ruchomych części maszyn", "Wentylacja miejscowa"}},
        {3, {"Szkolenie stanowiskowe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        filter(catalogue, c.index);
        EXPECT_EQ(names(catalogue), c.shown);
        EXPECT_TRUE(catalogue->BUsun->isEnabled());
    }
    catalogue->close();
}

TEST_F(GlobalneDORTest, SearchWrapsOnceAndReportsNoMatch)
{
    auto* catalogue = openCatalogue();
    BoxResponder boxes;
    catalogue->DrawDOR->setRow(4); // the last row: the search starts at the first
    // The leading blanks and the small first letter must not prevent the match with "Osłony
    // ruchomych części maszyn" in row 1.
    typeText(catalogue->ESzukajNazwa, "  osłony");
    click(catalogue->BFind);
    EXPECT_EQ(catalogue->DrawDOR->row(), 1);
    catalogue->RBEny->setChecked(true);
    catalogue->DrawDOR->setRow(3);
    catalogue->ESzukajNazwa->setText("wentylacja");
    click(catalogue->BFind);
    EXPECT_EQ(catalogue->DrawDOR->row(), 3); // from row 4 on nothing, once more from row 1
    catalogue->RBFirst->setChecked(true);
    // This is the second word of "Wentylacja miejscowa", so a search at the start of names misses
    // it, although a search anywhere would find it.
    catalogue->ESzukajNazwa->setText("miejscowa");
    boxes.expect(notFound, MsgAnswer::Ok, "Informacja");
    click(catalogue->BFind);
    // An empty search text is reported as no match too, instead of matching the first row.
    catalogue->ESzukajNazwa->clear();
    boxes.expect(notFound, MsgAnswer::Ok, "Informacja");
    click(catalogue->BFind);
    catalogue->close();
}

TEST_F(GlobalneDORTest, AddChangeAndDeleteAroundTheEmptyRow)
{
    auto* catalogue = openCatalogue();
    filter(catalogue, 1); // "-inne-": one action
    selectRow(catalogue, "Żółte oznakowanie przejść");
    BoxResponder boxes;
    boxes.expect("Czy na pewno usunąć wzorcowe działanie ograniczające ryzyko?", MsgAnswer::Yes,
                 "Usuwanie wzorcowych działań ograniczających ryzyko");
    click(catalogue->BUsun);
    // The grid keeps one blank row under the header when nothing is left: 1 + 1 = 2. Its null Data
    // marks it as holding no action, and editing is switched off.
    EXPECT_EQ(catalogue->DrawDOR->RowCount(), 2);
    EXPECT_EQ(catalogue->DrawDOR->FGetCell(0, 1)->Data, nullptr);
    EXPECT_FALSE(catalogue->BEdit->isEnabled());
    EXPECT_FALSE(storedActions().contains("Żółte oznakowanie przejść/0"));

    // A new action goes into the empty row, whatever the filter shows; the preset is the filter's.
    filter(catalogue, 3);
    // No category is passed, so the stored one comes from filter 3. The new name stands last,
    // after "Szkolenie stanowiskowe", because adding appends a row without sorting the grid again.
    EXPECT_TRUE(save(catalogue->BDodaj, "Ćwiczenia ewakuacyjne").isNull());
    EXPECT_EQ(names(catalogue), (QStringList{"Szkolenie stanowiskowe", "Ćwiczenia ewakuacyjne"}));
    EXPECT_TRUE(storedActions().contains(QString("Ćwiczenia ewakuacyjne/%1").arg(organisational)));
    filter(catalogue, 1);
    // The editor's list lacks the two fixed entries, so its index 0 is index 2 in the catalogue.
    // The action therefore does not belong to the "-inne-" filter, yet it stays visible there
    // until the next refill.
    EXPECT_TRUE(save(catalogue->BDodaj, "Łańcuch zabezpieczający", 0).isNull());
    EXPECT_EQ(names(catalogue), QStringList{"Łańcuch zabezpieczający"});
    EXPECT_TRUE(catalogue->BEdit->isEnabled());

    // Changing the category refills the grid at once.
    filter(catalogue, 2);
    selectRow(catalogue, "Wentylacja miejscowa");
    // Editor index 1 is the organisational category, so the action leaves the list of filter 2.
    // The refill also brings in "Łańcuch zabezpieczający", added earlier under another filter.
    EXPECT_TRUE(save(catalogue->BEdit, "Wentylacja miejscowa wyciągowa", 1).isNull());
    EXPECT_EQ(names(catalogue), (QStringList{"Łańcuch zabezpieczający", "Osłony ruchomych części maszyn"}));
    EXPECT_TRUE(storedActions().contains(QString("Wentylacja miejscowa wyciągowa/%1").arg(organisational)));
    catalogue->close();
}

TEST_F(GlobalneDORTest, TheCatalogueRefusesOnlyAnExactNameOfAnotherAction)
{
    struct Case {
        bool change;
        QString name;
        bool refused;
    };
    // Names are compared as they stand: a different letter case, a trailing blank or a name of
    // blanks only is accepted as new.
    const QList<Case> cases{
        {false, "Wentylacja miejscowa", true},           {false, "wentylacja miejscowa", false},
        {false, "Wentylacja miejscowa ", false},         {false, "   ", false},
        {true, "Osłony ruchomych części maszyn", false}, // its own name
        {true, "Szkolenie stanowiskowe", true},
    };
    auto* catalogue = openCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Every pass starts from the full list, since earlier passes may have added rows and moved
        // the selection.
        filter(catalogue, 0);
        selectRow(catalogue, "Osłony ruchomych części maszyn");
        BoxResponder boxes;
        if (c.refused)
            boxes.expect("Taka nazwa DOR istnieje już w bazie. \nNależy zaproponować inną nazwę.", MsgAnswer::Ok,
                         "Informacja");
        QPointer<TViewEdycjaDOR> editor = save(c.change ? catalogue->BEdit : catalogue->BDodaj, c.name);
        EXPECT_EQ(!editor.isNull(), c.refused);
        if (editor) {
            // After a refusal the editor still holds the typed name, so closing it asks about
            // saving; No keeps the refused name out of the table.
            boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
            editor->close();
            gui_testing::processEvents();
        }
    }
    // The four original actions plus the three accepted additions; saving an action under its own
    // name adds none.
    EXPECT_EQ(storedActions().size(), 7);
    catalogue->close();
}

TEST_F(GlobalneDORTest, ChoosingOnlyACategoryNeitherAsksNorSavesOnTheCloseBox)
{
    auto* catalogue = openCatalogue();
    selectRow(catalogue, "Szkolenie stanowiskowe");
    click(catalogue->BEdit);
    auto* editor = openWindow<TViewEdycjaDOR>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Edycja działania ograniczających ryzyko");
    EXPECT_EQ(editor->CBKat->currentText(), "Organizacyjne");
    EXPECT_EQ(editor->BOpis->toPlainText(), "Opis: Szkolenie stanowiskowe");
    editor->CBKat->setCurrentIndex(0);
    emit editor->CBKat->activated(0);
    // Only the name and the description can still raise the question, not the category, so the
    // choice made above is dropped and the stored category stays organisational.
    editor->close(); // no question
    gui_testing::processEvents();
    EXPECT_TRUE(storedActions().contains(QString("Szkolenie stanowiskowe/%1").arg(organisational)));
    catalogue->close();
}

TEST_F(GlobalneDORTest, APickReachesTheEditorUnlessTheActionIsListedThere)
{
    TDrawGridEx listed;
    listed.FSetColCount(1);
    listed.FSetFixedRows(1);
    listed.Loaded();
    listed.FSetRowCount(2);
    // Unlike the name check on saving, this comparison ignores letter case and outer blanks, so
    // the text counts as "Wentylacja miejscowa".
    listed.FGetCell(0, 1)->Text = "  WENTYLACJA MIEJSCOWA ";
    TDor pick;
    // Set beforehand to show that a pick fills in the action's fields but leaves the hazard id
    // alone.
    pick.Id_zagr = 77;
    auto* catalogue = openCatalogue(0, &listed, &pick);
    EXPECT_EQ(catalogue->BClose->text(), "Wybierz");
    EXPECT_TRUE(catalogue->BCancel->isVisible());
    selectRow(catalogue, "Wentylacja miejscowa");
    BoxResponder boxes;
    boxes.expect("Ten środek ochrony już powiązano z tym zagrożeniem. \nNależy wybrać inną pozycję.", MsgAnswer::Ok,
                 "Informacja");
    // A double-click picks just as the "Wybierz" button does, and here it is refused: the window
    // stays and the owner hears nothing.
    catalogue->DrawDOR->OnDblClick(catalogue->DrawDOR);
    EXPECT_TRUE(catalogue->isVisible());
    EXPECT_TRUE(owner.codes(WindowMessage::ParamPicked).isEmpty());
    // The window destroys itself after a successful pick, so it is watched through a QPointer
    // instead of the raw pointer.
    QPointer<TViewGlobalneDOR> open = catalogue;
    selectRow(catalogue, "Szkolenie stanowiskowe");
    click(catalogue->BClose);
    gui_testing::processEvents();
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(owner.codes(WindowMessage::ParamPicked), QList<int>{WindowMessage::ActionPicked});
    EXPECT_EQ(pick.Opis, "Szkolenie stanowiskowe");
    EXPECT_GT(pick.Id_dor, 0);
    EXPECT_EQ(pick.Id_zagr, 77);
}

TEST_F(GlobalneDORTest, ClosingTheCategoriesReadsTheCatalogueAgain)
{
    auto* catalogue = openCatalogue();
    filter(catalogue, 2);
    click(catalogue->BitBtn1);
    auto* categories = openWindow<TView_KatDor>();
    ASSERT_NE(categories, nullptr);
    EXPECT_FALSE(catalogue->isEnabled());
    // Row 1 is the category of the two actions that filter 2 was showing.
    categories->DrawKat->setRow(1);
    BoxResponder boxes;
    boxes.expect("Czy na pewno usunąć kategorie wzorcowych działań ograniczających ryzyko?", MsgAnswer::Yes);
    click(categories->BUsun);
    categories->close();
    gui_testing::processEvents();
    EXPECT_TRUE(catalogue->isEnabled());
    // One category fewer, 4 - 1 = 3, and the filter falls back from index 2 to showing everything.
    EXPECT_EQ(catalogue->CBKat->count(), 3);
    EXPECT_EQ(catalogue->CBKat->currentIndex(), 0);
    filter(catalogue, 1); // the actions of the deleted category are now uncategorised
    EXPECT_EQ(names(catalogue),
              (QStringList{"Osłony ruchomych części maszyn", "Wentylacja miejscowa", "Żółte oznakowanie przejść"}));
    catalogue->close();
}

TEST_F(GlobalneDORTest, AWriteToADamagedTableIsReportedAndTheGridShowsWhatIsStored)
{
    auto* catalogue = openCatalogue();
    // The damage comes after opening, so the grid was filled from a sound table and only the
    // writes fail.
    damage("Dor_0.db");
    BoxResponder boxes;
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    save(catalogue->BDodaj, "Nowe działanie");
    // The failed addition must not leave a row behind that exists only on the screen.
    EXPECT_EQ(names(catalogue).size(), 4);
    selectRow(catalogue, "Szkolenie stanowiskowe");
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    save(catalogue->BEdit, "Szkolenie okresowe");
    EXPECT_TRUE(names(catalogue).contains("Szkolenie stanowiskowe"));
    // Boxes are queued in the order they appear: first the confirmation, then the write error.
    boxes.expect("Czy na pewno usunąć wzorcowe działanie ograniczające ryzyko?", MsgAnswer::Yes);
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    click(catalogue->BUsun);
    EXPECT_EQ(names(catalogue).size(), 4);
    catalogue->close();
}

TEST_F(GlobalneDORTest, DrawsTheCatalogueFilteredByACategoryAndAName)
{
    auto* catalogue = openCatalogue();
    filter(catalogue, 2);
    // Typing alone does not narrow the grid: both actions of the category are still listed below,
    // though only one begins with this text.
    typeText(catalogue->ESzukajNazwa, "Osłony");
    const QImage picture = window_layout::expectDrawn(catalogue, QStringLiteral(RISK_TEST_OUTPUT "/GlobalneDOR.png"),
                                                      {"Środki techniczne", "Osłony", "Kategorie"});
    EXPECT_EQ(names(catalogue), (QStringList{"Osłony ruchomych części maszyn", "Wentylacja miejscowa"}));
    for (int row = 1; row <= 2; ++row)
        expectCellDrawn(picture, catalogue, catalogue->DrawDOR, 0, row);
    catalogue->close();
}

} // namespace
