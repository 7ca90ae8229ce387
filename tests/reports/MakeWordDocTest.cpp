/*
 * Drives TMakeDoc, a document builder that counts its steps, under a live owner window. Each test
 * gets a prepared builder with a step count of 1000, writes through it, and then judges the RTF of
 * its WordDocument, the CurrentStep counter, the gauge in the wait window or the files in the
 * fixture's folder. Formatting is checked on the RTF read back into a QTextDocument.
 */
#include "ReportsFixture.h"

#include "platform/system/Exception.h"
#include "platform/word/RtfReader.h"
#include "reports/MakeWordDoc.h"
#include "reports/WaitProges.h"

#include <QFile>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

class MakeDoc : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        doc = std::make_unique<TMakeDoc>(owner.get());
        // PrepareDocument leaves CurrentStep at 1, so the tests measure their steps from 1 and not
        // from 0.
        doc->PrepareDocument();
        doc->SetStepCount(1000);
    }

    // The document as a reader of the saved file sees it.
    std::unique_ptr<QTextDocument> readBack()
    {
        auto text = std::make_unique<QTextDocument>();
        EXPECT_TRUE(readRtf(doc->WordDocument->ToRtf(), text.get()));
        return text;
    }
    QTextCharFormat formatOf(QTextDocument& text, const QString& word)
    {
        // The cursor found stands at the end of the match, and charFormat gives the format of the
        // character before it, so the last letter of the word is judged.
        QTextCursor found = text.find(word);
        EXPECT_FALSE(found.isNull()) << word.toStdString();
        return found.charFormat();
    }
    double stepsSince(double before) const { return doc->CurrentStep - before; }

    std::unique_ptr<TMakeDoc> doc;
};

} // namespace

TEST_F(MakeDoc, AnEmptyTextChangesNothingAndCountsNoStep)
{
    const QByteArray before = doc->WordDocument->ToRtf();
    doc->AppendText(QString(), taCenter, nullptr);
    doc->TypeText(QString(), taCenter, nullptr);
    EXPECT_EQ(doc->CurrentStep, 1.0);
    EXPECT_EQ(doc->WordDocument->ToRtf(), before);
}

TEST_F(MakeDoc, AppendingFormatsExactlyTheNewCharacters)
{
    doc->AppendText("Zwykły\r\n", taCenter, nullptr);
    EXPECT_EQ(stepsSince(1), 2);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(true);
    doc->AppendText("Pogrubiony żółw\r\nDruga linia", TAlignment(3), &font);
    EXPECT_EQ(stepsSince(1), 7);
    doc->AppendText("Koniec", taLeftJustify, nullptr);
    auto text = readBack();
    EXPECT_EQ(text->toPlainText(), "Zwykły\nPogrubiony żółw\nDruga liniaKoniec");
    EXPECT_EQ(text->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat bold = formatOf(*text, "żółw");
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    EXPECT_FALSE(bold.fontItalic());
    EXPECT_EQ(bold.fontPointSize(), 12);
    EXPECT_EQ(formatOf(*text, "Druga").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(*text, "Zwykły").fontWeight(), QFont::Bold);
}

TEST_F(MakeDoc, TextsTypedInTheFooterFollowEachOther)
{
    doc->SeekView(1);
    doc->TypeText("Strona ", taRightJustify, nullptr);
    doc->TypeText("druga", taRightJustify, nullptr);
    doc->SeekView(0);
    // Seven characters of the first text and five of the second make the twelve compared; what the
    // footer holds after them is not judged.
    EXPECT_EQ(doc->WordDocument->FooterRange().Text().left(12), "Strona druga");
    const double before = doc->CurrentStep;
    // A view number other than the 0 and 1 used above ends in the main document, yet the call
    // still counts one step.
    doc->SeekView(5);
    EXPECT_EQ(doc->WordDocument->SeekView(), WordSeekView::MainDocument);
    EXPECT_EQ(stepsSince(before), 1);
}

TEST_F(MakeDoc, SavingIntoAMissingFolderThrowsAndWritesNothing)
{
    doc->AppendText("Treść", taLeftJustify, nullptr);
    const QString path = folder.path() + "/brak/karta.doc";
    EXPECT_THROW(doc->SaveAs(path), Exception);
    // A .doc name is saved with the extension .rtf, so both checks look for the file under that
    // name.
    EXPECT_FALSE(QFile::exists(folder.path() + "/brak/karta.rtf"));
    doc->SaveAs(folder.path() + "/karta.doc");
    EXPECT_TRUE(QFile::exists(folder.path() + "/karta.rtf"));
}

TEST_F(MakeDoc, AMissingFileInsertsNothing)
{
    const QByteArray before = doc->WordDocument->ToRtf();
    doc->InsertFile(folder.path() + "/brak.rtf");
    EXPECT_EQ(doc->WordDocument->ToRtf(), before);
}

TEST_F(MakeDoc, StepsMoveTheGaugeByTheirShareOfTheCount)
{
    doc->SetStepCount(20);
    QProgressBar* gauge = doc->WaitWindow->Postep;
    doc->Step();
    // The counter goes from 1 to 2, and 2 of 20 is 10 percent. At 20 the gauge is full; one more
    // step raises the counter to 21 but leaves the gauge at 100.
    EXPECT_EQ(gauge->value(), 10);
    for (int step = 2; step <= 19; ++step)
        doc->Step();
    EXPECT_EQ(gauge->value(), 100);
    doc->Step();
    EXPECT_EQ(gauge->value(), 100);
    EXPECT_EQ(doc->CurrentStep, 21);
}

TEST_F(MakeDoc, NoCountOrNoWindowMovesNothing)
{
    doc->SetStepCount(0);
    doc->Step();
    EXPECT_LT(doc->WaitWindow->Postep->value(), 1);
    // This builder never gets PrepareDocument, and Step then leaves even its counter at 0.
    TMakeDoc unprepared(owner.get());
    unprepared.Step();
    EXPECT_EQ(unprepared.CurrentStep, 0);
}

TEST_F(MakeDoc, TheWaitWindowLocksTheOwnerUntilTheBuilderGoes)
{
    doc->PrepareDocument();
    gui_testing::processEvents();
    EXPECT_FALSE(owner->isEnabled());
    doc.reset();
    gui_testing::processEvents();
    EXPECT_TRUE(owner->isEnabled());
}
