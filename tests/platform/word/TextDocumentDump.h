#pragma once

#include <QString>

class QTextDocument;

// A readable line-per-paragraph description of a text document's content and formats,
// so tests compare whole documents and a failure shows what differs. Lengths (indents,
// spacing, column widths) are given in points, as RTF files and the word processor state them.
QString dumpTextDocument(const QTextDocument& doc);
// The plain text of every paragraph, table cells included, joined by '|'.
QString paragraphTexts(const QTextDocument& doc);
