#pragma once

#include "platform/gui/FormBase.h"

#include <QString>

class QLabel;
class QPushButton;
class TDrawGridEx;

// The job profiles of a company that give a work a share at a place, each with the risk of the
// chosen template hazard at its own pair; read only.
class TViewPodgladProfili : public FormBase {
    Q_OBJECT
public:
    TViewPodgladProfili(QWidget* owner, const QString& workName, const QString& placeText, int idGzagr, int idPzp,
                        int idMop, int idFirm);

    void BDrukujClick();
    void BCloseClick();

    int Id_mop = 0;
    int Id_pzp = 0;
    int Id_gzagr = 0;
    int Id_firm = 0;

    QLabel* LPzpText = nullptr;
    QLabel* LMopText = nullptr;
    TDrawGridEx* GProfile = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void FormShow();
    void writeHeaders();
    bool m_shown = false;
};
