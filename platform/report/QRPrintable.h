#pragma once

#include "platform/report/ReportCanvas.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <cstdint>

class TQRBand;
class TQuickRep;

// Horizontal alignment of text printables, numbered as report forms store it.
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// The frame lines a printable or band draws around itself; Width is in layout pixels.
struct TQRFrame {
    QColor Color = Qt::black;
    int Width = 1;
    Qt::PenStyle Style = Qt::SolidLine;
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;

    bool AnySide() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
    PagePen Pen() const;
};

// Base of everything placed on a band. Position and size are layout pixels relative to the
// band; the band owns its printables and deleting one takes it off its band.
// Printables of our own derive from it and draw in Print on the page canvas.
class TQRPrintable {
public:
    explicit TQRPrintable(TQRBand* parent);
    virtual ~TQRPrintable();
    TQRPrintable(const TQRPrintable&) = delete;
    TQRPrintable& operator=(const TQRPrintable&) = delete;

    int Left = 0;
    int Top = 0;
    int Width = 65;
    int Height = 17;
    bool Enabled = true;
    // When set, the printable grows to NeededHeight and its band with it.
    bool AutoStretch = false;
    QFont Font;
    QColor FontColor = Qt::black;
    QColor Color = Qt::white;
    bool Transparent = true;
    TQRFrame Frame;
    std::intptr_t Tag = 0;

    TQRBand* ParentBand() const { return m_band; }
    TQuickRep* ParentReport() const;

    // Left, top, width and height in the report's units.
    QRectF Size() const;
    // Height in layout pixels the printable prints with on this band print.
    int PrintedHeight() const;

    // Called once at the start of every prepare of the report.
    virtual void Prepare() {}
    // Layout pixels the content needs; only asked when AutoStretch is on.
    virtual int NeededHeight() const { return Height; }
    // Draws the printable; ofsX and ofsY are the band's position on the page in report units.
    virtual void Print(ReportCanvas& canvas, double ofsX, double ofsY) = 0;

protected:
    // The printable's rectangle on the page, in dots, with its printed height.
    QRectF PageRect(const ReportCanvas& canvas, double ofsX, double ofsY) const;
    void PrintBackground(ReportCanvas& canvas, const QRectF& rect) const;
    void PrintFrame(ReportCanvas& canvas, const QRectF& rect) const;

private:
    friend class TQRBand;
    TQRBand* m_band = nullptr;
};

// Draws the sides of frame that are switched on around rect (page dots).
void printFrameLines(ReportCanvas& canvas, const QRectF& rect, const TQRFrame& frame);
