/*
 * Covers exporting companies to files: the file names, the ways into the export and import
 * wizards, and what reaches the disk. To observe disk syncs, the program defines its own fsync and
 * fdatasync, which note the path behind the descriptor and then pass the call on to the real
 * function. Recording is switched on only around the export under test. The fixture's two
 * companies have names that turn into the same file name, so exporting both also shows how a clash
 * is settled.
 */
#include "companies/ExportFirma.h"
#include "companies/ImportFirma.h"
#include "companies/KreatorExport.h"
#include "companies/KreatorImport.h"
#include "companies/WyborFirmy.h"
#include "tests/shell/ShellFixture.h"

#include "components/DrawGridEx.h"

#include <QAction>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <dlfcn.h>
#include <unistd.h>

using namespace gui_testing;

namespace {

// The paths this process syncs while recording, as the export's own code and the libraries it
// calls sync them.
bool recordingSyncs = false;
// Filled in call order while recording is on; a test must clear it before starting.
QStringList syncedPaths;

// Asks the proc file system which path the descriptor has at this moment, so a file renamed later
// is listed under its earlier name. readlink adds no terminating zero, hence the explicit size.
void recordSync(int fd)
{
    if (!recordingSyncs)
        return;
    char link[4096];
    const ssize_t size =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), link, sizeof link);
    if (size > 0)
        syncedPaths.append(QFile::decodeName(QByteArray(link, int(size))));
}

} // namespace

// A definition in the executable is found before the C library's, so calls made from shared
// libraries land here too. RTLD_NEXT looks up the next definition in the search order; a plain
// lookup would find this function again and recurse.
extern "C" int fsync(int fd)
{
    recordSync(fd);
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

// Needs its own replacement, because code that syncs with fdatasync does not pass through fsync.
extern "C" int fdatasync(int fd)
{
    recordSync(fd);
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

TEST(MassExportNames, BecomeFileSafeAndUnique)
{
    // Shared by the cases, so their order matters: the third name differs from the first result
    // only in case and therefore gets its id, "firma a b c (3)". Forbidden characters, the dot
    // included, become one blank each, so the eight characters after "Kopia" give eight blanks.
    QSet<QString> taken;
    const struct {
        const char* name;
        int id;
        const char* file;
    } cases[] = {{"Firma A.B/C", 1, "Firma A B C"},
                 {"Zakład \"Łódź\"", 2, "Zakład  Łódź "},
                 {"firma a b c", 3, "firma a b c (3)"},
                 {"Kopia: *?<>|\\", 4, "Kopia        "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uniqueExportName(QString::fromUtf8(c.name), c.id, taken), QString::fromUtf8(c.file));
    }
}

class ExchangeCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        first = addFirm("Zakład A.B");
        second = addFirm("Zakład A B");
        main->CurrentFirmId = first;
        main->CurrentFirmName = "Zakład A.B";
    }

    template <class Window>
    int openCount()
    {
        // Counts windows of the given type among the main window's descendants, at any depth.
        return int(main->findChildren<Window*>().size());
    }

    int first = 0;
    int second = 0;
};

TEST_F(ExchangeCommands, TheCompanyChoiceOpensBothWizardsAndExportsEveryCompany)
{
    auto* choice = new TViewWyborFirmy(main.get());
    showWindow(choice);
    choice->DrawFirma->setRow(1);
    click(choice->BExport);
    EXPECT_EQ(openCount<TView_KreatorExport>(), 1);
    // While the wizard is open the choice is disabled; closing the wizard must hand control back
    // before the import button can be clicked.
    EXPECT_FALSE(choice->isEnabled());
    main->findChild<TView_KreatorExport*>()->close();
    processEvents();
    click(choice->BImport);
    EXPECT_EQ(openCount<TView_KreatorImport>(), 1);
    main->findChild<TView_KreatorImport*>()->close();
    processEvents();
    EXPECT_TRUE(choice->isEnabled());

    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    // Sent straight to the widget and handled before the call returns, so the files can be listed
    // at once without processing events.
    QCoreApplication::sendEvent(choice->HiddenExport, &doubleClick);
    const QString folder = store->ProgramDir + "/Import_6100/";
    // The list is sorted: "Zakład A B" comes first and keeps the plain name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"Zakład A B (" + QString::number(first) + ").zip", "Zakład A B.zip"}));
    TImportFirma reader;
    // Starts non-empty so that an empty result proves the reader overwrote it.
    QString password = "x";
    reader.ReadPassword(folder + "Zakład A B.zip", password);
    EXPECT_TRUE(password.isEmpty());
    EXPECT_EQ(reader.Info.Opis, "Dane Przedsiębiorstwa");
}

TEST_F(ExchangeCommands, TheMainWindowsCommandsOpenTheWizards)
{
    // Triggering a disabled action does nothing, so both are enabled by hand first.
    main->Eksportprzedsibiorstwa1->setEnabled(true);
    main->Importprzedsibiorstwa1->setEnabled(true);
    main->Eksportprzedsibiorstwa1->trigger();
    main->Importprzedsibiorstwa1->trigger();
    processEvents();
    EXPECT_EQ(openCount<TView_KreatorExport>(), 1);
    EXPECT_EQ(openCount<TView_KreatorImport>(), 1);
}

// The exported file is on disk, name and all, before the export says it is saved; the copies it
// packs and deletes are never synced.
TEST_F(ExchangeCommands, TheExportSyncsTheFileItHandsOverAndNotItsThrowAwayCopies)
{
    const QString folder = store->ProgramDir + "/wymiana";
    QDir().mkpath(folder);
    TExportFirma engine;
    syncedPaths.clear();
    recordingSyncs = true;
    engine.Export(folder + "/Zakład.zip", &first);
    recordingSyncs = false;
    ASSERT_TRUE(QFile::exists(folder + "/Zakład.zip"));
    // The proc links give resolved paths, so the folder has to be resolved as well before the two
    // are compared.
    const QString real = QFileInfo(folder).canonicalFilePath();
    // The file is synced under the name it is written as before the rename.
    EXPECT_FALSE(
        syncedPaths.filter(QRegularExpression("^" + QRegularExpression::escape(real + "/Zakład.zip"))).isEmpty())
        << syncedPaths.join("\n").toStdString();
    // The folder itself must be synced too: a rename changes the folder's entry, which syncing the
    // file alone does not guarantee to be on disk.
    EXPECT_TRUE(syncedPaths.contains(real)) << syncedPaths.join("\n").toStdString();
    EXPECT_EQ(syncedPaths.filter("/ImportTmp/"), QStringList());
}
