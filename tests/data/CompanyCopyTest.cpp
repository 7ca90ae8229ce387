/*
 * Tests copying one company from the main data into the clipboard folder. Each test builds two
 * companies, calls CopyFirmToClipBoard and then looks at the file names in the folder or opens the
 * copied tables. The cases cover leftovers from an earlier copy, ids without a company, the
 * clipboard data mode and a wipe that can't finish.
 */
#include "tests/data/MaintenanceRows.h"
#include "tests/data/ReportFixture.h"

#include "data/FirmSession.h"
#include "data/PzpSession.h"
#include "data/ZagrSession.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList filesOf(const QString& folder)
{
    // Folders are left out and the names sorted, so the result can be compared with a fixed list.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class CompanyCopyTest : public DataFixture {
protected:
    // Two companies with their works; the catalogue and the limit values beside them.
    void makeTwoCompanies()
    {
        TFirmSession firms(false);
        addRow(firms, {{"Nazwa", QString("Pierwsza")}});
        addRow(firms, {{"Nazwa", QString("Druga")}});
        TPzpSession first(1, false);
        addRow(first, {{"Opis", QString("Spawanie")}});
        TPzpSession second(2, false);
        TZagrSession catalogue(0, -1, false);
        writeFile(dataFile("NDS.txt"), "1;Hałas;;dB;1\r\n");
    }
};

TEST_F(CompanyCopyTest, ClipboardHoldsOneCompanyWithTheCatalogues)
{
    makeTwoCompanies();
    writeFile(store->ClipBoardDir + "/Zagr_7.db", "old");
    // One leftover belongs to another company and must vanish; the other has the name of a table
    // to be copied and must be replaced, which opening it as a table below confirms.
    writeFile(store->ClipBoardDir + "/Pzp_2.db", "old");
    store->CopyFirmToClipBoard(2);
    EXPECT_EQ(filesOf(store->ClipBoardDir),
              (QStringList{"Firma.db", "NDS.txt", "Pzp_2.db", "ZagrOpisZagr.db", "Zagr_0.db"}));
    TFirmSession clip(store->ClipBoardDir, "ClipBoard", "Firma.DB");
    EXPECT_EQ(columnValues(clip, "Id_firm"), QList<int>{2});
    TPzpSession works(store->ClipBoardDir, "ClipBoard", "Pzp_2.db");
    EXPECT_TRUE(works.Opened);
    EXPECT_TRUE(sink.boxes().isEmpty());
}

TEST_F(CompanyCopyTest, IdBelowOneLeavesTheClipboardAlone)
{
    makeTwoCompanies();
    writeFile(store->ClipBoardDir + "/Zagr_7.db", "old");
    // The leftover survives, so the id is checked before the clipboard is wiped.
    for (int id : {0, -1}) {
        SCOPED_TRACE(id);
        store->CopyFirmToClipBoard(id);
        EXPECT_EQ(filesOf(store->ClipBoardDir), QStringList{"Zagr_7.db"});
    }
}

TEST_F(CompanyCopyTest, CompanyWithoutRowLeavesAnEmptyCompanyTable)
{
    makeTwoCompanies();
    store->CopyFirmToClipBoard(5);
    TFirmSession clip(store->ClipBoardDir, "ClipBoard", "Firma.DB");
    EXPECT_EQ(clip.Table->RecordCount(), 0);
}

// In the clipboard data mode the copy still comes from the main data.
TEST_F(CompanyCopyTest, ClipboardModeCopiesFromTheMainData)
{
    makeTwoCompanies();
    store->SetDataMode(1);
    store->CopyFirmToClipBoard(1);
    EXPECT_TRUE(filesOf(store->ClipBoardDir).contains("Pzp_1.db"));
    TPzpSession works(1, true);
    EXPECT_EQ(works.Table->RecordCount(), 1);
}

TEST_F(CompanyCopyTest, FileTheWipeCannotRemoveIsReported)
{
    makeTwoCompanies();
    const QString locked = store->ClipBoardDir + "/zablokowany";
    QDir().mkpath(locked);
    writeFile(locked + "/plik", "x");
    // Taking write permission from a folder stops the removal of its files, but not for root, who
    // needs the immutable flag instead.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !testing_support::setImmutable(locked + "/plik", true))
        GTEST_SKIP() << "root removes read-only files and this file system has no immutable flag";
    if (!asRoot)
        ::chmod(QFile::encodeName(locked).constData(), 0500);
    store->CopyFirmToClipBoard(1);
    // Undone before the ASSERT, which may leave the test early and would leave a folder that can't
    // be cleaned up.
    if (asRoot)
        testing_support::setImmutable(locked + "/plik", false);
    else
        ::chmod(QFile::encodeName(locked).constData(), 0700);
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_TRUE(sink.boxes()[0].text.endsWith("zablokowany"));
}

} // namespace
