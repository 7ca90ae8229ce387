#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The clock of the maintenance reports (header line and moved-aside names). Tests install a
// fixed one; an empty function restores the local time.
void setMaintenanceReportClock(std::function<QDateTime()> clock);
QDateTime maintenanceReportTime();

// "Data/czas utworzenia raportu: " followed by the time as "dd-mm-yyyy  hh:mm:ss".
QString reportTimeLine();

// Writes lines as <folder>/<stem>.txt, Windows-1250 with CR LF after every line.
// An earlier report is first moved aside to <stem>_<mmss>.txt; when that name is taken too,
// to the first free <stem>_<mmss>_<n>.txt, so no earlier report is ever lost. A failed move
// leaves the earlier report to be replaced. Returns the path written, empty when the write failed.
QString saveMaintenanceReport(const QString& folder, const QString& stem, const QStringList& lines);

// The bytes of such a report, for tests and for the save itself.
QByteArray encodeMaintenanceReport(const QStringList& lines);
