#pragma once

#include <QFont>
#include <QString>

// The windows, reports and documents name the Windows fonts "Arial" and "MS Sans Serif".
// Both are drawn with Liberation Sans: it is metric-compatible with Arial, and at the small
// sizes the dialogs use it keeps the widths of the old bitmap sans closer than the wider
// DejaVu Sans does, so texts laid out for those fonts still fit.

// Registers the substitutions with Qt's font matching; call once after the application starts.
void installFontSubstitutions();

// The free family drawn in place of family; other families come back unchanged.
QString mappedFontFamily(const QString& family);

// A font of the mapped family at pointSize points (0 or less keeps Qt's default size).
QFont mappedFont(const QString& family, double pointSize);
