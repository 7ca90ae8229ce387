/*
 * Runs the main window through its whole life: the start with its settings and automatic archive,
 * the locking of commands while work windows are open, the switch between main and clipboard data,
 * archives and their restore, and the closing. Tests write settings, tables or files first and
 * then show the window, since the start is what reads them; where a second start is needed, the
 * window is destroyed and shown again. Results are read back from the stored settings and tables
 * as well as from the window. Data mode 2 stands for the main data and mode 1 for the clipboard
 * set, and the helpers that add or read companies work on the set in use.
 */
#include "companies/Firma.h"
#include "companies/WyborFirmy.h"
#include "components/DrawGridEx.h"
#include "data/SugestSession.h"
#include "data/UserSugestion.h"
#include "platform/gui/LinkLabel.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/DateTime.h"
#include "platform/system/Paths.h"
#include "platform/system/Settings.h"
#include "platform/zip/Zip.h"
#include "shell/Archives.h"
#include "shell/ConversionProgram.h"
#include "shell/Uwagi.h"
#include "shell/Uzytkownik.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <zip.h>

using namespace gui_testing;

namespace {

// Opens the key anew at each call, so a test sees what is stored at that moment and not a value
// held from before. Writing needs the Create mode.
std::unique_ptr<SettingsKey> settings(SettingsKey::Mode mode = SettingsKey::Mode::ReadOnly)
{
    return SettingsKey::open(RiskStore->RegistryKey, mode);
}

QStringList memberNames(const QString& archive)
{
    QStringList names;
    for (const ZipEntry& entry : listZip(archive))
        names.append(entry.name);
    // Sorted, so that a comparison does not depend on the order in which the archive was written.
    names.sort();
    return names;
}

QStringList storedSuggestionTitles()
{
    TSugestSession session;
    // The session hands over a set that the caller has to free, which the smart pointer does.
    std::unique_ptr<TSetOfUserSugestion> set(session.GetSugestAll());
    QStringList titles;
    for (const auto& suggestion : set->Items)
        titles.append(suggestion->Title);
    return titles;
}

void minimize(FormBase* window)
{
    window->subWindow()->showMinimized();
    processEvents();
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_FALSE(window->isVisible());
}

// The window is up again, whole and active, over the others.
void expectInFront(TViewMain* main, FormBase* window)
{
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->subWindow()->isMinimized());
    // Being visible is not enough, as another window could lie over it; the work area has to name
    // this one as active.
    EXPECT_EQ(main->MdiArea->activeSubWindow(), window->subWindow());
}

QString keptOpenText(const QString& title)
{
    return "Okno „" + title + "” jest nadal otwarte. Zamknij je, aby zakończyć pracę z programem.";
}

bool menuEnabled(TViewMain* main, int number)
{
    // A menu in the bar is switched through its action, so that is where its state is read.
    return main->MM[number]->menuAction()->isEnabled();
}

} // namespace

class MainWindow : public ShellFixture {};

// Removes the data folder that the fixture provides, so that the start has to make it, the tables
// and the settings by itself.
TEST_F(MainWindow, FirstStartMakesFoldersTablesAndSettings)
{
    QDir(store->DataDir).removeRecursively();
    showMain();
    EXPECT_TRUE(QFileInfo(store->DataDir).isDir());
    EXPECT_FALSE(findFileIgnoringCase(store->DataDir, "Firma.db").isEmpty());
    EXPECT_TRUE(QFileInfo(folder.file("Archiwum")).isDir());
    const auto key = settings();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readInteger("Version"), 6100);
    EXPECT_EQ(key->readInteger("ArchTime"), 7);
    EXPECT_EQ(key->readString("Path"), folder.path() + "/");
    // The archive folder is not stored while it is the default one, so the settings name no path
    // of their own.
    EXPECT_FALSE(key->valueExists("ArchPath"));
    // The first start makes no archive: the interval of the settings counts from the next one.
    EXPECT_TRUE(QDir(folder.file("Archiwum")).isEmpty());
    EXPECT_EQ(main->LVersion->text(), "6.1.0.0");
    EXPECT_EQ(store->ProgramNumber, 6100);
}

// Takes one installation through two starts. The archive folder is still empty between them, and
// the second start, which finds the interval of 7 days in the settings, makes exactly one archive.
TEST_F(MainWindow, SecondStartOfANewInstallationArchivesWeekly)
{
    addFirm("Zakład");
    showMain();
    EXPECT_EQ(store->Options->ArchTime, 7);
    // Quitting saves the options, as the assistant does when the program ends.
    store->Options->SaveToRegistry();
    boxes.expect("Czy na pewno chcesz zamknąć program?", MsgAnswer::Yes, "Zamknięcie programu");
    EXPECT_TRUE(main->close());
    // The next start needs a new window, as a second one beside a living one is refused.
    main.reset();
    EXPECT_EQ(settings()->readInteger("ArchTime"), 7);
    EXPECT_TRUE(QDir(folder.file("Archiwum")).isEmpty());
    showMain();
    EXPECT_EQ(QDir(folder.file("Archiwum")).entryList({"Auto_*_6100.zip"}, QDir::Files).size(), 1);
}

TEST_F(MainWindow, SecondWindowOfTheProgramIsRefused)
{
    showMain();
    boxes.expect("Nie możesz uruchomić drugiej kopii programu", MsgAnswer::Ok, "Informacja");
    // Created while the first window is alive, which is what makes it ask for its own end.
    auto second = std::make_unique<TViewMain>();
    EXPECT_TRUE(second->TerminationRequested());
    second.reset();
    // The second window has come and gone, so the global pointer is set to the one that still
    // lives before the fixture clears up.
    ViewMain = main.get();
}

