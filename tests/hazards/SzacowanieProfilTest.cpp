/*
 * Exercises the window in which a profile, a work and a place are chosen and the hazards of that
 * pair are listed, edited, deleted and summed up. SetUp() stores a small company in real tables,
 * open() starts the window on it, and chooseWork() with choosePlace() picks the pair whose hazards
 * fill DrawZagr. Some tests change or damage a table behind the open window and then send it a
 * message to see what it reloads. Others press the summary and card buttons and check that the
 * opened window works on the Params, RData and ZagrProf held by this one.
 */
#include "PairFixture.h"
#include "ProfileFixture.h"

#include "components/DrawGridEx.h"
#include "data/Dor.h"
#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/MOPSession.h"
#include "data/PzpSession.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "hazards/EdycjaZagr.h"
#include "hazards/SumarycznaOcena.h"
#include "hazards/SzacowanieProfil.h"
#include "reports/ReportRecords.h"
#include "reports/WaitProges.h"
#include "tests/data/StoredRows.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/QtPrinters.h"
#include "workplaces/Pracownicy.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;

namespace {

// "Spawacz" does welding and turning in the hall and grinding there without hazards; the hall's
// welding has its own "Hałas" and an inherited "Pył"; "Tokarz" turns in the store.
class SzacowanieProfilTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // The default locale holds for the whole process, so TearDown() has to set it back for the
        // tests that follow.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        spawanie = addWork(Firm, "Spawanie");
        toczenie = addWork(Firm, "Toczenie");
        szlifowanie = addWork(Firm, "Szlifowanie");
        // The session ends with SetUp(), so the places table is closed before a test opens the
        // window.
        TMOPSession places(Firm, false);
        hall = addPlace(places, 1, "Hala");
        store_ = addPlace(places, 1, "Magazyn");
        halas = addTemplate("Hałas");
        pyl = addTemplate("Pył");
        zar = addTemplate("Żar");
        spawacz = addProfile("Spawacz");
        tokarz = addProfile("Tokarz");
        addLink(spawacz, spawanie, hall, 0.5, 1);
        addLink(spawacz, toczenie, hall, 0.5, 1);
        // Grinding is linked to the profile but gets no hazard, so the window must leave it out of
        // the works.
        addLink(spawacz, szlifowanie, hall, 0.5, 1);
        addLink(tokarz, toczenie, store_, 1, 1);
        // The returned id is that of this stored occurrence and not of the template halas;
        // protective measures are linked to it later.
        halasPair = addHazard(
            {.gzagr = halas, .pzp = spawanie, .mop = hall, .skutki = 15, .ludz = 15, .eksp = 3, .prawdop = 1});
        // The parent makes this an inherited hazard, which the window colours yellow and refuses
        // to edit or delete. "Hałas" above has no parent and is the pair's own.
        addHazard({.gzagr = pyl,
                   .pzp = spawanie,
                   .mop = hall,
                   .parent = 7,
                   .skutki = 15,
                   .ludz = 15,
                   .eksp = 3,
                   .prawdop = 1});
        addHazard({.gzagr = zar, .pzp = toczenie, .mop = hall, .ludz = 1, .eksp = 1, .prawdop = 1});
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ProfileFixture::TearDown();
    }

    TViewSzacowanieProfil* open()
    {
        auto* w = new TViewSzacowanieProfil(&owner, Firm);
        gui_testing::showWindow(w);
        return w;
    }

    // Setting the current index raises no click, so the click handler is called directly. A failed
    // assertion leaves this helper but not the test that called it.
    static void choosePlace(TViewSzacowanieProfil* w, int place)
    {
        const QModelIndex i = placeIndex(w->MopModel, place);
        ASSERT_TRUE(i.isValid());
        w->ViewMOP->setCurrentIndex(i);
        w->ViewMOPClick(i);
    }

    // Row 0 is the heading and a missing name gives -1, so a usable row is above 0. As with the
    // place, the handler is called by hand after the row is set.
    static void chooseWork(TViewSzacowanieProfil* w, const QString& name)
    {
        const int row = w->DrawPzp->FGetCols(0).indexOf(name);
        ASSERT_GT(row, 0) << name.toStdString();
        w->DrawPzp->setRow(row);
        w->DrawPzpClick();
    }

    // The hazard names in the grid's order, without the heading.
    static QStringList names(TViewSzacowanieProfil* w) { return w->DrawZagr->FGetCols(0).mid(1); }

    OwnerForm owner;
    int spawanie = 0;
    int toczenie = 0;
    int szlifowanie = 0;
    int hall = 0;
    int store_ = 0;
    int halas = 0;
    int pyl = 0;
    int zar = 0;
    int spawacz = 0;
    int tokarz = 0;
    int halasPair = 0;
};

