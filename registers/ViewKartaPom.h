#pragma once

#include "data/Rejestr.h"
#include "platform/gui/FormBase.h"
#include "registers/RegisterRecords.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDrawGridEx;

// One measurement card of a register entry: its factor, kind and measurements.
class TView_KartaPom : public FormBase {
    Q_OBJECT
public:
    // Add mode: a new card of four empty measurements for the entry.
    TView_KartaPom(QWidget* owner, TRejestr* entry);
    // Edit mode: the entry's card, changed in place.
    TView_KartaPom(QWidget* owner, TKarta* card);
    ~TView_KartaPom() override;

    void MeasurementChanged(int code);
    void ShowCard();
    void StoreCard(bool notify);
    void CB_TypSelect(int index);
    void BEditClick();
    void BSaveClick();
    void BPrintClick();

    TKarta* Card() const { return m_card.get(); }

    QLabel* Label3 = nullptr;
    QLineEdit* E_Kod = nullptr;
    QComboBox* CB_Typ = nullptr;
    TDrawGridEx* DrawKarta = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BPrint = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    TView_KartaPom(QWidget* owner, TRejestr* entry, TKarta* card);
    void buildUi();

    EditedRecord<TKarta> m_card;
    TRejestr* m_entry = nullptr;
    bool m_shown = false;
};
