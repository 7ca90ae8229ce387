/*
 * Fires the main window's commands and checks what the user gets from them: message boxes, opened
 * documents and pages, archives, reports and pictures of the windows. The fixture swaps the
 * program's URL opener for one that records addresses in a shared list, so a test reads that list
 * instead of starting a desktop program. A test first prepares files and options, then queues the
 * boxes it expects, and triggers the command last, because the answer to a box has to be known
 * when the box appears. Windows opened by hand are closed again and the events run before their
 * after-effects are checked.
 */
#include "components/DrawGridEx.h"
#include "data/SugestSession.h"
#include "data/UserSugestion.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/report/QRPrinter.h"
#include "platform/system/Desktop.h"
#include "platform/system/Mail.h"
#include "shell/About.h"
#include "shell/Asystent.h"
#include "shell/ConversionProgram.h"
#include "shell/Fennix.h"
#include "shell/NewInfo.h"
#include "shell/Opcje.h"
#include "shell/RaportUwagi.h"
#include "shell/RiskArchiwizacja.h"
#include "shell/SendMail.h"
#include "shell/SystemInfo.h"
#include "shell/Uwagi.h"
#include "shell/WlasciwosciArch.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/DrawnWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTreeWidget>

#include <optional>

using namespace gui_testing;

// The opener installed here captures the fixture, so its lifetime has to stay inside that of the
// test.
class MainCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Answering true tells the program that the address was opened. Tests that need a refusal
        // install an opener of their own that answers false, and from then on the list no longer
        // grows.
        installUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        // Has to come off before the fixture is gone, since the recording opener writes through
        // the captured pointer and a later call would reach a destroyed object.
        installUrlOpener({});
        ShellFixture::TearDown();
    }

    // Looks the action up by object name, not by caption. The name has to exist in the window, as
    // findChild answers null for an unknown one.
    void trigger(const QString& name) { main->findChild<QAction*>(name)->trigger(); }
    // Triggers every item of the menu and its submenus with that caption.
    static void triggerItem(QMenu* menu, const QString& caption)
    {
        // findChildren descends into submenus by default. The caption has to match exactly;
        // without a match nothing is triggered, which a test notices through a box that stays
        // unanswered or an address that is missing.
        for (QAction* action : menu->findChildren<QAction*>()) {
            if (action->text() == caption)
                action->trigger();
        }
    }

    // The value ends with a slash, as callers append a bare file name to it.
    QString screens() const { return QCoreApplication::applicationDirPath() + "/screens/"; }
    // A printed file that holds something.
    static void expectPrinted(const QString& path) { EXPECT_GT(QFileInfo(path).size(), 100) << path.toStdString(); }
    void save(QWidget* widget, const QString& name)
    {
        // Runs pending layout and paint events first, so that the picture shows the settled
        // widget.
        processEvents();
        expectPicture(widget, screens() + name + ".png");
    }

    // Addresses in the order they were asked for, which lets a test compare a whole series of
    // commands with one list.
    QList<QUrl> opened;
};

// Runs the same command twice, once with a usable archive folder and once with a path that cannot
// become a folder. The question comes up both times; the box after it differs.
TEST_F(MainCommands, ManualArchiveTellsWhatHappened)
{
    showMain();
    addFirm("Zakład");
    store->Options->ArchPath = folder.makeFolder("Archiwum") + "/";
    boxes.expect("Czy chcesz zarchiwizować swoje bieżące dane?", MsgAnswer::Yes);
    boxes.expect("Pomyślnie utworzono nowe archiwum.");
    trigger("Archiwizacja1");
    EXPECT_EQ(listArchives(store->Options->ArchPath, 1).size(), 1);
    writeFile(folder.file("plik"), "x");
    // A regular file already has this name, so no folder can be made there. The option keeps its
    // trailing slash, while the message is expected to name the path without it.
    store->Options->ArchPath = folder.file("plik") + "/";
    boxes.expect("Czy chcesz zarchiwizować swoje bieżące dane?", MsgAnswer::Yes);
    boxes.expect("Nie udało się utworzyć archiwum.\nNie można utworzyć folderu archiwum " + folder.file("plik"));
    trigger("Archiwizacja1");
}

