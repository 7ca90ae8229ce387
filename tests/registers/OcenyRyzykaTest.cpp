/*
 * Tests the register of risk assessments: the list window TViewOceny, its entry editor and the
 * rows stored through TOcenaSession. The tests seed entries first, then open the list, because it
 * loads them on opening; edits made through the editor are checked in the grid and, in some tests,
 * in storage as well. These windows are not modal, so a test acts on them directly and calls
 * processEvents before reading the outcome. In pick mode the list also sends the chosen entry to
 * its owner as a message, which PickOwner captures.
 */
#include "registers/OcenyRyzyka.h"
#include "registers/OcenyRyzykaEdycja.h"

#include "components/DrawGridEx.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "platform/system/DateTime.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

// The entries of firm 1 are kept in Ocena_1.db, the file that two tests below remove or damage.
constexpr int firm = 1;
constexpr int profile = 7;

// Keeps a copy of the entry handed back in pick mode: the pointer is freed after the message.
class PickOwner : public OwnerForm {
public:
    // Stays false both when no message came and when one came with a null pointer, so tests check
    // the message codes as well.
    bool picked = false;
    TOcena entry;

protected:
    int Perform(int message, int code, void* pointer) override
    {
        if (message == WindowMessage::AssessmentEntry) {
            picked = pointer != nullptr;
            if (pointer)
                entry = *static_cast<TOcena*>(pointer);
        }
        // The message still goes to the base class, through which the tests query the received
        // codes.
        return OwnerForm::Perform(message, code, pointer);
    }
};

class OcenyRyzykaTest : public OwnerFormFixture {
protected:
    // Returns void because the fatal ASSERT macros of GoogleTest require it. The session is local
    // and so is gone before the list window opens.
    void store(const QDate& day, const QString& notes, int profileId = profile)
    {
        TOcenaSession session(firm);
        ASSERT_TRUE(session.Opened);
        TOcena entry;
        entry.Id_profil = profileId;
        entry.Data = toDateTimeValue(day);
        entry.Opis = notes;
        ASSERT_TRUE(session.WriteOcena(entry));
    }

    QStringList storedNotes()
    {
        QStringList notes;
        TOcenaSession session(firm);
        session.Table->First();
        // The loop never moves the table itself; it relies on GetOcena to step to the next record,
        // and takes the record count once at the start. Notes come back in table order, not in the
        // date order of the grid.
        for (int i = session.Table->RecordCount(); i > 0; --i) {
            TOcena entry;
            session.GetOcena(entry);
            notes << entry.Opis;
        }
        return notes;
    }

    TViewOceny* openList(int mode, QWidget* on = nullptr)
    {
        int m = mode;
        QString name = "Spawacz";
        int id = profile;
        // The arguments are addresses of locals, so the window must have taken over their values
        // before this function returns.
        auto* list = new TViewOceny(on ? on : &owner, &m, &name, &id, firm);
        gui_testing::showWindow(list);
        return list;
    }

    // Finds the visible editor among the application's top-level windows. ADD_FAILURE records the
    // failure without stopping the test, so callers still have to check for null before using the
    // result.
    static TViewOcenyEdycja* editor()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<TViewOcenyEdycja*>(w); e && e->isVisible())
                return e;
        ADD_FAILURE() << "no entry editor is open";
        return nullptr;
    }

    // Drops the heading; an empty list yields one empty string from its blank row.
    static QStringList column(TViewOceny* list, int col) { return list->DrawOceny->FGetCols(col).mid(1); }
};

// The grid has two rows both before and after the addition: the first entry takes over the blank
// row instead of being appended below it.
TEST_F(OcenyRyzykaTest, TheFirstEntryFillsTheEmptyRowAndIsStored)
{
    auto* list = openList(TViewOceny::ModeBrowse);
    EXPECT_EQ(list->windowTitle(), "Rejestr ocen ryzyka dla: Spawacz");
    EXPECT_EQ(list->DrawOceny->RowCount(), 2);
    EXPECT_FALSE(list->Edytuj->isEnabled());
    EXPECT_FALSE(list->Usun->isEnabled());
    EXPECT_FALSE(list->BClose->isVisible());
    EXPECT_EQ(list->OK->text(), "Zamknij");

    click(list->Dodaj);
    TViewOcenyEdycja* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Dodaj ocenę ryzyka");
    e->DateDone->setDate(QDate(2024, 3, 5));
    typeText(e->Opis, "Hałas przy żurawiu");
    click(e->BOk);
    // Lets queued events run so that the grid is read after the save has been passed on.
    gui_testing::processEvents();

    EXPECT_EQ(list->DrawOceny->RowCount(), 2);
    EXPECT_EQ(column(list, 0), QStringList{"5.03.2024"});
    EXPECT_EQ(column(list, 1), QStringList{"Hałas przy żurawiu"});
    EXPECT_TRUE(list->Edytuj->isEnabled());
    EXPECT_EQ(storedNotes(), QStringList{"Hałas przy żurawiu"});
    list->close();
}

