#pragma once

#include "platform/gui/Colours.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class ImageList;
class QPainter;
class QPaintDevice;
class QPixmap;

// Text layout flags of the cells, with the bit values the grids keep in each cell's format.
enum TextFormatFlag : quint32 {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};

// The drawing surface handed to a cell's paint callback, with the operations the grids draw with:
// fills and frames in the brush and pen colours, text in the font and its colour, images.
// Rectangles are QRect: right() and bottom() are the last pixels inside.
class GridCanvas {
public:
    explicit GridCanvas(QPainter& painter);

    QPainter& painter() { return m_painter; }

    void setBrushColor(const QColor& color) { m_brushColor = color; }
    QColor brushColor() const { return m_brushColor; }
    void setPenColor(const QColor& color) { m_penColor = color; }
    QColor penColor() const { return m_penColor; }
    void setFont(const QFont& font) { m_font = font; }
    const QFont& font() const { return m_font; }
    void setFontColor(const QColor& color) { m_fontColor = color; }
    QColor fontColor() const { return m_fontColor; }

    // Fills the rectangle with the brush colour, or with the colour given.
    void fillRect(const QRect& rect);
    void fillRect(const QRect& rect, const QColor& color);
    // Fills with the brush and outlines with the pen, inside the rectangle.
    void rectangle(const QRect& rect);
    // A one-pixel frame along the inside of the rectangle.
    void frameRect(const QRect& rect, const QColor& color);
    // A 3D frame of the width along the inside of the rectangle (top and left in the first colour,
    // bottom and right in the second); the rectangle shrinks by the width on every side.
    void frame3D(QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width = 1);

    // Draws the text into the rectangle by the format flags and answers the height of the text
    // drawn (with DT_VCENTER or DT_BOTTOM, from the rectangle's top to the text's bottom).
    // With DT_CALCRECT nothing is drawn.
    int drawText(const QRect& rect, const QString& text, quint32 format);
    // The height the text needs in a rectangle of that width, laid out by the format flags.
    int textHeight(const QRect& rect, const QString& text, quint32 format) const;
    // Width and height of the text on one line in the current font.
    int textWidth(const QString& text) const;
    int textHeight(const QString& text) const;
    // The text on one line with its top-left corner at (x, y), not clipped.
    void textOut(int x, int y, const QString& text);

    void drawImage(int x, int y, const ImageList& images, int index);
    void drawPixmap(int x, int y, const QPixmap& pixmap);
    // Copies the part of the source into the destination rectangle.
    void copyRect(const QRect& destination, const QPixmap& source, const QRect& sourceRect);

private:
    struct Layout;
    Layout layOut(const QRect& rect, const QString& text, quint32 format) const;

    QPainter& m_painter;
    QColor m_brushColor = colours::window;
    QColor m_penColor = colours::windowText;
    QFont m_font;
    QColor m_fontColor = colours::windowText;
};
