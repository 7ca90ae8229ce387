/*
 * Drives a TDrawGridPro through its public calls, simulated input and painted pixels, and checks
 * cells, merges, sorting, searches, editing and hints. DrawGridProTest builds a grid of 4 columns
 * and 6 rows, and column() reads a column back as one list so that a row order can be compared in
 * a single step. Tests that look at pixels show the grid first and then compare the grabbed
 * viewport at positions taken from cellRect. MergedTitlesTest reuses the same setup but adds a
 * second title row and joined titles. The default locale is process-wide state: SetUp makes it
 * Polish and TearDown puts the system one back.
 */
#include "components/DrawGridPro.h"

#include "platform/gui/ImageList.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "tests/support/GuiTesting.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

using PDrawGridPro::TCellEx;

namespace {

const QString outputFolder = QStringLiteral(RISK_TEST_OUTPUT);

// The tags fall from 50 to 10 as the rows go down and no two are equal, so ascending tag order is
// the exact reverse of the starting order, and a row can be traced back to its record after a
// sort.
struct Row {
    QString name;
    std::intptr_t tag;
};

// The list of a window: one title row over Polish names with their record ids in column 1.
const QList<Row> fixtureRows = {{"Żuraw", 50}, {"zapora", 40}, {"Zbiornik", 30}, {"Łopata", 20}, {"lina", 10}};

// googletest builds a new fixture object for each test, so rows sorted, deleted or merged in one
// test do not reach the next.
class DrawGridProTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        // The sort tests expect the Polish order lina, Łopata, zapora, Zbiornik, Żuraw. Plain
        // code-point order would give Zbiornik, lina, zapora, Łopata, Żuraw.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        grid.resize(460, 260);
        grid.FSetColCount(4);
        // One row more than the records for the title in row 0, so fixtureRows[i] sits in grid row
        // i + 1 and the last record, "lina", in row 5.
        grid.FSetRowCount(fixtureRows.size() + 1);
        grid.FSetFixedRows(1);
        // Comes after the counts and the fixed row are set. A grid with neither counts nor this
        // call reports the column format 0.0 where this one reports 0.0###, as the number test
        // shows.
        grid.Loaded();
        grid.FGetCellEx(1, 0)->FSetText("Nazwa");
        grid.FGetCellEx(2, 0)->FSetText("Data zadania");
        for (int i = 0; i < fixtureRows.size(); ++i) {
            TCellEx* cell = grid.FGetCellEx(1, i + 1);
            cell->FSetText(fixtureRows[i].name);
            cell->Tag = fixtureRows[i].tag;
        }
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Starts at FixedRows(), so titles are left out and the length of the list also checks the
    // number of data rows.
    QStringList column(int col)
    {
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
            texts.append(grid.FGetCellEx(col, r)->Text);
        return texts;
    }

    // Grabbing the viewport rather than the grid keeps image positions equal to cellRect
    // coordinates, with no frame or scroll bar to subtract.
    QImage picture() { return grid.viewport()->grab().toImage(); }

    // Only the given cell painted, over a magenta ground.
    QImage cellAlone(int col, int row)
    {
        QPixmap pixmap(grid.viewport()->size());
        pixmap.fill(Qt::magenta);
        const QRect rect = grid.cellRect(col, row);
        // The region limits the paint to one cell, and the target offset puts that cell where
        // picture() has it, so the same rectangle can be copied from both images and compared.
        grid.viewport()->render(&pixmap, rect.topLeft(), QRegion(rect), QWidget::DrawChildren);
        return pixmap.toImage();
    }

    void click(int col, int row)
    {
        // The cell must be in view: cellRect is empty for one scrolled out, and its centre would
        // then point at nothing useful.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(col, row).center());
    }

    TDrawGridPro grid;
};

bool near(const QColor& a, const QColor& b)
{
    // The three channel differences are summed, which tolerates slight blending at glyph edges: a
    // colour off by 20, 20 and 19 gives 59 and is near, one off by 20 in each channel gives 60 and
    // is not. Alpha is ignored.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
}

// Both bounds are inclusive because QRect::right() is left + width - 1, so a fully inked rectangle
// counts exactly width times height. The rectangle must lie within the image, as pixelColor gives
// an invalid colour outside it.
int inkPixels(const QImage& image, const QRect& rect, const QColor& ink)
{
    int count = 0;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            count += near(image.pixelColor(x, y), ink);
    return count;
}

// The rightmost column of the rectangle that holds dark ink, or -1.
int rightmostInk(const QImage& image, const QRect& rect)
{
    // Going from the right lets the first dark pixel end the search. The limit of 200 also takes
    // in the grey edges of smoothed glyphs. An empty rectangle never enters the loop and gives -1.
    for (int x = rect.right(); x >= rect.left(); --x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (image.pixelColor(x, y).lightness() < 200)
                return x;
    return -1;
}

ImageList colouredImages(int count)
{
    ImageList images(16, 16);
    for (int i = 0; i < count; ++i) {
        QPixmap image(16, 16);
        // The hue moves on by 40 degrees per image, giving 0, 40 and 80 for the first three. The
        // tenth image would wrap to 0 again, so at most nine images differ.
        image.fill(QColor::fromHsv(i * 40 % 360, 255, 200));
        images.add(image);
    }
    return images;
}

} // namespace

