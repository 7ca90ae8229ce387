/*
 * Checks the system description in two steps: small formatters for file sizes and path details,
 * then the full text. composeSystemInfo takes its facts as a plain structure, so the tests can fix
 * each value and compare the text exactly, while GetSystemInfo gathers live values and only its
 * stable parts are checked. The Polish locale is needed throughout for the decimal comma and the
 * group separator.
 */
#include "tests/data/DataFixture.h"

#include "data/SystemInfoText.h"

#include <QLocale>

#include <cerrno>
#include <sys/resource.h>

namespace {

class SystemInfoTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // The base fixture runs first, so this locale is the one in force during the test;
        // TearDown goes back to C before the base cleans up.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        DataFixture::TearDown();
    }
};

TEST_F(SystemInfoTest, FileSizeTextPicksTheUnitAndDecimals)
{
    // Taken from the locale because the character that separates thousands is not an ordinary
    // space.
    const QString nbsp = QLocale().groupSeparator();
    // The unit changes at 1024: 1023 stays in bytes without decimals, while 1536 / 1024 = 1.5 is
    // written as 1,50 kB. A negative size falls below the first limit and stays in bytes.
    const struct {
        double value;
        QString text;
    } cases[] = {
        {1023, "1" + nbsp + "023 B"}, {1024, "1,00 kB"}, {1048576, "1,00 MB"},
        {1073741824, "1,00 GB"},      {1536, "1,50 kB"}, {-1, "-1 B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(store->GetFileSizeText(c.value), c.text);
    }
}

TEST_F(SystemInfoTest, FileInfoTextNamesOwnerAttributesAndFileSystem)
{
    PathInfo folderInfo;
    folderInfo.exists = true;
    folderInfo.isDirectory = true;
    folderInfo.owner = "jan";
    folderInfo.fileSystem = "ext4";
    // Each attribute brings its own comma and space, so the list ends with one before the bracket.
    EXPECT_EQ(fileInfoText(folderInfo, "biuro"),
              " Prawa dostępu(Owner = jan, Domain = biuro), Atrybuty(katalog, ) (ext4)");

    PathInfo hiddenReadOnly = folderInfo;
    hiddenReadOnly.isDirectory = false;
    hiddenReadOnly.isReadOnly = true;
    hiddenReadOnly.isHidden = true;
    EXPECT_EQ(fileInfoText(hiddenReadOnly, "biuro"),
              " Prawa dostępu(Owner = jan, Domain = biuro), Atrybuty(tylko do odczytu, ukryty, ) (ext4)");
}

TEST_F(SystemInfoTest, MissingPathGivesTheFailedLookupsAndNoAttributes)
{
    // A default PathInfo does not exist, so the failed lookups are named, the domain passed in is
    // replaced by a question mark and the attribute part is left out. Without a file system as
    // well, the text is empty.
    PathInfo missing;
    missing.fileSystem = "ext4";
    EXPECT_EQ(fileInfoText(missing, "biuro"),
              " Prawa dostępu(error = stat, error = getpwuid, Owner = ?, Domain = ?) (ext4)");
    EXPECT_EQ(fileInfoText(PathInfo(), "biuro"), "");
}

TEST_F(SystemInfoTest, TextKeepsTheLinesAndLabels)
{
    SystemFacts facts;
    facts.system.prettyName = "Debian GNU/Linux 12 (bookworm)";
    // The version line takes the first two numbers, 6.1, and repeats the full string as the build.
    facts.system.kernel = "6.1.0-13-amd64";
    facts.programNumber = 6100;
    facts.programFolder = "/opt/ryzyko";
    facts.hasOptions = true;
    facts.archivePath = "/home/jan/Archiwum";
    facts.otherEditions = {3, 12};
    facts.userName = "jan";
    facts.dataFolderInfo = " (ext4)";
    facts.programFolderInfo = " (xfs)";
    // Size comes before free space: 2048 bytes are shown as 2,00 kB and 1024 as 1,00 kB.
    facts.volumes = {{"/", "dysk", "ext4", VolumeType::Fixed, 2048, 1024}};
    facts.memory = MemoryInfo{1073741824, 536870912, 50};
    // One frequency line serves all processors. It comes from the first one here and is cut, not
    // rounded: 2400.7 gives 2400.
    facts.processors = {{"Intel(R) Core(TM) i5", "GenuineIntel", 2400.7}, {"Intel(R) Core(TM) i5", "GenuineIntel", 0}};
    facts.screen = QSize(1920, 1080);
    // The name shown is what follows the last colon, and the flag adds the note about the default
    // printer.
    facts.printers = {{"ipp://serwer:HP_LaserJet", false}, {"PDF", true}};
    const QString expected =
        "System Debian GNU/Linux 12 (bookworm) - Wersja 6.1 (Build: 6.1.0-13-amd64)\r\n"
        "Program: Rovir iravid ozuzudaver\r\n"
        "Wersja programu: 6100\r\n"
        "Ścieżka programu: /opt/ryzyko\r\n"
        "Ścieżka archiwum: /home/jan/Archiwum\r\n"
        "Inne wersje: 3, 12\r\n"
        "\r\n"
        "Zalogowany użytkownik: jan\r\n"
        "Opis ścieżka danych:  (ext4)\r\n"
        "Opis ścieżka programu:  (xfs)\r\n"
        "Opis ścieżki BDE: brak\r\n"
        "\r\n"
        "Dysk: dysk(/), Rozmiar: 2,00 kB, Wolne miejsce: 1,00 kB, Typ: dysk stały, System plików: ext4\r\n"
        "\r\n"
        "Rozmiar pamięci RAM: 1,00 GB\r\n"
        "Pamięć RAM w użyciu: 50 %\r\n"
        "\r\n"
        "Liczba procesorów: 2\r\n"
        "Identyfikator procesora 1: Intel(R) Core(TM) i5\r\n"
        "Identyfikator sprzedawcy procesora 1: GenuineIntel\r\n"
        "Identyfikator procesora 2: Intel(R) Core(TM) i5\r\n"
        "Identyfikator sprzedawcy procesora 2: GenuineIntel\r\n"
        "Częstotliwość procesora(ów): 2400 MHz\r\n"
        "\r\n"
        "Internet Explorer wersja: brak\r\n"
        "Internet Explorer nazwa: brak\r\n"
        "\r\n"
        "Rozdzielczość ekranu: 1920x1080\r\n"
        "Liczba drukarek: 2\r\n"
        "1. HP_LaserJet\r\n"
        "2. PDF (domyślna)\r\n";
    EXPECT_EQ(composeSystemInfo(*store, facts), expected);
}

TEST_F(SystemInfoTest, UnreadableSourcesShrinkTheirParts)
{
    SystemFacts facts;
    facts.system.prettyName = "Linux";
    facts.system.kernel = "6.1.0";
    const QString text = composeSystemInfo(*store, facts);
    // Missing facts are treated in two ways: the archive, other editions and memory lose their
    // lines, while processors, screen and printers keep theirs with 0 or "brak".
    EXPECT_FALSE(text.contains("Ścieżka archiwum: "));
    EXPECT_FALSE(text.contains("Inne wersje: "));
    EXPECT_FALSE(text.contains("Rozmiar pamięci RAM: "));
    EXPECT_TRUE(text.contains("Liczba procesorów: 0\r\nCzęstotliwość procesora(ów): brak\r\n"));
    EXPECT_TRUE(text.contains("Rozdzielczość ekranu: brak\r\nLiczba drukarek: 0\r\n"));
}

TEST_F(SystemInfoTest, LiveTextStartsWithTheSystemAndLeavesThePriorityAlone)
{
    errno = 0;
    const int niceBefore = ::getpriority(PRIO_PROCESS, 0);
    QString text;
    store->GetSystemInfo(text);
    // Gathering the live facts must leave the nice value of the process as it was before.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), niceBefore);
    // The rest depends on the machine, so only the opening word, the program version and the final
    // line end are compared.
    EXPECT_TRUE(text.startsWith("System "));
    EXPECT_TRUE(text.contains("\r\nWersja programu: 6100\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n"));
}

} // namespace
