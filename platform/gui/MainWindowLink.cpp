/*
 * Finds the main window by its object name and relays calls from the work windows to the handlers
 * installed here. A single LinkState holds those handlers and the count of command locks, so both
 * sides share it without knowing each other. A handler that is not set is skipped, and the call
 * then does nothing or returns a neutral value.
 */
#include "platform/gui/MainWindowLink.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>

namespace {

struct LinkState {
    int lockCount = 0;
    std::function<void(bool)> commandsHandler;
    std::function<void(QWidget*)> suggestionHandler;
    FirmLink firm;
};

LinkState& state()
{
    static LinkState link;
    return link;
}

} // namespace

QWidget* findMainWindow()
{
    // Every work window asks several times while it opens, and the list of top-level windows is
    // made from every widget of the program, so the last one found is kept while it still is it.
    static QPointer<QWidget> found;
    // The QPointer becomes null when the window is destroyed; the other two checks catch a window
    // that was renamed or given a parent since.
    if (found && found->isWindow() && isMainWindow(found))
        return found;
    found = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (isMainWindow(window)) {
            found = window;
            break;
        }
    }
    return found;
}

bool isMainWindow(const QWidget* widget)
{
    return widget && widget->objectName() == mainWindowName;
}

QMdiArea* mainMdiArea()
{
    QWidget* main = findMainWindow();
    return main ? main->findChild<QMdiArea*>() : nullptr;
}

QRect mainWorkArea()
{
    QWidget* main = findMainWindow();
    if (!main)
        return {};
    QMdiArea* mdi = mainMdiArea();
    // The panel lies on the MDI area; a search of the whole window would walk every menu first.
    QWidget* area = mdi ? mdi->viewport()->findChild<QWidget*>(mainWorkPanelName, Qt::FindDirectChildrenOnly) : nullptr;
    // Reached without an MDI area too, or when the panel is not a direct child of its viewport.
    if (!area)
        area = main->findChild<QWidget*>(mainWorkPanelName);
    if (!area)
        area = mdi ? mdi->viewport() : main;
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

void setMainCommandsHandler(std::function<void(bool)> handler)
{
    state().commandsHandler = std::move(handler);
}

void EnableMainCommands(bool enable)
{
    LinkState& link = state();
    // The count changes before the handler runs, so a handler that reads mainCommandLockCount()
    // sees the new value. With two locks held, one unlock calls it with true while the count is
    // still 1.
    if (enable)
        dropMainCommandLock();
    else
        ++link.lockCount;
    if (link.commandsHandler)
        link.commandsHandler(enable);
}

void dropMainCommandLock()
{
    LinkState& link = state();
    // The count stops at zero, so a surplus unlock cannot cancel a later lock.
    if (link.lockCount > 0)
        --link.lockCount;
}

int mainCommandLockCount()
{
    return state().lockCount;
}

void setSuggestionHandler(std::function<void(QWidget*)> handler)
{
    state().suggestionHandler = std::move(handler);
}

bool requestSuggestion(QWidget* window)
{
    if (!state().suggestionHandler)
        return false;
    state().suggestionHandler(window);
    return true;
}

void setFirmLink(FirmLink link)
{
    state().firm = std::move(link);
}

int currentFirmId()
{
    const FirmLink& firm = state().firm;
    return firm.currentId ? firm.currentId() : -1;
}

void firmChosen(int id, const QString& name, int method)
{
    if (const FirmLink& firm = state().firm; firm.chosen)
        firm.chosen(id, name, method);
}

void firmRenamed(const QString& name)
{
    if (const FirmLink& firm = state().firm; firm.renamed)
        firm.renamed(name);
}

void firmChoiceClosed()
{
    if (const FirmLink& firm = state().firm; firm.choiceClosed)
        firm.choiceClosed();
}
