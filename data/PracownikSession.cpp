/*
 * Moves employees between TPracownik records and their table, and keeps the rows of their tasks in
 * step through short-lived TZadaniaSession objects. Reading filters the task table by Id_prac and
 * sizes the record from the filtered row count; writing posts the employee first, since its key
 * must exist before tasks can refer to it, then applies the tasks by Stan. Deleting goes the other
 * way, tasks before employee. The methods share the cursor and filter of Table, so a call can
 * leave it on another row than it found.
 */
#include "data/PracownikSession.h"

#include "data/Dzkor.h"
#include "data/Pracownik.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/ZadaniaSession.h"

#include <QHash>
#include <QSet>

#include <memory>

using SessionRows::locateFromFirst;

namespace {

const QString KeyColumn = QStringLiteral("Id_prac");

void writeTaskColumns(TTable* table, const TZadanie& task, int idPrac)
{
    table->FieldByName(QStringLiteral("Id_prac"))->SetAsInteger(idPrac);
    table->FieldByName(QStringLiteral("Kod"))->SetAsString(task.Kod);
    table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(task.Nazwa);
    table->FieldByName(QStringLiteral("Data"))->SetAsFloat(task.Data);
    table->FieldByName(QStringLiteral("Okres"))->SetAsInteger(task.Okres);
    table->FieldByName(QStringLiteral("Status"))->SetAsInteger(task.Status);
    table->FieldByName(QStringLiteral("TypZadania"))->SetAsInteger(task.TypZadania);
    table->FieldByName(QStringLiteral("Uwagi"))->SetAsString(task.Uwagi);
}

// The new key is known only after Post, and it is read from the row the cursor then stands on; the
// caller's task gets it, so a later edit can find the row.
void appendTask(TTable* table, TZadanie& task, int idPrac)
{
    table->Append();
    writeTaskColumns(table, task, idPrac);
    table->Post();
    task.Id_zad = table->FieldByName(QStringLiteral("Id_zad"))->AsInteger();
}

QString fullName(TTable* table)
{
    return table->FieldByName(QStringLiteral("Imie"))->AsString() + QLatin1Char(' ')
        + table->FieldByName(QStringLiteral("Nazwisko"))->AsString();
}

} // namespace

TPracownikSession::TPracownikSession(int firmId) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Pracownik_%1.db").arg(firmId), 12, 0, false);
}

// Opens the task table for the length of the call and touches no row. TProfSession::DeleteProf
// calls it before its first deletion.
void TPracownikSession::CheckCascade(const QString& operation) const
{
    TZadaniaSession tasks(FirmId);
    SessionRows::requireOpened(&tasks, operation);
}

// An action whose id has no employee keeps the text it had. The walk covers the rows of the
// current view and leaves the cursor past them.
void TPracownikSession::LoadDzkorPracownik(TSetOfDzkor* actions)
{
    if (!actions || !TableActive())
        return;
    // Id_prac is the key: one walk gathers the names the actions ask for, one pass hands them out.
    QSet<int> wanted;
    for (int i = 0; i < actions->Count; ++i) {
        const TDzkor& action = actions->Items[i];
        // The set drops repeats: two actions naming employee 7 cost one entry and one name.
        wanted << action.Id_osoba1 << action.Id_osoba2 << action.Id_osoba3;
    }
    TField* key = Table->FieldByName(KeyColumn);
    TField* firstName = Table->FieldByName(QStringLiteral("Imie"));
    TField* lastName = Table->FieldByName(QStringLiteral("Nazwisko"));
    QHash<int, QString> names;
    Table->First();
    const int n = Table->RecordCount();
    for (int row = 0; row < n; ++row) {
        const int id = key->AsInteger();
        if (wanted.contains(id))
            names.insert(
                id,
                SessionRows::cut(firstName->AsString() + QLatin1Char(' ') + lastName->AsString(), TDzkor::OsobaWidth));
        Table->Next();
    }
    const auto nameOf = [&names](int id, QString& name) {
        const auto found = names.constFind(id);
        if (found != names.constEnd())
            name = *found;
    };
    for (int i = 0; i < actions->Count; ++i) {
        TDzkor& action = actions->Items[i];
        nameOf(action.Id_osoba1, action.Osoba1);
        nameOf(action.Id_osoba2, action.Osoba2);
        nameOf(action.Id_osoba3, action.Osoba3);
    }
}