// Starts from settings of version 6000 in which the archive interval holds text. The version has
// to rise to 6100, and the unreadable value must not stop the start.
TEST_F(MainWindow, OlderStoredValuesAreUpgradedAndWrongTypesKeepTheDefaults)
{
    {
        const auto key = settings(SettingsKey::Mode::Create);
        key->writeInteger("Version", 6000);
        key->writeString("ArchTime", "tydzień");
    }
    QString typeError;
    try {
        // Makes the same wrong read on purpose to learn the exact error text, which the start is
        // then expected to show in its box.
        settings()->readInteger("ArchTime");
    } catch (const Exception& e) {
        typeError = e.Message();
    }
    ASSERT_FALSE(typeError.isEmpty());
    boxes.expect(typeError, MsgAnswer::Ok, "Błąd");
    showMain();
    const auto key = settings();
    EXPECT_EQ(key->readInteger("Version"), 6100);
    EXPECT_TRUE(key->readBool("EdycjaEkspozycji"));
    EXPECT_EQ(key->readInteger("ObliczanieEkspozycji"), 0);
    // The value of the wrong type leaves the interval at 0, not at the 7 that a new installation
    // stores.
    EXPECT_EQ(store->Options->ArchTime, 0);
    EXPECT_EQ(main->ArchiveFolder(), folder.path() + "/Archiwum/");
}

TEST_F(MainWindow, UnreadableSettingsShowOneBoxAndTheStartGoesOn)
{
    // A folder under the name of the settings file makes the file unreadable, whatever the access
    // rights.
    QDir().mkpath(SettingsKey::storageFile());
    QString error;
    try {
        settings();
    } catch (const Exception& e) {
        error = e.Message();
    }
    // Where this reads as empty settings there is no error to show, and the test has nothing to
    // check.
    if (error.isEmpty())
        GTEST_SKIP() << "a folder in place of the settings file reads as empty here";
    boxes.expect(error, MsgAnswer::Ok, "Błąd");
    showMain();
    EXPECT_FALSE(main->TerminationRequested());
}

TEST_F(MainWindow, ReadOnlyDataFolderEndsTheStart)
{
    if (!testing_support::setImmutable(store->DataDir, true))
        GTEST_SKIP() << "no immutable flag on this file system";
    boxes.expect("Brak dostępu do danych aplikacji, zmień prawa dostępu do katalogu 'data'!", MsgAnswer::Ok, "Błąd.");
    showMain();
    // Taken off before the check, so that the folder can be cleared whatever the outcome.
    testing_support::setImmutable(store->DataDir, false);
    EXPECT_TRUE(main->TerminationRequested());
}

