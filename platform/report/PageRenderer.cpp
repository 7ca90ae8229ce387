#include "platform/report/PageRenderer.h"

#include "platform/report/PageDevice.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <type_traits>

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

// Qt's layout draws, beside the lines inside its clip, the last line above the clip of a block
// that the clip's top cuts. Down to the first height no block crosses, the lines are therefore
// drawn here one by one, and the layout draws only from there on.
double firstUncrossedHeight(const QTextDocument& document, double from)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    double height = from;
    for (bool moved = true; moved;) {
        moved = false;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QRectF box = layout->blockBoundingRect(block);
            if (box.top() < height && height < box.bottom()) {
                height = box.bottom();
                moved = true;
            }
        }
    }
    return height;
}

void drawLinesBetween(QPainter& painter, const QTextDocument& document, double top, double bottom)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    painter.setPen(Qt::black);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (box.bottom() <= top || box.top() >= bottom)
            continue;
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double middle = box.top() + line.y() + line.height() / 2;
            if (top <= middle && middle < bottom)
                line.draw(&painter, box.topLeft());
        }
    }
}

// A rich text sliced over pages gives out on each page only the lines that page shows, so the
// page's text (a PDF's text layer too) holds no line of another page, not even clipped away.
void draw(QPainter& painter, const RichTextPrimitive& rich, const QRectF& pageClip)
{
    QTextDocument document;
    layOutRichText(document, rich.html, rich.rect.width());
    QRectF area(QPointF(0, 0), rich.rect.size());
    if (!pageClip.isEmpty())
        area &= pageClip.translated(-rich.rect.topLeft());
    if (area.isEmpty())
        return;
    painter.save();
    painter.translate(rich.rect.topLeft());
    // drawContents would replace the clip of a page slice; this keeps it and adds our own.
    painter.setClipRect(area, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, Qt::black);
    if (!pageClip.isEmpty()) {
        const double uncrossed = std::min(firstUncrossedHeight(document, area.top()), area.bottom());
        drawLinesBetween(painter, document, area.top(), uncrossed);
        // A line that only touches the cut belongs to the other side.
        constexpr double touch = 1.5;
        context.clip = QRectF(area.left(), uncrossed + touch, area.width(), area.bottom() - uncrossed - 2 * touch);
    }
    if (context.clip.height() > 0)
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
    QRectF clipRect;
    for (const PagePrimitive& primitive : page.primitives) {
        if (const auto* clip = std::get_if<ClipPrimitive>(&primitive)) {
            if (clipped)
                painter.restore();
            clipped = !clip->rect.isEmpty();
            clipRect = clip->rect;
            if (clipped) {
                painter.save();
                painter.setClipRect(clip->rect, Qt::IntersectClip);
            }
            continue;
        }
        std::visit(
            [&painter, &clipRect](const auto& item) {
                if constexpr (std::is_same_v<std::decay_t<decltype(item)>, RichTextPrimitive>)
                    draw(painter, item, clipRect);
                else
                    draw(painter, item);
            },
            primitive);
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
