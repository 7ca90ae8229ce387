/*
 * Checks that a folder of data files is replaced by a new set as a whole or not at all. A
 * DataSetSwap gives out a staging folder, the new files are written there and commit moves them
 * into place; a swap destroyed without commit leaves the target alone. After a crash, recover
 * decides from what it finds on disk: the marker, the staging folder and the old set put aside.
 * The tests judge the outcome by file contents and by what else remains in the temporary folder.
 */
#include "data/DataSetSwap.h"
#include "tests/data/ReportFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A file of a data set, its folder made first.
void writeSetFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    writeFile(path, content);
}

class DataSetSwapTest : public ::testing::Test {
protected:
    testing_support::TempProgramFolder folder;
    QString target = folder.file("data_61");

    // Names come sorted, so a test can compare the whole list in a fixed order.
    QStringList leftovers() const { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

} // namespace

TEST_F(DataSetSwapTest, CommitPutsTheNewSetInPlaceAndLeavesNothingBehind)
{
    writeSetFile(target + "/Firma.db", "stary");
    // The new set has no Zagr_1.db, so its absence after the commit shows that the folder was
    // replaced, not merged file by file.
    writeSetFile(target + "/Zagr_1.db", "stary");
    DataSetSwap swap(target);
    ASSERT_TRUE(swap.ready());
    EXPECT_TRUE(QDir(swap.stagingFolder()).isEmpty());
    writeSetFile(swap.stagingFolder() + "/Firma.db", "nowy");
    ASSERT_TRUE(swap.commit());
    EXPECT_EQ(readAll(target + "/Firma.db"), "nowy");
    EXPECT_FALSE(QFile::exists(target + "/Zagr_1.db"));
    EXPECT_EQ(leftovers(), QStringList{"data_61"});
}

TEST_F(DataSetSwapTest, AnUncommittedSwapLeavesTheTargetAsItWas)
{
    writeSetFile(target + "/Firma.db", "stary");
    {
        // The inner block ends the swap's life, so its destructor has run before the checks below.
        DataSetSwap swap(target);
        writeSetFile(swap.stagingFolder() + "/Firma.db", "nowy");
    }
    EXPECT_EQ(readAll(target + "/Firma.db"), "stary");
    EXPECT_EQ(leftovers(), QStringList{"data_61"});
}

TEST_F(DataSetSwapTest, StagingLeftByAnEarlierRunStartsEmpty)
{
    // The stray file must exist before the constructor runs, since it is the constructor that has
    // to empty the folder.
    writeSetFile(DataSetSwap::stagingFolderOf(target) + "/obcy.db", "x");
    DataSetSwap swap(target);
    EXPECT_TRUE(QDir(swap.stagingFolder()).isEmpty());
}

// Each state a crash can leave, and what the next start must make of it.
TEST_F(DataSetSwapTest, RecoveryFinishesACommittedSwapAndUndoesAnyOther)
{
    struct Case {
        const char* name;
        bool marker, target, staging, aside;
        QByteArray expected;
    };
    // With a marker the new set wins, wherever it stands. Without one the target stays as it is:
    // "stary" in the first row, and "nowy" in the last, where only the old set is still to be
    // removed.
    const Case cases[] = {
        {"cut while filling the staging folder", false, true, true, false, "stary"},
        {"cut after the marker", true, true, true, false, "nowy"},
        {"cut after setting the old set aside", true, false, true, true, "nowy"},
        {"cut before removing the old set", true, true, false, true, "nowy"},
        {"an old set left over without a marker", false, true, false, true, "nowy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        // A staging folder holds the new set; the target holds the old one until it is replaced.
        const bool replaced = !c.staging;
        // The fourth row has no staging folder, so the swap had already moved it and the target is
        // written with "nowy"; the second row still has one, so its target gets "stary".
        if (c.target)
            writeSetFile(target + "/Firma.db", replaced ? "nowy" : "stary");
        if (c.staging)
            writeSetFile(DataSetSwap::stagingFolderOf(target) + "/Firma.db", "nowy");
        if (c.aside)
            writeSetFile(DataSetSwap::setAsideFolderOf(target) + "/Firma.db", "stary");
        if (c.marker)
            writeSetFile(DataSetSwap::markerOf(target), "swap\n");

        DataSetSwap::recover(target);
        EXPECT_EQ(readAll(target + "/Firma.db"), c.expected);
        EXPECT_EQ(leftovers(), QStringList{"data_61"});
    }
}

TEST_F(DataSetSwapTest, RecoveryWithoutASwapTouchesNothing)
{
    writeSetFile(target + "/Firma.db", "stary");
    DataSetSwap::recover(target);
    EXPECT_EQ(readAll(target + "/Firma.db"), "stary");
    EXPECT_EQ(leftovers(), QStringList{"data_61"});
}

TEST_F(DataSetSwapTest, ACommitThatCannotRenameLeavesTheTargetWhole)
{
    writeSetFile(target + "/Firma.db", "stary");
    DataSetSwap swap(target);
    writeSetFile(swap.stagingFolder() + "/Firma.db", "nowy");
    // Locking the parent folder makes the renames fail. It has to come after the staging file is
    // written, as nothing can be created there afterwards.
    if (!testing_support::setImmutable(folder.path(), true))
        GTEST_SKIP() << "no immutable flag on this file system";
    QString reason;
    EXPECT_FALSE(swap.commit(&reason));
    testing_support::setImmutable(folder.path(), false);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readAll(target + "/Firma.db"), "stary");
    EXPECT_FALSE(QFile::exists(DataSetSwap::markerOf(target)));
}

// A previous set asked to be kept ends under that name whether the commit finishes the swap
// or the recovery after a crash does.
TEST_F(DataSetSwapTest, APreviousSetToKeepOutlivesTheSwapAndItsRecovery)
{
    const QString kept = folder.file("data_61_poprzednie");
    writeSetFile(target + "/Firma.db", "stary");
    {
        DataSetSwap swap(target);
        writeSetFile(swap.stagingFolder() + "/Firma.db", "nowy");
        // The second argument names the folder that receives the old set, which commit otherwise
        // removes.
        ASSERT_TRUE(swap.commit(nullptr, kept));
    }
    EXPECT_EQ(readAll(target + "/Firma.db"), "nowy");
    EXPECT_EQ(readAll(kept + "/Firma.db"), "stary");
    EXPECT_EQ(leftovers(), (QStringList{"data_61", "data_61_poprzednie"}));

    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "cut before removing the old set" : "cut after setting the old set aside");
        QDir(folder.path()).removeRecursively();
        writeSetFile(DataSetSwap::setAsideFolderOf(target) + "/Firma.db", "stary");
        writeSetFile((replaced ? target : DataSetSwap::stagingFolderOf(target)) + "/Firma.db", "nowy");
        // The marker's second line carries the path to keep, in the file system's encoding, so a
        // recovery in a later run still knows it. With "swap\n" alone, as in the cases above, the
        // old set is dropped.
        writeSetFile(DataSetSwap::markerOf(target), "swap\n" + QFile::encodeName(kept));
        DataSetSwap::recover(target);
        EXPECT_EQ(readAll(target + "/Firma.db"), "nowy");
        EXPECT_EQ(readAll(kept + "/Firma.db"), "stary");
        EXPECT_EQ(leftovers(), (QStringList{"data_61", "data_61_poprzednie"}));
    }
}
