/*
 * Checks two stores of settings. SettingsKey holds typed values under a backslash path, ignores
 * case in names and throws an Exception when a value is missing, has another type or may not be
 * written. IniFile is lenient instead: what is missing or unreadable comes back as the caller's
 * fallback, and errors surface when updateFile writes. The round-trip tests write through one
 * object and read through a new one, so the values must have gone through the storage.
 */
#include "platform/system/Settings.h"
#include "platform/system/Exception.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

const QString programKey = "Software\\QUELTOR\\ORBEX_Doruza\\ver_61";

std::unique_ptr<SettingsKey> createdKey()
{
    auto key = SettingsKey::open(programKey, SettingsKey::Mode::Create);
    // EXPECT, since ASSERT does not compile in a function that returns a value. After a failure
    // the caller gets the null pointer.
    EXPECT_NE(key, nullptr);
    return key;
}

} // namespace

TEST(Settings, MissingKeyOpensOnlyWhenCreated)
{
    // Needs a storage without the keys of earlier tests, as they use the same path.
    EXPECT_FALSE(SettingsKey::keyExists(programKey));
    EXPECT_EQ(SettingsKey::open(programKey, SettingsKey::Mode::ReadOnly), nullptr);
    EXPECT_EQ(SettingsKey::open(programKey, SettingsKey::Mode::Existing), nullptr);
    // The returned object is dropped at once; the key must exist without it.
    createdKey();
    EXPECT_TRUE(SettingsKey::keyExists(programKey));
    EXPECT_TRUE(SettingsKey::keyExists("software/queltor/orbex_doruza/VER_61"));
    EXPECT_NE(SettingsKey::open(programKey, SettingsKey::Mode::ReadOnly), nullptr);
    EXPECT_FALSE(SettingsKey::keyExists("Software\\QUELTOR\\ORBEX_Doruza\\ver_60"));
}

TEST(Settings, TypedValuesRoundTripThroughAFreshKey)
{
    {
        // This object is destroyed at the end of the block, before the key is opened again for
        // reading.
        auto key = createdKey();
        key->writeInteger("Version", 6100);
        key->writeString("Path", "/opt/Dududu/");
        // These characters have a meaning of their own in ini-style files, so the text comes back
        // whole only if the storage escapes them.
        key->writeString("Tricky", "@a, b; \"c\" = d\\e");
        key->writeBool("EdycjaEkspozycji", true);
        key->writeDateTime("Data1", 45000.75);
        key->writeString("Empty", "");
    }
    auto key = SettingsKey::open(programKey, SettingsKey::Mode::ReadOnly);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readInteger("Version"), 6100);
    EXPECT_EQ(key->readString("Path"), "/opt/Dududu/");
    EXPECT_EQ(key->readString("Tricky"), "@a, b; \"c\" = d\\e");
    EXPECT_TRUE(key->readBool("EdycjaEkspozycji"));
    EXPECT_DOUBLE_EQ(key->readDateTime("Data1"), 45000.75);
    EXPECT_EQ(key->readString("Empty"), "");
    // A date is stored as the eight bytes of a double. That is why three bytes cannot be read as
    // one in the next test.
    EXPECT_EQ(key->readBinary("Data1").size(), 8);
    QStringList names = key->valueNames();
    // Sorted, so that the test does not depend on the order in which the names are returned.
    names.sort();
    EXPECT_EQ(names, QStringList({"Data1", "EdycjaEkspozycji", "Empty", "Path", "Tricky", "Version"}));
}