TEST_F(DrawGridProTest, OutsideTheGridIsTheSentinel)
{
    // One step left of the first column, one past the last of 4 columns, and one past the last of
    // 6 rows.
    for (const QPoint& at : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, 6)}) {
        SCOPED_TRACE(at.x() * 10 + at.y());
        TCellEx* cell = grid.FGetCellEx(at.x(), at.y());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Text, "Error: Cell from out of range");
    }
    // The sentinel can be written like a real cell, so the test changes it and then checks that no
    // data row took the change.
    TCellEx* sentinel = grid.FGetCellEx(9, 9);
    sentinel->FSetText("zmieniony");
    sentinel->Tag = 7;
    EXPECT_EQ(column(1), (QStringList{"Żuraw", "zapora", "Zbiornik", "Łopata", "lina"}));
    // The sentinel is accepted as a source without an exception. After the call its own text and
    // tag are back, although they had just been changed to "zmieniony" and 7.
    grid.FSeTCellEx(0, 0, sentinel);
    EXPECT_EQ(sentinel->Text, "Error: Cell from out of range");
    EXPECT_EQ(sentinel->Tag, 0);
    EXPECT_FALSE(sentinel->MergeToCol(3));
    EXPECT_FALSE(sentinel->MergeToRow(3));

    // Outside the grid a cell cannot be set: the library's exception, caught as windows catch it.
    TCellEx value(&grid, nullptr, 0);
    value.Text = "nowy";
    value.Tag = 99;
    // A plain try block is used because the message is checked too. FAIL() returns from the test,
    // so a missing exception ends it here.
    try {
        grid.FSeTCellEx(4, 0, &value);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Error seting cell: Cell out of range");
    }
    grid.FSeTCellEx(3, 2, &value);
    EXPECT_EQ(grid.FGetCellEx(3, 2)->Text, "nowy");
    EXPECT_EQ(grid.FGetCellEx(3, 2)->Tag, 99);
    // Text and tag come from the value, but the target keeps its own position in the grid.
    EXPECT_EQ(grid.FGetCellEx(3, 2)->Col, 3);
}

TEST_F(DrawGridProTest, CountsKeepTheCellsThatRemain)
{
    grid.FGetCellEx(2, 1)->Value = 3.5;
    grid.FGetCellEx(2, 1)->FSetColor(Qt::yellow);
    grid.FSetRowCount(4);
    EXPECT_EQ(column(1), (QStringList{"Żuraw", "zapora", "Zbiornik"}));
    // Growing gives fresh rows: "Łopata" and "lina", cut off by the count of 4, do not come back.
    grid.FSetRowCount(6);
    EXPECT_EQ(column(1), (QStringList{"Żuraw", "zapora", "Zbiornik", "", ""}));
    grid.FSetRowCount(3);
    EXPECT_EQ(column(1), (QStringList{"Żuraw", "zapora"}));
    EXPECT_EQ(grid.FGetCellEx(1, 1)->Tag, 50);
    EXPECT_EQ(grid.FGetCellEx(2, 1)->Value, 3.5);
    EXPECT_EQ(grid.FGetCellEx(2, 1)->Color, QColor(Qt::yellow));
    // The cut to two columns keeps column 1 with its texts, and column 4, added by the growth,
    // starts empty.
    grid.FSetColCount(2);
    grid.FSetColCount(5);
    EXPECT_EQ(grid.FGetCellEx(1, 1)->Text, "Żuraw");
    EXPECT_EQ(grid.FGetCellEx(4, 1)->Text, "");

    // Fixed counts restyle the cells and keep their texts.
    const TCellEx* title = grid.FGetCellEx(1, 0);
    EXPECT_EQ(title->Color, colours::moneyGreen);
    EXPECT_TRUE(title->Font.bold());
    // Two fixed columns are columns 0 and 1, so the names turn title green although they are in
    // data rows. Setting both fixed counts back to 0 must undo the colour and the bold font.
    grid.FSetFixedCols(2);
    EXPECT_EQ(grid.FGetCellEx(1, 1)->Color, colours::moneyGreen);
    EXPECT_EQ(grid.FGetCellEx(1, 1)->Text, "Żuraw");
    grid.FSetFixedCols(0);
    grid.FSetFixedRows(0);
    EXPECT_EQ(grid.FGetCellEx(1, 0)->Color, colours::window);
    EXPECT_FALSE(grid.FGetCellEx(1, 0)->Font.bold());
    EXPECT_EQ(grid.FGetCellEx(1, 0)->Text, "Nazwa");
    EXPECT_EQ(grid.FGetCellEx(1, 1)->Color, colours::window);
}

// The register's titles: column 0 down both title rows, column 2 across to 5, centred.
class MergedTitlesTest : public DrawGridProTest {
protected:
    void SetUp() override
    {
        // The base setup must come first, as it loads the grid that is reshaped here. The new
        // counts drop "lina" and turn the row of "Żuraw" into the second title row. The column
        // widths add up to 571, so all six columns fit in 640 without scrolling.
        DrawGridProTest::SetUp();
        grid.resize(640, 200);
        grid.FSetColCount(6);
        grid.FSetRowCount(5);
        grid.FSetFixedRows(2);
        for (int c = 0; c < 6; ++c)
            grid.setColWidth(c, std::array{33, 120, 103, 107, 109, 99}[c]);
        grid.FGetCellEx(0, 0)->FSetText("Lp.");
        grid.FGetCellEx(2, 0)->FSetText("Data oceny ryzyka");
        grid.FGetCellEx(2, 0)->FSetAlignment(taCenter);
        // A fatal failure in SetUp keeps googletest from running the test body, so no pixel test
        // goes on with unmerged titles.
        ASSERT_TRUE(grid.FGetCellEx(0, 0)->MergeToRow(1));
        ASSERT_TRUE(grid.FGetCellEx(2, 0)->MergeToCol(5));
        gui_testing::showWindow(&grid);
    }
};

