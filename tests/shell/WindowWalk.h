#pragma once

#include "platform/gui/FormBase.h"
#include "tests/support/GuiTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Walks commands as a user meets them: what a command opens is caught, whether it shows itself
// without waiting, modally or as a preview that waits in its own loop, and closed again.
namespace window_walk {

struct Opened {
    QString windowClass;
    QString caption;
};

// Told of every window the walk meets, while it is open and shown; nothing by default.
inline std::function<void(QWidget*)>& windowObserver()
{
    static std::function<void(QWidget*)> observer;
    return observer;
}

inline void observe(QWidget* window)
{
    if (windowObserver())
        windowObserver()(window);
}

// The windows open now: the work windows (inside the MDI area too) and other top-level windows.
inline QList<QWidget*> openWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->isVisible() || qobject_cast<QMenu*>(widget))
            continue;
        const bool toolTip = widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup;
        if (qobject_cast<FormBase*>(widget) || (widget->isWindow() && !toolTip && widget->objectName() != "ViewMain"))
            windows.append(widget);
    }
    return windows;
}

// Brings forward the tab or stacked page that holds the control, as the user turns to it.
inline void reveal(QWidget* control)
{
    for (QWidget* page = control; page && !page->isWindow(); page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
    gui_testing::processEvents();
}

inline void closeWindow(QWidget* window)
{
    QPointer<QWidget> open(window);
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal())
        dialog->reject();
    else
        window->close();
    gui_testing::processEvents();
    if (open && open->isVisible())
        ADD_FAILURE() << "Window " << open->metaObject()->className() << " [" << open->windowTitle().toStdString()
                      << "] did not close";
}

// Runs the command and answers every window it opened, in the order they came, each closed again
// (newest first). A window shown while the command still runs (a modal dialog, a preview) is
// closed at once, so that the command returns.
inline QList<Opened> runAndClose(const std::function<void()>& command)
{
    QList<QWidget*> before = openWindows();
    QList<Opened> opened;
    QList<QPointer<QWidget>> fresh;
    auto look = [&](bool running) {
        for (QWidget* window : openWindows()) {
            if (before.contains(window))
                continue;
            before.append(window);
            opened.append({window->metaObject()->className(), window->windowTitle()});
            observe(window);
            if (running)
                QTimer::singleShot(0, window, [window] { closeWindow(window); });
            else
                fresh.prepend(window);
        }
    };
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { look(true); });
    timer.start();
    command();
    timer.stop();
    gui_testing::processEvents();
    look(false);
    for (const QPointer<QWidget>& window : fresh)
        if (window && window->isVisible())
            closeWindow(window);
    gui_testing::processEvents();
    return opened;
}

inline std::string describe(const QList<Opened>& opened)
{
    QStringList names;
    for (const Opened& window : opened)
        names.append(window.windowClass + " [" + window.caption + "]");
    return names.join(", ").toStdString();
}

// The first window the command opened is of the class and its caption holds the text.
inline void expectOpened(const QList<Opened>& opened, const QString& windowClass, const QString& caption)
{
    if (windowClass.isEmpty()) {
        EXPECT_TRUE(opened.isEmpty()) << "opened " << describe(opened);
        return;
    }
    ASSERT_FALSE(opened.isEmpty()) << "opened nothing, expected " << windowClass.toStdString();
    EXPECT_EQ(opened.first().windowClass.toStdString(), windowClass.toStdString()) << describe(opened);
    EXPECT_TRUE(opened.first().caption.contains(caption))
        << "caption [" << opened.first().caption.toStdString() << "] lacks [" << caption.toStdString() << "]";
}

} // namespace window_walk