// The check makes a backup of the data before it starts. Without that backup it must stop, so the
// report file serves as the sign of whether the check ran.
TEST_F(MainCommands, IntegrityCheckWithoutItsBackupTouchesNothing)
{
    showMain();
    addFirm("Zakład");
    writeFile(folder.file("plik"), "x");
    store->Options->ArchPath = folder.file("plik") + "/";
    boxes.expect("Nie udało się utworzyć kopii zapasowej danych, sprawdzenie integralności nie zostanie wykonane.\n"
                 "Nie można utworzyć folderu archiwum "
                 + folder.file("plik"));
    trigger("Sprawdintegralnodanych1");
    EXPECT_FALSE(QFileInfo::exists(store->ProgramDir + "/raportF.txt"));
    // The commands must not stay locked after the failing path, just as after the successful one
    // further down.
    EXPECT_EQ(mainCommandLockCount(), 0);

    store->Options->ArchPath = folder.makeFolder("Archiwum") + "/";
    trigger("Sprawdintegralnodanych1");
    EXPECT_TRUE(QFileInfo::exists(store->ProgramDir + "/raportF.txt"));
    // value(0) answers an empty entry when the list is empty, so a missing backup shows up as a
    // failed comparison and not as an access past the end.
    EXPECT_EQ(listArchives(store->Options->ArchPath, 2).value(0).text, "Kopia zapasowa sprawdzenie integralności");
    EXPECT_EQ(mainCommandLockCount(), 0);
}

// Goes through the three outcomes in turn: no report file, a report that opens, and a report for
// which the opener answers false.
TEST_F(MainCommands, ReportsOpenInTheEditorOrSayThereIsNone)
{
    showMain();
    boxes.expect("Brak raportu do pokazania", MsgAnswer::Ok, "Informacja");
    trigger("Raport2");
    writeFile(store->ProgramDir + "/raportL.txt", "raport");
    trigger("Raport1");
    // Stops the test here if nothing was opened, because the next line reads the first entry.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), store->ProgramDir + "/raportL.txt");
    // Replaces the recording opener; the report file is still present, so the box comes from the
    // refusal and not from a missing file.
    installUrlOpener([](const QUrl&) { return false; });
    boxes.expect("Nie można uruchomić edytora tekstu", MsgAnswer::Ok, "Błąd");
    trigger("Raport1");
}

