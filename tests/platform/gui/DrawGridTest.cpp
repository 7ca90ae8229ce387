/*
 * Drives a grid through mouse, key, wheel and paint events and checks its geometry, selection,
 * scrolling, editing and error reports. The fixture's grid has 4 columns and 30 rows, with row 0
 * and column 0 fixed as titles. Cells are 60 by 18 with a one-pixel line after them, so columns
 * repeat every 61 pixels and rows every 19, which explains most of the numbers below. TextGrid
 * adds switches that make it refuse or swallow input, and records of what it was asked to do.
 */
#include "TextGrid.h"

#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "tests/support/GuiTesting.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Google Test builds a new fixture for each test, so a test may change counts, options or texts
// without affecting the next.
class DrawGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        grid.setFont(mappedFont("Arial", 8));
        grid.resize(300, 200);
        grid.setColCount(4);
        grid.setRowCount(30);
        grid.setDefaultColWidth(60);
        grid.setDefaultRowHeight(18);
        grid.setText(1, 0, "Nazwa");
        for (int row = 1; row < 30; ++row)
            grid.setText(1, row, QString("Źródło %1").arg(row));
        gui_testing::showWindow(&grid);
    }

    // Any dark pixel inside the cell's rectangle.
    bool cellHasInk(const QImage& image, int col, int row) const
    {
        // cellRect() counts from the viewport, while the image is of the whole grid with its
        // frame, hence the shift by the viewport's position.
        const QRect rect = grid.cellRect(col, row).translated(grid.viewport()->pos());
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
        return false;
    }

    TextGrid grid;
};

} // namespace

TEST_F(DrawGridTest, PaintsEveryVisibleCellWithItsText)
{
    const QImage image = grid.grab().toImage();
    EXPECT_TRUE(cellHasInk(image, 1, 0));
    EXPECT_TRUE(cellHasInk(image, 1, 1));
    // This cell has no text, so dark pixels here would have come from a neighbour or from the
    // painting around it.
    EXPECT_FALSE(cellHasInk(image, 2, 1));
    const QPoint inTitle = grid.cellRect(2, 0).center() + grid.viewport()->pos();
    EXPECT_EQ(QColor(image.pixel(inTitle)), colours::moneyGreen);
    // Fixed cells come first, then the data cells row by row.
    ASSERT_FALSE(grid.painted.isEmpty());
    EXPECT_EQ(grid.painted.first(), QPoint(0, 0));
    const qsizetype firstData = grid.painted.indexOf(QPoint(1, 1));
    // (3, 0) is the last title cell. It has to be painted before (1, 1), the first data cell,
    // which in turn comes before (2, 1) to its right.
    EXPECT_GT(firstData, grid.painted.indexOf(QPoint(3, 0)));
    EXPECT_LT(firstData, grid.painted.indexOf(QPoint(2, 1)));
}

TEST_F(DrawGridTest, CellGeometryAndHitTestingAgree)
{
    EXPECT_EQ(grid.cellRect(0, 0), QRect(0, 0, 60, 18));
    // Column 2 starts after two columns of 60 and their lines, at 122; row 1 starts at 18 + 1 =
    // 19. The size leaves out the line itself.
    EXPECT_EQ(grid.cellRect(2, 1), QRect(122, 19, 60, 18));
    struct Case {
        QPoint pos;
        int col;
        int row;
    };
    const QList<Case> cases{
        {{0, 0}, 0, 0}, {{59, 17}, 0, 0}, {{60, 18}, 0, 0}, {{61, 19}, 1, 1}, {{130, 40}, 2, 2}, {{299, 5}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.pos.x()).arg(c.pos.y()).toStdString());
        int col = 0;
        int row = 0;
        grid.mouseToCell(c.pos, col, row);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(DrawGridTest, ScrollsByWholeRowsAndKeepsTheTitles)
{
    const int visible = grid.visibleRowCount();
    EXPECT_GT(visible, 3);
    grid.scrollRows(5);
    // The top row starts at 1, below the title, so 1 + 5 = 6. The scroll bar holds the row number
    // itself, not pixels.
    EXPECT_EQ(grid.topRow(), 6);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 6);
    // The new top row stands directly under the title, while rows above it have no rectangle and
    // the title stays at 0.
    EXPECT_EQ(grid.cellRect(1, 6).top(), 19);
    EXPECT_TRUE(grid.cellRect(1, 3).isEmpty());
    EXPECT_EQ(grid.cellRect(1, 0).top(), 0);
    // Scrolling too far stops where the last row, 29, ends the page, so top row and visible rows
    // add up to 30.
    grid.scrollRows(1000);
    EXPECT_EQ(grid.topRow() + grid.visibleRowCount(), 30);
    grid.verticalScrollBar()->setValue(2);
    EXPECT_EQ(grid.topRow(), 2);
}

