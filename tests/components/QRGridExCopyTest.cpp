/*
 * Copies three kinds of screen grid into a TQRGridEx by assignment and checks the report model
 * that results. The model nests rows, items, cells and pieces, and GetQRInCell addresses it in
 * that order, while the screen grids take column before row. Column widths are scaled to the band,
 * merged titles become shared items, and SetCopyOptions decides which properties cross over. The
 * last test carries a sorted register through to a printed page, with PrepareData run between the
 * copy and the report's Prepare.
 */
#include "components/DrawGridEx.h"
#include "components/DrawGridPro.h"
#include "components/QRGridEx.h"
#include "components/StringGrid.h"
#include "platform/gui/ImageList.h"
#include "platform/report/QRPrinter.h"
#include "platform/system/Fonts.h"
#include "tests/components/ReportGridFixture.h"
#include "tests/support/GuiTesting.h"

#include <QLocale>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString outputFolder = QStringLiteral(RISK_TEST_OUTPUT);

// Item by item the cell counts of a model row, each cell given as its piece count.
QList<QList<int>> shape(const TQRRowItem* row)
{
    QList<QList<int>> items;
    for (const auto& item : row->Items) {
        QList<int> cells;
        for (const auto& cell : item->Cells)
            cells.append(cell->PieceCount());
        items.append(cells);
    }
    return items;
}

QList<int> itemWidths(const TQRRowItem* row)
{
    QList<int> widths;
    for (const auto& item : row->Items)
        widths.append(item->Width);
    return widths;
}

// The assessments register as its window lays it out: two title rows, "Lp." and "Stanowisko"
// down both, "Data" across columns 2 to 5 over the dates of the last and the next assessments.
void layOutRegister(TDrawGridPro& grid, int dataRows)
{
    // Two title rows come on top of dataRows, so data starts at grid row 2.
    grid.SetCount(6, dataRows + 2);
    grid.FSetFixedRows(2);
    grid.setOptions(grid.options() | goRowSelect);
    grid.Loaded();
    const int widths[6] = {33, 249, 103, 107, 109, 99};
    for (int c = 0; c < 6; ++c)
        grid.setColWidth(c, widths[c]);
    // The empty texts belong to cells that the merges below cover.
    const QStringList top = {"Lp.", "Stanowisko", "Data", "", "", ""};
    const QStringList second = {"", "", "wykonania oceny", "następnej oceny", "następnej oceny", "następnej oceny"};
    for (int c = 0; c < 6; ++c) {
        grid.FGetCellEx(c, 0)->FSetText(top[c]);
        grid.FGetCellEx(c, 1)->FSetText(second[c]);
        grid.FGetCellEx(c, 0)->FSetAlignment(taCenter);
        grid.FGetCellEx(c, 1)->FSetAlignment(taCenter);
    }
    // The merge calls take the last index to be covered, not a count: rows 0 to 1 here, and
    // columns 2 to 5 for the dates.
    grid.FGetCellEx(0, 0)->MergeToRow(1);
    grid.FGetCellEx(1, 0)->MergeToRow(1);
    grid.FGetCellEx(2, 0)->MergeToCol(5);
}

} // namespace

TEST(QRGridExCopy, StringGridGivesOneItemPerColumnAndItsFixedColour)
{
    GridReport report;
    report.grid->SetCopyOptions({copText, copColor});
    TStringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(4);
    grid.setFixedRows(2);
    grid.setFixedCols(1);
    grid.setFixedColor(colours::moneyGreen);
    // These add up to 200 on a band of 500, a factor of 2.5 whose fractions are dropped: 101 gives
    // 252.5 and becomes 252, 49 gives 122.5 and becomes 122.
    const int widths[3] = {50, 101, 49};
    for (int c = 0; c < 3; ++c)
        grid.setColWidth(c, widths[c]);
    grid.SetCells(1, 0, "Nazwa");
    grid.SetCells(2, 3, "Łopata");
    *report.grid = grid;
    EXPECT_EQ(report.grid->DataType, dtCustom);
    ASSERT_EQ(report.grid->RowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const TQRRowItem* row = report.grid->RowAt(r);
        EXPECT_EQ(shape(row), (QList<QList<int>>{{1}, {1}, {1}}));
        EXPECT_EQ(itemWidths(row), (QList<int>{125, 252, 122}));
        // Fixed cells, in the two top rows or the first column, carry the fixed colour; the rest
        // take the grid's own.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(report.grid->GetQRInCell(r, c, 0, 0)->Color, r < 2 || c < 1 ? colours::moneyGreen : grid.color());
    }
    EXPECT_EQ(report.grid->GetQRInCell(0, 1, 0, 0)->Text, "Nazwa");
    EXPECT_EQ(report.grid->GetQRInCell(3, 2, 0, 0)->Text, "Łopata");
}

