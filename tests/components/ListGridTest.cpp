/*
 * Checks that makeGrid turns a GridLook into a configured grid under the given parent. One test
 * runs a table of looks and compares the colours they leave out with a default-built TDrawGridEx;
 * the other switches on colours, title font and sort icons and reads them back.
 */
#include "components/ListGrid.h"

#include "components/DrawGridEx.h"
#include "platform/gui/Colours.h"
#include "platform/gui/ImageList.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

const GridOptions linesAndRows = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect;

// One look together with the column count, options and row height the finished grid must report.
struct LookCase {
    const char* what;
    GridLook look;
    int columns;
    GridOptions options;
    int rowHeight;
};

} // namespace

TEST(ListGrid, MakeGridTakesOnlyWhatTheLookNames)
{
    QWidget window;
    const TDrawGridEx plain;
    // The expected options are taken from a plain grid, so this case follows the control's own
    // defaults with goRowSelect added.
    const GridOptions own = plain.options() | goRowSelect;
    // The last case gives no column count: its two widths, 23 and 233, make two columns.
    const QList<LookCase> cases = {
        {"defaults", {}, 1, linesAndRows, 18},
        {"own options", {.columns = 3, .linesOnly = false}, 3, own, 18},
        {"widths", {.widths = {23, 233}, .rowHeight = 16}, 2, linesAndRows, 16},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDrawGridEx* grid = makeGrid(&window, "DrawX", c.look);
        EXPECT_EQ(grid->objectName(), "DrawX");
        EXPECT_EQ(grid->parentWidget(), &window);
        EXPECT_EQ(grid->ColCount(), c.columns);
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->FixedCols(), 0);
        EXPECT_EQ(grid->options(), c.options);
        EXPECT_EQ(grid->defaultRowHeight(), c.rowHeight);
        EXPECT_EQ(grid->SelectedColor(), plain.SelectedColor());
        EXPECT_EQ(grid->FixedColor(), plain.FixedColor());
        EXPECT_FALSE(grid->ColSort());
        // Looks without widths skip this loop, so their column widths go unchecked.
        for (int col = 0; col < int(c.look.widths.size()); ++col)
            EXPECT_EQ(grid->colWidth(col), c.look.widths[col]);
        EXPECT_TRUE(grid->FGetCanUse());
    }
}

TEST(ListGrid, MakeGridSetsColoursTitlesAndSortIcons)
{
    QWidget window;
    ImageList icons(16, 16);
    TDrawGridEx* grid = makeGrid(&window, "DrawX",
                                 {.arialTitles = true,
                                  .titleColor = colours::moneyGreen,
                                  .selectedColor = colours::skyBlue,
                                  .sortIcons = &icons});
    EXPECT_EQ(grid->FixedColor(), colours::moneyGreen);
    EXPECT_EQ(grid->SelectedColor(), colours::skyBlue);
    EXPECT_TRUE(grid->DefaultFixedFont().Font.bold());
    EXPECT_TRUE(grid->ColSort());
    EXPECT_TRUE(grid->ColSortIcon());
    EXPECT_EQ(grid->Images(), &icons);
    // The look names no icon numbers; 2 and 3 are what the grid ends up with, even though the list
    // is still empty.
    EXPECT_EQ(grid->ColIconDown(), 2);
    EXPECT_EQ(grid->ColIconUp(), 3);
}
