/*
 * Exercises the report grid band from its row model to the printed page. Rows are built by hand or
 * filled from a data set by PrepareData, which also shares out widths and sizes a pool of frames
 * and memos. NeedData then lays one row at a time into that pool until it answers false. GetQRRow
 * moves the row cursor, which is back on row 0 after a run. Texts set by the fixture's setRow name
 * their row, item and cell, as in w1k0c0, so the tests can tell what was printed.
 */
#include "components/QRGridEx.h"

#include "components/QRBorders.h"
#include "platform/db/Table.h"
#include "platform/system/Exception.h"
#include "tests/components/ReportGridFixture.h"
#include "tests/platform/report/PageReading.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace page_reading;

namespace {

// The rows of the band named by the place they held before: "0 3 4", new rows as "n".
QString rowOrder(const TQRGridEx& grid, const std::map<const TQRRowItem*, int>& before)
{
    QStringList names;
    for (int r = 0; r < grid.RowCount(); ++r) {
        // Rows are matched by address, so a row that moved keeps its old number and one rebuilt in
        // place would show as n.
        const auto found = before.find(grid.RowAt(r));
        names << (found == before.end() ? QString("n") : QString::number(found->second));
    }
    return names.join(' ');
}

// Keeps the order of Printables and leaves out disabled frames, so pool places the current row
// does not use stay out of the count.
std::vector<TQRBorders*> enabledFrames(const TQRGridEx& grid)
{
    std::vector<TQRBorders*> frames;
    for (TQRPrintable* printable : grid.Printables())
        if (auto* frame = dynamic_cast<TQRBorders*>(printable); frame && frame->Enabled)
            frames.push_back(frame);
    return frames;
}

std::vector<TQRMemoEx*> enabledMemos(const TQRGridEx& grid)
{
    std::vector<TQRMemoEx*> memos;
    for (TQRPrintable* printable : grid.Printables())
        if (auto* memo = dynamic_cast<TQRMemoEx*>(printable); memo && memo->Enabled)
            memos.push_back(memo);
    return memos;
}

} // namespace

