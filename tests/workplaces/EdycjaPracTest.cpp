/*
 * Drives the employee dialog through its widgets and checks what ends up in the TPracownik it was
 * opened on. The fixture holds that record and passes its address to the dialog, which keeps its
 * own task list, Zadania; edits to tasks reach the record when BZapisz is clicked and are dropped
 * by BAnuluj. Message boxes and nested dialogs are announced before the click that raises them.
 * One test carries on to the database, writing the record through TPracownikSession and reading
 * the tasks back.
 */
#include "workplaces/EdycjaPrac.h"
#include "components/DrawGridPro.h"
#include "tests/workplaces/EmployeesFixture.h"
#include "tests/workplaces/PlacesFixture.h"
#include "workplaces/EdycjaZadan.h"
#include "workplaces/ListaProfili.h"
#include "workplaces/TaskDates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace gui_testing;

namespace {

class EmployeeEditor : public EmployeesFixture {
protected:
    void SetUp() override
    {
        // Must run first: it creates the company and fills params with the profile table that
        // open() hands to the dialog.
        EmployeesFixture::SetUp();
        // Saving is refused while either name is blank, so tests that are about tasks need both
        // filled in beforehand.
        employee.Nazwisko = "Kowalski";
        employee.Imie = "Jan";
    }

    // Mode 0 gives the window for adding an employee; tests on an existing record use the default.
    // Tasks meant to be in the grid from the start are added to employee before this call.
    TViewEdycjaPracownik* open(int mode = 2)
    {
        editor = new TViewEdycjaPracownik(&owner, &params, &employee, mode);
        showWindow(editor);
        return editor;
    }

    // Runs the action in the task editor that the button opens.
    void inTaskEditor(QPushButton* button, std::function<void(TViewZadanie*)> action)
    {
        showTabOf(button);
        // Registered before the click, because the click opens a modal dialog and may not return
        // until that dialog has closed.
        whenModalShown([action](QWidget* modal) { action(qobject_cast<TViewZadanie*>(modal)); });
        click(button);
    }

    // Task buttons can be clicked only on the tab shown.
    void showTabOf(QPushButton* button)
    {
        // Index 0 of each button array belongs to tab 2 and index 1 to tab 3, so BZmien[1] brings
        // up page 3. A button found in none of the arrays leaves the tab as it was.
        for (int type = 0; type < 2; ++type)
            for (QPushButton* b :
                 {editor->BDodaj[type], editor->BUsun[type], editor->BZmien[type], editor->BWykonane[type]})
                if (b == button)
                    editor->PageControl->setCurrentIndex(2 + type);
        processEvents();
    }

    QString gridText(TDrawGridPro* grid, int col, int row) { return grid->FGetCellEx(col, row)->Text; }

    RecordingOwner owner;
    TPracownik employee;
    // Closing frees the editor.
    QPointer<TViewEdycjaPracownik> editor;
};

} // namespace

// A refused save leaves the dialog open, so one window goes through three attempts: both names
// blank, surname blank, then complete.
TEST_F(EmployeeEditor, SaveNeedsBothNamesAndTakesTheFields)
{
    employee.Nazwisko.clear();
    employee.Imie.clear();
    TViewEdycjaPracownik* w = open(0);
    EXPECT_EQ(w->windowTitle(), "Dodaj pracownika ...");
    // Both names are blank but a single box is expected: the first name is checked first and the
    // save stops there.
    boxes.expect("Należy wypełnić imię pracownika", MsgAnswer::Ok, "Informacja");
    click(w->BZapisz);
    typeText(w->EImie, "Łucja");
    boxes.expect("Należy wypełnić nazwisko pracownika", MsgAnswer::Ok, "Informacja");
    click(w->BZapisz);
    EXPECT_TRUE(w->isVisible());
    typeText(w->ENazwisko, "Żółkiewska");
    w->EUlica->setText(QString(40, 'u'));
    w->CWoj->setCurrentIndex(11);
    // The two check boxes work as "no date" switches. Unchecked, the employment date is taken from
    // its field; checked, the birth date field is disabled and the record gets 0.0.
    w->CBBrakDoPracy->setChecked(false);
    w->DT_DataDoPracy->setDate(QDate(2005, 4, 1));
    w->CBBrakUr->setChecked(true);
    EXPECT_FALSE(w->DT_DataUr->isEnabled());
    click(w->BZapisz);
    EXPECT_EQ(w->modalResult(), mrOk);
    EXPECT_EQ(employee.Nazwisko, "Żółkiewska");
    EXPECT_EQ(employee.Imie, "Łucja");
    // Forty characters were put in the field; the record takes 32.
    EXPECT_EQ(employee.Ulica.size(), 32);
    EXPECT_EQ(employee.Woj, 11);
    EXPECT_DOUBLE_EQ(employee.DataZatr, toDateTimeValue(QDate(2005, 4, 1)));
    EXPECT_DOUBLE_EQ(employee.DataUr, 0.0);
}