TEST_F(SzacowanieProfilTest, ListsTheProfilesWorksWithHazardsAndThePairsRisk)
{
    auto* w = open();
    EXPECT_EQ(w->DrawProfil->FGetCols(0), (QStringList{"Profil/Stanowisko", "Spawacz", "Tokarz"}));
    // The first profile is chosen on opening, so the tests need not pick one.
    EXPECT_EQ(w->CurrentProfil, spawacz);
    EXPECT_EQ(w->DrawPzp->FGetCols(0).mid(1), (QStringList{"Spawanie", "Toczenie"})); // no grinding
    chooseWork(w, "Spawanie");
    choosePlace(w, hall);
    EXPECT_EQ(w->DrawZagr->FGetRows(0), (QStringList{"Nazwa zagrożenia", "Ekspozycja", "Ryzyko"}));
    EXPECT_EQ(names(w), (QStringList{"Hałas", "Pył"}));
    // The hall, where welding has hazards, against the store, where it has none.
    const QModelIndex withHazards = placeIndex(w->MopModel, hall);
    const QModelIndex without = placeIndex(w->MopModel, store_);
    // The node's image depends on the chosen work as well as the place: 2 where the work has
    // hazards, 0 where it has none.
    EXPECT_EQ(withHazards.data(TViewSzacowanieProfil::NodeImageRole).toInt(), 2);
    EXPECT_EQ(without.data(TViewSzacowanieProfil::NodeImageRole).toInt(), 0);
    const QImage hazardPicture = withHazards.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    const QImage placePicture = without.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    EXPECT_FALSE(placePicture.isNull());
    EXPECT_NE(hazardPicture, placePicture);
    // Yellow marks the inherited "Pył" in row 2; the pair's own "Hałas" in row 1 must not have it.
    EXPECT_EQ(w->DrawZagr->FGetCell(0, 2)->Color, QColor(255, 255, 0));
    EXPECT_NE(w->DrawZagr->FGetCell(0, 1)->Color, QColor(255, 255, 0));
    EXPECT_EQ(w->PairStack->currentWidget(), w->DrawZagr);
    EXPECT_TRUE(w->SBEdit->isEnabled());
    EXPECT_TRUE(w->BStanKarta->isHidden());
    EXPECT_FALSE(w->BOszacuj->isEnabled()) << "a command without an action is shown disabled";
    // 0 is the answer both for a null name and for one that is not listed. The comparison is
    // exact, so "Pyl" with a plain l does not find "Pył".
    EXPECT_EQ(w->FindName(nullptr), 0);
    const QString pylName = "Pył";
    const QString partial = "Pyl";
    EXPECT_EQ(w->FindName(&pylName), 1);
    EXPECT_EQ(w->FindName(&partial), 0);
    w->DrawZagr->setRow(1);
    gui_testing::processEvents();
    EXPECT_FALSE(gui_testing::saveScreenshot(w, RISK_TEST_OUTPUT "/ViewSzacowanieProfil.png").isEmpty());
    w->close();
}

TEST_F(SzacowanieProfilTest, TheEditorOfAnOccurrenceNamesTheWorkAndThePlace)
{
    auto* w = open();
    chooseWork(w, "Spawanie");
    choosePlace(w, hall);
    w->DrawZagr->setRow(1); // the pair's own row
    click(w->SBEdit);
    auto* editor = shownWindow<TViewEdycjaZagr>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->LPzp->text(), "Spawanie");
    EXPECT_EQ(editor->LMop->text(), w->LMop->text());
    // Without this check two empty labels would pass the comparison above.
    EXPECT_FALSE(editor->LMop->text().isEmpty());
    editor->close();
    w->close();
}

TEST_F(SzacowanieProfilTest, APairOutsideTheProfileShowsTheSharesText)
{
    auto* w = open();
    chooseWork(w, "Spawanie");
    // The store is not linked to "Spawacz" and the hall is. Taking the store first also shows that
    // the grid comes back after the shares text.
    for (auto [place, inProfile] : {std::pair{store_, false}, std::pair{hall, true}}) {
        SCOPED_TRACE(place);
        choosePlace(w, place);
        EXPECT_EQ(w->PairInProfile, inProfile);
        EXPECT_EQ(w->PairStack->currentWidget() == w->DrawZagr, inProfile);
        EXPECT_EQ(w->SBAppend->isEnabled(), inProfile);
    }
    w->close();
}

