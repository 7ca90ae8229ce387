#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A lock held by one process at a time, in place of a named mutex: a lock file named after it
// in the user's runtime folder ("RISK_6100" → RISK_6100.lock), or in a folder given, where
// every user's processes meet. A lock left by a process that no longer runs is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name, const QString& folder = QString());
    ~InstanceLock(); // releases the lock
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another holder (another process, or another lock object) has it.
    bool tryLock();
    void unlock();
    bool isLocked() const;
    QString name() const { return m_name; }
    // Whether the last tryLock failed because a holder has the lock, not for want of a file.
    bool heldElsewhere() const;
    QString filePath() const;

    // Whether a running process holds the lock named name (this one included).
    static bool isHeld(const QString& name);
    // The lock file of name.
    static QString lockFilePath(const QString& name);

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_file;
};

// In place of looking a window up by its title: a program holds this lock, named after the
// window's title ("Konwersja danych"), for as long as that window exists; other processes
// ask InstanceLock::isHeld(title) or WindowTitleLock::isWindowOpen(title).
class WindowTitleLock {
public:
    // Takes the lock; a second window of that title (in any process) does not get it.
    explicit WindowTitleLock(const QString& title);
    bool isHeld() const { return m_lock.isLocked(); }
    static bool isWindowOpen(const QString& title);

private:
    InstanceLock m_lock;
};
