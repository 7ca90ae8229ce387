/*
 * Exercises a cell grid through its public calls and through simulated mouse, keyboard and
 * clipboard input, judging the results by cell texts, tags, row heights and pixels of the drawn
 * picture. A base fixture builds four columns with a title row and a number column under the
 * Polish locale; a derived one adds a database table and binds columns to its fields. Filling
 * happens between Hold and Set, after which a test acts on the grid and reads the data rows
 * without their titles. Picture checks show the grid first, and heights of wrapped rows are read
 * after a paint and a round of events.
 */
#include "components/DrawGridEx.h"

#include "platform/db/Table.h"
#include "platform/gui/ImageList.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString outputFolder = QStringLiteral(RISK_TEST_OUTPUT);

struct Row {
    QString name;
    int tag;
};

// Five Polish names with their record ids, in column 1 below the title "Nazwa".
const QList<Row> fixtureRows = {{"Żuraw", 50}, {"zapora", 40}, {"Zbiornik", 30}, {"Łopata", 20}, {"lina", 10}};

class DrawGridExTest : public ::testing::Test {
protected:
    // The Polish default locale makes the comma the decimal separator that the number tests rely
    // on. OnDrawCell is set last and only records which cells are drawn, so painted can show
    // whether a repaint took place.
    void SetUp() override
    {
        installFontSubstitutions();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        grid.resize(420, 240);
        grid.FSetColCount(4);
        grid.FSetFixedCols(1);
        grid.FSetFixedRows(1);
        grid.Loaded();
        fill(fixtureRows);
        grid.OnDrawCell = [this](QObject*, int col, int row, const QRect&, GridDrawState) {
            painted.append({col, row});
        };
    }
    // The default locale is global to the process, so a test that changes it, as the one with US
    // English does, must not pass it on to the next.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Titles are written after the row count because a new count empties the cells. Hold and Set
    // bracket the changes so that the grid does not repaint for each of them.
    void fill(const QList<Row>& rows)
    {
        grid.Hold();
        grid.FSetRowCount(static_cast<int>(rows.size()) + 1);
        grid.FGetCell(1, 0)->Text = "Nazwa";
        grid.FGetCell(2, 0)->Text = "Ilość";
        for (int i = 0; i < rows.size(); ++i) {
            TCell* cell = grid.FGetCell(1, i + 1);
            cell->Text = rows[i].name;
            cell->Tag = rows[i].tag;
        }
        grid.Set();
    }

    QStringList column(int col) { return grid.FGetCols(col).mid(grid.FixedRows()); }

    QImage picture() { return grid.viewport()->grab().toImage(); }

    QColor pixel(const QImage& image, int col, int row, int dx, int dy)
    {
        const QRect rect = grid.cellRect(col, row);
        return image.pixelColor(rect.left() + dx, rect.top() + dy);
    }

    // Pixels near the ink colour (text is smoothed, so few take it exactly).
    int inkPixels(const QImage& image, const QRect& rect, const QColor& ink)
    {
        int count = 0;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                // The differences of the three channels are summed: with ink (89, 53, 15) a pixel
                // of (100, 60, 30) differs by 11 + 7 + 15 = 33 and counts.
                const QColor c = image.pixelColor(x, y);
                count +=
                    std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue())
                    < 60;
            }
        }
        return count;
    }

    void clickTitle(int col, int row = 0)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(col, row).center());
    }

    TDrawGridEx grid;
    QList<QPoint> painted;
};

// Hues step by 25, so the largest list used here, 14 images, ends at 13 × 25 = 325 and no two of
// its images share a hue. A test can then tell an image by its colour.
ImageList colouredImages(int count)
{
    ImageList images(16, 16);
    for (int i = 0; i < count; ++i) {
        QPixmap image(16, 16);
        image.fill(QColor::fromHsv(i * 25 % 360, 255, 200));
        images.add(image);
    }
    return images;
}

} // namespace

TEST_F(DrawGridExTest, TitlesAreGreenBoldFramedAndRowsNumbered)
{
    const TCell* title = grid.FGetCell(1, 0);
    EXPECT_EQ(title->Color, colours::moneyGreen);
    EXPECT_TRUE(title->Font.bold());
    EXPECT_TRUE(title->Format & DT_SINGLELINE);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5"}));
    gui_testing::showWindow(&grid);
    const QImage image = picture();
    EXPECT_EQ(pixel(image, 2, 0, 0, 0), colours::buttonHighlight);
    EXPECT_EQ(pixel(image, 2, 0, grid.colWidth(2) - 1, grid.rowHeight(0) - 1), colours::buttonShadow);
    EXPECT_EQ(pixel(image, 3, 0, 10, 8), colours::moneyGreen);
    // A new count loses every text and tag.
    grid.FSetRowCount(3);
    EXPECT_EQ(column(1), (QStringList{"", ""}));
    // Minus one is the tag of an untouched cell, so searching for -1 finds the first such data
    // row. FindTag also returns -1 when nothing matches, but there it stands for a row, not a tag.
    EXPECT_EQ(grid.FGetCell(1, 1)->Tag, -1);
    EXPECT_EQ(grid.FindTag(1, -1), 1);
}

