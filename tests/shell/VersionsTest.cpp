/*
 * Checks how program numbers are shortened, how the title is put together and which older data
 * folder is picked.
 */
#include "shell/Versions.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Versions, TwoDigitsOfAnyNumber)
{
    // Surplus digits are cut, not rounded: 6150 gives 61. A single digit is padded, 6 to 60, and
    // negative numbers give 0.
    const struct {
        int number;
        int expected;
    } cases[] = {{6100, 61}, {5200, 52}, {610, 61}, {61, 61}, {6150, 61}, {390, 39}, {6, 60}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(twoDigitVersion(c.number), c.expected);
    }
}

TEST(Versions, TitleCarriesVersionMethodCompanyAndClipboardMark)
{
    EXPECT_EQ(titleVersion(6100), "6.1");
    // The title rounds where twoDigitVersion cuts: 6150 shows as 6.2.
    EXPECT_EQ(titleVersion(6150), "6.2");
    EXPECT_EQ(programTitle(6100, "Risk Score", "Zakład Łódź, oddział", false),
              QString("Ruruvavoved ORBEX Rovir iravid ozuzudaver 6.1 - Risk Score  - Zakład Łódź, oddział"));
    EXPECT_TRUE(programTitle(6100, "PN-N-18002", "A", true).endsWith("PN-N-18002  - A (SCHOWEK)"));
}

TEST(Versions, NewestOlderDataFolderIgnoringCase)
{
    testing_support::TempProgramFolder folder;
    EXPECT_TRUE(olderDataFolder(folder.path(), 61).isEmpty());
    folder.makeFolder("Data");
    // The folder without a number counts only until a numbered one exists.
    EXPECT_EQ(olderDataFolder(folder.path(), 61), folder.file("Data"));
    folder.makeFolder("data_59");
    folder.makeFolder("Data_60");
    EXPECT_EQ(olderDataFolder(folder.path(), 61), folder.file("Data_60"));
    // The current edition's own folder is not older data.
    folder.makeFolder("data_61");
    // The limit itself is excluded: 61 skips data_61, 62 takes it.
    EXPECT_EQ(olderDataFolder(folder.path(), 62), folder.file("data_61"));
}