TEST_F(MergedTitlesTest, AreasPaintOneFramedRectangleEach)
{
    const QImage image = picture();
    // Uniting the two cell rectangles also takes in the grid line between them, which a merged
    // area has to paint over.
    const QRect lp = grid.cellRect(0, 0).united(grid.cellRect(0, 1));
    // No grid line between the two rows of "Lp.", the frame's shadow only at the bottom of both.
    EXPECT_EQ(image.pixelColor(lp.left() + 10, grid.cellRect(0, 0).bottom() + 1), colours::moneyGreen);
    // The frame lies one pixel inside the area, hence bottom - 1 here and top + 1 below. Ten
    // pixels from the left stays clear of the vertical edges.
    EXPECT_EQ(image.pixelColor(lp.left() + 10, lp.bottom() - 1), colours::buttonShadow);
    EXPECT_EQ(image.pixelColor(lp.left() + 10, lp.top() + 1), colours::buttonHighlight);
    // Across columns 2 to 5 no line and no frame inside, the text in the middle.
    const QRect data = grid.cellRect(2, 0).united(grid.cellRect(5, 0));
    // right() + 1 is the first pixel of the line between column c and the next. The loop stops
    // before 5 because the right side of that column is the edge of the area itself.
    for (int c = 2; c < 5; ++c)
        EXPECT_EQ(image.pixelColor(grid.cellRect(c, 0).right() + 1, data.top() + 3), colours::moneyGreen) << c;
    EXPECT_EQ(image.pixelColor(data.right() - 1, data.top() + 3), colours::buttonShadow);
    // Leaving the lines aside, the area is 103 + 107 + 109 + 99 = 418 wide and its middle is at
    // 209. Column 3 covers 103 to 210, so centred text falls in columns 3 and 4 and leaves column
    // 2 without ink.
    EXPECT_GT(inkPixels(image, grid.cellRect(3, 0).united(grid.cellRect(4, 0)), Qt::black), 20);
    EXPECT_EQ(inkPixels(image, grid.cellRect(2, 0), Qt::black), 0);

    // A covered cell repainted alone shows its piece of the same picture.
    for (const QPoint& at : {QPoint(0, 1), QPoint(3, 0), QPoint(4, 0)}) {
        SCOPED_TRACE(at.x());
        const QRect rect = grid.cellRect(at.x(), at.y());
        EXPECT_EQ(cellAlone(at.x(), at.y()).copy(rect), image.copy(rect));
    }
    // Also with its master scrolled out of view.
    const QImage before = image.copy(grid.cellRect(4, 0));
    // The 571 pixels of columns no longer fit in 400, which leaves room to scroll. The reference
    // piece is copied before this because the scroll moves column 4.
    grid.resize(400, 200);
    gui_testing::processEvents();
    grid.setLeftCol(3);
    // Without this the comparison below could pass with the master still in view and prove nothing
    // about scrolled areas.
    ASSERT_TRUE(grid.cellRect(2, 0).isEmpty());
    const QRect shifted = grid.cellRect(4, 0);
    EXPECT_EQ(cellAlone(4, 0).copy(shifted), before);
}

TEST_F(MergedTitlesTest, TwoByTwoAreaCoversItsCellsExactly)
{
    TCellEx* master = grid.FGetCellEx(1, 2);
    master->FSetColor(Qt::yellow);
    // Without text or an inner grid line, the whole area should be one colour, so its pixels can
    // be counted exactly.
    master->FSetText("");
    // Moves the current cell away from the area, since the selection colour would hide the yellow.
    grid.setCurrentCell(3, 4);
    master->MergeToCol(2);
    master->MergeToRow(3);
    // MergeToCol joins the cell to the right and MergeToRow the one below. The corner at column 2,
    // row 3 lies on neither line, so it is given its master directly. The expected rectangle
    // counts cells: from column 1, row 2, two wide and two high.
    grid.FGetCellEx(2, 3)->FSetMaster(master);
    EXPECT_EQ(grid.mergedArea(*master), QRect(1, 2, 2, 2));
    gui_testing::processEvents();
    const QImage image = picture();
    const QRect area = grid.cellRect(1, 2).united(grid.cellRect(2, 3));
    EXPECT_EQ(inkPixels(image, area, Qt::yellow), area.width() * area.height());
    EXPECT_FALSE(near(image.pixelColor(area.right() + 1, area.top() + 2), Qt::yellow));
    EXPECT_FALSE(near(image.pixelColor(area.left() + 2, area.bottom() + 1), Qt::yellow));
    EXPECT_FALSE(near(image.pixelColor(area.left() - 1, area.top() + 2), Qt::yellow));
}

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // False passes the event on, so the watched widget still paints.
        return false;
    }
};

} // namespace

