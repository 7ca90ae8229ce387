/*
 * Prints a single memo onto an in-memory page and compares the recorded text and rectangle
 * primitives with positions worked out from the same font metrics. MemoOnPage supplies a memo with
 * known font and bounds; a test changes its fields, calls print and asks rect, width and
 * lineHeight for the expected geometry in layout pixels. Line breaking is checked through Prepare
 * without printing, and growth through Paint on an image. Centred positions are given a tolerance
 * of 0.2 pixels, while other positions must agree almost exactly.
 */
#include "components/QRMemoEx.h"

#include "platform/report/QRBand.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/PageReading.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace page_reading;

namespace {

struct MemoOnPage {
    MemoOnPage()
    {
        report.Units = TQRUnit::MM;
        memo = new TQRMemoEx(new TQRBand(&report, rbDetail));
        memo->Font = mappedFont("Arial", 10);
        memo->Left = 4;
        memo->Top = 2;
        memo->Width = 200;
        memo->Height = 120;
    }
    // Gives a new page on each call, so the primitives of two prints do not mix. The offsets 10
    // and 20 are in millimetres, the report's unit, and rect repeats them; change both together.
    ReportPage print()
    {
        ReportPage page;
        ReportCanvas canvas(page, report.Units);
        memo->Print(canvas, 10, 20);
        return page;
    }
    // The memo's rectangle on the page printed above, in layout pixels from the page's corner.
    QRectF rect() const
    {
        // Holds the number of layout pixels in a millimetre. The 4 and 2 added below are the
        // memo's Left and Top from the constructor, whereas width and height are read when rect is
        // called and follow a test's changes.
        const double perPixel = dotsPerUnit(TQRUnit::MM) / kDotsPerLayoutPixel;
        return QRectF(10 * perPixel + 4, 20 * perPixel + 2, memo->Width, memo->Height);
    }
    // Measures in the memo's normal font, also when the text is drawn smaller.
    double width(const QString& text) const
    {
        return pixels(ReportCanvas::Metrics(memo->Font).horizontalAdvance(text));
    }
    double lineHeight() const { return pixels(ReportCanvas::Metrics(memo->Font).height()); }

    TQuickRep report;
    TQRMemoEx* memo;
};

} // namespace

TEST(QRMemoEx, BreaksLinesByWordWrapAndKeepsLongWordsWhole)
{
    // With word wrap the given lines flow together and empty ones vanish; without it they stay
    // apart and empty ones are kept. Repeated and outer spaces are dropped even without wrap.
    const struct {
        QStringList lines;
        bool wordWrap;
        int width;
        QStringList expected;
    } cases[] = {
        {{"ab", "cd"}, true, 100, {"ab cd"}},
        {{"ab", "", "cd"}, true, 100, {"ab cd"}},
        {{"ab", "cd"}, false, 100, {"ab", "cd"}},
        {{"ab", "", "cd"}, false, 100, {"ab", "", "cd"}},
        {{"a bardzowydłużonesłowo b"}, true, 40, {"a", "bardzowydłużonesłowo", "b"}},
        {{"  ab   cd  "}, false, 200, {"ab cd"}},
        {{}, true, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        MemoOnPage page;
        page.memo->Lines = c.lines;
        page.memo->WordWrap = c.wordWrap;
        page.memo->Width = c.width;
        page.memo->Prepare();
        EXPECT_EQ(page.memo->BrokenLines(), c.expected);
        // A memo without lines still takes the height of one. The small subtraction keeps a
        // rounding error from adding a pixel: 45.0000000001 must give 45 and not 46.
        EXPECT_EQ(page.memo->BlockExtent(),
                  int(std::ceil(page.lineHeight() * std::max<qsizetype>(1, c.expected.size()) - 1e-9)));
    }
}

TEST(QRMemoEx, IndentsLaterLinesByTheTabulatorExceptCentred)
{
    for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
        SCOPED_TRACE(int(alignment));
        MemoOnPage page;
        page.memo->Lines = {"jeden dwa trzy"};
        // Narrow enough to put each of the three words on its own line.
        page.memo->Width = 50;
        page.memo->Tabulator = 10;
        page.memo->Alignment = alignment;
        const auto lines = texts(page.print());
        ASSERT_EQ(lines.size(), 3u);
        const QRectF rect = page.rect();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double x = pixels(lines[i].origin.x());
            const double w = page.width(lines[i].text);
            // The first line has no indent. Later ones move 10 pixels inwards from the side they
            // are aligned to, so right-aligned lines end earlier.
            const double indent = i > 0 ? 10 : 0;
            if (alignment == taLeftJustify)
                EXPECT_NEAR(x, rect.left() + indent, 1e-6);
            else if (alignment == taRightJustify)
                EXPECT_NEAR(x + w, rect.right() - indent, 1e-6);
            else
                EXPECT_NEAR(x + w / 2, rect.center().x(), 0.2);
            // The recorded origin lies on the baseline; taking off the ascent gives the top of the
            // line, one line height further down per line.
            EXPECT_NEAR(pixels(lines[i].origin.y()) - pixels(ReportCanvas::Metrics(page.memo->Font).ascent()),
                        rect.top() + page.lineHeight() * double(i), 1e-6);
        }
    }
}

