/*
 * Checks widgetLook(), which sums up how a widget and its children would be drawn so that two
 * states can be compared. Equal states must give equal looks, and a change of text, state, size,
 * colour, font, style sheet or picture must give a different one. What a hidden child holds must
 * not count, though hiding or showing a child must.
 */
#include "platform/gui/WidgetLook.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

// A panel like the main window's start panel: labels, a picture, a check box and a memo.
struct Panel {
    // All children belong to widget, which deletes them; the pointers below are only for the tests
    // to reach them.
    Panel()
    {
        auto* layout = new QVBoxLayout(&widget);
        name = new QLabel("Zakład", &widget);
        picture = new QLabel(&widget);
        QPixmap image(8, 8);
        image.fill(Qt::green);
        picture->setPixmap(image);
        check = new QCheckBox("Risk Score", &widget);
        memo = new QPlainTextEdit("Aby znaleźć przykładowe karty", &widget);
        hidden = new QLabel("ukryta", &widget);
        // Hidden explicitly, so it stays hidden whatever happens to the panel, and its text can
        // change without being seen.
        hidden->hide();
        for (QWidget* child : std::initializer_list<QWidget*>{name, picture, check, memo, hidden})
            layout->addWidget(child);
        widget.resize(300, 200);
    }

    QWidget widget;
    QLabel* name;
    QLabel* picture;
    QCheckBox* check;
    QPlainTextEdit* memo;
    QLabel* hidden;
};

} // namespace

TEST(WidgetLook, SameLookIsEqual)
{
    Panel panel;
    // The look is taken twice from an untouched panel, so it may not contain anything that differs
    // from call to call.
    EXPECT_EQ(widgetLook(panel.widget), widgetLook(panel.widget));
    // What a hidden child holds is not drawn.
    const WidgetLook before = widgetLook(panel.widget);
    panel.hidden->setText("inna");
    EXPECT_EQ(widgetLook(panel.widget), before);
}

TEST(WidgetLook, EveryVisibleChangeMakesADifferentLook)
{
    // The panel is never shown, so isVisible() is false for all its children. The two cases that
    // hide and show a label can differ only if the look goes by the child's own hidden state.
    const struct {
        const char* change;
        std::function<void(Panel&)> apply;
    } cases[] = {
        {"label text", [](Panel& p) { p.name->setText("Inny zakład"); }},
        {"label disabled", [](Panel& p) { p.name->setEnabled(false); }},
        {"label hidden", [](Panel& p) { p.name->hide(); }},
        {"hidden child shown", [](Panel& p) { p.hidden->show(); }},
        {"panel resized", [](Panel& p) { p.widget.resize(320, 200); }},
        {"label colour",
         [](Panel& p) {
             // A widget's palette and font cannot be edited in place: each case changes a copy and
             // sets it back.
             QPalette palette = p.name->palette();
             palette.setColor(QPalette::WindowText, Qt::red);
             p.name->setPalette(palette);
         }},
        {"label bold",
         [](Panel& p) {
             QFont font = p.name->font();
             font.setBold(true);
             p.name->setFont(font);
         }},
        {"label style sheet", [](Panel& p) { p.name->setStyleSheet("color: green;"); }},
        {"other picture",
         [](Panel& p) {
             // Same size as the first picture and different only in colour, so the look must
             // depend on the pixels or on the identity of the pixmap, not on its measurements.
             QPixmap image(8, 8);
             image.fill(Qt::red);
             p.picture->setPixmap(image);
         }},
        {"box checked", [](Panel& p) { p.check->setChecked(true); }},
        {"memo text", [](Panel& p) { p.memo->setPlainText("Inny tekst"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A new panel for every case, so that one change cannot hide the effect of another.
        Panel panel;
        const WidgetLook before = widgetLook(panel.widget);
        c.apply(panel);
        EXPECT_NE(widgetLook(panel.widget), before);
    }
}
