/*
 * Drives WordDocument the way report writers do and checks the outcome at three levels: character
 * positions and text in the model, words in the RTF it produces, and the document the reader makes
 * of that RTF. The helpers append before the final paragraph mark, so most tests build from top to
 * bottom. Positions are plain character counts in which paragraph, cell and row marks take one
 * each, and any edit moves those behind it; the tests therefore count again, or ask for a new
 * range, after each change. Rows, columns, tables and bookmarks count from 1, Qt's cells from 0.
 */
#include "platform/word/WordDocument.h"

#include "platform/system/Exception.h"
#include "platform/word/Markup.h"
#include "platform/word/RtfReader.h"
#include "tests/platform/word/TextDocumentDump.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Appends at the end of the main text and formats exactly the new characters, as the writers do.
void appendText(WordDocument& doc, const QString& text, WordAlignment alignment, bool bold, double size)
{
    // The last character is the final paragraph mark, so n - 1 is the place just before it. An
    // empty document has count 1 and inserts at 0.
    int n = doc.CharactersCount();
    doc.Range(n - 1, n - 1).InsertAfter(text);
    n = doc.CharactersCount();
    // Counting back from the new end finds the added text: "Ab\nc" in an empty document makes n 5
    // and the range 0 to 4. This needs each character of the text to be stored as one, so line
    // breaks are passed as a single "\n".
    WordRange added = doc.Range(n - int(text.size()) - 1, n - 1);
    added.Font().SetBold(bold);
    added.Font().SetSize(size);
    added.Font().SetName("Arial");
    // The alignment belongs to paragraphs and reaches the whole of each one the range touches, not
    // only the new characters.
    doc.Range(n - int(text.size()) - 1, n - 1).Paragraphs().SetAlignment(alignment);
}

void typeText(WordDocument& doc, const QString& text, bool bold, WordAlignment alignment)
{
    // The formats are set on the selection first, and the inserted text takes them from there.
    doc.Selection().Font().SetBold(bold);
    doc.Selection().Font().SetSize(8);
    doc.Selection().Paragraphs().SetAlignment(alignment);
    doc.Selection().InsertAfter(text);
    // Moving the start up to the end leaves an empty selection behind the text, so the next call
    // continues there and does not reformat what was just typed.
    doc.Selection().SetStart(doc.Selection().End());
}

WordTable tableAtEnd(WordDocument& doc, int rows, int columns)
{
    // The empty range lies before the final mark, so a paragraph remains behind the table for
    // later text.
    const int n = doc.CharactersCount();
    return doc.AddTable(doc.Range(n - 1, n - 1), rows, columns);
}

std::unique_ptr<QTextDocument> readBack(const WordDocument& doc)
{
    // The caller has to keep the returned document for as long as it uses tables or cells found in
    // it, since the document owns them.
    auto text = std::make_unique<QTextDocument>();
    EXPECT_TRUE(readRtf(doc.ToRtf(), text.get()));
    return text;
}

QList<QTextTable*> tablesOf(const QTextDocument& doc)
{
    QList<QTextTable*> tables;
    // Only tables directly in the root frame are collected, in document order.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            tables.append(table);
    return tables;
}

