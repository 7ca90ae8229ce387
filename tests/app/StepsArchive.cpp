// The road's archive part: a manual archive and its restore, the export of the company, and its
// import into a second fresh program folder, where the same profile gives the same card.
#include "components/DrawGridEx.h"
#include "data/RiskStore.h"
#include "tests/app/RoadCard.h"
#include "tests/app/RoadHelp.h"
#include "tests/app/RoadSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>

#include <sched.h>
#include <sys/mount.h>

using namespace road_help;

namespace {

const char* const exportPassword = "Łódź, eksport 2026";

// The export file, named as the export wizard proposed.
QString exportedFile;

QString secondFolder()
{
    return roadFolder() + "/drugi-folder";
}

// Takes the folder's write permission away (or gives it back) by a read-only bind mount over it,
// which binds root too. The mount lives in a mount namespace of the program's thread only, so it
// ends with the process whatever happens. False where the system allows no such mount.
bool writeProtect(const QString& folder, bool on)
{
    static bool ownNamespace =
        unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace)
        return false;
    const QByteArray path = folder.toLocal8Bit();
    if (!on)
        return umount2(path.constData(), MNT_DETACH) == 0;
    if (mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    if (mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
        return true;
    umount2(path.constData(), MNT_DETACH);
    return false;
}

// The company choice shown now: the only (or named) company chosen with OK.
RoadTask chooseCompany(RoadDriver& road)
{
    QWidget* choice = nullptr;
    co_await road.window("TViewWyborFirmy", &choice);
    co_await road.pause(300);
    auto* companies = road.named<TDrawGridEx>(choice, "DrawFirma");
    co_await road.until("a company in the choice", [companies] { return !cellText(companies, 0, 1).isEmpty(); });
    co_await road.clickCell(companies, 0, 1);
    co_await road.click(choice, "BOK");
    co_await road.closed("TViewWyborFirmy");
}

// The employee file's first employee, or an empty text.
RoadTask firstEmployee(RoadDriver& road, QString* surname)
{
    QWidget* main = RoadDriver::visibleWindow("TViewMain");
    co_await road.trigger(road.action(main, "Listapracownik1"));
    QWidget* file = nullptr;
    co_await road.window("TViewPracownik", &file);
    co_await road.pause(200);
    *surname = cellText(road.named<TDrawGridEx>(file, "DrawPrac"), 1, 1);
}

RoadTask closeEmployees(RoadDriver& road)
{
    QWidget* file = RoadDriver::visibleWindow("TViewPracownik");
    co_await road.click(file, "BZamknij");
    co_await road.closed("TViewPracownik");
}

// With the program folder read-only, an archive and a change to an employee are each refused
// with their message, and the employee stays as stored.
RoadTask withoutWritePermission(RoadDriver& road)
{
    const QString folder = RiskStore->ProgramDir;
    if (!writeProtect(folder, true)) {
        std::fprintf(stderr, "road: no read-only mount allowed here: the read-only folder is not tried\n");
        co_return;
    }
    QWidget* main = RoadDriver::visibleWindow("TViewMain");
    co_await road.trigger(road.action(main, "Archiwizacja1"));
    co_await road.answerLast("Czy chcesz zarchiwizować swoje bieżące dane?", "Tak");
    co_await road.answer("Nie udało się utworzyć archiwum.", "OK");
    QString before;
    co_await firstEmployee(road, &before);
    QWidget* file = RoadDriver::visibleWindow("TViewPracownik");
    co_await road.clickCell(road.named<TDrawGridEx>(file, "DrawPrac"), 1, 1);
    co_await road.click(file, "BZmien");
    QWidget* employee = nullptr;
    co_await road.window("TViewEdycjaPracownik", &employee);
    co_await road.type(road.named(employee, "ENazwisko"), "Nowak");
    co_await road.click(employee, "BZapisz");
    co_await road.answer("Błąd zapisu do tabeli Pracownik_", "OK");
    co_await closeEmployees(road);
    road.check(writeProtect(folder, false), "the write permission back");
    QString after;
    co_await firstEmployee(road, &after);
    road.check(after == before, "the employee as stored after the refused change");
    co_await closeEmployees(road);
}

// An archive made by hand is restored over a change made after it: the employee deleted since
// comes back. Both the archive and the restore are first given up once half-way.
RoadTask archiveAndRestore(RoadDriver& road)
{
    QWidget* main = RoadDriver::visibleWindow("TViewMain");
    co_await road.trigger(road.action(main, "Archiwizacja1"));
    co_await road.answer("Czy chcesz zarchiwizować swoje bieżące dane?", "Nie");
    QString kept;
    co_await firstEmployee(road, &kept);
    road.check(!kept.isEmpty(), "an employee before the archive is restored");
    QWidget* file = RoadDriver::visibleWindow("TViewPracownik");
    co_await closeEmployees(road);
    co_await withoutWritePermission(road);
    co_await road.trigger(road.action(main, "Archiwizacja1"));
    co_await road.answerLast("Czy chcesz zarchiwizować swoje bieżące dane?", "Tak");
    co_await road.answer("Pomyślnie utworzono nowe archiwum.", "OK");
    co_await firstEmployee(road, &kept);
    file = RoadDriver::visibleWindow("TViewPracownik");
    co_await road.clickCell(road.named<TDrawGridEx>(file, "DrawPrac"), 1, 1);
    co_await road.click(file, "BUsun");
    co_await road.answer("Czy na pewno usunąć pozycję?", "Tak");
    road.check(cellText(road.named<TDrawGridEx>(file, "DrawPrac"), 1, 1).isEmpty(), "the employee deleted");
    co_await closeEmployees(road);

    co_await road.trigger(road.action(main, "Odtworzenie1"));
    QWidget* archives = nullptr;
    co_await road.window("TView_RiskArchiwizacja", &archives);
    auto* list = road.named<TDrawGridEx>(archives, "StringGrid1");
    co_await road.until("the archive in the list", [list] { return !cellText(list, 0, 1).isEmpty(); });
    co_await road.pause(200);
    road.shot("archives");
    co_await road.clickCell(list, 0, 1);
    co_await road.click(archives, "BUnArch");
    co_await road.answer("Dane zostały pomyślnie odtworzone.", "OK");
    road.shot("archive-restored");
    co_await road.click(archives, "BClose");
    co_await road.closed("TView_RiskArchiwizacja");
    // The restore asks for the company again.
    co_await chooseCompany(road);
    QString back;
    co_await firstEmployee(road, &back);
    road.check(back == kept, "the deleted employee back after the restore");
    road.shot("employee-restored");
    co_await closeEmployees(road);
}

// The company goes to a password-protected export file; going on without a file is refused.
RoadTask exportCompany(RoadDriver& road)
{
    QWidget* main = RoadDriver::visibleWindow("TViewMain");
    co_await road.trigger(road.action(main, "Eksportprzedsibiorstwa1"));
    QWidget* wizard = nullptr;
    co_await road.window("TView_KreatorExport", &wizard);
    co_await road.type(road.named(wizard, "MOpis"), "Karta spawacza do drugiego programu");
    co_await road.click(wizard, "BNext");
    co_await road.answer("Nie wybrano pliku eksportu przedsiębiorstwa lub katalog nie istnieje!", "OK");
    co_await road.click(wizard, "SpeedButton1");
    const QString folder = roadFolder() + "/";
    co_await answerFileDialog(road, folder, false);
    exportedFile = road.named<QLineEdit>(wizard, "EFileName")->text();
    road.check(QFileInfo(exportedFile).absolutePath() == roadFolder(), "the export file in the road's folder");
    co_await road.click(wizard, "BNext");
    auto* protect = road.named<QCheckBox>(wizard, "CBPasswordProtect");
    // A check box takes a click on its box or text only: the user ticks it with the space bar.
    if (!protect->isChecked())
        co_await road.key(protect, Qt::Key_Space);
    auto* same = road.named<QCheckBox>(wizard, "CBHaslo");
    if (same->isChecked())
        co_await road.key(same, Qt::Key_Space);
    co_await road.type(road.named(wizard, "EHaslo"), exportPassword);
    road.shot("export-wizard");
    co_await road.click(wizard, "BExport");
    co_await road.answer("Zapisano eksport przedsiębiorstwa w pliku", "OK", 60);
    co_await road.closed("TView_KreatorExport", 60);
    const std::function<bool()> exported = written(exportedFile);
    co_await road.until("the export file", exported);
}

// The next start of the program finds its folder elsewhere: a fresh one, nothing in it.
RoadTask moveToSecondFolder(RoadDriver& road)
{
    road.check(QDir(secondFolder()).removeRecursively() && QDir().mkpath(secondFolder()), "a fresh second folder");
    qputenv("RISK_HOME", secondFolder().toLocal8Bit());
    co_return;
}

// The first start of the second program: the login of a fresh folder, then the import from the
// company choice; a wrong password for the file is refused first.
RoadTask importCompany(RoadDriver& road)
{
    QWidget* login = nullptr;
    co_await road.until(
        "the what's-new page or the login",
        [&] {
            if (QWidget* news = RoadDriver::visibleWindow("TView_NewInfo"))
                if (auto* close = news->findChild<QAbstractButton*>("SpeedButton1"); close && close->isVisible())
                    QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
            return (login = RoadDriver::visibleWindow("TViewLogin")) != nullptr;
        },
        60);
    co_await road.pause(300);
    road.shot("second-folder-login");
    co_await road.click(login, "BAccept");
    QWidget* choice = nullptr;
    co_await road.window("TViewWyborFirmy", &choice);
    co_await road.click(choice, "BImport");
    QWidget* wizard = nullptr;
    co_await road.window("TView_KreatorImport", &wizard);
    co_await road.click(wizard, "SpeedButton1");
    co_await answerFileDialog(road, exportedFile, false);
    co_await road.pause(300);
    road.shot("import-wizard");
    co_await road.click(wizard, "BNext");
    co_await road.click(wizard, "BNext");
    co_await road.type(road.named(wizard, "EHaslo"), "nie to hasło");
    co_await road.click(wizard, "BImport");
    co_await road.answer("Wprowadzono niepoprawne hasło!", "OK");
    co_await road.type(road.named(wizard, "EHaslo"), exportPassword);
    co_await road.click(wizard, "BImport");
    co_await road.answer("Zaimportowano przedsiębiorstwo", "OK", 120);
    co_await road.closed("TView_KreatorImport", 120);
    co_await road.pause(300);
    road.shot("imported-company");
    co_await chooseCompany(road);
}

// The imported profile gives the card the first folder gave.
RoadTask sameCard(RoadDriver& road)
{
    QWidget* estimation = nullptr;
    QWidget* summary = nullptr;
    co_await openSummary(road, &estimation, &summary);
    QWidget* preview = nullptr;
    co_await openCard(road, summary, &preview, false);
    road.shot("second-folder-card");
    const QString document = roadFolder() + "/karta-import.rtf";
    co_await saveCardDocument(road, preview, document);
    co_await closeCard(road, preview);
    co_await closeSummary(road, estimation, summary);
    QFile first(roadFolder() + "/karta.rtf");
    QFile second(document);
    road.check(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly), "both card documents");
    road.check(first.readAll() == second.readAll(), "the same card from the imported company");
}

RoadTask closeSecondProgram(RoadDriver& road)
{
    co_await road.trigger(road.action(RoadDriver::visibleWindow("TViewMain"), "Zakocz1"));
    co_await road.answerLast("Czy na pewno chcesz zamknąć program?", "Tak");
}

} // namespace

void addArchiveSteps(RoadDriver& road)
{
    road.add("a manual archive and a restore", archiveAndRestore);
    road.add("an export of the company", exportCompany);
}

void addSecondFolderSteps(RoadDriver& road)
{
    road.add("a second fresh program folder", moveToSecondFolder);
    road.addRestart();
    road.add("the import into the second folder", importCompany);
    road.add("the same card from the imported company", sameCard);
    road.add("closing the second program", closeSecondProgram);
}