// Prepares some of the documents and leaves one out, then compares the whole series of opened
// files at the end. The files are written before the window is shown, as the video menu is checked
// straight after that.
TEST_F(MainCommands, DocumentsHelpAndVideosOpenWhatExists)
{
    writeFile(store->ProgramDir + "/Video/Wprowadzenie.avi", "x");
    writeFile(store->ProgramDir + "/Video/Archiwa.AVI", "x");
    // Not a video, so it must not become a menu item. Of the three files two remain, the
    // upper-case extension counts too, and they come sorted by name: \"Archiwa\" before
    // \"Wprowadzenie\".
    writeFile(store->ProgramDir + "/Video/notatka.txt", "x");
    writeFile(store->ProgramDir + "/Akty/Tokarz.doc", "x");
    writeFile(store->ProgramDir + "/Akty/30-listopada-1989-pierwsza.doc", "x");
    showMain();
    auto* videos = main->findChild<QMenu*>("Filmyinstruktaowe1");
    EXPECT_TRUE(videos->menuAction()->isEnabled());
    ASSERT_EQ(videos->actions().size(), 2);
    EXPECT_EQ(videos->actions()[0]->text(), "Archiwa");
    EXPECT_EQ(videos->actions()[1]->text(), "Wprowadzenie");
    videos->actions()[1]->trigger();
    // Of the three documents triggered below, Mechanik.doc is the one that was not written, so a
    // single box is expected.
    boxes.expect("Brak dokumentu „Mechanik.doc”.\nAby go otworzyć, umieść ten plik w folderze:\n" + store->ProgramDir
                     + "/Akty",
                 MsgAnswer::Ok, "Informacja");
    // The caption of a directive differs from its file name: \"30 listopada 1989\" leads to
    // 30-listopada-1989-pierwsza.doc, while \"Tokarz\" leads to Tokarz.doc.
    const QList<std::pair<QMenu*, QString>> items = {
        {main->MM[8], "Tokarz"}, {main->Dyrektywy1, "30 listopada 1989"}, {main->MM[8], "Mechanik"}};
    for (const auto& [menu, caption] : items)
        triggerItem(menu, caption);
    trigger("Spis1");
    trigger("Licencja1");
    QStringList files;
    for (const QUrl& url : opened)
        files.append(QFileInfo(url.toLocalFile()).fileName());
    // The order is that of the commands: the video, the two documents that exist, then the help
    // index and the licence page. The missing document leaves no entry, which shows that its file
    // was looked for before the opener was called.
    EXPECT_EQ(
        files,
        QStringList({"Wprowadzenie.avi", "Tokarz.doc", "30-listopada-1989-pierwsza.doc", "index.html", "9999.html"}));
    EXPECT_TRUE(QFileInfo::exists(store->ProgramDir + "/index_61.htm"));
    EXPECT_TRUE(boxes.satisfied());
}

