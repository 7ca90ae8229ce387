#pragma once

#include <QByteArray>

class QTextDocument;

// Reads RTF into a text document, replacing its content: paragraphs and character formats,
// fonts, colours, alignment, indents and spacing, lists, tables with widths and merged cells,
// page breaks, text in \'hh escapes of the document's code page and in \uN.
// Unknown control words and destinations are skipped. A damaged file gives what could be read;
// the result is false only when nothing at all could be read (empty input, or no RTF header).
bool readRtf(const QByteArray& rtf, QTextDocument* into);
