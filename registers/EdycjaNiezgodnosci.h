#pragma once

#include "registers/ListaPracownikow.h"

#include <QStringList>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TDzkor;
class TSetOfDzkor;
class TZagr;

// The modal dialog of one nonconformity: found, planned, realised and verified. It changes the
// entry in the caller's set in place (row state 2 new, 3 changed) and answers mrOk, or mrAbort.
class TViewNiezgodnosc : public FormBase {
    Q_OBJECT
public:
    // An entry of the hazard's own set of corrective actions.
    TViewNiezgodnosc(QWidget* owner, QStringList* causes, int& entryId, TZagr* zagr);
    // An entry of the given set; the key record carries hazard id, template key, profile id and
    // entry id in Id_zagr, Id_gzagr, Id_pzp and Id_mop.
    TViewNiezgodnosc(QWidget* owner, QStringList* causes, TZagr* key, TSetOfDzkor* set);
    ~TViewNiezgodnosc() override;

    // The type number and its text (an empty text keeps the default).
    void SetType(int type, const QString& text = QString());
    // The compact layout of an entry of a template hazard.
    void SetPatternLayout();
    void WriteDzkor(TDzkor& entry);
    void OKClick();
    void SpeedButtonClick(int person);

    bool NewEntry = false;
    EmployeeList Pracownicy;
    TZagr* Zagr = nullptr;
    TSetOfDzkor* Set = nullptr;
    QStringList* Przyczyny = nullptr;
    int Id_dzkor = 0;
    int Id_zagr = 0;
    int Id_gzagr = 0;
    int Id_profil = 0;
    int Typ = 1;                         // the type tag of ENiezgodnosc
    std::array<int, 3> OsobaId{0, 0, 0}; // the tags of EOsoba1..EOsoba3

    QLineEdit* EZagr = nullptr;
    QLineEdit* ENiezgodnosc = nullptr;
    QLabel* LPzp = nullptr;
    QLineEdit* EPzp = nullptr;
    QLabel* LMop = nullptr;
    QLineEdit* EMop = nullptr;
    QLabel* LProfil = nullptr;
    QLineEdit* EProfil = nullptr;
    QLineEdit* EDoruza1 = nullptr;
    QLabel* LData = nullptr;
    QLineEdit* EData = nullptr;
    QComboBox* Przyczyna = nullptr;
    QGroupBox* GroupPlan = nullptr;
    QPlainTextEdit* Opis = nullptr;
    QLineEdit* EOsoba1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* ETermin = nullptr;
    QLineEdit* EBudzet = nullptr;
    QGroupBox* GroupRealizacja = nullptr;
    QLineEdit* ERealizacja = nullptr;
    QLineEdit* EOsoba2 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLineEdit* EKoszt = nullptr;
    QLineEdit* EWeryfikacja = nullptr;
    QLineEdit* EDoruza2 = nullptr;
    QLineEdit* EOsoba3 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildTop();
    QGroupBox* buildPlan();
    QGroupBox* buildRealizacja();
    QLineEdit* personEdit(const QString& name, QToolButton** button, int person);
    void FormCreate();
    void FormShow();
    void showNew();
    void showExisting(const TDzkor& entry);
    TDzkor* findEntry() const;
    TSetOfDzkor* entrySet() const;
    bool checkInput();
    void addCause();

    bool m_compact = false;
    bool m_shown = false;
    QList<QWidget*> m_planPersonRow;
};

// The short text of an entry: the description whole up to 127 characters, else its first 124
// and "...".
QString DzkorShortText(const QString& description);
// A date typed in the windows' date format as its day number: empty text 0; false for text
// that is no date.
bool ParseDzkorDate(const QString& text, double& value);
// A number as the dialog shows it ("0.0#").
QString DzkorNumberText(double value);