// The cells of a table as "text@row,column/rows x columns", the way the reader laid them out.
QStringList cellShapes(const QTextTable* table)
{
    QStringList shapes;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A position covered by a merge gets the merged cell back, whose own row and column
            // differ, so every cell appears once, at its top left corner.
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

TEST(WordDocument, CountsCharactersAsWordDoes)
{
    WordDocument doc;
    EXPECT_EQ(doc.CharactersCount(), 1);
    appendText(doc, "Ab\nc", WordAlignment::Left, false, 10);
    EXPECT_EQ(doc.CharactersCount(), 5);
    // The newline is stored as "\r", and the last "\r" is the final paragraph's mark.
    EXPECT_EQ(doc.Content().Text(), "Ab\rc\r");
    // Five characters grow to twelve: "c" keeps a mark of its own before the table, the two rows
    // add "\r\r\a" each, and one paragraph follows.
    tableAtEnd(doc, 2, 2);
    // Paragraph "Ab", table of four cell marks and two row marks, then the final empty paragraph.
    EXPECT_EQ(doc.Content().Text(), "Ab\rc\r\r\r\a\r\r\a\r");
    EXPECT_EQ(doc.TablesCount(), 1);
}

TEST(WordDocument, AppendedTextTakesItsFontAndAlignment)
{
    WordDocument doc;
    // Formats set on the still empty document pass to the paragraphs added later, which is why all
    // three show a spacing of 4 points below.
    doc.Selection().Font().SetSize(10);
    doc.Selection().Font().SetName("Arial");
    doc.Selection().Paragraphs().SetSpaceAfter(4);
    // The leading newline leaves the first paragraph empty, but the range touches it and so it is
    // centred too. The trailing one opens the paragraph that the next call fills and aligns left
    // again.
    appendText(doc, QString::fromUtf8("\nKarta szacowania ryzyka\n"), WordAlignment::Center, true, 16);
    appendText(doc, QString::fromUtf8("Zażółć gęślą jaźń"), WordAlignment::Left, false, 10);
    const auto backDocument = readBack(doc);
    const QTextDocument& back = *backDocument;
    EXPECT_EQ(dumpTextDocument(back).toStdString(),
              QString::fromUtf8("P[C sa=4]\n"
                                "P[C sa=4]{Karta szacowania ryzyka|b Arial 16}\n"
                                "P[L sa=4]{Zażółć gęślą jaźń|Arial 10}")
                  .toStdString());
}

TEST(WordDocument, TypingInHeaderAndFooterContinuesBehindTheSelection)
{
    WordDocument doc;
    // Each seek moves the selection to another part with its own text; nothing typed in the footer
    // or header counts in the main document.
    doc.SetSeekView(WordSeekView::PrimaryFooter);
    typeText(doc, "Wersja 6.1", false, WordAlignment::Right);
    // The second call continues the same paragraph, so the footer holds two runs, the later one
    // bold.
    typeText(doc, " koniec\n", true, WordAlignment::Right);
    doc.SetSeekView(WordSeekView::PrimaryHeader);
    typeText(doc, QString::fromUtf8("Data wydruku :\n"), false, WordAlignment::Right);
    typeText(doc, "Profil\n", false, WordAlignment::Left);
    doc.SetSeekView(WordSeekView::MainDocument);
    // The first "\r" is the typed newline, the second the part's own final mark.
    EXPECT_EQ(doc.FooterRange().Text(), "Wersja 6.1 koniec\r\r");
    EXPECT_EQ(doc.HeaderRange().Text(), QString::fromUtf8("Data wydruku :\rProfil\r\r"));
    EXPECT_EQ(doc.CharactersCount(), 1);
    const QByteArray rtf = doc.ToRtf();
    // RTF gives sizes in half points, so 8 points are \fs16. Of the two spaces after \b, one ends
    // the control word and the other belongs to the text.
    EXPECT_TRUE(rtf.contains("{\\footer \\pard\\qr {\\f0\\fs16 Wersja 6.1}{\\f0\\fs16\\b  koniec}"));
    EXPECT_TRUE(rtf.contains("{\\header \\pard\\qr {\\f0\\fs16 Data wydruku :}"));
}

TEST(WordDocument, BuildsTablesThatReadBackWithWidthsTextAndBold)
{
    WordDocument doc;
    doc.PageSetup().LeftMargin = 42;
    doc.PageSetup().RightMargin = 42;
    appendText(doc, "Przed\n", WordAlignment::Left, false, 10);
    WordTable table = tableAtEnd(doc, 2, 2);
    table.SetColumnWidth(1, 106);
    table.SetColumnWidth(2, 414);
    table.Borders().SetEnable(false);
    WordCell cell = table.Cell(1, 1);
    // Next() goes through a row and then on to the following one, so four texts fill the 2 x 2
    // table in reading order.
    const QStringList texts = {"Nazwa stanowiska:", "Spawacz", "Opis :", QString::fromUtf8("Spawanie łukowe")};
    for (const QString& text : texts) {
        // Setting the text replaces the cell's content and leaves its mark, so the walk can go on
        // from the same cell.
        cell.Range().SetText(text);
        cell.Range().Font().SetBold(text.endsWith(':'));
        cell = cell.Next();
    }
    // Behind the last cell Next() gives a null cell, which is how loops over a table end.
    EXPECT_TRUE(cell.IsNull());
    appendText(doc, "Po\n", WordAlignment::Left, false, 10);
    const auto backDocument = readBack(doc);
    const QTextDocument& back = *backDocument;
    // The trailing '|' is the empty paragraph opened by the newline after "Po".
    EXPECT_EQ(paragraphTexts(back), QString::fromUtf8("Przed|Nazwa stanowiska:|Spawacz|Opis :|Spawanie łukowe|Po|"));
    const QList<QTextTable*> tables = tablesOf(back);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(dumpTextDocument(back).section('\n', 1, 2).toStdString(), "T 2x2 [106 414]\n cell 0,0 span 1x1 ----");
    const QTextTableCell label = tables.first()->cellAt(0, 0);
    EXPECT_EQ(label.firstCursorPosition().block().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QTextTableCell value = tables.first()->cellAt(0, 1);
    EXPECT_EQ(value.firstCursorPosition().block().begin().fragment().charFormat().fontWeight(), QFont::Normal);
}

TEST(WordDocument, WritesMarkupCharacterByCharacterBeforeTheCellMark)
{
    WordDocument doc;
    WordTable table = tableAtEnd(doc, 1, 1);
    WordRange range = table.Cell(1, 1).Range();
    const QString text = "mg/m^3 H~2O";
    ASSERT_TRUE(hasMarkup(text));
    for (const MarkedCharacter& mc : decodeMarkup(text)) {
        // The range shrinks to the cell mark alone, and the text goes in before that mark.
        // Characters written earlier lie outside the range, so the formatting below does not reach
        // them.
        range.SetStart(range.End() - 1);
        range.SetText(QString(mc.character));
        // Both settings are made for each character, also when false, so a normal one after a
        // raised one returns to the line.
        range.Font().SetSubscript(mc.alignment == QTextCharFormat::AlignSubScript);
        range.Font().SetSuperscript(mc.alignment == QTextCharFormat::AlignSuperScript);
    }
    // The signs "^" and "~" are gone from the text; they live on only as formats.
    EXPECT_EQ(table.Cell(1, 1).Range().Text(), "mg/m3 H2O\r");
    const auto backDocument = readBack(doc);
    const QTextDocument& back = *backDocument;
    EXPECT_EQ(dumpTextDocument(back).section('\n', 3, 3).toStdString(),
              "  P[L]{mg/m|Times New Roman 12}{3|sup Times New Roman 12}{ H|Times New Roman 12}"
              "{2|sub Times New Roman 12}{O|Times New Roman 12}");
}

TEST(WordDocument, MarkupDecodingFollowsThePreviousCharacter)
{
    struct Case {
        QString text;
        QString plain;
        QString marks; // n normal, u up, d down
    };
    // A "^" or "~" gives no character itself and marks just the next one, so "^23" raises only the
    // 2. Of several signs in a row the last decides, as "~^3" and "^~3" show, and a sign at the
    // end is dropped.
    const Case cases[] = {
        {"mg/m^3", "mg/m3", "nnnnu"},
        {"^^3", "3", "u"},
        {"~^3", "3", "u"},
        {"^~3", "3", "d"},
        {"~~3", "3", "d"},
        {"^23", "23", "un"},
        {"abc^", "abc", "nnn"},
        {"bez", "bez", "nnn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString plain;
        QString marks;
        for (const MarkedCharacter& mc : decodeMarkup(c.text)) {
            plain += mc.character;
            // One letter per character keeps the marks the same length as the plain text.
            marks += mc.alignment == QTextCharFormat::AlignSuperScript ? 'u'
                : mc.alignment == QTextCharFormat::AlignSubScript      ? 'd'
                                                                       : 'n';
        }
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(marks, c.marks);
    }
}

// A row of three items, the middle one stacked in three cells, the first in two: the grid export's way.
TEST(WordDocument, SplitsAndMergesCellsIntoStackedRows)
{
    WordDocument doc;
    WordTable table = tableAtEnd(doc, 1, 1);
    const double width = table.ColumnsWidth();
    WordCell first = table.Cell(1, 1);
    // Split takes rows first, then columns: this makes three cells side by side, the calls with
    // (3, 1) make three stacked ones.
    first.Split(1, 3);
    table.Cell(1, 1).SetWidth(width / 4);
    table.Cell(1, 2).SetWidth(width / 2);
    table.Cell(1, 3).SetWidth(width / 4);
    // Stacking the middle cell adds two rows. Its neighbours are not split by this and stretch
    // over all three rows.
    table.Cell(1, 2).Split(3, 1);
    EXPECT_EQ(table.RowsCount(), 3);
    // The first cell already covers three rows, so splitting it adds none and only parts it into
    // its rows.
    table.Cell(1, 1).Split(3, 1);
    // The first item keeps two stacked cells: its spare third cell joins the second.
    table.Cell(2, 1).Merge(table.Cell(3, 1));
    // Next() also visits cells that continue a merge, so nine texts are needed for six visible
    // cells. The empty ones belong to the places covered by "C" and "A2".
    const QStringList texts = {"A1", "B1", "C", "A2", "B2", "", "", "B3", ""};
    WordCell cell = table.Cell(1, 1);
    for (const QString& text : texts) {
        cell.Range().SetText(text);
        cell = cell.Next();
    }
    EXPECT_TRUE(cell.IsNull());
    const auto back = readBack(doc);
    const QList<QTextTable*> tables = tablesOf(*back);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(cellShapes(tables.first()),
              QStringList({"A1@0,0/1x1", "B1@0,1/1x1", "C@0,2/3x1", "A2@1,0/2x1", "B2@1,1/1x1", "B3@2,1/1x1"}));
    // Splitting the merged pair again unmerges it.
    table.Cell(2, 1).Split(2, 1);
    // Index 3 is the first cell of the second row, now one row high. The document read back lives
    // until the end of this statement, which is just long enough for its table.
    EXPECT_EQ(cellShapes(tablesOf(*readBack(doc)).first()).at(3), "A2@1,0/1x1");
}

// Readers show a vertical merge's content from its first cell only.
TEST(WordDocument, TextWrittenIntoACellContinuingAMergeShowsInTheMergedCell)
{
    struct Case {
        QString top;
        QString below;
        QString shown;
    };
    // Both texts are shown with a line break between them when neither is empty; otherwise the one
    // that has text stands alone, with no blank line.
    const Case cases[] = {
        {"Hałas", "85 dB\nw hali", "Hałas\n85 dB\nw hali"},
        {"", "85 dB", "85 dB"},
        {"Hałas", "", "Hałas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        WordDocument doc;
        WordTable table = tableAtEnd(doc, 3, 2);
        // The merge takes rows 1 and 2 only; the text in row 3 checks that the cell below stays
        // outside it.
        table.Cell(1, 1).Merge(table.Cell(2, 1));
        table.Cell(1, 1).Range().SetText(c.top);
        table.Cell(2, 1).Range().SetText(c.below);
        table.Cell(3, 1).Range().SetText("Pył");
        const auto back = readBack(doc);
        const QList<QTextTable*> tables = tablesOf(*back);
        ASSERT_EQ(tables.size(), 1);
        const QTextTableCell merged = tables.first()->cellAt(0, 0);
        EXPECT_EQ(merged.rowSpan(), 2);
        QTextCursor text = merged.firstCursorPosition();
        text.setPosition(merged.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        // QTextCursor separates paragraphs in a selection with U+2029, not with a newline.
        EXPECT_EQ(text.selectedText().replace(QChar(0x2029), '\n'), c.shown);
        EXPECT_EQ(tables.first()->cellAt(2, 0).firstCursorPosition().block().text(), "Pył");
    }
}

// Every cell of table starts where the one before ended (one more after a row's end) and holds
// text followed by its cell mark, and the table ends after the last row mark.
void expectCellsFollowEachOther(WordTable& table, const std::function<QString(int row, int column)>& text)
{
    // From here on each position is worked out from the one before, so a single wrong offset fails
    // at the first cell it affects.
    int expectedStart = table.Range().Start();
    int row = 1;
    for (WordCell cell = table.Cell(1, 1); !cell.IsNull(); cell = cell.Next()) {
        if (cell.RowIndex() != row) {
            ++expectedStart; // the row mark
            row = cell.RowIndex();
        }
        const WordRange range = cell.Range();
        // An ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(range.Start(), expectedStart) << "cell " << row << "," << cell.ColumnIndex();
        ASSERT_EQ(range.Text(), text(row, cell.ColumnIndex()) + "\r") << "cell " << row << "," << cell.ColumnIndex();
        expectedStart = range.End();
    }
    // The last row's mark has no cell after it to count it in the loop, so it is added here.
    EXPECT_EQ(table.Range().End(), expectedStart + 1);
}

// Long tables are built the way the writers build them: the grid export bottom up, splitting
// every row into pieces and stacked rows, the cards top down, with text between the tables.
TEST(WordDocument, ManyRowTablesKeepEveryCellInItsPlace)
{
    constexpr int rows = 300;
    WordDocument doc;
    appendText(doc, QString::fromUtf8("Zagrożenia\n"), WordAlignment::Left, true, 12);
    WordTable grid = tableAtEnd(doc, rows, 1);
    // Each split adds a row below r. Going upwards, the rows still to be done keep their numbers;
    // going down, r would no longer point at the next untouched row.
    for (int r = rows; r >= 1; --r) {
        grid.Cell(r, 1).Split(1, 3);
        grid.Cell(r, 2).Split(2, 1); // the stacked middle item adds a row below
        // The outer cells take in the new row, so each stands as one beside the two stacked middle
        // cells.
        grid.Cell(r, 1).Merge(grid.Cell(r + 1, 1));
        grid.Cell(r, 3).Merge(grid.Cell(r + 1, 3));
        // The walk starts at the row just split, and the row limit stops it before the rows below,
        // which are already filled.
        for (WordCell cell = grid.Cell(r, 1); !cell.IsNull() && cell.RowIndex() <= r + 1; cell = cell.Next()) {
            if (cell.RowIndex() > r && cell.ColumnIndex() != 2)
                continue; // continues the merged cell above
            // The text names its place as row, stack position and column, so "1.2.2" is the lower
            // middle cell made from row 1. A cell that ends up elsewhere gives itself away.
            const QString text = QString("%1.%2.%3").arg(r).arg(cell.RowIndex() - r + 1).arg(cell.ColumnIndex());
            WordRange range = cell.Range();
            range.SetStart(range.End() - 1);
            range.SetText(text);
            // The range above covers only the last part of the cell, so a new one is taken to
            // format all of it.
            cell.Range().Font().SetBold(cell.ColumnIndex() == 2);
        }
    }
    // The paragraphs between them keep the two tables apart, both here and when read back.
    appendText(doc, QString::fromUtf8("\nPracownicy\n"), WordAlignment::Center, false, 10);
    WordTable cards = tableAtEnd(doc, rows, 2);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 2; ++c)
            cards.Cell(r, c).Range().SetText(QString::fromUtf8("Łukasz %1 %2").arg(r).arg(c));
    appendText(doc, QString::fromUtf8("Koniec"), WordAlignment::Right, false, 10);

    ASSERT_EQ(grid.RowsCount(), 2 * rows);
    expectCellsFollowEachOther(grid, [](int row, int column) {
        // Two table rows come from one original row: row 5 gives (5 + 1) / 2 = 3 with stack
        // position 1, row 6 gives 3 with position 2.
        const int modelRow = (row + 1) / 2;
        const int stacked = row % 2 == 1 ? 1 : 2;
        if (stacked == 2 && column != 2)
            return QString(); // continued from the merged cell above
        return QString("%1.%2.%3").arg(modelRow).arg(stacked).arg(column);
    });
    expectCellsFollowEachOther(
        cards, [](int row, int column) { return QString::fromUtf8("Łukasz %1 %2").arg(row).arg(column); });
    // Behind the table's last row mark come the six letters of "Koniec" and the final paragraph
    // mark, nothing else.
    EXPECT_EQ(doc.CharactersCount(), cards.Range().End() + int(QString::fromUtf8("Koniec").size()) + 1);
    EXPECT_TRUE(doc.Content().Text().endsWith(QString::fromUtf8("\aKoniec\r")));

    const auto back = readBack(doc);
    const QList<QTextTable*> tables = tablesOf(*back);
    ASSERT_EQ(tables.size(), 2);
    const QStringList shapes = cellShapes(tables.at(0));
    // Each original row shows four cells, the two tall outer ones and the two stacked in the
    // middle.
    ASSERT_EQ(shapes.size(), 4 * rows);
    for (int r : {1, 150, rows}) {
        SCOPED_TRACE(r);
        // Qt counts from 0, so original row 150 begins at 298. Its four shapes start at index 596,
        // three from the upper row and then the lower middle cell.
        const int row = 2 * (r - 1);
        EXPECT_EQ(
            shapes.mid(4 * (r - 1), 4),
            QStringList({QString("%1.1.1@%2,0/2x1").arg(r).arg(row), QString("%1.1.2@%2,1/1x1").arg(r).arg(row),
                         QString("%1.1.3@%2,2/2x1").arg(r).arg(row), QString("%1.2.2@%2,1/1x1").arg(r).arg(row + 1)}));
    }
    EXPECT_EQ(cellShapes(tables.at(1)).last(), QString::fromUtf8("Łukasz %1 2@%2,1/1x1").arg(rows).arg(rows - 1));
}

TEST(WordDocument, SplitsCellsIntoPiecesOfTheirWidth)
{
    WordDocument doc;
    WordTable table = tableAtEnd(doc, 2, 1);
    table.SetColumnWidth(1, 300);
    // The pieces share the width evenly, 300 / 3 = 100.
    table.Cell(1, 1).Split(1, 3);
    EXPECT_DOUBLE_EQ(table.Cell(1, 3).Width(), 100);
    // The first cell grows by 50, which its right neighbour gives up; the third keeps its 100.
    table.Cell(1, 1).SetWidth(150, WordRulerStyle::AdjustFirstColumn);
    EXPECT_DOUBLE_EQ(table.Cell(1, 2).Width(), 50);
    // With rows of different widths there is no common column width, and this number is returned
    // instead.
    EXPECT_DOUBLE_EQ(table.ColumnsWidth(), 9999999);
    // Merging adds the widths, 50 + 100 = 150, and leaves the row with two cells. That is why
    // Next() from the second goes to row 2, and a third cell can no longer be asked for.
    table.Cell(1, 2).Merge(table.Cell(1, 3));
    EXPECT_DOUBLE_EQ(table.Cell(1, 2).Width(), 150);
    EXPECT_EQ(table.Cell(1, 2).Next().RowIndex(), 2);
    EXPECT_EQ(table.Cell(2, 1).Previous().ColumnIndex(), 2);
    EXPECT_THROW(table.Cell(1, 3), Exception);
    table.Cell(2, 1).Split(1, 3);
    EXPECT_THROW(table.Cell(1, 1).Merge(table.Cell(2, 1)), Exception); // 150 over 100: no rectangle
}

// A cell's own range sets its text and formats in place; a range found by position walks the
// document. Both must leave the same document, whatever the cell held before.
TEST(WordDocument, ACellsOwnRangeEditsAsARangeByPositionDoes)
{
    // The same steps run twice and differ only in how a range is obtained, so any difference in
    // the results comes from that.
    const auto build = [](bool byPosition) {
        auto doc = std::make_unique<WordDocument>();
        WordTable table = tableAtEnd(*doc, 2, 3);
        const auto cellRange = [&](int row, int column) {
            WordRange own = table.Cell(row, column).Range();
            // The second way asks the document for a range with the same bounds, which knows
            // nothing of the cell it came from.
            return byPosition ? doc->Range(own.Start(), own.End()) : own;
        };
        // The bookmark is set on the last cell before any text goes in, so it has to move with
        // every edit in front of it.
        table.Range().Bookmarks().Add("Marked", cellRange(2, 3));
        const WordRange whole = table.Range();
        (byPosition ? doc->Range(whole.Start(), whole.End()).Borders() : table.Borders())
            .SetVisible(WordBorder::Top, false);
        // The texts cover the cases that could part the two ways: plain text, mixed line ends, an
        // empty text and one that is replaced.
        const QString texts[] = {"Hałas", "dwa\r\nwiersze\rtrzy", "", "stary tekst", "Pył", "z zakładką"};
        // i runs through the table row by row: 4 is row 2, column 2, and gets bold, size 12,
        // Courier New and upward text.
        for (int i = 0; i < 6; ++i) {
            const int row = i / 3 + 1;
            const int column = i % 3 + 1;
            cellRange(row, column).SetText(texts[i]);
            // A second, shorter text must replace the first one completely.
            if (i == 3)
                cellRange(row, column).SetText("nowy");
            // A new range is taken because setting the text has changed where the cell ends.
            WordRange range = cellRange(row, column);
            WordFont font = range.Font();
            font.SetBold(i % 2 == 0);
            font.SetSize(8 + i);
            font.SetName(i < 3 ? "Arial" : "Courier New");
            font.SetColorIndex(i);
            range.Paragraphs().SetAlignment(i == 1 ? WordAlignment::Right : WordAlignment::Center);
            range.SetOrientation(i == 4 ? WordTextOrientation::Upward : WordTextOrientation::Horizontal);
            range.Shading().SetBackgroundPatternColorIndex(i == 2 ? 7 : 0);
            range.Borders().SetVisible(WordBorder::Left, i % 2 != 0);
        }
        for (const MarkedCharacter& marked : decodeMarkup("mg/m^3")) {
            // This cell already holds "Pył"; the marked characters join on before its mark and
            // leave that text as it is.
            WordRange range = cellRange(2, 2);
            range.SetStart(range.End() - 1);
            range.SetText(QString(marked.character));
            range.Font().SetSuperscript(marked.alignment == QTextCharFormat::AlignSuperScript);
        }
        return doc;
    };
    const auto byCell = build(false);
    const auto byPosition = build(true);
    EXPECT_EQ(byCell->CharactersCount(), byPosition->CharactersCount());
    EXPECT_EQ(byCell->Content().Text(), byPosition->Content().Text());
    // Equal bytes mean equal formats as well, which the text comparison cannot show.
    EXPECT_EQ(byCell->ToRtf(), byPosition->ToRtf());
    WordTable table = byCell->Table(1);
    EXPECT_EQ(table.Cell(1, 2).Range().Text(), "dwa\rwiersze\rtrzy\r");
    EXPECT_EQ(table.Cell(2, 2).Range().Text(), "Pyłmg/m3\r");
    EXPECT_EQ(table.Range().Bookmarks().Item(1).Range().End(), table.Cell(2, 3).Range().End());
}

// The grid export's way with a marked text that breaks a line: each character typed before the
// cell mark, then the whole cell formatted; the break splits the tail the range was moved onto.
TEST(WordDocument, ACellsTailSplitByABreakEditsAsARangeByPositionDoes)
{
    const auto build = [](bool byPosition) {
        auto doc = std::make_unique<WordDocument>();
        WordTable table = tableAtEnd(*doc, 1, 2);
        const auto cellRange = [&](int column) {
            WordRange own = table.Cell(1, column).Range();
            return byPosition ? doc->Range(own.Start(), own.End()) : own;
        };
        // The newline comes as a character of its own and splits the paragraph in the middle of
        // the loop, so later characters have to land in the new last paragraph: "m3" above, "H2O"
        // below.
        for (const MarkedCharacter& marked : decodeMarkup("m^3\nH~2O")) {
            WordRange range = cellRange(1);
            range.SetStart(range.End() - 1);
            range.SetText(QString(marked.character));
            range.Font().SetSubscript(marked.alignment == QTextCharFormat::AlignSubScript);
            range.Font().SetSuperscript(marked.alignment == QTextCharFormat::AlignSuperScript);
        }
        // Unlike in the loop, one range is kept through the break and all the formatting after it,
        // so it has to cover both new lines. The pair "\r\n" counts as one break.
        WordRange tail = cellRange(2);
        tail.SetStart(tail.End() - 1);
        tail.SetText("jeden\r\ndwa");
        WordFont font = tail.Font();
        font.SetBold(true);
        font.SetSize(9);
        font.SetName("Arial");
        tail.Paragraphs().SetAlignment(WordAlignment::Center);
        tail.Paragraphs().SetLeftIndent(6);
        tail.Shading().SetBackgroundPatternColorIndex(7);
        tail.Borders().SetVisible(WordBorder::Left, false);
        return doc;
    };
    const auto byCell = build(false);
    const auto byPosition = build(true);
    EXPECT_EQ(byCell->Content().Text(), byPosition->Content().Text());
    EXPECT_EQ(byCell->ToRtf().toStdString(), byPosition->ToRtf().toStdString());
    EXPECT_EQ(byCell->Table(1).Cell(1, 1).Range().Text(), "m3\rH2O\r");
}

TEST(WordDocument, BookmarksFollowTheirCellsThroughSplits)
{
    WordDocument doc;
    WordTable table = tableAtEnd(doc, 1, 2);
    // The split adds a second row under column 2 only, so both bookmarks below mark cells of that
    // column.
    table.Cell(1, 2).Split(2, 1);
    WordRange tableRange = table.Range();
    tableRange.Bookmarks().Add("Col1row1", table.Cell(1, 2).Range());
    tableRange.Bookmarks().Add("Col1row2", table.Cell(2, 2).Range());
    // The new cell pushes the marked cells from column 2 to column 3, in both rows as the checks
    // below expect, and the longer text then moves their positions.
    table.Cell(1, 1).Split(1, 2);
    table.Cell(1, 1).Range().SetText(QString::fromUtf8("dłuższy tekst"));
    // The range is taken again because the table has changed since the first one.
    tableRange = table.Range();
    ASSERT_EQ(tableRange.Bookmarks().Count(), 2);
    WordBookmark mark = tableRange.Bookmarks().Item(1);
    EXPECT_EQ(mark.Name(), "Col1row1");
    // The mark is compared by where it ends, which must be the end of the cell it was set on.
    EXPECT_EQ(mark.Range().End(), table.Cell(1, 3).Range().End());
    mark.Delete();
    // Once the first mark is deleted, the other one moves up to number 1.
    EXPECT_EQ(table.Range().Bookmarks().Item(1).Range().End(), table.Cell(2, 3).Range().End());
    EXPECT_FALSE(table.Range().Bookmarks().Exists("Col1row1"));
}

TEST(WordDocument, InsertsFilesPageBreaksAndPageNumbers)
{
    testing_support::TempProgramFolder folder;
    const QString path = QDir(folder.path()).filePath("OPIS METODY RS.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The inserted file holds a paragraph, a table of one row and another paragraph, whose
    // \'b3\'b9 reads as "łą".
    file.write("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0\\fs20 Opis metody\\par"
               "\\trowd\\cellx1000\\cellx2000\\intbl R\\cell S\\cell\\row\\pard Ryzyko \\'b3\\'b9czne\\par}");
    // Closing writes the buffered bytes out, so InsertFile finds the complete file.
    file.close();
    WordDocument doc;
    doc.PageSetup().Orientation = WordOrientation::Landscape;
    // The false asks for the first page to be treated apart, which appears in the RTF as \titlepg.
    doc.AddPageNumbers(WordPageNumberAlignment::Left, false);
    appendText(doc, "Strona tytułowa\n", WordAlignment::Center, true, 16);
    // The count is taken anew before each insertion, since the one before has moved the end.
    int n = doc.CharactersCount();
    doc.Range(n - 1, n - 1).InsertBreak();
    n = doc.CharactersCount();
    doc.Range(n - 1, n - 1).InsertFile(path);
    n = doc.CharactersCount();
    doc.Range(n - 1, n - 1).InsertBreak();
    appendText(doc, "Karta\n", WordAlignment::Left, false, 10);
    EXPECT_THROW(doc.Range(0, 0).InsertFile(QDir(folder.path()).filePath("brak.rtf")), Exception);

    const QByteArray rtf = doc.ToRtf();
    EXPECT_TRUE(rtf.contains("\\landscape"));
    EXPECT_TRUE(rtf.contains("\\titlepg"));
    // A4 is 11906 by 16838 twips; in landscape the longer side becomes the width.
    EXPECT_TRUE(rtf.contains("\\paperw16838\\paperh11906"));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst {\\f0\\fs24 PAGE }}"));
    const auto backDocument = readBack(doc);
    const QTextDocument& back = *backDocument;
    // The page breaks leave no paragraphs of their own, and the inserted table's cells stand in
    // their place between the two paragraphs.
    EXPECT_EQ(paragraphTexts(back), QString::fromUtf8("Strona tytułowa|Opis metody|R|S|Ryzyko łączne|Karta|"));
    // A break goes onto the paragraph after it, here the first one of the inserted file.
    QTextBlock block = back.begin().next();
    EXPECT_TRUE(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore); // "Opis metody"
    EXPECT_EQ(tablesOf(back).size(), 1);
    while (block.text() != "Karta")
        block = block.next();
    EXPECT_TRUE(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

TEST(WordDocument, ShadingBordersAndDirectionReachTheCells)
{
    WordDocument doc;
    WordTable table = tableAtEnd(doc, 1, 2);
    WordCell cell = table.Cell(1, 1);
    // Colour index 16 is the grey that shows as bg#c0c0c0 below; index 0 on the second cell means
    // no fill and adds nothing.
    cell.Shading().SetBackgroundPatternColorIndex(16);
    cell.Borders().SetVisible(WordBorder::Top, false);
    cell.Borders().SetVisible(WordBorder::Right, false);
    cell.Range().SetOrientation(WordTextOrientation::Upward);
    table.Cell(1, 2).Range().SetText("tekst");
    table.Cell(1, 2).Range().Shading().SetBackgroundPatternColorIndex(0);
    appendText(doc, "podkład", WordAlignment::Left, false, 10);
    int n = doc.CharactersCount();
    // The seven letters of "podkład" end before the final mark, so they run from n - 8 to n - 1.
    // Shaded text in a paragraph reads back as the background of its characters.
    doc.Range(n - 8, n - 1).Shading().SetBackgroundPatternColorIndex(7);
    EXPECT_EQ(dumpTextDocument(*readBack(doc)).toStdString(),
              QString::fromUtf8("P[L]\n" // a document that starts with a table keeps an empty block before it
                                "T 1x2 [226.75 226.75]\n"
                                " cell 0,0 span 1x1 -LB- bg#c0c0c0 dir2\n"
                                "  P[L]\n"
                                " cell 0,1 span 1x1 TLBR\n"
                                "  P[L]{tekst|Times New Roman 12}\n"
                                "P[L]{podkład|Arial 10 bg#ffff00}")
                  .toStdString());
}

TEST(WordDocument, SavesAtomicallyAndReportsWhatFailed)
{
    testing_support::TempProgramFolder folder;
    const QString path = QDir(folder.path()).filePath("karta.rtf");
    WordDocument doc;
    appendText(doc, QString::fromUtf8("Treść"), WordAlignment::Left, false, 10);
    doc.SaveAs(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes equal a second conversion, so ToRtf has to give the same result each time
    // for an unchanged document.
    EXPECT_EQ(saved.readAll(), doc.ToRtf());
    try {
        doc.SaveAs(QDir(folder.path()).filePath("brak/karta.rtf"));
        // Reached only if nothing was thrown.
        FAIL() << "a save into a missing folder was reported as done";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("brak/karta.rtf"));
    }
    // A failed save must leave no partial file behind.
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("brak/karta.rtf")));
    // The extension is replaced whatever its case, and a name that already ends in .rtf stays as
    // it is.
    EXPECT_EQ(WordDocument::rtfFileName("/tmp/Karta.DOC"), "/tmp/Karta.rtf");
    EXPECT_EQ(WordDocument::rtfFileName("/tmp/Karta.rtf"), "/tmp/Karta.rtf");
}

TEST(WordDocument, WordColorIndexes)
{
    // An invalid colour stands for none: index 0 has no colour, and 17 lies just past the last
    // one.
    EXPECT_FALSE(wordColor(0).isValid());
    EXPECT_EQ(wordColor(6), QColor(Qt::red));
    EXPECT_EQ(wordColor(16), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(wordColor(17).isValid());
}

} // namespace
