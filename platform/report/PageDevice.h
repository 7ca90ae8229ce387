#pragma once

#include <QFont>
#include <QFontMetricsF>

class QPaintDevice;
class QPainter;
class QTextDocument;

// A paint device of page-dot resolution: text is measured and rich text laid out on it,
// so every renderer draws what the layout measured.
QPaintDevice& pageDotDevice();

QFontMetricsF pageDotMetrics(const QFont& font);

// The font to set on a painter whose coordinates have been scaled to page dots, so that
// glyphs come out at the size measured on the page-dot device.
QFont fontForScaledPainter(const QFont& font, const QPainter& painter);

// Lays html out in document at width page dots, the same way for measuring and for drawing.
void layOutRichText(QTextDocument& document, const QString& html, double width);
