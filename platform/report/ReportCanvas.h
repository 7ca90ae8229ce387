#pragma once

#include "platform/report/ReportPage.h"

#include <QFontMetricsF>

class QTextDocument;

// Units in which a report gives its page measures and printables their Size.
enum class TQRUnit { MM, Inches, Pixels };

double dotsPerUnit(TQRUnit unit);

// The page canvas a printable draws on while the report prepares. Coordinates are page dots
// from the page's corner; XPos and YPos convert report units, FromPixels layout pixels.
// Everything drawn is recorded on the page being prepared.
class ReportCanvas {
public:
    ReportCanvas(ReportPage& page, TQRUnit units);

    double XPos(double units) const { return units * m_dotsPerUnit; }
    double YPos(double units) const { return units * m_dotsPerUnit; }
    static double FromPixels(double pixels) { return pixels * kDotsPerLayoutPixel; }
    static double ToPixels(double dots) { return dots / kDotsPerLayoutPixel; }
    TQRUnit Units() const { return m_units; }

    // Metrics of font as it is drawn on the page, in dots.
    static QFontMetricsF Metrics(const QFont& font);

    // Writes one line whose top-left corner, in the direction of the turned text, is at anchor;
    // angle is 0, 90 (reading upwards), 180 or 270 (reading downwards).
    void TextOut(QPointF anchor, const QString& text, const QFont& font, const QColor& color, int angle = 0);
    void Line(QLineF line, const PagePen& pen);
    void Rectangle(QRectF rect, const QColor& fill, const PagePen& pen);
    void FillRect(QRectF rect, const QColor& fill);
    void Image(QRectF rect, const QImage& image);
    void RichText(QRectF rect, const QString& html);

    ReportPage& Page() { return m_page; }

private:
    ReportPage& m_page;
    TQRUnit m_units;
    double m_dotsPerUnit;
};

// Height in page dots of html laid out at width dots, as RichText draws it.
double richTextHeight(const QString& html, double width);
