/*
 * Checks that MDI frames share one set of title bar icons instead of each building its own. The
 * shared icons are installed in the application's style, so the test installs them twice, expects
 * the same style object, and then compares the actions of two frames pair by pair.
 */
#include "platform/gui/SharedIcons.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(SharedIcons, EveryFrameGetsTheSameTitleBarIconsFromTheSameStyle)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    installSharedTitleBarIcons(*app);
    QStyle* style = QApplication::style();
    installSharedTitleBarIcons(*app);
    EXPECT_EQ(QApplication::style(), style) << "installed twice";

    QMdiArea area;
    QMdiSubWindow* first = area.addSubWindow(new QWidget);
    QMdiSubWindow* second = area.addSubWindow(new QWidget);
    const auto firstActions = first->actions();
    const auto secondActions = second->actions();
    ASSERT_EQ(firstActions.size(), secondActions.size());
    int withIcons = 0;
    for (qsizetype i = 0; i < firstActions.size(); ++i) {
        SCOPED_TRACE(firstActions[i]->text().toStdString());
        // Equal cache keys mean the same icon data, not merely the same look. Two null icons would
        // match too, so withIcons counts the real ones.
        EXPECT_EQ(firstActions[i]->icon().cacheKey(), secondActions[i]->icon().cacheKey());
        withIcons += firstActions[i]->icon().isNull() ? 0 : 1;
    }
    EXPECT_GT(withIcons, 0) << "the frames have no icons to share";
    const QIcon close = style->standardIcon(QStyle::SP_TitleBarCloseButton);
    EXPECT_FALSE(close.pixmap(16, 16).isNull());
}
