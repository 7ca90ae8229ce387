/*
 * Writes small report grids through TQRMakeWord, turns the resulting document into RTF and parses
 * that into a QTextDocument, so the assertions see the table as an RTF reader lays it out. Most
 * tests go through ExportedReport, which prepares the grid, opens the document, exports and reads
 * back, and keeps the writer for later questions about its document, table count and wait window.
 * Tests of seek views and of refused calls drive the writer themselves, since they look at it
 * between the steps. Texts such as "w0k1c2" come from setRow and number the row, the item and the
 * stacked cell. SampleListReport finally prints and exports one larger table.
 */
#include "components/QRMakeWord.h"

#include "components/QRGridEx.h"
#include "platform/report/QRText.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "platform/word/RtfFormat.h"
#include "platform/word/RtfReader.h"
#include "tests/components/ReportGridFixture.h"
#include "tests/platform/report/PageReading.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <memory>

using namespace page_reading;

namespace {

// Needs a document that is still open, because Document() is null once the writer has closed it. A
// failed parse is recorded without ending the test, and the returned pointer is set either way, so
// callers may dereference it.
std::unique_ptr<QTextDocument> readBack(const TQRMakeWord& word)
{
    auto doc = std::make_unique<QTextDocument>();
    EXPECT_TRUE(readRtf(word.Document()->ToRtf(), doc.get()));
    return doc;
}

// The table belongs to the document, so the document must outlive the pointer. Null means that the
// body holds no table.
QTextTable* firstTable(const QTextDocument& doc)
{
    // The iterator walks the direct children of the root frame. For a plain paragraph
    // currentFrame() is null, the cast gives null too and the walk goes on, so text before the
    // table does no harm.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            return table;
    return nullptr;
}

// The cells of a table as "text@row,column/rows x columns", the way the reader laid them out.
QStringList cellShapes(const QTextTable& table)
{
    QStringList shapes;
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // cellAt returns the same merged cell for every position it covers, while row() and
            // column() name its top left corner. The comparison therefore lists a merged cell
            // once: a 3x1 cell at 0,0 is taken at r = 0 and passed over at r = 1 and r = 2.
            if (cell.row() == r && cell.column() == c)
                shapes << QString("%1@%2,%3/%4x%5")
                              .arg(cell.firstCursorPosition().block().text())
                              .arg(r)
                              .arg(c)
                              .arg(cell.rowSpan())
                              .arg(cell.columnSpan());
        }
    return shapes;
}

// The first paragraph of every cell, row by row.
QStringList paragraphTextsOf(const QTextTable& table)
{
    QStringList texts;
    // Covered positions of merged cells are passed over as in cellShapes, so a merged cell
    // contributes one text.
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c)
            if (table.cellAt(r, c).row() == r && table.cellAt(r, c).column() == c)
                texts << table.cellAt(r, c).firstCursorPosition().block().text();
    return texts;
}

// The raw values carry no unit here, so compare them with one another and not with pixels. The
// list is empty when the table sets no column constraints.
QList<double> columnWidths(const QTextTable& table)
{
    QList<double> widths;
    for (const QTextLength& length : table.format().columnWidthConstraints())
        widths << length.rawValue();
    return widths;
}

// Adds the export to the grid fixture. A test sets the row count, fills and shapes the rows and
// then calls exportGrid.
struct ExportedReport : GridReport {
    ExportedReport() { report.ReportTitle = "Lista zagrożeń"; }
    std::unique_ptr<QTextDocument> exportGrid()
    {
        // The data is prepared here, after the test has finished shaping the model, so tests need
        // not do it themselves before an export.
        grid->PrepareData();
        word = std::make_unique<TQRMakeWord>(grid);
        word->OpenDocument();
        word->ExportGrid(grid);
        return readBack(*word);
    }
    // Outlives exportGrid so that a test can still save, count or close. As a member of the
    // derived struct it is destroyed before the base part that holds the grid pointer it was built
    // with.
    std::unique_ptr<TQRMakeWord> word;
};

} // namespace

