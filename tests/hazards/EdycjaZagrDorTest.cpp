/*
 * Tests the parts of the hazard editor that deal with risk reducing actions, attached documents
 * and corrective actions. Rows are added from the catalogue, the clipboard or a combo box and live
 * in the editor until BZapisz stores them. The tests therefore compare the grids with the tables
 * before and after a save. The base fixture supplies the stored hazards and closes an editor still
 * open at the end.
 */
#include "hazards/EdycjaZagr.h"
#include "hazards/GlobalneDOR.h"
#include "registers/EdycjaNiezgodnosci.h"

#include "components/DrawGridEx.h"
#include "data/Dor.h"
#include "data/DorSession.h"
#include "data/RiskClipBoard.h"
#include "data/ZagrOpis.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "tests/hazards/EditorFixture.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::child;
using gui_testing::click;

namespace {

class EdycjaZagrDorTest : public EditorFixture {
protected:
    static int addAction(const QString& name)
    {
        TDor dor;
        dor.Opis = name;
        TDorSession session(false);
        session.WriteDor(dor);
        return dor.Id_dor;
    }

    // Kind 1 is a hazard description, listed in DrawOpis, and kind 2 is a characteristics card,
    // offered in CB_OpisList_2.
    static int addDocument(int kind, const QString& name)
    {
        TZagrOpis document;
        document.Kind = kind;
        document.Nazwa = name;
        document.FileName = name + ".pdf";
        TZagrOpisSession documents(false);
        documents.WriteData(&document);
        return document.Id_ZagrOpis;
    }

    // Counts the links of all hazards in the table itself, so removals pending in an open editor
    // do not show.
    static int storedLinks()
    {
        TZagrOpisZagrSession links(true);
        return links.Table->RecordCount();
    }

    // Row 0 holds the header, so the first cell is left out.
    static QStringList actions(TViewEdycjaZagr* w) { return w->SgZagroz->FGetCols(0).mid(1); }
};

TEST_F(EdycjaZagrDorTest, CheckDzkorRemindsToPlanOrToVerifyByTheMethod)
{
    struct Case {
        int method;
        bool acceptable;
        int entryType; // 0: no entry
        double doruza1;
        double doruza2;
        int expected;
    };
    // Method 0 looks at entries of type 1 and method 1 at entries of type 3. An unacceptable risk
    // needs such an entry with doruza1 equal to the present risk: 240 is enough, but 180 asks for
    // planning again. An acceptable risk asks for nothing without an entry; with one, doruza2 must
    // equal the present risk, or the answer is 2.
    const QList<Case> cases{
        {0, false, 0, 0, 0, 1},   {0, false, 1, 240, 0, 0}, // planned at exactly this risk
        {0, false, 3, 240, 0, 1},                           // an entry of the other method
        {0, false, 1, 180, 0, 1}, {0, true, 0, 0, 0, 0},
        {0, true, 1, 240, 0, 2},  {0, true, 1, 400, 240, 0}, // verified at this risk
        {1, false, 0, 0, 0, 1},   {1, false, 3, 2, 0, 0},
        {1, true, 3, 3, 1, 2},    {1, true, 3, 3, 2, 0},
    };
    // All the cases share this stored record. They change only the working copy and discard it, so
    // each one starts from the same data.
    const int id = addOccurrence(addTemplate("Hałas"));
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("method %1 type %2 %3/%4")
                         .arg(c.method)
                         .arg(c.entryType)
                         .arg(c.doruza1)
                         .arg(c.doruza2)
                         .toStdString());
        store->Options->SetMethod(c.method);
        TViewEdycjaZagr* w = openOccurrence(id);
        TZagr* zagr = w->WorkingZagr();
        if (!zagr->DaneRS)
            zagr->DaneRS = new TRiskScore;
        if (!zagr->DanePN)
            zagr->DanePN = new TPolskaNorma;
        // The present risk is 240 under method 0 and 2 under method 1. Both are set each time, and
        // the method chosen above decides which one counts.
        zagr->DaneRS->WartoscRyzyka = 240;
        zagr->DaneRS->Akceptowalne = c.acceptable;
        zagr->DanePN->Wynik = 2;
        zagr->DanePN->Dopuszczalne = c.acceptable;
        zagr->DzialaniaKor.Clear();
        if (c.entryType > 0) {
            TDzkor entry;
            entry.TypNiezgodnosci = c.entryType;
            entry.Doruza1 = c.doruza1;
            entry.Doruza2 = c.doruza2;
            zagr->DzialaniaKor.Add(&entry);
        }
        EXPECT_EQ(w->CheckDzkor(), c.expected);
        // Closes the editor before the next case changes the method, answering the question about
        // saving and the reminder just checked.
        discard();
    }
}

