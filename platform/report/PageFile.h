#pragma once

#include "platform/report/ReportPage.h"

#include <QString>

// Page files keep prepared pages so the preview can show them again exactly as printed.
// Both throw Exception with a Polish message naming the file; a damaged or foreign file
// is refused as a whole, nothing of it is returned.
void savePageFile(const ReportPages& pages, const QString& path);
ReportPages loadPageFile(const QString& path);

// The file-dialog filter of page files, for the preview window's save and open dialogs.
QString PageFileFilter();
