#pragma once

#include <QTextFormat>

// What the RTF reader and writers put into text formats beyond Qt's own properties.
namespace rtf_format {

// Text direction of a table cell (QTextTableCellFormat), in the word processor's coding.
constexpr int CellTextDirection = QTextFormat::UserProperty + 1;
enum TextDirection { Horizontal = 0, Upward = 2, Downward = 3 };

// Table column widths and indents are kept in points; RTF counts twips.
constexpr double twipsPerPoint = 20.0;

// Width in points given to columns whose width the document leaves open: an A4 page with 2 cm margins.
constexpr double openTextWidth = 481.9;

} // namespace rtf_format
