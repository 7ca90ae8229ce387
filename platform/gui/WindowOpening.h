#pragma once

#include <functional>

class QWidget;

// How a window that cannot be made is told: the plain error box, or by the failure itself, passed
// on to the command's guard, whose box names what failed.
enum class FailureBox { Plain, Named };

// Makes a window by create and shows it; a window that cannot be made shows the failure box over
// owner instead.
void openWindow(QWidget* owner, const std::function<QWidget*()>& create, FailureBox box = FailureBox::Plain);
