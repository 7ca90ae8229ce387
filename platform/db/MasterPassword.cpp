#include "platform/db/MasterPassword.h"

#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

QString masterPasswordSettingsFile()
{
    // Every table open asks for it: the path is built again only when the variables it comes from change.
    static QMutex mutex;
    static std::string configHome, home;
    static QString path;
    const char* nowConfigHome = std::getenv("XDG_CONFIG_HOME");
    const char* nowHome = std::getenv("HOME");
    QMutexLocker lock(&mutex);
    if (path.isEmpty() || configHome != (nowConfigHome ? nowConfigHome : "") || home != (nowHome ? nowHome : "")) {
        configHome = nowConfigHome ? nowConfigHome : "";
        home = nowHome ? nowHome : "";
        path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Dududu/tables.ini";
    }
    return path;
}

namespace {

// What identifies one written state of the settings file: QSettings replaces it on every write.
struct FileStamp {
    QString path;
    qint64 inode = -1, size = -1, seconds = -1, nanoseconds = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    FileStamp stamp;
    stamp.path = path;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        stamp.inode = qint64(info.st_ino);
        stamp.size = qint64(info.st_size);
        stamp.seconds = qint64(info.st_mtim.tv_sec);
        stamp.nanoseconds = qint64(info.st_mtim.tv_nsec);
    }
    return stamp;
}

} // namespace

QString tableMasterPassword()
{
    // Tables open for every operation; the file is parsed again only when it changed.
    static QMutex mutex;
    static FileStamp cachedStamp;
    static QString cachedValue;

    const FileStamp stamp = stampOf(masterPasswordSettingsFile());
    QMutexLocker lock(&mutex);
    if (!(stamp == cachedStamp) || cachedValue.isNull()) {
        QSettings settings(stamp.path, QSettings::IniFormat);
        cachedValue = settings.value(QStringLiteral("Tables/MasterPassword"), QStringLiteral("mulvak")).toString();
        cachedStamp = stamp;
    }
    return cachedValue;
}
