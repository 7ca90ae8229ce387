#pragma once

#include "platform/gui/FormBase.h"

#include <QStringList>

class QListWidget;
class QPushButton;

// The date and time formats offered for insertion into the requirements.
QStringList RequirementDateFormats();

// Chooses a date or time format and inserts the present moment so formatted into the editor
// that opened it.
class TViewEdytorWymaganiaFormatDate : public FormBase {
    Q_OBJECT
public:
    explicit TViewEdytorWymaganiaFormatDate(QWidget* owner);

    void BitBtn1Click();

    QStringList Formats;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};
