#include "platform/gui/MenuBarBatch.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QMenuBar>

MenuBarBatch::MenuBarBatch(QMenuBar* bar)
{
    if (bar && !bar->isNativeMenuBar()) {
        m_bar = bar;
        bar->installEventFilter(this);
    }
}

MenuBarBatch::~MenuBarBatch()
{
    if (!m_bar)
        return;
    m_bar->removeEventFilter(this);
    // The bar lays out all its titles on any change, so one change stands for them all.
    if (m_changed) {
        QActionEvent changed(QEvent::ActionChanged, m_changed);
        QCoreApplication::sendEvent(m_bar, &changed);
    }
}

bool MenuBarBatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::ActionChanged) {
        m_changed = static_cast<QActionEvent*>(event)->action();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
