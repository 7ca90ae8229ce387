/*
 * Drives the import wizard from picking a file to the new company record, together with the ways
 * an import can be refused or fail. The fixture writes real export files with the export engine
 * and opens the wizard under an owner window that notes the ids of imported companies. Step 1
 * reads the file's description, step 2 offers the import, and step 3 asks for a password when the
 * login does not open the file. Tests compare the company table before and after, so a refusal
 * must leave it unchanged. Later tests swap the data set under an open wizard and damage an
 * unpacked table halfway.
 */
#include "companies/KreatorImport.h"
#include "companies/ExportFirma.h"
#include "companies/ImportFirma.h"
#include "companies/Progress.h"
#include "tests/shell/ShellFixture.h"

#include "data/PasswordVerifier.h"
#include "platform/system/Exception.h"
#include "shell/Archives.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace gui_testing;

namespace {

// An owner that records the WindowMessage::CompanyChanged messages of the wizard.
class RecordingOwner : public FormBase {
public:
    explicit RecordingOwner(QWidget* owner) : FormBase(owner, FormKind::MdiChild) {}

protected:
    int Perform(int message, int code, void* pointer) override
    {
        // The id of the saved company travels inside the pointer argument and is turned back into
        // a number here. Messages with another code are dropped, so the list grows by one for each
        // company reported as saved.
        if (message == WindowMessage::CompanyChanged && code == WindowMessage::CompanySaved)
            imported.append(pointerAsNumber(pointer));
        return 0;
    }

public:
    QList<int> imported;
};

// Answers every box but makes the first one fail, as an unforeseen error would.
class FailingFirstBox : public BoxResponder {
public:
    MsgAnswer answer(const MessageRequest& request) override
    {
        // The first request throws before its text is recorded, so texts holds just the boxes
        // shown after the failure. Later boxes are answered with Ok without being compared to
        // expected ones.
        if (!failed) {
            failed = true;
            throw Exception("Nieprzewidziany błąd importu");
        }
        texts.append(request.text);
        return MsgAnswer::Ok;
    }
    bool failed = false;
    QStringList texts;
};

} // namespace

TEST(ImportNames, TakeTheFirstFreeCopyNumber)
{
    // Names are compared without regard to case. In the second check "firma" takes the plain name
    // and "KOPIA (1) FIRMA" takes number 1, which leaves 2 as the first free number.
    EXPECT_EQ(importCopyName("Firma", {"Firma"}), "Kopia (1) Firma");
    EXPECT_EQ(importCopyName("Firma", {"firma", "KOPIA (1) FIRMA"}), "Kopia (2) Firma");
}

