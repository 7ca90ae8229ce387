/*
 * Works out which folders hold the shipped files and the user's data, and looks up, joins and
 * syncs paths. The choice of folder rests on one test, whether the installed share folder exists
 * beside the executable, and it is made anew whenever it is needed. Lookups by name ask the file
 * system for the exact spelling first, and turn to folder listings shared by all threads only when
 * that fails.
 */
#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

// The share folder's presence on disk is what marks an installation; runsInstalled relies on
// getting exeFolder back when it is absent.
QString shippedFolderBeside(const QString& exeFolder)
{
    const QString installed = QDir::cleanPath(exeFolder + "/" + RISK_SHARE_FROM_BIN);
    return QFileInfo(installed).isDir() ? installed : exeFolder;
}

QString shippedFolderFromBin()
{
    return QStringLiteral(RISK_SHARE_FROM_BIN);
}

QString shippedFolder()
{
    return QCoreApplication::instance() ? shippedFolderBeside(QCoreApplication::applicationDirPath()) : QString();
}

bool runsInstalled()
{
    return QCoreApplication::instance() && shippedFolder() != QCoreApplication::applicationDirPath();
}

// Only the low 32 bits are compared, because the number may arrive sign-extended: -11317950 still
// matches 0xFF534D42.
QString networkFileSystemOfType(long type)
{
    // The magic numbers of linux/magic.h and the CIFS and SMB clients.
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFUL) {
    case 0x6969UL: return QStringLiteral("NFS");
    case 0xFF534D42UL: return QStringLiteral("CIFS");
    case 0x517BUL:
    case 0xFE534D42UL: return QStringLiteral("SMB");
    default: return {};
    }
}

QString networkFileSystem(const QString& path)
{
    struct statfs info {};
    // A path that cannot be examined gives the same empty answer as a local one.
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return networkFileSystemOfType(long(info.f_type));
}

QString programFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("RISK_HOME");
    QString folder = fromEnvironment;
    // An installed program passes over the executable's folder even when that is writable.
    if (folder.isEmpty() && runsInstalled())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Dududu";
    if (folder.isEmpty() && QCoreApplication::instance()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        if (QFileInfo(exeFolder).isWritable())
            folder = exeFolder;
    }
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Dududu";
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

namespace {

// Hidden and System keep dot files and special files in the listing, so they can be found as well.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString scanIgnoringCase(const QString& folder, const QString& name)
{
    for (const QString& entry : folderEntries(folder)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

// Follows symbolic links, so a link whose target is gone counts as missing.
bool statPath(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QString findFileIgnoringCase(const QString& folder, const QString& name)
{
    // Listing a data folder of hundreds of files on every lookup is slow; the listing is kept
    // until the folder's entries change.
    struct Listing {
        // The folder's modification time for this listing; -1 matches no real nanosecond count, so
        // a new Listing is filled on first use.
        qint64 seconds = -1, nanoseconds = -1;
        QHash<QString, QString> byFoldedName;
    };
    static QMutex mutex;
    static QHash<QString, Listing> listings;
    // An entry's name only: a path never leads the lookup out of the folder.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..")
        return {};
    struct stat info {};
    if (statPath(joinPath(folder, name), info))
        return name;
    // The time is read before the listing is made, so an entry added in between shows as a newer
    // time at the next lookup.
    if (!statPath(folder, info))
        return {};
    // listing refers into the shared hash, where another thread's insertion could move it, so the
    // lock is held as long as it is used.
    QMutexLocker lock(&mutex);
    Listing& listing = listings[folder];
    if (listing.seconds != qint64(info.st_mtim.tv_sec) || listing.nanoseconds != qint64(info.st_mtim.tv_nsec)) {
        listing.byFoldedName.clear();
        for (const QString& entry : folderEntries(folder)) {
            const QString folded = entry.toCaseFolded();
            // Of names that differ only in case the first one listed wins, as in scanIgnoringCase.
            if (!listing.byFoldedName.contains(folded))
                listing.byFoldedName.insert(folded, entry);
        }
        listing.seconds = qint64(info.st_mtim.tv_sec);
        listing.nanoseconds = qint64(info.st_mtim.tv_nsec);
    }
    const QString found = listing.byFoldedName.value(name.toCaseFolded());
    if (!found.isEmpty() && statPath(joinPath(folder, found), info))
        return found;
    // The scan reads the disk and touches nothing shared, so other threads need not wait for it. A
    // name that is missing altogether costs this scan each time.
    lock.unlock();
    // A change within the folder's time-stamp resolution may not show in the kept listing yet.
    return scanIgnoringCase(folder, name);
}

QString toNativeSeparators(const QString& path)
{
    QString result = path;
    result.replace('\\', '/');
    return result;
}

// Leading separators of name are dropped, so even an absolute name lands under folder: "a\b\" and
// "\c" give a/b/c. The size check keeps the root "/" whole, and an empty folder gives name alone.
QString joinPath(const QString& folder, const QString& name)
{
    QString base = toNativeSeparators(folder);
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    QString rest = toNativeSeparators(name);
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    if (base.isEmpty())
        return rest;
    return base.endsWith('/') ? base + rest : base + "/" + rest;
}

bool syncToDisk(const QString& path, QString* reason)
{
    // Read access is enough for fsync, and a folder cannot be opened for writing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Taken before close and the text below can overwrite it. When open fails fsync is skipped, so
    // the error is the one from open.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced && reason)
        *reason = QStringLiteral("Nie można zapisać na dysku ") + path + QStringLiteral(": ")
            + QString::fromLocal8Bit(std::strerror(error));
    return synced;
}
