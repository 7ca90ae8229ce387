#pragma once

#include <QString>

class QTextDocument;

// A readable line-per-paragraph description of a text document's content and formats,
// so tests compare whole documents and a failure shows what differs.
QString dumpTextDocument(const QTextDocument& doc);
// The plain text of every paragraph, table cells included, joined by '|'.
QString paragraphTexts(const QTextDocument& doc);
