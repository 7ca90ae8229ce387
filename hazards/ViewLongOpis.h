#pragma once

#include "platform/gui/FormBase.h"

class QPushButton;
class TDrawGridEx;

// The read-only window that explains the PN-N-18002 probability and severity levels.
class TView_Long_Opis : public FormBase {
    Q_OBJECT
public:
    explicit TView_Long_Opis(QWidget* owner);

    void FillGrid();

    TDrawGridEx* DrawOpis = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BDrukuj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();

    bool m_filled = false;
};
