#include "platform/system/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

// Lock names are window titles and mutex names; keep them to one file name.
QString fileNameFor(const QString& name)
{
    QString safe = name;
    safe.replace('/', '_');
    safe.replace('\\', '_');
    return safe + ".lock";
}

// Running, and still the program that wrote the lock: a crashed holder's number may have
// been given to another program since.
bool holderRuns(qint64 pid, const QString& application)
{
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    QString running = QFile::symLinkTarget("/proc/" + QString::number(pid) + "/exe");
    if (running.isEmpty() || application.isEmpty())
        return true;
    running.remove(" (deleted)");
    QFileInfo written(application);
    if (written.isSymLink())
        written.setFile(written.symLinkTarget());
    return QFileInfo(running).fileName() == written.fileName();
}

} // namespace

QString InstanceLock::lockFilePath(const QString& name)
{
    return runtimeFolder() + "/" + fileNameFor(name);
}

InstanceLock::InstanceLock(const QString& name, const QString& folder)
    : m_name(name),
      m_file(std::make_unique<QLockFile>(folder.isEmpty() ? lockFilePath(name) : folder + "/" + fileNameFor(name)))
{
    // Only a dead holder makes a lock stale; a long-held lock of a running program is not.
    m_file->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (m_file->isLocked())
        return true;
    if (!m_file->tryLock(0))
        return false;
    // Taking over a dead holder's lock means writing its file: whoever may make the file in
    // its folder may write it too.
    const QFile::Permissions folder = QFileInfo(QFileInfo(filePath()).absolutePath()).permissions();
    QFile::Permissions file = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (folder & QFile::WriteGroup)
        file |= QFile::WriteGroup;
    if (folder & QFile::WriteOther)
        file |= QFile::WriteOther;
    QFile(filePath()).setPermissions(file);
    return true;
}

bool InstanceLock::heldElsewhere() const
{
    return m_file->error() == QLockFile::LockFailedError;
}

QString InstanceLock::filePath() const
{
    return m_file->fileName();
}

void InstanceLock::unlock()
{
    m_file->unlock();
}

bool InstanceLock::isLocked() const
{
    return m_file->isLocked();
}

bool InstanceLock::isHeld(const QString& name)
{
    const QString path = lockFilePath(name);
    if (!QFile::exists(path))
        return false;
    QLockFile probe(path);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!probe.getLockInfo(&pid, &host, &application))
        return false;
    return pid == QCoreApplication::applicationPid() || holderRuns(pid, application);
}

WindowTitleLock::WindowTitleLock(const QString& title) : m_lock(title)
{
    m_lock.tryLock();
}

bool WindowTitleLock::isWindowOpen(const QString& title)
{
    return InstanceLock::isHeld(title);
}