// With 4 columns and 6 rows the last valid position is column 3, row 5; indices 4 and 6 are the
// first ones past the end.
TEST_F(DrawGridExTest, PositionsOutsideTheGridChangeNothing)
{
    EXPECT_EQ(grid.FGetCell(-1, 1), nullptr);
    EXPECT_EQ(grid.FGetCell(4, 1), nullptr);
    EXPECT_EQ(grid.FGetCell(1, 6), nullptr);
    EXPECT_EQ(grid.FGetColumn(4), nullptr);
    EXPECT_FALSE(grid.DelRow(6));
    EXPECT_FALSE(grid.DelRow(-1));
    EXPECT_FALSE(grid.DelCol(4));
    auto stray = std::make_unique<TCell>(&grid);
    EXPECT_NE(grid.FSetCell(9, 9, std::move(stray)), nullptr);
    grid.FSetCustomTitle(true);
    grid.ScalCol(0, 2, 7);
    grid.ScalRow(9, 0, 1);
    grid.SortCol(9, cstTextUp, -2);
    EXPECT_FALSE(grid.FindValue(9, "lina", true, false, pfBegin, 1, true));
    // A search may start only in a data row: 0 is the title and 9 lies past the end, so both fail
    // although lina is present.
    EXPECT_FALSE(grid.FindValue(1, "lina", true, false, pfBegin, 0, true));
    EXPECT_FALSE(grid.FindValue(1, "lina", true, false, pfBegin, 9, true));
    // Eight texts meet six rows: the title and five values are taken and the rest dropped.
    // FSetRows does the same across, taking four of six, and overwrites the number column too.
    grid.FSetCols(2, QStringList{"Ilość", "1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(column(2), (QStringList{"1", "2", "3", "4", "5"}));
    grid.FSetRows(1, QStringList{"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(grid.FGetRows(1), (QStringList{"a", "b", "c", "d"}));
    const ImageList images = colouredImages(1);
    grid.FSetImageList(const_cast<ImageList*>(&images));
    grid.FGetCell(3, 2)->ImageIndex = 7;
    gui_testing::showWindow(&grid);
    EXPECT_EQ(pixel(picture(), 3, 2, 3, 3), colours::window);
    EXPECT_EQ(column(1), (QStringList{"b", "zapora", "Zbiornik", "Łopata", "lina"}));
}

TEST_F(DrawGridExTest, DeletesRowsAndColumnsButKeepsOneOfEach)
{
    grid.FSetRowCount(2);
    EXPECT_FALSE(grid.DelRow(1));
    EXPECT_EQ(grid.RowCount(), 2);
    fill(fixtureRows);
    EXPECT_TRUE(grid.DelRow(1));
    EXPECT_EQ(column(1), (QStringList{"zapora", "Zbiornik", "Łopata", "lina"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_TRUE(grid.DelCol(2));
    EXPECT_TRUE(grid.DelCol(2));
    EXPECT_FALSE(grid.DelCol(1));
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.colCount(), 2);
    grid.AddCol("Jednostka");
    EXPECT_EQ(grid.FGetCell(2, 0)->Text, "Jednostka");
    EXPECT_EQ(grid.FGetCell(2, 0)->Color, colours::moneyGreen);
    ASSERT_NE(grid.FGetColumn(2), nullptr);
    // Unlike a new row count, AddRow keeps the texts: the fifth data row gets its number while
    // zapora stays in row 1.
    grid.AddRow();
    EXPECT_EQ(grid.FGetCell(0, 5)->Text, "5");
    EXPECT_EQ(grid.FGetCell(1, 1)->Text, "zapora");
}

TEST_F(DrawGridExTest, SortsByEachKind)
{
    // Text order ignores case and follows the Polish alphabet, so Żuraw comes after Zbiornik. The
    // combined kinds compare the first named key and settle ties by the second: tags 1, 1 and 2
    // downwards give c, then b before a. Number kinds read decimals and pass over units, so 12,5
    // mg exceeds 3, and 1 200 ranks after 5-3 rather than as 1. Texts without a number, abc and
    // the blank, fall between -1 and 9,5.
    const struct {
        TSortTyp kind;
        QList<Row> rows;
        QStringList expected;
    } cases[] = {
        {cstTextUp, fixtureRows, {"lina", "Łopata", "zapora", "Zbiornik", "Żuraw"}},
        {cstTextDown, fixtureRows, {"Żuraw", "Zbiornik", "zapora", "Łopata", "lina"}},
        {cstTagUp, fixtureRows, {"lina", "Łopata", "Zbiornik", "zapora", "Żuraw"}},
        {cstTagDown, {{"a", 3}, {"b", -1}, {"c", 15}}, {"c", "a", "b"}},
        {cstTextTagUp, {{"ŁÓDŹ", 2}, {"lodz", 1}, {"Kraków", 5}}, {"Kraków", "lodz", "ŁÓDŹ"}},
        {cstTagTextDown, {{"b", 1}, {"a", 1}, {"c", 2}}, {"c", "b", "a"}},
        {cstDoubleUp, {{"10", 1}, {"9,5", 2}, {"-1", 3}, {"", 5}, {"abc", 4}}, {"-1", "abc", "", "9,5", "10"}},
        {cstDoubleUp, {{"1,7", 1}, {"1,2", 2}, {"5-3", 3}, {"1 200", 4}}, {"1,2", "1,7", "5-3", "1 200"}},
        {cstDoubleUp,
         {{"2024-03-01", 1}, {"2023-12-31", 2}, {"2024-01-15", 3}},
         {"2023-12-31", "2024-01-15", "2024-03-01"}},
        {cstDoubleDown, {{"12,5 mg", 1}, {"3", 2}}, {"12,5 mg", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        fill(c.rows);
        grid.SortCol(1, c.kind, -2);
        EXPECT_EQ(column(1), c.expected);
    }
    // Numbers after a sort follow the new order.
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));
}

TEST_F(DrawGridExTest, NumberKindsReadTheLocaleSeparator)
{
    // Under US English the comma is no decimal separator, so 1,5 does not fall between 1.2 and 1.7
    // but sorts last.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fill({{"1.7", 1}, {"1.2", 2}, {"1,5", 3}});
    grid.SortCol(1, cstDoubleUp, -2);
    EXPECT_EQ(column(1), (QStringList{"1.2", "1.7", "1,5"}));
}

TEST_F(DrawGridExTest, SortIconsFollowTheSortedColumn)
{
    const ImageList images = colouredImages(14);
    grid.FSetImageList(const_cast<ImageList*>(&images));
    grid.FSetColSortIcon(true);
    grid.FSetColIconUp(13);
    grid.FSetColIconDown(12);
    // Title 1 has an image of its own, 4, which the sort icon replaces while the column is marked
    // and which must come back once another column takes the mark.
    grid.FGetCell(1, 0)->ImageIndex = 4;
    QList<int> kinds;
    grid.OnSortColumnClickEx = [&](QObject*, const int&, const TSortTyp& kind) { kinds.append(kind); };
    // -2 in place of a kind takes the column's own SortTyp, text upwards in column 1; the handler
    // receives the kind really used.
    grid.SortCol(1, -2, -2);
    EXPECT_EQ(grid.FGetCell(1, 0)->ImageIndex, 13);
    grid.FGetColumn(2)->SortTyp = cstTagDown;
    grid.SortCol(2, -2, -2);
    EXPECT_EQ(grid.FGetCell(1, 0)->ImageIndex, 4);
    EXPECT_EQ(grid.FGetCell(2, 0)->ImageIndex, 12);
    EXPECT_EQ(kinds, (QList<int>{cstTextUp, cstTagDown}));
    // No sorting kind: nothing at all; a column of kind none moves the mark but shows no icon.
    grid.SortCol(1, cstNone, -2);
    EXPECT_EQ(grid.FGetCell(2, 0)->ImageIndex, 12);
    grid.FGetColumn(3)->SortTyp = cstNone;
    grid.SortCol(3, -2, -2);
    EXPECT_EQ(grid.FGetCell(2, 0)->ImageIndex, -1);
    EXPECT_EQ(grid.FGetCell(3, 0)->ImageIndex, -1);
    EXPECT_EQ(kinds.size(), 2);
    EXPECT_EQ(grid.LastColSort(), 2);
}

TEST_F(DrawGridExTest, TitleClicksSortAndReverseWithTheIcon)
{
    const ImageList images = colouredImages(2);
    gui_testing::showWindow(&grid);
    grid.FSetColSort(true);
    clickTitle(1);
    EXPECT_EQ(column(1), (QStringList{"lina", "Łopata", "zapora", "Zbiornik", "Żuraw"}));
    // Without sort icons a second click sorts the same way again; clicks reverse the order only
    // once FSetColSortIcon is on.
    clickTitle(1);
    EXPECT_EQ(column(1).first(), "lina");
    grid.FSetImageList(const_cast<ImageList*>(&images));
    grid.FSetColSortIcon(true);
    grid.FSetColIconUp(0);
    grid.FSetColIconDown(1);
    // The column is already sorted upwards, so this click turns it downwards, with Żuraw first and
    // icon 1. The next one turns it back, and SortTyp holds the latest direction.
    clickTitle(1);
    EXPECT_EQ(column(1).first(), "Żuraw");
    EXPECT_EQ(grid.FGetCell(1, 0)->ImageIndex, 1);
    clickTitle(1);
    EXPECT_EQ(column(1).first(), "lina");
    EXPECT_EQ(grid.FGetCell(1, 0)->ImageIndex, 0);
    EXPECT_EQ(grid.FGetColumn(1)->SortTyp, cstTextUp);
    // The sorted title is drawn pressed: shadow at its top left.
    EXPECT_EQ(pixel(picture(), 1, 0, 0, 0), colours::buttonShadow);
}

TEST_F(DrawGridExTest, TitleDoubleClicksNeverReachTheWindow)
{
    gui_testing::showWindow(&grid);
    int doubleClicks = 0;
    int presses = 0;
    grid.OnDblClick = [&](QObject*) { ++doubleClicks; };
    grid.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++presses; };
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(1, 0).center());
    EXPECT_EQ(doubleClicks, 0);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(1, 2).center());
    EXPECT_EQ(doubleClicks, 1);
    // Presses are added up over both double clicks, so this shows only that OnMouseDown is called,
    // not for which cell.
    EXPECT_GT(presses, 0);
}

TEST_F(DrawGridExTest, FindsByTextPositionAndTag)
{
    fill({{"  Szkło ", 1}, {"Hałas", 2}, {"", 3}, {"Pył", 4}, {"Hałas", 5}, {"Pył", 6}, {"Hałas", 7}});
    grid.FSetCols(2, QStringList{"Ilość", "a", "b", "x", "c", "x", "d", "x"});
    // normalise ignores case and outer blanks, so the indented szk fits the padded Szkło. With
    // byPosition false the whole text must match, so Hała does not find Hałas. An empty text
    // matches here only as a plain whole comparison, in the blank row 3, and the position value 7
    // finds nothing.
    const struct {
        QString text;
        bool normalise;
        bool byPosition;
        TPosFind position;
        int found;
    } cases[] = {
        {"  szk", true, true, pfBegin, 1},    {"kło", true, true, pfBegin, -1},
        {"kło", true, true, pfAnywhere, 1},   {"  szk", true, true, pfAnywhere, 1},
        {"szk", false, true, pfAnywhere, -1}, {"", true, true, pfAnywhere, -1},
        {"", false, false, pfBegin, 3},       {"hałas", true, false, pfBegin, 2},
        {"Hała", false, false, pfBegin, -1},  {"szkło", true, true, TPosFind(7), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Row 7 is set first so that a failed search can be seen to leave the current row alone,
        // while a successful one moves it to the match.
        grid.setRow(7);
        EXPECT_EQ(grid.FindValue(1, c.text, c.normalise, c.byPosition, c.position, 1, true), c.found >= 0);
        EXPECT_EQ(grid.row(), c.found >= 0 ? c.found : 7);
    }
    EXPECT_EQ(grid.FFindKey(1, "hałas", true, false, pfBegin, 3), (QStringList{"5", "7"}));
    EXPECT_TRUE(grid.FFindKey(1, "hałas", true, false, pfBegin, 0).isEmpty());
    // Hałas stands in rows 2, 5 and 7, x in rows 3, 5 and 7: from row 3 on both first meet in 5.
    EXPECT_TRUE(grid.Find2Value(1, 2, "Hałas", "x", false, false, false, false, pfBegin, pfBegin, 3, true));
    EXPECT_EQ(grid.row(), 5);
    // The final false searches upwards: downwards from row 6 the next pair would be in row 7, but
    // the answer is row 5.
    EXPECT_TRUE(grid.Find2Value(1, 2, "Hałas", "x", false, false, false, false, pfBegin, pfBegin, 6, false));
    EXPECT_EQ(grid.row(), 5);
    EXPECT_FALSE(grid.Find2Value(1, 2, "Pył", "x", false, false, false, false, pfBegin, pfBegin, 1, true));
    EXPECT_EQ(grid.FindTag(1, 6), 6);
    EXPECT_EQ(grid.FindTag(1, 99), -1);
}

TEST_F(DrawGridExTest, RowsGrowForWrappedTextWithinWrapLine)
{
    fill({{"jeden\ndwa\ntrzy", 1}, {"1\n2\n3\n4\n5\n6", 2}, {"krótki", 3}});
    gui_testing::showWindow(&grid);
    picture();
    gui_testing::processEvents();
    const QFontMetrics metrics(grid.font());
    // max keeps a negative leading from shortening the line. Three lines then need 3 × line + 2
    // pixels.
    const int line = metrics.height() + std::max(0, metrics.leading());
    EXPECT_EQ(grid.rowHeight(1), 3 * line + 2);
    // Six lines exceed the default limit, and such a row keeps the ordinary 18 pixels instead of
    // growing part of the way; with a limit of 10 it gets room for all six.
    EXPECT_EQ(grid.rowHeight(2), 18);
    EXPECT_EQ(grid.rowHeight(3), 18);
    grid.FSetWrapLine(10);
    picture();
    gui_testing::processEvents();
    EXPECT_EQ(grid.rowHeight(2), 6 * line + 2);
}

TEST_F(DrawGridExTest, MergedTitleCoversItsColumnsOnceFramed)
{
    grid.FSetCustomTitle(true);
    // Merging columns 1 and 2 makes the last one the master: it gets the span of 2 and must carry
    // the text, while column 1 is emptied and gets a span of 0.
    grid.ScalCol(0, 1, 2);
    EXPECT_EQ(grid.FGetCell(1, 0)->ColSpan, 0);
    EXPECT_EQ(grid.FGetCell(1, 0)->Text, "");
    EXPECT_EQ(grid.FGetCell(2, 0)->ColSpan, 2);
    EXPECT_TRUE(grid.FGetCell(2, 0)->Format & DT_WORDBREAK);
    grid.FGetCell(2, 0)->Text = "Zagrożenie";
    gui_testing::showWindow(&grid);
    const QImage image = picture();
    const QRect first = grid.cellRect(1, 0);
    const QRect second = grid.cellRect(2, 0);
    EXPECT_EQ(image.pixelColor(first.left() + 1, first.top()), colours::buttonHighlight);
    EXPECT_EQ(image.pixelColor(first.left(), first.top() + 4), colours::moneyGreen);
    EXPECT_EQ(image.pixelColor(first.right() + 1, first.top() + 4), colours::moneyGreen); // no line inside
    EXPECT_EQ(image.pixelColor(second.right(), second.top() + 4), colours::buttonShadow);
    // Scrolled so that the master is out of view, the covered part still shows the merged title.
    grid.FSetColCount(12);
    grid.FSetFixedCols(1);
    grid.FSetFixedRows(1);
    grid.FSetCustomTitle(true);
    grid.ScalCol(0, 4, 5);
    grid.FGetCell(5, 0)->Text = "Zagrożenie";
    grid.setColWidth(4, 500);
    grid.setLeftCol(4);
    gui_testing::processEvents();
    EXPECT_GT(grid.cellRect(5, 0).left(), grid.viewport()->width());
    const QRect covered = grid.cellRect(4, 0);
    EXPECT_GT(inkPixels(picture(), covered, QColor(0, 0, 0)), 0);
}

TEST_F(DrawGridExTest, SelectedCellShowsTheComplementColour)
{
    gui_testing::showWindow(&grid);
    grid.setCurrentCell(1, 2);
    const QImage image = picture();
    EXPECT_EQ(pixel(image, 1, 2, grid.colWidth(1) - 3, 3), colours::skyBlue);
    // Selected text takes 255 minus each channel of the selection colour: for the one set below,
    // 0, 0, 128 becomes 255, 255, 127.
    EXPECT_GT(inkPixels(image, grid.cellRect(1, 2), QColor(89, 53, 15)), 0);
    // The cell after it is drawn in its own colours.
    EXPECT_EQ(inkPixels(image, grid.cellRect(1, 3), QColor(89, 53, 15)), 0);
    grid.FSetSelectedColor(QColor(0, 0, 128));
    EXPECT_GT(inkPixels(picture(), grid.cellRect(1, 2), QColor(255, 255, 127)), 0);
}

TEST_F(DrawGridExTest, HoldKeepsTheGridFromPaintingUntilSet)
{
    gui_testing::showWindow(&grid);
    grid.Hold();
    // Holds do not nest: after two of them, the single Set further down has to release the grid.
    grid.Hold();
    EXPECT_FALSE(grid.isEnabled());
    grid.FSetRowCount(101);
    for (int r = 1; r <= 100; ++r)
        grid.FGetCell(1, r)->FSetText(QString("Wiersz %1").arg(r));
    painted.clear();
    // A grab renders the viewport without waiting for a paint request, so an empty painted proves
    // that the held grid skips its cells.
    picture();
    EXPECT_TRUE(painted.isEmpty());
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } counter(paints);
    grid.viewport()->installEventFilter(&counter);
    gui_testing::processEvents();
    EXPECT_TRUE(painted.isEmpty());
    // Resetting here leaves out events from before the release, so the 1 below means that a
    // hundred changed rows cost a single repaint.
    paints = 0;
    grid.Set();
    gui_testing::processEvents();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_TRUE(grid.DefaultDrawing);
    // Held twice and set once, the grid repaints its own changes again.
    grid.FGetCell(1, 1)->FSetText("Zmieniony");
    gui_testing::processEvents();
    EXPECT_EQ(paints, 2);
    grid.viewport()->removeEventFilter(&counter);
}

TEST_F(DrawGridExTest, SetTextRepaintsTheCellWhereItStands)
{
    gui_testing::showWindow(&grid);
    TCell* first = grid.FGetCell(1, 1);
    // The result is not needed. Asking for another cell makes sure that the repaint goes to the
    // position of first, not to the cell fetched last.
    grid.FGetCell(2, 4);
    painted.clear();
    first->FSetText("Nowy");
    gui_testing::processEvents();
    EXPECT_TRUE(painted.contains(QPoint(1, 1)));
}

TEST_F(DrawGridExTest, NumbersOnlyCellsTakeDigitsAndOneSeparator)
{
    gui_testing::showWindow(&grid);
    grid.FGetCell(2, 2)->NumbersOnly = true;
    grid.setCurrentCell(2, 2);
    gui_testing::typeText(&grid, "1,5,a2");
    ASSERT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.FGetCell(2, 2)->Text, "1,52");
    grid.inplaceEditor()->clear();
    // Pasted text is filtered as typed text is: 12,5 keeps its comma, then only the digits 3, 7
    // and 1 of the rest are added, giving 12,5371.
    QApplication::clipboard()->setText("12,5 mg/m3, 7,1");
    gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.FGetCell(2, 2)->Text, "12,5371");
    gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_Return);
    // Other cells take Polish letters whole.
    grid.setCurrentCell(1, 3);
    gui_testing::typeText(&grid, "Źdźbło");
    EXPECT_EQ(grid.FGetCell(1, 3)->Text, "Źdźbło");
}

