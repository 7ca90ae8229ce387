/*
 * Drives the window TViewGlobalneZZ in its two modes against real tables. In catalogue mode the
 * tests hide, search, edit and delete hazard templates, which are kept under firm 0. In pick mode
 * a chosen template is written as hazards for a work and place given in a TZagr, which receives
 * the new ids, and OwnerForm is told by message. Results are read back through newly opened
 * sessions, so they show what was stored and not what the window holds.
 */
#include "PairFixture.h"
#include "ProfileFixture.h"

#include "components/DrawGridEx.h"
#include "data/FirmSession.h"
#include "data/KatZagr.h"
#include "data/KatZagrZagrSession.h"
#include "data/MOPSession.h"
#include "data/NeutralActivity.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "hazards/EdycjaZagr.h"
#include "hazards/GlobalneZZ.h"
#include "tests/data/StoredRows.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

// Every test starts with three templates, a place with three sub-places, and two works, 10 and 11,
// linked to the main place. The counts expected below rest on these numbers.
class GlobalneZZTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        {
            // The block ends the firm session before the places are opened.
            TFirmSession firms(false);
            firms.Table->Append();
            firms.Table->FieldByName("Nazwa")->SetAsString("Huta Łabędy");
            firms.Table->Post();
        }
        TMOPSession places(Firm, false);
        place = addPlace(places, 1, "Hala");
        // Together with "Hala" this makes four places, the number of rows a neutral pick has to
        // write.
        for (const char* name : {"Stanowisko 1", "Stanowisko 2", "Stanowisko 3"})
            addPlace(places, place, name, 2);
        halas = addTemplate("Hałas");
        pyl = addTemplate("Pył drewna");
        zar = addTemplate("Żar");
        spawacz = addProfile("Spawacz");
        tokarz = addProfile("Tokarz");
        addLink(spawacz, 10, place, 1, 1);
        addLink(tokarz, 11, place, 1, 1);
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so without this later tests in the same
        // program would run with Polish settings.
        QLocale::setDefault(QLocale::c());
        ProfileFixture::TearDown();
    }

    TViewGlobalneZZ* open(int mode, TZagr* pair = nullptr)
    {
        auto* window = new TViewGlobalneZZ(&owner, pair, Firm, mode);
        gui_testing::showWindow(window);
        return window;
    }

    // Column 1 holds the names and column 0 the visibility marks. The header is cut off, and an
    // empty list shows as one blank name.
    static QStringList names(TViewGlobalneZZ* w) { return w->SgZagroz->FGetCols(1).mid(1); }

    static void select(TViewGlobalneZZ* w, const QString& name)
    {
        // The header is kept in this list, so the index is already the grid row. A missing name
        // gives -1, which the assertion rejects together with the header's 0.
        const int row = w->SgZagroz->FGetCols(1).indexOf(name);
        ASSERT_GT(row, 0) << name.toStdString();
        w->SgZagroz->setRow(row);
    }

    // A template's Id_parent holds its visibility: -1 when hidden, 0 when visible. The result of
    // Locate is not checked, so pass the id of an existing template.
    int storedParent(int id)
    {
        TZagrSession catalogue(0, -1, true);
        catalogue.Table->Locate("Id_zagr", id);
        return catalogue.Table->FieldByName("Id_parent")->AsInteger();
    }

    // Counts the stored rows that match the filter; firm 0 stands for the catalogue and neutral
    // hazards, Firm for the company's own table.
    int rowsOf(int firm, const QString& filter)
    {
        TZagrSession session(firm, -1, true);
        session.Table->SetFilter(filter);
        session.Table->SetFiltered(true);
        return session.Table->RecordCount();
    }

    OwnerForm owner;
    int place = 0;
    int halas = 0;
    int pyl = 0;
    int zar = 0;
    int spawacz = 0;
    int tokarz = 0;
};

