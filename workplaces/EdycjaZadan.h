#pragma once

#include "platform/gui/FormBase.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TZadanie;

// The texts of a task's status and period lists, in the order of their codes.
const QStringList& TaskStatusTexts();
const QStringList& TaskPeriodTexts();

// The editor of one employee task; "Odznacz jako wykonane" tells the employee editor by
// WindowMessage::TaskSaved.
class TViewZadanie : public FormBase {
    Q_OBJECT
public:
    TViewZadanie(QWidget* owner, QStringList* codes, TZadanie* task);

    TZadanie* Zadanie = nullptr;
    QStringList* Kody = nullptr;

    QComboBox* CKod = nullptr;
    QLineEdit* ENazwa = nullptr;
    QLineEdit* EData = nullptr;
    QLabel* LOkres = nullptr;
    QComboBox* COkres = nullptr;
    QComboBox* CStatus = nullptr;
    QTextEdit* RUwagi = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BUserSugest = nullptr;
    QPushButton* BOdznacz = nullptr;
    QPushButton* BOk = nullptr;

    // One-time tasks have no period.
    void HidePeriod();
    void FormShow();
    void BOkClick();
    void BAnulujClick();
    void BOdznaczClick();
    void CStatusChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    bool m_shown = false;
};