TEST_F(DrawGridExTest, NumbersOnlyCellsTakeThePointAndTheKeypadsKeyAsTheSeparator)
{
    gui_testing::showWindow(&grid);
    grid.FGetCell(2, 2)->NumbersOnly = true;
    for (const gui_testing::TypedNumber& number : gui_testing::typedNumbers) {
        SCOPED_TRACE(number.typed.toStdString());
        grid.FGetCell(2, 2)->Text.clear();
        grid.setCurrentCell(2, 2);
        gui_testing::typeNumber(&grid, number);
        ASSERT_TRUE(grid.editorMode());
        EXPECT_EQ(grid.FGetCell(2, 2)->Text, number.shown);
        gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_Return);
    }
    grid.setCurrentCell(2, 2);
    // The typed 1 serves only to open the editor, which is emptied before the paste. The pasted
    // point becomes the comma of the Polish locale.
    gui_testing::typeText(&grid, "1");
    grid.inplaceEditor()->clear();
    QApplication::clipboard()->setText("0.75");
    gui_testing::pressKey(grid.inplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.FGetCell(2, 2)->Text, "0,75");
}

TEST_F(DrawGridExTest, HintNamesTheColumnAndTheText)
{
    gui_testing::showWindow(&grid);
    grid.FGetCell(1, 2)->Text = "Hałas";
    QTest::mouseMove(grid.viewport(), grid.cellRect(1, 2).center());
    EXPECT_EQ(grid.hint(), "Nazwa :\nHałas");
    QTest::mouseMove(grid.viewport(), grid.cellRect(1, 0).center());
    EXPECT_EQ(grid.hint(), "");
    // In the hint the caret of a decoded title becomes a blank, so mg/m^3 reads mg/m 3, and an
    // empty cell still gives the title line. A text of 300 characters gives no hint at all.
    grid.FGetCell(2, 0)->Text = "mg/m^3";
    grid.FGetCell(2, 0)->TextDecode = true;
    grid.FGetCell(2, 1)->Text = QString(300, 'x');
    QTest::mouseMove(grid.viewport(), grid.cellRect(2, 2).center());
    EXPECT_EQ(grid.hint(), "mg/m 3 :\n");
    QTest::mouseMove(grid.viewport(), grid.cellRect(2, 1).center());
    EXPECT_EQ(grid.hint(), "");
}

