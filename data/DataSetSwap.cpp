/*
 * Replaces a whole data folder with a newly prepared one by renaming, so that a swap cut short can
 * be finished or undone later. The constructor first recovers what an earlier swap left, then
 * makes an empty staging folder beside the target; commit moves the old set aside and the staging
 * folder into its place. A marker file exists while these renames run, and recover decides from it
 * and from the folders present what is still to be done. The helper names derive from the target
 * alone, so one target allows one swap at a time.
 */
#include "data/DataSetSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Renames are durable only once the folder holding them is synced.
void syncFolder(const QString& folder)
{
    // Syncing is best effort: a folder that cannot be opened is skipped, and the swap goes on.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool renamePath(const QString& from, const QString& to, QString* reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    setReason(reason, "Nie można zmienić nazwy " + from + " na " + to + ": " + systemError());
    return false;
}

bool removeFolder(const QString& folder)
{
    // A folder that does not exist counts as removed, so callers can ask without checking first.
    return !QFileInfo::exists(folder) || QDir(folder).removeRecursively();
}

// The marker's second line names the folder the previous set is to be kept in, if any.
bool writeMarker(const QString& path, const QString& keepAs, QString* reason)
{
    QSaveFile marker(path);
    // QSaveFile puts the file in place only on commit, so the marker is either whole or absent.
    // For keepAs "/data/previous" it holds "swap" and then that path.
    const QByteArray content = "swap\n" + QFile::encodeName(keepAs);
    if (marker.open(QIODevice::WriteOnly) && marker.write(content) == content.size() && marker.commit())
        return true;
    setReason(reason, "Nie można zapisać pliku " + path + ": " + marker.errorString());
    return false;
}

QString keptFolderOf(const QString& marker)
{
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    return lines.size() > 1 ? QFile::decodeName(lines[1]) : QString();
}

// The previous set once the new one is in place: kept under keepAs when given, else removed.
void settleSetAside(const QString& aside, const QString& keepAs)
{
    if (!QFileInfo::exists(aside))
        return;
    // Removal also follows when keeping fails, which frees the set-aside name for the next swap.
    if (keepAs.isEmpty() || !renamePath(aside, keepAs, nullptr))
        removeFolder(aside);
}

QString parentOf(const QString& target)
{
    return QFileInfo(target).absolutePath();
}

} // namespace

QString DataSetSwap::stagingFolderOf(const QString& target)
{
    // cleanPath drops a closing slash, so "/data/set/" gives the sibling "/data/set.new" and not a
    // name inside the set. Siblings share a parent folder, so one syncFolder covers the renames.
    return QDir::cleanPath(target) + ".new";
}

QString DataSetSwap::setAsideFolderOf(const QString& target)
{
    return QDir::cleanPath(target) + ".old";
}

QString DataSetSwap::markerOf(const QString& target)
{
    return QDir::cleanPath(target) + ".swap";
}

DataSetSwap::DataSetSwap(const QString& target) : m_target(QDir::cleanPath(target)), m_staging(stagingFolderOf(target))
{
    // This must come before the staging folder is cleared: beside a marker, that folder is the
    // complete new set of an interrupted swap.
    recover(m_target);
    if (!removeFolder(m_staging) || !QDir().mkpath(m_staging))
        m_error = "Nie można utworzyć pustego folderu " + m_staging;
}

DataSetSwap::~DataSetSwap()
{
    if (!m_committed)
        removeFolder(m_staging);
}

bool DataSetSwap::ready(QString* reason) const
{
    setReason(reason, m_error);
    return m_error.isEmpty();
}

bool DataSetSwap::commit(QString* reason, const QString& keepAs)
{
    if (!ready(reason))
        return false;
    const QString aside = setAsideFolderOf(m_target);
    // A leftover set must go first, since a folder cannot be renamed onto one that still has
    // files.
    if (!removeFolder(aside)) {
        setReason(reason, "Nie można usunąć folderu " + aside);
        return false;
    }
    // Written before the first rename: from here on an interrupted swap is carried forward by
    // recover, not dropped.
    const QString marker = markerOf(m_target);
    if (!writeMarker(marker, keepAs, reason))
        return false;
    const bool hadTarget = QFileInfo::exists(m_target);
    if (hadTarget && !renamePath(m_target, aside, reason)) {
        // With the marker left in place, a later recover would carry out a swap that was reported
        // as failed.
        QFile::remove(marker);
        return false;
    }
    if (!renamePath(m_staging, m_target, reason)) {
        // Put the old set back; without the marker nothing is left to finish.
        if (hadTarget)
            renamePath(aside, m_target, nullptr);
        QFile::remove(marker);
        return false;
    }
    m_committed = true;
    // The renames must be on disk before the old set is given up; otherwise a power cut could lose
    // both.
    syncFolder(parentOf(m_target));
    settleSetAside(aside, keepAs);
    // The marker goes last, so a stop while the old set is being settled lets recover repeat that
    // step with the same keepAs.
    QFile::remove(marker);
    syncFolder(parentOf(m_target));
    return true;
}

void DataSetSwap::recover(const QString& target)
{
    const QString clean = QDir::cleanPath(target);
    const QString staging = stagingFolderOf(clean);
    const QString aside = setAsideFolderOf(clean);
    const QString marker = markerOf(clean);
    if (QFileInfo::exists(marker)) {
        // The new set was complete: finish putting it in place.
        if (QFileInfo::exists(staging)) {
            // If the stop came before the first rename, the target still exists and is moved aside
            // now. If it came between the two, the target is missing and .old already holds the
            // previous set, which must not be removed here.
            if (QFileInfo::exists(clean) && (!removeFolder(aside) || !renamePath(clean, aside, nullptr)))
                return;
            // Returning early keeps the marker, so the next recover tries again.
            if (!renamePath(staging, clean, nullptr))
                return;
        }
        syncFolder(parentOf(clean));
        settleSetAside(aside, keptFolderOf(marker));
        QFile::remove(marker);
        return;
    }
    // No marker: the swap never started its renames, so the target is whole.
    removeFolder(staging);
    // With the target present, .old is a mere leftover; with the target missing, it is the
    // remaining set and gets its name back.
    if (QFileInfo::exists(aside)) {
        if (QFileInfo::exists(clean))
            removeFolder(aside);
        else
            renamePath(aside, clean, nullptr);
    }
}
