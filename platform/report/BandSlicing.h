#pragma once

#include "platform/report/ReportPage.h"

#include <utility>
#include <vector>

// Helpers for printing a band too tall for one page in slices, cut only between text lines.

// Vertical spans (page dots) of the level text lines and rich-text lines drawn on page.
std::vector<std::pair<double, double>> textLineSpans(const ReportPage& page);

// The lowest cut at or above wanted that goes through no span, but not at or above floor;
// wanted itself when every such cut would be at or above floor.
double cutBetweenLines(const std::vector<std::pair<double, double>>& spans, double wanted, double floor);

// Copies what of band lies between top and bottom onto page, moved down by shift and clipped.
void copySlice(const ReportPage& band, ReportPage& page, double top, double bottom, double shift, double pageWidth);