TEST_F(DrawGridExTest, MarkupRaisesAndLowersOneCharacter)
{
    grid.TextDecode = true;
    grid.FSetRowCount(7);
    // Of several marks only the one next to the character counts: ^^3 and ~^3 look like ^3, while
    // ^~3 lowers the digit and differs.
    const QStringList texts{"^3", "^^3", "~^3", "^~3", "mg/m3", "mg/m^3"};
    for (int i = 0; i < texts.size(); ++i)
        grid.FGetCell(1, i + 1)->Text = texts[i];
    gui_testing::showWindow(&grid);
    // The selection goes to column 3, since its colour in column 1 would spoil the comparison of
    // cell pictures.
    grid.setCurrentCell(3, 6);
    const QImage image = picture();
    auto cell = [&](int row) { return image.copy(grid.cellRect(1, row)); };
    EXPECT_EQ(cell(1), cell(2));
    EXPECT_EQ(cell(1), cell(3));
    EXPECT_NE(cell(1), cell(4));
    EXPECT_NE(cell(5), cell(6));
    // Without the switch the caret shows as it stands.
    grid.FGetCell(1, 1)->TextDecode = false;
    grid.invalidateGrid();
    EXPECT_NE(picture().copy(grid.cellRect(1, 1)), cell(1));
}

