#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;

// While it lives, the menu bar lays out its titles once, at the end, instead of after every
// action that changes: each change measures every title anew, which made enabling the menus
// cost more than opening a window. Native menu bars copy each changed action, so they are left
// alone.
class MenuBarBatch : public QObject {
public:
    explicit MenuBarBatch(QMenuBar* bar);
    ~MenuBarBatch() override;
    MenuBarBatch(const MenuBarBatch&) = delete;
    MenuBarBatch& operator=(const MenuBarBatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_changed;
};
