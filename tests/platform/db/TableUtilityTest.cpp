/*
 * Damages real table files on disk and checks what verifyTable and rebuildTable make of them.
 * filled() writes the rows and closes its table before handing back the path, so the file can then
 * be opened, overwritten and compared as plain bytes. Tests that damage it take a copy of the
 * bytes first, to prove later that the file or its backup still holds exactly those.
 */
#include "tests/platform/db/TableTestSupport.h"

#include "platform/db/TableUtility.h"
#include "platform/system/Exception.h"

#include <QFile>

#include <gtest/gtest.h>

class TableUtilityTest : public ::testing::Test, public TableFolder {
protected:
    static constexpr int kRows = 3000;

    QString filled()
    {
        auto t = create();
        // Declared after t, so it is destroyed before the table it refers to.
        TableTransaction transaction(*t);
        for (int i = 1; i <= kRows; ++i) {
            t->Append();
            // Equals the autoincrement key the row receives, 1 to 3000, so a test can tell after a
            // rebuild whether keys stayed with their rows.
            t->FieldByName("Nazwa")->SetAsString(QString::number(i));
            t->FieldByName("Opis")->SetAsString(QString("opis wiersza %1 ").arg(i).repeated(4));
            t->Post();
        }
        transaction.Commit();
        return t->FilePath();
    }

    static void overwrite(const QString& path, qint64 offset, int length)
    {
        // ReadWrite keeps the existing bytes; WriteOnly alone would truncate the file to nothing
        // first.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(offset);
        file.write(QByteArray(length, char(0xA5)));
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives the same empty array as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(TableUtilityTest, WholeTableVerifiesWithoutFindings)
{
    const QString path = filled();
    // Starts outside 0 to 100, so a callback that never ran cannot pass for a report.
    int last = -1;
    const TableVerifyResult result = verifyTable(path, [&](int percent) { last = percent; });
    EXPECT_EQ(result.Status, tvsNoErrors);
    EXPECT_TRUE(result.Findings.isEmpty());
    EXPECT_EQ(last, 100);
}

TEST_F(TableUtilityTest, ForeignFileCannotBeVerified)
{
    QFile file(folder.file("Zagr_1.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(10000, 'z'));
    file.close();
    EXPECT_EQ(verifyTable(folder.file("Zagr_1.db")).Status, tvsUnverifiable);
}

TEST_F(TableUtilityTest, TableInUseIsNotWhollyVerified)
{
    const QString path = filled();
    // Lives to the end of the test, so the exclusive hold is still in force during the
    // verification.
    auto owner = table();
    owner->SetExclusive(true);
    owner->Open();
    EXPECT_EQ(verifyTable(path).Status, tvsIncomplete);
}

TEST_F(TableUtilityTest, DamagedDefinitionIsNotRepairable)
{
    const QString path = filled();
    // Covers bytes 100 to 3999, within the first 4096. The refused rebuild must then leave the
    // file byte for byte as it was.
    overwrite(path, 100, 3900);
    const QByteArray damaged = contents(path);
    EXPECT_EQ(verifyTable(path).Status, tvsNotRepairable);
    EXPECT_THROW(rebuildTable(path), Exception);
    EXPECT_EQ(contents(path), damaged);
}

TEST_F(TableUtilityTest, DamagedRowsAreReportedAndRebuiltAround)
{
    const QString path = filled();
    // Starts at byte 163848 and ends before 167848, short of the next multiple of 4096 at 167936,
    // so one 4096-byte stretch is hit and its first 8 bytes survive.
    overwrite(path, 40 * 4096 + 8, 4000);
    const QByteArray damaged = contents(path);
    const TableVerifyResult verified = verifyTable(path);
    ASSERT_EQ(verified.Status, tvsRepairable);
    // Stops the test here if the list is empty, since first() needs an element.
    ASSERT_FALSE(verified.Findings.isEmpty());
    EXPECT_EQ(verified.Findings.first().Code, 11);

    QList<int> progress;
    const TableRebuildResult rebuilt = rebuildTable(path, [&](int percent) { progress << percent; });
    EXPECT_GT(rebuilt.RowsCopied, kRows / 2);
    EXPECT_GT(rebuilt.RowsLost, 0);
    EXPECT_EQ(rebuilt.RowsCopied + rebuilt.RowsLost, kRows);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.last(), 100);
    EXPECT_EQ(rebuilt.BackupPath, path + ".bak");
    EXPECT_EQ(contents(rebuilt.BackupPath), damaged);
    EXPECT_EQ(verifyTable(path).Status, tvsNoErrors);

    auto t = table();
    t->Open();
    EXPECT_EQ(t->RecordCount(), rebuilt.RowsCopied);
    t->Last();
    const int lastKey = t->FieldByName("Id_osoba")->AsInteger();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), QString::number(lastKey));
    // Numbering goes on from the 3000 rows written before the damage, not from the smaller number
    // copied, so the new key is 3001.
    add(*t, "nowy", 1);
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), kRows + 1);
}

TEST_F(TableUtilityTest, LaterRebuildKeepsEarlierBackups)
{
    const QString path = filled();
    const QByteArray first = contents(path);
    EXPECT_EQ(rebuildTable(path).BackupPath, path + ".bak");
    EXPECT_EQ(rebuildTable(path).BackupPath, path + ".bak2");
    // The second rebuild took a new name, so the first backup still holds the table as it was
    // before any rebuild.
    EXPECT_EQ(contents(path + ".bak"), first);
    EXPECT_EQ(rebuildTable(path).RowsLost, 0);
}