TEST_F(DrawGridExTest, EmptyListKeepsItsTitleRow)
{
    gui_testing::showWindow(&grid);
    // One row is the title alone. It must stay fixed, for otherwise it would count as a data row
    // and F2 or typing could edit it.
    grid.FSetRowCount(1);
    EXPECT_EQ(grid.FixedRows(), 1);
    grid.FGetCell(1, 0)->Text = "Nazwa";
    const QImage image = picture();
    EXPECT_EQ(pixel(image, 2, 0, 0, 0), colours::buttonHighlight);
    EXPECT_EQ(pixel(image, 2, 0, 10, 8), colours::moneyGreen);
    EXPECT_EQ(pixel(image, 1, 0, grid.colWidth(1) - 4, 8), colours::moneyGreen);
    gui_testing::pressKey(&grid, Qt::Key_F2);
    gui_testing::typeText(&grid, "x");
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.FGetCell(1, 0)->Text, "Nazwa");
    grid.FSetRowCount(3);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.row(), 1);
}

namespace {

// Binds column 1 to a name and record id, column 2 to a formatted number and column 3 to a field
// the table lacks, which must give blank texts and tag -1 instead of an error.
class GridFill : public DrawGridExTest {
protected:
    void SetUp() override
    {
        DrawGridExTest::SetUp();
        table.SetDirectory(folder.path());
        table.SetTableName("Stanowisko_1.db");
        table.FieldDefs = {
            {"Id_stan", ftAutoInc, 0, true}, {"Nazwa", ftString, 40, false}, {"Waga", ftFloat, 0, false}};
        table.CreateTable();
        table.ProtectTable();
        table.Open();
        const QList<std::pair<QString, double>> rows{{"Spawacz", 1.5}, {"Ślusarz", 2.25}, {"Malarz", 3}};
        for (const auto& [name, weight] : rows) {
            table.Append();
            table.FieldByName("Nazwa")->SetAsString(name);
            table.FieldByName("Waga")->SetAsFloat(weight);
            table.Post();
        }
        grid.FSetDataSet(&table);
        TPropertyDB& name = *grid.FGetColumn(1)->Binding;
        name.DataField = "Nazwa";
        name.TagField = "Id_stan";
        TPropertyDB& weight = *grid.FGetColumn(2)->Binding;
        weight.DataField = "Waga";
        weight.Kind = fkNumber;
        weight.Digits = 2;
        weight.Precision = 15;
        weight.FloatFormat = ffFixed;
        weight.Suffix = " kg";
        grid.FGetColumn(2)->Template->FSetAlignment(taRightJustify);
        grid.FGetColumn(3)->Binding->DataField = "Brak";
        grid.FGetColumn(3)->Binding->TagField = "Brak";
    }

