#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDor;
class TDrawGridEx;
class TKatDor;
class TSetOfDor;
class TSetOfKatDor;

// The catalogue of risk-reducing actions (Dor_0) by category: mode 1 edits it, mode 0 picks an
// action for the hazard editor (WindowMessage::ActionPicked).
class TViewGlobalneDOR : public FormBase {
    Q_OBJECT
public:
    // ownerGrid: the hazard editor's action grid, for the duplicate test of a pick; pick: the
    // record the picked action's id and name go into. Both may be null.
    TViewGlobalneDOR(QWidget* owner, TDrawGridEx* ownerGrid, TDor* pick, const int& mode);
    ~TViewGlobalneDOR() override;

    void ReadCatalogue();
    void LoadKatCombo();
    void FillGrid(int filter);
    // WindowMessage::ActionSaved from the editor.
    void DorSaved(int code, TDor* dor);

    void CBKatSelect();
    void BFindClick();
    void BDodajClick();
    void BEditClick();
    void BUsunClick();
    void BCloseClick();
    void BKategorieClick();
    void BDrukujClick();

    std::unique_ptr<TSetOfDor> Dory;
    std::unique_ptr<TSetOfKatDor> Kategorie;
    int Mode;
    TDor* Pick = nullptr;
    TDrawGridEx* OwnerGrid = nullptr;

    QComboBox* CBKat = nullptr;
    QLineEdit* ESzukajNazwa = nullptr;
    QPushButton* BFind = nullptr;
    QRadioButton* RBFirst = nullptr;
    QRadioButton* RBEny = nullptr;
    TDrawGridEx* DrawDOR = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BClose = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildSearch();
    void FormShow();
    int currentFilter() const;
    TDor* currentDor() const;
    void setRowButtons(bool enabled);
    void openEditor(TDor* dor);
    void addDor(const TDor& given);
    void changeDor(const TDor& given);
    bool pickCurrent();
    void doubleClicked();

    bool m_shown = false;
};

// The editor of one action (mode 12 add, 13 change); saves through the catalogue.
class TViewEdycjaDOR : public FormBase {
    Q_OBJECT
public:
    TViewEdycjaDOR(QWidget* owner, const int& presetKat, TSetOfKatDor* categories, TDor* dor,
                   WindowMessage::ActionSavedCode mode);
    ~TViewEdycjaDOR() override;

    void ShowData();
    bool SaveData();
    void BZastosujClick();

    std::unique_ptr<TDor> Dor;
    TSetOfKatDor* Kategorie = nullptr;
    int PresetKat;
    WindowMessage::ActionSavedCode Mode;
    bool Saved = true;

    QComboBox* CBKat = nullptr;
    QPlainTextEdit* BNazwa = nullptr;
    QPlainTextEdit* BOpis = nullptr;
    QPushButton* BZastosuj = nullptr;
    QPushButton* BCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool canClose() override;

private:
    void buildUi();
    void categoryChosen();

    bool m_shown = false;
};
