/*
 * Checks how a band taller than a page is cut and spread over several pages. cutBetweenLines()
 * picks a height that splits no line of text, and copySlice() copies the part of the band between
 * two heights, moved to its place and clipped. The last test runs a whole report with a long rich
 * text and reads the cut back from the finished pages.
 */
#include "platform/report/BandSlicing.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/PageReading.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace page_reading;

namespace {

TEST(BandSlicingTest, CutMovesUpOutOfEveryLineItWouldSplit)
{
    // The spans 10 to 20 and 18 to 30 overlap, so moving out of one can land inside the other.
    const std::vector<std::pair<double, double>> spans{{0, 10}, {10, 20}, {18, 30}, {40, 50}};
    struct Case {
        double wanted, floor, cut;
    };
    // Wanted 25 splits 18 to 30 and moves to 18, which splits 10 to 20 and moves to 10. With floor
    // 12 that is too high, so 25 stays. Wanted 5 would move to 0, the floor itself, and stays 5 as
    // well; 35 lies in a gap and needs no move.
    for (const Case& item : {Case{35, 0, 35}, Case{25, 0, 10}, Case{45, 0, 40}, Case{5, 0, 5}, Case{25, 12, 25}}) {
        SCOPED_TRACE(item.wanted);
        EXPECT_DOUBLE_EQ(cutBetweenLines(spans, item.wanted, item.floor), item.cut);
    }
}

TEST(BandSlicingTest, SliceTakesWhatReachesIntoItMovedAndClipped)
{
    ReportPage band;
    band.primitives.emplace_back(LinePrimitive{QLineF(0, 100, 50, 100), PagePen{}});
    band.primitives.emplace_back(RectPrimitive{QRectF(0, 50, 10, 100), Qt::red, PagePen{}});
    band.primitives.emplace_back(LinePrimitive{QLineF(0, 300, 50, 300), PagePen{}});
    ReportPage page;
    // Takes heights 100 to 200 and shifts them by -40, so the clip runs from 60 to 160. The line
    // at 100 lands on 60, the rectangle from 50 to 150 moves whole to 10 to 110 and is cut by the
    // clip, and the line at 300 is left out. An empty clip ends the slice.
    copySlice(band, page, 100, 200, -40, 1000);
    ASSERT_EQ(page.primitives.size(), 4u);
    EXPECT_EQ(std::get<ClipPrimitive>(page.primitives[0]).rect, QRectF(0, 60, 1000, 100));
    EXPECT_EQ(std::get<LinePrimitive>(page.primitives[1]).line, QLineF(0, 60, 50, 60));
    EXPECT_EQ(std::get<RectPrimitive>(page.primitives[2]).rect, QRectF(0, 10, 10, 100));
    EXPECT_TRUE(std::get<ClipPrimitive>(page.primitives[3]).rect.isEmpty());
}

TEST(BandSlicingTest, LongRichTextRunsOverPagesCutBetweenItsLines)
{
    installFontSubstitutions();
    TQuickRep report;
    auto* band = new TQRBand(&report, rbTitle);
    band->Height = 31;
    auto* rich = new TQRRichText(band);
    rich->Width = 600;
    rich->AutoStretch = true;
    QString html;
    for (int i = 1; i <= 120; ++i)
        html += QString("<p>Akapit %1 opisu metody oceny ryzyka zawodowego.</p>").arg(i);
    rich->Document()->setHtml(html);
    report.Prepare();
    ASSERT_GE(report.PageCount(), 2);

    const auto firstPage = primitivesOf<RichTextPrimitive>(*report.QRPrinter()->Page(1));
    ASSERT_EQ(firstPage.size(), 1u);
    ReportPage alone;
    alone.primitives.emplace_back(firstPage[0]);
    const auto spans = textLineSpans(alone);
    ASSERT_GE(spans.size(), 120u);
    // The first clip on the page bounds the slice, so its lower edge is the cut.
    const double cut = primitivesOf<ClipPrimitive>(*report.QRPrinter()->Page(1))[0].rect.bottom();
    // A line may touch the cut but not cross it; 0.01 absorbs rounding.
    for (const auto& [top, bottom] : spans)
        EXPECT_FALSE(top < cut - 0.01 && cut + 0.01 < bottom) << top << " " << bottom << " cut " << cut;
    const auto second = primitivesOf<RichTextPrimitive>(*report.QRPrinter()->Page(2));
    ASSERT_EQ(second.size(), 1u);
    // The second page repeats the whole text, moved up so that its top lies above the page and the
    // clip shows only the rest.
    EXPECT_EQ(second[0].html, firstPage[0].html);
    EXPECT_LT(second[0].rect.top(), 0);
}

} // namespace
