#pragma once

#include "platform/gui/FormBase.h"

class QPushButton;
class TDrawGridEx;

// The shared catalogue of works and tasks (Pzp_0): names added, renamed, deleted and printed.
class TViewGlobalnePZP : public FormBase {
    Q_OBJECT
public:
    explicit TViewGlobalnePZP(QWidget* owner);

    void LoadList();
    // kind 0 add (id -1), 2 change, 3 delete; false when nothing was written.
    bool WritePzp(int kind, const QString& name, int& id);
    int FindName(const QString* name);
    void BDodajClick();
    void BZmienClick();
    void BUsunClick();
    void BDrukujClick();

    TDrawGridEx* SgPzp = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BZmien = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BUserSugest = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void setRowButtons(bool hasRows);
    void selectTag(int id);

    bool m_filled = false;
};
