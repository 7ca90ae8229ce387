#pragma once

#include "platform/gui/FormBase.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class TPzp;

// Opens the company works list in pick mode for the dialog, filling the record; the main window
// installs it. Null, or no picker installed, is a failure.
using WorksPicker = std::function<QWidget*(QWidget* owner, TPzp* pzp)>;
void SetWorksPicker(WorksPicker picker);

// The share of working time one work takes in a job profile; answers the owner by WindowMessage::ProfileWorkChanged
// (40 added, 41 changed, 0 cancelled or viewed).
class TViewUdzialPZP : public FormBase {
    Q_OBJECT
public:
    TViewUdzialPZP(QWidget* owner, TPzp* pzp, int mode);

    void EProcentChange();
    void SpeedButton1Click();
    void BokClick();
    void BAnulujClick();
    void PzpPicked();

    TPzp* Pzp = nullptr;
    int Mode;

    QLineEdit* ENazwa = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* EProcent = nullptr;
    QPushButton* Bok = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BUserSugest = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void FormShow();
    void answerOwner(WindowMessage::ProfileWorkChangedCode code);

    bool m_filled = false;
};
