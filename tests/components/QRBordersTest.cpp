/*
 * Checks where TQRBorders puts its fill and frame, both on a report page and on screen. BoxOnPage
 * builds a report, a detail band and a yellow box, and print records the box as page primitives
 * that the tests pick out by type and measure in pixels. The fill ends one pen width short of the
 * box, so that the right and bottom lines still fall inside it.
 */
#include "components/QRBorders.h"

#include "platform/report/QRBand.h"
#include "platform/report/QuickRep.h"
#include "tests/platform/report/PageReading.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace page_reading;

namespace {

struct BoxOnPage {
    explicit BoxOnPage(TQRUnit units)
    {
        report.Units = units;
        box = new TQRBorders(new TQRBand(&report, rbDetail));
        box->Left = 10;
        box->Width = 100;
        box->Height = 20;
        box->Color = Qt::yellow;
    }
    ReportPage print()
    {
        ReportPage page;
        ReportCanvas canvas(page, report.Units);
        box->Print(canvas, 0, 0);
        return page;
    }
    TQuickRep report;
    TQRBorders* box;
};

} // namespace

TEST(QRBorders, FillsTheBoxAndDrawsEverySideSwitchedOn)
{
    const struct {
        bool top, right, bottom, left;
        int lines;
    } cases[] = {{true, true, true, true, 4}, {false, false, true, false, 1}, {false, false, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        BoxOnPage box(TQRUnit::Pixels);
        box.box->Frame.DrawTop = c.top;
        box.box->Frame.DrawRight = c.right;
        box.box->Frame.DrawBottom = c.bottom;
        box.box->Frame.DrawLeft = c.left;
        const ReportPage page = box.print();
        const auto fills = primitivesOf<RectPrimitive>(page);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].fill, QColor(Qt::yellow));
        // The box is 100 wide and the pen 1, so the fill measures 99.
        EXPECT_DOUBLE_EQ(pixels(fills[0].rect.width()), 99);
        // Framed on every side, the box is one outlined rectangle.
        const bool outlined = fills[0].pen.style != Qt::NoPen;
        EXPECT_EQ(outlined, c.lines == 4);
        const auto lines = primitivesOf<LinePrimitive>(page);
        // An outlined rectangle counts as four lines, so a fully framed box must add no separate
        // line primitives.
        ASSERT_EQ(int(lines.size()) + (outlined ? 4 : 0), c.lines);
        if (c.lines == 1) {
            // The bottom line lies at 20 - 1 = 19, level at both ends.
            EXPECT_DOUBLE_EQ(pixels(lines[0].line.y1()), 19);
            EXPECT_DOUBLE_EQ(pixels(lines[0].line.y2()), 19);
        }
    }
}

// In millimetre reports the pen width must come off in layout pixels, or each box shrinks by
// whole millimetres and neighbours that overlap by one pixel print two lines with a gap.
TEST(QRBorders, PenWidthComesOffInLayoutPixelsInEveryUnit)
{
    for (TQRUnit units : {TQRUnit::MM, TQRUnit::Inches, TQRUnit::Pixels}) {
        SCOPED_TRACE(int(units));
        BoxOnPage box(units);
        box.box->Frame.Width = 3;
        // Copied out by value, since the page and the list are temporaries gone after this
        // statement.
        const auto fill = primitivesOf<RectPrimitive>(box.print()).at(0);
        EXPECT_NEAR(pixels(fill.rect.right()), 10 + 100 - 3, 1e-9);
        EXPECT_NEAR(pixels(fill.rect.bottom()), 20 - 3, 1e-9);

        BoxOnPage right(units);
        // A box of 100 starting at 10 with a pen of 1 has its right line at 109, so a neighbour
        // starting there must share that line exactly.
        right.box->Left = 109;
        const auto rightBox = primitivesOf<RectPrimitive>(right.print()).at(0);
        BoxOnPage left(units);
        const auto leftBox = primitivesOf<RectPrimitive>(left.print()).at(0);
        EXPECT_NEAR(rightBox.rect.left(), leftBox.rect.right(), 1e-9);
    }
}

TEST(QRBorders, PaintsTheSameBoxOnScreen)
{
    BoxOnPage box(TQRUnit::Pixels);
    box.box->Frame.DrawTop = false;
    // The image is just the size of the box; Paint draws from the painter's origin, so Left = 10
    // shifts nothing.
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    box.box->Paint(painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 0), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(50, 19), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(99, 10), QColor(Qt::black));
}
