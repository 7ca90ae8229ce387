#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class QLineEdit;
class QPushButton;
class TDrawGridEx;
class TKatDor;
class TSetOfKatDor;

// Every category of KatDor_0 in table order; false (the set untouched) when the table did not open.
bool ReadKatDorSet(TSetOfKatDor& set);

// The categories of the risk-reducing action catalogue: add, rename, delete and print. Opened
// from the catalogue it tells the catalogue on closing (WindowMessage::CategoriesClosed) to read itself again.
class TView_KatDor : public FormBase {
    Q_OBJECT
public:
    explicit TView_KatDor(QWidget* owner);
    ~TView_KatDor() override;

    void LoadList();
    // WindowMessage::ActionCategory from the editor.
    void KatDorSaved(int code, TKatDor* category);

    void BDodajClick();
    void BEditClick();
    void BUsunClick();
    void BDrukujClick();

    std::unique_ptr<TSetOfKatDor> Kategorie;

    TDrawGridEx* DrawKat = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BClose = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    TKatDor* currentCategory() const;
    void setRowButtons(bool enabled);
    void addCategory(const TKatDor& given);
    void changeCategory(const TKatDor& given);
    int rowOf(const TKatDor* category) const;

    bool m_loaded = false;
};

// The name editor of one category (mode 2 add, 3 change); saves through the list window.
class TView_EditKatDor : public FormBase {
    Q_OBJECT
public:
    TView_EditKatDor(QWidget* owner, WindowMessage::ActionCategoryCode mode, TKatDor* category);
    ~TView_EditKatDor() override;

    void ShowData();
    bool SaveData();
    void BApplyClick();

    std::unique_ptr<TKatDor> Kategoria;
    WindowMessage::ActionCategoryCode Mode;
    bool Saved = true;

    QLineEdit* ENazwa = nullptr;
    QPushButton* BApply = nullptr;
    QPushButton* BClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool canClose() override;

private:
    void buildUi();

    bool m_shown = false;
};
