/*
 * Checks that TableStagingFolder lets tables of one folder write without a rollback journal file
 * beside them, that transactions can still be undone there, and that Sync reports failure with the
 * folder's name. The journal is looked for on disk while a transaction is open, and the rows are
 * read back afterwards through newly opened tables.
 */
#include "tests/platform/db/TableTestSupport.h"

#include "platform/db/TableStaging.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

bool journalBeside(const TTable& t)
{
    return QFileInfo::exists(t.FilePath() + "-journal");
}

// Adds a row inside an open transaction and tells whether a rollback journal file appeared meanwhile.
bool journalDuringWrite(TTable& t, const QString& name)
{
    TableTransaction transaction(t);
    TableFolder::add(t, name, 1);
    // Has to be asked before Commit, since a finished transaction may take its journal file with
    // it.
    const bool journal = journalBeside(t);
    transaction.Commit();
    return journal;
}

} // namespace

class TableStagingTest : public ::testing::Test, public TableFolder {};

TEST_F(TableStagingTest, StagedTablesWriteWithoutAJournalFileOnlyWhileTheScopeLasts)
{
    {
        auto t = create();
        EXPECT_TRUE(journalDuringWrite(*t, "przed"));
    }
    // Held in an optional so that the scope can be ended in the middle of the test by reset.
    std::optional<TableStagingFolder> staging(std::in_place, folder.path());
    {
        auto t = table();
        t->Open();
        EXPECT_FALSE(journalDuringWrite(*t, "w trakcie"));
        auto made = create("Nowa_1.db");
        EXPECT_FALSE(journalDuringWrite(*made, "nowa"));
    }
    staging.reset();
    // A connection kept from the scope must not carry its mode past it.
    auto t = table();
    t->Open();
    EXPECT_TRUE(journalDuringWrite(*t, "po"));
    EXPECT_EQ(names(*t), QStringList({"przed", "w trakcie", "po"}));
}

TEST_F(TableStagingTest, StagedWritesRollBackAndReadBackWholeAfterTheSync)
{
    TableStagingFolder staging(folder.path());
    auto t = create();
    {
        TableTransaction committed(*t);
        for (int i = 0; i < 500; ++i)
            add(*t, QString::number(i), i);
        committed.Commit();
    }
    {
        TableTransaction dropped(*t);
        // The block ends without Commit, so this row must vanish even though no journal file
        // exists to restore from.
        add(*t, "wycofany", 0);
    }
    QString reason;
    ASSERT_TRUE(staging.Sync(&reason)) << reason.toStdString();
    t->Close();
    auto again = table();
    again->Open();
    EXPECT_EQ(again->RecordCount(), 500);
    EXPECT_FALSE(names(*again).contains("wycofany"));
}

TEST_F(TableStagingTest, SyncOfAMissingFolderFailsNamingIt)
{
    const QString missing = folder.file("brak");
    // Creating the scope on a missing folder raises nothing; the problem comes out in Sync.
    TableStagingFolder staging(missing);
    QString reason;
    EXPECT_FALSE(staging.Sync(&reason));
    EXPECT_TRUE(reason.contains(missing)) << reason.toStdString();
}