// Writes no documents at all, so each case has to end in a box that names the file and the folder
// to put it in.
TEST_F(MainCommands, AMissingDocumentOfTheMenusNamesItsFileAndFolder)
{
    showMain();
    QMenu* presentations = main->findChild<QMenu*>("Prezentacje1");
    // The folder is spelled as the program spells it, and the message has to match it letter for
    // letter.
    const struct {
        QMenu* menu;
        QString caption, file, folder;
    } cases[] = {{presentations, "Azbest", "Azbest.pdf", "/Prezetacje"},
                 {main->MM[8], "Spawacz elektryczny", "Spawacz elektryczny.doc", "/Akty"},
                 {main->Dyrektywy1, "30 listopada 1989", "30-listopada-1989-pierwsza.doc", "/Akty"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        boxes.expect("Brak dokumentu „" + c.file + "”.\nAby go otworzyć, umieść ten plik w folderze:\n"
                         + store->ProgramDir + c.folder,
                     MsgAnswer::Ok, "Informacja");
        triggerItem(c.menu, c.caption);
        // Checked inside the loop, so that a box that never came is blamed on the case named in
        // the trace and not on a later one.
        EXPECT_TRUE(boxes.satisfied());
    }
    EXPECT_TRUE(opened.isEmpty());
}

// The files exist this time, and it is the opening that fails. The loop reaches the same three
// boxes in two ways: through an installed opener that answers false, and through a desktop program
// that ends with code 3.
TEST_F(MainCommands, ADocumentOrHelpPageTheDesktopCannotOpenIsReported)
{
    writeFile(store->ProgramDir + "/Akty/Tokarz.doc", "x");
    writeFile(store->ProgramDir + "/help/index.html", "<html/>");
    showMain();
    for (const bool desktopOpener : {false, true}) {
        SCOPED_TRACE(desktopOpener ? "xdg-open answers 3" : "the desktop refuses");
        // Holds the fake desktop program in the second pass and is destroyed at the end of that
        // pass. In the first pass it stays empty, which also decides whether the calls are counted
        // below.
        std::optional<testing_support::FakeDesktopOpener> opener;
        if (desktopOpener) {
            // With no opener installed the request goes on to the desktop program, which is the
            // path this pass is about.
            installUrlOpener({});
            opener.emplace(3);
        } else {
            installUrlOpener([](const QUrl&) { return false; });
        }
        boxes.expect("Nie można otworzyć pliku:\n" + store->ProgramDir
                         + "/Akty/Tokarz.doc\nW systemie nie ma programu, który otwiera pliki tego rodzaju.",
                     MsgAnswer::Ok, "Informacja");
        triggerItem(main->MM[8], "Tokarz");
        boxes.expect("Uruchomienie systemu pomocy nie powiodło się.\nSkontaktuj się z producentem oprogramowania.",
                     MsgAnswer::Ok, "Informacja");
        trigger("Spis1");
        boxes.expect("Nie można otworzyć adresu:\n" + QUrl(RISK_PUBLISHER_SITE).toDisplayString()
                         + "\nW systemie nie ma przeglądarki, która by go otworzyła.",
                     MsgAnswer::Ok, "Informacja");
        trigger("ORBEX1");
        EXPECT_TRUE(boxes.satisfied());
        if (opener) {
            // One call for the document, one for the help index and one for the web site, so
            // nothing was tried twice after its failure.
            EXPECT_EQ(opener->calls().size(), 3);
        }
    }
}

// The folder exists but holds no video; the menu must then be disabled and not open as an empty
// list.
TEST_F(MainCommands, EmptyVideoFolderLeavesTheMenuDisabled)
{
    QDir().mkpath(store->ProgramDir + "/Video");
    showMain();
    EXPECT_FALSE(main->findChild<QMenu*>("Filmyinstruktaowe1")->menuAction()->isEnabled());
}

// Follows one assistant window from its opening without a company, through the choice of one, to
// its closing, which has to clear the shared pointer and leave a state file.
TEST_F(MainCommands, AssistantOpensOnceAndGuidesTheChosenCompany)
{
    showMain();
    const int id = addFirm("Zakład");
    trigger("Asystent1");
    auto* assistant = store->Assistant;
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(assistant->SP_First->text(), "brak kolejnego kroku");
    boxes.expect("Asystent już jest uruchomiony.", MsgAnswer::Ok, "Asystent...");
    trigger("Asystent1");
    main->CurrentFirmId = id;
    // Taking the lock and giving it back is what makes the assistant show the step for the company
    // just set. The two calls have to stay paired, or the commands would remain locked.
    main->EnableMainCommands(false);
    main->EnableMainCommands(true);
    EXPECT_EQ(assistant->SP_First->text(), "Miejsca i obszary przedsiębiorstwa");
    // A work window open: a step only asks to close it first.
    auto* options = new TViewOpcje(main.get());
    showWindow(options);
    boxes.expect("Najpierw zamknij bieżące okno.", MsgAnswer::Ok, "Asystent...");
    click(assistant->SP_First);
    // The refused click must not count as a launch of the step.
    EXPECT_EQ(assistant->NextStep()->CountLaunch, 0);
    options->close();
    processEvents();
    assistant->DrawActionMouseUp(Qt::RightButton, 0);
    assistant->close();
    processEvents();
    EXPECT_EQ(store->Assistant, nullptr);
    // The file carries the company's id, so company 1 gets Asystent_1.dat and the progress of two
    // companies stays apart.
    EXPECT_TRUE(QFileInfo::exists(store->DataDir + "/Asystent_" + QString::number(id) + ".dat"));
}

// The option travels both ways: it sets the check box when the page opens, and the box sets the
// option again by the time the page has closed.
TEST_F(MainCommands, WhatsNewStoresItsStartChoice)
{
    showMain();
    store->Options->WhatsNew = true;
    auto* page = new TView_NewInfo(main.get());
    showWindow(page);
    EXPECT_TRUE(page->CheckBox1->isChecked());
    EXPECT_TRUE(page->przegladarka->toPlainText().contains("Co nowego w wersji 6.1"));
    page->CheckBox1->setChecked(false);
    page->close();
    processEvents();
    EXPECT_FALSE(store->Options->WhatsNew);
    EXPECT_TRUE(main->NewInfoShown);
}

// Generic.zip does not exist, so the one archive in the folder is taken in its place. Once that is
// removed as well, the answer is an empty path and the flag is false.
TEST_F(MainCommands, SupportMailTakesTheNewestArchiveWhenTheFileIsGone)
{
    showMain();
    store->Options->ArchPath = folder.makeFolder("Archiwum") + "/";
    writeFile(store->Options->ArchPath + "20200101120000_6100.zip", "x");
    bool found = false;
    EXPECT_EQ(TViewSendMail::attachmentFor(store->Options->ArchPath + "Generic.zip", &found),
              store->Options->ArchPath + "20200101120000_6100.zip");
    // An empty path gives a message without attachments, not one with an empty attachment name.
    const MailMessage message = TViewSendMail::supportMessage("Telefon 600", QString());
    EXPECT_EQ(message.recipients, QStringList({"SMTP:" + TOptions::SupportMailbox()}));
    EXPECT_TRUE(message.attachments.isEmpty());
    QFile::remove(store->Options->ArchPath + "20200101120000_6100.zip");
    EXPECT_EQ(TViewSendMail::attachmentFor(QString(), &found), QString());
    EXPECT_FALSE(found);
}

// Opens the windows one after another, saves a picture of each and checks that the named controls
// are shown. Windows are closed before the next group opens, children before their parents, since
// some borrow data from the window beneath them.
TEST_F(MainCommands, EveryWindowDrawnAndTheReportsPrinted)
{
    const int id = addFirm("Zakład Energetyczny Łódź-Śródmieście");
    showMain();
    main->resize(1100, 760);
    store->Options->ArchPath = folder.makeFolder("Archiwum") + "/";
    // Four archives, three of them with a prefix in the name. With the header the grid has to come
    // to five rows.
    for (const char* name : {"Auto_20200101120000_6100.zip", "Integral_20200301120000_6100.zip",
                             "Sugest_20200401120000_6100.zip", "20200216112438_6100.zip"})
        writeFile(store->Options->ArchPath + name, "x");
    auto* archive = new TView_RiskArchiwizacja(main.get());
    showWindow(archive);
    save(main.get(), "archive-window");
    expectShown(archive, "Odtworzenie danych", {"StringGrid1", "CheckBox1", "BThrow", "BView", "BUnArch", "BClose"});
    EXPECT_EQ(archive->StringGrid1->RowCount(), 5);
    archive->close();
    processEvents();

    auto* options = new TViewOpcje(main.get());
    showWindow(options);
    save(options, "options-general");
    expectShown(options, "Opcje programu ...", {"TreeViewOpcje", "CB_Zgr", "CB_Asystent", "BSave", "BClose"});
    // The tree item chooses the page of options, so it has to be current before the picture is
    // taken and the controls of that page are looked for.
    options->TreeViewOpcje->setCurrentItem(options->TreeViewOpcje->topLevelItem(1));
    save(options, "options-printouts");
    expectShown(options, "Opcje programu ...", {"CBDate", "RB_Date", "RGWymag", "CBFooter"});
    options->TreeViewOpcje->setCurrentItem(options->TreeViewOpcje->topLevelItem(4));
    save(options, "options-archive");
    expectShown(options, "Opcje programu ...", {"RArchwizacja", "EPath", "Button1", "ComboBox1", "Button2"});
    options->close();
    processEvents();

    auto* settings = new TViewWlasciwosciArch(main.get());
    showWindow(settings);
    save(settings, "archive-settings");
    expectShown(settings, "Właściwości archiwizacji", {"RArchwizacja", "EPath", "BAnuluj", "BClose"});
    settings->close();

    {
        // Gives the first company an older version number before the about box is created. The
        // inner scope ends the session first, so the box reads a row that has been posted.
        TFirmSession firms(false);
        firms.Table->First();
        firms.Table->Edit();
        firms.Table->FieldByName("Wersja")->SetAsInteger(5200);
        firms.Table->Post();
    }
    auto* about = new TAbout(main.get());
    showWindow(about);
    save(about, "about");
    expectShown(about, "o programie ...", {"Button1", "Button2", "BZamknij"});
    auto* info = new TSystem_Info(about);
    showWindow(info);
    save(info, "system-info");
    expectShown(info, "Informacje szczegółowe o systemie...", {"Memo1", "BitBtn1", "BPrint"});
    EXPECT_FALSE(info->Memo1->toPlainText().isEmpty());
    TReport_SystemInfo systemReport(info, info->Memo1);
    // The report is prepared before its pages are counted and written out; the suggestion reports
    // below keep to the same order.
    systemReport.QuickRep1.Prepare();
    EXPECT_GT(systemReport.QuickRep1.PageCount(), 0);
    systemReport.QuickRep1.QRPrinter()->WritePdf(screens() + "system-info.pdf");
    expectPrinted(screens() + "system-info.pdf");
    systemReport.WordWriter(screens() + "system-info.rtf");
    expectPrinted(screens() + "system-info.rtf");
    // The details window has the about box as its parent, so it is closed first.
    info->close();
    about->close();
    processEvents();

    {
        TSugestSession session;
        TSetOfUserSugestion set;
        for (int i = 0; i < 3; ++i) {
            // Add answers an index and Get the entry itself, which stays with the set; the pointer
            // is filled in place and must not be freed here.
            TUserSugestion* s = set.Get(set.Add());
            s->Title = i == 0 ? "Długi tytuł sugestii o wydrukach kart oceny ryzyka zawodowego"
                              : "Sugestia " + QString::number(i);
            s->Opis = "Proszę o dodanie możliwości wydruku zagrożeń w układzie poziomym, żeby łatwiej było czytać.";
            s->Kat = "Ocena ryzyka dla profilu pracy";
            // Over the three entries the type runs 0, 1, 0 and the status 0, 0, 1. The last one
            // alone therefore gets a second date and belongs to the archive.
            s->Typ = i % 2;
            s->Status = i == 2 ? 1 : 0;
            s->Date = 45000 + i;
            s->Date_2 = i == 2 ? 45010 : 0;
        }
        session.WriteSugestAll(&set);
    }
    auto* register_ = new TView_Uwagi(main.get());
    showWindow(register_);
    // Row 0 is the header, so row 1 is the first suggestion. The double click acts on the row that
    // was set just before.
    register_->DrawUwagi->setRow(1);
    register_->DrawUwagiDblClick();
    save(register_, "suggestions-current");
    expectShown(register_, "Sugestie do programu...",
                {"PageControl1", "DrawUwagi", "BAppend", "BEdit", "BDel", "BClose"});
    // Two current suggestions and one in the archive.
    EXPECT_EQ(register_->DrawUwagi->RowCount(), 3);
    // The header and the single suggestion with status 1; the grid above has the header and the
    // two with status 0.
    EXPECT_EQ(register_->DrawUwagiArch->RowCount(), 2);
    register_->PageControl1->setCurrentIndex(1);
    save(register_, "suggestions-archive");
    expectShown(register_, "Sugestie do programu...", {"DrawUwagiArch", "BitBtn3"});
    for (int status : {0, 1}) {
        // The report works on the register's own set through a plain pointer, so the register has
        // to stay open until both reports are written.
        TRaport_Uwagi report(register_, true, status, register_->Set.get());
        report.QuickRep1.Prepare();
        EXPECT_GT(report.QuickRep1.PageCount(), 0) << status;
        const QString name = screens() + "suggestions-" + QString::number(status);
        report.QuickRep1.QRPrinter()->WritePdf(name + ".pdf");
        expectPrinted(name + ".pdf");
        report.WordWriter(name + ".rtf");
        expectPrinted(name + ".rtf");
    }
    register_->PageControl1->setCurrentIndex(0);
    // The editor gets an entry of the register's set and is therefore closed before the register.
    auto* editor = new TView_UwagiEdit(register_, register_->Set->Get(0));
    showWindow(editor);
    save(editor, "suggestion-editor");
    expectShown(editor, "Edycja sugestii...", {"ETitle", "CBTyp", "MOpis", "BSave", "BCancel"});
    editor->close();
    register_->close();
    processEvents();

    auto* mail = new TViewSendMail(main.get(), QString());
    showWindow(mail);
    save(mail, "support-mail");
    expectShown(mail, "Wyślij pocztę", {"Label1", "RichEdit1", "Button1", "Button2"});
    mail->close();
    processEvents();

    auto* page = new TView_NewInfo(main.get());
    showWindow(page);
    save(page, "whats-new");
    expectShown(page, "Co nowego w programie ...", {"przegladarka", "SpeedButton1", "SBDrukuj", "CheckBox1"});
    page->close();
    processEvents();

    // Set before the assistant is created, so its first step is there at once and no lock cycle is
    // needed.
    main->CurrentFirmId = id;
    auto* assistant = new TView_Fennix(main.get());
    showWindow(assistant);
    save(assistant, "assistant");
    expectShown(assistant, "Asystent...", {"SP_First", "DrawAction", "SpeedButton1"});
    EXPECT_EQ(assistant->SP_First->text(), "Miejsca i obszary przedsiębiorstwa");
    // Turns the window's mask into a picture: the image starts white, and with the mask as clip
    // region only the area inside it is painted black. The corner at 0, 0 must stay white, as it
    // lies outside the shape, and the point 158, 90 must be black.
    QImage shape(assistant->size(), QImage::Format_ARGB32);
    shape.fill(Qt::white);
    QPainter painter(&shape);
    painter.setClipRegion(assistant->mask());
    painter.fillRect(shape.rect(), Qt::black);
    // Ends the painting before the image is saved and its pixels are read.
    painter.end();
    shape.save(screens() + "assistant-shape.png");
    EXPECT_EQ(shape.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(shape.pixelColor(158, 90), QColor(Qt::black));
    assistant->close();
    processEvents();
}

// Two older editions lie beside the program, and the command has to start the newer of them,
// Risk_60. No box is queued, since the main window must give way without asking.
TEST_F(MainCommands, OlderEditionTakesOverWithoutTheClosingQuestion)
{
    const QString beside = QCoreApplication::applicationDirPath();
    for (const char* name : {"Risk_60", "Risk_59"}) {
        // The script writes its own path into a file, which tells afterwards which of the two was
        // started.
        writeFile(beside + "/" + name, "#!/bin/sh\necho $0 > \"$RISK_HOME/older.txt\"\n");
        // A script has to be executable to be started, so the owner gets that right explicitly.
        QFile(beside + "/" + name)
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    showMain();
    trigger("RunOldWersja");
    processEvents();
    EXPECT_TRUE(main->StartFailed);
    EXPECT_FALSE(main->isVisible());
    // The older edition runs as a process of its own, so its file may come late. The loop waits at
    // most 50 times 20 ms, that is one second, and the assertion after it decides.
    for (int i = 0; i < 50 && !QFileInfo::exists(qEnvironmentVariable("RISK_HOME") + "/older.txt"); ++i)
        QThread::msleep(20);
    QFile started(qEnvironmentVariable("RISK_HOME") + "/older.txt");
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_TRUE(started.readAll().trimmed().endsWith("Risk_60"));
    // The program's folder is shared by the tests of this executable, so the scripts must not stay
    // there.
    for (const char* name : {"Risk_60", "Risk_59"})
        QFile::remove(beside + "/" + name);
}

// The file receives the arguments of the conversion program. That it can be opened proves the
// start, and that it is empty proves that no argument was passed.
TEST_F(MainCommands, ConversionProgramStartsWithoutAnArgument)
{
    const QString arguments = instantConversion();
    showMain();
    trigger("KonwerjaOldData");
    QFile file(arguments);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "");
}

// The page is written before the start and is kept, as a what's-new page already present is not
// overwritten.
TEST_F(MainCommands, WhatsNewFollowsItsOwnLinksAndHandsOthersToTheBrowser)
{
    writeFile(store->ProgramDir + "/index_61.htm",
              "<a href=\"dalej.htm\">dalej</a> <a href=\"https://dududu.invalid/\">strona</a>");
    writeFile(store->ProgramDir + "/dalej.htm", "<p>Druga strona</p>");
    showMain();
    auto* page = new TView_NewInfo(main.get());
    showWindow(page);
    // Emitting the browser's own signal stands for a click on the link, without needing its
    // position on the page.
    emit page->przegladarka->anchorClicked(QUrl("dalej.htm"));
    EXPECT_TRUE(page->przegladarka->toPlainText().contains("Druga strona"));
    emit page->przegladarka->anchorClicked(QUrl("https://dududu.invalid/"));
    // One entry after two links: the relative one was shown in the page itself and was not handed
    // out.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://dududu.invalid/"));
    page->close();
    processEvents();
}

// The table is unreadable text, so the command has to end in one error box, with no register
// window left behind and no lock on the commands.
TEST_F(MainCommands, DamagedSuggestionTableShowsTheErrorBox)
{
    writeFile(store->DataDir + "/Sugest.db", "to nie jest tabela");
    showMain();
    boxes.expect("Błąd", MsgAnswer::Ok, "Błąd");
    trigger("Rejestrowaniewskazwek1");
    EXPECT_EQ(main->findChild<TView_Uwagi*>(), nullptr);
    EXPECT_EQ(mainCommandLockCount(), 0);
}

// Lowers the stored version while the box is open, lets it read the data again and starts the
// conversion from its button.
TEST_F(MainCommands, AboutBoxConvertsAndReadsTheDataAgain)
{
    const QString arguments = instantConversion();
    showMain();
    addFirm("Zakład");
    auto* about = new TAbout(main.get());
    showWindow(about);
    ASSERT_FALSE(about->Panel4->isVisible());
    {
        TFirmSession firms(false);
        firms.Table->First();
        firms.Table->Edit();
        firms.Table->FieldByName("Wersja")->SetAsInteger(5200);
        firms.Table->Post();
    }
    // The box has already read its data, so the changed row has to be fetched before the button is
    // pressed.
    about->FillInfo();
    click(about->Button1);
    EXPECT_TRUE(QFileInfo::exists(arguments));
    // The stand-in leaves the data as they were: read again, they still call for the conversion.
    EXPECT_EQ(about->DbVersion, 5200);
    EXPECT_TRUE(about->Panel4->isVisible());
    about->close();
    processEvents();
}

// The program holds on for 2500 ms, far past the limit given to the call. The first question is
// answered with waiting on, the second with giving up, and the call then answers false.
TEST_F(MainCommands, AConversionPastItsLimitAsksWhetherToWaitOn)
{
    ASSERT_TRUE(conversionProgramExists());
    const QString arguments = instantConversion();
    qputenv("TRASVEL_HOLD_MS", "2500");
    boxes.expect(conversionStillRunsText(), MsgAnswer::Yes, "Konwersja");
    boxes.expect(conversionStillRunsText(), MsgAnswer::No, "Konwersja");
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(RunConversionProgram(QString(), 0, 50, 4, {}));
    // Less than the 2500 ms the program takes, so the call really returned while it was still
    // running.
    EXPECT_LT(waited.elapsed(), 2000);
    EXPECT_TRUE(boxes.satisfied());
    // The program goes on by itself and ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(arguments); }, 10000));
    // The environment belongs to the whole process, so the delay is taken back for the tests that
    // follow.
    qputenv("TRASVEL_HOLD_MS", "0");
}