TEST_F(SzacowanieProfilTest, InheritedRowsAreRefusedAndOwnRowsDeleted)
{
    auto* w = open();
    chooseWork(w, "Spawanie");
    choosePlace(w, hall);
    // Row 2 is the inherited "Pył".
    w->DrawZagr->setRow(2);
    {
        BoxResponder boxes;
        // One refusal is expected for each click, the edit first and then the deletion.
        boxes.expect("To zagrożenie można modyfikować tylko z czynności obojętnej.", MsgAnswer::Ok,
                     "Edycja zagrożenia.");
        boxes.expect("To zagrożenie można usunąć tylko z czynności obojętnej", MsgAnswer::Ok, "Usuwanie zagrożenia.");
        click(w->SBEdit);
        click(w->SBDel);
    }
    // Row 1 is the pair's own "Hałas", which may be deleted once the question is answered with
    // Yes.
    w->DrawZagr->setRow(1);
    {
        BoxResponder boxes;
        boxes.expect(
            "Czy na pewno usunąć zagrożenie dla tej pary \ndla danej pracy/zadania wykonywanych w danym miejscu?",
            MsgAnswer::Yes, "Usuwanie zagrożenia");
        click(w->SBDel);
    }
    EXPECT_EQ(names(w), QStringList{"Pył"});
    w->close();
}

TEST_F(SzacowanieProfilTest, AReloadThatFailsLeavesNoRowOnAFreedRecord)
{
    auto* w = open();
    chooseWork(w, "Spawanie");
    choosePlace(w, hall);
    ASSERT_EQ(names(w).size(), 2);
    {
        // The file object lives in its own block, so the damaged contents are written out and the
        // file is closed before the reload reads it.
        QFile links(dataFile("MopPzpProf_1.db"));
        ASSERT_TRUE(links.open(QIODevice::WriteOnly | QIODevice::Truncate));
        links.write("uszkodzona tabela");
    }
    {
        BoxResponder boxes;
        boxes.expect("Nie można otworzyć tabeli " + dataFile("MopPzpProf_1.db") + ": plik nie jest tabelą bazy danych");
        // This message makes the window read its data again, which now fails on the damaged table.
        sendMessage(w, WindowMessage::HazardChanged, WindowMessage::HazardsAdded);
    }
    EXPECT_TRUE(w->DrawZagr->isEnabled());
    // With no records loaded there is nothing to edit or delete, so both commands must be off
    // although the grid stays enabled.
    EXPECT_FALSE(w->SBEdit->isEnabled());
    EXPECT_FALSE(w->SBDel->isEnabled());
    // The old records are gone after the failed reload, so a row still holding a pointer in Data
    // would lead to freed memory.
    for (int row = 1; row < w->DrawZagr->RowCount(); ++row)
        EXPECT_EQ(w->DrawZagr->FGetCell(0, row)->Data, nullptr) << row;
    EXPECT_EQ(w->DrawZagr->FGetCell(0, 0)->Text, "Nazwa zagrożenia");
    w->close();
}

TEST_F(SzacowanieProfilTest, AddedHazardsShowAfterTheirMessage)
{
    auto* w = open();
    chooseWork(w, "Toczenie");
    choosePlace(w, hall);
    ASSERT_EQ(names(w), QStringList{"Żar"});
    // Stored without the window's knowledge, so it can appear only after a reload.
    addHazard({.gzagr = halas, .pzp = toczenie, .mop = hall, .ludz = 1, .eksp = 1, .prawdop = 1});
    // The order matters: HazardEdited comes first and must leave the old list, although the table
    // already holds the new hazard; HazardsAdded then reads it in.
    for (auto [code, expected] : {std::pair{WindowMessage::HazardEdited, QStringList{"Żar"}},
                                  std::pair{WindowMessage::HazardsAdded, QStringList{"Hałas", "Żar"}}}) {
        SCOPED_TRACE(code);
        // Either message has to enable the window again, so it is disabled before each one.
        w->setEnabled(false);
        sendMessage(w, WindowMessage::HazardChanged, code);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(names(w), expected);
    }
    w->close();
}