TEST(QRGridEx, RowOperationsKeepOrRefuseAsTheirRangesAllow)
{
    // The cases start from five rows. Deleting 2 from 3 is refused because it reaches the last
    // row, while 2 from 1 leaves 0, 3 and 4. Inserting at 5 is refused, though AddRow can append
    // there. MoveRow(0, 3, 2) swaps the two-row blocks at 0 and 3 around row 2; a block at 4 would
    // end past the last row.
    const struct {
        const char* name;
        std::function<bool(TQRGridEx&)> operation;
        bool result;
        const char* order;
    } cases[] = {
        {"AddRow 0", [](TQRGridEx& g) { return g.AddRow(0); }, false, "0 1 2 3 4"},
        {"AddRow 2", [](TQRGridEx& g) { return g.AddRow(2); }, true, "0 1 2 3 4 n n"},
        {"DelRow 3,2", [](TQRGridEx& g) { return g.DelRow(3, 2); }, false, "0 1 2 3 4"},
        {"DelRow 1,2", [](TQRGridEx& g) { return g.DelRow(1, 2); }, true, "0 3 4"},
        {"InsertRow 5", [](TQRGridEx& g) { return g.InsertRow(5, 1); }, false, "0 1 2 3 4"},
        {"InsertRow 0", [](TQRGridEx& g) { return g.InsertRow(0, 1); }, true, "n 0 1 2 3 4"},
        {"MoveRow 0,3,2", [](TQRGridEx& g) { return g.MoveRow(0, 3, 2); }, true, "3 4 2 0 1"},
        {"MoveRow past the end", [](TQRGridEx& g) { return g.MoveRow(0, 4, 2); }, false, "0 1 2 3 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridReport report;
        TQRGridEx& grid = *report.grid;
        grid.FSetDefaultColCount(4);
        grid.Loaded();
        std::map<const TQRRowItem*, int> before;
        for (int r = 0; r < grid.RowCount(); ++r)
            before[grid.RowAt(r)] = r;
        EXPECT_EQ(c.operation(grid), c.result);
        EXPECT_EQ(rowOrder(grid, before).toStdString(), c.order);
        for (int r = 0; r < grid.RowCount(); ++r) {
            if (!before.count(grid.RowAt(r))) {
                EXPECT_EQ(grid.RowAt(r)->ItemCount(), 4);
            }
        }
    }
}

TEST(QRGridEx, ModelAccessKeepsItsRanges)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    grid.Loaded();
    EXPECT_EQ(grid.GetQRRow(-1), nullptr);
    EXPECT_EQ(grid.GetQRRow(5), nullptr);
    // Refused rows leave the cursor at -1; a row that is found moves it, as the next checks show.
    EXPECT_EQ(grid.RowCursor(), -1);
    EXPECT_NE(grid.GetQRRow(3), nullptr);
    EXPECT_EQ(grid.RowCursor(), 3);

    TQRRowItem* row = grid.RowAt(0);
    row->SetItemCount(4);
    // The widths serve as marks: deleting items 1 and 2 must leave those marked 0 and 3.
    for (int i = 0; i < 4; ++i)
        row->Items[std::size_t(i)]->Width = i;
    EXPECT_FALSE(row->DeleteItems(2, 2));
    EXPECT_TRUE(row->DeleteItems(1, 2));
    ASSERT_EQ(row->ItemCount(), 2);
    EXPECT_EQ(row->Items[0]->Width, 0);
    EXPECT_EQ(row->Items[1]->Width, 3);

    auto piece = std::make_unique<TQRInCell>(&grid);
    // The cell has no piece 1, so the store is refused and the unique_ptr must still own the
    // piece, whose default values are read next.
    EXPECT_FALSE(grid.SetQRInCell(0, 0, 0, 1, piece.get()));
    EXPECT_EQ(piece->Width, 20);
    EXPECT_EQ(piece->Color, QColor(Qt::white));
    EXPECT_EQ(piece->FontColor, QColor(Qt::black));
    EXPECT_EQ(piece->Alignment, taLeftJustify);
    EXPECT_TRUE(piece->WordWrap && piece->TextDecode && piece->DrawTop && piece->DrawRight && piece->DrawBottom
                && piece->DrawLeft);

    // copFont stands for the finer font options, so setting it alone also reports style and size.
    grid.SetCopyOptions({copFont});
    EXPECT_EQ(grid.CopyOptions(), (TGridCopyOptionsEx{copFont, copFontStyle, copFontSize}));
}

// Storing the object a place already holds, or assigning an object from itself, must leave it whole.
TEST(QRGridEx, StoringOrAssigningAnObjectOverItselfChangesNothing)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    grid.FSetDefaultColCount(1);
    grid.Loaded();
    // One item with two stacked cells, so cell 1 has the text w0k0c1 that the loop looks for.
    report.setRow(0, {2});
    grid.FGetDefaultColumn(0)->FieldName = "Nazwa";
    // The Set calls pass the grid a pointer it already holds; releasing the old object before
    // taking the new one would leave that pointer dangling.
    const struct {
        const char* name;
        std::function<void()> store;
    } cases[] = {
        {"SetQRRow", [&] { EXPECT_TRUE(grid.SetQRRow(0, grid.RowAt(0))); }},
        {"SetQRItem", [&] { EXPECT_TRUE(grid.SetQRItem(0, 0, grid.GetQRItem(0, 0))); }},
        {"SetQRCell", [&] { EXPECT_TRUE(grid.SetQRCell(0, 0, 1, grid.GetQRCell(0, 0, 1))); }},
        {"SetQRInCell", [&] { EXPECT_TRUE(grid.SetQRInCell(0, 0, 1, 0, grid.GetQRInCell(0, 0, 1, 0))); }},
        {"FSetDefaultColumn", [&] { EXPECT_TRUE(grid.FSetDefaultColumn(0, grid.FGetDefaultColumn(0))); }},
        {"TQRItemEx::Assign", [&] { grid.GetQRItem(0, 0)->Assign(*grid.GetQRItem(0, 0)); }},
        {"TQRCellEx::Assign", [&] { grid.GetQRCell(0, 0, 1)->Assign(*grid.GetQRCell(0, 0, 1)); }},
        {"TQRInCell::Assign", [&] { grid.GetQRInCell(0, 0, 1, 0)->Assign(*grid.GetQRInCell(0, 0, 1, 0)); }},
        {"TQRColumnEx::Assign", [&] { grid.FGetDefaultColumn(0)->Assign(*grid.FGetDefaultColumn(0)); }},
    };
    // The cases share one grid, so damage done by one also shows in those after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        ASSERT_NE(grid.GetQRInCell(0, 0, 1, 0), nullptr);
        EXPECT_EQ(grid.GetQRInCell(0, 0, 1, 0)->Text, "w0k0c1");
        EXPECT_EQ(grid.FGetDefaultColumn(0)->FieldName, "Nazwa");
    }
}

