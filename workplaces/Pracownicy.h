#pragma once

#include "platform/gui/FormBase.h"

#include <memory>
#include <vector>

class CardReport;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TDrawGridEx;
class TNazwaOpis;
class TOcena;
class TOcenaParams;
class TPracownik;
class TSetOfZagrProf;

// Kinds of the window: the employee file, and the wizards of the two assessment cards.
enum TPracownikKind { pkEmployeeFile = -1, pkStanCard = 0, pkSzczegCard = 1 };

// Whether the card kind prints a title page by the options.
bool TitlePageOn(int kind);
// Width of the employee grid's columns after the first (which is 50 pixels).
int EmployeeColumnWidth(int gridWidth, int columns);

// The employee file of the company, or the four-step wizard of an assessment card of one
// profile: who prepared it, the profile's descriptions, the employees who sign it and the title
// page from the register of assessments.
class TViewPracownik : public FormBase {
    Q_OBJECT
public:
    TViewPracownik(QWidget* owner, const int& kind, TOcenaParams* params);
    ~TViewPracownik() override;

    int Step = 0;
    bool EmployeeFile = false;
    std::unique_ptr<TSetOfZagrProf> OwnProfNames;
    std::unique_ptr<TOcena> Ocena;
    TOcenaParams* Params = nullptr;
    int Kind;

    QStackedWidget* Pages = nullptr;
    QWidget* TS_Summary = nullptr;
    QWidget* TS_Opisy = nullptr;
    QWidget* Spep_1 = nullptr;
    QWidget* Spep_2 = nullptr;
    QRadioButton* RBOpracowal = nullptr;
    QLineEdit* E_Opracowal = nullptr;
    QRadioButton* RBZespol = nullptr;
    QPlainTextEdit* M_Opracowali = nullptr;
    QPlainTextEdit* MOpis = nullptr;
    QPlainTextEdit* MLokal = nullptr;
    QPlainTextEdit* MPrzed = nullptr;
    QPlainTextEdit* MWTrakt = nullptr;
    QPlainTextEdit* MPo = nullptr;
    QPushButton* BZapiszOpisy = nullptr;
    TDrawGridEx* DrawPrac = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BZmien = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BDrukujListe = nullptr;
    QPushButton* BImport = nullptr;
    QDateEdit* DateDone = nullptr;
    QLineEdit* LWydzial = nullptr;
    QLineEdit* LHala = nullptr;
    QLineEdit* LMaszyna = nullptr;
    QLineEdit* EWydzial = nullptr;
    QLineEdit* EHala = nullptr;
    QLineEdit* EMaszyna = nullptr;
    QDateEdit* DateOd = nullptr;
    QDateEdit* DateDo = nullptr;
    QPlainTextEdit* Opis = nullptr;
    QCheckBox* CBTytul = nullptr;
    QPushButton* BWybierzTytul = nullptr;
    QPushButton* BDodajRejestr = nullptr;
    QPushButton* BWstecz = nullptr;
    QPushButton* BDalej = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BUserSugest = nullptr;
    QPushButton* BZamknij = nullptr;

    void SetStep(int n);
    // kind 0 add, 2 change, 3 delete; false when the table did not open or the write failed.
    bool SavePracownik(int kind, TPracownik* employee);
    void LoadAllPracownicy();
    void LoadProfilPracownicy();
    void ShowOcena();
    void OcenaChosen(int code, const TOcena* entry);
    void CollectOcena();
    void CollectAuthors();
    void SetColumnWidths();

    void BDodajClick();
    void BZmienClick();
    void BUsunClick();
    void BImportClick();
    void BDrukujListeClick();
    void BZapiszOpisyClick();
    void BWybierzTytulClick();
    void BDodajRejestrClick();
    void CBTytulClick();
    void BDrukujClick();

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildAuthorsPage();
    QWidget* buildDescriptionsPage();
    QWidget* buildEmployeesPage();
    QWidget* buildTitlePage();
    void FormShow();
    void LoadPracownicy(const QString& filter);
    void FillRow(int row, TPracownik* employee);
    void EnableEmployeeCommands(bool any);
    TNazwaOpis* ProfileEntry(int idProfil) const;
    QString ProfileName(int idProfil) const;
    TPracownik* CurrentEmployee() const;
    void SelectEmployee(int idPrac);
    bool WriteImported(std::vector<std::unique_ptr<TPracownik>>& employees);
    QString ChooseImportFile();
    bool CardDataComplete() const;

    std::vector<std::unique_ptr<TPracownik>> m_employees;
    std::vector<std::unique_ptr<CardReport>> m_cards;
    bool m_shown = false;
    bool m_grown = false;
};
