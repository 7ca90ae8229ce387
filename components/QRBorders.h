#pragma once

#include "platform/report/QRPrintable.h"

class QPainter;

// A filled box with a frame line on each side that is switched on; the report table uses one
// as the background and frame of every cell. Color is the fill, Frame the lines.
class TQRBorders : public TQRPrintable {
public:
    explicit TQRBorders(TQRBand* parent);

    // The box in its own pixels, as a form shows it.
    void Paint(QPainter& painter) const;
    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override;

    void ReadVisible(bool visible) { Enabled = visible; }
    void WriteDummy() {}
};
