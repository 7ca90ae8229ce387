#include "platform/db/MasterPassword.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

QString masterPasswordSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Dududu/tables.ini";
}

QString tableMasterPassword()
{
    // Tables open for every operation; the file is parsed again only when it changed.
    static QMutex mutex;
    static QString cachedFile;
    static QDateTime cachedTime;
    static qint64 cachedSize = -1;
    static QString cachedValue;

    const QString file = masterPasswordSettingsFile();
    const QFileInfo info(file);
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    QMutexLocker lock(&mutex);
    if (file != cachedFile || time != cachedTime || size != cachedSize || cachedValue.isNull()) {
        QSettings settings(file, QSettings::IniFormat);
        cachedValue = settings.value(QStringLiteral("Tables/MasterPassword"), QStringLiteral("mulvak")).toString();
        cachedFile = file;
        cachedTime = time;
        cachedSize = size;
    }
    return cachedValue;
}
