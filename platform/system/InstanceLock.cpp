#include "platform/system/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <csignal>
#include <cerrno>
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

bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString InstanceLock::lockFilePath(const QString& name)
{
    return runtimeFolder() + "/" + fileNameFor(name);
}

InstanceLock::InstanceLock(const QString& name)
    : m_name(name), m_file(std::make_unique<QLockFile>(lockFilePath(name)))
{
    // Only a dead holder makes a lock stale; a long-held lock of a running program is not.
    m_file->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (m_file->isLocked())
        return true;
    return m_file->tryLock(0);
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
    return pid == QCoreApplication::applicationPid() || processRuns(pid);
}

WindowTitleLock::WindowTitleLock(const QString& title)
    : m_lock(title)
{
    m_lock.tryLock();
}

bool WindowTitleLock::isWindowOpen(const QString& title)
{
    return InstanceLock::isHeld(title);
}
