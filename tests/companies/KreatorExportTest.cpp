/*
 * Checks which password guards an exported company file, first through a plain function and then
 * by driving the wizard window as a user would. A test opens the wizard, picks a file in the save
 * dialog and goes on to step 2, where the password boxes are set and the export button writes the
 * archive. Two fixture helpers then read that archive back, one for the password it carries and
 * one for the encryption of its entries. A message box has to be announced to the BoxResponder
 * before the click that raises it. A refused export is recognised by a wizard still open and no
 * file on disk.
 */
#include "companies/KreatorExport.h"
#include "companies/ImportFirma.h"
#include "tests/shell/ShellFixture.h"

#include "data/Options.h"
#include "data/PasswordVerifier.h"
#include "platform/zip/Zip.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace gui_testing;

// The first flag switches protection on, the second picks the stored password over the typed one.
// Without protection the result is empty whatever the second flag says, so (false, true,
// "wpisane", "zapisane") gives "" although the stored value is selected.
TEST(ExportPasswordValue, FollowsTheTwoBoxes)
{
    EXPECT_EQ(exportPassword(false, true, "wpisane", "zapisane"), "");
    EXPECT_EQ(exportPassword(false, false, "wpisane", "zapisane"), "");
    EXPECT_EQ(exportPassword(true, true, "wpisane", "zapisane"), "zapisane");
    EXPECT_EQ(exportPassword(true, false, "wpisane", "zapisane"), "wpisane");
}

class ExportWizard : public ShellFixture {
protected:
    void SetUp() override
    {
        // The login is kept as a verifier made from the word "logowanie", so tests type the word
        // but compare the stored field with this string. The current company carries the login,
        // while the exported one is added without it; that way a password found in the file must
        // have come through the wizard.
        ShellFixture::SetUp();
        showMain();
        login = PasswordVerifier::make("logowanie");
        current = addFirm("Bieżąca", 0, 70.0, login, "jan");
        exported = addFirm("Firma A.B/C");
        main->CurrentFirmId = current;
    }

    TView_KreatorExport* open()
    {
        auto* wizard = new TView_KreatorExport(main.get(), "Firma A.B/C", &exported);
        showWindow(wizard);
        return wizard;
    }

    // Picks the file in the save dialog, typing name into it.
    void choose(TView_KreatorExport* wizard, const QString& name)
    {
        // The handler has to be registered before the click below, since the dialog is modal and
        // the click does not return until it is accepted. An ASSERT inside the lambda leaves only
        // the lambda, not the test.
        whenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Spakowany plik eksportu przedsiębiorstwa (*.zip)"});
            // The proposed file name is the company name with the characters that trouble a file
            // name turned into blanks: "Firma A.B/C" becomes "Firma A B C".
            EXPECT_TRUE(dialog->selectedFiles().value(0).contains("/Firma A B C"))
                << dialog->selectedFiles().value(0).toStdString();
            dialog->selectFile(name);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        wizard->SpeedButton1->click();
    }

    // The Haslo of the file's company table, read with the file's password.
    QString passwordIn(const QString& file, const QString& filePassword = {})
    {
        // Unlock has to come before ReadPassword, as encrypted tables cannot be read otherwise.
        // The outcome of the read is not checked here: a table that stays unreadable leaves the
        // string empty, and the first wizard test relies on that.
        TImportFirma reader;
        if (!filePassword.isEmpty()) {
            EXPECT_TRUE(reader.Unlock(file, filePassword));
        }
        QString password;
        reader.ReadPassword(file, password);
        return password;
    }

    // Every table of the file is encrypted, the record alone readable without the password.
    static void expectTablesEncrypted(const QString& file, bool encrypted)
    {
        for (const ZipEntry& entry : listZip(file)) {
            SCOPED_TRACE(entry.name.toStdString());
            // For an encrypted export an entry ending in .rsk is expected plain and the others
            // encrypted; for an unprotected one the expected value is false for both kinds.
            EXPECT_EQ(entry.isEncrypted, encrypted && !entry.name.endsWith(".rsk"));
        }
    }

    QString login;
    int current = 0;
    int exported = 0;
};

