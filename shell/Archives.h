#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The data archives: ZIP files of one data set's tables, their names and their restore.
// Plain functions without windows; the main window runs them under the hourglass.

// The files of a data set that an archive holds.
QStringList archivedFilePatterns();

// "Generic.zip" for the prefix "Generic", else prefix + yyyyMMddhhmmss + "_" + program number + ".zip".
QString archiveFileName(const QString& prefix, const QDateTime& when, int programNumber);

// Writes the archive of sourceFolder's tables to archivePath (its folder made when missing),
// replacing an older file of that name only once the new one is complete. Empty on success,
// else the reason, and no partial archive is left.
QString writeDataArchive(const QString& sourceFolder, const QString& archivePath);

// Replaces targetFolder's files by the archive's: extracted into a fresh staging folder,
// checked (every member there, Firma.db opens), the engine's ".val" files dropped, then
// swapped in whole. On failure the target stays as it was and the reason is answered.
QString restoreDataArchive(const QString& archivePath, const QString& targetFolder);