TEST_F(DrawGridTest, MovingTheCurrentRowBringsItIntoView)
{
    grid.setRow(29);
    EXPECT_EQ(grid.row(), 29);
    EXPECT_FALSE(grid.cellRect(1, 29).isEmpty());
    EXPECT_LE(grid.cellRect(1, 29).bottom(), grid.viewport()->height());
    grid.setRow(1);
    EXPECT_EQ(grid.topRow(), 1);
}

TEST_F(DrawGridTest, WheelMovesTheCurrentRowUnlessTheGridHandlesIt)
{
    const QPoint pos = grid.cellRect(1, 1).center();
    // A wheel notch is 120 units, so -240 is two notches down and moves the current row from 1 to
    // 3.
    QWheelEvent down(pos, grid.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &down);
    EXPECT_EQ(grid.row(), 3);
    // Now the grid takes the wheel itself, so the same event leaves the current row at 3.
    grid.handleWheel = true;
    QApplication::sendEvent(grid.viewport(), &down);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.wheelDownsHandled, 2);
}

TEST_F(DrawGridTest, RowHeightsMoveTheRowsBelow)
{
    grid.setRowHeight(1, 40);
    EXPECT_EQ(grid.cellRect(1, 1).height(), 40);
    // Row 1 starts at 19 and takes 40 pixels plus its line, so row 2 starts at 60.
    EXPECT_EQ(grid.cellRect(1, 2).top(), 19 + 41);
    // A row outside the grid is ignored when set and has height 0 when read, without an exception.
    grid.setRowHeight(99, 40);
    EXPECT_EQ(grid.rowHeight(99), 0);
    // A new default also replaces heights set for single rows: row 1 goes from 40 to 20.
    grid.setDefaultRowHeight(20);
    EXPECT_EQ(grid.rowHeight(1), 20);
}

TEST_F(DrawGridTest, ColumnsAreSizedByDraggingTheirTitleBorder)
{
    grid.setOptions(grid.options() | goColSizing);
    // One past the cell's last pixel is the line between the columns, x = 121. Dragging it 25 to
    // the right widens the column from 60 to 85.
    const int border = grid.cellRect(1, 0).right() + 1;
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border, 5));
    QTest::mouseMove(grid.viewport(), QPoint(border + 25, 5));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border + 25, 5));
    EXPECT_EQ(grid.colWidth(1), 85);
}

TEST_F(DrawGridTest, ClickSelectsACellAndRowSelectTakesTheWholeRow)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(2, 3).center());
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.row(), 3);
    // The selection is a QRect counted in cells, so one cell has width and height 1.
    EXPECT_EQ(grid.selection(), QRect(2, 3, 1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.cellRect(3, 5).center());
    // With Shift the first clicked cell stays the anchor and the clicked one becomes the opposite
    // corner. The two-point QRect includes both corners.
    EXPECT_EQ(grid.selection(), QRect(QPoint(2, 3), QPoint(3, 5)));
    grid.setOptions(grid.options() | goRowSelect);
    grid.setRow(4);
    // Row selection covers the data columns 1 to 3 and leaves out the fixed column 0.
    EXPECT_EQ(grid.selection(), QRect(QPoint(1, 4), QPoint(3, 4)));
    // Titles cannot become current.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(2, 0).center());
    EXPECT_EQ(grid.row(), 4);
}

TEST_F(DrawGridTest, RefusedCellStaysUnselected)
{
    grid.refuseCol = 3;
    EXPECT_FALSE(grid.setCurrentCell(3, 2));
    // The refused move changes nothing: the current column is still the 1 it started with.
    EXPECT_EQ(grid.col(), 1);
    EXPECT_TRUE(grid.setCurrentCell(2, 2));
}