TEST(QRGridEx, SharesTheBandWidthOutAndSizesThePoolForTheWidestRow)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    ASSERT_EQ(grid.Width(), 500);
    grid.FSetRowCount(2);
    TQRRowItem* row = grid.RowAt(0);
    row->EqualWidths = true;
    row->SetItemCount(3);
    row->Items[1]->GetCell(0)->SetInCellCount(2);
    row->Items[2]->SetCellCount(2);
    report.setRow(1, {1, 1});
    grid.RowAt(1)->Items[0]->Width = 120;
    grid.PrepareData();
    // 500 / 3 gives 166 with 2 over, and the last item takes them: 168.
    EXPECT_EQ(row->Items[0]->Width, 166);
    EXPECT_EQ(row->Items[1]->Width, 166);
    EXPECT_EQ(row->Items[2]->Width, 168);
    // New cells of an equal-width row split their pieces equally.
    EXPECT_EQ(grid.GetQRInCell(0, 1, 0, 0)->Width, 83);
    EXPECT_EQ(grid.GetQRInCell(0, 1, 0, 1)->Width, 83);
    // Row 1 does not share equally: its first item keeps 120 and the last gets 500 - 120 = 380.
    EXPECT_EQ(grid.RowAt(1)->Items[1]->Width, 380);
    // Row 0 needs the most, with 1 + 2 + 2 = 5 pieces against 2 in row 1.
    EXPECT_EQ(grid.PoolSize(), 5);
    EXPECT_EQ(row->MaxPieces, 2);
    EXPECT_TRUE(grid.GetReady());
}

TEST(QRGridEx, PrintsOneRowPerDataRequestAndStartsOverOnTheNextRun)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    grid.FSetRowCount(3);
    for (int r = 0; r < 3; ++r)
        report.setRow(r, {1, 1});
    grid.PrepareData();
    std::vector<bool> answers;
    std::vector<bool> hourglass;
    grid.OnNeedData = [&](TQRSubDetail*, bool& more) {
        // more arrives with the grid's own answer already in it; the handler records it and leaves
        // it alone.
        answers.push_back(more);
        hourglass.push_back(QApplication::overrideCursor() != nullptr);
    };
    // Both runs use the one PrepareData above, so the second shows that the first left the grid
    // back at its start.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        answers.clear();
        hourglass.clear();
        report.report.Prepare();
        // Three rows take three requests, and a fourth answers false to end the run.
        EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
        EXPECT_EQ(hourglass, (std::vector<bool>{true, true, true, false}));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(grid.RowCursor(), 0);
        const QStringList printed = textsOf(*report.report.QRPrinter()->Page(1));
        EXPECT_EQ(printed, (QStringList{"w0k0c0", "w0k1c0", "w1k0c0", "w1k1c0", "w2k0c0", "w2k1c0"}));
    }
}

TEST(QRGridEx, WithoutARowListAnswersNoMoreDataAndStaysQuiet)
{
    GridReport report;
    bool called = false;
    report.grid->OnNeedData = [&](TQRSubDetail*, bool&) { called = true; };
    // Starts true so that the false below must come from NeedData.
    bool more = true;
    report.grid->NeedData(more);
    EXPECT_FALSE(more);
    EXPECT_FALSE(called);
}

