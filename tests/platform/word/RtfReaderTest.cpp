/*
 * Reads fixtures and short inline RTF into a QTextDocument and checks the result in the form that
 * suits each feature: a text dump for formats and tables, plain text for decoding and skipping,
 * and the Qt objects themselves for lists, borders and page breaks. One test also lays a document
 * out and measures it, because column widths that look right as numbers can still be drawn wrong.
 * The tests share no state; each reads into its own document.
 */
#include "platform/word/RtfReader.h"

#include "tests/platform/word/Fixture.h"
#include "tests/platform/word/TextDocumentDump.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

TEST(RtfReader, DecodesPolishLettersFromEveryEscape)
{
    const QString expected = QString::fromUtf8("Zażółć gęślą jaźń. ŁÓDŻ ŚŹĆŃĘĄ");
    // The fixtures hold one text escaped in different ways, so a single expected string serves
    // them all.
    for (const char* name : {"polish_hex.rtf", "polish_charset.rtf", "polish_unicode.rtf"}) {
        SCOPED_TRACE(name);
        QTextDocument doc;
        ASSERT_TRUE(readRtf(fixture(name), &doc));
        EXPECT_EQ(doc.toPlainText(), expected);
    }
}

TEST(RtfReader, ReadsTextBeforeAnyFontInTheDefaultFont)
{
    QTextDocument doc;
    // No \f0 is chosen in the text, so \deff0 has to supply both the font name and, through
    // \fcharset238, the code page that turns \'bf into "ż" and \'b3 into "ł".
    ASSERT_TRUE(readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset238 Arial;}}Za\\'bf\\'f3\\'b3\\'e6}", &doc));
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Zażółć"));
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
}

TEST(RtfReader, KeepsCharacterAndParagraphFormats)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("formats.rtf"), &doc));
    // Compared as std::string, so a mismatch is printed as readable text. A zero indent or spacing
    // is left out of the dump, which is why the third paragraph shows its alignment alone.
    EXPECT_EQ(dumpTextDocument(doc).toStdString(),
              QString::fromUtf8(
                  "P[C sb=6 sa=3]{Tytuł|b Arial 16}\n"
                  "P[L li=28.35 ri=14.15 fi=-14.15]{pochylony |i Times New Roman 10}{podkreślony |u Times New Roman 10}"
                  "{skreślony |s Times New Roman 10}{czerwony|Times New Roman 10 #ff0000}\n"
                  "P[R]{mg/m|Arial 10}{3|sup Arial 10}{ H|Arial 10}{2|sub Arial 10}{O|Arial 10}\n"
                  "P[J]{wszystko naraz|b i Arial 10 #000080}")
                  .toStdString());
}

TEST(RtfReader, ReadsBulletsAndNumbering)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("lists.rtf"), &doc));
    EXPECT_EQ(paragraphTexts(doc),
              QString::fromUtf8("pierwszy punkt|drugi punkt|numer jeden|stary punkt|zwykły tekst"));
    QTextBlock block = doc.begin();
    QTextList* bullets = block.textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    block = block.next();
    // The same list object, not just the same style, shows that the second bullet continues the
    // first one's list.
    EXPECT_EQ(block.textList(), bullets);
    block = block.next();
    ASSERT_NE(block.textList(), nullptr);
    EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDecimal);
    block = block.next();
    ASSERT_NE(block.textList(), nullptr);
    // After the numbered item a bullet comes again; its style is checked, not whether it opens a
    // new list.
    EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(block.next().textList(), nullptr);
}

TEST(RtfReader, BuildsTablesWithWidthsMergedCellsAndBorders)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("table_merged.rtf"), &doc));
    // Positions covered by a merge have no entry: cell 1,2 is absent because 0,2 spans two rows,
    // and 0,1 because 0,0 spans two columns. Column widths are in points, and the four border
    // places stand for top, left, bottom and right, with "-" for a side without a line.
    EXPECT_EQ(dumpTextDocument(doc).toStdString(),
              QString::fromUtf8("P[L]{Przed tabelą|Arial 10}\n"
                                "T 3x3 [50 50 200]\n"
                                " cell 0,0 span 1x2 TLBR bg#c0c0c0\n"
                                "  P[L]{A1|Arial 10}\n"
                                " cell 0,2 span 2x1 TLBR dir2\n"
                                "  P[L]{B pionowo|Arial 10}\n"
                                " cell 1,0 span 1x1 -LB-\n"
                                "  P[L]{a|Arial 10}\n"
                                " cell 1,1 span 1x1 --BR\n"
                                "  P[L]{b|Arial 10}\n"
                                " cell 2,0 span 1x3 T---\n"
                                "  P[L]{cały wiersz|Arial 10}\n"
                                "  P[L]{drugi akapit|Arial 10}\n"
                                "P[L]{Po tabeli|Arial 10}")
                  .toStdString());
}

QTextTable* firstTable(const QTextDocument& doc)
{
    // Looks only at what lies directly in the root frame and returns null when no table is there,
    // so callers assert first. The document owns the table: the pointer is good only until the
    // document is read into again or destroyed.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            return table;
    }
    return nullptr;
}

