/*
 * Draws lines, rectangles and pictures into the dot rectangle that PageRect works out. A shape
 * uses its own pen and brush and leaves the inherited background and frame out, whereas an image
 * paints both around its picture.
 */
#include "platform/report/QRShape.h"

TQRShape::TQRShape(TQRBand* parent, TQRShapeType shape) : TQRPrintable(parent), Shape(shape)
{
}

void TQRShape::Print(ReportCanvas& canvas, double ofsX, double ofsY)
{
    const QRectF rect = PageRect(canvas, ofsX, ofsY);
    const PagePen pen{PenColor, ReportCanvas::FromPixels(PenWidth), PenStyle};
    switch (Shape) {
    case qrsRectangle: canvas.Rectangle(rect, BrushColor, pen); break;
    // A single line runs through the middle of the rectangle: at a height of 17 layout pixels it
    // lies 8.5 below the top.
    case qrsHorLine: canvas.Line(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()), pen); break;
    case qrsVertLine: canvas.Line(QLineF(rect.center().x(), rect.top(), rect.center().x(), rect.bottom()), pen); break;
    case qrsTopAndBottom:
        canvas.Line(QLineF(rect.topLeft(), rect.topRight()), pen);
        canvas.Line(QLineF(rect.bottomLeft(), rect.bottomRight()), pen);
        break;
    case qrsRightAndLeft:
        canvas.Line(QLineF(rect.topLeft(), rect.bottomLeft()), pen);
        canvas.Line(QLineF(rect.topRight(), rect.bottomRight()), pen);
        break;
    }
}

TQRImage::TQRImage(TQRBand* parent) : TQRPrintable(parent)
{
}

void TQRImage::Print(ReportCanvas& canvas, double ofsX, double ofsY)
{
    const QRectF rect = PageRect(canvas, ofsX, ofsY);
    PrintBackground(canvas, rect);
    if (!Picture.isNull()) {
        QRectF target = rect;
        if (!Stretch) {
            // The size comes from the picture and not from the printable, so a large picture can
            // reach beyond rect. Without Center it starts at the top left corner.
            target.setSize(QSizeF(Picture.size()) * kDotsPerLayoutPixel);
            if (Center)
                target.moveCenter(rect.center());
        }
        canvas.Image(target, Picture);
    }
    // Drawn last so that the picture does not cover the frame lines.
    PrintFrame(canvas, rect);
}
