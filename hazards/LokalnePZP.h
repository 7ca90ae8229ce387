#pragma once

#include "platform/gui/FormBase.h"

class QPushButton;
class QToolButton;
class TDrawGridEx;
class TPzp;

// The global works list beside the company's: names copied between them, the company's works
// added, renamed and deleted, and in pick mode one work picked for the work share dialog.
class TViewLokalnePZP : public FormBase {
    Q_OBJECT
public:
    enum ListKind { Company, Global };
    enum Operation { Append, Rename, Delete };

    // mode: 0 pick into pickTarget, 1 the company's list editor, 2 works of the pair window.
    TViewLokalnePZP(QWidget* owner, TPzp* pickTarget, int mode);

    void LoadGrid(ListKind kind);
    // 0 done, -1 not (table not opened, id not found, an append with an id).
    int WritePzp(Operation operation, ListKind kind, int& id, const QString& name);
    int FindName(const QString* name);
    void BDodajClick();
    void BEdytujClick();
    void BUsunClick();
    void SBAddClick();
    void SBRemoveClick();
    void BWybierzClick();
    void BDrukujClick();

    int Mode;
    TPzp* PickTarget = nullptr;

    TDrawGridEx* SgPzpAll = nullptr;
    TDrawGridEx* SgPzpCustom = nullptr;
    QToolButton* SBAdd = nullptr;
    QToolButton* SBRemove = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BEdytuj = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BWybierz = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BUserSugest = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void PlaceWindow();
    TDrawGridEx* gridOf(ListKind kind) const;
    void setListButtons(ListKind kind, bool hasRows);
    // Copies the current name of one list into the other.
    void copyName(ListKind from, const QString& existsText);

    bool m_filled = false;
};