// The measures LibreOffice gives the file it wrote, as the text beside the fixture lists them.
TEST(RtfReader, LaysALibreOfficeTableOutAtTheWidthsLibreOfficeGivesIt)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("libreoffice_table.rtf"), &doc));
    // Without the margin, positions count from the document's edge, and the width of 2000 leaves
    // the table more room than its columns need.
    doc.setDocumentMargin(0);
    doc.setTextWidth(2000);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    // The expected values are inches: 0.3937 inch is 37.8 pixels, and the checks allow one pixel
    // for rounding.
    constexpr double pixelsPerInch = 96;
    const QTextBlock first = doc.begin();
    // The line's own offset is added to the block's position, so the indent is counted wherever
    // the layout put it.
    EXPECT_NEAR(first.layout()->position().x() + first.layout()->lineAt(0).x(), 0.3937 * pixelsPerInch, 1);
    EXPECT_NEAR(layout->blockBoundingRect(first).top() + first.blockFormat().topMargin(), 0.0783 * pixelsPerInch, 1);

    QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns(), 3);
    const double widths[] = {1.1806, 1.7722, 2.9528};
    auto text = [&](int column) {
        return layout->blockBoundingRect(table->cellAt(0, column).firstCursorPosition().block());
    };
    // Every cell has the same padding and borders around its text; the last column ends where its text does plus those.
    const double aroundText = text(1).left() - text(0).left() - text(0).width();
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        // The first two columns are measured from text start to text start. The last has no
        // neighbour to the right, so the gap is added to its text width. The first should come to
        // 1.1806 * 96, about 113 pixels.
        const double width =
            column < 2 ? text(column + 1).left() - text(column).left() : text(column).width() + aroundText;
        EXPECT_NEAR(width, widths[column] * pixelsPerInch, 1);
    }
    // "Prawdopodobieństwo:" fits its column on one line.
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().layout()->lineCount(), 1);
}

TEST(RtfReader, KeepsTheColourAndKindOfCellBorders)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("libreoffice_table.rtf"), &doc));
    QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    const QTextTableCellFormat grey = table->cellAt(1, 2).format().toTableCellFormat();
    EXPECT_EQ(grey.topBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    EXPECT_EQ(grey.leftBorderBrush().color(), QColor("#808080"));
    // 1.5 points at 96 pixels and 72 points to the inch are 2 pixels.
    EXPECT_NEAR(grey.rightBorder(), 1.5 * 96 / 72, 0.5); // LibreOffice: 1.5 pt in all

    // Each side shows one rule. The colour table starts with an empty entry, so \brdrcf1 is the
    // red one after it. The bottom names no colour and comes out black, and the left side is not
    // mentioned at all and gets no line.
    ASSERT_TRUE(readRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\clbrdrt\\brdrdot\\brdrw15\\brdrcf1"
                        "\\clbrdrb\\brdrs\\brdrw30\\cellx1440\\pard\\intbl a\\cell\\row}",
                        &doc));
    // Reading replaced the document's content, so the table found before must not be used any
    // more.
    table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(cell.topBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
    EXPECT_EQ(cell.topBorderBrush().color(), QColor(Qt::red));
    // 15 twips make one unit, so \brdrw15 is 1.0 and \brdrw30 below is 2.0.
    EXPECT_DOUBLE_EQ(cell.topBorder(), 1.0);
    EXPECT_EQ(cell.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(cell.bottomBorderBrush().color(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(cell.bottomBorder(), 2.0);
    EXPECT_EQ(cell.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
}

TEST(RtfReader, SkipsUnknownWordsAndDestinations)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("unknown.rtf"), &doc));
    // The text around the skipped parts must join without gaps, and the paragraph end between the
    // two lines must survive.
    EXPECT_EQ(paragraphTexts(doc), QString::fromUtf8("owo widoczny tekst7|koniec"));
}

TEST(RtfReader, MarksPageBreaks)
{
    QTextDocument doc;
    // The break stands in two places: before "dwa" a \par has already ended the paragraph, while
    // in "trzy\page cztery" the \page has to end it itself. Both give four paragraphs and no empty
    // one.
    ASSERT_TRUE(readRtf("{\\rtf1 jeden\\par\\page dwa\\par trzy\\page cztery}", &doc));
    EXPECT_EQ(paragraphTexts(doc), "jeden|dwa|trzy|cztery");
    QTextBlock block = doc.begin();
    EXPECT_FALSE(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    block = block.next();
    // The break is stored on the paragraph that begins the new page, so "dwa" and "cztery" carry
    // it and their predecessors do not.
    EXPECT_TRUE(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    block = block.next();
    EXPECT_FALSE(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(block.next().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

TEST(RtfReader, RefusesOnlyWhatIsNoRtfAtAll)
{
    // The text is compared only where the read succeeds.
    struct Case {
        QByteArray input;
        bool read;
        QString text;
    };
    // What counts is the "{\rtf" opening, with blanks and line ends allowed before it. A missing
    // version number, a missing closing brace and surplus closing braces are all tolerated, and
    // text after the surplus braces is still read.
    const Case cases[] = {
        {"", false, ""},
        {"zwykły tekst", false, ""},
        {"{\\rtf", true, ""},
        {"  \r\n{\\rtf1\\ansicpg1250 bez zamkni\\'eacia", true, QString::fromUtf8("bez zamknięcia")},
        {"{\\rtf1 nadmiar}}}} klamer}", true, "nadmiar klamer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        QTextDocument doc;
        // Old text is put in first, so a successful read must also replace it; the "{\rtf" case
        // would otherwise still show it.
        doc.setPlainText("stara treść");
        EXPECT_EQ(readRtf(c.input, &doc), c.read);
        if (c.read) {
            EXPECT_EQ(doc.toPlainText(), c.text);
        }
    }
}

} // namespace