class ImportWizard : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        login = PasswordVerifier::make("logowanie");
        // Two companies are set up so that both the plain name and copy number 1 are taken.
        // Importing "Firma" therefore has to end as "Kopia (2) Firma", and its record gets id 3.
        current = addFirm("Firma", 0, 70.0, login, "jan");
        addFirm("Kopia (1) Firma");
        main->CurrentFirmId = current;
        owner = new RecordingOwner(main.get());
        owner->show();
    }

    // A file of the earlier kind, whose tables only a verifier guards, unless encryptWith is given.
    QString exportFirm(const QString& name, const QString& password, const QString& encryptWith = {})
    {
        // The data exported are those of the current company, but the base name of the file comes
        // back as the company name: "Obca.zip" is later shown and imported as "Obca", not "Firma".
        // Tests choose through this argument whether the name collides.
        const QString file = folder.path() + "/" + name + ".zip";
        TExportFirma engine;
        engine.PasswordProtect = true;
        // This is the verifier stored in the file, not a word to type. The archive password below
        // is separate, and when empty the tables stay unencrypted.
        engine.Password = password;
        engine.ArchivePassword = encryptWith;
        engine.Description = "Opis z żółwiem";
        engine.Export(file, &current);
        return file;
    }

    TView_KreatorImport* openWith(const QString& file)
    {
        auto* wizard = new TView_KreatorImport(owner);
        showWindow(wizard);
        // Registered before the click, which opens a modal dialog and returns once that is
        // accepted. By then the wizard has read the file, so callers can check its labels at once.
        whenModalShown([file](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        wizard->SpeedButton1->click();
        return wizard;
    }

    QString login;
    int current = 0;
    RecordingOwner* owner = nullptr;
};

// The verifier in the file equals the login of the current company, so the import is offered at
// step 2 and the password step is left out.
TEST_F(ImportWizard, AFileUnderTheLoginPasswordImportsAsACopyWithoutAskingForIt)
{
    BoxResponder boxes;
    const QString file = exportFirm("Firma", login);
    auto* wizard = openWith(file);
    EXPECT_EQ(wizard->LFirmaName->text(), "Firma");
    EXPECT_EQ(wizard->MOpis->toPlainText(), "Opis z żółwiem");
    // The time of the export differs from run to run, so only the length of the text is compared:
    // 20 characters for a date, a comma, a blank and a time.
    EXPECT_EQ(wizard->LData->text().size(), QString("2026-12-26, 20:00:00").size());
    saveScreenshot(wizard, qEnvironmentVariable("RISK_WINDOW_PNG", folder.path()) + "/View_KreatorImport.png");
    click(wizard->BNext);
    EXPECT_EQ(wizard->Step, 2);
    EXPECT_TRUE(wizard->BImport->isVisible());
    EXPECT_FALSE(wizard->BNext->isEnabled());
    // The boxes are listed in the order they appear: first the question about the taken name, then
    // the report with the copy name that was chosen.
    boxes.expect("Przedsiębiorstwo o takiej nazwie już istnieje.\nCzy zaimportować firmę pod inną nazwą?",
                 MsgAnswer::Yes, "Import przedsiębiorstwa...");
    boxes.expect("Zaimportowano przedsiębiorstwo „Kopia (2) Firma” z pliku:\n" + file, MsgAnswer::Ok,
                 "Import przedsiębiorstwa...");
    click(wizard->BImport);
    processEvents();
    EXPECT_EQ(firmColumn("Nazwa"), (QStringList{"Firma", "Kopia (1) Firma", "Kopia (2) Firma"}));
    EXPECT_EQ(firmColumn("Uzytkownik").last(), "jan");
    EXPECT_EQ(firmColumn("Haslo").last(), login);
    ASSERT_EQ(owner->imported.size(), 1);
    EXPECT_EQ(owner->imported[0], 3);
}

// A file under another password asks for it, and a wrong one keeps the wizard open. Encrypted
// tables open with their password alone, even when the file's verifier is the login's.
TEST_F(ImportWizard, AnotherPasswordOrAnEncryptedFileIsAskedForAndAWrongOneKeepsTheWizardOpen)
{
    // "Obca" carries a verifier that is not the login's, so the user has to prove the password.
    // "Szyfrowana" carries the login's verifier but has encrypted tables, and a verifier cannot
    // decrypt them, so the word itself is needed.
    const struct {
        const char* name;
        QString verifier;
        QString encryptWith;
        QString password;
    } cases[] = {
        {"Obca", PasswordVerifier::make("hasło pliku"), "", "hasło pliku"},
        {"Szyfrowana", login, "logowanie", "logowanie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxResponder boxes;
        const QString file = exportFirm(c.name, c.verifier, c.encryptWith);
        // Counted anew for each case, since the case before has added a company: 2 before the
        // first import, 3 before the second.
        const qsizetype companies = firmColumn("Nazwa").size();
        auto* wizard = openWith(file);
        EXPECT_EQ(wizard->LFirmaName->text(), c.name);
        EXPECT_EQ(wizard->MOpis->toPlainText(), "Opis z żółwiem");
        click(wizard->BNext);
        click(wizard->BNext);
        EXPECT_EQ(wizard->Step, 3);
        typeText(wizard->EHaslo, "złe");
        boxes.expect("Wprowadzono niepoprawne hasło!", MsgAnswer::Ok, "Informacja");
        click(wizard->BImport);
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(firmColumn("Nazwa").size(), companies);
        // The wrong text is removed first, so the second try holds the right password alone.
        wizard->EHaslo->clear();
        typeText(wizard->EHaslo, c.password);
        boxes.expect("Zaimportowano przedsiębiorstwo „" + QString(c.name) + "” z pliku:\n" + file, MsgAnswer::Ok,
                     "Import przedsiębiorstwa...");
        click(wizard->BImport);
        processEvents();
        EXPECT_EQ(firmColumn("Nazwa").last(), c.name);
        // An imported company takes over the login of this program. For "Obca" this differs from
        // the verifier in its file, so the file's password is seen to be replaced and not kept.
        EXPECT_EQ(firmColumn("Haslo").last(), login);
    }
    EXPECT_EQ(owner->imported.size(), 2);
}

TEST_F(ImportWizard, WithoutACompanyTheLoginDataOfTheFirstRecordAreTaken)
{
    // With no company chosen the wizard falls back to the first record, here the one set up with
    // "jan". The constructor already fills both fields, so the window is not shown and the test
    // deletes it directly.
    main->CurrentFirmId = -1;
    auto* wizard = new TView_KreatorImport(owner);
    EXPECT_EQ(wizard->Uzytkownik, "jan");
    EXPECT_EQ(wizard->Haslo, login);
    delete wizard;
}

TEST_F(ImportWizard, ADamagedFileStaysAtTheFirstStep)
{
    const QString file = folder.path() + "/Zly.zip";
    writeFile(file, "to nie jest archiwum");
    // The probe unpacks the same broken file to obtain the engine's error text, so the expected
    // box follows the wording of the unpacker.
    TImExBase probe;
    ASSERT_FALSE(probe.UnzipToTemp(file));
    const QString unpackBox =
        "Błąd przy rozpakowywaniu pliku danych importowanych.\r\n'" + file + "'\r\n" + probe.ErrorText;
    BoxResponder boxes;
    boxes.expect(unpackBox, MsgAnswer::Ok, "Błąd...");
    auto* wizard = openWith(file);
    EXPECT_EQ(wizard->LFirmaName->text(), "brak informacji");
    // Unpacking is tried once when the file is picked and again on Next, so its box is expected
    // twice. The refusal to leave step 1 follows the second one.
    boxes.expect(unpackBox, MsgAnswer::Ok, "Błąd...");
    boxes.expect("Nie wybrano pliku importu przedsiębiorstwa lub plik jest uszkodzony!", MsgAnswer::Ok, "Informacja");
    click(wizard->BNext);
    EXPECT_EQ(wizard->Step, 1);
    click(wizard->BClose);
    processEvents();
    EXPECT_TRUE(owner->imported.isEmpty());
}

TEST_F(ImportWizard, TheFileDialogOpensWhereTheExportOfEveryCompanyWrites)
{
    store->DataVersion = 60;
    exportEveryCompany({{current, "Firma"}});
    auto* wizard = new TView_KreatorImport(owner);
    showWindow(wizard);
    QString opened;
    whenModalShown([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        opened = dialog->directory().absolutePath();
        // The dialog is dismissed once its folder has been noted, as the test is about where it
        // opens and not about loading a file.
        QMetaObject::invokeMethod(dialog, "reject");
    });
    wizard->SpeedButton1->click();
    EXPECT_EQ(opened, massExportFolder());
    EXPECT_TRUE(QFileInfo::exists(massExportFolder() + "/Firma.zip"));
}

TEST_F(ImportWizard, AFileOfANewerEditionIsImportedOnlyWhenTheUserSaysSo)
{
    // The export stores the program number of the moment. Raising it to 6200 for the export and
    // lowering it to 6100 afterwards makes the file look newer than the running program.
    store->ProgramNumber = 6200;
    const QString file = exportFirm("Nowsza", login);
    store->ProgramNumber = 6100;
    BoxResponder boxes;
    auto* wizard = openWith(file);
    click(wizard->BNext);
    const QString question = "Plik importu utworzyła nowsza wersja programu (6200) niż używana (6100).\n"
                             "Dane, których ta wersja nie zna, nie zostaną zaimportowane.\n"
                             "Czy zaimportować przedsiębiorstwo?";
    boxes.expect(question, MsgAnswer::No, "Import przedsiębiorstwa...");
    click(wizard->BImport);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(firmColumn("Nazwa").size(), 2);
    // The same wizard is used again after the refusal: answering No must leave it ready for a
    // second try, and the question is asked anew.
    boxes.expect(question, MsgAnswer::Yes, "Import przedsiębiorstwa...");
    boxes.expect("Zaimportowano przedsiębiorstwo „Nowsza” z pliku:\n" + file, MsgAnswer::Ok,
                 "Import przedsiębiorstwa...");
    click(wizard->BImport);
    processEvents();
    EXPECT_EQ(firmColumn("Nazwa").last(), "Nowsza");
}

// The wizard read the names and the login data from one load; an import into the set that took
// its place would land among other companies.
TEST_F(ImportWizard, AnImportIntoASetThatReplacedTheWizardsOwnIsRefusedAndWritesNothing)
{
    const QString archive = folder.file("Archiwum/Inne.zip");
    QDir().mkpath(folder.file("Archiwum"));
    QDir().mkpath(store->ClipBoardDir);
    // The two companies are written into the clipboard set and packed from there. Mode 2 is
    // restored before the export below, because exportFirm has to read the company of the main
    // data.
    store->SetDataMode(1);
    addFirm("Alfa");
    addFirm("Gamma");
    store->SetDataMode(2);
    ASSERT_EQ(writeDataArchive(store->ClipBoardDir, archive), QString());
    const QString file = exportFirm("Obca", login);
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    // The restore keeps the folder of the set in use, the switch does not.
    const QList<Case> cases = {
        {"the switch to the clipboard set", [&] { main->SetDataSet(main->Danewschowku1, false); }},
        {"a restore into the main data",
         [&] {
             // The restore is directed at the main data, and the switch after it makes that set
             // the one in use. Both cases thus end with "Alfa" and "Gamma" as the companies, so
             // one check serves them.
             int mode = 2;
             ASSERT_TRUE(main->RestoreArchive(QString(), archive, &mode, true));
             main->SetDataSet(main->Daneuytkownika1, false);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A guarded pointer, since replacing the data set might destroy the window. It is checked
        // again before the wizard is used after the import click.
        const QPointer<TView_KreatorImport> wizard = openWith(file);
        click(wizard->BNext);
        ASSERT_TRUE(wizard->BImport->isVisible());
        test.replace();
        processEvents();
        const QStringList before = firmColumn("Nazwa");
        ASSERT_EQ(before, QStringList({"Alfa", "Gamma"}));
        boxes.expect("Kreator importu otwarto dla innego zbioru danych niż ten, na którym teraz pracujesz.\n"
                     "Zamknij to okno i otwórz kreator ponownie.",
                     MsgAnswer::Ok, "Informacja");
        click(wizard->BImport);
        processEvents();
        // Makes sure the refusal was really shown; an unchanged table alone would also result from
        // a click that did nothing.
        EXPECT_TRUE(boxes.satisfied());
        EXPECT_EQ(firmColumn("Nazwa"), before);
        ASSERT_TRUE(wizard);
        EXPECT_TRUE(wizard->isVisible());
        wizard->close();
        processEvents();
        EXPECT_TRUE(owner->imported.isEmpty());
        // Goes back to the main data, so the next wizard is opened on that set before its own
        // replacement.
        main->SetDataSet(main->Daneuytkownika1, false);
        processEvents();
    }
}

TEST_F(ImportWizard, AnImportEndingInAnErrorClosesItsProgressWindow)
{
    auto* wizard = openWith(exportFirm("Obca", login));
    // The table is overwritten after this click and not before, so that the import itself meets
    // the damage and not the check of the file at step 1.
    click(wizard->BNext);
    // The unpacked company table is damaged: the import stops and tells so, and that box fails.
    writeFile(wizard->Engine->TempPath() + "Obca_Firma.DB", "zepsuta tabela");
    // Taken before the import to compare with afterwards: an exception on the way out must not
    // leave the main window locked.
    const int locks = main->LockCount;
    {
        FailingFirstBox boxes;
        click(wizard->BImport);
        processEvents();
        ASSERT_TRUE(boxes.failed);
        // The exception thrown by the first box is itself reported in a box, and that second text
        // is the one found here.
        EXPECT_TRUE(boxes.texts.join("\n").contains("Nieprzewidziany błąd importu"))
            << boxes.texts.join("\n").toStdString();
    }
    for (auto* progress : main->findChildren<TView_Progress*>())
        EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(main->LockCount, locks);
    EXPECT_EQ(firmColumn("Nazwa").size(), 2);
}