TEST(Settings, ReadingAnotherTypeFailsNamingTheValue)
{
    auto key = createdKey();
    key->writeInteger("ArchTime", 7);
    key->writeString("ArchPath", "/home/u/Archiwum/");
    key->writeBinary("Short", QByteArray("abc"));

    const struct {
        const char* what;
        // The reads are wrapped in functions so that they run inside EXPECT_THROW and not while
        // the table is built.
        std::function<void()> read;
    } cases[] = {
        {"integer as text", [&] { key->readString("ArchTime"); }},
        {"text as integer", [&] { key->readInteger("ArchPath"); }},
        {"text as date", [&] { key->readDateTime("ArchPath"); }},
        {"integer as date", [&] { key->readDateTime("ArchTime"); }},
        {"3 bytes as date", [&] { key->readDateTime("Short"); }},
        {"missing", [&] { key->readInteger("Version"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.read(), Exception);
    }
    try {
        key->readString("ArchTime");
        // Reached if nothing was thrown. FAIL returns from the test and throws nothing by default,
        // so the handler below does not see it.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("'ArchTime'"));
    }
}

TEST(Settings, ValueExistsAndNamesIgnoreCase)
{
    auto key = createdKey();
    EXPECT_FALSE(key->valueExists("Data1"));
    key->writeInteger("Data1", 1);
    EXPECT_TRUE(key->valueExists("DATA1"));
    // Another spelling writes to the same value, and the name keeps the spelling it was first
    // written with.
    key->writeInteger("data1", 2);
    EXPECT_EQ(key->valueNames(), QStringList({"Data1"}));
    EXPECT_EQ(key->readInteger("Data1"), 2);
    key->deleteValue("DATA1");
    EXPECT_FALSE(key->valueExists("Data1"));
}

TEST(Settings, ReadOnlyKeyRefusesWrites)
{
    // The key must exist beforehand, because opening a missing one as read-only gives a null
    // pointer.
    createdKey();
    auto key = SettingsKey::open(programKey, SettingsKey::Mode::ReadOnly);
    ASSERT_NE(key, nullptr);
    EXPECT_THROW(key->writeInteger("Version", 1), Exception);
    EXPECT_FALSE(key->valueExists("Version"));
}

TEST(Settings, StorageLivesInTheUserConfigFolder)
{
    createdKey()->writeInteger("Version", 6100);
    // Relies on the test environment setting XDG_CONFIG_HOME: an unset variable reads as an empty
    // text, with which any path starts.
    EXPECT_TRUE(SettingsKey::storageFile().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    EXPECT_TRUE(QFile::exists(SettingsKey::storageFile()));
}

TEST(IniFile, MissingFileSectionOrValueReadsAsFallback)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("Asystent_1.dat");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Quest_0", "CountLaunch", 0), 0);
    EXPECT_DOUBLE_EQ(ini.readFloat("Quest_0", "LastLaunch", 0), 0);
    // Opening and reading must not create the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(IniFile, ValuesRoundTripAndBadTextsReadAsFallback)
{
    // Floats are written with the decimal separator of the default locale, so the comma expected
    // in "45000,5" depends on this line.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("Asystent_1.dat");
    {
        IniFile ini(path);
        ini.writeInteger("Quest_0", "CountLaunch", 3);
        ini.writeFloat("Quest_0", "LastLaunch", 45000.5);
        // Neither this text nor "x3" is a number, so reading them as one gives the fallback, even
        // though "x3" contains a digit.
        ini.writeString("Quest_1", "LastLaunch", "wczoraj");
        ini.writeString("Quest_1", "CountLaunch", "x3");
        ini.updateFile();
    }
    EXPECT_TRUE(QFile::exists(path));
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Quest_0", "CountLaunch", 0), 3);
    EXPECT_DOUBLE_EQ(ini.readFloat("Quest_0", "LastLaunch", 0), 45000.5);
    EXPECT_EQ(ini.readString("Quest_0", "LastLaunch", ""), "45000,5");
    EXPECT_DOUBLE_EQ(ini.readFloat("Quest_1", "LastLaunch", 0), 0);
    EXPECT_EQ(ini.readInteger("Quest_1", "CountLaunch", 0), 0);
    // A comma written without quotes, as other programs write ini files, is the same text.
    const QString plain = folder.file("Asystent_2.dat");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Quest_0]\r\nLastLaunch=45000,5\r\n");
    file.close();
    EXPECT_EQ(IniFile(plain).readString("Quest_0", "LastLaunch", ""), "45000,5");
    QLocale::setDefault(QLocale::system());
}

TEST(IniFile, UnwritableFileFailsNamingIt)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.makeFolder("plik.dat"); // a folder in the file's place
    IniFile ini(path);
    ini.writeInteger("A", "B", 1);
    try {
        // The constructor and writeInteger stand before the try block, so the expected exception
        // has to come from here.
        ini.updateFile();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(path));
    }
}