TEST_F(EdycjaZagrDorTest, APickFillsTheEmptyRowAndDeletingTheOnlyActionEmptiesIt)
{
    addAction("Ochronniki słuchu");
    const int tpl = addTemplate("Hałas");
    TViewEdycjaZagr* w = openTemplate(2, tpl);
    // A grid without actions still has two rows, the header and one empty row, so the row count
    // cannot tell an empty list from a single action.
    EXPECT_EQ(w->SgZagroz->RowCount(), 2);
    EXPECT_FALSE(w->BUsun->isEnabled());
    w->PageControl->setCurrentIndex(1);
    click(w->BDodaj);
    TViewGlobalneDOR* catalogue = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TViewGlobalneDOR*>(top); c && c->isVisible())
            catalogue = c;
    // Stops the test here if the click opened no catalogue, since the next lines use the pointer.
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->Mode, 0);
    // Row 1 is the first action below the header.
    catalogue->DrawDOR->setRow(1);
    click(catalogue->BClose);
    gui_testing::processEvents();
    EXPECT_EQ(actions(w), QStringList{"Ochronniki słuchu"});
    EXPECT_TRUE(w->BUsun->isEnabled());
    EXPECT_FALSE(w->Unchanged());
    w->SgZagroz->setRow(1);
    // The question appears inside the click on BUsun, so its answer has to be ready beforehand.
    BoxResponder boxes;
    boxes.expect("Czy na pewno usunąć pozycję?", MsgAnswer::Yes, "Działania ograniczające ryzyko");
    click(w->BUsun);
    EXPECT_EQ(w->SgZagroz->RowCount(), 2);
    // A Tag of -1 marks the row as the empty one. It is kept as a place for the next pick.
    EXPECT_EQ(w->SgZagroz->FGetCell(0, 1)->Tag, -1);
    EXPECT_FALSE(w->BUsun->isEnabled());
    click(w->BZapisz);
    EXPECT_EQ(read(0, tpl).LiczbaDor, 0);
}

TEST_F(EdycjaZagrDorTest, TheActionColumnFillsItsGridOnceTheTabIsShown)
{
    TViewEdycjaZagr* w = openTemplate(2, addTemplate("Hałas"));
    // The resize happens while the tab is still hidden, so the column can take its width only when
    // the page is shown.
    w->resize(900, 700);
    w->PageControl->setCurrentIndex(1);
    gui_testing::processEvents();
    // Makes sure the grid has been laid out. Without it, the comparison below could pass on a size
    // from before the layout.
    ASSERT_GT(w->SgZagroz->width(), 300);
    EXPECT_EQ(w->SgZagroz->colWidth(0), w->SgZagroz->width() - 20);
}

TEST_F(EdycjaZagrDorTest, PasteAllAddsOnlyWhatTheGridLacks)
{
    const int ochronniki = addAction("Ochronniki słuchu");
    const int ekran = addAction("Ekran akustyczny");
    TZagr z;
    z.Id_gzagr = 0;
    z.Id_pzp = 0;
    z.Id_mop = -1;
    z.Nazwa = "Hałas";
    // Takes a pointer to the ids and their number, here a single action.
    z.SetListaDor(&ochronniki, 1);
    const int tpl = addHazard(0, z);
    TViewEdycjaZagr* w = openTemplate(2, tpl);
    w->PageControl->setCurrentIndex(1);
    click(child<QPushButton>(w, "BPastDorAll")); // nothing copied yet
    EXPECT_EQ(actions(w), QStringList{"Ochronniki słuchu"});
    EXPECT_TRUE(w->Unchanged());
    // The clipboard now holds one action the grid already has and one it lacks, so the paste must
    // add one row and not two.
    store->ClipBoard->AddDor(ochronniki, "Ochronniki słuchu");
    store->ClipBoard->AddDor(ekran, "Ekran akustyczny");
    click(child<QPushButton>(w, "BPastDorAll"));
    EXPECT_EQ(actions(w), (QStringList{"Ekran akustyczny", "Ochronniki słuchu"}));
}

