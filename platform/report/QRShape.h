#pragma once

#include "platform/report/QRPrintable.h"

#include <QImage>

enum TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine, qrsTopAndBottom, qrsRightAndLeft };

// Rectangles and lines, as the framed cells of printed tables. Pen width is in layout pixels;
// an invalid or transparent brush leaves the inside unfilled.
class TQRShape : public TQRPrintable {
public:
    explicit TQRShape(TQRBand* parent, TQRShapeType shape = qrsRectangle);

    TQRShapeType Shape;
    QColor PenColor = Qt::black;
    int PenWidth = 1;
    Qt::PenStyle PenStyle = Qt::SolidLine;
    QColor BrushColor = Qt::transparent;

    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override;
};

// A picture drawn at its own size (one image pixel to one layout pixel), centred, or stretched
// over the printable.
class TQRImage : public TQRPrintable {
public:
    explicit TQRImage(TQRBand* parent);

    QImage Picture;
    bool Stretch = false;
    bool Center = false;

    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override;
};
