/*
 * Checks how the archive folder and the age limit of archives are converted, saved and used, from
 * the plain functions up to the windows driven by clicks. The fixture plants files with back-dated
 * modification times, so that age can decide which archives are removed. The window tests call
 * showMain first, build the window on the main one, act on its controls and then read the store's
 * Options, the settings key or the window's own state.
 */
#include "shell/WlasciwosciArch.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/Settings.h"
#include "shell/RiskArchiwizacja.h"
#include "tests/shell/ShellFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace gui_testing;

class ArchiveSettings : public ShellFixture {
protected:
    // The content is written before the time is set, since a later write would move the
    // modification time to now again. The days count back from now, so 40 gives a file forty days
    // old. When the file does not open, the ASSERT leaves only this helper and the calling test
    // goes on.
    void old(const QString& path, int days)
    {
        writeFile(path, "x");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime);
    }
};

TEST(ArchiveInterval, ItemsReadAndWriteTheirDays)
{
    // A stored 45, 90 or -5 has no row of its own and falls to row 0, so it comes back as 7. Zero
    // is a value in its own right: it has row 3 and comes back as 0.
    const struct {
        int stored;
        int index;
        int written;
    } cases[] = {{7, 0, 7}, {45, 0, 7}, {30, 1, 30}, {120, 2, 120}, {90, 0, 7}, {0, 3, 0}, {-5, 0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(archTimeIndex(c.stored), c.index);
        EXPECT_EQ(archTimeValue(archTimeIndex(c.stored)), c.written);
    }
    EXPECT_EQ(withTrailingSeparator("/dane/Archiwum"), "/dane/Archiwum/");
    EXPECT_EQ(withTrailingSeparator("/dane/Archiwum/"), "/dane/Archiwum/");
    // An empty path must not become "/", which would name the root folder.
    EXPECT_EQ(withTrailingSeparator(""), "");
}

TEST_F(ArchiveSettings, DeletingOldArchivesTakesOnlyListedArchivesAndCountsThem)
{
    const QString archives = folder.makeFolder("Archiwum") + "/";
    old(archives + "20200101120000_6100.zip", 40);
    old(archives + "Auto_20200101120000_6100.zip", 400);
    old(archives + "Generic.zip", 400);
    old(archives + "notatki.txt", 400);
    old(archives + "20250101120000_6100.zip", 10);
    QStringList failed;
    // The limit lies 30 days back. The archives of 40 and 400 days go, the Auto_ one included;
    // Generic.zip and notatki.txt are old enough but stay for their names, and the archive of 10
    // days stays for its age.
    const int count = deleteOldArchives(archives, QDateTime::currentDateTime().addDays(-30), &failed);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(QDir(archives).entryList(QDir::Files, QDir::Name),
              QStringList({"20250101120000_6100.zip", "Generic.zip", "notatki.txt"}));
    EXPECT_EQ(deleteOldArchives(folder.file("brak"), QDateTime::currentDateTime(), &failed), 0);
}

TEST_F(ArchiveSettings, SavingAddsTheSeparatorAndAnEmptyFolderSavesNothing)
{
    showMain();
    store->Options->ArchPath = folder.file("Archiwum/");
    store->Options->ArchTime = 45;
    auto* dialog = new TViewWlasciwosciArch(main.get());
    showWindow(dialog);
    EXPECT_EQ(dialog->Controls->itemIndex(), 0);
    dialog->Controls->EPath->setText(folder.file("Nowe archiwa"));
    dialog->Controls->setItemIndex(2);
    click(dialog->BClose);
    processEvents();
    EXPECT_EQ(store->Options->ArchPath, folder.file("Nowe archiwa") + "/");
    EXPECT_EQ(store->Options->ArchTime, 120);
    // Read from the key as well, since Options alone would not show that the values were stored.
    const auto key = SettingsKey::open(store->RegistryKey, SettingsKey::Mode::ReadOnly);
    EXPECT_EQ(key->readString("ArchPath"), folder.file("Nowe archiwa") + "/");
    EXPECT_EQ(key->readInteger("ArchTime"), 120);

    dialog = new TViewWlasciwosciArch(main.get());
    showWindow(dialog);
    dialog->Controls->EPath->clear();
    // Row 3 would store 0, so an ArchTime still at 120 shows that the empty folder held back the
    // whole save, not just the path.
    dialog->Controls->setItemIndex(3);
    click(dialog->BClose);
    processEvents();
    EXPECT_EQ(store->Options->ArchTime, 120);
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(ArchiveSettings, CancelFromTheArchiveWindowStillHandsOverTheTypedFolder)
{
    showMain();
    const QString typed = folder.makeFolder("Inne") + "/";
    writeFile(typed + "20200101120000_6100.zip", "x");
    auto* archive = new TView_RiskArchiwizacja(main.get());
    showWindow(archive);
    click(archive->Button1);
    auto* dialog = main->findChild<TViewWlasciwosciArch*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(archive->isEnabled());
    dialog->Controls->EPath->setText(typed);
    click(dialog->BAnuluj);
    processEvents();
    EXPECT_TRUE(archive->isEnabled());
    EXPECT_EQ(archive->ArchiveFolder, typed);
    EXPECT_EQ(archive->selectedName().isEmpty(), false);
    archive->close();
}

TEST_F(ArchiveSettings, RemovingAsksAndReportsTheCount)
{
    showMain();
    const QString archives = folder.makeFolder("Archiwum") + "/";
    store->Options->ArchPath = archives;
    old(archives + "20200101120000_6100.zip", 40);
    auto* dialog = new TViewWlasciwosciArch(main.get());
    showWindow(dialog);
    dialog->Controls->ComboBox1->setCurrentIndex(11);
    // Both boxes are announced before the click, in the order they come. The first round removes
    // the only old archive; the second finds none and says so instead of reporting a count of 0.
    boxes.expect("Czy na pewno usunąć archiwa?", MsgAnswer::Yes, "Usuń archiwa");
    boxes.expect("Usunięto 1 plików.");
    click(dialog->Controls->Button2);
    boxes.expect("Czy na pewno usunąć archiwa?", MsgAnswer::Yes);
    boxes.expect("Nie znaleziono plików spełniających podany warunek.");
    click(dialog->Controls->Button2);
    dialog->close();
}
