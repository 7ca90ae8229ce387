#include "components/QRBorders.h"

#include <QPainter>

namespace {

// The outline runs top, right, bottom, left from the top-left corner; a side that is off is
// passed over without drawing.
template <typename DrawLine>
void outline(const TQRFrame& frame, QPointF topLeft, QPointF bottomRight, DrawLine drawLine)
{
    const QPointF topRight(bottomRight.x(), topLeft.y());
    const QPointF bottomLeft(topLeft.x(), bottomRight.y());
    if (frame.DrawTop)
        drawLine(QLineF(topLeft, topRight));
    if (frame.DrawRight)
        drawLine(QLineF(topRight, bottomRight));
    if (frame.DrawBottom)
        drawLine(QLineF(bottomRight, bottomLeft));
    if (frame.DrawLeft)
        drawLine(QLineF(bottomLeft, topLeft));
}

} // namespace

TQRBorders::TQRBorders(TQRBand* parent) : TQRPrintable(parent)
{
    Frame.DrawTop = Frame.DrawBottom = Frame.DrawLeft = Frame.DrawRight = true;
}

void TQRBorders::Paint(QPainter& painter) const
{
    const double pen = Frame.Width;
    painter.fillRect(QRectF(0, 0, Width, Height), Color);
    painter.setPen(QPen(Frame.Color, pen, Frame.Style));
    outline(Frame, QPointF(0, 0), QPointF(Width - pen, Height - pen),
            [&](const QLineF& line) { painter.drawLine(line); });
}

// The pen width comes off the right and bottom edges in layout pixels, so neighbouring boxes
// that overlap by one pixel share their line in every unit of the report.
void TQRBorders::Print(ReportCanvas& canvas, double ofsX, double ofsY)
{
    QRectF box = PageRect(canvas, ofsX, ofsY);
    const double pen = ReportCanvas::FromPixels(Frame.Width);
    box.setRight(box.right() - pen);
    box.setBottom(box.bottom() - pen);
    const PagePen framePen = Frame.Pen();
    // A box framed on every side is one rectangle on the page, as most table cells are.
    if (Frame.DrawTop && Frame.DrawRight && Frame.DrawBottom && Frame.DrawLeft) {
        canvas.Rectangle(box, Color, framePen);
        return;
    }
    canvas.FillRect(box, Color);
    outline(Frame, box.topLeft(), box.bottomRight(), [&](const QLineF& line) { canvas.Line(line, framePen); });
}
