#pragma once

#include "components/DrawGridEx.h"
#include "components/DrawGridPro.h"
#include "platform/gui/FormBase.h"
#include "platform/gui/ImageList.h"
#include "tests/support/DrawnWindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>

// What a user sees of a window's layout: a work window inside its MDI frame, every button whole
// inside its window and clear of the others, its caption whole, every grid title whole and the
// grid's columns inside the grid. Each fault is one line naming the window and the control.
namespace window_layout {

inline QString where(const QWidget* window, const QWidget* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return QString("%1 [%2] %3 %4 \"%5\"")
        .arg(window->metaObject()->className(), window->windowTitle(), control->metaObject()->className(),
             control->objectName(), button ? button->text() : QString());
}

// The controls of Qt's own compound widgets place their parts themselves.
inline bool partOfCompound(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QTabBar*>(up) || qobject_cast<const QToolBar*>(up) || qobject_cast<const QComboBox*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QScrollBar*>(up)
            || qobject_cast<const QMdiSubWindow*>(up))
            return true;
    }
    return false;
}

// The part of the control a user sees: its rectangle cut by each parent up to the window, or up to
// a scroll area, whose contents are meant to be scrolled to.
inline QRect seenRect(const QWidget* control, const QWidget* window)
{
    QRect rect(control->mapTo(window, QPoint(0, 0)), control->size());
    for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        rect &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
        if (up == window || qobject_cast<const QAbstractScrollArea*>(up->parentWidget()))
            break;
    }
    return rect;
}

inline QString shownText(const QAbstractButton* button)
{
    QString text = button->text();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The room the style gives a push button's, a check box's or a radio button's caption, and what
// the caption needs; 0 and 0 for other buttons.
inline std::pair<int, int> captionRoom(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    int need = button->fontMetrics().horizontalAdvance(shownText(button));
    QStyle::SubElement element;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        element = QStyle::SE_PushButtonContents;
        if (!push->icon().isNull())
            need += push->iconSize().width() + 4;
    } else if (qobject_cast<QCheckBox*>(button)) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<QRadioButton*>(button)) {
        element = QStyle::SE_RadioButtonContents;
    } else {
        return {0, 0};
    }
    return {button->style()->subElementRect(element, &option, button).width(), need};
}

inline QList<QAbstractButton*> shownButtons(QWidget* window)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->window() == window->window() && !partOfCompound(button, window))
            buttons.append(button);
    }
    return buttons;
}

inline void buttonFaults(QWidget* window, QStringList& faults)
{
    const QList<QAbstractButton*> buttons = shownButtons(window);
    QList<QRect> rects;
    for (QAbstractButton* button : buttons) {
        const QRect whole(button->mapTo(window, QPoint(0, 0)), button->size());
        if (seenRect(button, window) != whole)
            faults << where(window, button) + " leaves its window or its panel";
        const auto [room, need] = captionRoom(button);
        if (!shownText(button).isEmpty() && room < need)
            faults << where(window, button) + QString(" is cut off (%1 of %2 pixels)").arg(room).arg(need);
        rects.append(whole);
    }
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        for (qsizetype j = i + 1; j < buttons.size(); ++j) {
            if (!buttons[i]->isAncestorOf(buttons[j]) && !buttons[j]->isAncestorOf(buttons[i])
                && rects[i].intersects(rects[j]))
                faults << where(window, buttons[i]) + " overlaps " + where(window, buttons[j]);
        }
    }
}

