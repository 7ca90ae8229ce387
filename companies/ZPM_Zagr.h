#pragma once

#include "platform/gui/FormBase.h"

#include <QStringList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TDrawGridEx;
class TZagr;

// The three column texts of a clipboard hazard: its name, the risk word of its estimate and
// how its global risk is reckoned (Risk Score values first, else PN-N-18002 ones).
QStringList clipboardHazardTexts(const TZagr& zagr);

// The hazards of the program clipboard, searched by name; in pick mode a copy of one goes to
// the work and place of the hazard context record of the window that opened this one.
class TView_ZPM_Zagr : public FormBase {
    Q_OBJECT
public:
    // firmId: the company that takes a picked hazard, -1 for the current one.
    TView_ZPM_Zagr(QWidget* owner, TZagr* context, int firmId = -1);

    QLineEdit* ESzukajNazwa = nullptr;
    QPushButton* BSzukaj = nullptr;
    QRadioButton* RBFirst = nullptr;
    QRadioButton* RBEny = nullptr;
    TDrawGridEx* SgZagroz = nullptr;
    QPushButton* BWybierz = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BDel = nullptr;

    TZagr* Context = nullptr; // not owned
    int FirmId = -1;

public slots:
    bool BWybierzClick();
    void BSzukajClick();
    void BDelClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void FillGrid();
    bool Search(int fromRow);
};
