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

bool syncFolderTree(const QString& folder, QString* reason)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (!syncPath(files.next(), O_RDONLY, reason))
            return false;
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        if (!syncPath(folders.next(), O_RDONLY | O_DIRECTORY, reason))
            return false;
    return syncPath(folder, O_RDONLY | O_DIRECTORY, reason);
}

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
    return syncFolderTree(m_folder, reason);
}
