/*
 * Runs employees and their tasks through the employee session, which writes an employee row
 * together with its task rows. A task's state steers the write: 2 marks a new task, 3 a changed
 * one and 4 a deleted one. Stored tasks are checked through a separate session, so the tests see
 * what reached the table and not what the record in memory says. The record's own growth and text
 * limits are tested without tables.
 */
#include "DataFixture.h"

#include "data/Dzkor.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/ZadaniaSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

const int Firm = 2;

class Employees : public DataFixture {
protected:
    TZadanie task(const QString& code, int state, int id = 0)
    {
        TZadanie t;
        t.Id_zad = id;
        t.Kod = code;
        t.Nazwa = code + " zadanie";
        t.Stan = state;
        return t;
    }

    // Codes come back in the order of the table, so comparisons with this list check the order as
    // well as the content.
    QStringList storedCodes()
    {
        TZadaniaSession tasks(Firm);
        QStringList codes;
        for (tasks.Table->First(); !tasks.Table->Eof(); tasks.Table->Next())
            codes.append(tasks.Table->FieldByName("Kod")->AsString());
        return codes;
    }
};

} // namespace

TEST_F(Employees, NewEmployeeKeepsItsNewAndChangedTasksOnly)
{
    TPracownik employee;
    employee.Imie = "Anna";
    employee.Nazwisko = "Nowak";
    // The negative ids stand for tasks without a row and are replaced by real keys on writing.
    // Task B is marked changed but has no row to change, so it is added like A; C is already
    // deleted and never stored. The tasks here are temporaries, so AddZadanie has to copy them.
    for (const auto& t : {task("A", 2, -1), task("B", 3, -2), task("C", 4, -3)})
        employee.AddZadanie(&t);
    TPracownikSession employees(Firm);
    ASSERT_TRUE(employees.WritePracownik(&employee, true));
    EXPECT_GT(employee.Id_prac, 0);
    EXPECT_EQ(storedCodes(), (QStringList{"A", "B"}));
    EXPECT_GT(employee.Zadanie(0)->Id_zad, 0);
    EXPECT_GT(employee.Zadanie(1)->Id_zad, 0);
}

TEST_F(Employees, ExistingEmployeeTasksFollowTheirRowStates)
{
    TPracownik employee;
    employee.Imie = "Piotr";
    for (const auto& t : {task("X", 2), task("Y", 2), task("Z", 2)})
        employee.AddZadanie(&t);
    TPracownikSession employees(Firm);
    employees.WritePracownik(&employee, true);
    std::unique_ptr<TPracownik> read(employees.GetPracownik(employee.Id_prac));
    ASSERT_EQ(read->Count, 3);
    // Two neighbouring tasks are deleted so that a loop skipping the row after a deletion would
    // leave Y behind. X and Y go, Z is rewritten as Z2 in its place and N is appended.
    read->Zadanie(0)->Stan = 4;
    read->Zadanie(1)->Stan = 4;
    read->Zadanie(2)->Stan = 3;
    read->Zadanie(2)->Kod = "Z2";
    TZadanie added = task("N", 2);
    read->AddZadanie(&added);
    ASSERT_TRUE(employees.WritePracownik(read.get(), false));
    EXPECT_EQ(storedCodes(), (QStringList{"Z2", "N"}));
}

TEST_F(Employees, ReadingWithIdZeroWalksTheEmployees)
{
    TPracownikSession employees(Firm);
    for (const char* name : {"Ala", "Ola", "Ela"}) {
        TPracownik employee;
        employee.Imie = name;
        employees.WritePracownik(&employee, true);
    }
    // With id 0, each call returns the next employee, so the position lives in the session between
    // calls. A new session starts the walk at the first row, wherever the writes left the other
    // one.
    TPracownikSession reader(Firm);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<TPracownik> employee(reader.GetPracownik(0));
        ASSERT_NE(employee, nullptr);
        names.append(employee->Imie);
    }
    EXPECT_EQ(names, (QStringList{"Ala", "Ola", "Ela"}));
}

TEST(EmployeeRecord, TaskBlockGrowsByDoubling)
{
    TPracownik employee(9);
    EXPECT_EQ(employee.Capacity, 14);
    EXPECT_EQ(employee.BlockSize, 4096);
    TZadanie t;
    // The fifteenth task no longer fits the 14 places, so the capacity doubles to 28.
    for (int i = 0; i < 15; ++i)
        employee.AddZadanie(&t);
    EXPECT_EQ(employee.Capacity, 28);
    EXPECT_EQ(employee.Count, 15);
    // A null task is ignored and leaves the count alone.
    employee.AddZadanie(nullptr);
    EXPECT_EQ(employee.Count, 15);
}