// With an interval of 7 days an archive 10 days old calls for a new one and one 6.5 days old does
// not. An interval of 0 switches the automatic archive off, even after 30 days.
TEST_F(MainWindow, AutomaticArchiveFollowsTheInterval)
{
    addFirm("Zakład");
    const struct {
        const char* name;
        int interval;
        double daysSinceArchive;
        bool made;
    } cases[] = {
        {"interval passed", 7, 10, true}, {"interval not yet passed", 7, 6.5, false}, {"no interval", 0, 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no archives, so the count covers its own start alone.
        QDir(folder.file("Archiwum")).removeRecursively();
        const double lastUse = currentDateTimeValue();
        {
            const auto key = settings(SettingsKey::Mode::Create);
            key->writeInteger("Version", 6100);
            key->writeInteger("ArchTime", c.interval);
            key->writeDateTime("Data1", lastUse);
            key->writeDateTime("ArchData", lastUse - c.daysSinceArchive);
        }
        showMain();
        const QStringList archives = QDir(folder.file("Archiwum")).entryList({"Auto_*_6100.zip"}, QDir::Files);
        EXPECT_EQ(archives.size(), c.made ? 1 : 0);
        // The date moves forward if an archive was made and otherwise stays as stored, where the
        // comparison gives false.
        EXPECT_EQ(main->LastArchiveDate > lastUse - c.daysSinceArchive, c.made);
        // The next case writes new settings, and they are read by a new start.
        main.reset();
    }
}

TEST_F(MainWindow, FailedAutomaticArchiveIsReportedAndKeepsItsDate)
{
    addFirm("Zakład");
    writeFile(folder.file("plik"), "x");
    const double lastArchive = currentDateTimeValue() - 10;
    {
        const auto key = settings(SettingsKey::Mode::Create);
        key->writeInteger("Version", 6100);
        key->writeInteger("ArchTime", 7);
        key->writeDateTime("ArchData", lastArchive);
        // The path leads through a regular file, so the folder cannot be made and the archive that
        // is due must fail.
        key->writeString("ArchPath", folder.file("plik/Archiwum/"));
    }
    boxes.expect("Nie udało się utworzyć archiwum automatycznego.\nNie można utworzyć folderu archiwum "
                     + folder.file("plik/Archiwum"),
                 MsgAnswer::Ok, "Informacja");
    showMain();
    EXPECT_FALSE(main->TerminationRequested());
    // The old date is kept, so the archive remains due and the failure does not count as a backup.
    EXPECT_DOUBLE_EQ(main->LastArchiveDate, lastArchive);
}

// Open work windows lock the commands by count. With two open, closing the first changes nothing;
// closing the second releases the lock and the start panel returns.
TEST_F(MainWindow, CommandsFollowTheLockAndTheChosenCompany)
{
    const int id = addFirm("Zakład");
    showMain();
    main->CurrentFirmId = id;
    auto* first = new FormBase(main.get(), FormKind::MdiChild);
    auto* second = new FormBase(main.get(), FormKind::MdiChild);
    first->show();
    second->show();
    processEvents();
    EXPECT_FALSE(menuEnabled(main.get(), 3));
    EXPECT_FALSE(main->ToolButtons[4]->isEnabled());
    EXPECT_FALSE(main->Miara->isVisible());
    first->close();
    processEvents();
    EXPECT_FALSE(menuEnabled(main.get(), 3));
    second->close();
    processEvents();
    EXPECT_TRUE(menuEnabled(main.get(), 3));
    EXPECT_TRUE(main->ToolButtons[4]->isEnabled());
    EXPECT_TRUE(main->Miara->isVisible());
    // The picture of the start panel was taken during the lock and is kept afterwards.
    EXPECT_FALSE(main->StartPanelSnapshot->isNull());

    // Without a company only the file menu and the company buttons stay usable.
    main->ClearCurrentFirm();
    EXPECT_TRUE(menuEnabled(main.get(), 1));
    EXPECT_FALSE(menuEnabled(main.get(), 3));
    // These buttons and menu 9 stay usable without a company, while menu 3 and button 4 need one.
    for (int number : {1, 2, 15, 19, 20})
        EXPECT_TRUE(main->ToolButtons[number]->isEnabled()) << number;
    EXPECT_TRUE(menuEnabled(main.get(), 9));
    EXPECT_FALSE(main->ToolButtons[4]->isEnabled());
    // The tool bar's help buttons are outside the lock.
    EXPECT_TRUE(main->ToolButtons[30]->isEnabled());
}

TEST_F(MainWindow, TheWorkWindowsSeeItsCompanyOnlyWhileItExists)
{
    showMain();
    EXPECT_EQ(currentFirmId(), -1);
    main->CurrentFirmId = addFirm("Zakład");
    EXPECT_EQ(currentFirmId(), main->CurrentFirmId);
    main.reset();
    EXPECT_EQ(currentFirmId(), -1);
    // Called with no main window left; it has to return without touching one.
    firmChosen(1, "Zakład", 0);
}

// Compares the cache key of the panel's picture over several lock cycles. A QPixmap keeps its key
// as long as its content is not replaced, so an equal key means the picture was not drawn again.
TEST_F(MainWindow, StartPanelIsDrawnAgainOnlyWhenItLooksDifferent)
{
    const int id = addFirm("Zakład");
    showMain();
    main->CurrentFirmId = id;
    auto lockCycle = [this] {
        auto* window = new FormBase(main.get(), FormKind::MdiChild);
        window->show();
        processEvents();
        EXPECT_FALSE(main->Miara->isVisible());
        // Read while the panel is hidden, so it belongs to the picture used for this lock.
        const qint64 key = main->StartPanelSnapshot->cacheKey();
        window->close();
        processEvents();
        EXPECT_TRUE(main->Miara->isVisible());
        return key;
    };
    lockCycle();
    const qint64 first = lockCycle();
    EXPECT_EQ(lockCycle(), first) << "nothing on the panel changed";

    main->LActiveZaklad->setText("Inny zakład");
    processEvents();
    const qint64 renamed = lockCycle();
    EXPECT_NE(renamed, first);
    // A new key alone would not prove that the picture is current, so its pixels are compared with
    // a fresh grab of the panel.
    EXPECT_EQ(main->StartPanelSnapshot->toImage(), main->Miara->grab().toImage());

    main->resize(main->width() + 40, main->height());
    processEvents();
    EXPECT_NE(lockCycle(), renamed) << "the panel grew with the window";
}

// Switches to the clipboard set and back. The company belongs to the set it was chosen from, so
// its id, name, label and place in the title must go with the switch.
TEST_F(MainWindow, DataSetSwitchForgetsTheCompanyOfTheOtherSet)
{
    showMain();
    main->CurrentFirmId = 5;
    main->CurrentFirmName = "Zakład";
    main->LActiveZaklad->setText("Zakład");
    main->UpdateTitle();
    // The second argument decides whether the company choice opens afterwards: with false none is
    // found, with true below there is one.
    main->SetDataSet(main->Danewschowku1, false);
    EXPECT_EQ(main->CurrentFirmId, -1);
    EXPECT_TRUE(main->CurrentFirmName.isEmpty());
    EXPECT_TRUE(main->LActiveZaklad->text().isEmpty());
    EXPECT_EQ(main->windowTitle(), "Ruruvavoved ORBEX Rovir iravid ozuzudaver");
    EXPECT_EQ(main->LKatalog->text(), "UWAGA! Pracujesz na danych w schowku");
    EXPECT_EQ(main->LKatalog->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(main->Wyczyschowek1->isEnabled());
    EXPECT_TRUE(main->ToolButtons[20]->isChecked());
    EXPECT_EQ(store->DataMode, 1);
    EXPECT_EQ(store->CurrentDir, store->ClipBoardDir);

    sendMessage(main.get(), WindowMessage::ArchiveStep, WindowMessage::ArchiveFolderChosen);
    EXPECT_EQ(main->findChild<TViewWyborFirmy*>(), nullptr);
    main->SetDataSet(main->ToolButtons[19], true);
    EXPECT_EQ(store->DataMode, 2);
    EXPECT_EQ(main->LKatalog->text(), "Pracujesz na głównych danych");
    EXPECT_NE(main->findChild<TViewWyborFirmy*>(), nullptr);

    // This action stands for no data set, so the mode has to stay as it was.
    main->SetDataSet(main->Zakocz1, true);
    EXPECT_EQ(store->DataMode, 2);
}

TEST_F(MainWindow, MethodSwitchShowsItsCommandsAndSavesTheOptions)
{
    showMain();
    main->RiskScore1Click(main->PNN180021);
    EXPECT_TRUE(main->PNN180021->isChecked());
    EXPECT_FALSE(main->Kartypomiarw1->isVisible());
    // isHidden asks about the button's own state, whereas isVisible would also be false because of
    // a hidden parent.
    EXPECT_TRUE(main->ToolButtons[17]->isHidden());
    EXPECT_TRUE(main->NDSNDS1->isVisible());
    EXPECT_FALSE(main->LPN->isEnabled());
    EXPECT_TRUE(main->LRiskEScore->isEnabled());
    EXPECT_EQ(store->Options->Method, 1);
    EXPECT_TRUE(main->windowTitle().contains(" - PN-N-18002  - "));
    // This option was not changed here; that it is stored shows that the switch saved the options
    // as a whole.
    EXPECT_TRUE(settings()->valueExists("WhatsNew"));
}

// Four files lie in the main set's folder, but the assistant's state and the .val file must not go
// into the archive. The file in the clipboard folder has to wait until that set is in use.
TEST_F(MainWindow, ArchiveHoldsTheTablesOfTheSetInUse)
{
    addFirm("Zakład Łódź");
    writeFile(store->DataDir + "/NDS.txt", "NDS");
    writeFile(store->DataDir + "/Asystent_1.dat", "x");
    writeFile(store->DataDir + "/Firma.val", "x");
    writeFile(store->ClipBoardDir + "/Zagr_7.db", "schowek");
    showMain();
    QString reason;
    const QString archive = main->CreateArchive("", true, &reason);
    ASSERT_FALSE(archive.isEmpty()) << reason.toStdString();
    // The name is made of date and time in 14 digits and the program number. The fixed moment
    // further down shows the pattern: 1 March 2019, 8:05:03 gives 20190301080503, with leading
    // zeros.
    EXPECT_TRUE(QRegularExpression("/Archiwum/\\d{14}_6100\\.zip$").match(archive).hasMatch()) << archive.toStdString();
    EXPECT_EQ(memberNames(archive), QStringList({"Firma.db", "NDS.txt"}));

    store->SetDataMode(1);
    EXPECT_EQ(memberNames(main->CreateArchive("Generic", true)), QStringList{"Zagr_7.db"});
    EXPECT_EQ(archiveFileName("Auto_", QDateTime(QDate(2019, 3, 1), QTime(8, 5, 3)), 6100),
              "Auto_20190301080503_6100.zip");

    // An archive that cannot be written answers no path, and the old one of the name stays.
    writeFile(folder.file("plik"), "x");
    store->Options->ArchPath = folder.file("plik/");
    EXPECT_TRUE(main->CreateArchive("Generic", true, &reason).isEmpty());
    EXPECT_FALSE(reason.isEmpty());
}

// The archive is made while there is one company; a second one and a further table are added after
// it. Whether the set was replaced can then be told from the names and from that table.
TEST_F(MainWindow, RestoreReplacesTheSetOnlyWithACompleteArchive)
{
    addFirm("Zakład");
    showMain();
    const QString archive = main->CreateArchive("Generic", true);
    addFirm("Drugi");
    writeFile(store->DataDir + "/Zagr_9.db", "x");
    int mode = 2;

    // A damaged archive, or one without the company table, leaves the set whole.
    const QString damaged = folder.file("zly.zip");
    // Begins with the signature of a zip entry, but what follows is no archive, so looking at the
    // first bytes would not be enough to turn it away.
    writeFile(damaged, "PK\x03\x04 to nie jest archiwum");
    const QString foreign = folder.file("obcy.zip");
    writeFile(folder.file("obcy/NDS.txt"), "x");
    // A valid zip file without Firma.db, which must be refused for its content.
    addFilesToZip(foreign, {folder.file("obcy/NDS.txt")});
    // A member that would land outside the set is refused by the zip layer as a whole.
    const QString unsafe = folder.file("niebezpieczny.zip");
    {
        int code = 0;
        zip_t* archiveHandle = zip_open(QFile::encodeName(unsafe).constData(), ZIP_CREATE, &code);
        // zip_source_buffer does not copy the bytes; they are read when the archive is closed, so
        // they have to live until then.
        static const char content[] = "x";
        zip_file_add(archiveHandle, "../Firma.db", zip_source_buffer(archiveHandle, content, 1, 0), 0);
        ASSERT_EQ(zip_close(archiveHandle), 0);
    }
    for (const QString& bad : {damaged, foreign, unsafe}) {
        SCOPED_TRACE(bad.toStdString());
        QString reason;
        EXPECT_FALSE(main->RestoreArchive(QString(), bad, &mode, true, &reason));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Zakład", "Drugi"}));
        EXPECT_TRUE(QFile::exists(store->DataDir + "/Zagr_9.db"));
    }
    // This is where the member with the leading \"../\" would have landed, one level above the
    // data folder.
    EXPECT_FALSE(QFile::exists(folder.file("Firma.db")));

    EXPECT_TRUE(main->RestoreArchive(QString(), archive, &mode, true));
    EXPECT_EQ(firmColumn("Nazwa"), QStringList{"Zakład"});
    // The restore replaces the whole set, so a table that the archive does not hold must be gone.
    EXPECT_FALSE(QFile::exists(store->DataDir + "/Zagr_9.db"));
    // Nothing with this prefix may remain beside the data folder, neither a working copy nor the
    // replaced set.
    EXPECT_EQ(QDir(folder.path()).entryList({"data_61*"}, QDir::AllEntries), QStringList{"data_61"});

    // Into the clipboard set: the main data stay; the engine's .val files never come back.
    writeFile(folder.file("val/Firma.val"), "x");
    // Put into the good archive on purpose, to show that the file is left out when the archive is
    // unpacked.
    addFilesToZip(archive, {folder.file("val/Firma.val")});
    mode = 1;
    addFirm("Trzeci");
    EXPECT_TRUE(main->RestoreArchive(QString(), archive, &mode, true));
    EXPECT_TRUE(QFile::exists(store->ClipBoardDir + "/Firma.db"));
    EXPECT_FALSE(QFile::exists(store->ClipBoardDir + "/Firma.val"));
    // The main set is still the one in use, so its names, with the company added just before,
    // prove that it was not touched.
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Zakład", "Trzeci"}));
    // Neither the main nor the clipboard set, so the restore has to refuse.
    mode = 3;
    EXPECT_FALSE(main->RestoreArchive(QString(), archive, &mode, true));
}

// The first attempt finds no archive of the current data and says so. The second, after
// \"Generic\" has been written, unpacks it into the clipboard set, switches to it and opens the
// company choice.
TEST_F(MainWindow, CurrentDataRestoreShowsTheClipboardSet)
{
    addFirm("Zakład Łódź");
    showMain();
    boxes.expect("Czy odtworzyć bieżące dane?\nAktualne dane zostaną nadpisane.", MsgAnswer::Yes);
    boxes.expect("Plik z 'danymi bieżącymi' nie istnieje.");
    main->Odtworzenie2Click();

    ASSERT_FALSE(main->CreateArchive("Generic", true).isEmpty());
    main->CurrentFirmId = 1;
    boxes.expect("Czy odtworzyć bieżące dane?\nAktualne dane zostaną nadpisane.", MsgAnswer::Yes,
                 "Odtworzenie danych bieżących...");
    boxes.expect("Dane bieżące zostały pomyślnie odtworzone.", MsgAnswer::Ok, "Informacja");
    main->Odtworzenie2Click();
    EXPECT_EQ(store->DataMode, 1);
    EXPECT_EQ(main->LKatalog->text(), "UWAGA! Pracujesz na danych w schowku");
    EXPECT_EQ(main->CurrentFirmId, -1);
    EXPECT_EQ(firmColumn("Nazwa"), QStringList{"Zakład Łódź"});
    EXPECT_NE(main->findChild<TViewWyborFirmy*>(), nullptr);
}

TEST_F(MainWindow, ClearingTheClipboardNamesWhatStayed)
{
    writeFile(store->ClipBoardDir + "/Firma.db", "x");
    writeFile(store->ClipBoardDir + "/Zagr_1.db", "x");
    // Keeps one of the two files from being deleted, so the box has to name that one while the
    // other goes.
    if (!testing_support::setImmutable(store->ClipBoardDir + "/Zagr_1.db", true))
        GTEST_SKIP() << "no immutable flag on this file system";
    showMain();
    boxes.expect("Nie udało się usunąć plików schowka:\nZagr_1.db");
    main->Wyczyschowek1Click();
    testing_support::setImmutable(store->ClipBoardDir + "/Zagr_1.db", false);
    EXPECT_EQ(QDir(store->ClipBoardDir).entryList(QDir::Files), QStringList{"Zagr_1.db"});
}

// Answering No must leave the window open and the stored dates as they were; Yes writes them.
TEST_F(MainWindow, ClosingAsksAndWritesTheDatesOnlyOnYes)
{
    showMain();
    const double before = settings()->readDateTime("Data1");
    // A value that the start could not have produced, so finding it in the settings proves it was
    // written at closing.
    main->LastArchiveDate = 43000;
    boxes.expect("Czy na pewno chcesz zamknąć program?", MsgAnswer::No, "Zamknięcie programu");
    EXPECT_FALSE(main->close());
    EXPECT_DOUBLE_EQ(settings()->readDateTime("Data1"), before);
    boxes.expect("Czy na pewno chcesz zamknąć program?", MsgAnswer::Yes, "Zamknięcie programu");
    EXPECT_TRUE(main->close());
    EXPECT_DOUBLE_EQ(settings()->readDateTime("ArchData"), 43000);
    EXPECT_GE(settings()->readDateTime("Data1"), before);
}

TEST_F(MainWindow, CancelledLoginLeavesTheFileMenuAndALaterLoginOpensTheChoice)
{
    showMain();
    main->LoggedIn = false;
    // Arranged before the command, because the login is modal and the command does not return
    // until the dialog has been closed.
    whenModalShown([](QWidget* login) { click(login, "BAnuluj"); });
    main->LogowanieClick();
    EXPECT_FALSE(main->LoggedIn);
    EXPECT_TRUE(main->Logowanie->isVisible());
    EXPECT_TRUE(menuEnabled(main.get(), 1));
    EXPECT_FALSE(menuEnabled(main.get(), 3));
    EXPECT_FALSE(main->Uytkownik1->isEnabled());
    EXPECT_EQ(main->findChild<TViewWyborFirmy*>(), nullptr);

    whenModalShown([](QWidget* login) { click(login, "BAccept"); });
    main->LogowanieClick();
    EXPECT_TRUE(main->LoggedIn);
    EXPECT_FALSE(main->Logowanie->isVisible());
    EXPECT_NE(main->findChild<TViewWyborFirmy*>(), nullptr);
}

TEST_F(MainWindow, OlderDataFolderShowsItsCommands)
{
    showMain();
    EXPECT_FALSE(main->KonwerjaOldData->isVisible());
    // The folder is made between two starts, and the commands for older data are then expected on
    // the newly created window.
    main.reset();
    folder.makeFolder("Data");
    showMain();
    for (QAction* item : {main->KonwerjaOldData, main->RunOldWersja, main->Wyslijdane, main->N5})
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
}

// The company is stored with method 0 and the window is switched to method 1. Destroying the
// window, even without the closing question, has to bring the 1 into the company's row.
TEST_F(MainWindow, ClosingStoresTheMethodInTheChosenCompany)
{
    const int id = addFirm("Zakład", 0);
    showMain();
    main->CurrentFirmId = id;
    main->RiskScore1Click(main->PNN180021);
    main.reset();
    EXPECT_EQ(firmColumn("Branza"), QStringList{"1"});
}

TEST_F(MainWindow, DataFolderThatCannotBeMadeEndsTheStart)
{
    QDir(store->DataDir).removeRecursively();
    // The flag is on the parent folder, so the data folder that was just removed cannot be made
    // again.
    if (!testing_support::setImmutable(folder.path(), true))
        GTEST_SKIP() << "no immutable flag on this file system";
    boxes.expect("Brak dostępu do ścieżki danych!", MsgAnswer::Ok, "Błąd.");
    showMain();
    testing_support::setImmutable(folder.path(), false);
    EXPECT_TRUE(main->TerminationRequested());
}

// An error that leaves a command has to end in a box and must not keep the lock taken for the
// window that never opened.
TEST_F(MainWindow, CommandThatFailsShowsWhyAndTheCommandsStayUsable)
{
    const int id = addFirm("Zakład");
    showMain();
    main->CurrentFirmId = id;
    // The id was set directly, so this pair of calls brings the menus in line with the chosen
    // company.
    main->EnableMainCommands(false);
    main->EnableMainCommands(true);
    // A damaged measurement register: its window cannot read it, and its command catches nothing.
    writeFile(store->DataDir + "/Rejestr_" + QString::number(id) + ".db", QByteArray(3000, 'x'));
    boxes.expect("Błąd TRejestrSession->GetAllData: Baza jest uszkodzona nie można wykonać operacji");
    main->Kartypomiarw1->trigger();
    processEvents();
    EXPECT_TRUE(boxes.satisfied());
    EXPECT_EQ(mainCommandLockCount(), 0);
    EXPECT_TRUE(menuEnabled(main.get(), 5));
    EXPECT_TRUE(main->Miara->isVisible());
    // The next command opens its window as ever.
    main->findChild<QAction*>("Wykonaneocenyryzyka1")->trigger();
    processEvents();
    // One lock for the one window now open, so the failed command left nothing in the count.
    EXPECT_EQ(mainCommandLockCount(), 1);
}

// Both sets hold two companies with the same ids but different names, so an action on the wrong
// set would show in the names.
TEST_F(MainWindow, ADataSetSwitchClosesTheOpenChoiceAndAStaleOneActsOnNothing)
{
    addFirm("Główna pierwsza");
    addFirm("Główna druga");
    store->SetDataMode(1);
    addFirm("Schowek pierwszy");
    addFirm("Schowek drugi");
    store->SetDataMode(2);
    showMain();
    main->SetDataSet(main->Danewschowku1, true);
    processEvents();
    // The guarded pointer turns null if the window is deleted by the switch that follows.
    QPointer<TViewWyborFirmy> first = main->findChild<TViewWyborFirmy*>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LoadedFrom(), store->ClipBoardDir);
    // The way back is open while the choice shows, as a restore's switch is.
    main->SetDataSet(main->Daneuytkownika1, true);
    processEvents();
    QList<TViewWyborFirmy*> open;
    for (TViewWyborFirmy* choice : main->findChildren<TViewWyborFirmy*>()) {
        // A closed choice may still exist until it is deleted, so the visible ones are counted.
        if (choice->isVisible())
            open.append(choice);
    }
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->LoadedFrom(), store->DataDir);

    // A choice left on a set no longer in use refuses to act: "Usuń" deletes nothing there.
    TViewWyborFirmy* stale = open[0];
    // Changes the mode in the store alone. Going through the main window would have closed the
    // choice, and the stale state would not arise.
    store->SetDataMode(1);
    // Row of company 2. The clipboard set has a company 2 as well, and deleting by that id there
    // would take the wrong one.
    stale->DrawFirma->setRow(stale->DrawFirma->FindTag(0, 2));
    boxes.expect("Lista przedsiębiorstw pochodzi z innego zbioru danych niż ten, na którym teraz pracujesz.\n"
                 "Zamknij to okno i wybierz przedsiębiorstwo ponownie.",
                 MsgAnswer::Ok, "Informacja");
    click(stale->BUsun);
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Schowek pierwszy", "Schowek drugi"}));
    store->SetDataMode(2);
    stale->close();
    processEvents();
}

