/*
 * Converts fonts and pens between Qt's classes and the plain values stored in page primitives.
 */
#include "platform/report/ReportPage.h"

PageFont PageFont::fromFont(const QFont& font)
{
    PageFont result;
    result.family = font.family();
    // Qt reports -1 for a font sized in pixels; such a font is stored as 10 points, since its
    // pixel size is not carried over.
    result.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    result.weight = font.weight();
    result.italic = font.italic();
    result.underline = font.underline();
    result.strikeOut = font.strikeOut();
    return result;
}

QFont PageFont::toFont() const
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

QPen PagePen::toPen() const
{
    QPen pen(color, width, style);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}
