/*
 * Guards each scratch file by a sibling lock file and clears away scratch files whose process has
 * ended. The lock is taken before the path is handed out and its name is removed last, so a base
 * file whose lock is free or absent is dead. The clean-up rests on that order: it gathers base
 * names from a folder listing, then tries each lock without waiting.
 */
#include "platform/db/TableScratch.h"

#include "platform/system/Exception.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tablestore {

namespace {

const QString kLockSuffix = QStringLiteral(".lock");
const QString kJournalSuffix = QStringLiteral("-journal");

// Compares device and inode, because a descriptor can outlive its name: a lock on an unlinked file
// guards nothing once another process makes a new file there.
bool sameFile(int fd, const QByteArray& name)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// A lock file made new and held; -1 when the name is taken or a cleaner removed it meanwhile.
int createLocked(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // Opening and locking are two steps, so a cleaner may lock and unlink the new file in between;
    // the name then no longer leads to this descriptor.
    if (::flock(fd, LOCK_EX) != 0 || !sameFile(fd, name)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void removeGroup(const QString& base)
{
    QFile::remove(base + kJournalSuffix);
    QFile::remove(base);
}

// Removes a scratch file whose lock no process holds; one without a lock file is dead too,
// since the lock is made before the file and removed after it.
void removeIfDead(const QString& base)
{
    const QByteArray lockName = QFile::encodeName(base + kLockSuffix);
    const int fd = ::open(lockName.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT shows that there is no lock; after another failure, such as missing rights,
        // the owner may be alive and the file stays.
        if (errno == ENOENT)
            removeGroup(base);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, lockName)) {
        removeGroup(base);
        ::unlink(lockName.constData());
    }
    ::close(fd);
}

} // namespace

ScratchFile::ScratchFile(const QString& folder, const QString& prefix, const QString& suffix)
{
    for (int attempt = 0; attempt < 8 && m_lock < 0; ++attempt) {
        m_path = joinPath(folder, prefix + QString::number(QRandomGenerator::global()->generate64(), 16) + suffix);
        m_lockPath = m_path + kLockSuffix;
        m_lock = createLocked(m_lockPath);
    }
    if (m_lock < 0)
        throw Exception(QStringLiteral("Nie można utworzyć pliku roboczego w folderze ") + folder);
}

ScratchFile::~ScratchFile()
{
    if (!m_renamed)
        removeGroup(m_path);
    // The name goes while the lock is still held, so a cleaner that already opened it fails
    // sameFile.
    QFile::remove(m_lockPath);
    ::close(m_lock);
}

bool ScratchFile::renameTo(const QString& target)
{
    m_renamed = std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) == 0;
    return m_renamed;
}

void removeLeftovers(const QString& folder, const QString& fileName)
{
    const QString name = QRegularExpression::escape(fileName);
    // Capture 1 is the base name: for "a.db", the entry ".a.db.1f.new-journal" gives
    // ".a.db.1f.new", and the set merges it with its lock and main file.
    const QRegularExpression pattern(QStringLiteral("^(\\.%1\\.[0-9a-f]+\\.new|%1\\.[0-9a-f]+\\.rebuild)(-journal|\\.lock)?$").arg(name),
                                     QRegularExpression::CaseInsensitiveOption);
    QSet<QString> bases;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(entry);
        if (match.hasMatch())
            bases.insert(match.captured(1));
    }
    for (const QString& base : bases)
        removeIfDead(joinPath(folder, base));
}

} // namespace tablestore