TEST_F(DrawGridTest, CountsAndFixedCountsStayConsistent)
{
    grid.setRowCount(1);
    // At least one row must remain for data, so with a single row the fixed count drops to 0. For
    // the same reason, 5 fixed rows out of 5 throw below.
    EXPECT_EQ(grid.fixedRows(), 0);
    grid.setRowCount(5);
    EXPECT_THROW(grid.setFixedRows(5), Exception);
    grid.setFixedRows(2);
    // Rows 0 and 1 are now titles, so the current row is pushed to the first data row.
    EXPECT_EQ(grid.row(), 2);
    grid.setColCount(2);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_THROW(grid.setFixedCols(-1), Exception);
}

TEST_F(DrawGridTest, EditsACellInPlaceWithPolishText)
{
    grid.setOptions(grid.options() | goEditing);
    grid.setCurrentCell(1, 2);
    // No key opens the editor beforehand; typing into the grid does it, and the first character is
    // not lost.
    gui_testing::typeText(&grid, "Żółta ściana");
    ASSERT_TRUE(grid.editorMode());
    QLineEdit* editor = grid.inplaceEditor();
    EXPECT_EQ(editor->geometry(), grid.cellRect(1, 2));
    EXPECT_EQ(editor->text(), "Żółta ściana");
    // The cell already holds the text before Enter is pressed, since edits are written through as
    // they are typed. They are also reported one by one, so the 12 characters give 12 reports.
    EXPECT_EQ(grid.text(1, 2), "Żółta ściana");
    EXPECT_EQ(grid.editsReported.size(), QString("Żółta ściana").size());
    gui_testing::pressKey(editor, Qt::Key_Return);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.text(1, 2), "Żółta ściana");
}

TEST_F(DrawGridTest, EscapeGivesTheCellItsTextBack)
{
    grid.setOptions(grid.options() | goEditing);
    grid.setCurrentCell(1, 3);
    gui_testing::pressKey(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.inplaceEditor()->text(), "Źródło 3");
    // By now the cell may hold the typed text, so Escape has to bring back the text from before
    // the editor opened.
    gui_testing::typeText(grid.inplaceEditor(), "xyz");
    gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.text(1, 3), "Źródło 3");
}

TEST_F(DrawGridTest, SwallowedKeysNeverReachTheCell)
{
    grid.setOptions(grid.options() | goEditing);
    grid.digitsOnly = true;
    grid.setCurrentCell(2, 2);
    gui_testing::typeText(&grid, "a1b2");
    ASSERT_TRUE(grid.editorMode());
    // From "a1b2" the letters are dropped before they reach either editor or cell, leaving "12".
    EXPECT_EQ(grid.text(2, 2), "12");
}

TEST_F(DrawGridTest, NoEditorWithoutEditing)
{
    // goEditing is not set here, so neither typing nor F2 may open an editor or alter the text.
    grid.setCurrentCell(1, 2);
    gui_testing::typeText(&grid, "x");
    gui_testing::pressKey(&grid, Qt::Key_F2);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.text(1, 2), "Źródło 2");
}

TEST_F(DrawGridTest, MovingToAnotherCellClosesTheEditor)
{
    grid.setOptions(grid.options() | goEditing);
    grid.setCurrentCell(1, 2);
    grid.setEditorMode(true);
    ASSERT_TRUE(grid.editorMode());
    // The key is pressed in the editor, not in the grid; it has to close the editor and still move
    // the current row from 2 to 3.
    gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_Down);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.row(), 3);
}

