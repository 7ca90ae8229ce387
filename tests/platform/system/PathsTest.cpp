/*
 * Checks where the program finds its own folder and the files shipped with it, how it tells
 * network file systems, and how it handles names written for Windows. Temporary folders give the
 * lookups a real directory to search. RISK_HOME decides the program folder, so the test that
 * removes it puts it back at once.
 */
#include "platform/system/Paths.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Leaves an empty file behind; the QFile closes itself on return. A failed ASSERT leaves this
// helper but not the calling test.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Paths, ProgramFolderIsRiskHome)
{
    EXPECT_EQ(programFolder(), QDir::cleanPath(qEnvironmentVariable("RISK_HOME")));
}

TEST(Paths, ProgramFolderWithoutRiskHomeIsTheWritableExecutableFolder)
{
    const QByteArray saved = qgetenv("RISK_HOME");
    ::unsetenv("RISK_HOME");
    const QString folder = programFolder();
    ::setenv("RISK_HOME", saved.constData(), 1);
    // The test executable lies in a writable build folder.
    EXPECT_EQ(folder, QDir::cleanPath(QCoreApplication::applicationDirPath()));
}

TEST(Paths, ShippedFilesLieUnderShareWhenInstalledElseBesideTheProgram)
{
    EXPECT_EQ(shippedFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(runsInstalled());
    testing_support::TempProgramFolder prefix;
    const QString bin = prefix.file("bin");
    QDir().mkpath(bin);
    // Asked before the share folder exists, so the answer is the bin folder itself. After mkpath
    // the same call must find the other one.
    EXPECT_EQ(shippedFolderBeside(bin), bin);
    const QString share = QDir::cleanPath(bin + "/" + shippedFolderFromBin());
    // Makes sure the computed path lies inside the temporary folder before anything is created
    // there.
    ASSERT_TRUE(share.startsWith(prefix.file("share/")));
    QDir().mkpath(share);
    EXPECT_EQ(shippedFolderBeside(bin), share);
}

TEST(Paths, NetworkFileSystemsAreNamedByTheirType)
{
    struct Case {
        long type;
        const char* name;
    };
    for (const Case& c : {Case{0x6969, "NFS"}, Case{long(0xFF534D42L), "CIFS"}, Case{long(0xFE534D42L), "SMB"},
                          Case{0x517B, "SMB"}, Case{0xEF53, ""}, Case{0x01021994, ""}, Case{0x9123683E, ""}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(networkFileSystemOfType(c.type), QString(c.name));
    }
    // Holds as long as the machine's temporary folder is on a local disk.
    EXPECT_EQ(networkFileSystem(QDir::tempPath()), QString());
}

TEST(Paths, FileLookupIgnoresLetterCase)
{
    testing_support::TempProgramFolder folder;
    touch(folder.file("Firma.DB"));
    touch(folder.file("Dzkor_12.db"));
    // Two names that differ in case alone need a file system that tells them apart.
    touch(folder.file("dor_1.DB"));
    touch(folder.file("Dor_1.DB"));
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"Firma.db", "Firma.DB"},       {"FIRMA.DB", "Firma.DB"},
        {"DzKor_12.DB", "Dzkor_12.db"}, {"dor_1.DB", "dor_1.DB"}, // the exact spelling wins over another one
        {"Dor_1.DB", "Dor_1.DB"},       {"Brak.db", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(findFileIgnoringCase(folder.path(), c.asked), QString(c.found));
    }
    EXPECT_EQ(findFileIgnoringCase(folder.file("nie_ma"), "Firma.db"), "");
    // From this subfolder "../Firma.DB" names a file that does exist, so the empty result shows
    // that the lookup refuses to leave its folder.
    QDir().mkpath(folder.file("sub"));
    for (const char* outside : {"../Firma.DB", "..\\Firma.DB", ".."}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(findFileIgnoringCase(folder.file("sub"), outside), "");
    }
}

TEST(Paths, BackslashPathsBecomeSlashPaths)
{
    // One slash joins the parts whether the folder, the name or neither brings its own. An empty
    // folder adds none, so a relative name stays relative, and a slash at the end of the name is
    // kept.
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/home/u/Dududu", "data_61\\Firma.db", "/home/u/Dududu/data_61/Firma.db"},
        {"/home/u/Dududu/", "\\Risk_3.exe", "/home/u/Dududu/Risk_3.exe"},
        {"/home/u\\Dududu\\", "Archiwum\\", "/home/u/Dududu/Archiwum/"},
        {"", "NDS.txt", "NDS.txt"},
        {"/", "etc", "/etc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joinPath(c.folder, c.name), QString(c.joined));
    }
    EXPECT_EQ(toNativeSeparators("C:\\a\\b"), "C:/a/b");
}
