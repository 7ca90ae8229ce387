/*
 * Drives the register windows through their buttons, grids and keys, then checks what they show
 * and what a fresh session reads back from storage. The windows nest: the list opens an entry
 * editor, which opens card and employment windows with row editors of their own. A save hands its
 * data one level up, and storage is expected to change when the list window saves, while deletions
 * are written at once. Expected message boxes are queued before the click that raises them, and
 * events are pumped after clicks so that windows can open and go away.
 */
#include "registers/ViewRejestr.h"
#include "components/DrawGridEx.h"
#include "data/RejestrSession.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/DateTime.h"
#include "registers/RegisterRecords.h"
#include "registers/ViewKartaPamAdd.h"
#include "registers/ViewKartaPom.h"
#include "registers/ViewRejestrAdd.h"
#include "registers/ViewZatrudnienie.h"
#include "registers/ViewZatrudnienieAdd.h"
#include "tests/registers/RegistersFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gui_testing;

class MeasurementRegister : public RegistersFixture {
protected:
    // The main window owns the new window as its parent. Tests expect a closed window to vanish
    // from the main window's children, so the returned pointer must not be used after a close that
    // succeeds.
    TView_Rejestr* open()
    {
        auto* window = new TView_Rejestr(main.get());
        showWindow(window);
        return window;
    }

    // Finds a window by its type once the work queued by the last click is done. A test should
    // have one window of that type open at a time, as findChild answers a single match. EXPECT is
    // used because the ASSERT macros need a function that returns void.
    template <class Window>
    Window* opened()
    {
        processEvents();
        auto* window = main->findChild<Window*>();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // A stored entry of the profile with one card of the kind and one employment record.
    int storeEntry(int profil, const QString& number, int kind = 1)
    {
        // The set is made with one blank entry, which is filled in place. Its key is read after
        // the write, since nothing here sets it and the write supplies it. The employment record
        // keeps its defaults, so it has no year filled in.
        TSetOfRejestr set(1);
        TRejestr& entry = *set.Get(0);
        entry.Id_profil = profil;
        entry.Nr_Karty = number;
        entry.Data_Zaloz = toDateTimeValue(QDate(2024, 2, 29));
        entry.Karty = new TSetOfKarta(1);
        entry.Karty->Get(0)->Kod = "Benzen";
        entry.Karty->Get(0)->KartaTyp = kind;
        entry.Zatrudnienia = new TSetOfZatrudnienie(1);
        TRejestrSession session(firm, true);
        EXPECT_TRUE(session.WriteAllData(&set));
        return entry.Id_Rejestr;
    }

    // Reads through a new session, so the result shows what was written and not what a window
    // holds in memory. The caller owns the set: use it within one expression or keep the pointer
    // as long as references into it are needed.
    std::unique_ptr<TSetOfRejestr> stored()
    {
        TRejestrSession session(firm, true);
        return std::unique_ptr<TSetOfRejestr>(session.GetAllData(-1));
    }

    // Takes the column before the row. Row 0 holds the titles, so the first record is in row 1.
    QString text(TDrawGridEx* grid, int col, int row) { return grid->FGetCell(col, row)->Text; }
};

TEST_F(MeasurementRegister, ACompanyWithoutProfilesShowsEmptyListsAndDisabledCommands)
{
    TView_Rejestr* w = open();
    // An open register window holds one command lock, and closing it has to give the lock back, as
    // the last check of this test shows.
    EXPECT_EQ(mainCommandLockCount(), 1);
    // An empty list still has two rows: the titles and one blank row. A row count of 2 therefore
    // does not tell an empty list from a list of one record.
    EXPECT_EQ(w->DrawProfil->RowCount(), 2);
    EXPECT_EQ(text(w->DrawProfil, 0, 0), "Nazwa");
    EXPECT_EQ(w->DrawRejestr->RowCount(), 2);
    EXPECT_FALSE(w->BEdit->isEnabled());
    EXPECT_FALSE(w->BUsun->isEnabled());
    click(w->BAppend);
    // Events run before the search, so an editor opened by queued work would be found too. Without
    // this the null check could pass too early.
    processEvents();
    EXPECT_EQ(main->findChild<TView_RejestrAdd*>(), nullptr);
    click(w->BClose);
    processEvents();
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(MeasurementRegister, AnAddedEntryIsListedAndWrittenOnSave)
{
    const int profil = addProfile("Lakiernik", "Malowanie natryskowe w kabinie");
    TView_Rejestr* w = open();
    // The first profile is current as soon as the window opens, without any click. The new entry
    // is filed under it and the editor takes over its description.
    ASSERT_EQ(w->CurrentProfil, profil);
    click(w->BAppend);
    auto* editor = opened<TView_RejestrAdd>();
    EXPECT_EQ(editor->windowTitle(), "Dodanie - Rejestr...");
    EXPECT_EQ(editor->M_Charakter->toPlainText(), "Malowanie natryskowe w kabinie");
    EXPECT_EQ(editor->DT_Zalozenia->date(), QDate::currentDate());
    // A new entry has no cards yet, so there is nothing to edit.
    EXPECT_FALSE(editor->BEdit_Karta->isEnabled());
    EXPECT_FALSE(editor->BPrint_2->isEnabled());
    typeText(editor->E_Nr_Karty, "Karta źródłowa 1/ŁÓDŹ");
    editor->DT_Zalozenia->setDate(QDate(2024, 3, 1));
    click(editor->BSave);
    processEvents();
    EXPECT_EQ(text(w->DrawRejestr, 0, 1), "Karta źródłowa 1/ŁÓDŹ");
    EXPECT_EQ(text(w->DrawRejestr, 1, 1), "2024-03-01");
    EXPECT_TRUE(w->BEdit->isEnabled());
    // Saving the editor only puts the entry in the list window's memory. The count in storage
    // stays 0 until the list window itself saves.
    EXPECT_EQ(stored()->Count, 0);
    click(w->BSave);
    processEvents();
    auto written = stored();
    ASSERT_EQ(written->Count, 1);
    EXPECT_EQ(written->Get(0)->Id_profil, profil);
    EXPECT_EQ(written->Get(0)->Nr_Karty, "Karta źródłowa 1/ŁÓDŹ");
    // A save that succeeds also closes the list window, so no click on BClose follows.
    EXPECT_EQ(main->findChild<TView_Rejestr*>(), nullptr);
}

TEST_F(MeasurementRegister, ClosingWithUnsavedChangesAsks)
{
    const int profil = addProfile("Lakiernik");
    storeEntry(profil, "A-1");
    TView_Rejestr* w = open();
    w->DrawRejestr->setRow(1);
    click(w->BEdit);
    auto* editor = opened<TView_RejestrAdd>();
    EXPECT_EQ(editor->windowTitle(), "Edycja - Rejestru...");
    editor->E_Regon->clear();
    typeText(editor->E_Regon, "012345678");
    click(editor->BSave);
    processEvents();
    // Cancel has to leave the window open with its changes still unsaved, which is why the same
    // question is queued again for the second close.
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Cancel, "Zapis danych...");
    click(w->BClose);
    processEvents();
    // ASSERT stops the test here, because the next lines would use a window that is already gone.
    ASSERT_TRUE(w->isVisible());
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Yes, "Zapis danych...");
    click(w->BClose);
    processEvents();
    EXPECT_EQ(stored()->Get(0)->Regon, "012345678");
}