TEST_F(DrawGridTest, HintIsShownOnlyWhenSwitchedOnAndNotEmpty)
{
    grid.setHint("Nazwa :\nHałas");
    const QPoint pos = grid.cellRect(1, 1).center();
    // The same event is sent twice, so setShowHint() is all that differs between no tooltip and a
    // visible one.
    QHelpEvent help(QEvent::ToolTip, pos, grid.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(grid.viewport(), &help);
    EXPECT_FALSE(QToolTip::isVisible());
    grid.setShowHint(true);
    QApplication::sendEvent(grid.viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Nazwa :\nHałas");
    // The tooltip is shared by the whole program and would otherwise still be visible to later
    // tests.
    QToolTip::hideText();
}

TEST_F(DrawGridTest, SettingTheSelectionMovesTheCurrentCellToItsCorner)
{
    // The refusal applies to setCurrentCell() but not to setSelection(): the selection may end in
    // column 3, and its bottom right corner, (3, 4), becomes the current cell.
    grid.refuseCol = 3;
    grid.setSelection(QRect(QPoint(1, 2), QPoint(3, 4)));
    EXPECT_EQ(grid.selection(), QRect(QPoint(1, 2), QPoint(3, 4)));
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.row(), 4);
    // A selection reaching into the fixed cells is ignored as a whole, not trimmed, so the earlier
    // one stays.
    grid.setSelection(QRect(QPoint(0, 0), QPoint(2, 2)));
    EXPECT_EQ(grid.selection(), QRect(QPoint(1, 2), QPoint(3, 4)));
}

TEST_F(DrawGridTest, EnterAndEscapeReachTheKeyFilterFirst)
{
    grid.setOptions(grid.options() | goEditing);
    grid.digitsOnly = true;
    grid.setCurrentCell(2, 2);
    gui_testing::typeText(&grid, "7");
    ASSERT_TRUE(grid.editorMode());
    // The filter swallows Enter like any other key that is not a digit, so the editor stays open.
    gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_Return);
    EXPECT_TRUE(grid.editorMode());
    // With the filter off the same key closes the editor and the typed 7 stays in the cell.
    grid.digitsOnly = false;
    gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.text(2, 2), "7");
}

TEST_F(DrawGridTest, ScrollsByWholeColumnsAndKeepsTheFixedColumn)
{
    // Twelve columns of 61 pixels need 732, more than the 300 of the grid, so there is something
    // to scroll.
    grid.setColCount(12);
    grid.setLeftCol(4);
    EXPECT_EQ(grid.leftCol(), 4);
    EXPECT_EQ(grid.cellRect(0, 1).left(), 0);
    // Column 4 stands right after the fixed column, at 61, and spans 61 to 120. The hit test at x
    // = 70 must therefore answer 4, not the 1 it would give unscrolled.
    EXPECT_EQ(grid.cellRect(4, 1).left(), 61);
    EXPECT_TRUE(grid.cellRect(2, 1).isEmpty());
    int col = 0;
    int row = 0;
    grid.mouseToCell(QPoint(70, 25), col, row);
    EXPECT_EQ(col, 4);
    grid.setCurrentCell(1, 1);
    // Making a hidden cell current scrolls it into view, here back to the first data column.
    EXPECT_EQ(grid.leftCol(), 1);
    // Stops at the last page, as rows do: left column and visible columns add up to 12.
    grid.setLeftCol(100);
    EXPECT_EQ(grid.leftCol() + grid.visibleColCount(), 12);
}

TEST_F(DrawGridTest, VirtualRectanglesPlaceCellsScrolledOutOfView)
{
    grid.setColCount(12);
    grid.setLeftCol(4);
    EXPECT_TRUE(grid.cellRect(2, 1).isEmpty());
    // Column 2 lies two columns before column 4, which stands at 61, so its left edge is 61 - 122
    // = -61. cellRect() gives an empty rectangle for the same cell.
    EXPECT_EQ(grid.virtualCellRect(2, 1), QRect(61 - 2 * 61, 19, 60, 18));
    EXPECT_EQ(grid.virtualCellRect(4, 1), grid.cellRect(4, 1));
    EXPECT_EQ(grid.virtualCellRect(0, 0), grid.cellRect(0, 0));
    // Column 12 is one past the last and row -1 doesn't exist; such cells get an empty rectangle,
    // unlike cells merely scrolled away.
    EXPECT_TRUE(grid.virtualCellRect(12, 1).isEmpty());
    EXPECT_TRUE(grid.virtualCellRect(1, -1).isEmpty());
}

TEST_F(DrawGridTest, RowSelectGridOpensNoEditor)
{
    // Row selection wins over editing. Typing, F2 and a click on the current cell are tried in
    // turn, and none may open the editor.
    grid.setOptions(grid.options() | goEditing | goRowSelect);
    grid.setText(1, 2, "Hałas");
    grid.setCurrentCell(1, 2);
    gui_testing::typeText(&grid, "x");
    gui_testing::pressKey(&grid, Qt::Key_F2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(1, 2).center());
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.text(1, 2), "Hałas");
}