TEST_F(GlobalneZZTest, MarksAreSavedByZapiszIZamknijAndLostByTheCloseBox)
{
    // Each pass marks a different template, because the first pass leaves "Pył drewna" hidden in
    // the table and another click would show it again.
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "Zapisz i zamknij" : "close box");
        const QString name = save ? "Pył drewna" : "Żar";
        const int id = save ? pyl : zar;
        auto* w = open(TViewGlobalneZZ::ModeCatalogue);
        EXPECT_EQ(names(w), (QStringList{"Hałas", "Pył drewna", "Żar"}));
        EXPECT_EQ(w->BWybierz->text(), "Zapisz i zamknij");
        EXPECT_FALSE(w->BAnuluj->isVisible());
        select(w, name);
        click(w->BWidoczne);
        // Image 0 is the hidden mark; the grid changes at once, before anything is saved.
        EXPECT_EQ(w->SgZagroz->FGetCell(0, w->SgZagroz->row())->ImageIndex, 0);
        if (save)
            click(w->BWybierz);
        else
            w->close();
        gui_testing::processEvents();
        // Saving stores -1 for the hidden template, while the close box leaves 0. "Hałas" was
        // never marked and stays at 0 both times.
        EXPECT_EQ(storedParent(id), save ? -1 : 0);
        EXPECT_EQ(storedParent(halas), 0);
    }
}

TEST_F(GlobalneZZTest, TheVisibleFilterDropsHiddenTemplates)
{
    auto* w = open(TViewGlobalneZZ::ModeCatalogue);
    select(w, "Hałas");
    // The space bar in the grid switches the mark of the selected row, like the button "widoczne /
    // ukryte".
    typeText(w->SgZagroz, " ");
    w->CBFiltr->setCurrentIndex(1);
    w->CBFiltrSelect();
    // The filter goes by the marks in the window, since nothing has been saved yet.
    EXPECT_EQ(names(w), (QStringList{"Pył drewna", "Żar"}));
    click(w->BHideAll);
    // With everything hidden the filtered grid keeps one blank row, and there is no template to
    // edit or delete.
    EXPECT_EQ(names(w), QStringList{""});
    EXPECT_FALSE(w->BEdit->isEnabled());
    EXPECT_FALSE(w->BDelete->isEnabled());
    w->close();
}

TEST_F(GlobalneZZTest, TheCategoryFilterListsItsLinkedTemplates)
{
    // The store holds a plain pointer, so the old cache is deleted before it is replaced. This
    // must happen before the window opens and fills its category list.
    delete store->KatZagrCache;
    store->KatZagrCache = new TSetOfKatZagr(2);
    TKatZagr* noise = store->KatZagrCache->Get(0);
    noise->Nazwa = "Fizyczne";
    noise->Zagrozenia = new TSetOfKatZagrZagr;
    // Linked in the reverse of the expected order: the list follows the catalogue's order, not
    // that of the links.
    noise->Zagrozenia->Add()->Id_Zagr = zar;
    noise->Zagrozenia->Add()->Id_Zagr = halas;
    store->KatZagrCache->Get(1)->Nazwa = "Pusta";
    auto* w = open(TViewGlobalneZZ::ModeCatalogue);
    // The entry for all templates plus the two categories, so category i of the cache is index i +
    // 1 here.
    EXPECT_EQ(w->CB_KatZagr->count(), 3);
    for (auto [index, expected] :
         {std::pair{1, QStringList{"Hałas", "Żar"}}, std::pair{2, QStringList{"Hałas", "Pył drewna", "Żar"}}}) {
        SCOPED_TRACE(index);
        w->CB_KatZagr->setCurrentIndex(index);
        w->CBFiltrSelect();
        EXPECT_EQ(names(w), expected);
    }
    w->close();
}

