/*
 * Drives the user dialog by typed text and clicks, then reads back what reached the company table.
 * A save is started in one of two ways: by clicking BZamknij, or by calling SaveUser directly with
 * the main window's CurrentFirmId. The company rows have to exist before the dialog opens, because
 * their stored password decides whether EHasloOld is enabled and an empty table makes the dialog
 * close. Boxes are queued with boxes.expect before the step that raises them. Pending events run
 * before a QPointer is asked whether the dialog is gone.
 */
#include "shell/Uzytkownik.h"
#include "data/PasswordVerifier.h"
#include "data/SessionRows.h"
#include "tests/shell/ShellFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

using namespace gui_testing;

class UserDialog : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
    }

    TViewUzytkownik* openDialog()
    {
        auto* dialog = new TViewUzytkownik(main.get());
        showWindow(dialog);
        return dialog;
    }

    // Writes straight to the table, past the dialog and its checks, so the companies can hold
    // different passwords.
    void setPasswords(const QString& first, const QString& others)
    {
        TFirmSession firms(false);
        TTable* table = firms.Table;
        int row = 0;
        // The counter lives outside the callback and grows by one for each record edited: with two
        // companies, row 0 gets first and row 1 gets others.
        SessionRows::editView(table, [&] { table->FieldByName("Haslo")->SetAsString(row++ == 0 ? first : others); });
    }
};

TEST_F(UserDialog, NewPasswordWithoutAnOldOneGoesIntoEveryCompany)
{
    main->CurrentFirmId = addFirm("Zakład");
    addFirm("Drugi");
    TViewUzytkownik* dialog = openDialog();
    // No password is stored yet, so there is no old one to ask for and the field stays locked.
    EXPECT_FALSE(dialog->EHasloOld->isEnabled());
    EXPECT_EQ(dialog->EHasloNew->maxLength(), 20);
    dialog->ENazwa->setText("Łucja");
    typeText(dialog->EImie, "Żaneta");
    // The blank inside the password is accepted; the next test shows that a blank at either end is
    // refused.
    typeText(dialog->EHasloNew, "ab cd");
    typeText(dialog->EHasloNew2, "ab cd");
    // The pointer turns null when the dialog is destroyed, so the check after the click does not
    // touch a dead object.
    QPointer<TViewUzytkownik> alive(dialog);
    click(dialog->BZamknij);
    processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(firmColumn("Uzytkownik"), QStringList({"Łucja", "Łucja"}));
    EXPECT_EQ(firmColumn("Imie"), QStringList({"Żaneta", "Żaneta"}));
    for (const QString& stored : firmColumn("Haslo"))
        EXPECT_TRUE(PasswordVerifier::matches("ab cd", stored));
}