// A task done on its date gets status 1, one dated yesterday gets status 2. Each time the next
// occurrence goes to the end of Zadania, while the grid shows the newest first, so a grid row is
// no index into the list.
TEST_F(EmployeeEditor, DoneOnTimeOrLateAndTheNextOccurrence)
{
    const QDate today = QDate::currentDate();
    TZadanie onTime = task(2, today, 2);
    TZadanie late = task(2, today.addDays(-1), 5, 0, "LEK");
    employee.AddZadanie(&onTime);
    employee.AddZadanie(&late);
    TViewEdycjaPracownik* w = open();
    // The header row plus two tasks.
    ASSERT_EQ(w->Zadania2->RowCount(), 3);
    EXPECT_EQ(gridText(w->Zadania2, 2, 1), "BHP"); // newest first
    w->Zadania2->setRow(1);
    showTabOf(w->BWykonane[1]);
    click(w->BWykonane[1]);
    ASSERT_EQ(w->Zadania.size(), 3u);
    EXPECT_EQ(w->Zadania[0]->Status, 1);
    // The appended occurrence is open, has no database id yet and is marked as new.
    EXPECT_EQ(w->Zadania[2]->Status, 0);
    EXPECT_EQ(w->Zadania[2]->Stan, tsNew);
    EXPECT_EQ(w->Zadania[2]->Id_zad, -1);
    EXPECT_DOUBLE_EQ(w->Zadania[2]->Data, NextTaskDate(toDateTimeValue(today), 2));
    EXPECT_EQ(w->Zadania2->FGetCellEx(0, 1)->Color, QColor(Qt::yellow)); // the next one, newest
    // The added occurrence has shifted the rows, so the late task is found by its code. Column 1
    // carries the pointer to the task in Data.
    for (int row = 1; row < w->Zadania2->RowCount(); ++row)
        if (static_cast<TZadanie*>(w->Zadania2->FGetCellEx(1, row)->Data)->Kod == "LEK")
            w->Zadania2->setRow(row);
    w->ZadanieDone(2);
    EXPECT_EQ(w->Zadania[1]->Status, 2);
    EXPECT_EQ(w->Zadania[1]->Stan, tsChanged);
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/EdycjaPracZadania.png"));
    EXPECT_EQ(employee.Count, 2); // nothing reaches the record before "Zapisz zamknij"
    click(w->BZapisz);
    // The two original tasks and one next occurrence for each.
    EXPECT_EQ(employee.Count, 4);
}

// The record's block of 14 tasks grows while the task editor holds one of them.
TEST_F(EmployeeEditor, TheTaskEditorKeepsItsTaskWhenTheNextOccurrenceIsAppended)
{
    // Filling the record up to Capacity leaves no room for the next occurrence. The dates rise
    // with i, so the last task added is the newest and stands in row 1.
    for (int i = 0; i < employee.Capacity; ++i) {
        TZadanie t = task(2, QDate(2009, 1, 1).addDays(i), 1, 0, QString("K%1").arg(i));
        employee.AddZadanie(&t);
    }
    TViewEdycjaPracownik* w = open();
    w->Zadania2->setRow(1);
    // This pointer is read again after the list has grown, so a task must keep its address when
    // others are appended.
    TZadanie* held = w->CurrentTask(2);
    ASSERT_NE(held, nullptr);
    inTaskEditor(w->BZmien[1], [](TViewZadanie* z) {
        // Marks the task done while its editor is still open, which appends the next occurrence;
        // the new name is then written through the same task pointer.
        click(z->BOdznacz);
        z->ENazwa->setText("Przegląd gaśnic");
        click(z->BOk);
    });
    ASSERT_EQ(w->Zadania.size(), std::size_t(employee.Capacity + 1));
    EXPECT_EQ(held->Nazwa, "Przegląd gaśnic");
    EXPECT_EQ(held->Status, 2);
    // The occurrence was made before the name was edited, so it keeps the old one.
    EXPECT_EQ(w->Zadania.back()->Nazwa, "Szkolenie okresowe BHP");
    click(w->BZapisz);
    EXPECT_EQ(employee.Count, 15);
}

