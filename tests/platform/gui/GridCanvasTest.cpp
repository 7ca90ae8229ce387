/*
 * Checks the text measuring, text drawing, frames and images of GridCanvas on a small in-memory
 * picture. Measuring tests compare heights with line heights taken from font metrics or with a
 * QTextLayout. Drawing tests paint inside a block of their own, so that the painter has finished
 * before pixels are read back from the image. Where letters are drawn, inkColumns finds how far
 * they reach instead of comparing exact shapes.
 */
#include "platform/gui/GridCanvas.h"
#include "platform/gui/ImageList.h"
#include "platform/system/Fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// A white picture with a canvas on it in 8-point Arial.
class CanvasFixture : public ::testing::Test {
protected:
    // A new QImage has undefined pixels, so it is filled with white before a test looks for ink.
    CanvasFixture() : image(200, 120, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        installFontSubstitutions();
    }

    // Columns of the rectangle holding any dark pixel.
    std::pair<int, int> inkColumns(const QRect& rect) const
    {
        // Both ends stay -1 when the rectangle holds no dark pixel, which tests use to prove that
        // nothing was drawn.
        int first = -1;
        int last = -1;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                // Grey values of 128 and above, such as the faint edges of smoothed letters, do
                // not count as ink. The rectangle must lie inside the image.
                if (qGray(image.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }

    int lineHeight(quint32 format = 0) const
    {
        QPainter painter(const_cast<QImage*>(&image));
        const QFontMetrics metrics(font, painter.device());
        // Negative leading is treated as zero, so asking for external leading never makes a line
        // lower.
        return metrics.height() + ((format & DT_EXTERNALLEADING) ? std::max(0, metrics.leading()) : 0);
    }

    QImage image;
    QFont font = mappedFont("Arial", 8);
};

} // namespace

TEST_F(CanvasFixture, WrappedTextTakesOneLineHeightPerLine)
{
    QPainter painter(&image);
    GridCanvas canvas(painter);
    canvas.setFont(font);
    // Room for two words on a line.
    const QRect narrow(0, 0, QFontMetrics(font, &image).horizontalAdvance("Hałas przy") + 2, 100);
    const int line = lineHeight();
    struct Case {
        QString text;
        quint32 format;
        int lines;
    };
    // A newline breaks the text even without DT_WORDBREAK, but DT_SINGLELINE ignores it. A long
    // word with no place to break stays on one line, and empty text has height 0.
    const QList<Case> cases{
        {"Hałas", DT_WORDBREAK, 1},
        {"Hałas przy Hałas przy Hałas", DT_WORDBREAK, 3},
        {"Hałas przy Hałas przy Hałas", DT_SINGLELINE, 1},
        {"Pierwsza\nDruga", 0, 2},
        {"Pierwsza\nDruga", DT_SINGLELINE, 1},
        {"Niełamliwesłowo", DT_WORDBREAK, 1},
        {"", DT_WORDBREAK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(canvas.textHeight(narrow, c.text, c.format), c.lines * line);
    }
    EXPECT_EQ(canvas.textHeight(narrow, "Hałas", DT_WORDBREAK | DT_EXTERNALLEADING), lineHeight(DT_EXTERNALLEADING));
}

TEST_F(CanvasFixture, TextAboutItsWidthBreaksAsATextLayoutBreaksIt)
{
    QPainter painter(&image);
    GridCanvas canvas(painter);
    canvas.setFont(font);
    // Counts the lines Qt's own word wrapping gives at a width, as the reference for the canvas.
    const auto layoutLines = [&](const QString& text, int width) {
        QTextLayout layout(text, font, &image);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        int lines = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
            line.setLineWidth(width);
        layout.endLayout();
        return lines;
    };
    const QFontMetricsF metrics(font, &image);
    // The samples include a trailing space, a tab and a Unicode line separator, where a shortcut
    // based on plain text width could differ from a real layout.
    for (const QString text : {"Hałas", "Hałas przy pracy ", "Pył drewna twardego", "a\tb c", "a\u2028b"}) {
        // Rounded up because rectangles have whole widths: a text 30.2 wide gives 31, and is then
        // tried at 28, 30, 31 and 32.
        const int natural = int(std::ceil(metrics.horizontalAdvance(text)));
        for (int width : {natural - 3, natural - 1, natural, natural + 1}) {
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width));
            EXPECT_EQ(canvas.textHeight(QRect(0, 0, width, 100), text, DT_WORDBREAK),
                      layoutLines(text, width) * lineHeight());
        }
    }
}

TEST_F(CanvasFixture, MeasuringDrawsNothing)
{
    {
        QPainter painter(&image);
        GridCanvas canvas(painter);
        canvas.setFont(font);
        // DT_CALCRECT still returns the height but must leave the picture white.
        EXPECT_GT(canvas.drawText(QRect(0, 0, 200, 40), "Źródło", DT_CALCRECT | DT_WORDBREAK), 0);
    }
    EXPECT_EQ(inkColumns(image.rect()).first, -1);
}

