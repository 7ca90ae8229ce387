/*
 * Checks how labels, memos and system data turn into text on the page: line breaking, alignment,
 * turning, fonts and values filled in while printing. Expected positions are computed in page dots
 * from the same canvas metrics the tests take for the report's font. With both margins at zero, a
 * printable's own coordinates are its place on the page.
 */
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/PageReading.h"

#include <gtest/gtest.h>

using namespace page_reading;

namespace {

class QRTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        band = new TQRBand(&report, rbDetail);
        band->Height = 200;
        report.Page.TopMargin = 0;
        report.Page.LeftMargin = 0;
    }

    const ReportPage& prepared()
    {
        report.Prepare();
        return *report.QRPrinter()->Page(1);
    }

    // Measured in the report's font, so it fits labels that have not been given a font of their
    // own.
    double width(const QString& text) const { return ReportCanvas::Metrics(report.Font).horizontalAdvance(text); }
    double ascent() const { return ReportCanvas::Metrics(report.Font).ascent(); }
    double lineHeight() const { return ReportCanvas::Metrics(report.Font).height(); }

    TQuickRep report;
    TQRBand* band = nullptr;
};

TEST_F(QRTextTest, LinesBreakAtBlanksAndLineFeedsWithoutSplittingWords)
{
    const QFont font = mappedFont("Arial", 10);
    // Exactly as wide as the first sample, which must therefore still fit, while one more word has
    // to wrap.
    const double narrow = ReportCanvas::Metrics(font).horizontalAdvance("Ala ma kota");
    struct Case {
        QString text;
        bool wrap;
        QStringList lines;
    };
    // Wrapping drops the extra blank between words but keeps an empty line between two line feeds.
    // A word wider than the line stays whole and overflows. Empty text gives no lines at all, not
    // one empty line.
    const std::vector<Case> cases{
        {"Ala ma kota", true, {"Ala ma kota"}},
        {"Ala ma kota i psa", true, {"Ala ma kota", "i psa"}},
        {"Ala  ma\n\nkota", true, {"Ala ma", "", "kota"}},
        {"Ala ma kota i psa", false, {"Ala ma kota i psa"}},
        {"Konstantynopolitańczykowianeczka ma", true, {"Konstantynopolitańczykowianeczka", "ma"}},
        {"", true, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text.toStdString());
        EXPECT_EQ(breakTextLines(item.text, font, narrow, item.wrap), item.lines);
    }
}

TEST_F(QRTextTest, AlignmentPlacesEachLineInsideTheWidth)
{
    struct Case {
        TAlignment alignment;
        double left; // of "Żółw" in a label 200 pixels wide
    };
    for (const Case& item : {Case{taLeftJustify, 0.0}, Case{taRightJustify, 1.0}, Case{taCenter, 0.5}}) {
        SCOPED_TRACE(item.alignment);
        auto* label = new TQRLabel(band, "Żółw");
        // A fixed width of 200 pixels leaves free room for the alignment to share out.
        label->AutoSize = false;
        label->Left = 10;
        label->Width = 200;
        label->Alignment = item.alignment;
        const auto text = findText(prepared(), "Żółw");
        ASSERT_TRUE(text);
        // The room left beside the text; the case's factor says how much of it goes to the left:
        // none, all or half.
        const double room = ReportCanvas::FromPixels(200) - width("Żółw");
        EXPECT_NEAR(text->origin.x(), ReportCanvas::FromPixels(10) + room * item.left, 0.01);
        // findText returns the first match, so a label left over from the previous case would be
        // found instead of the new one.
        delete label;
    }
}

TEST_F(QRTextTest, AutoSizedLabelKeepsTheEdgeItIsAlignedTo)
{
    auto* label = new TQRLabel(band, "Wersja 6.1.0.0");
    label->Left = 100;
    label->Width = 300;
    label->Alignment = taRightJustify;
    label->Frame.DrawLeft = true;
    const ReportPage& page = prepared();
    const auto text = findText(page, "Wersja 6.1.0.0");
    ASSERT_TRUE(text);
    // The label shrinks to its text, but its right edge stays at 100 + 300 = 400 pixels.
    EXPECT_NEAR(text->origin.x(), ReportCanvas::FromPixels(400) - width("Wersja 6.1.0.0"), 0.01);
    const auto lines = primitivesOf<LinePrimitive>(page);
    ASSERT_EQ(lines.size(), 1u);
    // The frame goes around the shrunken label, so its left line stands where the text starts and
    // not at 100 pixels.
    EXPECT_NEAR(lines[0].line.x1(), text->origin.x(), 0.01);
}

