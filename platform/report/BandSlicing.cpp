/*
 * Splits a tall page of primitives into printable slices. Text lines are first reduced to vertical
 * spans, a wanted cut is then moved up until it crosses none of them, and finally the primitives
 * reaching into the chosen range are copied between two clip primitives. Heights are page dots
 * growing downwards, and nothing is kept between calls.
 */
#include "platform/report/BandSlicing.h"

#include "platform/report/PageDevice.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTransform>

namespace {

void richTextLineSpans(const RichTextPrimitive& rich, std::vector<std::pair<double, double>>& spans)
{
    QTextDocument document;
    layOutRichText(document, rich.html, rich.rect.width());
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Line positions are relative to the block, and block positions to the document: with the
        // rectangle at 100, the block at 30 and a line at 12 of height 15, the span is 142 to 157.
        const double blockTop = rich.rect.top() + layout->blockBoundingRect(block).top();
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            spans.emplace_back(blockTop + line.y(), blockTop + line.y() + line.height());
        }
    }
}

QRectF boundsOf(const TextPrimitive& text)
{
    const QFontMetricsF metrics = pageDotMetrics(text.font.toFont());
    // The origin lies on the baseline, so the box starts one ascent above it: ascent 12 and height
    // 15 at y 100 cover 88 to 103.
    const QRectF level(0, -metrics.ascent(), metrics.horizontalAdvance(text.text), metrics.height());
    // The call made last applies first: the box turns about the baseline origin and only then
    // moves to its place.
    return QTransform().translate(text.origin.x(), text.origin.y()).rotate(-text.angle).mapRect(level);
}

QRectF boundsOf(const PagePrimitive& primitive)
{
    struct Bounds {
        QRectF operator()(const TextPrimitive& p) const { return boundsOf(p); }
        QRectF operator()(const LinePrimitive& p) const { return QRectF(p.line.p1(), p.line.p2()).normalized(); }
        QRectF operator()(const RectPrimitive& p) const { return p.rect; }
        QRectF operator()(const ImagePrimitive& p) const { return p.rect; }
        QRectF operator()(const RichTextPrimitive& p) const { return p.rect; }
        QRectF operator()(const ClipPrimitive& p) const { return p.rect; }
    };
    return std::visit(Bounds{}, primitive);
}

PagePrimitive movedDown(PagePrimitive primitive, double shift)
{
    struct Move {
        double dy;
        void operator()(TextPrimitive& p) const { p.origin.ry() += dy; }
        void operator()(LinePrimitive& p) const { p.line.translate(0, dy); }
        void operator()(RectPrimitive& p) const { p.rect.translate(0, dy); }
        void operator()(ImagePrimitive& p) const { p.rect.translate(0, dy); }
        void operator()(RichTextPrimitive& p) const { p.rect.translate(0, dy); }
        void operator()(ClipPrimitive& p) const { p.rect.translate(0, dy); }
    };
    std::visit(Move{shift}, primitive);
    return primitive;
}

} // namespace

std::vector<std::pair<double, double>> textLineSpans(const ReportPage& page)
{
    std::vector<std::pair<double, double>> spans;
    for (const PagePrimitive& primitive : page.primitives) {
        // Rotated text adds no span, so a cut may pass through it.
        if (const auto* text = std::get_if<TextPrimitive>(&primitive); text && text->angle == 0) {
            const QRectF bounds = boundsOf(*text);
            spans.emplace_back(bounds.top(), bounds.bottom());
        } else if (const auto* rich = std::get_if<RichTextPrimitive>(&primitive)) {
            richTextLineSpans(*rich, spans);
        }
    }
    return spans;
}

double cutBetweenLines(const std::vector<std::pair<double, double>>& spans, double wanted, double floor)
{
    double cut = wanted;
    // Moving off one span can land inside another, so passes repeat until none moves the cut. With
    // spans 10-20 and 18-30, a wanted 25 goes to 18, then to 10. A cut exactly on an edge crosses
    // nothing, and the cut only ever moves up, so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [top, bottom] : spans) {
            if (top < cut && cut < bottom) {
                cut = top;
                moved = true;
            }
        }
    }
    return cut > floor ? cut : wanted;
}

void copySlice(const ReportPage& band, ReportPage& page, double top, double bottom, double shift, double pageWidth)
{
    page.primitives.emplace_back(ClipPrimitive{QRectF(0, top + shift, pageWidth, bottom - top)});
    for (const PagePrimitive& primitive : band.primitives) {
        const QRectF bounds = boundsOf(primitive);
        // A flat line has no height to overlap with, so it counts by position: at y 50 it belongs
        // to the slice starting at 50, not to the one ending there.
        const bool belowTop = bounds.height() > 0 ? bounds.bottom() > top : bounds.top() >= top;
        if (belowTop && bounds.top() < bottom)
            page.primitives.push_back(movedDown(primitive, shift));
    }
    // An empty clip ends the slice's clipping, so primitives added to the page later are drawn in
    // full.
    page.primitives.emplace_back(ClipPrimitive{});
}