TEST_F(MeasurementRegister, TheEntriesFollowAProfileChosenWithTheKeys)
{
    const int first = addProfile("Lakiernik");
    const int second = addProfile("Spawacz");
    storeEntry(first, "L-1");
    storeEntry(second, "S-1");
    TView_Rejestr* w = open();
    ASSERT_EQ(w->CurrentProfil, first);
    EXPECT_EQ(text(w->DrawRejestr, 0, 1), "L-1");
    // Moves from row 1 to row 2 of the profiles. The current profile goes from the first to the
    // second, and the entry list has to change from L-1 to S-1 with it.
    pressKey(w->DrawProfil, Qt::Key_Down);
    EXPECT_EQ(w->CurrentProfil, second);
    EXPECT_EQ(text(w->DrawRejestr, 0, 1), "S-1");
    click(w->BClose);
    processEvents();
}

TEST_F(MeasurementRegister, DeletionsAreWrittenAtOnceAndAskNothingAtClosing)
{
    const int profil = addProfile("Lakiernik");
    storeEntry(profil, "A-1");
    storeEntry(profil, "A-2");
    TView_Rejestr* w = open();
    w->DrawRejestr->setRow(1);
    boxes.expect("Czy na pewno usunąć rejestr?", MsgAnswer::Yes, "Usuwanie rejestru...");
    click(w->BUsun);
    // The list window has not been saved yet, and one of the two entries is already gone from
    // storage. A-2 moves up into row 1.
    EXPECT_EQ(stored()->Count, 1);
    EXPECT_EQ(text(w->DrawRejestr, 0, 1), "A-2");
    // No answer is queued for this close: the deletion is already written, so nothing is left to
    // ask about.
    click(w->BClose);
    processEvents();
    EXPECT_EQ(main->findChild<TView_Rejestr*>(), nullptr);
}

