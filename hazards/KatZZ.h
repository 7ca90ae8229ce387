#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class ImageList;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDrawGridEx;
class TKatZagr;
class TKatZagrZagr;

// The hazard categories over the template hazards, kept in the store's category cache and its
// two tables together.
class TView_KatZZ : public FormBase {
    Q_OBJECT
public:
    explicit TView_KatZZ(QWidget* owner);

    void LoadKatCombo();
    void LoadZagrList();
    // WindowMessage::HazardCategory from the editors.
    int KatZagrSaved(int code, void* record);

    void BDodajClick();
    void BEdytujClick();
    void BUsunClick();
    void BUsunZagrClick();
    void BDodajZagrClick();

    TKatZagr* SelectedCategory() const;

    QComboBox* CB_KatZagr = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BEdytuj = nullptr;
    QPushButton* BUsun = nullptr;
    TDrawGridEx* SgZagroz = nullptr;
    QPushButton* BUsunZagr = nullptr;
    QPushButton* BDodajZagr = nullptr;
    QPushButton* BZamknij = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    bool writeCache();
    void addCategory(const TKatZagr& given);
    void addLink(const TKatZagrZagr& given);
    bool nameUsed(const TKatZagr& given) const;
    bool linkUsed(const TKatZagrZagr& given) const;

    bool m_shown = false;
};

// The name dialog of a hazard category: a new one, or the cache's own record.
class TView_KatZZ_Add : public FormBase {
    Q_OBJECT
public:
    TView_KatZZ_Add(QWidget* owner, TKatZagr* category);

    void SaveData();

    TKatZagr* Kategoria = nullptr;

    QLineEdit* E_Nazwa = nullptr;
    QPushButton* BZapisz = nullptr;
    QPushButton* BZamknij = nullptr;

private:
    void buildUi();
};

// The picker of a template hazard for the chosen category.
class TView_KatZZ_Choice : public FormBase {
    Q_OBJECT
public:
    explicit TView_KatZZ_Choice(QWidget* owner);
    ~TView_KatZZ_Choice() override;

    void LoadList();
    void BZnajdzClick();
    void PickZagr();

    QLineEdit* ESzukajNazwa = nullptr;
    QPushButton* BZnajdz = nullptr;
    QRadioButton* RBPoczatek = nullptr;
    QRadioButton* RBDowolne = nullptr;
    TDrawGridEx* SgZagroz = nullptr;
    QPushButton* BZamknij = nullptr;
    QPushButton* BWybierz = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();

    std::unique_ptr<ImageList> m_images;
    bool m_shown = false;
};

// The rows of the hazards of a category: its links in order, each with its template, a link
// whose template is gone left out. Null category or no links: none.
struct CategoryRow {
    TKatZagrZagr* link = nullptr;
    int idZagr;
    QString nazwa;
    QString risk;
    QString kind;
};
QList<CategoryRow> CategoryRows(const TKatZagr* category);