TEST(QRGridEx, PrintsTheFirstPieceOfASingleCellOnly)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    grid.FSetRowCount(1);
    report.setRow(0, {1});
    // Two pieces in the only cell of the only item; the second must not reach the page.
    grid.GetQRCell(0, 0, 0)->SetInCellCount(2);
    grid.GetQRInCell(0, 0, 0, 0)->Text = "pierwszy";
    grid.GetQRInCell(0, 0, 0, 1)->Text = "drugi";
    grid.PrepareData();
    report.report.Prepare();
    EXPECT_EQ(textsOf(*report.report.QRPrinter()->Page(1)), QStringList{"pierwszy"});
}

// A single item next to three stacked cells spans the whole row; the stacked cells stand one
// under the other and the last reaches the band's bottom.
TEST(QRGridEx, LaysStackedCellsOutBesideASingleCell)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    grid.FSetRowCount(1);
    report.setRow(0, {1, 3});
    grid.PrepareData();
    // NeedData lays the first row out without printing, so positions can be read off the pool.
    bool more = false;
    grid.NeedData(more);
    ASSERT_TRUE(more);
    const auto frames = enabledFrames(grid);
    ASSERT_EQ(frames.size(), 4u);
    // The frame begins one pixel above the band and still reaches its bottom, so the lines of
    // successive rows can fall on each other.
    EXPECT_EQ(frames[0]->Top, -1);
    EXPECT_EQ(frames[0]->Top + frames[0]->Height, grid.Height);
    EXPECT_EQ(frames[0]->Left, 0);
    // Half of 500 plus one pixel: this frame ends at 251 while its neighbour starts at 250, so the
    // two overlap by the width of their common border.
    EXPECT_EQ(frames[0]->Width, 251);
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(frames[std::size_t(c)]->Left, 250);
        EXPECT_EQ(frames[std::size_t(c)]->Width, 251);
    }
    EXPECT_EQ(frames[1]->Top, -1);
    EXPECT_EQ(frames[2]->Top, frames[1]->Top + frames[1]->Height);
    EXPECT_EQ(frames[3]->Top, frames[2]->Top + frames[2]->Height);
    EXPECT_EQ(frames[3]->Top + frames[3]->Height, grid.Height);
    const auto memos = enabledMemos(grid);
    ASSERT_EQ(memos.size(), 4u);
    // Three pixels of margin on both sides: 250 - 2 * 3 = 244.
    EXPECT_EQ(memos[0]->Left, 3);
    EXPECT_EQ(memos[0]->Width, 244);
    for (std::size_t c = 1; c <= 3; ++c)
        EXPECT_GT(memos[c]->Top, frames[c]->Top);
}

TEST(QRGridEx, LinesUpStackedCellsOfOneGroup)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    grid.FSetRowCount(1);
    report.setRow(0, {2, 2});
    // Long enough to wrap in an item 250 wide, which makes this cell taller than its neighbour
    // needs to be.
    grid.GetQRInCell(0, 0, 0, 0)->Text = "jeden dwa trzy cztery pięć sześć siedem osiem dziewięć dziesięć jedenaście";
    // Items of the same group share their cell heights, so item 1 must follow the growth of item
    // 0.
    for (int i = 0; i < 2; ++i)
        grid.GetQRItem(0, i)->Group = 0;
    grid.PrepareData();
    bool more = false;
    grid.NeedData(more);
    const auto frames = enabledFrames(grid);
    ASSERT_EQ(frames.size(), 4u);
    // Pool order: item 0 cells 0 and 1, then item 1 cells 0 and 1.
    EXPECT_GT(frames[0]->Height, 30);
    EXPECT_EQ(frames[2]->Height, frames[0]->Height);
    EXPECT_EQ(frames[3]->Top, frames[1]->Top);
    EXPECT_EQ(frames[1]->Top + frames[1]->Height, grid.Height);
    EXPECT_EQ(frames[3]->Top + frames[3]->Height, grid.Height);
}

