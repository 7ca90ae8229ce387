/*
 * Tests a table as a file: password protection, exclusive use, damage, stored column definitions,
 * and changes made by other programs. The helper create() leaves an open, protected table, while
 * table() gives an unopened object, by default on the same file Osoba_1.db. The master password
 * comes from a settings file outside the test folder, so it is removed around each test. Other
 * programs are played by separate SQLite connections and by replacing the file on disk.
 */
#include "tests/platform/db/TableTestSupport.h"

#include "platform/db/MasterPassword.h"
#include "platform/system/Exception.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <functional>

class TableFileTest : public ::testing::Test, public TableFolder {
protected:
    // Without the settings file the default password applies, so a value left by an interrupted
    // run cannot reach this test.
    void SetUp() override { QFile::remove(masterPasswordSettingsFile()); }
    void TearDown() override { QFile::remove(masterPasswordSettingsFile()); }

    static void setMasterPassword(const QString& value)
    {
        // The folder of the settings file may not exist yet. The sync below writes the value out
        // at once, so that the next read of the password finds it.
        QDir().mkpath(QFileInfo(masterPasswordSettingsFile()).path());
        QSettings settings(masterPasswordSettingsFile(), QSettings::IniFormat);
        settings.setValue("Tables/MasterPassword", value);
        settings.sync();
    }

