#pragma once

#include "platform/report/QRText.h"

#include <QFont>
#include <QString>

class TQRBand;
class TQRShape;

// The cards' face in points, as the installed family stands in for it.
QFont cardFont(double points, bool bold = false);

// A one-line label of the printed forms, 17 points high, in the cards' face.
TQRLabel* addReportLabel(TQRBand* band, int left, int top, int width, const QString& caption, double points = 10,
                         bool bold = false, TAlignment alignment = taLeftJustify);

// A wrapping memo of the printed forms, 17 points high; with grows it stretches its band.
template <class Memo = TQRMemo>
Memo* addReportMemo(TQRBand* band, int left, int top, int width, bool grows, double points = 10, bool bold = false)
{
    auto* memo = new Memo(band);
    memo->Left = left;
    memo->Top = top;
    memo->Width = width;
    memo->Height = 17;
    memo->Font = cardFont(points, bold);
    memo->WordWrap = true;
    memo->AutoStretch = grows;
    return memo;
}

// A table cell's frame, from just above the band's top.
TQRShape* addReportFrame(TQRBand* band, int left, int width, int height);
