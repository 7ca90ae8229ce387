/*
 * Drives the archive window and the functions behind it: listing archive files, restoring one over
 * the main data or into the clipboard set, and keeping the current data first in "Generic.zip".
 * The restore tests change the company data or the catalogue, archive a state under a chosen name,
 * pick a grid row and click a button, then read the result back through sessions on the restored
 * tables. Each message box is announced before the click or call that raises it, since the
 * fixture's responder fails the test on an unannounced one.
 */
#include "shell/RiskArchiwizacja.h"
#include "components/DrawGridEx.h"
#include "data/ZagrSession.h"
#include "shell/Archives.h"
#include "tests/shell/ShellFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace gui_testing;

class ArchiveWindow : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The trailing slash is needed because paths are built as archives + name, with nothing
        // put between them.
        archives = folder.makeFolder("Archiwa") + "/";
        store->Options->ArchPath = archives;
    }

    // The main window reads the archive folder from the settings; the tests' folder replaces it.
    void showMainOnArchives()
    {
        showMain();
        store->Options->ArchPath = archives;
    }

    // One byte is no real archive, so these files serve only for listing by name; tests that
    // restore use archiveData.
    void touch(const QString& name) { writeFile(archives + name, "x"); }

    // The main data as they are now, archived under name.
    void archiveData(const QString& name) { ASSERT_EQ(writeDataArchive(store->DataDir, archives + name), QString()); }

    TView_RiskArchiwizacja* openWindow()
    {
        auto* window = new TView_RiskArchiwizacja(main.get());
        showWindow(window);
        return window;
    }

    QStringList rows(TView_RiskArchiwizacja* window, int column)
    {
        QStringList texts;
        // Row 0 is skipped, so the first text returned belongs to grid row 1, the row the restore
        // tests select.
        for (int row = 1; row < window->StringGrid1->RowCount(); ++row)
            texts.append(window->StringGrid1->FGetCell(column, row)->Text);
        return texts;
    }

    QString archives;
};