TEST_F(EdycjaZagrDorTest, DocumentsKeepTheirKindsRefuseADuplicateAndLeaveTheTableOnlyWithTheSave)
{
    const int halas = addDocument(1, "Opis hałasu");
    addDocument(2, "Karta acetonu");
    addDocument(2, "Karta toluenu");
    const int tpl = addTemplate("Hałas");
    TZagrOpisZagr stored;
    stored.Id_ZagrOpis = halas;
    stored.Id_Zagr = tpl;
    {
        // The session ends with this block, so the link is written and its table released before
        // the editor opens.
        TZagrOpisZagrSession links(false);
        links.WriteData(&stored);
    }
    TViewEdycjaZagr* w = openTemplate(2, tpl);
    EXPECT_EQ(w->DrawOpis->FGetCols(0).mid(1), QStringList{"Opis hałasu"});
    // Only the two cards are offered here; the description of kind 1 is left out.
    EXPECT_EQ(w->CB_OpisList_2->count(), 2);
    w->PageControl->setCurrentIndex(7);
    w->CB_OpisList_2->setCurrentIndex(1);
    click(child<QPushButton>(w, "BitBtn3"));
    EXPECT_EQ(w->DrawKartyChar->FGetCols(0).mid(1), QStringList{"Karta toluenu"});
    EXPECT_FALSE(w->Unchanged());
    BoxResponder boxes;
    boxes.expect("Taki opis zagrożenia lub karta charakterystyk już istnieje na liście!", MsgAnswer::Ok, "Duplikat...");
    w->CB_OpisList_2->setCurrentIndex(1);
    click(child<QPushButton>(w, "BitBtn3"));
    // Still the header and one card: the refused duplicate has added no row.
    EXPECT_EQ(w->DrawKartyChar->RowCount(), 2);

    w->PageControl->setCurrentIndex(6);
    w->DrawOpis->setRow(1);
    click(child<QPushButton>(w, "BitBtn2"));
    // The emptied row stays in the grid without data, as with the actions.
    EXPECT_EQ(w->DrawOpis->FGetCell(0, 1)->Data, nullptr);
    EXPECT_EQ(storedLinks(), 1); // closing without saving would keep it
    discard();
    EXPECT_EQ(storedLinks(), 1);

    // The same removal again, this time saved, which is what finally deletes the link.
    w = openTemplate(2, tpl);
    w->PageControl->setCurrentIndex(6);
    w->DrawOpis->setRow(1);
    click(child<QPushButton>(w, "BitBtn2"));
    click(w->BZapisz);
    EXPECT_EQ(storedLinks(), 0);
}

TEST_F(EdycjaZagrDorTest, PlanningAddsANewEntryOfTheHazard)
{
    // By the fixture's formula the risk of the first variant is 3 * 6 * 3 = 54.
    const int id = addOccurrence(addTemplate("Hałas"), {RsInputs{3, 3, 6.0, 3.0, 0}});
    TViewEdycjaZagr* w = openOccurrence(id);
    // Must be registered before DzkorClick, which does not return until the modal dialog is
    // closed.
    gui_testing::whenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<TViewNiezgodnosc*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->EPzp->isVisible());
        EXPECT_EQ(dialog->EZagr->text(), "Hałas");
        EXPECT_EQ(dialog->ENiezgodnosc->text(), "nieakceptowalne ryzyko lokalne");
        dialog->Opis->setPlainText("Wymiana łożysk");
        click(dialog->BOK);
    });
    w->DzkorClick();
    ASSERT_EQ(w->WorkingZagr()->DzialaniaKor.Count, 1);
    const TDzkor& entry = w->WorkingZagr()->DzialaniaKor.Items[0];
    // The entry has no id of its own yet: it exists only in the working copy until the hazard is
    // saved.
    EXPECT_EQ(entry.Id_dzkor, -1);
    // Type 1 belongs to method 0, which the fixture has chosen, and matches what CheckDzkor looks
    // for.
    EXPECT_EQ(entry.TypNiezgodnosci, 1);
    EXPECT_EQ(entry.Stan, 2);
    EXPECT_FALSE(w->Unchanged());
}

TEST_F(EdycjaZagrDorTest, DrawsTheDocumentTabWithBothDocuments)
{
    addDocument(1, "Opis hałasu");
    addDocument(1, "Opis drgań");
    const int tpl = addTemplate("Hałas");
    TViewEdycjaZagr* w = openTemplate(2, tpl);
    w->PageControl->setCurrentIndex(6);
    // Adds both descriptions in the order of the combo box, which is also the order the grid must
    // show.
    for (int i = 0; i < 2; ++i) {
        w->CB_OpisList_1->setCurrentIndex(i);
        click(child<QPushButton>(w, "BitBtn1"));
    }
    w->PageControl->setCurrentIndex(6);
    // RISK_TEST_OUTPUT has to be a string literal, because it is joined with the file name at
    // compile time. The picture returned is used again below to check the cells.
    const QImage picture = window_layout::expectDrawn(w, QStringLiteral(RISK_TEST_OUTPUT "/EdycjaZagrOpisy.png"),
                                                      {"Hałas", "Opis zagrożenia", "Dodaj opis", "Usuń opis"});
    EXPECT_EQ(w->DrawOpis->FGetCols(0).mid(1), (QStringList{"Opis hałasu", "Opis drgań"}));
    // Starts at 1 to pass over the header row.
    for (int row = 1; row <= 2; ++row)
        expectCellDrawn(picture, w, w->DrawOpis, 0, row);
}

} // namespace