TEST(QRGridExCopy, DrawGridExMergedTitleBecomesOneGroup)
{
    GridReport report;
    TDrawGridEx grid;
    grid.SetCount(3, 3);
    grid.FSetFixedRows(1);
    grid.Loaded();
    for (int c = 0; c < 3; ++c)
        grid.setColWidth(c, 100);
    grid.FGetCell(0, 0)->Text = "lewy";
    grid.FGetCell(1, 0)->Text = "Dane";
    grid.FGetCell(1, 2)->Text = "Żuraw";
    *report.grid = grid;
    ASSERT_EQ(report.grid->RowCount(), 3);
    EXPECT_EQ(shape(report.grid->RowAt(0)), (QList<QList<int>>{{1}, {1}, {1}}));

    grid.FSetCustomTitle(true);
    // Joins columns 0 and 1 of title row 0; the data rows below keep three items.
    grid.ScalCol(0, 0, 1);
    grid.FGetCell(1, 2)->Text = "Żuraw";
    // Written to column 1 yet read back from item 0, since the joined title is one cell.
    grid.FGetCell(1, 0)->Text = "Dane";
    *report.grid = grid;
    ASSERT_EQ(report.grid->RowCount(), 3);
    EXPECT_EQ(shape(report.grid->RowAt(0)), (QList<QList<int>>{{1}, {1}}));
    EXPECT_EQ(report.grid->GetQRInCell(0, 0, 0, 0)->Text, "Dane");
    EXPECT_EQ(shape(report.grid->RowAt(2)), (QList<QList<int>>{{1}, {1}, {1}}));
    EXPECT_EQ(report.grid->GetQRInCell(2, 1, 0, 0)->Text, "Żuraw");
    // Two of three equal columns need 333.3 of 500, rounded up to 334, and the last item takes the
    // remaining 166.
    EXPECT_EQ(itemWidths(report.grid->RowAt(0)), (QList<int>{334, 166}));
}

TEST(QRGridExCopy, DrawGridProBandsFollowItsMerges)
{
    GridReport report;
    TDrawGridPro grid;
    layOutRegister(grid, 2);
    grid.FGetCellEx(1, 2)->FSetText("Spawacz");
    *report.grid = grid;
    // The two title rows make one band: "Lp." and "Stanowisko" one stacked cell each over both
    // rows, "Data" one cell over the four dates.
    ASSERT_EQ(report.grid->RowCount(), 3);
    EXPECT_EQ(shape(report.grid->RowAt(0)), (QList<QList<int>>{{1}, {1}, {1, 4}}));
    EXPECT_EQ(report.grid->GetQRInCell(0, 2, 0, 0)->Text, "Data");
    // Item 2 holds two stacked cells: cell 0 is the shared title and cell 1 the four dates, whose
    // piece 1 comes from grid column 3.
    EXPECT_EQ(report.grid->GetQRInCell(0, 2, 1, 1)->Text, "następnej oceny");
    EXPECT_EQ(report.grid->GetQRInCell(0, 1, 0, 0)->Alignment, taCenter);
    EXPECT_EQ(shape(report.grid->RowAt(1)), (QList<QList<int>>{{1}, {1}, {1}, {1}, {1}, {1}}));
    EXPECT_EQ(report.grid->GetQRInCell(1, 1, 0, 0)->Text, "Spawacz");
    // Widths of the whole band, each rounded up, the last taking the rest; every item in group 1.
    EXPECT_EQ(itemWidths(report.grid->RowAt(1)), (QList<int>{24, 178, 74, 77, 78, 69}));
    const TQRCellEx* dates = report.grid->GetQRCell(0, 2, 1);
    EXPECT_EQ(dates->Pieces[0]->Width + dates->Pieces[1]->Width + dates->Pieces[2]->Width + dates->Pieces[3]->Width,
              report.grid->RowAt(0)->Items[2]->Width);
    for (int r = 0; r < 3; ++r)
        for (const auto& item : report.grid->RowAt(r)->Items)
            EXPECT_EQ(item->Group, 1);

    // Every row joined down column 0, or a single row: one band holding all columns.
    grid.FGetCellEx(0, 0)->MergeToRow(3);
    *report.grid = grid;
    // The grid has four rows and the merge reaches row 3, the last, so nothing is left to split
    // off as a band of its own.
    ASSERT_EQ(report.grid->RowCount(), 1);
    EXPECT_EQ(report.grid->RowAt(0)->ItemCount(), 3);
    EXPECT_EQ(report.grid->RowAt(0)->Items[0]->CellCount(), 1);
    TDrawGridPro single;
    single.SetCount(4, 1);
    single.Loaded();
    *report.grid = single;
    ASSERT_EQ(report.grid->RowCount(), 1);
    EXPECT_EQ(shape(report.grid->RowAt(0)), (QList<QList<int>>{{1}, {1}, {1}, {1}}));
}

