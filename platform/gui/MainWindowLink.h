#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QWidget;
class QMdiArea;

// What the work windows need of the main window, without knowing the shell that builds it. The
// main window is the top-level window named "ViewMain"; windows recognise it as their owner by
// that name. It installs the handlers below and keeps its own widgets in step with what they say.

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

// The current company, and what the company windows tell the main window about it. The main
// window installs it while it exists and answers by updating its own title, label and commands.
struct FirmLink {
    std::function<int()> currentId;
    // A company was chosen: its id, short name and method (0 Risk Score, 1 PN-N-18002).
    std::function<void(int id, const QString& name, int method)> chosen;
    // The current company's short name changed.
    std::function<void(const QString& name)> renamed;
    // The company choice closed, whether a company was chosen or not.
    std::function<void()> choiceClosed;
};
void setFirmLink(FirmLink link);
// The company chosen in the main window; -1 without a main window or a choice.
int currentFirmId();
void firmChosen(int id, const QString& name, int method);
void firmRenamed(const QString& name);
void firmChoiceClosed();