TEST_F(SzacowanieProfilTest, WithoutTheCompanyHazardTableOnlyTheProfilesAreListed)
{
    // The table is removed before the window opens, so the window has to start without it:
    // profiles are listed, the works grid has one blank row and the card button is off.
    QFile::remove(dataFile("Zagr_1.db"));
    auto* w = open();
    EXPECT_EQ(w->DrawProfil->FGetCols(0).mid(1), (QStringList{"Spawacz", "Tokarz"}));
    EXPECT_EQ(w->DrawPzp->FGetCols(0).mid(1), QStringList{""});
    EXPECT_FALSE(w->BSzczegolKarta->isEnabled());
    w->close();
}

// Searches all widgets of the application, hidden ones included, and returns the first of the type
// or null. A window left over from an earlier step would be found too, so close that one first.
template <typename Window>
Window* openedWindow()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    return nullptr;
}

// The workstation card is printed from the summary; it lists each hazard's actions.
TEST_F(SzacowanieProfilTest, TheSummaryHandsTheCardTheHazardsActions)
{
    int dor = 0;
    {
        // The catalogue is opened with 0 in place of the firm's number, while the links below
        // belong to the firm. Both sessions end with their blocks, before the window reads the
        // tables.
        TDorSession catalogue(0, false);
        catalogue.Table->Append();
        catalogue.Table->FieldByName("Opis")->SetAsString("Ochronniki słuchu");
        catalogue.Table->Post();
        // The id is read after Post, when the new row has been stored.
        dor = catalogue.Table->FieldByName("Id_dor")->AsInteger();
    }
    {
        TDorZagrSession links(Firm, false);
        links.Table->Append();
        links.Table->FieldByName("Id_dor")->SetAsInteger(dor);
        // The measure is tied to the occurrence of "Hałas" for this pair, not to the template.
        links.Table->FieldByName("Id_zagr")->SetAsInteger(halasPair);
        links.Table->Post();
    }
    auto* w = open();
    w->BSuma->click();
    auto* summary = openedWindow<TViewSumarycznaOcena>();
    ASSERT_NE(summary, nullptr);
    // The summary works on the same hazard set, which this window owns, so the summary is closed
    // first.
    ASSERT_EQ(w->Params->ZagrProf, w->ZagrProf.get());
    ASSERT_EQ(w->ZagrProf->DorListCount, 1);
    EXPECT_EQ(w->ZagrProf->DorList[0]->Opis, "Ochronniki słuchu");
    summary->close();
    w->close();
}

TEST_F(SzacowanieProfilTest, PreparingTheDataShowsNoTimeEstimate)
{
    // What the progress window showed while it was open.
    struct WaitWatch : QObject {
        bool eventFilter(QObject* object, QEvent* event) override
        {
            // The progress window opens and closes within the click, so nothing is left to look at
            // afterwards. The close event arrives while the window is still shown, the last moment
            // at which the labels' visibility tells something.
            if (auto* wait = qobject_cast<TViewWaitRaport*>(object); wait && event->type() == QEvent::Close) {
                shown = true;
                estimateShown = wait->Label2->isVisible() || wait->LCzas->isVisible();
            }
            // False passes the event on, so the progress window closes as usual.
            return false;
        }
        // Both start at the failing value, so the test cannot pass if no progress window was ever
        // seen.
        bool shown = false;
        bool estimateShown = true;
    } watch;
    auto* w = open();
    // The filter sees the events of the whole application, so it is installed just for the click
    // and removed while watch still exists.
    qApp->installEventFilter(&watch);
    w->BSuma->click();
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.shown);
    EXPECT_FALSE(watch.estimateShown);
    if (auto* summary = openedWindow<TViewSumarycznaOcena>())
        summary->close();
    w->close();
}

TEST_F(SzacowanieProfilTest, SummaryAndCardButtonsOpenTheirWindowsForTheChosenProfile)
{
    auto* w = open();
    w->BSuma->click();
    auto* summary = openedWindow<TViewSumarycznaOcena>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(w->Params->Id_profil, spawacz);
    EXPECT_EQ(w->Params->ProfilName, "Spawacz");
    // Params holds a plain pointer to the records this window owns, so what the summary shows
    // comes from RData.
    EXPECT_EQ(w->Params->RData, w->RData.get());
    ASSERT_NE(w->RData, nullptr);
    summary->close();
    // Lets the close of the summary finish before the next button is pressed.
    gui_testing::processEvents();
    w->BSzczegolKarta->click();
    auto* wizard = openedWindow<TViewPracownik>();
    ASSERT_NE(wizard, nullptr);
    wizard->close();
    gui_testing::processEvents();
    EXPECT_TRUE(w->BStanKarta->isEnabled());
    w->close();
}

} // namespace