// Turned text keeps its line start at the edge it reads from; its line's top edge is the anchor.
TEST_F(QRTextTest, TurnedTextStartsFromTheEdgeItReadsFrom)
{
    struct Case {
        int angle;
        QPointF origin; // expected baseline start, dots, in a label at (0,0) of 100 x 150 pixels
    };
    const double right = ReportCanvas::FromPixels(100);
    const double bottom = ReportCanvas::FromPixels(150);
    // The ascent is measured away from the edge the line's top lies on: the top edge at 0, the
    // left at 90, the bottom at 180 and the right at 270. The line starts at the left, bottom,
    // right and top edge in turn.
    const std::vector<Case> cases{
        {0, QPointF(0, ascent())},
        {90, QPointF(ascent(), bottom)},
        {180, QPointF(right, bottom - ascent())},
        {270, QPointF(right - ascent(), 0)},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.angle);
        auto* label = new TQRLabel(band, "Obrót");
        label->AutoSize = false;
        label->Width = 100;
        label->Height = 150;
        label->Angle = item.angle;
        const auto text = findText(prepared(), "Obrót");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->angle, item.angle);
        EXPECT_NEAR(text->origin.x(), item.origin.x(), 0.01);
        EXPECT_NEAR(text->origin.y(), item.origin.y(), 0.01);
        delete label;
    }
}

TEST_F(QRTextTest, TurnedLinesStackAcrossTheText)
{
    auto* memo = new TQRMemo(band);
    memo->Width = 100;
    memo->Height = 150;
    memo->Angle = 90;
    memo->Lines = QStringList{"pierwsza", "druga"};
    const ReportPage& page = prepared();
    const auto second = findText(page, "druga");
    ASSERT_TRUE(second);
    // At 90 degrees lines follow one another from left to right, so the second baseline lies one
    // line height further in than the first.
    EXPECT_NEAR(second->origin.x(), lineHeight() + ascent(), 0.01);
}

TEST_F(QRTextTest, CaptionChangedInBeforePrintIsWhatPrints)
{
    auto* label = new TQRLabel(band, "przed");
    // Runs before the label's caption is read for the page, so the change is not too late.
    band->BeforePrint = [label](TQRBand*, bool&) { label->Caption = "po zmianie"; };
    EXPECT_EQ(textsOf(prepared()), QStringList{"po zmianie"});
}

TEST_F(QRTextTest, SystemDataPrintsThePageNumberAndTitle)
{
    report.ReportTitle = "Rejestr ocen";
    auto* footer = new TQRBand(&report, rbPageFooter);
    new TQRSysData(footer, qrsPageNumber);
    auto* title = new TQRSysData(footer, qrsReportTitle);
    // For system data the text is a prefix put before the value.
    title->Text = "Raport: ";
    title->Top = 20;
    // Two bands ask for a new page, yet the report must come to two pages, not three.
    band->ForceNewPage = true;
    auto* second = new TQRSubDetail(&report);
    second->ForceNewPage = true;
    new TQRLabel(second, "x");
    bool once = false;
    // Supplies a single row: the first call sets more to true, later ones to false, which ends the
    // band.
    second->OnNeedData = [&once](TQRSubDetail*, bool& more) {
        more = !once;
        once = true;
    };
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 2);
    // The match is on the whole text, so a number inside a longer text would not pass.
    EXPECT_TRUE(findText(*report.QRPrinter()->Page(1), "1"));
    EXPECT_TRUE(findText(*report.QRPrinter()->Page(2), "2"));
    EXPECT_TRUE(findText(*report.QRPrinter()->Page(2), "Raport: Rejestr ocen"));
}

TEST_F(QRTextTest, LabelFontAndColourReachThePage)
{
    auto* label = new TQRLabel(band, "Pogrubiony");
    label->Font = mappedFont("Arial", 14);
    label->Font.setBold(true);
    label->FontColor = Qt::darkBlue;
    const auto text = findText(prepared(), "Pogrubiony");
    ASSERT_TRUE(text);
    // The page carries the substituted family that mappedFont chose, not the name asked for.
    EXPECT_EQ(text->font.family, "Liberation Sans");
    EXPECT_DOUBLE_EQ(text->font.pointSize, 14);
    EXPECT_EQ(text->font.weight, QFont::Bold);
    EXPECT_EQ(text->color, QColor(Qt::darkBlue));
}

} // namespace