TEST(EmployeeRecord, TextsAreCutToTheirColumns)
{
    TZadanie t;
    // This letter takes two bytes in UTF-8, so a cut measured in such bytes would leave fewer than
    // KodWidth characters.
    t.Kod = QString(40, QChar(0x017c));
    TPracownik employee;
    employee.AddZadanie(&t);
    EXPECT_EQ(employee.Zadanie(0)->Kod.size(), TZadanie::KodWidth);
}

TEST_F(Employees, TaskCodesAreDistinctIgnoringCase)
{
    TZadaniaSession tasks(Firm);
    // Of spellings that differ in case alone, the first one met is kept, and the list is sorted
    // without regard to case: "a" comes before "B" although "B" was stored first.
    for (const char* code : {"B", "a", "A", "b"}) {
        tasks.Table->Append();
        tasks.Table->FieldByName("Id_prac")->SetAsInteger(1);
        tasks.Table->FieldByName("Kod")->SetAsString(code);
        tasks.Table->Post();
    }
    TZadaniaSession reader(Firm);
    std::unique_ptr<QStringList> codes(reader.GetKodList());
    EXPECT_EQ(*codes, (QStringList{"a", "B"}));
}

TEST_F(Employees, NamesReachTheResponsiblePersons)
{
    TPracownikSession employees(Firm);
    TPracownik jan;
    jan.Imie = "Jan";
    jan.Nazwisko = "Kowalski";
    employees.WritePracownik(&jan, true);
    TPracownik ewa;
    ewa.Imie = "Ewa";
    ewa.Nazwisko = "Żak";
    employees.WritePracownik(&ewa, true);
    const QString ewaName = "Ewa Żak";
    struct Case {
        int ids[3];
        QStringList names; // what each person's text reads afterwards
    };
    const int unknown = 999;
    // An id of 0 or one without an employee must leave the person's text as it was. The ids change
    // places between cases so that each of the three persons is tried with a known id and with one
    // that finds nobody.
    const Case cases[] = {
        {{jan.Id_prac, 0, jan.Id_prac}, {"Jan Kowalski", "bez zmian", "Jan Kowalski"}},
        {{ewa.Id_prac, jan.Id_prac, unknown}, {ewaName, "Jan Kowalski", "bez zmian"}},
        {{unknown, ewa.Id_prac, 0}, {"bez zmian", ewaName, "bez zmian"}},
    };
    TSetOfDzkor actions(3);
    for (const Case& c : cases) {
        TDzkor action;
        action.Id_osoba1 = c.ids[0];
        action.Id_osoba2 = c.ids[1];
        action.Id_osoba3 = c.ids[2];
        action.Osoba1 = action.Osoba2 = action.Osoba3 = "bez zmian";
        actions.Add(&action);
    }
    employees.LoadDzkorPracownik(&actions);
    for (int i = 0; i < actions.Count; ++i) {
        SCOPED_TRACE(i);
        const TDzkor& action = actions.Items[i];
        EXPECT_EQ((QStringList{action.Osoba1, action.Osoba2, action.Osoba3}), cases[i].names);
    }
    QList<QPair<QString, int>> list;
    // The list should start at the first employee, so the table is rewound instead of relying on
    // where the name lookup left it.
    employees.Table->First();
    employees.GetPracownikList(&list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].first, "Jan Kowalski");
    EXPECT_EQ(list[0].second, jan.Id_prac);
}

TEST_F(Employees, DeletingByProfileTakesTheTasksOfEveryEmployee)
{
    TPracownikSession employees(Firm);
    for (int profile : {5, 5, 6}) {
        TPracownik employee;
        employee.Id_profil = profile;
        // The task code repeats the profile number, so the codes left show whose tasks were
        // deleted: both "5" rows must go, not just those of the first employee found.
        TZadanie t = task(QString::number(profile), 2);
        employee.AddZadanie(&t);
        employees.WritePracownik(&employee, true);
    }
    employees.DeletePracownik(5, 0);
    EXPECT_EQ(storedCodes(), QStringList{"6"});
    try {
        // With both arguments 0 there is nothing to select by, and the call throws instead of
        // deleting.
        employees.DeletePracownik(0, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Błąd DeletePracownik: Błędne parametry wejściowe");
    }
}