// Where a turned or upside-down line lies along its own direction: at the start, the end or
// the middle of the rectangle's side.
TEST(QRMemoEx, PlacesTurnedLinesByOrientationAndAlignment)
{
    enum Place { Low, High, Middle };
    // Low is the left or top end of the side, High the right or bottom one. Left alignment leads
    // to the low end except for FLIP_PION, whose text runs downwards and starts at the bottom end
    // when aligned left.
    const struct {
        TTextOrient orient;
        TAlignment alignment;
        int angle;
        Place place;
    } cases[] = {
        {POZIOM, taLeftJustify, 0, Low},
        {POZIOM, taRightJustify, 0, High},
        {POZIOM, taCenter, 0, Middle},
        {FLIP_POZIOM, taLeftJustify, 180, Low},
        {FLIP_POZIOM, taRightJustify, 180, High},
        {FLIP_POZIOM, taCenter, 180, Middle},
        {PION, taLeftJustify, 90, Low},
        {PION, taRightJustify, 90, High},
        {PION, taCenter, 90, Middle},
        {FLIP_PION, taLeftJustify, 270, High},
        {FLIP_PION, taRightJustify, 270, Low},
        {FLIP_PION, taCenter, 270, Middle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.orient).arg(c.alignment).toStdString());
        MemoOnPage page;
        page.memo->Lines = {"Hałas"};
        page.memo->WordWrap = false;
        page.memo->TextOrient = c.orient;
        page.memo->Alignment = c.alignment;
        const auto lines = texts(page.print());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].angle, c.angle);
        const double length = page.width("Hałas");
        const QRectF rect = page.rect();
        // Level and upside-down text runs along x, turned text along y.
        const bool level = c.angle == 0 || c.angle == 180;
        const double along = pixels(level ? lines[0].origin.x() : lines[0].origin.y());
        // The run of the text along its side: forwards for 0 and 270 degrees, backwards otherwise.
        const double from = c.angle == 0 || c.angle == 270 ? along : along - length;
        const double low = level ? rect.left() : rect.top();
        const double high = level ? rect.right() : rect.bottom();
        // On a side from 0 to 200 a text 30 long starts at 0, at 170 or, in the middle, at 85.
        const double expected = c.place == Low ? low : c.place == High ? high - length : (low + high - length) / 2;
        EXPECT_NEAR(from, expected, 0.2);
    }
}

TEST(QRMemoEx, RaisesAndLowersMarkedCharactersOfLevelText)
{
    // A caret raises the next character and a tilde lowers it. After a marker another caret simply
    // takes over, but a tilde after a caret is itself drawn raised and still lowers what follows.
    // A marker at the end draws nothing.
    const struct {
        QString text;
        QStringList drawn;
        QList<int> shift; // -1 raised, 1 lowered, 0 normal
    } cases[] = {
        {"mg/m^3", {"m", "g", "/", "m", "3"}, {0, 0, 0, 0, -1}},
        {"^^3", {"3"}, {-1}},
        {"~^3", {"3"}, {-1}},
        {"^~3", {"~", "3"}, {-1, 1}},
        {"H~2O", {"H", "2", "O"}, {0, 1, 0}},
        {"ab^", {"a", "b"}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        MemoOnPage page;
        page.memo->Lines = {c.text};
        const auto drawn = texts(page.print());
        ASSERT_EQ(int(drawn.size()), c.drawn.size());
        const double normalTop = page.rect().top();
        double pen = page.rect().left();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].text, c.drawn[int(i)]);
            EXPECT_NEAR(pixels(drawn[i].origin.x()), pen, 1e-6);
            const QFont font = drawn[i].font.toFont();
            // Each character's top is found with the ascent of its own font, since marked ones are
            // drawn at 7 points instead of 10.
            const double top = pixels(drawn[i].origin.y() - ReportCanvas::Metrics(font).ascent());
            const int shift = c.shift[int(i)];
            EXPECT_DOUBLE_EQ(drawn[i].font.pointSize, shift == 0 ? 10 : 7);
            // Raised by half the normal height less half the reduced one, lowered by a third of the
            // normal height, each cut to whole pixels.
            const double normal = page.lineHeight();
            const double small = pixels(ReportCanvas::Metrics(font).height());
            // With a normal height of 15 and a reduced one of 11, raising moves the top up by 7 -
            // 5 = 2 and lowering moves it down by 5.
            const double expected = shift < 0 ? normalTop - (std::trunc(normal / 2) - std::trunc(small / 2))
                : shift > 0                   ? normalTop + std::trunc(normal / 3)
                                              : normalTop;
            EXPECT_NEAR(top, expected, 1e-6);
            if (shift != 0) {
                // The cut values could cancel out and make the expected shift zero; this makes
                // sure that a marked character really moves.
                EXPECT_NE(top, normalTop);
            }
            // The pen advances by the width in the normal font, even after a reduced character.
            pen += page.width(drawn[i].text);
        }
    }
}