TEST(QRGridExCopy, PiecesTakeWhatTheOptionsAllowAndZeroWidthsDivideNothing)
{
    // Number text depends on the default locale; the C locale gives 2.5 its point.
    QLocale::setDefault(QLocale::c());
    GridReport report;
    report.grid->TextDecode = true;
    TDrawGridPro grid;
    grid.SetCount(3, 1);
    grid.Loaded();
    // With a column total of zero, scaling by share would divide by zero.
    for (int c = 0; c < 3; ++c)
        grid.setColWidth(c, 0);
    PDrawGridPro::TCellEx* number = grid.FGetCellEx(0, 0);
    // In number mode the value is put before the text: 2.5 and ab give 2.5ab.
    number->NumberMode = true;
    number->Value = 2.5;
    number->Text = "ab";
    number->Color = Qt::yellow;
    number->Font.setBold(true);
    number->Font.setPointSize(12);
    grid.FGetCellEx(1, 0)->Text = "mg/m^3";
    grid.FGetCellEx(2, 0)->FSetWordWrap(false);
    // copFontStyle is given without copFontSize, so bold crosses over but the 12 points do not.
    report.grid->SetCopyOptions({copText, copFontStyle, copColor, copWordWrap, copTextDecode});
    *report.grid = grid;
    const TQRInCell* first = report.grid->GetQRInCell(0, 0, 0, 0);
    EXPECT_EQ(first->Text, "2.5ab");
    EXPECT_EQ(first->Color, QColor(Qt::yellow));
    EXPECT_TRUE(first->Font.bold());
    EXPECT_NE(first->Font.pointSize(), 12);
    EXPECT_FALSE(first->TextDecode);
    EXPECT_TRUE(report.grid->GetQRInCell(0, 1, 0, 0)->TextDecode);
    EXPECT_FALSE(report.grid->GetQRInCell(0, 2, 0, 0)->WordWrap);
    // The first two items take 20 together and the last gets the rest of the band.
    EXPECT_EQ(report.grid->RowAt(0)->Items[2]->Width, report.grid->Width() - 20);
    // Later tests in the same process would otherwise inherit the C locale.
    QLocale::setDefault(QLocale::system());
}

// Written beside the test program for a look: the register grid as PNG, its list report as PDF.
TEST(QRGridExCopy, AssessmentsRegisterPrintsItsHeaderAsShown)
{
    installFontSubstitutions();
    TDrawGridPro grid;
    grid.resize(720, 200);
    layOutRegister(grid, 5);
    const QList<QStringList> rows = {
        {"1", "Spawacz elektryczny na stanowisku montażu konstrukcji stalowych", "2024-03-12", "2025-03-12", "", ""},
        {"2", "Operator wózka widłowego", "2024-05-20", "2025-05-20", "2026-05-20", ""},
        {"3", "Magazynier", "2023-11-02", "2024-11-02", "", ""},
        {"4", "Księgowa – praca przy monitorze ekranowym", "2024-01-15", "2025-01-15", "", ""},
        {"5", "Żuraw – operator", "2024-07-01", "", "", ""},
    };
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 6; ++c)
            grid.FGetCellEx(c, r + 2)->FSetText(rows[r][c]);
        grid.FGetCellEx(0, r + 2)->Tag = r + 1;
    }
    ImageList icons(16, 16);
    // Icon 0 is green and icon 1 red, matching the up and down numbers set below.
    for (const QColor& colour : {QColor(Qt::darkGreen), QColor(Qt::darkRed)}) {
        QPixmap icon(16, 16);
        icon.fill(colour);
        icons.add(icon);
    }
    grid.FSetImageList(&icons);
    grid.FSetColSortIcon(true);
    grid.FSetColIconUp(0);
    grid.FSetColIconDown(1);
    grid.FSetColSort(true);
    gui_testing::showWindow(&grid);
    grid.setCurrentCell(1, 3);
    // Clicks the second title row of the merged column 1 to sort by it. The check below expects
    // descending order, which moves the fifth entry up to grid row 2, the first below the titles.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(1, 1).center());
    EXPECT_EQ(grid.FGetCellEx(1, 2)->Text, "Żuraw – operator");
    gui_testing::processEvents();
    gui_testing::saveScreenshot(&grid, outputFolder + "/AssessmentsRegister.png");

    TQuickRep report;
    report.Units = TQRUnit::Pixels;
    auto* band = new TQRGridEx(&report);
    band->Font = mappedFont("Arial", 8);
    *band = grid;
    band->PrepareData();
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    // Sorting must leave the title band with the same shape as in the unsorted copy.
    EXPECT_EQ(shape(band->RowAt(0)), (QList<QList<int>>{{1}, {1}, {1, 4}}));
    report.QRPrinter()->WritePdf(outputFolder + "/AssessmentsRegister.pdf");
}