TEST_F(DrawGridProTest, GridFilledInAScopeRepaintsOnceAtItsEnd)
{
    gui_testing::showWindow(&grid);
    // Lets the paints caused by showing the window finish before the counter is installed.
    gui_testing::processEvents();
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    {
        // The scope ends at the closing brace, where the object is destroyed and the repaint is
        // released.
        const TDrawGridPro::FillScope filling(&grid);
        for (int r = 1; r < grid.RowCount(); ++r)
            grid.FGetCellEx(2, r)->FSetColor(Qt::yellow);
        // Running the events inside the scope shows that repaints are really held back, not just
        // still waiting in the queue.
        gui_testing::processEvents();
        EXPECT_EQ(counter.paints, 0);
    }
    gui_testing::processEvents();
    EXPECT_EQ(counter.paints, 1);
    // Taken after the count is checked, because grabbing sends the viewport a paint event as well.
    const QImage image = picture();
    for (int r = 1; r < grid.RowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(near(image.pixelColor(grid.cellRect(2, r).center()), Qt::yellow));
    }
}

TEST_F(DrawGridProTest, MergesRefusedAndBoundedByTheGrid)
{
    TCellEx* cell = grid.FGetCellEx(2, 2);
    // An area grows only to the right and down: its own column, a column before it and its own row
    // are refused. A refusal must leave no trace, neither a master flag nor a joined neighbour.
    EXPECT_FALSE(cell->MergeToCol(2));
    EXPECT_FALSE(cell->MergeToCol(1));
    EXPECT_FALSE(cell->MergeToRow(2));
    EXPECT_FALSE(cell->IsMaster);
    EXPECT_EQ(grid.FGetCellEx(3, 2)->Master, nullptr);
    // Past the last row only the rows that exist join; the sentinel never does.
    EXPECT_TRUE(cell->MergeToRow(20));
    EXPECT_EQ(grid.FGetCellEx(2, 5)->Master, cell);
    EXPECT_EQ(grid.FGetCellEx(2, 6)->Master, nullptr);
    EXPECT_TRUE(cell->IsMaster);
}

TEST_F(DrawGridProTest, RowsGrowToWrappedTextAndGiveItBack)
{
    grid.FSetColCount(9);
    grid.FSetFixedCols(1);
    grid.setColWidth(0, 40);
    // 60 pixels force the text below onto three lines. The five columns of 100 after it give the
    // grid enough width to scroll this one out.
    grid.setColWidth(3, 60);
    for (int c = 4; c < 9; ++c)
        grid.setColWidth(c, 100);
    gui_testing::showWindow(&grid);
    const int line = grid.gridLineWidth();
    const int lineHeight = QFontMetrics(grid.font()).height();
    grid.FGetCellEx(3, 2)->FSetText("raz dwa trzy cztery pięć sześć");
    gui_testing::processEvents();
    // A data cell adds two grid line widths to its lines of text, a title cell four. With a font
    // height of 16 and a line of 1, three data lines give 50 and two title lines give 36.
    EXPECT_EQ(grid.rowHeight(2), 3 * lineHeight + 2 * line);

    // The column that made the row tall scrolls out: a title cell of two lines takes its height.
    grid.FGetCellEx(0, 2)->FSetText("dwie linie");
    // Column 0 is fixed and stays in view while column 3 leaves, so the height follows the cells
    // in sight. Scrolling back must restore the three lines.
    grid.setLeftCol(4);
    gui_testing::processEvents();
    EXPECT_EQ(grid.rowHeight(2), 2 * lineHeight + 4 * line);
    grid.setLeftCol(1);
    gui_testing::processEvents();
    EXPECT_EQ(grid.rowHeight(2), 3 * lineHeight + 2 * line);

    // WrapLine 2: the three-line cell does not make the row grow.
    grid.FGetCellEx(0, 2)->FSetText("");
    grid.FSetWrapLine(2);
    gui_testing::processEvents();
    EXPECT_EQ(grid.rowHeight(2), grid.defaultRowHeight());
}

TEST_F(DrawGridProTest, SelectedCellOnSkyBlueWithTheComplementText)
{
    // Wide, heavy letters give enough solid strokes for more than 10 pixels to come close to the
    // ink colour.
    grid.FGetCellEx(1, 2)->FSetText("MMMMMMMM");
    grid.setCurrentCell(1, 2);
    gui_testing::showWindow(&grid);
    grid.setFocus();
    // Focus is given and taken away again, so the picture shows the selection of a grid without
    // focus.
    grid.clearFocus();
    gui_testing::processEvents();
    const QImage image = picture();
    const QRect rect = grid.cellRect(1, 2);
    EXPECT_EQ(image.pixelColor(rect.right() - 2, rect.bottom() - 2), colours::skyBlue);
    // The ink (89, 53, 15) is 255 minus each channel of (166, 202, 240).
    EXPECT_GT(inkPixels(image, rect, QColor(89, 53, 15)), 10);
}

TEST_F(DrawGridProTest, MarkupStartsLeftOfTheRightEdgeInARightAlignedCell)
{
    grid.TextDecode = true;
    TCellEx* cell = grid.FGetCellEx(2, 2);
    cell->FSetAlignment(taRightJustify);
    cell->FSetText("mg/m^3");
    grid.FGetCellEx(2, 3)->FSetText("^^");
    gui_testing::showWindow(&grid);
    const QImage image = picture();
    const QRect rect = grid.cellRect(2, 2);
    const int right = rightmostInk(image, rect);
    // The raised "3" has to end near the right edge without touching it: with an edge at 100, the
    // last ink must lie from 91 to 98.
    EXPECT_GT(right, rect.right() - 10);
    EXPECT_LE(right, rect.right() - 2);
    // A caret after a caret shows a raised caret.
    EXPECT_GE(rightmostInk(image, grid.cellRect(2, 3)), 0);
}

