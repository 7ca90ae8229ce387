/*
 * Compares widgets made by the control helpers with the same widgets put together from plain Qt
 * parts. rowOf() makes a window with loose buttons, one of the two layOut functions arranges them,
 * and geometryOf() then shows the window and reads where they ended up. The layout must be in
 * place before geometryOf(), and the compared rows get the same buttons and width, so that
 * differences come from the layout alone.
 */
#include "platform/gui/Controls.h"

#include "tests/support/GuiTesting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The window owns the buttons as their parent; the vectors just point at them and are valid as
// long as the window lives.
struct Row {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<QPushButton*> left, right;
};

Row rowOf(int leftCount, int rightCount)
{
    Row row;
    for (int i = 0; i < leftCount; ++i)
        row.left.push_back(namedButton(row.window.get(), QString("L%1").arg(i), "Dodaj sugestię"));
    for (int i = 0; i < rightCount; ++i)
        row.right.push_back(namedButton(row.window.get(), QString("R%1").arg(i), "Zapisz i zamknij"));
    return row;
}

// The rows the windows built by hand before, with the stretch factor some of them gave.
void layOutByHand(Row& row, int stretch)
{
    // Has no parent yet; addLayout() below hands it to the window's layout, which then owns it.
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : row.left)
        buttons->addWidget(button);
    buttons->addStretch(stretch);
    for (QPushButton* button : row.right)
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(row.window.get());
    layout->addLayout(buttons);
}

void layOutByHelper(Row& row)
{
    QHBoxLayout* buttons = nullptr;
    // Packs both counts into one number: 1 left and 2 right give 12, 3 left and 1 right give 31.
    // Anything else is laid out as a single left button, so a new combination needs its own case
    // here.
    switch (row.left.size() * 10 + row.right.size()) {
    case 12: buttons = buttonRow({row.left[0]}, {row.right[0], row.right[1]}); break;
    case 31: buttons = buttonRow({row.left[0], row.left[1], row.left[2]}, {row.right[0]}); break;
    default: buttons = buttonRow({row.left[0]}, {}); break;
    }
    auto* layout = new QVBoxLayout(row.window.get());
    layout->addLayout(buttons);
}

std::vector<QRect> geometryOf(const Row& row, int width)
{
    row.window->resize(width, 60);
    gui_testing::showWindow(row.window.get());
    std::vector<QRect> rects;
    // Left buttons come first, so for a row of 1 and 2 the left button is rects[0] and the right
    // ones are rects[1] and rects[2].
    for (const auto* side : {&row.left, &row.right})
        for (const QPushButton* button : *side)
            rects.push_back(button->geometry());
    return rects;
}

} // namespace

TEST(ButtonRow, LaysOutButtonsAsTheHandBuiltRowsDid)
{
    const struct {
        int left, right, width;
    } cases[] = {{1, 2, 640}, {3, 1, 900}, {1, 0, 300}, {1, 2, 200}};
    for (const auto& c : cases) {
        // The helper takes no stretch factor, so its one result has to equal the hand-built row
        // with factor 0 as well as with 1.
        for (int stretch : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << c.left << " left, " << c.right << " right, " << c.width << " wide, stretch " << stretch);
            Row byHand = rowOf(c.left, c.right);
            layOutByHand(byHand, stretch);
            Row byHelper = rowOf(c.left, c.right);
            layOutByHelper(byHelper);
            EXPECT_EQ(geometryOf(byHelper, c.width), geometryOf(byHand, c.width));
        }
    }
}

TEST(ButtonRow, KeepsLeftButtonsAtTheLeftEdgeAndRightButtonsAtTheRightEdge)
{
    Row row = rowOf(1, 2);
    layOutByHelper(row);
    const std::vector<QRect> rects = geometryOf(row, 640);
    const int margin = row.window->layout()->contentsMargins().left();
    EXPECT_EQ(rects[0].left(), margin);
    // QRect::right() is the last column inside the rectangle. In a window 640 wide that is 639
    // less the margin.
    EXPECT_EQ(rects[2].right(), 640 - 1 - row.window->layout()->contentsMargins().right());
    EXPECT_LT(rects[1].left(), rects[2].left());
    EXPECT_GT(rects[1].left() - rects[0].right(), 100) << "the stretch stands between the two sides";
}

TEST(NoteLabel, AnswersEachWidthAsAWrappedLabelDoesAndAgainAfterItsFontChanges)
{
    const QString text = QStringLiteral("Suma udziałów MOP dla jednego PZP powinna być równa 100%.");
    QWidget window;
    QLabel* note = noteLabel(&window, text);
    QLabel plain(text);
    plain.setWordWrap(true);
    EXPECT_TRUE(note->wordWrap());
    // 120 comes back after two other widths, so a height remembered for the wrong width would
    // show.
    for (int width : {40, 120, 400, 120}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(note->heightForWidth(width), plain.heightForWidth(width));
    }
    QFont larger = note->font();
    // The larger font needs more height at the same width, so the answer given for 120 before the
    // change is no longer right.
    larger.setPointSize(larger.pointSize() * 3);
    note->setFont(larger);
    plain.setFont(larger);
    EXPECT_EQ(note->heightForWidth(120), plain.heightForWidth(120));
}