// For a new employee the Id_prac in the record is ignored and replaced by the stored key; an
// update needs one above 0. False is returned only before the first column is set.
bool TPracownikSession::WritePracownik(TPracownik* employee, bool newEmployee)
{
    if (!employee || (employee->Id_prac <= 0 && !newEmployee) || !TableActive())
        return false;
    if (!SessionRows::appendOrEdit(Table, KeyColumn, newEmployee ? 0 : employee->Id_prac))
        return false;
    // Cuts the caller's record itself, so after the call it holds the texts as they were handed to
    // the table.
    employee->CutTexts();
    Table->FieldByName(QStringLiteral("Nazwisko"))->SetAsString(employee->Nazwisko);
    Table->FieldByName(QStringLiteral("Imie"))->SetAsString(employee->Imie);
    Table->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(employee->Id_profil);
    Table->FieldByName(QStringLiteral("Plec"))->SetAsInteger(employee->Plec);
    Table->FieldByName(QStringLiteral("Woj"))->SetAsInteger(employee->Woj);
    Table->FieldByName(QStringLiteral("DataUr"))->SetAsFloat(employee->DataUr);
    Table->FieldByName(QStringLiteral("DataZatr"))->SetAsFloat(employee->DataZatr);
    Table->FieldByName(QStringLiteral("DataStan"))->SetAsFloat(employee->DataStan);
    Table->FieldByName(QStringLiteral("MiejsceUr"))->SetAsString(employee->MiejsceUr);
    Table->FieldByName(QStringLiteral("MiejsceZam"))->SetAsString(employee->MiejsceZam);
    Table->FieldByName(QStringLiteral("KodPoczt"))->SetAsString(employee->KodPoczt);
    Table->FieldByName(QStringLiteral("Ulica"))->SetAsString(employee->Ulica);
    Table->FieldByName(QStringLiteral("Dom"))->SetAsString(employee->Dom);
    Table->FieldByName(QStringLiteral("Lokal"))->SetAsString(employee->Lokal);
    Table->Post();
    // Must come before WriteTasks, which stamps this key on each task row it writes.
    if (newEmployee)
        employee->Id_prac = Table->FieldByName(KeyColumn)->AsInteger();
    if (employee->Count != 0 && !employee->Zadania.empty())
        WriteTasks(*employee, newEmployee);
    return true;
}

// A new employee has no stored task rows, so its tasks are appended whatever their Stan, except 4.
// For a known employee one walk over the stored rows applies changes and deletions, then tasks
// with Stan 2 are appended; Stan 0 writes nothing.
void TPracownikSession::WriteTasks(TPracownik& employee, bool newEmployee)
{
    TZadaniaSession tasks(FirmId);
    TTable* table = tasks.Table;
    if (!tasks.Opened || !table->Active())
        Fail(QStringLiteral("WritePracownik"), ReasonTableClosed(QStringLiteral("zapisu")));
    if (newEmployee) {
        for (int i = 0; i < employee.Count; ++i) {
            if (employee.Zadania[i].Stan != 4)
                appendTask(table, employee.Zadania[i], employee.Id_prac);
        }
        return;
    }
    table->SetFilter(SessionRows::equals(KeyColumn, employee.Id_prac));
    table->SetFiltered(true);
    table->First();
    // Taken before the loop because deletions shrink the view. With 3 rows and the second deleted,
    // the cursor goes row 1, Next, row 2, Delete, row 3: still 3 passes.
    const int rows = table->RecordCount();
    for (int row = 0; row < rows; ++row) {
        const int idZad = table->FieldByName(QStringLiteral("Id_zad"))->AsInteger();
        bool deleted = false;
        for (int i = 0; i < employee.Count && !deleted; ++i) {
            const TZadanie& task = employee.Zadania[i];
            if (task.Id_zad != idZad)
                continue;
            if (task.Stan == 3) {
                table->Edit();
                writeTaskColumns(table, task, employee.Id_prac);
                table->Post();
            } else if (task.Stan == 4) {
                table->Delete(); // the next row of the view comes under the cursor
                deleted = true;
            }
        }
        if (!deleted)
            table->Next();
    }
    // Appended after the walk, so that new rows do not enter the view being stepped through.
    for (int i = 0; i < employee.Count; ++i) {
        if (employee.Zadania[i].Stan == 2)
            appendTask(table, employee.Zadania[i], employee.Id_prac);
    }
}

void TPracownikSession::GetPracownikList(QList<QPair<QString, int>>* list)
{
    if (!list)
        return;
    CheckOpened(QStringLiteral("GetPracownikList"));
    if (!TableActive())
        return;
    const int n = Table->RecordCount();
    for (int i = 0; i < n; ++i) {
        list->append({fullName(Table), Table->FieldByName(KeyColumn)->AsInteger()});
        Table->Next();
    }
}

