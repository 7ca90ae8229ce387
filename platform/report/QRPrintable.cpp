/*
 * Gives the items of a band their common geometry and decoration. An item registers with its band
 * on construction and leaves it on destruction; its layout-pixel position is turned into report
 * units by Size and into page dots by PageRect. Print methods of derived classes start from
 * PageRect and can add the background and the frame around their content.
 */
#include "platform/report/QRPrintable.h"

#include "platform/report/QRBand.h"
#include "platform/report/QuickRep.h"

#include <algorithm>

PagePen TQRFrame::Pen() const
{
    return PagePen{Color, ReportCanvas::FromPixels(Width), Style};
}

TQRPrintable::TQRPrintable(TQRBand* parent) : m_band(parent)
{
    if (m_band) {
        // The report's font is copied at construction; without a report the default font is used.
        Font = m_band->ParentReport() ? m_band->ParentReport()->Font : QFont();
        m_band->addPrintable(this);
    }
}

TQRPrintable::~TQRPrintable()
{
    if (m_band)
        m_band->removePrintable(this);
}

TQuickRep* TQRPrintable::ParentReport() const
{
    return m_band ? m_band->ParentReport() : nullptr;
}

QRectF TQRPrintable::Size() const
{
    const TQuickRep* report = ParentReport();
    // Layout pixels are turned into dots and those into the report's unit; without a report the
    // unit is pixels.
    const double perPixel = kDotsPerLayoutPixel / dotsPerUnit(report ? report->Units : TQRUnit::Pixels);
    return QRectF(Left * perPixel, Top * perPixel, Width * perPixel, Height * perPixel);
}

int TQRPrintable::PrintedHeight() const
{
    // Stretching can only grow the item: with Height 17, a need of 40 prints 40 and a need of 10
    // still prints 17.
    return AutoStretch ? std::max(Height, NeededHeight()) : Height;
}

QRectF TQRPrintable::PageRect(const ReportCanvas& canvas, double ofsX, double ofsY) const
{
    // The offsets are in report units and Left and Top in layout pixels, so each is converted to
    // dots before they are added.
    return QRectF(canvas.XPos(ofsX) + ReportCanvas::FromPixels(Left), canvas.YPos(ofsY) + ReportCanvas::FromPixels(Top),
                  ReportCanvas::FromPixels(Width), ReportCanvas::FromPixels(PrintedHeight()));
}

void TQRPrintable::PrintBackground(ReportCanvas& canvas, const QRectF& rect) const
{
    if (!Transparent)
        canvas.FillRect(rect, Color);
}

void TQRPrintable::PrintFrame(ReportCanvas& canvas, const QRectF& rect) const
{
    printFrameLines(canvas, rect, Frame);
}

void printFrameLines(ReportCanvas& canvas, const QRectF& rect, const TQRFrame& frame)
{
    if (!frame.AnySide())
        return;
    const PagePen pen = frame.Pen();
    if (frame.DrawTop)
        canvas.Line(QLineF(rect.topLeft(), rect.topRight()), pen);
    if (frame.DrawBottom)
        canvas.Line(QLineF(rect.bottomLeft(), rect.bottomRight()), pen);
    if (frame.DrawLeft)
        canvas.Line(QLineF(rect.topLeft(), rect.bottomLeft()), pen);
    if (frame.DrawRight)
        canvas.Line(QLineF(rect.topRight(), rect.bottomRight()), pen);
}
