#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files in the Windows-1250 code page with CR LF line ends, as the maintenance reports and
// the limit-value list are kept. Characters outside the code page are written as "?".

QByteArray toWindows1250(const QString& text);
QString fromWindows1250(const QByteArray& bytes);

// The lines of the file; CR LF, LF and CR all end a line, a last line end adds no empty line.
// Throws Exception naming the file when it cannot be read.
QStringList readWindowsTextLines(const QString& path);
QString readWindowsText(const QString& path);

// Writes every line followed by CR LF, replacing the file atomically.
// Throws Exception naming the file when it cannot be written; the old content then stays.
void writeWindowsTextLines(const QString& path, const QStringList& lines);
// Writes text with its line ends made CR LF.
void writeWindowsText(const QString& path, const QString& text);

// Writes bytes to path atomically (temporary file, then rename); throws Exception naming the file.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