// Titles are framed and painted 2 pixels inside the frame; a wrapped title (one not held to a
// single line) breaks between words.
inline void gridFaults(const QWidget* window, TDrawGridEx* grid, QStringList& faults)
{
    int total = 0;
    for (int col = 0; col < grid->colCount(); ++col) {
        const int width = grid->colWidth(col);
        if (width <= 0)
            continue;
        total += width + grid->gridLineWidth();
        for (int row = 0; row < grid->FixedRows(); ++row) {
            const TCell* cell = grid->FGetCell(col, row);
            if (!cell || cell->Text.isEmpty() || cell->ColSpan != 1 || cell->TextDecode)
                continue;
            int room = width - 4;
            if (grid->Images() && cell->ImageIndex >= 0)
                room -= grid->Images()->width();
            const QFontMetrics metrics(cell->Font);
            const bool wrapped = (cell->Format & DT_WORDBREAK) && !(cell->Format & DT_SINGLELINE);
            const QStringList words = wrapped ? cell->Text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)
                                              : QStringList{cell->Text.simplified()};
            for (const QString& word : words) {
                if (metrics.horizontalAdvance(word) > room)
                    faults << where(window, grid) + " title \"" + cell->Text + "\" is cut off";
            }
        }
    }
    if (total > grid->viewport()->width() + grid->gridLineWidth())
        faults << where(window, grid) + " has columns behind its edge or its scroll bar";
}

// The titles of a register grid break between words; no word is wider than its column, and the
// columns fill the grid rather than leave its right part empty.
inline void gridProFaults(const QWidget* window, TDrawGridPro* grid, QStringList& faults)
{
    int total = 0;
    for (int col = 0; col < grid->ColCount(); ++col) {
        const int width = grid->colWidth(col);
        total += width + grid->gridLineWidth();
        for (int row = 0; row < grid->FixedRows(); ++row) {
            const TDrawGridPro::TCellEx* cell = grid->FGetCellEx(col, row);
            const QFontMetrics metrics(cell->Font);
            for (const QString& word : cell->Text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
                if (metrics.horizontalAdvance(word) > width - 4)
                    faults << where(window, grid) + " title \"" + cell->Text + "\" is cut off";
            }
        }
    }
    // Its many columns may run behind the edge and scroll.
    if (total < grid->viewport()->width() * 9 / 10)
        faults << where(window, grid) + " leaves a tenth of its width empty";
}

// A one-line label shows its text whole: the text fits inside the label's frame and margin, and no
// parent cuts the label.
inline void labelFaults(QWidget* window, QStringList& faults)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!label->isVisible() || label->window() != window->window() || partOfCompound(label, window)
            || text.isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            continue;
        const QString name =
            QString("%1 [%2] label %3 \"%4\"")
                .arg(window->metaObject()->className(), window->windowTitle(), label->objectName(), text);
        const QRect whole(label->mapTo(window, QPoint(0, 0)), label->size());
        if (seenRect(label, window) != whole)
            faults << name + " leaves its window or its panel";
        int need = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            need = std::max(need, label->fontMetrics().horizontalAdvance(line));
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
        if (room < need)
            faults << name + QString(" is cut off (%1 of %2 pixels)").arg(room).arg(need);
    }
}

inline QStringList layoutFaults(QWidget* window)
{
    QStringList faults;
    // Qt's own dialogs are Qt's business.
    if (!QByteArray(window->metaObject()->className()).startsWith('T') || !window->isVisible())
        return faults;
    if (auto* form = qobject_cast<FormBase*>(window); form && form->kind() == FormKind::MdiChild && form->subWindow()) {
        if (form->isWindow())
            faults << QString(window->metaObject()->className()) + " floats outside its frame";
    }
    buttonFaults(window, faults);
    for (TDrawGridEx* grid : window->findChildren<TDrawGridEx*>()) {
        if (grid->isVisible())
            gridFaults(window, grid, faults);
    }
    for (TDrawGridPro* grid : window->findChildren<TDrawGridPro*>()) {
        if (grid->isVisible())
            gridProFaults(window, grid, faults);
    }
    return faults;
}

// A picture of the window saved at path, as a user sees it: more than a blank, every control and
// every one-line label whole, and each of the texts read in it.
inline QImage expectDrawn(QWidget* window, const QString& path, const QStringList& texts)
{
    SCOPED_TRACE(path.toStdString());
    gui_testing::processEvents();
    const QImage picture = expectPicture(window, path);
    QStringList faults = layoutFaults(window);
    labelFaults(window, faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    expectTextsShown(window, texts);
    return picture;
}

} // namespace window_layout
