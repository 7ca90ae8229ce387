#include "platform/db/TableStaging.h"

#include "platform/db/TableStorage.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool syncPath(const QString& path, int flags, QString* reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced && reason)
        *reason = QStringLiteral("Nie można zapisać na dysku ") + path + QStringLiteral(": ")
                  + QString::fromLocal8Bit(std::strerror(error));
    return synced;
}

} // namespace

TableStagingFolder::TableStagingFolder(const QString& folder) : m_folder(folder)
{
    tablestore::setStagingFolder(m_folder, true);
}

TableStagingFolder::~TableStagingFolder()
{
    tablestore::setStagingFolder(m_folder, false);
}

bool TableStagingFolder::Sync(QString* reason) const
{
    QDirIterator files(m_folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (!syncPath(files.next(), O_RDONLY, reason))
            return false;
    // The folders last, so each holds the names of files already on disk.
    QDirIterator folders(m_folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        if (!syncPath(folders.next(), O_RDONLY | O_DIRECTORY, reason))
            return false;
    return syncPath(m_folder, O_RDONLY | O_DIRECTORY, reason);
}