TEST_F(DrawGridProTest, NumberCellShowsItsValueInTheColumnFormat)
{
    // The C locale writes a decimal point, which the comparison text "2.5 ab" relies on.
    QLocale::setDefault(QLocale::c());
    TCellEx* number = grid.FGetCellEx(2, 2);
    number->NumberMode = true;
    number->FSetValue(2.5);
    // In number mode the text follows the formatted value. The format 0.0### turns 2.5 into "2.5",
    // so the cell must look exactly like the plain one below it.
    number->FSetText("ab");
    grid.FGetCellEx(2, 3)->FSetText("2.5 ab");
    gui_testing::showWindow(&grid);
    const QImage image = picture();
    EXPECT_EQ(image.copy(grid.cellRect(2, 2)), image.copy(grid.cellRect(2, 3)));
    EXPECT_EQ(grid.FGetColumnFormat(2), "0.0###");
    grid.FSetColumnFormat(2, "0.00");
    EXPECT_EQ(grid.FGetColumnFormat(2), "0.00");
    // A column outside the grid gets the default format instead of an error.
    EXPECT_EQ(grid.FGetColumnFormat(9), "0.0###");
    TDrawGridPro bare;
    EXPECT_EQ(bare.FGetColumnFormat(0), "0.0");
    EXPECT_EQ(bare.FGetColumn(0), cstTextUpPro);
}

TEST_F(DrawGridProTest, AMergedDataAreaIsSelectedAndEditedWhole)
{
    TCellEx* master = grid.FGetCellEx(1, 3);
    master->MergeToCol(3);
    gui_testing::showWindow(&grid);
    // Clicks a covered cell, not the master. The selection still spans columns 1 to 3 of row 3,
    // and the editor opens with the master's text.
    click(3, 3);
    EXPECT_EQ(grid.selection(), QRect(1, 3, 3, 1));
    QTest::keyClick(grid.viewport(), Qt::Key_F2);
    ASSERT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.inplaceEditor()->text(), "Zbiornik");
    gui_testing::typeText(grid.inplaceEditor(), "Silos");
    EXPECT_EQ(master->Text, "Silos");
    // The edit must land in the master alone, with the covered cell left empty.
    EXPECT_EQ(grid.FGetCellEx(3, 3)->Text, "");
    EXPECT_EQ(grid.FindValue(1, "silos", true, false, pfBeginPro, 1, false), true);
}

TEST_F(DrawGridProTest, NumbersOnlyCellsTakeDigitsAndOneSeparator)
{
    grid.FGetCellEx(2, 2)->NumbersOnly = true;
    QList<QChar> seen;
    grid.OnKeyPress = [&seen](QObject*, QChar& key) { seen.append(key); };
    gui_testing::showWindow(&grid);
    grid.setCurrentCell(2, 2);
    QTest::keyClick(grid.viewport(), Qt::Key_F2);
    // The letters and the second comma are refused, which leaves "1,5". The handler still sees all
    // six keys, the refused ones included.
    gui_testing::typeText(grid.inplaceEditor(), "1a,5,x");
    EXPECT_EQ(grid.FGetCellEx(2, 2)->Text, "1,5");
    EXPECT_EQ(seen.size(), 6);
    // insert() sends no key events, much like a paste, and the same rule applies: "7b,8" loses its
    // letter and its comma, so "78" joins "1,5".
    grid.inplaceEditor()->insert("7b,8");
    EXPECT_EQ(grid.FGetCellEx(2, 2)->Text, "1,578");
    QChar enter(13);
    grid.setCurrentCell(2, 3);
    grid.FGetCellEx(2, 3)->NumbersOnly = true;
    // Return arrives at the handler as character 13 even on a NumbersOnly cell, where it is
    // neither a digit nor a separator.
    QTest::keyClick(grid.viewport(), Qt::Key_Return);
    EXPECT_EQ(seen.last(), enter);
}

TEST_F(DrawGridProTest, HintsShowTheTitleOverTheText)
{
    grid.FGetCellEx(2, 3)->FSetText("2024-05-01");
    gui_testing::showWindow(&grid);
    int moves = 0;
    grid.OnMouseMove = [&moves](QObject*, Qt::KeyboardModifiers, int, int) { ++moves; };
    QTest::mouseMove(grid.viewport(), grid.cellRect(2, 3).center());
    EXPECT_EQ(grid.hint(), "Data zadania :\n2024-05-01");
    QTest::mouseMove(grid.viewport(), grid.cellRect(2, 0).center());
    // Over the title itself its text stands in both places.
    EXPECT_EQ(grid.hint(), "Data zadania :\nData zadania");
    // A text of 300 characters gives no hint at all, not a shortened one.
    grid.FGetCellEx(2, 4)->FSetText(QString(300, QLatin1Char('x')));
    QTest::mouseMove(grid.viewport(), grid.cellRect(2, 4).center());
    EXPECT_EQ(grid.hint(), "");
    grid.FSetHintValue(false);
    QTest::mouseMove(grid.viewport(), grid.cellRect(2, 3).center());
    EXPECT_EQ(grid.hint(), "");
    // The handler runs on all four moves, including the two that give no hint.
    EXPECT_EQ(moves, 4);
}

