#pragma once

#include "platform/gui/DrawGrid.h"
#include "tests/support/GuiTesting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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

// The number of colours in the rectangle of the picture, sampled every step pixels.
inline int colourCount(const QImage& picture, const QRect& rect, int step = 1)
{
    QSet<QRgb> colours;
    const QRect inside = rect & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += step) {
        for (int x = inside.left(); x <= inside.right(); x += step)
            colours.insert(picture.pixel(x, y));
    }
    return int(colours.size());
}

// Where the widget lies in a picture of window.
inline QRect placeIn(const QWidget* window, const QWidget* widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Whether the rectangle of the picture holds a pixel of the colour, give or take the smoothed edges
// of text.
inline bool holdsColour(const QImage& picture, const QRect& rect, const QColor& colour)
{
    const QRect inside = rect & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= 40 && std::abs(pixel.green() - colour.green()) <= 40
                && std::abs(pixel.blue() - colour.blue()) <= 40)
                return true;
        }
    }
    return false;
}

// A picture of the widget saved at path that is more than a blank: it has several colours.
inline QImage expectPicture(QWidget* widget, const QString& path)
{
    // Grids grow their rows to their texts as they paint; the picture shows the second paint.
    widget->grab();
    gui_testing::processEvents();
    const QImage picture(gui_testing::saveScreenshot(widget, path));
    EXPECT_FALSE(picture.isNull()) << path.toStdString();
    EXPECT_GT(colourCount(picture, picture.rect(), 3), 3) << path.toStdString() << " is blank";
    return picture;
}

// Where a grid cell lies in a picture of window; empty when it is out of view.
inline QRect cellIn(const QWidget* window, const DrawGrid* grid, int col, int row)
{
    const QRect cell = grid->cellRect(col, row);
    return cell.isEmpty() ? cell : cell.translated(grid->viewport()->mapTo(window, QPoint(0, 0)));
}

// A grid cell in a picture of window: in view, inside the grid's viewport, and holding more than its
// background (text, a mark or an image), its grid lines left aside.
inline void expectCellDrawn(const QImage& picture, const QWidget* window, const DrawGrid* grid, int col, int row)
{
    SCOPED_TRACE(QString("%1 cell %2,%3").arg(grid->objectName()).arg(col).arg(row).toStdString());
    const QRect cell = grid->cellRect(col, row);
    ASSERT_FALSE(cell.isEmpty()) << "the cell is out of view";
    EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "the cell is cut by the grid's edge";
    EXPECT_GT(colourCount(picture, cellIn(window, grid, col, row).adjusted(1, 1, -2, -2)), 1) << "the cell is blank";
}

// The texts a user reads in the window: its visible labels, buttons, fields, lists, frames, tabs
// and editors.
inline QStringList shownTexts(QWidget* window)
{
    QStringList texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << QString(button->text()).remove(QLatin1Char('&'));
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            texts << line->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            texts << combo->currentText();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            texts << frame->title();
        else if (auto* edit = qobject_cast<QTextEdit*>(widget))
            texts << edit->toPlainText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            texts << plain->toPlainText();
        else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << QString(tabs->tabText(i)).remove(QLatin1Char('&'));
        }
    }
    return texts;
}

// Each of the texts is read somewhere in the window, whole or as part of a longer one.
inline void expectTextsShown(QWidget* window, const QStringList& texts)
{
    const QStringList shown = shownTexts(window);
    for (const QString& text : texts) {
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const QString& s) { return s.contains(text); });
        EXPECT_TRUE(found) << window->metaObject()->className() << " does not show \"" << text.toStdString() << "\"";
    }
}
