#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

// Prepared pages are drawing primitives in page dots of this resolution, measured from the
// page's top-left corner; screen, printer and PDF all scale the same dots.
inline constexpr double kPageDotsPerInch = 600.0;
// Band and printable geometry is given in layout pixels: screen pixels of the page at zoom 100.
inline constexpr double kLayoutPixelsPerInch = 96.0;
inline constexpr double kDotsPerLayoutPixel = kPageDotsPerInch / kLayoutPixelsPerInch;

// The font of a text primitive, kept as plain values so a page file reads it back exactly.
struct PageFont {
    QString family;
    double pointSize = 10.0;
    int weight = QFont::Normal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    static PageFont fromFont(const QFont& font);
    QFont toFont() const;
    bool operator==(const PageFont&) const = default;
};

// One line of text whose baseline starts at origin; angle turns it counter-clockwise
// (0, 90, 180 or 270 degrees) around that point.
struct TextPrimitive {
    QPointF origin;
    QString text;
    PageFont font;
    QColor color;
    int angle = 0;
    bool operator==(const TextPrimitive&) const = default;
};

struct PagePen {
    QColor color = Qt::black;
    double width = 0; // dots; 0 draws the thinnest line the device has
    Qt::PenStyle style = Qt::SolidLine;

    QPen toPen() const;
    bool operator==(const PagePen&) const = default;
};

struct LinePrimitive {
    QLineF line;
    PagePen pen;
    bool operator==(const LinePrimitive&) const = default;
};

// A rectangle filled with fill (unless transparent) and outlined with pen (unless its style is NoPen).
struct RectPrimitive {
    QRectF rect;
    QColor fill; // invalid or transparent: no fill
    PagePen pen;
    bool operator==(const RectPrimitive&) const = default;
};

struct ImagePrimitive {
    QRectF rect;
    QImage image;
    bool operator==(const ImagePrimitive&) const = default;
};

// Rich text laid out at rect's width in page dots; html is the document as Qt writes it.
struct RichTextPrimitive {
    QRectF rect;
    QString html;
    bool operator==(const RichTextPrimitive&) const = default;
};

// Limits what follows to rect until a clip with an empty rect ends it; a band too tall for one
// page is printed in slices between such clips.
struct ClipPrimitive {
    QRectF rect;
    bool operator==(const ClipPrimitive&) const = default;
};

using PagePrimitive =
    std::variant<TextPrimitive, LinePrimitive, RectPrimitive, ImagePrimitive, RichTextPrimitive, ClipPrimitive>;

struct ReportPage {
    std::vector<PagePrimitive> primitives;
    bool operator==(const ReportPage&) const = default;
};

// The whole prepared report: what preview, printer, PDF and page files share.
struct ReportPages {
    QSizeF pageSize; // dots, already turned for the orientation
    QString title;
    std::vector<ReportPage> pages;
    bool operator==(const ReportPages&) const = default;
};
