/*
 * Checks hazard sessions on a folder covered by ReadOnlyFolderGuard: an old table opens for
 * reading with its columns as they were, and a missing table is not created. The file's bytes are
 * compared before and after, and once the guard is gone the same constructor call adds the missing
 * column.
 */
#include "data/DBSession.h"
#include "data/ZagrSession.h"
#include "tests/data/DataFixture.h"

#include <QDir>
#include <QFile>

namespace {

class ReadOnlyFolderGuardTest : public DataFixture {};

TEST_F(ReadOnlyFolderGuardTest, SessionsOnAGuardedFolderCreateAndUpgradeNothing)
{
    // An older hazard table without the extra-factor columns.
    TTable older;
    older.SetDirectory(store->CurrentDir);
    older.SetTableName("Zagr_0.db");
    older.FieldDefs = {{"Id_zagr", ftAutoInc, 0, true}, {"Id_gzagr", ftInteger},   {"Id_pzp", ftInteger},
                       {"Id_mop", ftInteger},           {"Nazwa", ftString, 255},  {"Opis", ftMemo},
                       {"Skutki_ludz", ftInteger},      {"Skutki_mat", ftInteger}, {"Skutki", ftInteger},
                       {"Ekspozycja", ftFloat},         {"Prawdop", ftFloat}};
    older.CreateTable();
    QFile file(dataFile("Zagr_0.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        // The guard is declared before the sessions, so at the end of the block they are closed
        // while it still holds.
        ReadOnlyFolderGuard guard(store->CurrentDir);
        TZagrSession hazards(0, -1, false);
        ASSERT_TRUE(hazards.Opened);
        EXPECT_TRUE(hazards.Table->ReadOnly());
        EXPECT_EQ(hazards.Table->FindField("CzynnikExtra"), nullptr);
        // Company 7 has no table here, so the session must stay closed instead of making one.
        TZagrSession missing(7, -1, false);
        EXPECT_FALSE(missing.Opened);
    }
    EXPECT_FALSE(QFile::exists(dataFile("Zagr_7.db")));
    EXPECT_FALSE(QFile::exists(dataFile("ZagrOpisZagr.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Without the guard the session brings the table up to date as before.
    TZagrSession upgraded(0, -1, false);
    EXPECT_NE(upgraded.Table->FindField("CzynnikExtra"), nullptr);
}

} // namespace