TEST_F(DrawGridTest, PastedTextPassesTheEditorFilter)
{
    struct DigitGrid : TextGrid {
        // What is returned goes into the editor in place of the inserted text, so returning an
        // empty string drops the whole insertion.
        QString filterEditText(int, int, const QString&, const QString& inserted) override
        {
            QString digits;
            for (const QChar ch : inserted)
                if (ch.isDigit())
                    digits += ch;
            return digits;
        }
    } digitGrid;
    // Column and row counts are left at their defaults, which must be large enough to contain cell
    // (1, 2).
    digitGrid.resize(300, 200);
    digitGrid.setOptions(digitGrid.options() | goEditing);
    gui_testing::showWindow(&digitGrid);
    digitGrid.setCurrentCell(1, 2);
    gui_testing::pressKey(&digitGrid, Qt::Key_F2);
    ASSERT_TRUE(digitGrid.editorMode());
    // Pasted as one piece, so the filter has to clean a longer text and not just single keys: "a1
    // b2,ż3" becomes "123".
    QApplication::clipboard()->setText("a1 b2,ż3");
    gui_testing::pressKey(digitGrid.inplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(digitGrid.inplaceEditor()->text(), "123");
    EXPECT_EQ(digitGrid.text(1, 2), "123");
}

namespace {

// Selected cells paint in their own colours; every other cell relies on what the canvas starts with.
class ColourGrid : public DrawGrid {
public:
    // No row has the number -1, so nothing throws until a test picks a row.
    int throwingRow = -1;

protected:
    void drawCell(GridCanvas& canvas, int, int row, const QRect& rect, GridDrawState state) override
    {
        if (row == throwingRow)
            throw Exception("Nie można narysować komórki");
        if (state & gdSelected) {
            canvas.setBrushColor(colours::skyBlue);
            canvas.setFontColor(QColor(89, 53, 15));
        }
        canvas.fillRect(rect);
        // A bar in the font colour over the left half, inset by 2 pixels. One image then shows
        // both colours: the bar near the left edge and the brush colour near the right.
        canvas.painter().fillRect(rect.adjusted(2, 2, -rect.width() / 2, -2), canvas.fontColor());
    }
};

} // namespace

TEST_F(DrawGridTest, EveryCellStartsFromTheGridColours)
{
    // The variable doesn't get in the way of colours::window below, because a name before :: is
    // looked up among namespaces and types, not variables.
    ColourGrid colours;
    colours.resize(300, 200);
    gui_testing::showWindow(&colours);
    colours.setCurrentCell(1, 2);
    const QImage image = colours.grab().toImage();
    const QPoint offset = colours.viewport()->pos();
    // This cell lies right after the selected one in the same row, so a brush or font colour
    // carried over from it would show here.
    const QRect next = colours.cellRect(2, 2).translated(offset);
    EXPECT_EQ(QColor(image.pixel(next.right() - 2, next.center().y())), colours::window);
    EXPECT_EQ(QColor(image.pixel(next.left() + 3, next.center().y())), colours::windowText);
    const QRect selected = colours.cellRect(1, 2).translated(offset);
    EXPECT_EQ(QColor(image.pixel(selected.right() - 2, selected.center().y())), colours::skyBlue);
}

TEST_F(DrawGridTest, AFaultInACellIsReportedOnceAfterThePaint)
{
    gui_testing::BoxResponder boxes;
    boxes.expect("Nie można narysować komórki");
    ColourGrid faulty;
    faulty.resize(300, 200);
    faulty.throwingRow = 2;
    // The box comes after the paint, never inside it.
    EXPECT_NO_THROW(faulty.grab());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The box waits in the event queue and appears when events are processed.
    gui_testing::processEvents();
    // Row 2 has several cells that throw, yet the paint leads to a single box.
    EXPECT_EQ(boxes.texts(), QStringList{"Nie można narysować komórki"});
    gui_testing::showWindow(&faulty);
    // Painting again meets the same fault in row 2, but the count stays at 1, so repeated repaints
    // don't flood the user with boxes.
    faulty.grab();
    gui_testing::processEvents();
    EXPECT_EQ(boxes.boxes().size(), 1);
}
