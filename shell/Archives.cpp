/*
 * Packs a data set's files into a ZIP archive and restores such an archive as a whole. Both
 * directions answer a reason as text, empty on success, and turn a caught Exception into that
 * text. A restore extracts into the staging folder of a DataSetSwap, checks the result there,
 * drops the validity files, and only then syncs and commits. The target is thus not replaced until
 * these steps have succeeded.
 */
#include "shell/Archives.h"

#include "data/DataSetSwap.h"
#include "data/FirmSession.h"
#include "platform/db/TableStaging.h"
#include "platform/system/Paths.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString notRestored(const QString& reason)
{
    return "Nie udało się odtworzyć danych: " + reason;
}

// Every member of the archive was extracted and the company table among them opens.
QString checkExtracted(const QString& archivePath, const QString& folder)
{
    // This proves presence only; the contents are tested for Firma.db alone, by opening it below.
    // An Exception thrown here is caught by restoreDataArchive.
    for (const ZipEntry& entry : listZip(archivePath)) {
        if (!QFileInfo::exists(joinPath(folder, entry.name)))
            return "brak pliku " + entry.name;
    }
    const QString firma = findFileIgnoringCase(folder, "Firma.db");
    if (firma.isEmpty())
        return "archiwum nie zawiera tabeli Firma.db";
    // The session is local, so the staged table is released on return, before the staged files are
    // cleaned up and swapped in.
    TFirmSession session(folder, "Restore", firma);
    if (!session.Opened)
        return "nie można otworzyć tabeli " + firma;
    return {};
}

void removeValidityFiles(const QString& folder)
{
    for (const QString& file : filesMatching(folder, {"*.val"}))
        QFile::remove(file);
}

} // namespace

QStringList archivedFilePatterns()
{
    // Writing and restoring share this list, so a pattern added here widens both what is packed
    // and what is extracted.
    return {"*.db", "*.mb", "*.px", "*.txt"};
}

QString archiveFileName(const QString& prefix, const QDateTime& when, int programNumber)
{
    // The time and program number are left out, so each new "Generic" archive takes the place of
    // the former one.
    if (prefix == "Generic")
        return "Generic.zip";
    return prefix + when.toString("yyyyMMddHHmmss") + "_" + QString::number(programNumber) + ".zip";
}

QString writeDataArchive(const QString& sourceFolder, const QString& archivePath)
{
    const QString folder = QFileInfo(archivePath).absolutePath();
    if (!QDir().mkpath(folder))
        return "Nie można utworzyć folderu archiwum " + folder;
    const QStringList files = filesMatching(sourceFolder, archivedFilePatterns());
    // Stopping here keeps an empty source folder from replacing an existing archive with an empty
    // one.
    if (files.isEmpty())
        return "Brak plików danych do zarchiwizowania w " + sourceFolder;
    try {
        writeNewZip(archivePath, files);
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

QString restoreDataArchive(const QString& archivePath, const QString& targetFolder)
{
    DataSetSwap swap(targetFolder);
    QString reason;
    if (!swap.ready(&reason))
        return notRestored(reason);
    // The list comes by value, so adding "*.val" to it does not change what new archives hold.
    try {
        // Older archives may still carry the validity files, removed below.
        extractZip(archivePath, swap.stagingFolder(), {}, {},
                   {archivedFilePatterns() << "*.val", ArchiveUnpackLimit, false, true});
        reason = checkExtracted(archivePath, swap.stagingFolder());
    } catch (const Exception& e) {
        reason = e.Message();
    }
    if (!reason.isEmpty())
        return notRestored(reason);
    // The removal comes before the sync and the commit, so the validity files never reach the
    // target. If the sync fails, the || skips the commit.
    removeValidityFiles(swap.stagingFolder());
    // The staged files reach the disk together, before the swap makes them the data set.
    if (!syncFolderTree(swap.stagingFolder(), &reason) || !swap.commit(&reason))
        return notRestored(reason);
    return {};
}
