#pragma once

#include "tests/support/GuiTesting.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

// What a window drawn for the user must show: the window itself with its caption, and each of
// the named controls shown inside it with a size of its own.
inline void expectShown(QWidget* window, const QString& caption, const QStringList& controls)
{
    ASSERT_NE(window, nullptr) << caption.toStdString();
    SCOPED_TRACE(caption.toStdString());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), caption);
    for (const QString& name : controls) {
        auto* control = window->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_TRUE(control->isVisible()) << name.toStdString();
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_FALSE(place.isEmpty()) << name.toStdString();
        EXPECT_TRUE(window->rect().contains(place)) << name.toStdString() << " lies outside the window";
    }
}

// A picture of the widget saved at path that is more than a blank: it has several colours.
inline void expectPicture(QWidget* widget, const QString& path)
{
    const QImage picture(gui_testing::saveScreenshot(widget, path));
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 3) << path.toStdString() << " is blank";
}