TEST_F(OcenyRyzykaTest, ListsOnlyTheProfilesEntriesNewestFirstByDay)
{
    // Under the Polish short format "d.MM.yyyy" the text order would put 5.03.2024 last.
    store(QDate(2023, 12, 24), "grudzień");
    store(QDate(2024, 3, 5), "marzec");
    store(QDate(2024, 1, 31), "styczeń");
    // Belongs to another profile. As the newest entry it would head the list if the profile were
    // ignored.
    store(QDate(2025, 1, 1), "inny profil", profile + 1);
    auto* list = openList(TViewOceny::ModeBrowse);
    EXPECT_EQ(column(list, 0), (QStringList{"5.03.2024", "31.01.2024", "24.12.2023"}));
    EXPECT_EQ(column(list, 1), (QStringList{"marzec", "styczeń", "grudzień"}));

    // The last row is made current so that a new entry placed relative to the selection would land
    // in the wrong spot.
    list->DrawOceny->setRow(3);
    click(list->Dodaj);
    TViewOcenyEdycja* e = editor();
    ASSERT_NE(e, nullptr);
    // By day this falls between 5.03.2024 and 31.01.2024. Sorted as text in descending order, it
    // would end up below 24.12.2023.
    e->DateDone->setDate(QDate(2024, 2, 10));
    click(e->BOk);
    gui_testing::processEvents();
    EXPECT_EQ(column(list, 0), (QStringList{"5.03.2024", "10.02.2024", "31.01.2024", "24.12.2023"}));
    list->close();
}

TEST_F(OcenyRyzykaTest, AChangeIsStoredAndShownInItsRow)
{
    store(QDate(2024, 3, 5), "marzec");
    store(QDate(2024, 1, 31), "styczeń");
    auto* list = openList(TViewOceny::ModeBrowse);
    list->DrawOceny->setRow(2);
    click(list->Edytuj);
    TViewOcenyEdycja* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Edycja oceny ryzyka");
    EXPECT_EQ(e->Opis->toPlainText(), "styczeń");
    e->Opis->setPlainText("luty, poprawiona");
    // Still older than 5.03.2024, so the changed entry keeps row 2.
    e->DateDone->setDate(QDate(2024, 2, 29));
    click(e->BOk);
    gui_testing::processEvents();
    EXPECT_EQ(column(list, 1), (QStringList{"marzec", "luty, poprawiona"}));
    EXPECT_EQ(column(list, 0), (QStringList{"5.03.2024", "29.02.2024"}));
    // Two notes, not three: the change overwrites the stored record and adds no new one.
    EXPECT_EQ(storedNotes(), (QStringList{"marzec", "luty, poprawiona"}));
    list->close();
}

TEST_F(OcenyRyzykaTest, DeletingTheOnlyEntryLeavesOneEmptyRow)
{
    store(QDate(2024, 3, 5), "marzec");
    auto* list = openList(TViewOceny::ModeBrowse);
    list->DrawOceny->setRow(1);
    click(list->Usun);
    EXPECT_EQ(list->DrawOceny->RowCount(), 2);
    EXPECT_EQ(list->DrawOceny->FGetRows(1), (QStringList{"", ""}));
    // The blank row must not keep a pointer to the entry that was deleted.
    EXPECT_EQ(list->DrawOceny->FGetCell(0, 1)->Data, nullptr);
    EXPECT_FALSE(list->Edytuj->isEnabled());
    EXPECT_FALSE(list->Usun->isEnabled());
    EXPECT_EQ(list->Oceny->Count, 0);
    EXPECT_TRUE(storedNotes().isEmpty());
    list->close();
}

TEST_F(OcenyRyzykaTest, PickModeHandsTheCurrentEntryToTheOwner)
{
    store(QDate(2024, 3, 5), "marzec");
    store(QDate(2024, 1, 31), "styczeń");
    struct Case {
        const char* button;
        bool empty;
    };
    // Both buttons hand over the current entry. The empty case comes last because it removes the
    // data file the first two rely on.
    for (const Case& c : {Case{"OK", false}, Case{"BClose", false}, Case{"OK", true}}) {
        SCOPED_TRACE(std::string(c.button) + (c.empty ? " empty" : ""));
        if (c.empty)
            QFile::remove(dataFile("Ocena_1.db"));
        PickOwner opener;
        auto* list = openList(TViewOceny::ModePick, &opener);
        EXPECT_EQ(list->OK->text(), "Wybierz");
        EXPECT_TRUE(list->BClose->isVisible());
        // The bool counts as 0 or 1: row 2, the older "styczeń", when there are entries, and row
        // 1, the blank row, when there are none.
        list->DrawOceny->setRow(2 - c.empty);
        click(gui_testing::child<QPushButton>(list, c.button));
        gui_testing::processEvents();
        // Exactly one message is expected, also for the empty list, where it carries a null
        // pointer.
        ASSERT_EQ(opener.codes(WindowMessage::AssessmentEntry), QList<int>{WindowMessage::AssessmentPicked});
        EXPECT_EQ(opener.picked, !c.empty);
        if (!c.empty) {
            EXPECT_EQ(opener.entry.Opis, "styczeń");
        }
    }
}