TEST_F(MeasurementRegister, AFailedSaveSaysSoAndKeepsTheRecords)
{
    const int profil = addProfile("Lakiernik");
    const int key = storeEntry(profil, "A-1");
    TView_Rejestr* w = open();
    {
        // Removes the entry behind the window's back, so the window still holds a record whose key
        // storage no longer knows, and its save must fail. The inner block ends this session
        // before the window writes.
        TRejestrSession session(firm, true);
        session.DeleteData(key);
    }
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    click(w->BSave);
    processEvents();
    ASSERT_TRUE(w->isVisible());
    // The failed save must neither close the window nor drop the record from memory. The entry was
    // never edited, so the close below expects no question.
    EXPECT_EQ(w->Rejestry->Count, 1);
    w->close();
    processEvents();
}

TEST_F(MeasurementRegister, CardsAndEmploymentComeBackThroughTheRegisterMessages)
{
    const int profil = addProfile("Lakiernik");
    // Kind 5 appears as "Czynniki uciążliwe" and leaves BPrint_3 disabled. The card added later
    // has another kind, so the button can be checked both ways.
    storeEntry(profil, "A-1", 5);
    TView_Rejestr* w = open();
    w->DrawRejestr->setRow(1);
    click(w->BEdit);
    auto* editor = opened<TView_RejestrAdd>();
    EXPECT_EQ(text(editor->DrawKarty, 1, 1), "Czynniki uciążliwe");
    EXPECT_FALSE(editor->BPrint_3->isEnabled());
    // The stored employment record has no year filled in, so the list shows a fixed text where a
    // range of years would stand.
    EXPECT_EQ(text(editor->DrawZatrudn, 0, 1), "brak danych");

    click(editor->BAppend_Karta);
    auto* card = opened<TView_KartaPom>();
    EXPECT_FALSE(card->BPrint->isEnabled());
    // A new card already has four measurement rows below the titles. They are edited in place, not
    // appended.
    EXPECT_EQ(card->DrawKarta->RowCount(), 5);
    card->CB_Typ->setCurrentIndex(1);
    // setCurrentIndex does not emit the combo box's activated signal, which only a user's choice
    // does, so the handler is called directly with the same index. Index 1 is later read back from
    // storage as kind 2, "Pyły".
    card->CB_TypSelect(1);
    EXPECT_TRUE(card->BPrint->isEnabled());
    typeText(card->E_Kod, "Pył drzewny");
    card->DrawKarta->setRow(1);
    click(card->BEdit);
    auto* measurement = opened<TView_KartaPamAdd>();
    typeText(measurement->E_Wynik, "2,5 mg/m³");
    // The text has 130 letters, a line break and 6 more letters, 137 in all, and must be cut to
    // 128. The shorter text set next keeps its line break all the way to storage.
    measurement->M_Inter->setPlainText(QString(130, QChar(u'ż')) + "\nkoniec");
    EXPECT_EQ(measurement->M_Inter->toPlainText().size(), 128);
    measurement->M_Inter->setPlainText("Przekroczenie NDS\nw drugiej zmianie");
    click(measurement->BSave);
    processEvents();
    EXPECT_EQ(text(card->DrawKarta, 4, 1), "2,5 mg/m³");
    click(card->BSave);
    processEvents();
    ASSERT_EQ(editor->DrawKarty->RowCount(), 3);
    EXPECT_EQ(text(editor->DrawKarty, 0, 2), "Pył drzewny");
    EXPECT_EQ(text(editor->DrawKarty, 1, 2), "Pyły");

    click(editor->BAppend_Zatrud);
    auto* employment = opened<TView_Zatrudnienie>();
    EXPECT_EQ(employment->DrawZatrud->RowCount(), 5);
    // Fills the second year and leaves the first blank. Row 2 of the grid is index 1 of the stored
    // years, where 2025 is looked for at the end.
    employment->DrawZatrud->setRow(2);
    click(employment->BEdit);
    auto* year = opened<TView_ZatrudnienieAdd>();
    year->E_Rok->selectAll();
    // Characters other than digits are dropped while typing: "2a0,2-5" leaves 2, 0, 2 and 5. A
    // number field that is cleared falls back to "0".
    typeText(year->E_Rok, "2a0,2-5");
    EXPECT_EQ(year->E_Rok->text(), "2025");
    year->E_Kobiet->clear();
    EXPECT_EQ(year->E_Kobiet->text(), "0");
    year->E_Zatr_Ogolem->selectAll();
    typeText(year->E_Zatr_Ogolem, "12");
    saveScreenshot(year->subWindow(), QStringLiteral(RISK_TEST_OUTPUT "/ViewZatrudnienieAdd.png"));
    click(year->BSave);
    processEvents();
    EXPECT_EQ(text(employment->DrawZatrud, 0, 2), "2025");
    EXPECT_EQ(text(employment->DrawZatrud, 1, 2), "12");
    click(employment->BSave);
    processEvents();
    // The range runs from the first filled year to the last. Only 2025 is filled, so it stands at
    // both ends and the blank years do not count.
    EXPECT_EQ(text(editor->DrawZatrudn, 0, 2), "2025 - 2025");
    // The print button follows the selected card: row 2 is the new card of kind 2, row 1 the
    // stored one of kind 5.
    editor->DrawKarty->setCurrentCell(0, 2);
    EXPECT_TRUE(editor->BPrint_3->isEnabled());
    editor->DrawKarty->setCurrentCell(0, 1);
    EXPECT_FALSE(editor->BPrint_3->isEnabled());
    saveScreenshot(editor->subWindow(), QStringLiteral(RISK_TEST_OUTPUT "/ViewRejestrAdd.png"));
    click(editor->BSave);
    processEvents();
    click(w->BSave);
    processEvents();

    // The set is kept in a variable because the reference to its entry is used down to the end of
    // the test.
    auto written = stored();
    const TRejestr& entry = *written->Get(0);
    ASSERT_EQ(entry.Karty->Count, 2);
    EXPECT_EQ(entry.Karty->Get(1)->KartaTyp, 2);
    EXPECT_EQ(entry.Karty->Get(1)->Pomiary->Get(0)->Inter_wyniku, "Przekroczenie NDS\nw drugiej zmianie");
    ASSERT_EQ(entry.Zatrudnienia->Count, 2);
    EXPECT_EQ(entry.Zatrudnienia->Get(1)->Lata->Get(1)->Rok, 2025);
}

