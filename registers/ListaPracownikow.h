#pragma once

#include "platform/gui/FormBase.h"

#include <QList>
#include <QPair>

class QPushButton;
class TDrawGridPro;

// "<Imie> <Nazwisko>" of each employee with its Id_prac, as the employee table lists them.
using EmployeeList = QList<QPair<QString, int>>;

// The modal list the nonconformity dialog picks a person from; the caller sets the caption.
class TViewListaPracownikow : public FormBase {
    Q_OBJECT
public:
    TViewListaPracownikow(QWidget* owner, const EmployeeList* employees);

    void BWybierzClick();

    const EmployeeList* Pracownicy = nullptr;
    int ChosenId = 0;
    QString ChosenName;

    TDrawGridPro* ListaPrac = nullptr;
    QPushButton* BWybierz = nullptr;
    QPushButton* BAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void FormShow();

    bool m_shown = false;
};
