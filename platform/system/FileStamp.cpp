#include "platform/system/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

#include <ctime>

FileStamp fileStamp(const QString& path)
{
    struct stat info {};
    if (!path.startsWith('/') || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // A change within the time resolution could leave the time as it was: a tenth of a second
    // where the times show fractions, two seconds where they are whole (FAT, ext3).
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 elapsedMs =
        (qint64(now.tv_sec) - qint64(info.st_mtim.tv_sec)) * 1000 + (now.tv_nsec - info.st_mtim.tv_nsec) / 1000000;
    if (elapsedMs < (info.st_mtim.tv_nsec != 0 ? 100 : 2000))
        return {};
    return {qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}
