#pragma once

#include "data/Rejestr.h"
#include "platform/gui/FormBase.h"
#include "registers/RegisterRecords.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDrawGridEx;
class TNazwaOpis;
class TView_Rejestr;

// One entry of the measurement register: its header fields, employment records and cards.
class TView_RejestrAdd : public FormBase {
    Q_OBJECT
public:
    // Edit mode: the entry of the register set, changed in place.
    TView_RejestrAdd(QWidget* owner, TRejestr* entry);
    // Add mode: a new entry of the profile, handed to the owner on "Zapisz".
    TView_RejestrAdd(QWidget* owner, TNazwaOpis* profile);
    ~TView_RejestrAdd() override;

    void ChildChanged(int code, void* record);

    void ShowRegister();
    void ShowCards();
    void ShowEmployment();
    void StoreRegister(bool notify);
    void DrawKartySelectCell(int row);

    void BSaveClick();
    void BAppend_ZatrudClick();
    void BEdit_ZatrudClick();
    void BUsun_ZatrudClick();
    void BAppend_KartaClick();
    void BEdit_KartaClick();
    void BUsun_KartaClick();
    void BPrintClick();
    void BPrint_2Click();
    void BPrint_3Click();

    TRejestr* Entry() const { return m_entry.get(); }
    bool AddMode() const { return m_profile != nullptr; }

    QLineEdit* E_Nr_Karty = nullptr;
    QDateEdit* DT_Zalozenia = nullptr;
    QLineEdit* E_Lokalizacja = nullptr;
    QLineEdit* E_Regon = nullptr;
    QPlainTextEdit* M_Charakter = nullptr;
    TDrawGridEx* DrawZatrudn = nullptr;
    TDrawGridEx* DrawKarty = nullptr;
    QPushButton* BAppend_Zatrud = nullptr;
    QPushButton* BEdit_Zatrud = nullptr;
    QPushButton* BUsun_Zatrud = nullptr;
    QPushButton* BPrint_2 = nullptr;
    QPushButton* BAppend_Karta = nullptr;
    QPushButton* BEdit_Karta = nullptr;
    QPushButton* BUsun_Karta = nullptr;
    QPushButton* BPrint_3 = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* BPrint = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    TView_RejestrAdd(QWidget* owner, TRejestr* entry, TNazwaOpis* profile);
    void buildUi();
    TZatrudnienie* currentEmployment() const;
    TKarta* currentCard() const;

    EditedRecord<TRejestr> m_entry;
    TNazwaOpis* m_profile = nullptr;
    bool m_cardsFilled = false;
    bool m_shown = false;
};

// Limits a memo to a number of characters; what goes past is cut as it is typed or pasted.
void LimitMemo(QPlainTextEdit* memo, int length);