TEST_F(ExportWizard, ExportsUnderTheLoginPasswordWithBothBoxesTicked)
{
    auto* wizard = open();
    EXPECT_FALSE(wizard->BExport->isVisible());
    EXPECT_FALSE(wizard->BPrior->isEnabled());
    // The name is given without an extension on purpose: the wizard has to add .zip itself, and
    // the later steps look for the file under the completed name.
    choose(wizard, folder.path() + "/Eksport firmy");
    EXPECT_EQ(wizard->EFileName->text(), folder.path() + "/Eksport firmy.zip");
    typeText(wizard->MOpis, "Opis żółtej firmy");
    click(wizard->BNext);
    EXPECT_TRUE(wizard->BExport->isVisible());
    EXPECT_TRUE(wizard->EHaslo->isEnabled());
    EXPECT_TRUE(wizard->EHaslo->text().isEmpty()) << "the stored value is never shown";
    EXPECT_EQ(wizard->LHaslo->text(), "Hasło logowania, którym zostanie zaszyfrowany plik eksportu");
    typeText(wizard->EHaslo, "logowanie");
    const QString saveWindow =
        saveScreenshot(wizard, qEnvironmentVariable("RISK_WINDOW_PNG", folder.path()) + "/View_KreatorExport.png");
    EXPECT_FALSE(saveWindow.isEmpty());
    BoxResponder boxes;
    boxes.expect("Zapisano eksport przedsiębiorstwa w pliku:\n" + folder.path() + "/Eksport firmy.zip", MsgAnswer::Ok,
                 "Eksport przedsiębiorstwa...");
    click(wizard->BExport);
    processEvents();
    expectTablesEncrypted(folder.path() + "/Eksport firmy.zip", true);
    // Reading without the password comes back empty, which shows that the next read succeeds
    // because of the password and not because the table lies open.
    EXPECT_TRUE(passwordIn(folder.path() + "/Eksport firmy.zip").isEmpty()) << "no table reads without the password";
    const QString stored = passwordIn(folder.path() + "/Eksport firmy.zip", "logowanie");
    // The word typed encrypts the archive, but what travels inside is the verifier of the current
    // company, unchanged.
    EXPECT_EQ(stored, login);
    EXPECT_TRUE(PasswordVerifier::matches("logowanie", stored));
}

