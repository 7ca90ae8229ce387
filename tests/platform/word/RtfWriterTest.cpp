/*
 * Checks the RTF writer mainly through the reader: a document is written, read back and compared,
 * either as a whole by its dump or feature by feature. Where the exact words matter to other
 * programs, as with escapes and list indents, the bytes are searched directly. Since the reader
 * takes part in nearly every check, a failure here can come from either side.
 */
#include "platform/word/RtfWriter.h"

#include "platform/word/RtfReader.h"
#include "tests/platform/word/Fixture.h"
#include "tests/platform/word/TextDocumentDump.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

TEST(RtfWriter, RoundTripKeepsTextFormatsListsAndTables)
{
    for (const char* name : {"polish_hex.rtf", "polish_unicode.rtf", "formats.rtf", "lists.rtf", "table_merged.rtf",
                             "libreoffice_table.rtf"}) {
        SCOPED_TRACE(name);
        QTextDocument first;
        ASSERT_TRUE(readRtf(fixture(name), &first));
        QTextDocument second;
        ASSERT_TRUE(readRtf(writeRtf(first), &second));
        // The fixture's bytes are not compared, because the same document can be put in RTF in
        // many ways; the two documents have to agree.
        EXPECT_EQ(dumpTextDocument(second).toStdString(), dumpTextDocument(first).toStdString());
    }
}

TEST(RtfWriter, EscapesPolishLettersBothWaysAndSpecialCharacters)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QString::fromUtf8("Łódź {nawias} \\ tab\tkoniec"));
    const QByteArray rtf = writeRtf(doc);
    EXPECT_TRUE(rtf.contains("\\ansicpg1250"));
    EXPECT_TRUE(rtf.contains("\\u321\\'a3\\u243\\'f3d\\u378\\'9f"));
    // The space after \tab ends the control word and is not part of the text.
    EXPECT_TRUE(rtf.contains("\\{nawias\\} \\\\ tab\\tab koniec"));
    // Where char is signed, a byte above 0x7F would be negative and pass the comparison without
    // the cast.
    for (char byte : rtf)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
    QTextDocument back;
    ASSERT_TRUE(readRtf(rtf, &back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

TEST(RtfWriter, WritesWhatTheEditorMakes)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    cursor.insertText(QString::fromUtf8("Wymagania"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    // Fresh formats keep the title's centring and bold out of the paragraphs that follow.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    cursor.insertText(QString::fromUtf8("wykształcenie średnie"));
    // The new block takes over the current block's format and with it the list, which the last
    // check relies on.
    cursor.insertBlock();
    cursor.insertText(QString::fromUtf8("badania lekarskie"));
    QTextDocument back;
    ASSERT_TRUE(readRtf(writeRtf(doc), &back));
    EXPECT_EQ(paragraphTexts(back), QString::fromUtf8("Wymagania|wykształcenie średnie|badania lekarskie"));
    const QTextBlock title = back.begin();
    EXPECT_TRUE(title.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(title.begin().fragment().charFormat().fontPointSize(), 14);
    ASSERT_NE(title.next().textList(), nullptr);
    EXPECT_EQ(title.next().textList(), title.next().next().textList());
}

// The editor gives every paragraph a margin: a bulleted line's indent is that margin plus the
// list's own, so other word processors put the bullet where the editor shows it.
TEST(RtfWriter, ListParagraphsIndentByTheirMarginPlusTheList)
{
    struct Case {
        double margin; // in the editor's units, 15 twips each
        int indent;
        const char* words;
    };
    // The margin and 360 twips per list level add up: 10 units are 150 twips, so level one gives
    // 150 + 360 = 510 and level two 150 + 720 = 870. RTF counts levels from 0, so indent 2 is
    // \ilvl1. The trailing space shows that the level number ends there.
    const Case cases[] = {
        {10, 1, "\\li510\\fi-360\\ls1\\ilvl0 "},
        {0, 1, "\\li360\\fi-360\\ls1\\ilvl0 "},
        {10, 2, "\\li870\\fi-360\\ls1\\ilvl1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextBlockFormat margins;
        margins.setLeftMargin(c.margin);
        margins.setRightMargin(10);
        cursor.setBlockFormat(margins);
        cursor.insertText("Wymagania");
        // The second paragraph inherits the margins set above, so the list is created on a
        // paragraph that already has them.
        cursor.insertBlock();
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(c.indent);
        cursor.createList(bullets);
        cursor.insertText(QString::fromUtf8("badania lekarskie"));
        const QByteArray rtf = writeRtf(doc);
        EXPECT_TRUE(rtf.contains(c.words)) << rtf.toStdString();
        // Read back, the paragraph keeps its margin and the list its indent: saving again changes nothing.
        QTextDocument back;
        ASSERT_TRUE(readRtf(rtf, &back));
        const QTextBlock bullet = back.begin().next();
        ASSERT_NE(bullet.textList(), nullptr);
        EXPECT_EQ(bullet.textList()->format().indent(), c.indent);
        EXPECT_DOUBLE_EQ(bullet.blockFormat().leftMargin(), c.margin);
        // If the reader left the list's share in the margin, the indent would grow with every
        // save; equal bytes rule that out.
        EXPECT_EQ(writeRtf(back), rtf);
    }
}

} // namespace