// Closes the program twice with unsaved text in a window. Cancel in the window's own question has
// to stop the whole closing and be followed by a box naming the window; Yes saves and lets the
// program end.
TEST_F(MainWindow, ClosingTheProgramClosesEveryWindowThroughItsOwnQuestion)
{
    addFirm("Zakład");
    showMain();
    main->CurrentFirmId = 1;
    auto* user = new TViewUzytkownik(main.get());
    showWindow(user);
    typeText(user->ENazwisko, "Kowalska");
    QPointer<TViewUzytkownik> alive(user);
    boxes.expect("Czy na pewno chcesz zamknąć program?", MsgAnswer::Yes, "Zamknięcie programu");
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Cancel, "Zapis danych ...");
    boxes.expect(keptOpenText("Użytkownik"), MsgAnswer::Ok, "Zamknięcie programu");
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(alive && alive->isVisible());
    boxes.expect("Czy na pewno chcesz zamknąć program?", MsgAnswer::Yes, "Zamknięcie programu");
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Yes, "Zapis danych ...");
    EXPECT_TRUE(main->close());
    EXPECT_EQ(firmColumn("Nazwisko"), QStringList{"Kowalska"});
}

// The list of limit values is held in memory beside its file. When a restore or a conversion
// replaces the file, the list has to be read again, or the exit would write the old values over
// the new ones.
TEST_F(MainWindow, TheLimitValuesAreReadAgainAfterARestoreAndAConversion)
{
    const QString limits = store->DataDir + "/NDS.txt";
    writeFile(limits, "1;Pyl z archiwum;;mg/m3;1\r\n");
    addFirm("Zakład");
    showMain();
    const QString archive = main->CreateArchive("Generic", true);
    ASSERT_FALSE(archive.isEmpty());
    writeFile(limits, "1;Pyl pozniejszy;;mg/m3;1\r\n");
    // Memory and file now both hold the later text, so the archived text can only come from
    // reading again after the restore.
    store->NdsList->LoadFromFile();
    int mode = 2;
    ASSERT_TRUE(main->RestoreArchive(QString(), archive, &mode, true));
    ASSERT_NE(store->NdsList->Get(0), nullptr);
    EXPECT_EQ(store->NdsList->Get(0)->Nazwa.value_or(QString()), "Pyl z archiwum");

    // The conversion writes its own list.
    instantConversion();
    // Tells the conversion program which file to write and with what text.
    qputenv("TRASVEL_NDS_FILE", limits.toUtf8());
    qputenv("TRASVEL_NDS_TEXT", "1;Pyl po konwersji;;mg/m3;1\r\n");
    RunConversionProgram(store->DataDir, 0, 20, 100, {});
    // The settings are removed at once, as the environment lasts beyond this test.
    qunsetenv("TRASVEL_NDS_FILE");
    qunsetenv("TRASVEL_NDS_TEXT");
    EXPECT_EQ(store->NdsList->Get(0)->Nazwa.value_or(QString()), "Pyl po konwersji");
    // The exit writes the list back as it came.
    store->NdsList->SaveToFile();
    QFile file(limits);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Pyl po konwersji"));
}