TEST_F(UserDialog, PasswordChangesAreCheckedAgainstTheFirstCompany)
{
    main->CurrentFirmId = addFirm("Zakład");
    addFirm("Drugi");
    // An earlier edition left another value in the last record; the login reads the first.
    setPasswords(PasswordVerifier::make("pierwsze"), "ostatnie");
    // Each case is refused and leaves "pierwsze" stored, which is why all of them can run on one
    // dialog. In the two blank cases both new fields hold the same text, so the confirmation
    // agrees and the blank is left as the reason for refusal.
    const struct {
        const char* name;
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        const char* refusal;
    } cases[] = {
        {"no current password", "", "nowe", "nowe", "Wpisano błędne hasło!"},
        {"the last record's password", "ostatnie", "nowe", "nowe", "Wpisano błędne hasło!"},
        {"confirmation differs", "pierwsze", "nowe", "nowa", "Potwierdzenie hasła jest inne niż hasło!"},
        {"blank at the end", "pierwsze", "nowe ", "nowe ", "Hasło nie może zaczynać się ani kończyć spacją."},
        {"blank at the start", "pierwsze", " nowe", " nowe", "Hasło nie może zaczynać się ani kończyć spacją."},
    };
    TViewUzytkownik* dialog = openDialog();
    EXPECT_TRUE(dialog->EHasloOld->isEnabled());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name doubles as the first name. It differs in each round, so the later check
        // of Imie cannot pass on a value left by the round before.
        dialog->EImie->setText(QString::fromUtf8(c.name));
        dialog->EHasloOld->setText(QString::fromUtf8(c.oldPassword));
        dialog->EHasloNew->setText(QString::fromUtf8(c.newPassword));
        dialog->EHasloNew2->setText(QString::fromUtf8(c.confirmation));
        boxes.expect(QString::fromUtf8(c.refusal), MsgAnswer::Ok, "Informacja");
        EXPECT_FALSE(dialog->SaveUser(main->CurrentFirmId));
        EXPECT_FALSE(dialog->Saved);
        // The names are written even when the password is refused.
        EXPECT_EQ(firmColumn("Imie").first(), QString::fromUtf8(c.name));
        EXPECT_TRUE(PasswordVerifier::matches("pierwsze", firmColumn("Haslo").first()));
    }
    // The right password and no new one removes the password everywhere.
    dialog->EHasloOld->setText("pierwsze");
    // The last case left " nowe" in both fields; they must be empty for the save to mean removal.
    dialog->EHasloNew->clear();
    dialog->EHasloNew2->clear();
    EXPECT_TRUE(dialog->SaveUser(main->CurrentFirmId));
    // The second company held "ostatnie", which never matched the password typed, yet it is
    // cleared as well.
    EXPECT_EQ(firmColumn("Haslo"), QStringList({"", ""}));
    // SaveUser was called directly and did not close the dialog, so the test deletes it.
    delete dialog;
}

TEST_F(UserDialog, WithoutACompanyOkKeepsTheDialogAndClosingAsks)
{
    // A company exists but CurrentFirmId is left unset, so the save has no company to work on.
    addFirm("Zakład");
    TViewUzytkownik* dialog = openDialog();
    typeText(dialog->EImie, "Jan");
    QPointer<TViewUzytkownik> alive(dialog);
    click(dialog->BZamknij);
    processEvents();
    ASSERT_FALSE(alive.isNull());
    // The same question is answered twice: Cancel keeps the dialog open, No lets it close without
    // writing, and the first name stays empty.
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Cancel, "Zapis danych ...");
    click(dialog->BAnuluj);
    processEvents();
    ASSERT_FALSE(alive.isNull());
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych ...");
    click(dialog->BAnuluj);
    processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(firmColumn("Imie"), QStringList{""});
}

TEST_F(UserDialog, NoCompanyAtAllClosesTheDialog)
{
    boxes.expect("Brak zdefiniowanych firm w programie!\nEdycja użytkownika jest niemożliwa!", MsgAnswer::Ok,
                 "Błąd ...");
    QPointer<TViewUzytkownik> dialog(new TViewUzytkownik(main.get()));
    dialog->show();
    // Events run twice, so that closing and the deletion after it may fall into separate rounds.
    processEvents();
    processEvents();
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(UserDialog, AFailureHalfWayLeavesEveryCompanyAsItWas)
{
    main->CurrentFirmId = addFirm("Zakład");
    addFirm("Drugi");
    // The second company's record refuses every change.
    sqlite3* db = nullptr;
    // A trigger is stored in the database file, so one made over this second connection also binds
    // the program's own.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(store->DataDir + "/Firma.db").constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON records WHEN OLD.Id_firm = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'odmowa'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    TViewUzytkownik* dialog = openDialog();
    dialog->ENazwisko->setText("Kowalska");
    typeText(dialog->EHasloNew, "tajne");
    typeText(dialog->EHasloNew2, "tajne");
    // ABORT undoes only the failing statement and keeps earlier ones of the same transaction. The
    // first company's row can therefore be empty again only if the whole save is rolled back.
    EXPECT_ANY_THROW(dialog->SaveUser(main->CurrentFirmId));
    EXPECT_EQ(firmColumn("Nazwisko"), QStringList({"", ""}));
    EXPECT_EQ(firmColumn("Haslo"), QStringList({"", ""}));
    // No box is queued for this close, so Saved is set beforehand to keep the question about
    // changed data away.
    dialog->Saved = true;
    dialog->close();
    processEvents();
}
