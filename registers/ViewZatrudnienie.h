#pragma once

#include "data/Rejestr.h"
#include "platform/gui/FormBase.h"
#include "registers/RegisterRecords.h"

class QLabel;
class QPushButton;
class TDrawGridEx;

// The yearly figures of one employment record of a register entry.
class TView_Zatrudnienie : public FormBase {
    Q_OBJECT
public:
    // Add mode: a new record of four empty years for the entry.
    TView_Zatrudnienie(QWidget* owner, TRejestr* entry);
    // Edit mode: the entry's record, changed in place.
    TView_Zatrudnienie(QWidget* owner, TZatrudnienie* employment);
    ~TView_Zatrudnienie() override;

    void YearChanged(int code);
    void ShowYears();
    void NotifyOwner();
    void BEditClick();
    void BSaveClick();
    void BPrintClick();

    TZatrudnienie* Record() const { return m_record.get(); }

    QLabel* Label7 = nullptr;
    TDrawGridEx* DrawZatrud = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BPrint = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    TView_Zatrudnienie(QWidget* owner, TRejestr* entry, TZatrudnienie* employment);
    void buildUi();

    EditedRecord<TZatrudnienie> m_record;
    TRejestr* m_entry = nullptr;
    bool m_shown = false;
};