TEST(QRGridEx, PrintsWhatThePoolHoldsWhenTheModelGrewAfterPreparing)
{
    GridReport report;
    TQRGridEx& grid = *report.grid;
    grid.FSetRowCount(2);
    report.setRow(0, {1});
    grid.PrepareData();
    // Row 1 gains four cells after the pool was sized for one, so just its first cell has a place
    // to print in.
    report.setRow(1, {1, 3});
    grid.GetQRRow(0);
    grid.ResetData();
    report.report.Prepare();
    EXPECT_EQ(textsOf(*report.report.QRPrinter()->Page(1)), (QStringList{"w0k0c0", "w1k0c0"}));
}

namespace {

// Fills a three-record table and ties the report grid to it, with four columns that differ in how
// well their field suits them.
class GridDataSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.SetDirectory(folder.path());
        table.SetTableName("Lista_1.db");
        table.FieldDefs = {{"Id", ftAutoInc, 0, true}, {"Nazwa", ftString, 40, false}, {"Ile", ftFloat, 0, false}};
        table.CreateTable();
        table.Open();
        for (const auto& [name, value] : {std::pair{"Hałas", 85.5}, std::pair{"Pył", 2.25}, std::pair{"Żuraw", 3.0}}) {
            table.Append();
            table.FieldByName("Nazwa")->SetAsString(QString::fromUtf8(name));
            table.FieldByName("Ile")->SetAsFloat(value);
            table.Post();
        }
        TQRGridEx& grid = *report.grid;
        grid.DataSet = &table;
        grid.FSetDefaultColCount(4);
        // Two columns can be filled, as text and as a number with one digit. The third asks for a
        // date from a float field and the fourth names a field the table lacks, so both keep the
        // text of their template item.
        const struct {
            const char* field;
            int kind;
            int digits;
        } columns[] = {{"Nazwa", fkText, -1}, {"Ile", fkNumber, 1}, {"Ile", fkDate, -1}, {"Brak", fkText, -1}};
        for (int i = 0; i < 4; ++i) {
            TQRColumnEx* column = grid.FGetDefaultColumn(i);
            column->FieldName = columns[i].field;
            column->Kind = columns[i].kind;
            column->Digits = columns[i].digits;
            column->Precision = 15;
            column->FloatFormat = ffFixed;
            column->Item->GetCell(0)->GetInCell(0)->Text = "wzór";
        }
    }

    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            texts << report.grid->GetQRInCell(row, i, 0, 0)->Text;
        return texts;
    }

    // Members are destroyed in reverse order, so the report that points at the table goes first,
    // and the table goes before its folder.
    testing_support::TempProgramFolder folder;
    TTable table;
    GridReport report;
};

} // namespace

// The data set stands on its second record: every row still comes from its own record.
TEST_F(GridDataSet, FillsOneRowPerRecordFromTheFirst)
{
    // The Polish number format gives a decimal comma: with one digit 2.25 becomes 2,3 and 3.0
    // becomes 3,0.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    table.First();
    table.Next();
    std::vector<int> filledRows;
    report.grid->OnQRFillDataRow = [&](TQRGridEx*, int row, TQRRowItem*) { filledRows.push_back(row); };
    report.grid->PrepareData();
    // Restored before the checks, since a failed ASSERT leaves the test at once.
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(filledRows, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(report.grid->RowCount(), 3);
    EXPECT_EQ(rowTexts(0), (QStringList{"Hałas", "85,5", "wzór", "wzór"}));
    EXPECT_EQ(rowTexts(1), (QStringList{"Pył", "2,3", "wzór", "wzór"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"Żuraw", "3,0", "wzór", "wzór"}));
    EXPECT_FALSE(table.Active());
    EXPECT_TRUE(report.grid->GetReady());
}

TEST_F(GridDataSet, LetsAnErrorWhileFillingThroughWithTheDataSetClosed)
{
    report.grid->OnQRFillDataItem = [](TQRGridEx*, int column, int row, TQRItemEx*) {
        // Fails with row 0 complete and row 1 begun, so a half-filled model is left behind.
        if (row == 1 && column == 1)
            throw Exception("Błąd odczytu");
    };
    EXPECT_THROW(report.grid->PrepareData(), Exception);
    // Cleanup must also happen when an exception passes through: table closed, wait cursor gone,
    // and the half-filled grid not reported as ready.
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(report.grid->GetReady());
}
