#pragma once

#include <QByteArray>

class QTextDocument;

// Writes the document as RTF (code page 1250, every non-ASCII character as \uN with a
// code page 1250 fallback), with the formats the reader understands, so a read of the
// result gives back the same text and formatting.
QByteArray writeRtf(const QTextDocument& doc);