TEST(QRMemoEx, ShowsMarkersAsCharactersInTurnedTextAndWithMarkupOff)
{
    // Either condition alone turns the markup off, and the text is then drawn in one run instead
    // of character by character.
    for (auto [orient, decode] : {std::pair{PION, true}, std::pair{POZIOM, false}}) {
        MemoOnPage page;
        page.memo->Lines = {"mg/m^3"};
        page.memo->TextOrient = orient;
        page.memo->TextDecode = decode;
        EXPECT_EQ(textsOf(page.print()), QStringList{"mg/m^3"});
    }
}

TEST(QRMemoEx, KeepsMarkupSizesAtOnePointAtLeast)
{
    MemoOnPage page;
    page.memo->Font.setPointSizeF(2);
    page.memo->Lines = {"x^2"};
    const auto drawn = texts(page.print());
    ASSERT_EQ(drawn.size(), 2u);
    // The step from 10 to 7 points would turn 2 points into 1.4; the expected size is exactly 1.
    EXPECT_DOUBLE_EQ(drawn[1].font.pointSize, 1);
}

TEST(QRMemoEx, GrowsToItsTextOnlyOnTheScreenPass)
{
    MemoOnPage page;
    page.memo->Lines = {"jeden dwa trzy"};
    // Puts the three words on separate lines, so the text needs far more than the height of 7 set
    // below.
    page.memo->Width = 30;
    page.memo->AutoSize = true;
    page.memo->Height = 7;
    page.print();
    // Printing leaves the height alone even with AutoSize on.
    EXPECT_EQ(page.memo->Height, 7);
    QImage image(60, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    page.memo->Paint(painter);
    EXPECT_EQ(page.memo->BrokenLines().size(), 3);
    // Painting sets the height to three lines, rounded up to whole pixels with the same guard
    // against rounding errors.
    EXPECT_EQ(page.memo->Height, int(std::ceil(3 * page.lineHeight() - 1e-9)));
}

TEST(QRMemoEx, PrintsWhatOnPrintGivesAndKeepsIt)
{
    MemoOnPage page;
    page.memo->Lines = {"stary"};
    int calls = 0;
    // The handler receives the current text and may replace it. The new text is stored in Lines,
    // so the second print hands over "nowy tekst" and the handler leaves it as it is.
    page.memo->OnPrint = [&](TQRMemoEx*, QString& value) {
        ++calls;
        if (value == "stary")
            value = "nowy tekst";
    };
    EXPECT_EQ(textsOf(page.print()), QStringList{"nowy tekst"});
    EXPECT_EQ(page.memo->Lines, QStringList{"nowy tekst"});
    EXPECT_EQ(textsOf(page.print()), QStringList{"nowy tekst"});
    // Two prints make two calls, so the handler also runs when the text was already replaced.
    EXPECT_EQ(calls, 2);
}

TEST(QRMemoEx, FillsItsBackgroundOnlyWhenNotTransparent)
{
    for (bool transparent : {true, false}) {
        MemoOnPage page;
        page.memo->Color = Qt::cyan;
        page.memo->Transparent = transparent;
        // Both settings have the same colour, so the flag alone decides whether a rectangle is
        // recorded.
        const auto fills = primitivesOf<RectPrimitive>(page.print());
        EXPECT_EQ(fills.size(), transparent ? 0u : 1u);
        if (!transparent) {
            EXPECT_EQ(fills[0].fill, QColor(Qt::cyan));
            EXPECT_NEAR(pixels(fills[0].rect.left()), page.rect().left(), 1e-6);
            EXPECT_NEAR(pixels(fills[0].rect.width()), 200, 1e-6);
        }
    }
}
