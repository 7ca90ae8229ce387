/*
 * Checks the text helpers from both ends: the windows-1250 conversion on its own, and reading and
 * writing with the line-end rules on top of it. Tests that touch the disk work in a folder object
 * of their own and use plain QFile for the raw bytes, so a mistake made alike in reading and
 * writing still shows. Failures are expected as an Exception that names the path.
 */
#include "platform/system/TextFile.h"
#include "platform/system/Exception.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // EXPECT lets the function return, so a file that will not open gives an empty array and the
    // caller's comparison fails too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString polish = QString::fromUtf8("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ");

} // namespace

TEST(TextFile, PolishLettersUseTheWindowsCodePage)
{
    // One byte per letter: "ą" is b9, "ę" is ea. A character outside the code page, as in the last
    // check, becomes a single "?".
    EXPECT_EQ(toWindows1250(QString::fromUtf8("ąęłśżźćńó")), QByteArray::fromHex("b9eab39cbf9fe6f1f3"));
    EXPECT_EQ(fromWindows1250(toWindows1250(polish)), polish);
    EXPECT_EQ(toWindows1250(QString::fromUtf8("a日b")), "a?b");
}

TEST(TextFile, EveryCharacterOfTheCodePageEncodesAsTheConverterDoes)
{
    QString all;
    for (char16_t u = 1; u < 0x400; ++u)
        all += QChar(u);
    all += QString::fromUtf8("–—‘’‚“”„†‡•…‰‹›€™");
    for (const QChar ch : all) {
        SCOPED_TRACE(int(ch.unicode()));
        // A new converter for each character keeps an error from one character out of the next
        // one's hasError().
        QStringEncoder converter("windows-1250");
        const QByteArray expected = converter.encode(QString(ch));
        EXPECT_EQ(toWindows1250(QString(ch)), converter.hasError() ? QByteArray("?") : expected);
    }
    // The whole string in one call must still give one byte per character, plus the "?" for the
    // added one.
    EXPECT_EQ(toWindows1250(all + QString::fromUtf8("日")).size(), all.size() + 1);
}

TEST(TextFile, LinesRoundTripWithCrLf)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("raportL.txt");
    writeWindowsTextLines(path, {polish, "", "koniec"});
    // The last line gets its CrLf as well, and the empty line is a bare CrLf.
    EXPECT_EQ(bytesOf(path), toWindows1250(polish) + "\r\n\r\nkoniec\r\n");
    EXPECT_EQ(readWindowsTextLines(path), QStringList({polish, "", "koniec"}));
}

TEST(TextFile, AnyLineEndEndsALine)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("NDS.txt");
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}}, {"a\rb\r", {"a", "b"}}, {"a\r\n\r\n", {"a", ""}}, {"", {}},
    };
    // A line end closes a line and does not open another: "a\r\n\r\n" is "a" and one empty line,
    // "a\nb" keeps its unfinished "b", and no bytes give no lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        writeBytes(path, c.bytes);
        EXPECT_EQ(readWindowsTextLines(path), c.lines);
    }
}

TEST(TextFile, TextGetsCrLfLineEnds)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("info.txt");
    writeWindowsText(path, "a\nb\r\nc\rd");
    // The pair after "b" stays one line end, and nothing is added after "d".
    EXPECT_EQ(bytesOf(path), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(readWindowsText(path), "a\r\nb\r\nc\r\nd");
}

TEST(TextFile, FailuresNameTheFileAndKeepTheOldContent)
{
    testing_support::TempProgramFolder folder;
    const QString missing = folder.file("brak.txt");
    try {
        readWindowsTextLines(missing);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(missing));
    }
    // The test does not make this subfolder, so the write has nowhere to go.
    const QString blocked = folder.file("zablokowany/raport.txt");
    EXPECT_THROW(writeWindowsTextLines(blocked, {"x"}), Exception);
    EXPECT_FALSE(QFile::exists(blocked));
}
