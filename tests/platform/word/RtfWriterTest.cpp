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
    EXPECT_TRUE(rtf.contains("\\{nawias\\} \\\\ tab\\tab koniec"));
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
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    cursor.insertText(QString::fromUtf8("wykształcenie średnie"));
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

} // namespace
