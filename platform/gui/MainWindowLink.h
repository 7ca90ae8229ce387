#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QWidget;
class QMdiArea;

// What the work windows need of the main window before and apart from the shell that builds it.
// The main window is the top-level window named "ViewMain"; windows recognise it as their owner
// by that name.

inline const QString mainWindowName = QStringLiteral("ViewMain");
// The main window's start panel, which fills its work area.
inline const QString mainWorkPanelName = QStringLiteral("Miara");

// The main window, or null while there is none.
QWidget* findMainWindow();
bool isMainWindow(const QWidget* widget);
// The MDI area of the main window, or null.
QMdiArea* mainMdiArea();
// The main window's work area in screen coordinates: its panel "Miara", else its MDI area, else
// its client area; empty without a main window.
QRect mainWorkArea();

// The nested lock of the main menus and toolbar. Every window owned by the main window raises it
// while open. The count is kept here; the main window installs a handler that greys or enables its
// commands and is told every change (false: one more lock, true: one less).
void setMainCommandsHandler(std::function<void(bool enable)> handler);
void EnableMainCommands(bool enable);
int mainCommandLockCount();
// One lock less without telling the handler: for a window whose main window is being destroyed.
void dropMainCommandLock();

// The suggestion editor about a window, which the main window opens ("Dodaj sugestię").
void setSuggestionHandler(std::function<void(QWidget* window)> handler);
// False when no main window has installed a handler.
bool requestSuggestion(QWidget* window);