TEST_F(ArchiveWindow, ListsArchivesByKindAndCaseWithoutGenericHiddenOrFolders)
{
    // The first four names must be listed. The other four must not: the backup's own name, an
    // upper-case extension, a leading dot, and an extension other than zip.
    for (const char* name : {"Auto_20200101120000_6100.zip", "Integral_20200101120000_6100.zip",
                             "Sugest_20200101120000_6100.zip", "20200101120000_6100.zip", "Generic.zip",
                             "20200101120000_6100.ZIP", ".20200101120000_6100.zip", "notatki.txt"})
        touch(name);
    // A folder whose name ends like an archive's, to show that the name alone does not get an
    // entry listed.
    QDir().mkpath(archives + "stare.zip");
    // Filter 0 takes all kinds, 2 only the names with a kind prefix, 1 only those that begin with
    // the date. A name without a prefix is shown by its time stamp: 20200101120000 becomes
    // 2020-01-01 and 12:00:00.
    const struct {
        int filter;
        QStringList texts;
    } cases[] = {
        {0,
         {"Automatyczna archiwizacja", "Kopia zapasowa sprawdzenie integralności", "Sugestie",
          "Data:  2020-01-01  Godzina:  12:00:00"}},
        {2, {"Automatyczna archiwizacja", "Kopia zapasowa sprawdzenie integralności", "Sugestie"}},
        {1, {"Data:  2020-01-01  Godzina:  12:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList texts;
        for (const ArchiveListEntry& entry : listArchives(archives, c.filter))
            texts.append(entry.text);
        // Both sides are sorted because only the selection matters here; the order of the list is
        // checked through the window in the next test.
        texts.sort();
        QStringList expected = c.texts;
        expected.sort();
        EXPECT_EQ(texts, expected);
    }
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(listArchives(folder.file("brak"), 0).isEmpty());
}

TEST_F(ArchiveWindow, WindowListsNewestFirstAndFollowsTheRadioButtons)
{
    showMainOnArchives();
    touch("20200101120000_6100.zip");
    touch("Auto_20210101120000_6100.zip");
    QFile older(archives + "20200101120000_6100.zip");
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    // The file with the earlier date in its name also gets the earlier modification time, so both
    // point to the same order even though the two files were written moments apart. QFile sets a
    // file time only while the file is open.
    older.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
    older.close();
    auto* window = openWindow();
    EXPECT_EQ(rows(window, 1), QStringList({"Auto_20210101120000_6100.zip", "20200101120000_6100.zip"}));
    click(window->RBUser);
    EXPECT_EQ(rows(window, 1), QStringList({"20200101120000_6100.zip"}));
    QFile::remove(archives + "20200101120000_6100.zip");
    // The button is already checked, so this click changes no state, yet the list must be read
    // again and notice the removed file. With nothing left the grid still has a row, which carries
    // the message, and restoring is disabled.
    click(window->RBUser);
    EXPECT_EQ(rows(window, 0), QStringList({"Brak archiwów"}));
    EXPECT_FALSE(window->BUnArch->isEnabled());
    window->close();
}

TEST_F(ArchiveWindow, KeepingTheDataFirstRestoresNothingWhenTheBackupFails)
{
    showMainOnArchives();
    addFirm("Zarchiwizowane");
    // Archived between the two additions, so the archive holds one company and the live data two;
    // the company names then tell which state is in place.
    archiveData("20200101120000_6100.zip");
    addFirm("Bieżące");
    // A folder where the backup must go makes the backup fail.
    QDir().mkpath(archives + "Generic.zip");
    auto* window = openWindow();
    window->StringGrid1->setRow(1);
    window->CheckBox1->setChecked(true);
    // The same backup is tried here first to learn its failure text, which the window's box must
    // repeat. An empty string would mean success, hence the check before it is used.
    const QString reason = writeDataArchive(store->DataDir, archives + "Generic.zip");
    ASSERT_FALSE(reason.isEmpty());
    boxes.expect("Nie udało się zachować bieżących danych, archiwum nie zostanie przywrócone.\n" + reason);
    click(window->BUnArch);
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Zarchiwizowane", "Bieżące"}));
    EXPECT_FALSE(window->Restored);
    window->close();
}

TEST_F(ArchiveWindow, RestoreAfterTheBackupSwitchesToTheMainDataAndRepairsTheCatalogue)
{
    showMainOnArchives();
    addFirm("Zarchiwizowane");
    archiveData("20200101120000_6100.zip");
    addFirm("Bieżące");
    auto* window = openWindow();
    window->StringGrid1->setRow(1);
    window->CheckBox1->setChecked(true);
    boxes.expect("Dane zostały pomyślnie odtworzone.");
    click(window->BUnArch);
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Zarchiwizowane"}));
    EXPECT_TRUE(QFileInfo(archives + "Generic.zip").isFile());
    EXPECT_FALSE(window->CheckBox1->isEnabled());
    EXPECT_TRUE(window->Restored);
    EXPECT_EQ(window->Plik->text(), "Plik: 20200101120000_6100.zip");
    // The restored tables may not hold the company that was open, so none stays chosen after a
    // restore.
    EXPECT_EQ(main->CurrentFirmId, -1);
    window->close();
    processEvents();
}

TEST_F(ArchiveWindow, ArchiveOfAnOlderEditionAsksAndItsDataAreConverted)
{
    const QString arguments = instantConversion();
    showMainOnArchives();
    const int id = addFirm("Stare dane");
    {
        // The inner block ends the session before the data folder is archived. The record gets
        // version 5200, matching the number in the archive's name.
        TFirmSession firms(false);
        ASSERT_TRUE(firms.Table->Locate("Id_firm", id));
        firms.Table->Edit();
        firms.Table->FieldByName("Wersja")->SetAsInteger(5200);
        firms.Table->Post();
    }
    archiveData("20100101120000_5200.zip");
    auto* window = openWindow();
    window->StringGrid1->setRow(1);
    boxes.expect("To archiwum zostało wykonane w poprzedniej wersji programu, czy na pewno chcesz je przywrócić?",
                 MsgAnswer::No);
    click(window->BUnArch);
    // instantConversion removed this file, so its absence shows that answering No started no
    // conversion.
    EXPECT_FALSE(QFileInfo::exists(arguments));
    boxes.expect("To archiwum zostało wykonane w poprzedniej wersji programu, czy na pewno chcesz je przywrócić?",
                 MsgAnswer::Yes);
    boxes.expect("Dane zostały pomyślnie odtworzone.");
    click(window->BUnArch);
    QFile file(arguments);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The conversion program writes its arguments to the file, here the main data folder. Both
    // paths are cleaned so that a trailing slash or doubled separator does not matter.
    EXPECT_EQ(QDir::cleanPath(QString::fromUtf8(file.readAll())), QDir::cleanPath(store->DataDir));
    window->close();
    processEvents();
}

TEST_F(ArchiveWindow, RestoredCatalogueLosesParentLinksThatCannotHold)
{
    showMainOnArchives();
    addFirm("Zakład");
    // A parent link survives only beside a real Id_gzagr: 12 with 5 stays 12, while 12 with -1
    // becomes 0. A parent of -1 also becomes 0, and 0 stays as it is.
    const struct {
        int parent;
        int gzagr;
        int expected;
    } cases[] = {{-1, -1, 0}, {12, 5, 12}, {12, -1, 0}, {0, -1, 0}};
    {
        TZagrSession catalogue(0, -1, false);
        ASSERT_TRUE(catalogue.Opened);
        for (const auto& c : cases) {
            catalogue.Table->Append();
            catalogue.Table->FieldByName("Id_parent")->SetAsInteger(c.parent);
            catalogue.Table->FieldByName("Id_gzagr")->SetAsInteger(c.gzagr);
            catalogue.Table->FieldByName("Id_pzp")->SetAsInteger(-1);
            catalogue.Table->FieldByName("Id_mop")->SetAsInteger(-1);
            catalogue.Table->Post();
        }
    }
    archiveData("20200101120000_6100.zip");
    auto* window = openWindow();
    window->StringGrid1->setRow(1);
    boxes.expect("Dane zostały pomyślnie odtworzone.");
    click(window->BUnArch);
    TZagrSession catalogue(0, -1, true);
    QList<int> parents;
    for (catalogue.Table->First(); !catalogue.Table->Eof(); catalogue.Table->Next())
        parents.append(catalogue.Table->FieldByName("Id_parent")->AsInteger());
    // The records are read in the order they were appended, so the list lines up with the expected
    // column of the cases.
    EXPECT_EQ(parents, QList<int>({0, 12, 0, 0}));

    // Loaded into the clipboard instead: the main window works there and the choice comes back on closing.
    window->StringGrid1->setRow(1);
    boxes.expect("Dane zostały pomyślnie odtworzone.");
    click(window->BView);
    // Mode 1 is the clipboard set, so the store has left the main data.
    EXPECT_EQ(store->DataMode, 1);
    window->close();
    processEvents();
    EXPECT_NE(main->findChild<QWidget*>("ViewWyborFirmy"), nullptr);
}

TEST_F(ArchiveWindow, KeepingTheDataWhileTheClipboardSetIsInUseKeepsTheMainData)
{
    showMainOnArchives();
    addFirm("Zarchiwizowane");
    archiveData("20200101120000_6100.zip");
    addFirm("Bieżące");
    // From here addFirm writes to the clipboard set. "W schowku" must turn up neither in the
    // restored data nor in the backup, which would happen if the backup took the set in use.
    store->SetDataMode(1);
    addFirm("W schowku");
    auto* window = openWindow();
    window->StringGrid1->setRow(1);
    window->CheckBox1->setChecked(true);
    boxes.expect("Dane zostały pomyślnie odtworzone.");
    click(window->BUnArch);
    // No mode is set before this read, so it also shows that the restore switched the store back
    // to the main data.
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Zarchiwizowane"}));
    // What "Generic.zip" keeps is the main data the restore replaced.
    int mode = 1;
    // With mode 1 the backup is unpacked into the clipboard set, where it can be read without
    // overwriting the main data just checked.
    ASSERT_TRUE(main->RestoreArchive(QString(), archives + "Generic.zip", &mode, true));
    store->SetDataMode(1);
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Zarchiwizowane", "Bieżące"}));
    store->SetDataMode(2);
    window->close();
    processEvents();
}