// The login password is asked once and checked before it encrypts anything.
TEST_F(ExportWizard, TheLoginPasswordMustBeTypedRightToEncryptWithIt)
{
    // The first two cases have a verifier that the typed text does not match, an empty text
    // included. In the third there is no verifier to compare with, so the answer is a different
    // message whatever was typed.
    const struct {
        const char* label;
        QString storedLogin;
        QString typed;
        QString refusal;
    } cases[] = {
        {"nothing typed", login, "", "Wpisano błędne hasło logowania!"},
        {"wrong", login, "inne", "Wpisano błędne hasło logowania!"},
        {"no login password", "", "cokolwiek",
         "Nie określono hasła logowania.\nWpisz hasło pliku albo wyłącz ochronę pliku hasłem."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BoxResponder boxes;
        auto* wizard = open();
        // Replaces the verifier the wizard works with, so one fixture can also play a program
        // without a login password.
        wizard->StoredPassword = c.storedLogin;
        const QString file = folder.path() + "/odmowa.zip";
        choose(wizard, file);
        click(wizard->BNext);
        typeText(wizard->EHaslo, c.typed);
        boxes.expect(c.refusal, MsgAnswer::Ok, "Informacja");
        click(wizard->BExport);
        processEvents();
        EXPECT_TRUE(wizard->isVisible());
        // The cases share one path, so a file written by a refused export would also be noticed in
        // the cases after it.
        EXPECT_FALSE(QFileInfo::exists(file));
        wizard->close();
    }
}

TEST_F(ExportWizard, ATypedPasswordTravelsAsAVerifierAndNoProtectionAsNothing)
{
    const struct {
        const char* label;
        bool protect;
        const char* typed;
    } cases[] = {{"typed", true, "nowe hasło"}, {"unprotected", false, "pominięte"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* wizard = open();
        const QString file = folder.path() + "/" + c.label + ".zip";
        choose(wizard, file);
        click(wizard->BNext);
        // Unticking this box makes the typed text the file's own password in place of the login
        // password.
        wizard->CBHaslo->setChecked(false);
        EXPECT_TRUE(wizard->EHaslo->isEnabled());
        typeText(wizard->EHaslo, QString::fromUtf8(c.typed));
        // Protection is set after the typing, so in the unprotected case a password is already in
        // the field and has to be ignored.
        wizard->CBPasswordProtect->setChecked(c.protect);
        BoxResponder boxes;
        boxes.expect("Zapisano eksport przedsiębiorstwa w pliku:\n" + file, MsgAnswer::Ok,
                     "Eksport przedsiębiorstwa...");
        click(wizard->BExport);
        processEvents();
        expectTablesEncrypted(file, c.protect);
        const QString stored = passwordIn(file, c.protect ? QString::fromUtf8(c.typed) : QString());
        if (c.protect) {
            // Checking the form first rules out the plain word being stored; matching it
            // afterwards shows that the verifier was made from the typed text.
            EXPECT_TRUE(PasswordVerifier::isVerifier(stored));
            EXPECT_TRUE(PasswordVerifier::matches(QString::fromUtf8(c.typed), stored));
        } else {
            EXPECT_TRUE(stored.isEmpty());
        }
    }
}

TEST_F(ExportWizard, StaysAtTheFirstStepWithoutAFileAndSavesTheOptionsOnlyWhenAsked)
{
    BoxResponder boxes;
    auto* wizard = open();
    boxes.expect("Nie wybrano pliku eksportu przedsiębiorstwa lub katalog nie istnieje!", MsgAnswer::Ok, "Informacja");
    click(wizard->BNext);
    EXPECT_EQ(wizard->Step, 1);
    // The folder "brak" is not created by the test, so a chosen file name alone does not let the
    // wizard past step 1; its folder has to exist as well.
    choose(wizard, folder.path() + "/brak/plik.zip");
    boxes.expect("Nie wybrano pliku eksportu przedsiębiorstwa lub katalog nie istnieje!", MsgAnswer::Ok, "Informacja");
    click(wizard->BNext);
    EXPECT_EQ(wizard->Step, 1);
    choose(wizard, folder.path() + "/plik.zip");
    click(wizard->BNext);
    wizard->CBPasswordProtect->setChecked(false);
    wizard->CBDefault->setChecked(true);
    boxes.expect("Zapisano eksport przedsiębiorstwa w pliku:\n" + folder.path() + "/plik.zip", MsgAnswer::Ok,
                 "Eksport przedsiębiorstwa...");
    click(wizard->BExport);
    processEvents();
    EXPECT_FALSE(store->Options->ExportPasswordProtect);
    // A fresh options object loads the saved settings, which proves that the choice was stored and
    // not merely changed in the running program's copy.
    TOptions reread;
    reread.LoadFromRegistry();
    EXPECT_FALSE(reread.ExportPasswordProtect);
}

TEST_F(ExportWizard, AnExportThatMayNotRunIsRefusedAndWritesNothing)
{
    struct Case {
        const char* name;
        // Runs at step 2, right before the export click, so the condition under test arises after
        // the wizard has accepted the file.
        std::function<void(TView_KreatorExport*)> prepare;
        QString box;
    };
    const QList<Case> cases = {
        {"protection without a typed password", [](TView_KreatorExport* wizard) { wizard->CBHaslo->setChecked(false); },
         "Nie wpisano hasła pliku eksportu.\nWpisz hasło albo wyłącz ochronę pliku hasłem."},
        // A restore into the folder in use keeps its path and puts other companies under the ids.
        {"a company of a load no longer in use", [this](TView_KreatorExport*) { store->DataSetReplaced(); },
         "Przedsiębiorstwo do eksportu pochodzi z innego zbioru danych niż ten, na którym teraz pracujesz.\n"
         "Zamknij to okno i wybierz przedsiębiorstwo ponownie."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BoxResponder boxes;
        auto* wizard = open();
        const QString file = folder.path() + "/odmowa.zip";
        choose(wizard, file);
        click(wizard->BNext);
        test.prepare(wizard);
        boxes.expect(test.box, MsgAnswer::Ok, "Informacja");
        click(wizard->BExport);
        processEvents();
        EXPECT_TRUE(wizard->isVisible());
        // A refusal leaves the user on the password step, where the entry can be corrected without
        // choosing the file again.
        EXPECT_EQ(wizard->Step, 2);
        EXPECT_FALSE(QFileInfo::exists(file));
        wizard->close();
        processEvents();
    }
}
