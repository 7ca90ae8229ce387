/*
 * Declares the form that edits one year of an employment record in place and notifies its owner
 * after storing.
 */
#pragma once

#include "platform/gui/FormBase.h"

class QLineEdit;
class QPushButton;
class TZatrudRok;

// The seven figures of one year of an employment record.
class TView_ZatrudnienieAdd : public FormBase {
    Q_OBJECT
public:
    // Keeps the pointer without copying the year, which must outlive the form.
    TView_ZatrudnienieAdd(QWidget* owner, TZatrudRok* year);

    void ShowYear();
    void StoreYear();
    // Connected to all seven fields, not just E_Rok; puts "0" into an emptied one.
    void E_RokChange(QLineEdit* edit);
    void BSaveClick();

    QLineEdit* E_Rok = nullptr;
    QLineEdit* E_Zatr_Ogolem = nullptr;
    QLineEdit* E_Kobiet = nullptr;
    QLineEdit* E_Mlodych = nullptr;
    QLineEdit* E_Nocna = nullptr;
    QLineEdit* E_Narazonych = nullptr;
    QLineEdit* E_Uciazliwych = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();

    TZatrudRok* m_year = nullptr;
    // Set on the first show so that later ones keep the typed text.
    bool m_shown = false;
};
