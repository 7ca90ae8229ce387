/*
 * Makes the cards' font, and creates labels and cell frames on a given band with their position,
 * size and look set.
 */
#include "reports/ReportItems.h"

#include "platform/report/QRShape.h"
#include "platform/system/Fonts.h"

QFont cardFont(double points, bool bold)
{
    QFont font = mappedFont(QStringLiteral("Arial"), points);
    font.setBold(bold);
    return font;
}

TQRLabel* addReportLabel(TQRBand* band, int left, int top, int width, const QString& caption, double points, bool bold,
                         TAlignment alignment)
{
    auto* label = new TQRLabel(band, caption);
    label->Left = left;
    label->Top = top;
    label->Width = width;
    label->Height = 17;
    label->Font = cardFont(points, bold);
    label->Alignment = alignment;
    return label;
}

TQRShape* addReportFrame(TQRBand* band, int left, int width, int height)
{
    auto* frame = new TQRShape(band);
    frame->Left = left;
    // Starts one unit above the band, so a frame 30 high ends at 29 in the band's own coordinates.
    frame->Top = -1;
    frame->Width = width;
    frame->Height = height;
    return frame;
}
