/*
 * Checks named locks that keep a second copy of a program or window from opening, within one
 * process, between two processes and in a shared folder. A lock is a file named after its key; it
 * is taken with tryLock() and given up by unlock() or by the holder's death. Window title locks
 * are taken on construction and released on destruction.
 */
#include "platform/system/InstanceLock.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

TEST(InstanceLock, SecondHolderIsRefused)
{
    InstanceLock first("RISK_6100");
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()); // asking again keeps it
    InstanceLock second("RISK_6100");
    // Two objects in the same process compete just as two processes do.
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(InstanceLock::isHeld("RISK_6100"));
    EXPECT_TRUE(InstanceLock::lockFilePath("RISK_6100").startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    EXPECT_TRUE(InstanceLock::lockFilePath("RISK_6100").endsWith("/RISK_6100.lock"));

    first.unlock();
    EXPECT_FALSE(InstanceLock::isHeld("RISK_6100"));
    EXPECT_TRUE(second.tryLock());
}

TEST(InstanceLock, LockOfAnotherRunningProcessIsRefused)
{
    // The child reports through this pipe, so the parent does not try the lock before the child
    // has it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Runs in the child, which must not fall through into the rest of the test; it stays in
        // pause() until the parent kills it.
        InstanceLock lock("RiskScore6100");
        const char answer = lock.tryLock() ? '1' : '0';
        (void)!::write(ready[1], &answer, 1);
        ::pause(); // holds the lock until killed
        ::_exit(0);
    }
    char answer = 0;
    // Blocks until the child has made its attempt.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');

    InstanceLock mine("RiskScore6100");
    EXPECT_FALSE(mine.tryLock());
    EXPECT_TRUE(InstanceLock::isHeld("RiskScore6100"));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The killed holder left its file behind: that lock is stale and taken over.
    EXPECT_TRUE(QFile::exists(InstanceLock::lockFilePath("RiskScore6100")));
    // The file alone does not count as a held lock; its holder has to be alive.
    EXPECT_FALSE(InstanceLock::isHeld("RiskScore6100"));
    EXPECT_TRUE(mine.tryLock());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(InstanceLock, WindowTitleLockTellsWhetherTheWindowIsOpen)
{
    EXPECT_FALSE(WindowTitleLock::isWindowOpen("Konwersja danych"));
    {
        // Lives to the end of this block, and the check after the block relies on its destructor
        // to release the title.
        WindowTitleLock window("Konwersja danych");
        EXPECT_TRUE(window.isHeld());
        EXPECT_TRUE(WindowTitleLock::isWindowOpen("Konwersja danych"));
        WindowTitleLock another("Konwersja danych");
        EXPECT_FALSE(another.isHeld());
    }
    EXPECT_FALSE(WindowTitleLock::isWindowOpen("Konwersja danych"));
}

// A lock in a shared folder: every user's copy meets it there, and another user must be able
// to write its file to take it over once the holder is gone.
TEST(InstanceLock, ALockInAFolderIsWritableByWhoeverMayWriteTheFolder)
{
    // Permissions given to the folder, and the group and other write bits the lock file should
    // then have.
    struct Case {
        QFile::Permissions folder;
        QFile::Permissions expected;
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions read = QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The folder modes are 755, 775 and 777 in octal; the file should be writable for nobody else,
    // for the group, and for group and others.
    for (const Case& c :
         {Case{owner | read, {}}, Case{owner | read | QFile::WriteGroup, QFile::WriteGroup},
          Case{owner | read | QFile::WriteGroup | QFile::WriteOther, QFile::WriteGroup | QFile::WriteOther}}) {
        SCOPED_TRACE(int(c.folder));
        QTemporaryDir shared;
        ASSERT_TRUE(QFile::setPermissions(shared.path(), c.folder));
        InstanceLock first("RISK_6100", shared.path());
        ASSERT_TRUE(first.tryLock());
        EXPECT_EQ(first.filePath(), shared.path() + "/RISK_6100.lock");
        // Asked without a folder, isHeld looks in the default place, where this key is free.
        EXPECT_FALSE(InstanceLock::isHeld("RISK_6100"));
        InstanceLock second("RISK_6100", shared.path());
        EXPECT_FALSE(second.tryLock());
        EXPECT_TRUE(second.heldElsewhere());
        // Masks out all but the two write bits, so the read permissions of the file do not matter
        // here.
        EXPECT_EQ(QFileInfo(first.filePath()).permissions() & (QFile::WriteGroup | QFile::WriteOther), c.expected);
    }
}