TEST_F(DrawGridProTest, DeletingRowsAndColumns)
{
    EXPECT_FALSE(grid.DelRow(-1));
    EXPECT_FALSE(grid.DelRow(6));
    EXPECT_EQ(grid.RowCount(), 6);
    // A merge headed in the deleted row leaves no cell pointing at it.
    grid.FGetCellEx(1, 2)->MergeToRow(3);
    EXPECT_TRUE(grid.DelRow(2));
    EXPECT_EQ(column(1), (QStringList{"Żuraw", "Zbiornik", "Łopata", "lina"}));
    EXPECT_EQ(grid.FGetCellEx(1, 2)->Master, nullptr);
    // "Zbiornik" has moved up from row 3 to row 2 and brought its tag along.
    EXPECT_EQ(grid.FindTag(1, 30), 2);
    grid.FSetRowCount(3);
    EXPECT_TRUE(grid.DelRow(2));
    // One data row is left under the title, and it cannot be deleted.
    EXPECT_FALSE(grid.DelRow(1));
    EXPECT_EQ(grid.RowCount(), 2);

    EXPECT_FALSE(grid.DelCol(4));
    EXPECT_FALSE(grid.DelCol(-1));
    // Set on column 2 so the format can be seen to move to index 1 with its column once column 1
    // is gone.
    grid.FSetColumnFormat(2, "0.00");
    EXPECT_TRUE(grid.DelCol(1));
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.FGetCellEx(1, 0)->Text, "Data zadania");
    EXPECT_EQ(grid.FGetCellEx(1, 0)->Col, 1);
    EXPECT_EQ(grid.FGetColumnFormat(1), "0.00");
    grid.FSetColCount(2);
    EXPECT_TRUE(grid.DelCol(0));
    // The last remaining column is kept, like the last data row.
    EXPECT_FALSE(grid.DelCol(0));
}

