/*
 * Makes and shows a window; under Named an exception from create reaches the caller, otherwise a
 * fixed error box replaces it.
 */
#include "platform/gui/WindowOpening.h"

#include "platform/gui/MessageBoxes.h"

#include <QWidget>

void openWindow(QWidget* owner, const std::function<QWidget*()>& create, FailureBox box)
{
    if (box == FailureBox::Named) {
        create()->show();
        return;
    }
    try {
        create()->show();
    } catch (...) {
        messageBox("Błąd", "Błąd", MsgButtons::Ok, MsgIcon::None, owner);
    }
}
