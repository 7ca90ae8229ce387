#include "platform/report/PageRenderer.h"

#include "platform/report/PageDevice.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace {

void draw(QPainter& painter, const TextPrimitive& text)
{
    painter.save();
    painter.translate(text.origin);
    if (text.angle != 0)
        painter.rotate(-text.angle);
    painter.setFont(fontForScaledPainter(text.font.toFont(), painter));
    painter.setPen(text.color);
    painter.drawText(QPointF(0, 0), text.text);
    painter.restore();
}

void draw(QPainter& painter, const LinePrimitive& line)
{
    painter.setPen(line.pen.toPen());
    painter.drawLine(line.line);
}

void draw(QPainter& painter, const RectPrimitive& rect)
{
    if (rect.fill.isValid() && rect.fill.alpha() > 0)
        painter.fillRect(rect.rect, rect.fill);
    if (rect.pen.style != Qt::NoPen) {
        painter.setPen(rect.pen.toPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.rect);
    }
}

void draw(QPainter& painter, const ImagePrimitive& image)
{
    painter.drawImage(image.rect, image.image);
}

void draw(QPainter&, const ClipPrimitive&)
{
}

void draw(QPainter& painter, const RichTextPrimitive& rich)
{
    QTextDocument document;
    layOutRichText(document, rich.html, rich.rect.width());
    // drawContents would replace the clip of a page slice; this keeps it and adds our own.
    const QRectF area(QPointF(0, 0), rich.rect.size());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.save();
    painter.translate(rich.rect.topLeft());
    painter.setClipRect(area, Qt::IntersectClip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

void renderPage(QPainter& painter, const ReportPage& page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    bool clipped = false;
    for (const PagePrimitive& primitive : page.primitives) {
        if (const auto* clip = std::get_if<ClipPrimitive>(&primitive)) {
            if (clipped)
                painter.restore();
            clipped = !clip->rect.isEmpty();
            if (clipped) {
                painter.save();
                painter.setClipRect(clip->rect, Qt::IntersectClip);
            }
            continue;
        }
        std::visit([&painter](const auto& item) { draw(painter, item); }, primitive);
    }
    if (clipped)
        painter.restore();
    painter.restore();
}

double fitScale(const QSizeF& pageSize, const QSizeF& targetSize)
{
    if (pageSize.isEmpty())
        return 1.0;
    return std::min(targetSize.width() / pageSize.width(), targetSize.height() / pageSize.height());
}