TEST_F(EmployeeEditor, CancelDropsTheTaskChanges)
{
    TZadanie t = task(1, QDate(2009, 1, 5));
    employee.AddZadanie(&t);
    TViewEdycjaPracownik* w = open();
    EXPECT_EQ(w->Zadania1->RowCount(), 2);
    showTabOf(w->BUsun[0]);
    click(w->BUsun[0]);
    // With no task left in the grid there is nothing for these buttons to act on, and row 1 has no
    // task behind it.
    EXPECT_FALSE(w->BUsun[0]->isEnabled());
    EXPECT_FALSE(w->BWykonane[0]->isEnabled());
    EXPECT_EQ(w->Zadania1->FGetCellEx(1, 1)->Data, nullptr);
    inTaskEditor(w->BDodaj[0], [](TViewZadanie* z) {
        // A task of kind 1 shows no period, and one that is just being added cannot be marked
        // done.
        EXPECT_TRUE(z->COkres->isHidden());
        EXPECT_FALSE(z->BOdznacz->isEnabled());
        z->CKod->setEditText("LEK");
        z->ENazwa->setText("Badanie lekarskie");
        click(z->BOk);
    });
    EXPECT_EQ(w->Zadania1->RowCount(), 2);
    click(w->BAnuluj);
    EXPECT_EQ(w->modalResult(), mrCancel);
    // Neither the delete nor the added task may have touched the record.
    ASSERT_EQ(employee.Count, 1);
    EXPECT_EQ(employee.Zadanie(0)->Stan, tsUnchanged);
}

// Each case edits a new employee in the dialog, writes the record twice and counts the tasks read
// back.
TEST_F(EmployeeEditor, RowStatesAcrossSaves)
{
    struct Case {
        const char* name;
        std::function<void(TViewEdycjaPracownik*)> edit;
        int stored;
    } cases[]{
        {"added then changed stays new",
         [this](TViewEdycjaPracownik* w) {
             inTaskEditor(w->BDodaj[0], [](TViewZadanie* z) {
                 z->CKod->setEditText("BHP");
                 z->ENazwa->setText("Instruktaż");
                 click(z->BOk);
             });
             inTaskEditor(w->BZmien[0], [](TViewZadanie* z) {
                 z->ENazwa->setText("Instruktaż stanowiskowy");
                 click(z->BOk);
             });
             EXPECT_EQ(w->Zadania[0]->Stan, tsNew);
         },
         1},
        {"added then deleted not stored",
         [this](TViewEdycjaPracownik* w) {
             inTaskEditor(w->BDodaj[0], [](TViewZadanie* z) {
                 z->CKod->setEditText("BHP");
                 z->ENazwa->setText("Instruktaż");
                 click(z->BOk);
             });
             showTabOf(w->BUsun[0]);
             click(w->BUsun[0]);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPracownik fresh;
        fresh.Nazwisko = "Nowak";
        fresh.Imie = "Jan";
        // Opened here and not with open(), which is tied to the fixture's employee.
        editor = new TViewEdycjaPracownik(&owner, &params, &fresh, 0);
        showWindow(editor);
        c.edit(editor);
        click(editor->BZapisz);
        TPracownikSession employees(firm);
        ASSERT_TRUE(employees.WritePracownik(&fresh, true));
        // Has to come between the two writes, so that the second one meets tasks already marked as
        // stored.
        MarkTasksStored(fresh);
        ASSERT_TRUE(employees.WritePracownik(&fresh, false)); // saved twice: not doubled
        const QList<TZadanie> stored = storedTasks(fresh.Id_prac);
        ASSERT_EQ(stored.size(), c.stored);
        if (c.stored) {
            EXPECT_EQ(stored[0].Nazwa, "Instruktaż stanowiskowy");
        }
    }
}

TEST_F(EmployeeEditor, TheProfilePickerChoosesOrLeavesTheProfile)
{
    // The fixture's table has 3 for Spawacz and 7 for Tokarz.
    employee.Id_profil = 3;
    TViewEdycjaPracownik* w = open();
    EXPECT_EQ(w->EProfil->text(), "Spawacz");
    whenModalShown([](QWidget* modal) {
        auto* picker = qobject_cast<TViewListaProfili*>(modal);
        EXPECT_EQ(picker->Lista->FGetCellEx(0, 0)->Text, "Nazwa profilu");
        EXPECT_EQ(picker->Lista->FGetCellEx(0, 2)->Text, "Tokarz");
        // Row 0 is the header, so row 2 is the second profile. Moving to it and then cancelling
        // must change nothing.
        picker->Lista->setRow(2);
        click(picker->BAnuluj);
    });
    click(w->BWybor);
    EXPECT_EQ(employee.Id_profil, 3);
    EXPECT_EQ(w->EProfil->text(), "Spawacz");
    whenModalShown([](QWidget* modal) {
        auto* picker = qobject_cast<TViewListaProfili*>(modal);
        picker->Lista->setRow(2);
        click(picker->BWybierz);
    });
    click(w->BWybor);
    // Unlike the tasks, the chosen profile is in the record as soon as the picker closes, before
    // any save.
    EXPECT_EQ(employee.Id_profil, 7);
    EXPECT_EQ(w->EProfil->text(), "Tokarz");
    // The choice goes to the employee and leaves the shared print parameters alone.
    EXPECT_EQ(params.Id_profil, 0);
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/EdycjaPrac.png"));
}