    // Declared before the table so that it is destroyed after it: members go in reverse order, and
    // the table's files lie in this folder.
    testing_support::TempProgramFolder folder;
    TTable table;
};

} // namespace

TEST_F(GridFill, FillsOneRowPerRecordFromTheFirst)
{
    table.First();
    table.Next();
    QList<int> rowsFilled;
    grid.OnFillDataRow = [&](QObject*, const int& row) { rowsFilled.append(row); };
    grid.PrepareData();
    EXPECT_EQ(column(1), (QStringList{"Spawacz", "Ślusarz", "Malarz"}));
    EXPECT_EQ(column(2), (QStringList{"1,50 kg", "2,25 kg", "3,00 kg"}));
    EXPECT_EQ(column(3), (QStringList{"", "", ""}));
    EXPECT_EQ(grid.FGetCell(1, 2)->Tag, 2);
    EXPECT_EQ(grid.FGetCell(3, 2)->Tag, -1);
    EXPECT_EQ(grid.FGetCell(2, 2)->FGetAlignment(), taRightJustify);
    EXPECT_EQ(rowsFilled, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(table.Active());
    // No record: one blank data row.
    table.Open();
    table.First();
    while (!table.Eof())
        table.Delete();
    grid.PrepareData();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(column(1), QStringList{""});
}

TEST_F(GridFill, AFailureInMidFillLeavesAnEmptyUsableList)
{
    // The throw comes after row 1 is filled, so the single blank row expected below shows that the
    // partial content is discarded.
    grid.OnFillDataRow = [](QObject*, const int& row) {
        if (row == 2)
            throw Exception("Błąd odczytu rekordu");
    };
    EXPECT_THROW(grid.PrepareData(), Exception);
    EXPECT_TRUE(grid.FGetCanUse());
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(column(1), QStringList{""});
    // The handler is removed so that the retry can succeed. PrepareData finds the table closed and
    // still fills three records, so it opens the table itself.
    grid.OnFillDataRow = nullptr;
    grid.PrepareData();
    EXPECT_EQ(grid.RowCount(), 4);
}

TEST_F(DrawGridExTest, FilledGridPictureShowsEveryCellItsTitlesAndMarks)
{
    const ImageList images = colouredImages(3);
    grid.resize(520, 300);
    grid.FSetColCount(5);
    grid.FSetFixedCols(1);
    // Two title rows: the upper carries the merged heading over columns 2 and 3, the lower the
    // title of each column, so data starts in row 2.
    grid.FSetFixedRows(2);
    grid.FSetImageList(const_cast<ImageList*>(&images));
    grid.FSetColSortIcon(true);
    grid.FSetColIconUp(0);
    grid.FSetColIconDown(1);
    grid.FSetCustomTitle(true);
    grid.TextDecode = true;
    grid.Loaded();
    grid.setColWidth(0, 28);
    grid.setColWidth(1, 150);
    grid.setColWidth(2, 90);
    grid.setColWidth(3, 90);
    grid.setColWidth(4, 110);
    grid.Hold();
    grid.FSetRowCount(7);
    grid.FSetCustomTitle(true);
    grid.FSetColSortIcon(true);
    grid.FSetColIconUp(0);
    grid.FSetColIconDown(1);
    grid.FGetCell(1, 1)->Text = "Czynnik";
    grid.FGetCell(3, 0)->Text = "Najwyższe dopuszczalne stężenie";
    grid.ScalCol(0, 2, 3);
    grid.FGetCell(2, 1)->Text = "NDS";
    grid.FGetCell(3, 1)->Text = "NDSCh";
    grid.FGetCell(4, 1)->Text = "Jednostka";
    const QStringList names{"Pył drewna twardego i miękkiego (z wyjątkiem buku i dębu)", "Ditlenek węgla",
                            "Źródło hałasu", "Amoniak", "Woda"};
    const QStringList units{"mg/m^3", "mg/m^3", "dB", "mg/m^3", "H~2O"};
    for (int i = 0; i < names.size(); ++i) {
        grid.FGetCell(1, i + 2)->Text = names[i];
        grid.FGetCell(1, i + 2)->Tag = i;
        grid.FGetCell(2, i + 2)->Text = QString::number(i * 2 + 1) + ",5";
        grid.FGetCell(3, i + 2)->Text = QString::number(i * 3 + 2);
        grid.FGetCell(4, i + 2)->Text = units[i];
    }
    grid.FGetCell(4, 3)->ImageIndex = 2;
    grid.Set();
    grid.SortCol(1, -2, -2);
    grid.FSetColSort(true);
    // Sorting by call does not reverse as a title click does: after two sorts the names still run
    // Amoniak, Ditlenek, Pył, Woda, Źródło, which puts the long Pył name in row 4.
    grid.SortCol(1, -2, -2);
    grid.setOptions(grid.options() | goRowSelect);
    gui_testing::showWindow(&grid);
    grid.setCurrentCell(1, 4);
    const QImage picture = expectPicture(&grid, outputFolder + "/components-filled-grid.png");
    QStringList faults;
    window_layout::gridFaults(&grid, &grid, faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    for (int row = 2; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col)
            expectCellDrawn(picture, &grid, &grid, col, row);
    }
    // The long name wraps in a grown row, the current row in the selection colour, the sort icon
    // on the sorted title and the image in its cell.
    EXPECT_EQ(grid.FGetCell(1, 4)->Text, names[0]);
    EXPECT_GT(grid.rowHeight(4), 18);
    EXPECT_TRUE(holdsColour(picture, cellIn(&grid, &grid, 2, 4), colours::skyBlue));
    EXPECT_FALSE(holdsColour(picture, cellIn(&grid, &grid, 2, 2), colours::skyBlue));
    EXPECT_EQ(grid.FGetCell(1, 1)->ImageIndex, 0);
    EXPECT_TRUE(holdsColour(picture, cellIn(&grid, &grid, 1, 1), images.image(0).toImage().pixelColor(8, 8)));
    // The image goes with a record, not a position, so its row is looked up by name after the
    // sort. The index counts the title rows too, as FGetCell does.
    const int imaged = int(grid.FGetCols(1).indexOf("Ditlenek węgla"));
    ASSERT_EQ(grid.FGetCell(4, imaged)->ImageIndex, 2);
    EXPECT_TRUE(holdsColour(picture, cellIn(&grid, &grid, 4, imaged), images.image(2).toImage().pixelColor(8, 8)));
}
