#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {

// mkpath also accepts a folder that exists, so freshness rests on the callers' unique names. Mode
// 0700 is what the XDG specification asks of XDG_RUNTIME_DIR.
QString makeFreshFolder(const QString& parent, const QString& name)
{
    const QString path = parent + "/" + name;
    QDir().mkpath(path);
    ::chmod(path.toLocal8Bit().constData(), 0700);
    return path;
}

QString processRoot()
{
    // Created on first use and removed with its contents when the process exits normally.
    static QTemporaryDir root(QDir::tempPath() + "/risk-test-XXXXXX");
    return root.path();
}

// Gives every test folders of its own, also when one process runs many tests.
class FreshFoldersPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { isolateEnvironment(); }
};

} // namespace

void isolateEnvironment()
{
    const QString root = makeFreshFolder(processRoot(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    ::setenv("RISK_HOME", makeFreshFolder(root, "home").toLocal8Bit().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", makeFreshFolder(root, "config").toLocal8Bit().constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", makeFreshFolder(root, "runtime").toLocal8Bit().constData(), 1);
    ::setenv("XDG_DATA_HOME", makeFreshFolder(root, "share").toLocal8Bit().constData(), 1);
    ::setenv("HOME", makeFreshFolder(root, "user").toLocal8Bit().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// GoogleTest takes ownership of the listener. Call this before the tests run, as only tests
// started afterwards are covered.
void isolateEveryTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersPerTest);
}

bool replaceWithDamagedCopy(const QString& path, qint64 offset, int length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    // The file keeps its size only if offset + length lies within it.
    bytes.replace(offset, length, QByteArray(length, char(0xA5)));
    if (!QFile::remove(path) || !file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

bool dropLastChildPointer(const QString& path)
{
    sqlite3* db = nullptr;
    qint64 root = 0, pageSize = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                               "WHERE name = 'records'",
                               -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            root = sqlite3_column_int64(statement, 0);
            pageSize = sqlite3_column_int64(statement, 1);
        }
        // SQLite accepts a null statement or connection here, and a connection whose opening
        // failed must still be closed.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    QFile file(path);
    // Page 1 starts with the database file header, so the offsets below hold only from page 2 on.
    if (root < 2 || pageSize <= 0 || !file.open(QIODevice::ReadWrite))
        return false;
    // SQLite numbers pages from 1: root page 3 with 4096-byte pages starts at byte 8192.
    const qint64 page = (root - 1) * pageSize;
    file.seek(page);
    const QByteArray header = file.read(5);
    // Type 5 marks an inner page of a table; a leaf has no child pointers.
    if (header.size() < 5 || header[0] != char(0x05))
        return false;
    // The cell count is big-endian at offset 3: bytes 01 02 mean 258.
    const int cells = (quint8(header[3]) << 8) | quint8(header[4]);
    if (cells < 2)
        return false;
    // Lowering the count, 258 to 257, hides the last cell and its child pointer. The right-most
    // pointer, kept separately in the page header, stays, and at least one cell remains.
    const char count[2] = {char((cells - 1) >> 8), char((cells - 1) & 0xff)};
    file.seek(page + 3);
    return file.write(count, 2) == 2;
}

bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes. Setting it needs
    // the matching Linux privilege; without it the result is false.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// The name is copied into a string because a later setlocale may overwrite the buffer it returned.
PolishNumericLocale::PolishNumericLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr))
{
    if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8"))
        ADD_FAILURE() << "The locale pl_PL.UTF-8 is not installed (scripts/bootstrap generates it)";
}

PolishNumericLocale::~PolishNumericLocale()
{
    std::setlocale(LC_NUMERIC, m_previous.c_str());
}

FakeDesktopOpener::FakeDesktopOpener(int exitStatus)
    : m_folder(makeFreshFolder(processRoot(), "opener-" + QUuid::createUuid().toString(QUuid::WithoutBraces))),
      m_path(qgetenv("PATH"))
{
    QFile script(m_folder + "/xdg-open");
    // With exec, sleep takes over the script's process, so ending that process leaves no child
    // behind.
    const QByteArray end = exitStatus < 0 ? "exec sleep 10\n" : "exit " + QByteArray::number(exitStatus) + "\n";
    if (!script.open(QIODevice::WriteOnly)
        || script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/calls.txt\"\n" + end) < 0) {
        ADD_FAILURE() << "Cannot write " << script.fileName().toStdString();
        return;
    }
    // Closed before use, as Linux refuses to execute a file still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("PATH", (m_folder.toLocal8Bit() + ":" + m_path).constData(), 1);
}

FakeDesktopOpener::~FakeDesktopOpener()
{
    ::setenv("PATH", m_path.constData(), 1);
    QDir(m_folder).removeRecursively();
}

QStringList FakeDesktopOpener::calls() const
{
    QFile file(m_folder + "/calls.txt");
    // No file means the script was never run.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TempProgramFolder::TempProgramFolder()
{
    m_path = makeFreshFolder(processRoot(), "folder-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

TempProgramFolder::~TempProgramFolder()
{
    QDir(m_path).removeRecursively();
}

QString TempProgramFolder::file(const QString& relative) const
{
    return m_path + "/" + relative;
}

QString TempProgramFolder::makeFolder(const QString& relative) const
{
    QDir().mkpath(file(relative));
    return file(relative);
}

} // namespace testing_support