TEST_F(CanvasFixture, AlignmentPlacesTheTextLeftCentreOrRight)
{
    const QRect rect(10, 10, 180, 20);
    const QList<quint32> formats{DT_LEFT, DT_CENTER, DT_RIGHT};
    QList<std::pair<int, int>> ink;
    for (quint32 format : formats) {
        // Wiped for each format, or ink from the previous one would widen the measured range.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            GridCanvas canvas(painter);
            canvas.setFont(font);
            canvas.drawText(rect, "Żółw", format | DT_SINGLELINE | DT_NOPREFIX);
        }
        ink.append(inkColumns(rect));
    }
    // The rectangle covers columns 10 to 189 with its centre at 99. Ink must start by column 12,
    // be centred within 3 of 99, or reach at least 187; the slack allows for the blank space
    // around letters.
    EXPECT_LE(ink[0].first, rect.left() + 2);
    const int middle = (ink[1].first + ink[1].second) / 2;
    EXPECT_NEAR(middle, rect.center().x(), 3);
    EXPECT_GE(ink[2].second, rect.right() - 2);
}

TEST_F(CanvasFixture, EndEllipsisKeepsTheTextInsideTheRectangle)
{
    const QRect rect(0, 0, 50, 20);
    {
        QPainter painter(&image);
        GridCanvas canvas(painter);
        canvas.setFont(font);
        // DT_NOCLIP keeps clipping from hiding an overflow, and the whole image is searched
        // afterwards. Ink beyond column 49 would mean the text was not shortened enough.
        canvas.drawText(rect, "Substancje chemiczne i pyły", DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    }
    const auto [first, last] = inkColumns(image.rect());
    EXPECT_GE(first, 0);
    EXPECT_LE(last, rect.right());
}

TEST_F(CanvasFixture, PrefixMarksAreDroppedUnlessSwitchedOff)
{
    const QRect rect(0, 0, 200, 20);
    struct Case {
        quint32 format;
        QString widthOf;
    };
    for (const Case& c : {Case{DT_SINGLELINE, "Zapisz"}, Case{DT_SINGLELINE | DT_NOPREFIX, "&Zapisz"}}) {
        SCOPED_TRACE(c.widthOf.toStdString());
        image.fill(Qt::white);
        int expected = 0;
        {
            QPainter painter(&image);
            GridCanvas canvas(painter);
            canvas.setFont(font);
            // textWidth counts the ampersand as an ordinary character, so it gives the expected
            // ink width for both cases: without the mark by default, with it under DT_NOPREFIX.
            expected = canvas.textWidth(c.widthOf);
            canvas.drawText(rect, "&Zapisz", c.format);
        }
        const auto [first, last] = inkColumns(rect);
        EXPECT_NEAR(last - first + 1, expected, 3);
    }
}

// Each one-pixel frame moves the rectangle in by one on every side: 40 by 20 at (10, 10) becomes
// 38 by 18 at (11, 11), then 36 by 16 at (12, 12). The first colour goes to the top and left
// edges, the second to the bottom and right.
TEST_F(CanvasFixture, Frame3DDrawsTwoColoursAndShrinksTheRectangle)
{
    QRect rect(10, 10, 40, 20);
    {
        QPainter painter(&image);
        GridCanvas canvas(painter);
        canvas.frame3D(rect, colours::buttonHighlight, colours::buttonShadow, 1);
        canvas.frame3D(rect, Qt::red, Qt::blue, 1);
    }
    EXPECT_EQ(rect, QRect(12, 12, 36, 16));
    EXPECT_EQ(QColor(image.pixel(11, 11)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(48, 28)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(49, 29)), colours::buttonShadow);
    EXPECT_EQ(QColor(image.pixel(10, 20)), colours::buttonHighlight);
}

TEST_F(CanvasFixture, ImagesAreDrawnByIndex)
{
    ImageList images(8, 8);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    EXPECT_EQ(images.add(red), 0);
    QPixmap big(32, 32);
    big.fill(Qt::blue);
    EXPECT_EQ(images.add(big), 1);
    // A picture larger than the list's size is stored at 8 by 8.
    EXPECT_EQ(images.image(1).size(), QSize(8, 8));
    {
        QPainter painter(&image);
        GridCanvas canvas(painter);
        canvas.drawImage(4, 4, images, 1);
        // The list holds indexes 0 and 1, so index 7 must draw nothing; the white pixel at (41, 5)
        // confirms it.
        canvas.drawImage(40, 4, images, 7);
    }
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::blue));
    // The image drawn at (4, 4) covers pixels 4 to 11, so (12, 12) is the first one outside its
    // corner.
    EXPECT_EQ(QColor(image.pixel(12, 12)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(41, 5)), QColor(Qt::white));
}
