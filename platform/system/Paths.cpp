#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString programFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("RISK_HOME");
    QString folder = fromEnvironment;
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

QString findFileIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString toNativeSeparators(const QString& path)
{
    QString result = path;
    result.replace('\\', '/');
    return result;
}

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
