/*
 * Declares a window that edits one measurement in place: StoreMeasurement copies the fields to the
 * record and notifies the owner.
 */
#pragma once

#include "platform/gui/FormBase.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPomiar;

// The six texts of one measurement of a card.
class TView_KartaPamAdd : public FormBase {
    Q_OBJECT
public:
    TView_KartaPamAdd(QWidget* owner, TPomiar* measurement);

    void StoreMeasurement();
    void BSaveClick();

    QLineEdit* E_Data = nullptr;
    QLineEdit* E_Miejsce = nullptr;
    QLineEdit* E_Wykonal = nullptr;
    QLineEdit* E_Metoda = nullptr;
    QLineEdit* E_Wynik = nullptr;
    QPlainTextEdit* M_Inter = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();

    // Points to the opener's record, which this window changes but does not delete.
    TPomiar* m_measurement = nullptr;
    bool m_shown = false;
};