TEST_F(MeasurementRegister, ClosingNewRecordsWithoutSavingHandsNothingBack)
{
    const int profil = addProfile("Lakiernik");
    storeEntry(profil, "A-1");
    TView_Rejestr* w = open();
    w->DrawRejestr->setRow(1);
    click(w->BEdit);
    auto* editor = opened<TView_RejestrAdd>();
    click(editor->BAppend_Zatrud);
    auto* employment = opened<TView_Zatrudnienie>();
    click(employment->BClose);
    processEvents();
    // The title row and the stored record are all there is. The window opened for a new record was
    // closed without saving, so it must not add a row.
    EXPECT_EQ(editor->DrawZatrudn->RowCount(), 2);
    editor->DrawKarty->setRow(1);
    boxes.expect("Czy na pewno usunąć kartę pomiarów?", MsgAnswer::Yes, "Usuwanie karty pomiarów...");
    click(editor->BUsun_Karta);
    EXPECT_FALSE(editor->BEdit_Karta->isEnabled());
    // The card is gone from storage although neither the editor nor the list window was saved.
    EXPECT_EQ(stored()->Get(0)->Karty->Count, 0);
    click(editor->BClose);
    processEvents();
    click(w->BClose);
    processEvents();
}

TEST_F(MeasurementRegister, TheMainWindowOpensTheRegisters)
{
    const struct {
        const char* action;
        const char* label;
        const char* window;
    } commands[] = {{"Rejestr", "Label13", "ViewRejestrNiezgodnosci"},
                    {"Wykonaneocenyryzyka1", "Label21", "View_OcenyAll"},
                    {"Kartypomiarw1", "Label23", "View_Rejestr"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.action);
        for (bool byLabel : {false, true}) {
            auto* action = main->findChild<QAction*>(c.action);
            ASSERT_NE(action, nullptr);
            // QAction::trigger does nothing on a disabled action, so the action is enabled first,
            // whatever state the main window gave it.
            action->setEnabled(true);
            if (byLabel)
                QMetaObject::invokeMethod(main->findChild<QObject*>(c.label), "clicked");
            else
                action->trigger();
            processEvents();
            // Searched by object name because the three windows are of different types. The window
            // is closed before the next pass, or this search could find the one left from the
            // previous pass.
            auto* window = main->findChild<QWidget*>(c.window);
            ASSERT_NE(window, nullptr);
            window->close();
            processEvents();
        }
    }
}

TEST_F(MeasurementRegister, ADamagedTableOpensNoWindowAndKeepsNoLock)
{
    addProfile("Lakiernik");
    // The profile is added first, and then the company's own entry table is damaged, so the
    // failure comes when the entries are read. Afterwards neither a window nor a command lock may
    // remain.
    breakTable(QString("Rejestr_%1.db").arg(firm));
    auto* action = main->findChild<QAction*>("Kartypomiarw1");
    action->setEnabled(true);
    boxes.expect("Błąd TRejestrSession->GetAllData: Baza jest uszkodzona nie można wykonać operacji");
    action->trigger();
    processEvents();
    EXPECT_EQ(main->findChild<TView_Rejestr*>(), nullptr);
    EXPECT_EQ(mainCommandLockCount(), 0);
}