TEST_F(GlobalneZZTest, SearchWrapsOnceAndReportsNoMatch)
{
    auto* w = open(TViewGlobalneZZ::ModeCatalogue);
    select(w, "Żar");
    // The search starts from the last row, so it must wrap to reach "Hałas" in row 1, and it
    // ignores letter case.
    typeText(w->ESzukajNazwa, "hał");
    click(w->BSzukaj);
    EXPECT_EQ(w->SgZagroz->row(), 1);
    w->RBDowolne->setChecked(true);
    // Found only inside "Pył drewna", which needs the option to match anywhere in the name.
    w->ESzukajNazwa->setText("drew");
    click(w->BSzukaj);
    EXPECT_EQ(w->SgZagroz->row(), 2);
    // An empty text gets the same message as a name that does not occur.
    for (const QString& text : {QString("Wibracje"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        w->ESzukajNazwa->setText(text);
        BoxResponder boxes;
        boxes.expect("Nie znaleziono rekordu w bazie zagrożeń !", MsgAnswer::Ok, "Informacja");
        click(w->BSzukaj);
    }
    w->close();
}

TEST_F(GlobalneZZTest, TypeAheadFollowsTheTypedLetters)
{
    auto* w = open(TViewGlobalneZZ::ModeCatalogue);
    // Letters gather in TypedText as long as some name starts with them. "p" goes to row 2, "py"
    // still fits "Pył drewna", and a letter that breaks the match becomes the start of a new text.
    w->SgZagrozKeyPress(QChar(u'p'));
    EXPECT_EQ(w->SgZagroz->row(), 2);
    w->SgZagrozKeyPress(QChar(u'y'));
    EXPECT_EQ(w->TypedText, "py");
    w->SgZagrozKeyPress(QChar(u'h')); // no "pyh": starts afresh at "H"
    EXPECT_EQ(w->SgZagroz->row(), 1);
    EXPECT_EQ(w->TypedText, "h");
    w->close();
}

TEST_F(GlobalneZZTest, APickWritesACompanyHazardForThePair)
{
    // The pair tells the window which work and place the hazard is for; after the pick it also
    // carries the ids of the row that was written.
    TZagr pair;
    pair.Id_pzp = 10;
    pair.Id_mop = place;
    auto* w = open(TViewGlobalneZZ::ModePick, &pair);
    EXPECT_EQ(w->BWybierz->text(), "Zapisz i wybierz");
    EXPECT_FALSE(w->PEdit->isVisible());
    EXPECT_FALSE(w->LPustyKatalog->isVisible());
    select(w, "Żar");
    click(w->BWybierz);
    gui_testing::processEvents();
    EXPECT_EQ(owner.codes(WindowMessage::HazardChanged), QList<int>{WindowMessage::HazardsAdded});
    // The company's row points back to its template through Id_gzagr, while Id_zagr is its own new
    // id.
    EXPECT_EQ(rowsOf(Firm, "Id_gzagr = " + QString::number(zar) + " and Id_pzp = 10"), 1);
    EXPECT_GT(pair.Id_zagr, 0);
    EXPECT_EQ(pair.Id_gzagr, zar);
}

TEST_F(GlobalneZZTest, ANameTheOwnerHoldsIsRefused)
{
    // The window refuses names that the owner already holds for the current work and place.
    owner.usedNames << "Hałas";
    TZagr pair;
    pair.Id_pzp = 10;
    pair.Id_mop = place;
    auto* w = open(TViewGlobalneZZ::ModePick, &pair);
    select(w, "Hałas");
    {
        BoxResponder boxes;
        boxes.expect("Taka nazwa zagrożenia istnieje już w kontekście bieżącej czynności i miejsca. "
                     "\nNależy wybrać inną pozycję.");
        click(w->BWybierz);
    }
    EXPECT_TRUE(w->isVisible());
    // A refused pick must write nothing and must leave the window open for another choice.
    EXPECT_EQ(rowsOf(Firm, "Id_gzagr > 0"), 0);
    w->close();
}

TEST_F(GlobalneZZTest, AnEmptyCatalogueSaysWhereTemplatesAreMadeAndItsPickWritesNothing)
{
    {
        TZagrSession catalogue(0, -1, false);
        catalogue.Table->First();
        // Each Delete lowers RecordCount by one, so the loop ends once the table is empty.
        while (catalogue.Table->RecordCount() > 0)
            catalogue.Table->Delete();
    }
    // The owner's list of hazards holds its one empty row.
    owner.usedNames << QString();
    TZagr pair;
    pair.Id_pzp = 10;
    pair.Id_mop = place;
    auto* w = open(TViewGlobalneZZ::ModePick, &pair);
    EXPECT_TRUE(w->LPustyKatalog->isVisible());
    EXPECT_TRUE(w->LPustyKatalog->text().contains("Zagrożenia wzorcowe"));
    // The blank row of the empty catalogue has the same name as the owner's blank entry. No box is
    // queued, because this pick ends without the message about a used name.
    BoxResponder boxes;
    click(w->BWybierz);
    gui_testing::processEvents();
    EXPECT_TRUE(owner.codes(WindowMessage::HazardChanged).isEmpty());
    EXPECT_EQ(rowsOf(Firm, "Id_zagr > 0"), 0);
}

TEST_F(GlobalneZZTest, ANeutralPickRecordsOneGroupOverThePlaceAndItsSubPlaces)
{
    TZagr pair;
    pair.Id_pzp = NeutralWorkId;
    pair.Id_mop = place;
    auto* w = open(TViewGlobalneZZ::ModePick, &pair);
    select(w, "Pył drewna");
    click(w->BWybierz);
    gui_testing::processEvents();
    // For neutral work the rows are stored under firm 0 with the template's id in Id_pzp. The
    // condition on Id_mop leaves out rows that belong to no place.
    const QString made = "Id_pzp = " + QString::number(pyl) + " and Id_mop <> -1";
    EXPECT_EQ(rowsOf(0, made), 4);
    // All four rows share one Id_parent, which the pair receives as well; that makes them one
    // group.
    EXPECT_EQ(rowsOf(0, made + " and Id_parent = " + QString::number(pair.Id_parent)), 4);
    EXPECT_EQ(rowsOf(Firm, "Id_mop = " + QString::number(place)), 2); // one per linked work
    EXPECT_EQ(owner.codes(WindowMessage::HazardChanged), QList<int>{WindowMessage::HazardsAdded});
}

TEST_F(GlobalneZZTest, APickIntoACompanyTableThatDoesNotOpenKeepsTheWindow)
{
    QFile damaged(dataFile("Zagr_1.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // WriteOnly has already emptied the file, so this text is its whole content and the table
    // cannot be opened. The templates are kept elsewhere, so the window itself still opens.
    damaged.write("to nie jest tabela");
    damaged.close();
    TZagr pair;
    pair.Id_pzp = 10;
    pair.Id_mop = place;
    auto* w = open(TViewGlobalneZZ::ModePick, &pair);
    {
        BoxResponder boxes;
        boxes.expect("Błąd zapisu do bazy!");
        click(w->BWybierz);
    }
    // After a failed write the window stays and the owner gets no message, so nothing is announced
    // that was not stored.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(owner.codes(WindowMessage::HazardChanged).isEmpty());
    w->close();
}

TEST_F(GlobalneZZTest, ATemplateInUseIsNotDeletedAndAnUnusedOneTakesItsCategoryLinks)
{
    // One company hazard based on "Hałas" is enough to block its deletion; it is the 1 in the
    // message below.
    addHazard({.gzagr = halas, .pzp = 10, .mop = place});
    {
        // The block closes the link session before the window works on the same table.
        TKatZagrZagrSession links(false);
        links.Table->Append();
        links.Table->FieldByName("Id_Zagr")->SetAsInteger(zar);
        links.Table->FieldByName("Id_KatZagr")->SetAsInteger(1);
        links.Table->Post();
    }
    auto* w = open(TViewGlobalneZZ::ModeCatalogue);
    select(w, "Hałas");
    {
        BoxResponder boxes;
        boxes.expect("Czy na pewno usunąć wzorcowe zagrożenie?", MsgAnswer::Yes);
        // The check for use comes after the confirmation, so the user answers Yes and only then
        // learns of the refusal.
        boxes.expect("Nie można usunąć zagrożenia wzorcowego: na jego podstawie zapisano 1 zagrożeń w firmach "
                     "lub w czynności obojętnej.\nAby usunąć je z listy, użyj przycisku \"widoczne / ukryte\".");
        click(w->BDelete);
    }
    EXPECT_EQ(names(w), (QStringList{"Hałas", "Pył drewna", "Żar"}));
    select(w, "Żar");
    {
        BoxResponder boxes;
        boxes.expect("Czy na pewno usunąć wzorcowe zagrożenie?", MsgAnswer::Yes);
        click(w->BDelete);
    }
    EXPECT_EQ(names(w), (QStringList{"Hałas", "Pył drewna"}));
    // The only link belonged to "Żar", so the table must be empty once that template is deleted.
    TKatZagrZagrSession links(true);
    EXPECT_EQ(links.Table->RecordCount(), 0);
    w->close();
}

TEST_F(GlobalneZZTest, TheEditorStartsOnThePageOfTheMethodOrOfThePressedColumn)
{
    enum How { Button, DoubleClick, Enter, Add };
    const struct {
        const char* what;
        int method;
        How how;
        int column;
        QString page;
    } cases[] = {
        {"Zmień after a press in column 3", 0, Button, 3, "Szacowanie ryzyka (Risk Score)"},
        {"double-click in column 3", 0, DoubleClick, 3, "Metoda liczenia ryzyka globalnego"},
        {"Enter after a press in column 3", 0, Enter, 3, "Metoda liczenia ryzyka globalnego"},
        {"double-click in column 1", 0, DoubleClick, 1, "Szacowanie ryzyka (Risk Score)"},
        {"Dodaj", 0, Add, 3, "Szacowanie ryzyka (Risk Score)"},
        {"PN: double-click in column 3", 1, DoubleClick, 3, "Szacowanie ryzyka (PN-N-18002)"},
        {"PN: Dodaj", 1, Add, 1, "Szacowanie ryzyka (PN-N-18002)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The method is set before the window opens, as it decides which page the editor starts
        // on.
        store->Options->SetMethod(c.method);
        auto* w = open(TViewGlobalneZZ::ModeCatalogue);
        // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not
        // to the grid itself. Every case begins with this press, which gives Enter and the buttons
        // a pressed column to follow or ignore.
        const QPoint cell = w->SgZagroz->cellRect(c.column, 1).center();
        QTest::mousePress(w->SgZagroz->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseRelease(w->SgZagroz->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        switch (c.how) {
        case Button: click(w->BEdit); break;
        case DoubleClick: QTest::mouseDClick(w->SgZagroz->viewport(), Qt::LeftButton, Qt::NoModifier, cell); break;
        case Enter: gui_testing::pressKey(w->SgZagroz, Qt::Key_Return); break;
        case Add: click(w->BAdd); break;
        }
        auto* editor = shownWindow<TViewEdycjaZagr>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->PageControl->tabText(editor->PageControl->currentIndex()), c.page);
        editor->close();
        // Closed windows are cleared away before the next pass, so that shownWindow finds the new
        // editor and not an old one.
        gui_testing::processEvents();
        w->close();
        gui_testing::processEvents();
    }
}

TEST_F(GlobalneZZTest, DrawsTheCatalogueWithItsVisibilityMarks)
{
    auto* w = open(TViewGlobalneZZ::ModeCatalogue);
    w->resize(800, 420);
    select(w, "Pył drewna");
    click(w->BWidoczne);
    const QImage picture = window_layout::expectDrawn(
        w, RISK_TEST_OUTPUT "/ViewGlobalneZZ.png",
        {"Wszystkie", "Szukaj na początku nazwy", "widoczne / ukryte", "Oznacz wszystkie jako widoczne"});
    // The cells below are addressed by row number, so the test stops here if the order is not the
    // expected one.
    ASSERT_EQ(names(w), (QStringList{"Hałas", "Pył drewna", "Żar"}));
    // Hidden now, Pył drewna's mark differs from the two visible ones.
    for (int row = 1; row <= 3; ++row) {
        for (int col : {0, 1, 3})
            expectCellDrawn(picture, w, w->SgZagroz, col, row);
    }
    // The marks are compared with each other, so the test does not depend on which image stands
    // for visible.
    const auto mark = [w](int row) { return w->SgZagroz->FGetCell(0, row)->ImageIndex; };
    EXPECT_EQ(mark(1), mark(3));
    EXPECT_NE(mark(2), mark(1));
    w->close();
}

} // namespace
