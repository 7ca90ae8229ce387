#pragma once

#include "data/DBSession.h"

#include <QList>
#include <QPair>
#include <QString>

class TPracownik;
class TSetOfDzkor;

// Session on the employees Pracownik_<firm>.db; their tasks go through TZadaniaSession.
class TPracownikSession : public TDBSession {
public:
    explicit TPracownikSession(int firmId);

    void LoadDzkorPracownik(TSetOfDzkor* actions);
    // Appends (newEmployee) or updates the employee and writes its tasks by their row states.
    bool WritePracownik(TPracownik* employee, bool newEmployee);
    // Appends "<Imie> <Nazwisko>" of every employee with its Id_prac.
    void GetPracownikList(QList<QPair<QString, int>>* list);
    // Id below 1: the current row, and the table moves on. The caller owns the record.
    TPracownik* GetPracownik(int idPrac);
    // Every employee of a profile (profile id above 0), or one employee, each with its tasks.
    void DeletePracownik(int idProfil, int idPrac);
    // Raises the not-opened text of operation when the task table cannot be opened.
    void CheckCascade(const QString& operation) const;

    int FirmId = 0;

private:
    void WriteTasks(TPracownik& employee, bool newEmployee);
};
