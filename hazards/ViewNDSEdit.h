#pragma once

#include "platform/gui/FormBase.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDrawGridEx;
class TNds;

// The editor of one limit-value entry; reports the edited entry to the list window by WindowMessage::LimitValues.
class TView_NDS_Edit : public FormBase {
    Q_OBJECT
public:
    // entry: the row's entry (mode 2) or null (mode 0, add: the entry is made on saving and
    // handed to the owner, which keeps it).
    TView_NDS_Edit(QWidget* owner, TNds* entry, int mode);

    // The units offered, in place of the built-in ones.
    void SetUnits(const QStringList& units);

    void CBJednostkaChange();
    void BSaveClick();

    TNds* Entry = nullptr;
    int Mode;

    QLineEdit* ENazwa = nullptr;
    QPlainTextEdit* MOpis = nullptr;
    QComboBox* CBJednostka = nullptr;
    TDrawGridEx* DrawJednostka = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* BClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void FormShow();

    bool m_filled = false;
};

// The text as the list file can hold it: every ";" a blank.
QString NdsFieldText(const QString& text);