// A model row takes as many table rows as its tallest item has stacked cells, and the last cell of
// a shorter item stretches down to fill them. With {2, 3} the second cell of item 0 starts in row
// 1 and spans rows 1 and 2, hence "w0k0c1@1,0/2x1". Splitting that cell adds a table column, so
// the unsplit cell above it spans two columns and item 1 moves from column 1 to column 2.
TEST(QRMakeWord, WritesStackedSingleAndSplitCellsAsTheTableRowShowsThem)
{
    // The first item's last stacked cell in two pieces, "a" 100 pixels wide and "b".
    const auto splitLastCell = [](TQRGridEx& g) {
        // The pieces must exist before they are addressed, so the count is set first.
        g.GetQRCell(0, 0, 1)->SetInCellCount(2);
        g.GetQRInCell(0, 0, 1, 0)->Text = "a";
        g.GetQRInCell(0, 0, 1, 0)->Width = 100;
        g.GetQRInCell(0, 0, 1, 1)->Text = "b";
    };
    // A null shape leaves the row as setRow filled it. The expected cells are listed in cellShapes
    // order, row by row and then by column.
    const struct {
        const char* name;
        QList<int> cells;
        std::function<void(TQRGridEx&)> shape;
        QStringList expected;
    } cases[] = {
        {"three stacked between single cells",
         {1, 3, 1},
         nullptr,
         {"w0k0c0@0,0/3x1", "w0k1c0@0,1/1x1", "w0k2c0@0,2/3x1", "w0k1c1@1,1/1x1", "w0k1c2@2,1/1x1"}},
        {"two stacked beside three",
         {2, 3},
         nullptr,
         {"w0k0c0@0,0/1x1", "w0k1c0@0,1/1x1", "w0k0c1@1,0/2x1", "w0k1c1@1,1/1x1", "w0k1c2@2,1/1x1"}},
        {"split last cell beside three",
         {2, 3},
         splitLastCell,
         {"w0k0c0@0,0/1x2", "w0k1c0@0,2/1x1", "a@1,0/2x1", "b@1,1/2x1", "w0k1c1@1,2/1x1", "w0k1c2@2,2/1x1"}},
        {"split last cell beside four",
         {2, 4},
         splitLastCell,
         {"w0k0c0@0,0/1x2", "w0k1c0@0,2/1x1", "a@1,0/3x1", "b@1,1/3x1", "w0k1c1@1,2/1x1", "w0k1c2@2,2/1x1",
          "w0k1c3@3,2/1x1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report for each case keeps the split pieces of one case out of the next.
        ExportedReport report;
        report.grid->FSetRowCount(1);
        report.setRow(0, c.cells);
        // An empty std::function tests false, and calling one would throw std::bad_function_call.
        if (c.shape)
            c.shape(*report.grid);
        const auto doc = report.exportGrid();
        const QTextTable* table = firstTable(*doc);
        // Ends the test here because the next line dereferences the table.
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(cellShapes(*table), c.expected);
    }
}

// A long list is the one-row table repeated: every model row's stacked and split cells in its own
// rows, in order, with its own texts.
TEST(QRMakeWord, WritesEveryRowOfALongListInItsPlace)
{
    // With three stacked cells in its tallest item a model row fills three table rows, so 400 of
    // them make a table of 1200 rows.
    constexpr int rows = 400;
    const auto shaped = [](TQRGridEx& g, int r) {
        g.GetQRCell(r, 0, 1)->SetInCellCount(2);
        g.GetQRInCell(r, 0, 1, 0)->Text = QString("a%1").arg(r);
        g.GetQRInCell(r, 0, 1, 0)->Width = 100;
        g.GetQRInCell(r, 0, 1, 1)->Text = QString("b%1").arg(r);
    };
    // The export of a single row serves as the pattern from which the expected cells of the long
    // list are derived, so the test needs no spelled-out list.
    ExportedReport one;
    one.grid->FSetRowCount(1);
    one.setRow(0, {2, 3, 1});
    shaped(*one.grid, 0);
    // The returned document is a temporary that lives until the end of this statement, long enough
    // for cellShapes to copy the texts out of its table.
    const QStringList single = cellShapes(*firstTable(*one.exportGrid()));

    ExportedReport many;
    many.grid->FSetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        many.setRow(r, {2, 3, 1});
        shaped(*many.grid, r);
    }
    const auto doc = many.exportGrid();
    const QStringList shapes = cellShapes(*firstTable(*doc));
    // One row gives seven cells: three from the split item, three from the stacked one and one
    // from the last, so 2800 are due. The size is checked first because the slices below line up
    // only when every row contributes the same number.
    ASSERT_EQ(shapes.size(), rows * single.size());
    for (int r = 0; r < rows; ++r) {
        QStringList expected;
        for (const QString& shape : single) {
            // "text@row,column/span": the texts name the model row, the rows move down by three per model row.
            const QString text = shape.section('@', 0, 0);
            const QString place = shape.section('@', 1);
            // For model row 5 the pattern "b0@1,1/2x1" becomes "b5@16,1/2x1": the table row goes
            // from 1 to 1 + 3 * 5, while column and span stay as they are.
            const int row = place.section(',', 0, 0).toInt() + 3 * r;
            expected << QString(text)
                            .replace("w0", QString("w%1").arg(r))
                            .replace("a0", QString("a%1").arg(r))
                            .replace("b0", QString("b%1").arg(r))
                    + "@" + QString::number(row) + "," + place.section(',', 1);
        }
        // Stops at the first model row that differs, since a shift there would make the following
        // rows differ as well.
        ASSERT_EQ(shapes.mid(r * single.size(), single.size()), expected) << "model row " << r;
    }
}

// Both rows have their inner boundary at 100 pixels, row 0 between two items and row 1 between two
// pieces of one cell. The boundaries coincide, so the table has two columns and no cell needs a
// span.
TEST(QRMakeWord, GivesColumnsAndPiecesTheirShareOfTheTableWidth)
{
    ExportedReport report;
    report.grid->FSetRowCount(2);
    report.setRow(0, {1, 1});
    // The second item gets no width here and is expected to take what remains. A ratio of 4 gives
    // it 400 pixels beside these 100.
    report.grid->GetQRItem(0, 0)->Width = 100;
    report.setRow(1, {1});
    report.grid->GetQRCell(1, 0, 0)->SetInCellCount(2);
    report.grid->GetQRInCell(1, 0, 0, 0)->Width = 100;
    report.grid->GetQRInCell(1, 0, 0, 0)->Text = "w1k0c0";
    const auto doc = report.exportGrid();
    const QTextTable* table = firstTable(*doc);
    ASSERT_NE(table, nullptr);
    const QList<double> widths = columnWidths(*table);
    // Fatal, because the ratio below reads both entries.
    ASSERT_EQ(widths.size(), 2);
    EXPECT_NEAR(widths[1] / widths[0], 4.0, 0.01);
    // The second piece of row 1 was given no text, yet it keeps its own table cell, listed as
    // "@1,1/1x1".
    EXPECT_EQ(cellShapes(*table), (QStringList{"w0k0c0@0,0/1x1", "w0k1c0@0,1/1x1", "w1k0c0@1,0/1x1", "@1,1/1x1"}));
}

// Three neighbouring cells carry different settings, so a setting that leaks from one cell to the
// next shows up as a wrong value in its neighbour.
TEST(QRMakeWord, WritesMarkupFramesDirectionAndShadingOfEachPiece)
{
    ExportedReport report;
    report.grid->FSetRowCount(1);
    report.setRow(0, {1, 1, 1});
    // The references point into the grid's model, so changes made through them are what the export
    // sees. The pieces must not be recreated while they are in use.
    TQRInCell& unit = *report.grid->GetQRInCell(0, 0, 0, 0);
    unit.Text = "mg/m^3";
    unit.Color = Qt::yellow;
    // Two borders are switched off and two left at their defaults; the checks below expect exactly
    // the untouched bottom and left ones to be solid.
    unit.DrawTop = false;
    unit.DrawRight = false;
    TQRInCell& plain = *report.grid->GetQRInCell(0, 1, 0, 0);
    plain.Text = "mg/m^3";
    // With decoding off the caret is ordinary text, so the same input that gives "mg/m3" in the
    // first cell stays "mg/m^3" here.
    plain.TextDecode = false;
    plain.TextOrient = PION;
    plain.Font.setBold(true);
    TQRInCell& down = *report.grid->GetQRInCell(0, 2, 0, 0);
    down.TextOrient = FLIP_PION;
    down.Alignment = taCenter;
    const auto doc = report.exportGrid();
    const QTextTable* table = firstTable(*doc);
    ASSERT_NE(table, nullptr);

    const QTextTableCell first = table->cellAt(0, 0);
    const QTextBlock block = first.firstCursorPosition().block();
    // The caret is used up as markup and leaves the text; its effect survives as the superscript
    // format of the "3".
    EXPECT_EQ(block.text(), "mg/m3");
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool raised = fragment.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
        // Works in both directions: the fragment "3" must be raised and the other fragments must
        // not be. A "3" merged with its neighbours would fail too, since then a raised fragment
        // would have another text.
        EXPECT_EQ(raised, fragment.text() == "3") << fragment.text().toStdString();
    }
    const QTextTableCellFormat format = first.format().toTableCellFormat();
    EXPECT_EQ(format.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
    EXPECT_EQ(format.rightBorderStyle(), QTextFrameFormat::BorderStyle_None);
    EXPECT_EQ(format.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(format.leftBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(format.background().color(), QColor(Qt::yellow));
    // Level text leaves the property out altogether instead of storing a value for it.
    EXPECT_FALSE(format.hasProperty(rtf_format::CellTextDirection));

    const QTextTableCell second = table->cellAt(0, 1);
    EXPECT_EQ(second.firstCursorPosition().block().text(), "mg/m^3");
    EXPECT_EQ(second.format().property(rtf_format::CellTextDirection).toInt(), rtf_format::Upward);
    // A piece whose colour was not touched is written with a white background, so the yellow of
    // the cell before it has not carried over.
    EXPECT_EQ(second.format().toTableCellFormat().background().color(), QColor(Qt::white));
    EXPECT_TRUE(second.firstCursorPosition().block().begin().fragment().charFormat().font().bold());

    const QTextTableCell third = table->cellAt(0, 2);
    EXPECT_EQ(third.format().property(rtf_format::CellTextDirection).toInt(), rtf_format::Downward);
    // The mask drops the vertical alignment bits, which would otherwise make the comparison depend
    // on more than the horizontal setting.
    EXPECT_EQ(third.firstCursorPosition().block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

// Some shades share an index with another colour, for instance 0xC0DCC0 with 0x008000 at 11 and
// 0xA6CAF0 with blue at 2. An invalid QColor gives 0 even though the default passed is 1.
TEST(QRMakeWord, MapsColoursToWordIndexes)
{
    // Where a colour has an index of its own, the default passed differs from the expected number,
    // so a fallback cannot pass for a match; white, which maps to 8, is therefore tried with 1.
    // The two entries of the last line expect the very number they pass as default.
    const struct {
        QColor color;
        int defaultIndex;
        int expected;
    } cases[] = {
        {Qt::black, 8, 1},         {QColor(0x800000), 8, 13}, {QColor(0x008000), 8, 11}, {QColor(0x808000), 8, 14},
        {QColor(0x000080), 8, 9},  {QColor(0x800080), 8, 12}, {QColor(0x008080), 8, 10}, {QColor(0x808080), 8, 15},
        {QColor(0xC0C0C0), 8, 16}, {Qt::red, 8, 6},           {Qt::green, 8, 4},         {Qt::yellow, 8, 7},
        {Qt::blue, 8, 2},          {Qt::magenta, 8, 5},       {Qt::cyan, 8, 3},          {Qt::white, 1, 8},
        {QColor(0xC0DCC0), 8, 11}, {QColor(0xA6CAF0), 8, 2},  {QColor(0xA0A0A4), 8, 16}, {QColor(), 1, 0},
        {QColor(0xFFFBF0), 8, 8},  {QColor(0x123456), 0, 0},
    };
    for (const auto& c : cases) {
        // An invalid QColor is named "#000000" like black, so in a failure message the expected
        // index tells the two apart.
        SCOPED_TRACE(c.color.name().toStdString());
        EXPECT_EQ(TQRMakeWord::ColorToWord(c.color, c.defaultIndex), c.expected);
    }
}

// View 0 is the body, 1 the footer and 2 the header. AddHeaderFooterText has no effect in the body
// and AddText none in the header, which the exact texts at the end prove.
TEST(QRMakeWord, WritesHeaderFooterAndBodyTextsOnlyInTheirModes)
{
    ExportedReport report;
    report.report.Page.Orientation = QPageLayout::Landscape;
    TQRMakeWord word(report.grid);
    word.OpenDocument();
    ASSERT_TRUE(word.DocumentReady());
    // The label is there to lend its font and colour; TQRTextFont::of takes both from it for the
    // texts below.
    auto* title = new TQRLabel(new TQRBand(&report.report, rbTitle), "Tytuł");
    title->Font.setBold(true);
    title->FontColor = Qt::red;
    // The document opens in the body view, so this header text has to be dropped.
    word.AddHeaderFooterText("nagłówek w treści", 0, std::nullopt, Qt::white);
    word.SetSeekView(2);
    word.AddText("treść w nagłówku", 0, std::nullopt, Qt::white);
    word.AddHeaderFooterText("Data wydruku", 1, TQRTextFont::of(*title), Qt::white);
    word.SetSeekView(1);
    // Page numbers add no characters to the footer's text: the range below holds just "Wersja" and
    // its paragraph mark.
    word.AddPageNumbers(0, true);
    word.AddHeaderFooterText("Wersja", 1, std::nullopt, Qt::white);
    word.SetSeekView(0);
    word.AddText("Lista zagrożeń  ", 0, TQRTextFont::of(*title), Qt::white);
    EXPECT_EQ(word.Document()->HeaderRange().Text(), "Data wydruku\r");
    EXPECT_EQ(word.Document()->FooterRange().Text(), "Wersja\r");
    // The two trailing spaces must survive; the final "\r" is the paragraph mark that ends each of
    // the three ranges.
    EXPECT_EQ(word.Document()->Content().Text(), QString::fromUtf8("Lista zagrożeń  \r"));
    const QByteArray rtf = word.Document()->ToRtf();
    EXPECT_TRUE(rtf.contains("\\landscape"));
    // RTF measures in twips, twenty to a point, so both side margins are 42 points.
    EXPECT_TRUE(rtf.contains("\\margl840\\margr840"));
    const auto doc = readBack(word);
    // The first fragment of the first body paragraph is the title, which must show the label's
    // bold font and red colour after the round trip.
    const QTextCharFormat format = doc->begin().begin().fragment().charFormat();
    EXPECT_TRUE(format.font().bold());
    EXPECT_EQ(format.foreground().color(), QColor(Qt::red));
}

// The two names that cannot be written come before the good one, so anything they left in the
// folder would appear in the listing at the end.
TEST(QRMakeWord, SavesOnlyAWrittenFileAndSaysWhenNoneWas)
{
    testing_support::TempProgramFolder folder;
    // The folder "brak" is not created here, so a file inside it cannot be opened for writing.
    for (const QString& name : {QString(), folder.file("brak/lista.doc"), folder.file("lista.doc")}) {
        SCOPED_TRACE(name.toStdString());
        ExportedReport report;
        report.grid->FSetRowCount(1);
        report.setRow(0, {1});
        // The returned copy is not needed; the call is made to leave an open document with one
        // table in report.word.
        report.exportGrid();
        TQRMakeWord& word = *report.word;
        if (name.endsWith("brak/lista.doc") || name.isEmpty()) {
            try {
                word.SaveAs(name);
                // Reached only when SaveAs returns instead of throwing.
                ADD_FAILURE() << "saved";
            } catch (const Exception& error) {
                // The message has to name the RTF file derived from the given name, which is the
                // one the writer tried to create.
                EXPECT_TRUE(error.Message().contains(WordDocument::rtfFileName(name))) << error.Message().toStdString();
            }
            // A failed save keeps the table count at 1 but closes the document and the wait
            // window, whereas a successful one resets the count to 0.
            EXPECT_EQ(word.TableCount(), 1);
            EXPECT_FALSE(word.DocumentReady());
            EXPECT_EQ(word.WaitWindow(), nullptr);
            continue;
        }
        EXPECT_EQ(word.SaveAs(name), 0);
        EXPECT_EQ(word.TableCount(), 0);
        // The caller asks for "lista.doc", but the content is RTF and goes to "lista.rtf"; nothing
        // may appear under the requested name.
        EXPECT_FALSE(QFile::exists(name));
        QTextDocument saved;
        QFile file(folder.file("lista.rtf"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(readRtf(file.readAll(), &saved));
        EXPECT_NE(firstTable(saved), nullptr);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"lista.rtf"});
}

// Missing items, cells and pieces are passed over by the print and the export alike.
TEST(QRMakeWord, PrintsAndExportsWhatAnIncompleteModelHolds)
{
    // One gap is made at each level: an item, a stacked cell and a piece. The third row never
    // receives items.
    ExportedReport report;
    report.grid->FSetRowCount(3);
    report.setRow(0, {1, 2, 1});
    report.setRow(1, {1, 1});
    // The slot stays in the list and becomes null, so the counts still include it and the code
    // that walks the model has to test each pointer.
    report.grid->RowAt(0)->Items[0].reset();
    report.grid->GetQRItem(0, 1)->Cells[1].reset();
    report.grid->GetQRCell(1, 1, 0)->Pieces[0].reset();
    report.grid->PrepareData();
    report.report.Prepare();
    EXPECT_EQ(textsOf(*report.report.QRPrinter()->Page(1)), (QStringList{"w0k1c0", "w0k2c0", "w1k0c0"}));
    // Prepares the same incomplete model a second time, after the print has already used it.
    const auto doc = report.exportGrid();
    const QTextTable* table = firstTable(*doc);
    ASSERT_NE(table, nullptr);
    QStringList written = paragraphTextsOf(*table);
    // Gaps may still occupy empty table cells, so blanks are removed and just the surviving texts
    // and their order are compared.
    written.removeAll(QString());
    EXPECT_EQ(written, (QStringList{"w0k1c0", "w0k2c0", "w1k0c0"}));
}

// A writer call refused halfway closes the document and the wait window and reaches the caller.
TEST(QRMakeWord, ClosesEverythingWhenTheWriterRefusesACall)
{
    // Word allows at most 63 columns in a table, so a row of 64 items makes the writer refuse.
    ExportedReport report;
    report.grid->FSetRowCount(1);
    QList<int> tooMany(64, 1);
    report.setRow(0, tooMany);
    report.grid->PrepareData();
    // Built by hand instead of through exportGrid, because the writer has to be examined after the
    // exception.
    TQRMakeWord word(report.grid);
    word.OpenDocument();
    // Shows that opening the document had created the window, which gives the null check after the
    // failure its meaning.
    ASSERT_NE(word.WaitWindow(), nullptr);
    EXPECT_THROW(word.ExportGrid(report.grid), Exception);
    EXPECT_FALSE(word.DocumentReady());
    EXPECT_EQ(word.Document(), nullptr);
    EXPECT_EQ(word.WaitWindow(), nullptr);
    // With no document left, saving has to throw and not to pass silently.
    EXPECT_THROW(word.SaveAs("lista.doc"), Exception);
}

// A title containing "QuickRep" is shown as an empty string in the wait window; other titles
// appear unchanged.
TEST(QRMakeWord, CountsTablesAndShowsTheirProgress)
{
    for (const QString& title : {QString("QuickRep1"), QString("Sugestie do programu")}) {
        SCOPED_TRACE(title.toStdString());
        ExportedReport report;
        report.report.ReportTitle = title;
        report.grid->FSetRowCount(2);
        report.setRow(0, {1, 3});
        report.exportGrid();
        TQRWaitExport* wait = report.word->WaitWindow();
        ASSERT_NE(wait, nullptr);
        EXPECT_TRUE(wait->isVisible());
        // The maximum of 4 matches the 1 + 3 stacked cells of row 0; row 1 was given no items and
        // adds nothing.
        EXPECT_EQ(wait->Postep->maximum(), 4);
        EXPECT_EQ(wait->Postep->value(), 4);
        EXPECT_EQ(wait->L_TableNumer->text(), "Eksport tabeli nr 1");
        EXPECT_EQ(wait->L_RaportTitle->text(), title.contains("QuickRep") ? QString() : title);
        // A model without rows holding items adds no table, yet counts it.
        TQRGridEx empty(&report.report);
        empty.Loaded();
        report.word->ExportGrid(&empty);
        // The writer counts calls to ExportGrid while the document counts real tables, so the two
        // numbers part here, 2 against 1.
        EXPECT_EQ(report.word->TableCount(), 2);
        EXPECT_EQ(report.word->Document()->TablesCount(), 1);
        EXPECT_EQ(wait->L_TableNumer->text(), "Eksport tabeli nr 2");
        // Text written after a table replaces the table number in the window's label.
        report.word->AddText("koniec", 0, std::nullopt, Qt::white);
        EXPECT_EQ(wait->L_TableNumer->text(), "Eksport tekstu...");
        // A QPointer turns null when its object is destroyed, so it can be tested safely
        // afterwards, unlike the raw pointer.
        QPointer<TQRWaitExport> watched = wait;
        report.word->CloseDocument();
        // No event loop runs inside the test, so a deletion requested with deleteLater has to be
        // delivered by hand before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watched.isNull());
    }
}

namespace {

struct Column {
    const char* title;
    int width;
};

// A measurement register as the list reports print it: a title in the page header, page numbers
// in the footer and a table whose header stacks and splits its cells.
struct SampleListReport {
    // Fully prepares the report: bands and labels first, then the grid, its rows and PrepareData.
    // The tests can print or export right away.
    SampleListReport()
    {
        report.ReportTitle = QString::fromUtf8("Rejestr pomiarów czynników szkodliwych");
        report.Page.Orientation = QPageLayout::Landscape;
        auto* header = new TQRBand(&report, rbPageHeader);
        header->Height = 40;
        title = new TQRLabel(header, report.ReportTitle);
        title->Font = mappedFont("Arial", 16);
        title->Font.setBold(true);
        auto* footer = new TQRBand(&report, rbPageFooter);
        footer->Height = 30;
        pageLabel = new TQRLabel(footer, "Strona :");
        pageLabel->Font = mappedFont("Arial", 8);
        auto* number = new TQRSysData(footer, qrsPageNumber);
        number->Left = 50;
        number->Font = pageLabel->Font;
        grid = new TQRGridEx(&report);
        grid->Font = mappedFont("Arial", 8);
        fill();
        grid->PrepareData();
    }

    // Dereferences without a test, so the counts of the row, item and cell must have been set
    // before.
    TQRInCell& piece(int row, int item, int cell, int pieceIndex)
    {
        return *grid->GetQRInCell(row, item, cell, pieceIndex);
    }

    // The header row has four items over six columns: the middle two each cover two columns with a
    // heading on top and a split cell below. The data rows have six plain items whose edges meet
    // those splits, which keeps the exported table at six columns.
    void fill()
    {
        const QList<QStringList> rows = {
            {"1", QString::fromUtf8("Hałas"), "dB", "85", "87,2", "1,03"},
            {"2", QString::fromUtf8("Pył drewna twardego"), "mg/m^3", "2", "1,4", "0,70"},
            {"3", "Toluen", "mg/m^3", "100", "12,5", "0,13"},
            {"4", QString::fromUtf8("Włókna azbestu"), QString::fromUtf8("włókien/cm^3"), "0,1", "0,15", "1,50"},
        };
        const int width = grid->Width();
        // The second column takes what the fixed ones leave, so the six widths add up to the
        // grid's width. At a width of 1000 it would get 1000 - 430 = 570.
        const int widths[6] = {40, width - 40 - 120 - 200 - 70, 120, 100, 100, 70};
        grid->FSetRowCount(int(rows.size()) + 1);
        TQRRowItem* head = grid->RowAt(0);
        head->SetItemCount(4);
        head->Items[0]->Width = widths[0];
        head->Items[1]->Width = widths[1] + widths[2];
        head->Items[2]->Width = widths[3] + widths[4];
        // Items 1 and 2 get two stacked cells, the lower one in two pieces; headPiece relies on
        // these being there.
        for (int i = 1; i <= 2; ++i) {
            head->Items[std::size_t(i)]->SetCellCount(2);
            head->Items[std::size_t(i)]->Group = 0;
            grid->GetQRCell(0, i, 1)->SetInCellCount(2);
        }
        const QColor headColor(0xC0C0C0);
        auto headPiece = [&](int item, int cell, int p, const QString& text, int w) {
            TQRInCell& target = piece(0, item, cell, p);
            target.Text = text;
            target.Width = w;
            target.Color = headColor;
            target.Alignment = taCenter;
            target.Font.setBold(true);
        };
        headPiece(0, 0, 0, "Lp.", widths[0]);
        headPiece(1, 0, 0, QString::fromUtf8("Czynnik szkodliwy\nw środowisku\npracy"), widths[1] + widths[2]);
        piece(0, 1, 0, 0).WordWrap = false;
        headPiece(1, 1, 0, "Nazwa", widths[1]);
        headPiece(1, 1, 1, "Jednostka", widths[2]);
        headPiece(2, 0, 0, QString::fromUtf8("Wyniki pomiarów"), widths[3] + widths[4]);
        headPiece(2, 1, 0, "NDS", widths[3]);
        headPiece(2, 1, 1, "Zmierzona", widths[4]);
        headPiece(3, 0, 0, QString::fromUtf8("Krotność"), widths[5]);
        piece(0, 3, 0, 0).TextOrient = PION;
        // Has to follow the headPiece calls, which set the grey of the header and would overwrite
        // this colour.
        piece(0, 2, 0, 0).Color = QColor(0xA6CAF0);
        for (int r = 0; r < rows.size(); ++r) {
            TQRRowItem* row = grid->RowAt(r + 1);
            row->SetItemCount(6);
            for (int i = 0; i < 6; ++i) {
                row->Items[std::size_t(i)]->Width = widths[i];
                TQRInCell& cell = piece(r + 1, i, 0, 0);
                cell.Text = rows[r][i];
                cell.Alignment = i >= 3 ? taRightJustify : taLeftJustify;
            }
            // Selects by the text of the last column: "1,03" and "1,50" are marked, "0,70" and
            // "0,13" are not.
            if (rows[r][5].startsWith("1,")) {
                piece(r + 1, 4, 0, 0).Color = Qt::yellow;
                piece(r + 1, 5, 0, 0).Color = Qt::red;
                piece(r + 1, 5, 0, 0).FontColor = Qt::white;
            }
        }
    }

    // The document as the list reports' document hook writes it.
    void exportTo(TQRMakeWord& word, const QString& path)
    {
        word.OpenDocument();
        // Header and footer are written in their own views, and view 0 has to be restored before
        // the title, because AddText writes to the body there.
        word.SetSeekView(2);
        word.AddHeaderFooterText("Data wydruku : 2026-12-26 ", 1, TQRTextFont::of(*pageLabel), Qt::white);
        word.SetSeekView(0);
        word.SetSeekView(1);
        word.AddPageNumbers(0, true);
        word.AddHeaderFooterText("\nWydruk z programu (wersja 6.1.0.0)", 1, TQRTextFont::of(*pageLabel), Qt::white);
        word.SetSeekView(0);
        word.AddText(title->Caption + "  ", 0, TQRTextFont::of(*title), Qt::white);
        word.AddText("\n\n", 0, std::nullopt, Qt::white);
        word.ExportGrid(grid);
        word.AddText("\n\n", 0, std::nullopt, Qt::white);
        // The path ends in ".doc", while the file appears beside it with the ending ".rtf".
        word.SaveAs(path);
        word.CloseDocument();
    }

    // The pointers below refer to objects built under this report; the struct itself does not
    // delete them.
    TQuickRep report;
    TQRLabel* title;
    TQRLabel* pageLabel;
    TQRGridEx* grid;
};

} // namespace

// Written beside the test program for a look: the report as PDF and its document as RTF.
TEST(QRMakeWord, SampleListReportPrintsAndExportsTheSameTable)
{
    SampleListReport sample;
    sample.report.Prepare();
    // The page count is fixed at one, so sample rows that push the table onto a second page fail
    // here.
    ASSERT_EQ(sample.report.PageCount(), 1);
    sample.report.QRPrinter()->WritePdf(QString(RISK_TEST_OUTPUT) + "/SampleListReport.pdf");
    TQRMakeWord word(sample.grid);
    sample.exportTo(word, QString(RISK_TEST_OUTPUT) + "/SampleListReport.doc");
    QFile file(QString(RISK_TEST_OUTPUT) + "/SampleListReport.rtf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    ASSERT_TRUE(readRtf(file.readAll(), &doc));
    const QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 6);
    // Two table rows come from the stacked header and four from the data.
    EXPECT_EQ(table->rows(), 2 + 4);
    // "Lp." is a single cell beside stacked ones and stretches over both header rows, while the
    // heading next to it spans the name and unit columns.
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
    // Data starts at table row 2, so row 3 is the second sample and column 2 its unit, read back
    // without the caret.
    EXPECT_EQ(table->cellAt(3, 2).firstCursorPosition().block().text(), "mg/m3");
}
