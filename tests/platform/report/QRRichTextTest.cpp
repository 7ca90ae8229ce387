/*
 * Tests rich text on a report: reading RTF from memory and from files, falling back to plain text,
 * and stretching the band around long text. The fixture puts the rich text into a title band and a
 * label into the summary band that follows, so a growing title can be seen to push the next band
 * down.
 */
#include "platform/report/QRRichText.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/PageReading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace page_reading;

namespace {

// Polish letters are written as hex bytes of code page 1250, as \ansicpg1250 declares: \'b3 is ł
// and \'b9 is ą.
const QByteArray polishRtf("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}"
                           "\\f0\\fs20 Wymagania: \\b \\'b3\\'b9czno\\'9c\\'e6\\b0  i \\'9fr\\'f3d\\'b3a.\\par}");

class QRRichTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        band = new TQRBand(&report, rbTitle);
        // The band is 11 pixels higher than the rich text, and that surplus must survive
        // stretching.
        band->Height = 31;
        rich = new TQRRichText(band);
        rich->Width = 300;
        rich->Height = 20;
        auto* after = new TQRBand(&report, rbSummary);
        new TQRLabel(after, "Dalej");
    }

    TQuickRep report;
    TQRBand* band = nullptr;
    TQRRichText* rich = nullptr;
};

TEST_F(QRRichTextTest, RtfWithPolishLettersIsReadAndPrinted)
{
    EXPECT_TRUE(rich->SetRtf(polishRtf));
    EXPECT_EQ(rich->PlainText().trimmed(), "Wymagania: łączność i źródła.");
    report.Prepare();
    const auto items = primitivesOf<RichTextPrimitive>(*report.QRPrinter()->Page(1));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].html.contains("łączność"));
    EXPECT_NEAR(items[0].rect.width(), 300 * kDotsPerLayoutPixel, 0.01);
}

TEST_F(QRRichTextTest, StretchingTextGrowsItsBand)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += "Stanowisko pracy wymaga szkolenia. ";
    rich->SetPlainText(text);
    rich->AutoStretch = true;
    report.Prepare();
    EXPECT_GT(rich->NeededHeight(), 60);
    // The band grows by what the text needs beyond its set height of 20: a text needing 100 pixels
    // makes it 31 + 100 - 20 = 111.
    EXPECT_EQ(band->PrintedHeight(), 31 + rich->NeededHeight() - 20);
    const auto next = findText(*report.QRPrinter()->Page(1), "Dalej");
    ASSERT_TRUE(next);
    // The title starts below a top margin of 15 mm, 56.7 pixels, so the summary's text has to
    // stand lower than that plus the stretched band.
    EXPECT_GT(pixels(next->origin.y()), 15 / 25.4 * 96 + band->PrintedHeight());

    rich->AutoStretch = false;
    // The printed height follows the switch at once, without another Prepare.
    EXPECT_EQ(band->PrintedHeight(), 31);
}

TEST_F(QRRichTextTest, EmptyTextPrintsNothingButItsBackground)
{
    rich->Transparent = false;
    rich->Color = Qt::white;
    report.Prepare();
    const ReportPage& page = *report.QRPrinter()->Page(1);
    EXPECT_TRUE(primitivesOf<RichTextPrimitive>(page).empty());
    EXPECT_EQ(primitivesOf<RectPrimitive>(page).size(), 1u);
}

TEST_F(QRRichTextTest, TextThatIsNotRtfIsKeptAsPlainText)
{
    // False reports that the input was no RTF, yet the text is still taken over.
    EXPECT_FALSE(rich->SetRtf("zwykły tekst"));
    EXPECT_EQ(rich->PlainText(), "zwykły tekst");
}

TEST_F(QRRichTextTest, FilesAreLoadedOrTheFailureNamed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("OPIS METODY RS.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(polishRtf);
    // Closed first, so that buffered bytes are in the file when it is loaded.
    file.close();
    rich->LoadFromFile(path);
    EXPECT_TRUE(rich->PlainText().contains("źródła"));
    EXPECT_THROW(rich->LoadFromFile(folder.filePath("brak.rtf")), Exception);
}

} // namespace
