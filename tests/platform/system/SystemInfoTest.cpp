/*
 * Checks what the program reports about the machine. The parsers for os-release, cpuinfo and
 * meminfo get stored samples and are compared with exact values, while the functions that ask the
 * running system are checked for plausible answers, since those differ between machines. pathInfo
 * is tried on a folder, a hidden file and a path that does not exist.
 */
#include "platform/system/SystemInfo.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString fixture(const char* name)
{
    QFile file(QString(RISK_TEST_DATA) + "/" + name);
    // If the sample cannot be opened, the test fails here and goes on with an empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(SystemInfo, OsReleaseGivesNameAndVersion)
{
    const OperatingSystemInfo os = parseOsRelease(fixture("os-release"));
    EXPECT_EQ(os.name, "Debian GNU/Linux");
    EXPECT_EQ(os.version, "12");
    EXPECT_EQ(os.prettyName, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(parseOsRelease("").name, "");
}

TEST(SystemInfo, CpuInfoGivesOneEntryPerProcessor)
{
    const QList<ProcessorInfo> cpus = parseCpuInfo(fixture("cpuinfo"));
    ASSERT_EQ(cpus.size(), 2);
    EXPECT_EQ(cpus[0].identifier, "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
    EXPECT_EQ(cpus[0].vendor, "GenuineIntel");
    EXPECT_DOUBLE_EQ(cpus[1].mhz, 2112.345);
    EXPECT_TRUE(parseCpuInfo("").isEmpty());
}

TEST(SystemInfo, MemInfoGivesTotalAndLoad)
{
    const auto memory = parseMemInfo(fixture("meminfo"));
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->totalBytes, 8000000LL * 1024);
    EXPECT_EQ(memory->availableBytes, 2000000LL * 1024);
    // The load is the share that is not available: (8000000 - 2000000) / 8000000 is 75 percent.
    EXPECT_EQ(memory->loadPercent, 75);
    // Without the total there is nothing to compute a load from, so the result is empty instead of
    // zero.
    EXPECT_FALSE(parseMemInfo("MemFree: 10 kB\n").has_value());
}

TEST(SystemInfo, LiveSourcesAnswer)
{
    EXPECT_FALSE(loggedOnUser().isEmpty());
    EXPECT_FALSE(operatingSystem().kernel.isEmpty());
    EXPECT_TRUE(memory().has_value());
    const QList<VolumeInfo> mounted = volumes();
    EXPECT_TRUE(std::any_of(mounted.begin(), mounted.end(), [](const VolumeInfo& v) {
        return v.root == "/" && v.totalBytes > 0 && v.freeBytes <= v.totalBytes && !v.fileSystem.isEmpty();
    }));
    // Without a GUI application there is no screen to ask.
    EXPECT_FALSE(screenSize().isValid());
}

TEST(SystemInfo, PathInfoTellsOwnerAndAttributes)
{
    testing_support::TempProgramFolder folder;
    const PathInfo dir = pathInfo(folder.path());
    EXPECT_TRUE(dir.exists);
    EXPECT_TRUE(dir.isDirectory);
    EXPECT_FALSE(dir.isReadOnly);
    EXPECT_EQ(dir.owner, loggedOnUser());
    EXPECT_FALSE(dir.fileSystem.isEmpty());

    QFile hidden(folder.file(".ukryty"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    // Write permission is taken away after the file has been created and closed.
    hidden.setPermissions(QFile::ReadOwner);
    const PathInfo file = pathInfo(folder.file(".ukryty"));
    EXPECT_TRUE(file.isHidden);
    EXPECT_FALSE(file.isDirectory);
    // Root may write in spite of the permission bits, so the file counts as read-only for other
    // users alone.
    EXPECT_EQ(file.isReadOnly, ::geteuid() != 0);

    const PathInfo missing = pathInfo(folder.file("brak/pliku"));
    EXPECT_FALSE(missing.exists);
    // Neither "brak" nor "pliku" exists, so the file system has to come from a folder further up
    // that does.
    EXPECT_EQ(missing.fileSystem, dir.fileSystem);
}