// An id of 1 or more is looked up and the cursor stays on that row. Below 1 the method steps
// through the table: each call returns one employee until Eof gives null. Null also stands for an
// unknown id or a closed table.
TPracownik* TPracownikSession::GetPracownik(int idPrac)
{
    CheckOpened(QStringLiteral("GetPracownik"));
    if (!TableActive())
        return nullptr;
    const bool currentRow = idPrac < 1;
    if (currentRow) {
        if (Table->Eof())
            return nullptr;
        // The row's real key replaces the argument, as the task filter below needs it.
        idPrac = Table->FieldByName(KeyColumn)->AsInteger();
    } else if (!locateFromFirst(Table, KeyColumn, idPrac)) {
        return nullptr;
    }
    TZadaniaSession tasks(FirmId);
    int n = 0;
    // Without a usable task table n stays 0 and the employee is returned with no tasks.
    if (SessionRows::ready(tasks)) {
        tasks.Table->SetFilter(SessionRows::equals(KeyColumn, idPrac));
        tasks.Table->SetFiltered(true);
        tasks.Table->First();
        n = tasks.Table->RecordCount();
    }
    // Sized for n tasks, so the loop below never has to grow the block; the unique_ptr frees the
    // record if a field read throws.
    auto employee = std::make_unique<TPracownik>(n);
    employee->Id_prac = Table->FieldByName(KeyColumn)->AsInteger();
    employee->Nazwisko = Table->FieldByName(QStringLiteral("Nazwisko"))->AsString();
    employee->Imie = Table->FieldByName(QStringLiteral("Imie"))->AsString();
    employee->Id_profil = Table->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
    employee->Plec = Table->FieldByName(QStringLiteral("Plec"))->AsInteger();
    employee->Woj = Table->FieldByName(QStringLiteral("Woj"))->AsInteger();
    employee->DataUr = Table->FieldByName(QStringLiteral("DataUr"))->AsFloat();
    employee->DataZatr = Table->FieldByName(QStringLiteral("DataZatr"))->AsFloat();
    employee->DataStan = Table->FieldByName(QStringLiteral("DataStan"))->AsFloat();
    employee->MiejsceUr = Table->FieldByName(QStringLiteral("MiejsceUr"))->AsString();
    employee->MiejsceZam = Table->FieldByName(QStringLiteral("MiejsceZam"))->AsString();
    employee->KodPoczt = Table->FieldByName(QStringLiteral("KodPoczt"))->AsString();
    employee->Ulica = Table->FieldByName(QStringLiteral("Ulica"))->AsString();
    employee->Dom = Table->FieldByName(QStringLiteral("Dom"))->AsString();
    employee->Lokal = Table->FieldByName(QStringLiteral("Lokal"))->AsString();
    employee->CutTexts();
    for (int i = 0; i < n; ++i) {
        // A fresh task has Stan 0, the state of a row as read, and AddZadanie copies it.
        TZadanie task;
        TTable* t = tasks.Table;
        task.Id_zad = t->FieldByName(QStringLiteral("Id_zad"))->AsInteger();
        task.Kod = t->FieldByName(QStringLiteral("Kod"))->AsString();
        task.Nazwa = t->FieldByName(QStringLiteral("Nazwa"))->AsString();
        task.Uwagi = t->FieldByName(QStringLiteral("Uwagi"))->AsString();
        task.Data = t->FieldByName(QStringLiteral("Data"))->AsFloat();
        task.Okres = t->FieldByName(QStringLiteral("Okres"))->AsInteger();
        task.Status = t->FieldByName(QStringLiteral("Status"))->AsInteger();
        task.TypZadania = t->FieldByName(QStringLiteral("TypZadania"))->AsInteger();
        t->Next();
        employee->AddZadanie(&task);
    }
    // Only now, since the columns above were read from the current row.
    if (currentRow)
        Table->Next();
    return employee.release();
}

// With both ids given the profile wins and idPrac is ignored; with neither above 0 the call fails.
// An idPrac that is not in the table ends the call quietly.
void TPracownikSession::DeletePracownik(int idProfil, int idPrac)
{
    const QString op = QStringLiteral("DeletePracownik");
    CheckOpened(op);
    if (idProfil <= 0 && idPrac <= 0)
        Fail(op, ReasonBadArguments());
    if (!TableActive())
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    if (idProfil > 0) {
        SetFilterOn(SessionRows::equals(QStringLiteral("Id_profil"), idProfil));
        // Counted once: each Delete brings the next employee under the cursor, so the loop runs n
        // times without Next.
        const int n = Table->RecordCount();
        TZadaniaSession tasks(FirmId);
        Table->First();
        for (int i = 0; i < n; ++i) {
            const int id = Table->FieldByName(KeyColumn)->AsInteger();
            if (tasks.Opened)
                tasks.DeleteZadania(0, id);
            Table->Delete();
        }
        return;
    }
    if (!locateFromFirst(Table, KeyColumn, idPrac))
        return;
    // Read before Delete, while the cursor still stands on this employee.
    const int id = Table->FieldByName(KeyColumn)->AsInteger();
    {
        TZadaniaSession tasks(FirmId);
        if (tasks.Opened)
            tasks.DeleteZadania(0, id);
    }
    Table->Delete();
}
