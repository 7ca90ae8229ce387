#pragma once

#include "platform/report/ReportPage.h"

class QPainter;

// Draws one prepared page with its top-left corner at the painter's origin, one page dot
// becoming scale painter units. The preview, the printer and PDF all draw through here.
void renderPage(QPainter& painter, const ReportPage& page, double scale);

// Scale that fits a page of pageSize dots into a target of targetSize painter units.
double fitScale(const QSizeF& pageSize, const QSizeF& targetSize);
