#pragma once

#include "platform/gui/FormBase.h"

#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDrawGridPro;
class TOcenaParams;
class TPracownik;
class TZadanie;

// Row states of the tasks kept in an employee record.
enum TaskRowState { tsUnchanged = 0, tsNew = 2, tsChanged = 3, tsDeleted = 4 };

// A task edited or done: an unchanged one becomes changed, a new one stays new.
void MarkTaskChanged(TZadanie& task);
// After the employee was written: new and changed tasks become unchanged, deleted ones leave.
void MarkTasksStored(TPracownik& employee);

// The modal editor of one employee with the one-time and periodic tasks. The tasks are edited on
// the editor's own copies (whose addresses never move while the task editor holds one); the
// employee takes them, with its own fields, only on "Zapisz zamknij".
class TViewEdycjaPracownik : public FormBase {
    Q_OBJECT
public:
    TViewEdycjaPracownik(QWidget* owner, TOcenaParams* params, TPracownik* employee, const int& mode);
    ~TViewEdycjaPracownik() override;

    int NextTempId = -1;
    QStringList Kody;
    TPracownik* Pracownik = nullptr;
    TOcenaParams* Params = nullptr;
    int Mode;
    // The editor's copies of the employee's tasks, in the record's order.
    std::vector<std::unique_ptr<TZadanie>> Zadania;

    QPushButton* BAnuluj = nullptr;
    QPushButton* BZapisz = nullptr;
    QPushButton* BUserSugest = nullptr;
    QTabWidget* PageControl = nullptr;
    QLineEdit* ENazwisko = nullptr;
    QLineEdit* EImie = nullptr;
    QComboBox* CPlec = nullptr;
    QDateEdit* DT_DataDoPracy = nullptr;
    QCheckBox* CBBrakDoPracy = nullptr;
    QLineEdit* EProfil = nullptr;
    QPushButton* BWybor = nullptr;
    QDateEdit* DT_DataDoStanowiska = nullptr;
    QCheckBox* CBBrakDoStanowiska = nullptr;
    QLineEdit* EMiejsceZ = nullptr;
    QLineEdit* EKod = nullptr;
    QLineEdit* EUlica = nullptr;
    QLineEdit* ENr = nullptr;
    QLineEdit* EM = nullptr;
    QComboBox* CWoj = nullptr;
    QDateEdit* DT_DataUr = nullptr;
    QCheckBox* CBBrakUr = nullptr;
    QLineEdit* EMiejsceUr = nullptr;
    TDrawGridPro* Zadania1 = nullptr;
    TDrawGridPro* Zadania2 = nullptr;
    // Per tab (0 one-time, 1 periodic): "Dodaj", "Usuń", "Zmień", "Wykonane".
    QPushButton* BDodaj[2] = {};
    QPushButton* BUsun[2] = {};
    QPushButton* BZmien[2] = {};
    QPushButton* BWykonane[2] = {};

    void FormShow();
    void BZapiszClick();
    void BAnulujClick();
    void BWyborClick();
    void LoadZadaniaJednorazowe();
    void LoadZadaniaOkresowe();
    void DodajZadanie(int type);
    void ZmienZadanie(int type);
    void UsunZadanie(int type);
    void ZadanieDone(int type);
    // The task of the current row of the type's grid, or null.
    TZadanie* CurrentTask(int type);

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildTaskTab(int type);
    TDrawGridPro* grid(int type) const { return type == 1 ? Zadania1 : Zadania2; }
    void LoadZadania(int type);
    void UpdateDoneButton(int type, int row);
    int OpenTaskEditor(TZadanie* task, const QString& caption);
    QString ProfileName(int idProfil) const;

    bool m_shown = false;
};
