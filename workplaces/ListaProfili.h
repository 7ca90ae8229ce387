#pragma once

#include "platform/gui/FormBase.h"

class QPushButton;
class TDrawGridPro;
class TOcenaParams;

// The picker of a job profile for an employee; "Wybierz" hands the chosen id back through the
// print parameters' Id_profil and closes with OK.
class TViewListaProfili : public FormBase {
    Q_OBJECT
public:
    TViewListaProfili(QWidget* owner, TOcenaParams* params);

    TOcenaParams* Params = nullptr;

    TDrawGridPro* Lista = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BUserSugest = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BWybierz = nullptr;

    void FormShow();
    void BWybierzClick();
    void BAnulujClick();
    void BDrukujClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    bool m_shown = false;
};