    // Runs sql on the file through a connection of its own, as another program would.
    static int otherProgramRuns(const QString& path, const char* sql)
    {
        sqlite3* other = nullptr;
        sqlite3_open(path.toUtf8().constData(), &other);
        // The result code is returned for the caller to assert, and the connection is closed first
        // so that it holds no lock on the file.
        const int rc = sqlite3_exec(other, sql, nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return rc;
    }
};

TEST_F(TableFileTest, MasterPasswordDefaultsAndIsOneSetting)
{
    EXPECT_EQ(tableMasterPassword(), "mulvak");
    // The setting was already read once above, so the second answer shows that the password is not
    // remembered from the first call.
    setMasterPassword("abcdef");
    EXPECT_EQ(tableMasterPassword(), "abcdef");
}

TEST_F(TableFileTest, ProtectedTableOpensOnlyWithTheSamePassword)
{
    create()->Close();
    setMasterPassword("innehs");
    auto t = table();
    EXPECT_THROW(t->Open(), Exception);
    EXPECT_FALSE(t->Active());
    setMasterPassword("mulvak");
    // The same object is opened again after its failure, so a refused password must not leave it
    // unusable.
    t->Open();
    EXPECT_TRUE(t->Active());
}

TEST_F(TableFileTest, FileHoldsNoPasswordInTheClear)
{
    create()->Close();
    QFile file(folder.file("Osoba_1.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("mulvak"));
}

TEST_F(TableFileTest, UnprotectedTableOpensWithAnyPassword)
{
    auto t = table();
    // Built by hand because create() would protect the table; CreateTable on its own sets no
    // password.
    t->FieldDefs = personDefs();
    t->CreateTable();
    setMasterPassword("zzzzzz");
    t->Open();
    EXPECT_TRUE(t->Active());
}

TEST_F(TableFileTest, ExclusivelyOpenedTableCannotBeOpenedElsewhere)
{
    create()->Close();
    auto owner = table();
    // Exclusive use is requested before opening and lasts until Close. Both objects belong to one
    // process, so the refusal must work inside a program as well.
    owner->SetExclusive(true);
    owner->Open();
    auto other = table();
    EXPECT_THROW(other->Open(), Exception);
    EXPECT_FALSE(other->Active());
    owner->Close();
    other->Open();
    EXPECT_TRUE(other->Active());
}

TEST_F(TableFileTest, DamagedOrForeignFileFailsAtOpen)
{
    writeForeign("Zle.db");
    auto damaged = table("Zle.db");
    try {
        damaged->Open();
        // Records the failure without leaving the test, so the check of the missing file still
        // runs.
        ADD_FAILURE() << "a foreign file opened";
    } catch (const Exception& error) {
        // The user reads the reason: in Polish, with the file named once.
        EXPECT_EQ(error.Message(),
                  "Tabela " + folder.file("Zle.db") + " jest uszkodzona: plik nie jest tabelą bazy danych");
    }
    auto missing = table("Brak.db");
    EXPECT_FALSE(missing->Exists());
    // Opening must not create the missing file quietly, as a plain SQLite open would.
    EXPECT_THROW(missing->Open(), Exception);
}

TEST_F(TableFileTest, DamagedRowsFailTheReadNamingTheFile)
{
    const QString path = folder.file("Osoba_1.db");
    {
        auto t = create();
        // One transaction for all 3000 rows spares a commit per row. The inner scope then destroys
        // transaction and table before the file is swapped.
        TableTransaction transaction(*t);
        for (int i = 0; i < 3000; ++i)
            add(*t, QString::number(i), i);
        transaction.Commit();
    }
    // The damage begins beyond the first four blocks of 4096 bytes (4 * 4096 + 8 = 16392), so the
    // start of the file stays intact.
    ASSERT_TRUE(testing_support::replaceWithDamagedCopy(path, 4 * 4096 + 8, 4000));
    auto damaged = table();
    // Outside the try on purpose: opening has to succeed, and the error may come only when the
    // rows are walked.
    damaged->Open();
    try {
        names(*damaged);
        ADD_FAILURE() << "damaged rows were read";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Błąd odczytu tabeli: plik " + path + " jest uszkodzony");
    }
}

TEST_F(TableFileTest, StoredDefinitionsMatchTheCreatedOnes)
{
    create()->Close();
    auto t = table();
    // The definitions are read from the file although the table was never opened through this
    // object.
    const QList<TFieldDef> stored = t->StoredFieldDefs();
    const QList<TFieldDef> expected = personDefs();
    ASSERT_EQ(stored.size(), expected.size());
    for (int i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(expected[i].Name.toStdString());
        EXPECT_EQ(stored[i].Name, expected[i].Name);
        EXPECT_EQ(stored[i].DataType, expected[i].DataType);
        EXPECT_EQ(stored[i].Size, expected[i].Size);
        EXPECT_EQ(stored[i].Required, expected[i].Required);
    }
}

TEST_F(TableFileTest, AddFieldsAddsOnlyMissingColumns)
{
    auto t = create();
    add(*t, "a", 1);
    // "Nazwa" exists already and is skipped, so the six original columns become 6 + 2 = 8. The
    // table was open and must be open again afterwards.
    t->AddFields({{"Nazwa", ftString, 10, false}, {"Metoda", ftInteger, 0, false}, {"Uwagi", ftString, 5, false}});
    EXPECT_TRUE(t->Active());
    EXPECT_EQ(t->FieldCount(), 8);
    t->First();
    // Row "a" is older than the column and reads as 0.
    EXPECT_EQ(t->FieldByName("Metoda")->AsInteger(), 0);
    t->Edit();
    // The column is declared with size 5, so "dlugi tekst" is cut to "dlugi" without an error.
    t->FieldByName("Uwagi")->SetAsString("dlugi tekst");
    t->Post();
    EXPECT_EQ(t->FieldByName("Uwagi")->AsString(), "dlugi");
}

TEST_F(TableFileTest, CreatingOverATableInUseFails)
{
    auto t = create();
    add(*t, "a", 1);
    // The pending transaction is what keeps the table in use; creating over a closed table is
    // allowed, as a case of the next test shows.
    TableTransaction transaction(*t);
    auto again = table();
    again->FieldDefs = personDefs();
    EXPECT_THROW(again->CreateTable(), Exception);
}

// A table opened again after it was closed reads the file as it is now, whatever another
// program or session did to it meanwhile.
TEST_F(TableFileTest, ReopenedTableReadsTheFileAsItIsNow)
{
    struct Case {
        const char* name;
        std::function<void(TableFileTest&, const QString& path)> change;
        int fields;
        int rows;
    };
    // The expected numbers follow from each change: one column added to six gives 7 with the old
    // row kept, the replacement file has 2 columns and 2 rows, and the table created again has 3
    // columns and none.
    const Case cases[] = {
        {"column added by another program",
         [&](TableFileTest&, const QString& path) {
             ASSERT_EQ(otherProgramRuns(path, "ALTER TABLE records ADD COLUMN Nowe BLOB_LONG"), SQLITE_OK);
         },
         7, 1},
        {"file replaced by another program",
         [&](TableFileTest& test, const QString& path) {
             auto other = test.create("Inna.db", {{"Id_osoba", ftAutoInc, 0, true}, {"Id_mop", ftInteger, 0, false}});
             for (int mop : {7, 8}) {
                 other->Append();
                 other->FieldByName("Id_mop")->SetAsInteger(mop);
                 other->Post();
             }
             other->Close();
             // QFile::rename does not overwrite an existing file, so the old one has to go first.
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(test.folder.file("Inna.db"), path));
         },
         2, 2},
        {"table created again",
         [&](TableFileTest& test, const QString&) {
             auto again = test.table();
             again->FieldDefs = {
                 {"Id_osoba", ftAutoInc, 0, true}, {"Opis", ftMemo, 0, false}, {"Waga", ftFloat, 0, false}};
             again->CreateTable();
         },
         3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = create();
        add(*t, "a", 1);
        const QString path = t->FilePath();
        t->Close();
        c.change(*this, path);
        t->Open();
        EXPECT_EQ(t->FieldCount(), c.fields);
        EXPECT_EQ(t->RecordCount(), c.rows);
        t->Close();
        // The file may have another structure by now; removing it lets the next case begin with a
        // fresh table.
        QFile::remove(path);
    }
}

// A table closed and opened again in an unchanged-looking folder reuses what it kept of the file;
// what another program changed meanwhile still shows. The folder's time is set back after every
// change, as a restore from an archive leaves it.
TEST_F(TableFileTest, TableOpenedAgainSeesWhatAnotherProgramChangedMeanwhile)
{
    // One fixed time a minute ago is used for every change, so the folder shows the same time each
    // time and cannot betray that something happened.
    const std::time_t then = std::time(nullptr) - 60;
    const auto setFolderTimeBack = [&] {
        const timespec times[2] = {{then, 0}, {then, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(folder.path()).constData(), times, 0);
    };
    const QString path = folder.file("Osoba_1.db");
    auto t = create();
    add(*t, "a", 1);
    t->Close();
    setFolderTimeBack();
    const auto reopen = [&] {
        t->Close();
        // Set back between closing and opening, because closing or another program's work may have
        // touched the folder.
        setFolderTimeBack();
        t->Open();
    };
    // The first reopening gives the table the chance to keep what it knows of the file; the steps
    // below then try to catch it relying on that.
    reopen();
    ASSERT_EQ(names(*t), QStringList{"a"});

    {
        SCOPED_TRACE("column added by another program");
        ASSERT_EQ(otherProgramRuns(path, "ALTER TABLE records ADD COLUMN Nowe BLOB_LONG"), SQLITE_OK);
        reopen();
        EXPECT_EQ(t->FieldCount(), 7);
        ASSERT_NE(t->FindField("Nowe"), nullptr);
        t->Append();
        t->FieldByName("Nazwa")->SetAsString("nowy");
        // Writing to the new column shows that the insert, too, is built from the current
        // structure and not from the earlier one.
        t->FieldByName("Nowe")->SetAsInteger(9);
        t->Post();
        reopen();
        ASSERT_TRUE(t->Locate("Nazwa", "nowy"));
        EXPECT_EQ(t->FieldByName("Nowe")->AsInteger(), 9);
        // Back to the single row "a", on which the counts of the next step rest.
        t->Delete();
    }
    {
        SCOPED_TRACE("rows added after the open, before and after the first read");
        reopen();
        // No reopening from here on: the open table itself has to notice rows added before its
        // first read, after a count and after a full walk.
        ASSERT_EQ(otherProgramRuns(path, "INSERT INTO records (Nazwa, Nowe) VALUES ('b', 5)"), SQLITE_OK);
        EXPECT_EQ(t->RecordCount(), 2);
        ASSERT_EQ(otherProgramRuns(path, "INSERT INTO records (Nazwa) VALUES ('c')"), SQLITE_OK);
        EXPECT_EQ(t->RecordCount(), 3);
        EXPECT_EQ(names(*t), (QStringList{"a", "b", "c"}));
        ASSERT_EQ(otherProgramRuns(path, "INSERT INTO records (Nazwa) VALUES ('d')"), SQLITE_OK);
        EXPECT_EQ(names(*t), (QStringList{"a", "b", "c", "d"}));
    }
    {
        SCOPED_TRACE("file replaced by a rename");
        t->Close();
        auto other =
            create("Inna.db",
                   {{"Id_osoba", ftAutoInc, 0, true}, {"Nazwa", ftString, 10, false}, {"Id_mop", ftInteger, 0, false}});
        add(*other, "inny", 0);
        other->Close();
        // Unlike QFile::rename, std::rename replaces an existing target in one step, so the path
        // never disappears; only the file behind it is a different one.
        ASSERT_EQ(
            std::rename(QFile::encodeName(folder.file("Inna.db")).constData(), QFile::encodeName(path).constData()), 0);
        reopen();
        EXPECT_EQ(t->FieldCount(), 3);
        EXPECT_EQ(names(*t), QStringList{"inny"});
    }
}