TEST_F(DrawGridProTest, Searches)
{
    grid.FGetCellEx(2, 4)->FSetText("lipiec");
    grid.FGetCellEx(2, 5)->FSetText("maj");
    struct Case {
        QString text;
        bool ignoreCase;
        bool partial;
        TPosFindPro pos;
        bool found;
    };
    // Spaces around the sought text do not count, an empty text finds nothing even anywhere in a
    // cell, and a position of 2 matches nothing.
    const QList<Case> cases = {{"Zbi", false, true, pfBeginPro, true},    {"ior", false, true, pfBeginPro, false},
                               {"ior", false, true, pfAnywherePro, true}, {" zbi ", true, true, pfBeginPro, true},
                               {"zbi", false, true, pfBeginPro, false},   {"Zbiornik", false, false, pfBeginPro, true},
                               {"", false, true, pfAnywherePro, false},   {"Zbi", false, true, TPosFindPro(2), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(grid.FindValue(1, c.text, c.ignoreCase, c.partial, c.pos, 1, false), c.found);
    }
    // The title's own text is not found even when 0 is passed as the starting row.
    EXPECT_FALSE(grid.FindValue(1, "Nazwa", false, false, pfBeginPro, 0, false));
    // The result holds row numbers as strings. "Zbiornik" in row 3 is the one name without an "a"
    // in either case.
    EXPECT_EQ(grid.FFindKey(1, "A", true, true, pfAnywherePro, 1), (QStringList{"1", "2", "4", "5"}));
    EXPECT_EQ(grid.FindTag(1, 20), 4);
    EXPECT_EQ(grid.FindTag(1, 77), -1);
    // Both texts must match in the same row: "lina" with "maj" in row 5, which then becomes the
    // current row. "Ł" with "ma" fails because "Łopata" stands beside "lipiec", and "lina" does
    // not count as starting with "Ł".
    EXPECT_TRUE(grid.Find2Value(1, 2, "l", "ma", true, true, true, true, pfBeginPro, pfBeginPro, 1, true));
    EXPECT_EQ(grid.row(), 5);
    EXPECT_FALSE(grid.Find2Value(1, 2, "Ł", "ma", true, true, true, true, pfBeginPro, pfBeginPro, 1, true));
}

TEST_F(DrawGridProTest, SortKindsOrderRowsWithEverythingTheyCarry)
{
    // Only the addresses matter: each element marks one record, so a row that lost its Data
    // pointer in a sort is noticed.
    int data[5];
    for (int r = 1; r <= 5; ++r) {
        grid.FGetCellEx(1, r)->Data = &data[r - 1];
        grid.FGetCellEx(1, r)->Value = fixtureRows[r - 1].tag / 10.0;
    }
    grid.FGetCellEx(2, 2)->FSetText("b");
    grid.FGetCellEx(2, 3)->FSetText("b");
    grid.FGetCellEx(2, 5)->FSetText("a");
    for (int r = 1; r <= 5; ++r)
        grid.FGetCellEx(2, r)->Tag = grid.FGetCellEx(1, r)->Tag;
    struct Case {
        int col;
        TSortTypPro kind;
        QStringList names;
    };
    // The cases run on one grid, each starting from the order the one before left, so their
    // sequence matters. The last sorts by text alone: "Łopata" comes before "Żuraw" and "Zbiornik"
    // before "zapora" just because the tag sort before it put them so and equal texts keep their
    // order.
    const QList<Case> cases = {
        {1, cstTextUpPro, {"lina", "Łopata", "zapora", "Zbiornik", "Żuraw"}},
        {1, cstTextDownPro, {"Żuraw", "Zbiornik", "zapora", "Łopata", "lina"}},
        {1, cstTagUpPro, {"lina", "Łopata", "Zbiornik", "zapora", "Żuraw"}},
        {1, cstTagDownPro, {"Żuraw", "zapora", "Zbiornik", "Łopata", "lina"}},
        // Empty texts first ascending and last descending, equal texts by tag.
        {2, cstTextTagUpPro, {"Łopata", "Żuraw", "lina", "Zbiornik", "zapora"}},
        {2, cstTextTagDownPro, {"zapora", "Zbiornik", "lina", "Żuraw", "Łopata"}},
        {2, cstTagTextUpPro, {"lina", "Łopata", "Zbiornik", "zapora", "Żuraw"}},
        {2, cstTextUpPro, {"Łopata", "Żuraw", "lina", "Zbiornik", "zapora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        grid.SortCol(c.col, c.kind, -1);
        EXPECT_EQ(column(1), c.names);
        EXPECT_EQ(grid.FGetCellEx(1, 0)->Text, "Nazwa");
        for (int r = 1; r <= 5; ++r) {
            const TCellEx* cell = grid.FGetCellEx(1, r);
            const auto at = std::find_if(fixtureRows.begin(), fixtureRows.end(),
                                         [cell](const Row& row) { return row.name == cell->Text; });
            EXPECT_EQ(cell->Tag, at->tag);
            EXPECT_EQ(cell->Data, &data[at - fixtureRows.begin()]);
            EXPECT_EQ(cell->Value, at->tag / 10.0);
            // Rows must be renumbered after the move, or a cell would report its old place.
            EXPECT_EQ(cell->Row->Index, r);
        }
    }
    EXPECT_EQ(grid.LastColSort(), 2);
    // Nothing for no kind, a column before the fixed ones, or one past the last.
    grid.FSetFixedCols(1);
    for (const int col : {0, 4}) {
        grid.SortCol(col, cstTextDownPro, -1);
        EXPECT_EQ(column(1), cases.last().names);
    }
    grid.SortCol(1, cstNonePro, -1);
    EXPECT_EQ(column(1), cases.last().names);
}

TEST_F(DrawGridProTest, ValuesSortByWholeNumbersInEveryStartingOrder)
{
    grid.FSetRowCount(4);
    // Cut to whole numbers these are 1, 1 and 2, so only the place of 2.2 is certain from any
    // start, and only that is checked. The gap from 1.6 to 2.2 is below 1, so cutting the
    // difference instead of the values would make those two equal.
    const std::array<double, 3> values{1.0, 1.6, 2.2};
    // next_permutation stops at the last order, so it must start from the ascending one to visit
    // all six.
    std::array<int, 3> order{0, 1, 2};
    do {
        for (int i = 0; i < 3; ++i)
            grid.FGetCellEx(2, i + 1)->Value = values[order[i]];
        grid.SortCol(2, cstDoubleUpPro, -1);
        QList<double> sorted;
        for (int r = 1; r <= 3; ++r)
            sorted.append(grid.FGetCellEx(2, r)->Value);
        SCOPED_TRACE(QString("%1 %2 %3").arg(order[0]).arg(order[1]).arg(order[2]).toStdString());
        EXPECT_EQ(sorted.last(), 2.2);
        grid.SortCol(2, cstDoubleDownPro, -1);
        EXPECT_EQ(grid.FGetCellEx(2, 1)->Value, 2.2);
    } while (std::next_permutation(order.begin(), order.end()));
    // 2.3 and 2.7 stay equal: the earlier keeps its place.
    grid.FGetCellEx(2, 1)->Value = 2.7;
    grid.FGetCellEx(2, 2)->Value = 2.3;
    grid.FGetCellEx(2, 3)->Value = 2.9;
    // The values are cut, not rounded: 2.7 rounded to 3 would go after 2.3.
    grid.SortCol(2, cstDoubleUpPro, -1);
    EXPECT_EQ(grid.FGetCellEx(2, 1)->Value, 2.7);
    EXPECT_EQ(grid.FGetCellEx(2, 2)->Value, 2.3);
}

TEST_F(DrawGridProTest, RowsJoinedByAnAreaMoveAsOneGroup)
{
    // "zapora" and "Zbiornik" joined in column 3; the group moves by its first row's key.
    grid.FGetCellEx(3, 2)->MergeToRow(3);
    grid.SortCol(1, cstTextUpPro, -1);
    EXPECT_EQ(column(1), (QStringList{"lina", "Łopata", "zapora", "Zbiornik", "Żuraw"}));
    // The key is that of "zapora", and the order inside the group holds even in a descending sort.
    // By tag the group counts as 40, not as the 30 of "Zbiornik", and so lands between 20 and 50.
    grid.SortCol(1, cstTextDownPro, -1);
    EXPECT_EQ(column(1), (QStringList{"Żuraw", "zapora", "Zbiornik", "Łopata", "lina"}));
    grid.SortCol(1, cstTagUpPro, -1);
    EXPECT_EQ(column(1), (QStringList{"lina", "Łopata", "zapora", "Zbiornik", "Żuraw"}));
    // A merge along one row makes no group; all rows in one group sort nothing.
    grid.FGetCellEx(1, 4)->MergeToCol(3);
    // Joins data rows 1 to 5 in column 0, so there is a single group and nothing to compare it
    // with.
    grid.FGetCellEx(0, 1)->MergeToRow(5);
    const QStringList before = column(1);
    grid.SortCol(1, cstTextDownPro, -1);
    EXPECT_EQ(column(1), before);
}

TEST_F(DrawGridProTest, TitleClicksFlipThePressedColumn)
{
    QList<int> events;
    grid.OnSortColumnClickPro = [&events](QObject*, const int& col, const TSortTypPro& kind) {
        // Packs column and kind into one number: column 1 gives 100 plus the kind.
        events.append(col * 100 + kind);
    };
    int doubleClicks = 0;
    grid.OnDblClick = [&doubleClicks](QObject*) { ++doubleClicks; };
    grid.FSetColSort(true);
    EXPECT_EQ(column(1).first(), "Żuraw"); // column 0 is empty: nothing moves
    gui_testing::showWindow(&grid);
    // A column starts with the ascending kind stored, so the first click flips it to descending.
    click(1, 0);
    EXPECT_EQ(column(1), (QStringList{"Żuraw", "Zbiornik", "zapora", "Łopata", "lina"}));
    EXPECT_EQ(grid.FGetColumn(1), cstTextDownPro);
    click(1, 0);
    EXPECT_EQ(column(1), (QStringList{"lina", "Łopata", "zapora", "Zbiornik", "Żuraw"}));
    EXPECT_EQ(events.last(), 100 + cstTextUpPro);
    gui_testing::processEvents();
    const QImage image = picture();
    const QRect pressed = grid.cellRect(1, 0);
    // The last sorted title looks pressed in: its left edge has the shadow colour where its
    // neighbour has the highlight.
    EXPECT_EQ(image.pixelColor(pressed.left() + 1, pressed.top() + 5), colours::buttonShadow);
    EXPECT_EQ(image.pixelColor(grid.cellRect(2, 0).left() + 1, pressed.top() + 5), colours::buttonHighlight);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(2, 0).center());
    EXPECT_EQ(doubleClicks, 0);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(2, 2).center());
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(DrawGridProTest, SortIconsMoveWithTheSortedTitle)
{
    const ImageList images = colouredImages(3);
    grid.FSetImageList(const_cast<ImageList*>(&images));
    grid.FSetColSortIcon(true);
    grid.FSetColIconUp(1);
    grid.FSetColIconDown(2);
    // The title's own picture, which has to return when the sort icon moves to another column.
    grid.FGetCellEx(2, 0)->ImageIndex = 0;
    grid.SortCol(2, cstTextUpPro, -1);
    EXPECT_EQ(grid.FGetCellEx(2, 0)->ImageIndex, 1);
    grid.SortCol(1, cstTextDownPro, -1);
    EXPECT_EQ(grid.FGetCellEx(2, 0)->ImageIndex, 0);
    EXPECT_EQ(grid.FGetCellEx(1, 0)->ImageIndex, 2);
    // Kind -2 moves the icon only, by the column's stored kind.
    grid.SortCol(3, -2, -1);
    // Column 3 was never sorted, so its stored kind is still ascending and it gets the up icon.
    EXPECT_EQ(grid.FGetCellEx(3, 0)->ImageIndex, 1);
    EXPECT_EQ(column(1).first(), "Żuraw");
    // There are three images, 0 to 2, so index 5 is stored as -1.
    grid.FSetColIconUp(5);
    EXPECT_EQ(grid.ColIconUp(), -1);
    grid.FSetColSortIcon(false);
    EXPECT_EQ(grid.FGetCellEx(3, 0)->ImageIndex, -1);
    gui_testing::showWindow(&grid);
    grid.FGetCellEx(2, 3)->ImageIndex = 0;
    gui_testing::processEvents();
    EXPECT_EQ(picture().pixelColor(grid.cellRect(2, 3).topLeft() + QPoint(4, 4)),
              images.image(0).toImage().pixelColor(4, 4));
}

TEST_F(DrawGridProTest, WheelScrollsRowSelectGridsAndThePaintGoesOnInADisabledWindow)
{
    grid.FSetRowCount(40);
    grid.setOptions(grid.options() | goRowSelect);
    QWidget window;
    grid.setParent(&window);
    window.resize(grid.size());
    gui_testing::showWindow(&window);
    bool seen = false;
    grid.OnMouseWheelDown = [&seen](QObject*, Qt::KeyboardModifiers, const QPoint&, bool& handled) { seen = handled; };
    const int top = grid.topRow();
    // An angle of -120 is one notch down: the view moves by one row while the current row stays at
    // 1. The flag is already true when the handler is called.
    QWheelEvent wheel(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_TRUE(seen);
    EXPECT_EQ(grid.topRow(), top + 1);
    EXPECT_EQ(grid.row(), 1);
    // A window disabled for a child window still shows its grid's cells.
    window.setEnabled(false);
    grid.FGetCellEx(1, 3)->FSetColor(Qt::yellow);
    gui_testing::processEvents();
    EXPECT_EQ(picture().pixelColor(grid.cellRect(1, 3).bottomRight() - QPoint(2, 2)), QColor(Qt::yellow));
    // The window is destroyed at the end of the test and deletes its children, but the grid is a
    // member of the fixture and must not be deleted that way.
    grid.setParent(nullptr);
}
