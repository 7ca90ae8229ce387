#pragma once

#include "platform/gui/FormBase.h"

class QDateEdit;
class QPushButton;
class TOptions;
class TQRLabel;

// The small dialog that asks for the date printed on a report; it writes the chosen day into
// the caller's date value (days as the tables store them) on "Wybierz" only.
class TView_ChoiceDate : public FormBase {
    Q_OBJECT

public:
    TView_ChoiceDate(QWidget* owner, double* date);

    QDateEdit* DateTimePicker1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    double* m_date = nullptr;
};

// The program number written with a point after each of its first three digits that has a
// digit after it: 6100 gives 6.1.0.0, 12345 gives 1.2.3.45, 7 stays 7.
QString DottedProgramNumber(int programNumber);
// The footer line every report prints: the program's name and its dotted version.
QString PrintVersionText(int programNumber);
// The print-date rule of every report form: with WydrukData the label reads "Data wydruku : "
// and the date (today, or with Date_Kind 1 the date asked in TView_ChoiceDate, today when the
// dialog is cancelled) and prints; without it the label keeps its caption and does not print.
void ApplyPrintDate(TQRLabel* label, QWidget* owner, const TOptions& options);
// "Data wydruku : yyyy-mm-dd " of the date value.
QString PrintDateCaption(double date);
