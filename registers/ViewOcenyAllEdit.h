#pragma once

#include "platform/gui/FormBase.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TOcenyPlan_4;
class TView_OcenyAll;

// The four dates of one profile's plan; "Zapisz" stores them into the list's plan only.
class TView_OcenyAllEdit : public FormBase {
    Q_OBJECT
public:
    TView_OcenyAllEdit(TView_OcenyAll* owner, TOcenyPlan_4* plan);

    void ShowDates();
    void StoreDates();
    void BSaveClick();
    void BCancelClick();

    QLabel* LProfil = nullptr;
    QDateEdit* Data_1 = nullptr;
    QDateEdit* Data_2 = nullptr;
    QDateEdit* Data_3 = nullptr;
    QDateEdit* Data_4 = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BSave = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QDateEdit* picker(int index) const;

    TView_OcenyAll* m_list = nullptr;
    TOcenyPlan_4* m_plan;
    bool m_shown = false;
};

// A date picker that keeps whole days and shows an unset day (0 or below) as such.
QDateEdit* MakeDayPicker(QWidget* parent, const QString& name);
void SetPickerDay(QDateEdit* picker, double value);
// The day of the picker; 0 for an untouched unset day.
double PickerDay(const QDateEdit* picker);
