#pragma once

#include "data/NazwaOpis.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/ZadaniaSession.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "reports/ReportRecords.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GuiTesting.h"

#include <QDate>

// A company chosen in the main window with the profiles Spawacz and Tokarz in the print
// parameters' name table, as the employee windows get them.
class EmployeesFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        firm = addFirm("Zakład Łódź");
        main->CurrentFirmId = firm;
        for (auto [id, name] : {std::pair{3, "Spawacz"}, {7, "Tokarz"}}) {
            auto* profile = new TNazwaOpis;
            profile->Id = id;
            profile->Nazwa = QString::fromUtf8(name);
            profiles.AddProfName(profile);
        }
        params.ZagrProf = &profiles;
    }

    static TZadanie task(int type, const QDate& date, int okres = 2, int status = 0, const QString& kod = "BHP")
    {
        TZadanie t;
        t.TypZadania = type;
        t.Data = toDateTimeValue(date);
        t.Okres = okres;
        t.Status = status;
        t.Kod = kod;
        t.Nazwa = "Szkolenie okresowe BHP";
        return t;
    }

    // The employee's tasks as stored, in table order.
    QList<TZadanie> storedTasks(int idPrac)
    {
        QList<TZadanie> tasks;
        TPracownikSession employees(firm);
        std::unique_ptr<TPracownik> employee(employees.GetPracownik(idPrac));
        for (int i = 0; employee && i < employee->Count; ++i)
            tasks.append(*employee->Zadanie(i));
        return tasks;
    }

    int firm = 0;
    TSetOfZagrProf profiles;
    TOcenaParams params;
    gui_testing::BoxResponder boxes;
};