// Unlike the BClose button, which picks the current entry, closing the window itself must leave
// the owner without a message.
TEST_F(OcenyRyzykaTest, ClosingByTheBorderInPickModeSendsNothing)
{
    store(QDate(2024, 3, 5), "marzec");
    PickOwner opener;
    auto* list = openList(TViewOceny::ModePick, &opener);
    list->close();
    gui_testing::processEvents();
    EXPECT_TRUE(opener.codes(WindowMessage::AssessmentEntry).isEmpty());
}

TEST_F(OcenyRyzykaTest, AKeyboardEditAsksOnAnuluj)
{
    auto* list = openList(TViewOceny::ModeBrowse);
    click(list->Dodaj);
    TViewOcenyEdycja* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Unchanged);
    // Focus comes first so that the text arrives as keyboard input, which is what makes the editor
    // treat the entry as changed.
    e->EHala->setFocus();
    typeText(e->EHala, "Hala B");
    {
        // Each responder lives in its own block, so the first is gone before the second answer is
        // set up. Cancel keeps the editor open; No closes it and discards the text.
        BoxResponder boxes;
        boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Cancel, "Zapis danych");
        click(e->BAnuluj);
    }
    ASSERT_TRUE(e->isVisible());
    {
        BoxResponder boxes;
        boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
        click(e->BAnuluj);
    }
    gui_testing::processEvents();
    EXPECT_EQ(column(list, 0), QStringList{""});
    // The list accepts input again once its editor has closed.
    EXPECT_TRUE(list->isEnabled());
    list->close();
}

TEST_F(OcenyRyzykaTest, AnEntryThatCannotBeStoredIsNotListed)
{
    QFile damaged(dataFile("Ocena_1.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file exists but its content is no table. The list must still open, showing its blank
    // row, and the failure surfaces on saving.
    damaged.write("to nie jest tabela");
    damaged.close();
    auto* list = openList(TViewOceny::ModeBrowse);
    EXPECT_EQ(list->DrawOceny->RowCount(), 2);
    click(list->Dodaj);
    TViewOcenyEdycja* e = editor();
    ASSERT_NE(e, nullptr);
    typeText(e->Opis, "nie zapisze się");
    BoxResponder boxes;
    boxes.expect("Błąd zapisu do bazy!");
    // QPointer becomes null when the editor is destroyed, so the test can tell a live editor from
    // a deleted one without touching a dangling pointer.
    QPointer<TViewOcenyEdycja> open(e);
    click(e->BOk);
    gui_testing::processEvents();
    EXPECT_EQ(column(list, 1), QStringList{""});
    EXPECT_EQ(list->Oceny->Count, 0);
    EXPECT_FALSE(list->Edytuj->isEnabled());
    // The editor stays open with what was typed, and still counts it as not saved.
    ASSERT_FALSE(open.isNull());
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->Opis->toPlainText(), "nie zapisze się");
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
    // Closing by the window raises the same question as BAnuluj, since the failed save left the
    // text unsaved.
    e->close();
    gui_testing::processEvents();
    EXPECT_TRUE(open.isNull());
    list->close();
}

TEST_F(OcenyRyzykaTest, DrawsTheListNewestFirstAndTheEntryEditor)
{
    store(QDate(2024, 3, 5), "Ocena po zmianie stanowiska – źródła hałasu, żuraw");
    store(QDate(2023, 11, 14), "Pierwsza ocena");
    auto* list = openList(TViewOceny::ModeBrowse);
    const QImage picture = window_layout::expectDrawn(
        list, QStringLiteral(RISK_TEST_OUTPUT "/ViewOceny.png"),
        {"Rejestr odnotowuje fakty wykonania ocen ryzyka, a nie pełne oceny ryzyka", "Drukuj listę"});
    EXPECT_EQ(list->DrawOceny->FGetCols(1).mid(1),
              (QStringList{"Ocena po zmianie stanowiska – źródła hałasu, żuraw", "Pierwsza ocena"}));
    // Checks the drawn picture cell by cell, both columns of both entries, as correct grid
    // contents alone do not prove they were painted.
    for (int row = 1; row <= 2; ++row) {
        for (int col = 0; col < 2; ++col)
            expectCellDrawn(picture, list, list->DrawOceny, col, row);
    }
    click(list->Dodaj);
    TViewOcenyEdycja* e = editor();
    ASSERT_NE(e, nullptr);
    window_layout::expectDrawn(e, QStringLiteral(RISK_TEST_OUTPUT "/ViewOcenyEdycja.png"),
                               {"Data wykonania raportu:", "Wydział", "Hala", "Maszyna",
                                "Ocenę ryzyka przeprowadzono w dniach", "Dodatkowe informacje:"});
    e->close();
    list->close();
}

} // namespace