// Runs five cases over the same data, each with a new main window. They depend on their order: the
// surname saved by the third case is what the fourth expects to find unchanged.
TEST_F(MainWindow, MinimizedWindowsCloseThroughTheirOwnQuestionAndOneThatStaysIsShown)
{
    addFirm("Zakład");
    // The suggestion register holding a suggestion added through its "Dodaj" editor; with pending,
    // a second editor is left open over it with that title typed, and is the one minimized.
    auto openRegister = [](TViewMain* main, const QString& pending) -> FormBase* {
        auto* list = new TView_Uwagi(main);
        showWindow(list);
        click(list, "BAppend");
        auto* editor = main->findChild<TView_UwagiEdit*>();
        typeText(editor->ETitle, "Dodana przed zamknięciem");
        click(editor->BSave);
        processEvents();
        if (pending.isEmpty())
            return list;
        click(list, "BAppend");
        editor = main->findChild<TView_UwagiEdit*>();
        typeText(editor->ETitle, pending);
        return editor;
    };
    auto openUser = [](const QString& surname) {
        // Returns the function that will open the window later; the surname is copied into it, as
        // the outer call has ended by then.
        return [surname](TViewMain* main) -> FormBase* {
            auto* user = new TViewUzytkownik(main);
            showWindow(user);
            typeText(user->ENazwisko, surname);
            return user;
        };
    };
    // "Zmień" of the company choice, with a change typed.
    auto openCompanyEditor = [](TViewMain* main) -> FormBase* {
        // Opens the choice through the main window's command and the editor through the choice, so
        // that both windows are open when the closing begins.
        main->WyborFirmyExecute();
        processEvents();
        click(main->findChild<TViewWyborFirmy*>()->BEdit);
        processEvents();
        auto* editor = main->findChild<TViewFirma*>();
        typeText(editor->Edits["EUlica"], "Nowa");
        return editor;
    };
    const QString saveQuestion = "Czy zapisać zmienione dane?";
    // What to open, which boxes follow the closing question, whether the program closes, and what
    // must be stored afterwards.
    struct Case {
        const char* name;
        std::function<FormBase*(TViewMain*)> open;
        // The boxes after the closing question, each with its answer.
        QList<std::pair<QString, MsgAnswer>> boxes;
        bool closes;
        std::function<void()> check;
    };
    const QList<Case> cases = {
        {"the register holding a new suggestion",
         [&](TViewMain* main) { return openRegister(main, QString()); },
         {},
         true,
         [] { EXPECT_TRUE(storedSuggestionTitles().contains("Dodana przed zamknięciem")); }},
        {"the register's \"Dodaj\" editor over it",
         [&](TViewMain* main) { return openRegister(main, "Niezapisana"); },
         {},
         true,
         [] { EXPECT_TRUE(storedSuggestionTitles().contains("Dodana przed zamknięciem")); }},
        {"a changed window asked and saved",
         openUser("Kowalska"),
         {{saveQuestion, MsgAnswer::Yes}},
         true,
         [this] { EXPECT_EQ(firmColumn("Nazwisko"), QStringList{"Kowalska"}); }},
        {"a changed window whose question is cancelled",
         openUser("Nowak"),
         {{saveQuestion, MsgAnswer::Cancel}, {keptOpenText("Użytkownik"), MsgAnswer::Ok}},
         false,
         [this] { EXPECT_EQ(firmColumn("Nazwisko"), QStringList{"Kowalska"}); }},
        {"a changed company editor over the choice, its question cancelled",
         openCompanyEditor,
         {{saveQuestion, MsgAnswer::Cancel}, {keptOpenText("Informacje o przedsiębiorstwie."), MsgAnswer::Ok}},
         false,
         [this] { EXPECT_EQ(firmColumn("Ulica"), QStringList{""}); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        showMain();
        main->CurrentFirmId = 1;
        // Guarded, because a successful closing may delete the window; it is looked at again only
        // where the closing was refused.
        QPointer<FormBase> window = test.open(main.get());
        minimize(window);
        boxes.expect("Czy na pewno chcesz zamknąć program?", MsgAnswer::Yes, "Zamknięcie programu");
        for (const auto& [text, answer] : test.boxes)
            boxes.expect(text, answer);
        EXPECT_EQ(main->close(), test.closes);
        EXPECT_TRUE(boxes.satisfied());
        processEvents();
        if (!test.closes) {
            ASSERT_TRUE(window);
            // A window that stopped the closing was minimized, so it has to be brought up for the
            // user to see what is still open.
            expectInFront(main.get(), window);
        }
        test.check();
        // Destroys a window that refused to close as well, so that the next case can start its
        // own.
        main.reset();
        processEvents();
    }
}

TEST_F(MainWindow, AMinimizedCompanyChoiceIsBroughtUpAndClosedByADataSetSwitch)
{
    addFirm("Zakład");
    showMain();
    main->WyborFirmyExecute();
    processEvents();
    QPointer<TViewWyborFirmy> choice = main->findChild<TViewWyborFirmy*>();
    ASSERT_TRUE(choice);
    minimize(choice);
    // A choice is already open, though minimized; it has to be raised, not joined by a second one.
    main->ShowCompanyChoice(WindowMessage::ArchiveRestored);
    processEvents();
    EXPECT_EQ(main->findChildren<TViewWyborFirmy*>().size(), 1);
    expectInFront(main.get(), choice);

    minimize(choice);
    main->SetDataSet(main->Danewschowku1, false);
    processEvents();
    // The guarded pointer is null, so the minimized choice was deleted by the switch and not
    // merely hidden.
    EXPECT_FALSE(choice);
    EXPECT_EQ(mainCommandLockCount(), 0);
}

// Main data {Alfa 1, Beta 2}; an archive of {Alfa 1, Gamma 2}. "Zmień" on Beta in the company
// choice, with no company chosen; then the set in use is replaced by each way there is.
TEST_F(MainWindow, AnEditorOfTheCompanyChoiceNeverWritesIntoTheSetThatReplacedItsOwn)
{
    const QString archive = folder.file("Archiwum/Gamma.zip");
    QDir().mkpath(folder.file("Archiwum"));
    // Empties the folder of the given set, adds the companies and returns to the main data. With
    // the table gone the ids start again at 1, so the second name gets id 2.
    auto fill = [this](int mode, const QStringList& names) {
        store->SetDataMode(mode);
        QDir set(store->CurrentDir);
        for (const QString& name : set.entryList(QDir::Files))
            set.remove(name);
        for (const QString& name : names)
            addFirm(name);
        store->SetDataMode(2);
    };
    fill(1, {"Alfa", "Gamma"});
    // The clipboard set serves as the source of the archive. An empty answer means success, any
    // other text is the reason for the failure.
    ASSERT_EQ(writeDataArchive(store->ClipBoardDir, archive), QString());
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const QList<Case> cases = {
        // As the archive window's restore and "Podgląd" do it, and the clipboard switch.
        {"a restore into the main data",
         [&] {
             int mode = 2;
             // The assertion leaves this function alone, and the checks that follow in the loop
             // still run.
             ASSERT_TRUE(main->RestoreArchive(QString(), archive, &mode, true));
             main->SetDataSet(main->Daneuytkownika1, false);
         }},
        {"a view of the archive",
         [&] {
             int mode = 1;
             ASSERT_TRUE(main->RestoreArchive(QString(), archive, &mode, true));
             main->SetDataSet(main->Danewschowku1, false);
         }},
        {"the switch to the clipboard set", [&] { main->SetDataSet(main->Danewschowku1, false); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both sets are filled afresh, since the case before may have replaced either of them.
        fill(2, {"Alfa", "Beta"});
        fill(1, {"Alfa", "Gamma"});
        showMain();
        main->WyborFirmyExecute();
        processEvents();
        auto* choice = main->findChild<TViewWyborFirmy*>();
        ASSERT_NE(choice, nullptr);
        choice->DrawFirma->setRow(choice->DrawFirma->FindTag(0, 2));
        click(choice->BEdit);
        processEvents();
        QPointer<TViewFirma> editor = main->findChild<TViewFirma*>();
        ASSERT_TRUE(editor);
        // Makes sure the editor holds company 2 of the main data. In the set that takes its place
        // company 2 is Gamma.
        ASSERT_EQ(editor->ENazwa->text(), "Beta");
        // Nothing may put another set in place of the one the editor works on, nor repair it.
        EXPECT_TRUE(menuEnabled(main.get(), 1));
        for (QAction* item :
             {main->Odtworzenie1, main->Odtworzenie2, main->KonwerjaOldData, main->RunOldWersja, main->Daneuytkownika1,
              main->Danewschowku1, main->Wyczyschowek1, main->Sprawdintegralnodanych1})
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        for (int number : {19, 20})
            EXPECT_FALSE(main->ToolButtons[number]->isEnabled()) << number;

        test.replace();
        processEvents();
        typeText(editor->Edits["EUlica"], "Ulica Bety");
        boxes.expect("Dane przedsiębiorstwa pochodzą z innego zbioru danych niż ten, na którym teraz pracujesz.\n"
                     "Zamknij to okno bez zapisu i otwórz je ponownie.",
                     MsgAnswer::Ok, "Informacja");
        // Saving has to be refused here: written by its id, Beta's street would end up in Gamma's
        // row.
        click(editor->BOK);
        EXPECT_TRUE(boxes.satisfied());
        EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Alfa", "Gamma"}));
        // Two empty streets show that nothing of the typed text reached the new set.
        EXPECT_EQ(firmColumn("Ulica"), QStringList({"", ""}));
        boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
        click(editor->BAnuluj);
        processEvents();
        // The closed editor is gone, while the choice beneath it remains open.
        EXPECT_FALSE(editor);
        // The stale list keeps its own rows, and the commands come back with the last window.
        EXPECT_EQ(choice->DrawFirma->FGetCell(0, 2)->Text, "Beta");
        choice->close();
        processEvents();
        EXPECT_EQ(mainCommandLockCount(), 0);
        EXPECT_TRUE(main->Odtworzenie1->isEnabled());
        EXPECT_TRUE(main->Danewschowku1->isEnabled());
        EXPECT_TRUE(main->Sprawdintegralnodanych1->isEnabled());
        main.reset();
        processEvents();
        // Two of the cases leave the clipboard set in use, so the next one starts again from the
        // main data.
        store->SetDataMode(2);
    }
}
