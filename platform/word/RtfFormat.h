#pragma once

#include <QTextFormat>

#include <algorithm>

// What the RTF reader and writers put into text formats beyond Qt's own properties.
namespace rtf_format {

// Text direction of a table cell (QTextTableCellFormat), in the word processor's coding.
constexpr int CellTextDirection = QTextFormat::UserProperty + 1;
enum TextDirection { Horizontal = 0, Upward = 2, Downward = 3 };

// QTextDocument lays its lengths (column widths, indents, spacing, borders) out as pixels of
// 96 dpi on any device; RTF counts twips and the document writer's model points.
constexpr double twipsPerUnit = 1440.0 / 96.0;
constexpr double twipsPerPoint = 20.0;
constexpr double pointsPerUnit = 72.0 / 96.0;

// The left indent a list adds to a paragraph's own margin, per level of the list (1 the first),
// and the hanging indent that puts the bullet left of the text.
constexpr int listIndentTwips(int indent)
{
    return 360 * std::max(1, indent);
}
constexpr int listHangTwips = 360;

// Width in points given to columns whose width the document leaves open: an A4 page with 2 cm margins.
constexpr double openTextWidth = 481.9;

} // namespace rtf_format
