/*
 * Checks who the login lets in and when it has older data converted. Credentials are compared with
 * the first company's row, so the tests shape the company table, even damaging or emptying it, and
 * then call CheckCredentials or show the dialog. Message boxes are answered from a queue that has
 * to be filled before the call that raises them. Whether the conversion program ran, and with
 * what, is read from a text file under RISK_HOME, which must be removed before a new run can be
 * told from an old one.
 */
#include "shell/Login.h"
#include "data/PasswordVerifier.h"
#include "data/PhysicalIntegrityLoss.h"
#include "data/SessionRows.h"
#include "platform/db/Table.h"
#include "platform/system/Paths.h"
#include "shell/ConversionProgram.h"
#include "shell/InfoKonwersja.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gui_testing;

namespace {

// Tells three outcomes apart: "<not run>" when there is no file, an empty string when the program
// ran without arguments, and otherwise the arguments it was given.
QString conversionArguments()
{
    QFile file(qEnvironmentVariable("RISK_HOME") + "/trasvel_args.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<not run>");
}

} // namespace

class Login : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        // Clears the record of an earlier test, which would otherwise look like a run in this one.
        QFile::remove(qEnvironmentVariable("RISK_HOME") + "/trasvel_args.txt");
    }

    void TearDown() override
    {
        // The login was built on the main window, so it goes before the fixture's own cleanup.
        login.reset();
        ShellFixture::TearDown();
    }

    // The login prepared without the older-data check, as after a conversion.
    TViewLogin* prepared()
    {
        // Replaces and destroys the login of the previous call, so a pointer returned earlier must
        // not be used again.
        login = std::make_unique<TViewLogin>(main.get());
        login->PrepareLogin(false);
        return login.get();
    }

    // Changes one number in the company row at which a newly opened session stands. The tests that
    // use it add a single company first, so there is no doubt which row that is.
    void setColumn(const QString& column, int value)
    {
        TFirmSession firms(false);
        SessionRows::editView(firms.Table, [&] { firms.Table->FieldByName(column)->SetAsInteger(value); });
    }

    std::unique_ptr<TViewLogin> login;
};

TEST_F(Login, CredentialsAgainstTheFirstCompany)
{
    const QString password = QString::fromUtf8("Zażółć gęślą jaźń 20");
    // Counts characters, not bytes: the nine Polish letters make the same text 29 bytes long in
    // UTF-8.
    ASSERT_EQ(password.size(), 20);
    // An empty refusal means the login must succeed. The user name is compared with regard to
    // case, a stored password may be a verifier or plain text, and an empty stored password or
    // user name switches off that part of the check.
    const struct {
        const char* name;
        QString storedUser, storedPassword, typedUser, typedPassword;
        QString refusal;
    } cases[] = {
        {"no password accepts anyone", "Administrator", "", "ktokolwiek", "", ""},
        {"right user and password", "Administrator", PasswordVerifier::make(password), "Administrator", password, ""},
        {"user name in lower case", "Administrator", PasswordVerifier::make(password), "administrator", password,
         "Wpisano błędnego użytkownika!"},
        {"wrong password", "Administrator", PasswordVerifier::make(password), "Administrator", "zażółć",
         "Wpisano błędne hasło!"},
        {"plain password of an earlier edition", "Jan", "stare", "Jan", "stare", ""},
        {"no user name: the password alone counts", "", PasswordVerifier::make("tajne"), "Administrator", "tajne", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty data folder, so that the company added next is the first one and
        // not a row behind those of earlier cases.
        QDir(store->DataDir).removeRecursively();
        QDir().mkpath(store->DataDir);
        addFirm("Zakład", 0, 70, c.storedPassword, c.storedUser);
        // A second company with other credentials, which must have no influence on the result.
        addFirm("Drugi", 0, 70, "inne", "Inny");
        TViewLogin* dialog = prepared();
        // The dialog offers the stored user name, or Administrator when none is stored.
        EXPECT_EQ(dialog->EUzytkownik->text(), c.storedUser.isEmpty() ? QString("Administrator") : c.storedUser);
        dialog->EUzytkownik->setText(c.typedUser);
        dialog->EHaslo->clear();
        typeText(dialog->EHaslo, c.typedPassword);
        if (!c.refusal.isEmpty())
            boxes.expect(c.refusal, MsgAnswer::Ok, "Informacja");
        EXPECT_EQ(dialog->CheckCredentials(), c.refusal.isEmpty());
    }
}

// With no company there is no password to compare, so even an unknown name is accepted. This holds
// only while no other company tables lie in the folder, as a later test shows.
TEST_F(Login, EmptyTableLetsAnyoneIn)
{
    TViewLogin* dialog = prepared();
    EXPECT_EQ(dialog->EUzytkownik->text(), "Administrator");
    dialog->EUzytkownik->setText("ktoś");
    EXPECT_TRUE(dialog->CheckCredentials());
}

TEST_F(Login, UnreadableCompanyTableRefusesAndOffersTheRepair)
{
    // The file exists but is no table, which must not be taken for an empty one: that would let
    // anyone in.
    writeFile(store->DataDir + "/Firma.db", "to nie jest tabela");
    const QString path = store->DataDir + "/Firma.db";
    const QString offer = "Nie można odczytać tabeli przedsiębiorstw " + path
        + ".\nBez niej nie można sprawdzić użytkownika i hasła.\n\n"
          "Czy sprawdzić i naprawić tabele danych teraz?";
    TViewLogin* dialog = prepared();
    // Declining the repair leaves the login refused and the file as it was, so the second attempt
    // below gets the same offer.
    boxes.expect(offer, MsgAnswer::No, "Logowanie");
    EXPECT_FALSE(dialog->CheckCredentials());

    boxes.expect(offer, MsgAnswer::Yes, "Logowanie");
    // Two boxes follow one another in a single check: the offer, then the news that nothing could
    // be rebuilt. They are queued in the order they appear.
    boxes.expect("Nie udało się naprawić tabeli przedsiębiorstw " + path
                 + ".\nOdtwórz dane z archiwum lub uruchom program konwersji danych.");
    EXPECT_FALSE(dialog->CheckCredentials());
    // The attempted repair leaves its report even though it failed.
    EXPECT_TRUE(QFile::exists(folder.file("raportF.txt")));
}

// Rows a repair could not carry over are named at every login, a restart included, and the
// login stays shut until the user of the installation acknowledges their loss.
TEST_F(Login, RepairThatLostCompanyRowsAsksAtEveryLoginUntilAcknowledged)
{
    const QString path = store->DataDir + "/Firma.db";
    // Made once and shared by all the rows, so whichever rows survive, the password stays "tajne".
    const QString verifier = PasswordVerifier::make("tajne");
    {
        // The inner block closes the session before the file is damaged below.
        TFirmSession firms(false);
        TableTransaction transaction(*firms.Table);
        // Many rows with long names spread the table over far more than the damaged stretch, so
        // that some rows are lost and others survive.
        for (int i = 1; i <= 3000; ++i) {
            firms.Table->Append();
            firms.Table->FieldByName("Nazwa")->SetAsString(QString("Zakład %1 ").arg(i).repeated(4));
            firms.Table->FieldByName("Haslo")->SetAsString(verifier);
            firms.Table->Post();
        }
        transaction.Commit();
    }
    // The first companies' rows are unreadable.
    ASSERT_TRUE(testing_support::replaceWithDamagedCopy(path, 4 * 4096 + 8, 4000));
    TViewLogin* dialog = prepared();
    boxes.expect("Nie można odczytać tabeli przedsiębiorstw " + path
                     + ".\nBez niej nie można sprawdzić użytkownika i hasła.\n\n"
                       "Czy sprawdzić i naprawić tabele danych teraz?",
                 MsgAnswer::Yes, "Logowanie");
    typeText(dialog->EHaslo, "inne");
    // After the repair the same check goes on to the password. A wrong one gets the usual refusal,
    // with no word of the lost rows.
    boxes.expect("Wpisano błędne hasło!", MsgAnswer::Ok, "Informacja");
    EXPECT_FALSE(dialog->CheckCredentials());
    EXPECT_TRUE(boxes.satisfied());
    EXPECT_TRUE(QFile::exists(path + ".bak"));
    const QList<CompanyTableLoss> losses = companyTableLosses(store->DataDir);
    ASSERT_EQ(losses.size(), 1);
    // At least one row must be missing, or the question about the loss would never come up in the
    // logins below.
    ASSERT_GT(losses[0].RowsLost, 0);
    const QString question = "Tabela przedsiębiorstw " + path
        + " została przebudowana, ale nie wszystkie jej rekordy dało się odczytać.\n\n"
          "Kopia tabeli sprzed naprawy: "
        + path + ".bak\nLiczba utraconych rekordów: " + QString::number(losses[0].RowsLost)
        + "\n\nOdtwórz dane z archiwum lub z kopii tabeli sprzed naprawy.\n\n"
          "Czy potwierdzasz utratę tych rekordów? Do czasu potwierdzenia zalogowanie nie jest możliwe.";

    // A new start knows the loss from the file beside the backup.
    const struct {
        const char* name;
        QString password;
        MsgAnswer answer;
        bool accepted;
    } logins[] = {
        {"wrong password: no word of the loss", "inne", MsgAnswer::Ok, false},
        {"not acknowledged", "tajne", MsgAnswer::No, false},
        {"acknowledged", "tajne", MsgAnswer::Yes, true},
        {"after the acknowledgement", "tajne", MsgAnswer::Ok, true},
    };
    for (const auto& c : logins) {
        SCOPED_TRACE(c.name);
        dialog = prepared();
        typeText(dialog->EHaslo, c.password);
        if (c.password != "tajne")
            boxes.expect("Wpisano błędne hasło!", MsgAnswer::Ok, "Informacja");
        else if (c.answer != MsgAnswer::Ok)
            boxes.expect(question, c.answer, "Logowanie");
        EXPECT_EQ(dialog->CheckCredentials(), c.accepted);
        // Fails if an expected box never appeared, which the result of the check alone would not
        // show.
        EXPECT_TRUE(boxes.satisfied());
    }
}

// An empty company table beside the tables of companies has lost its rows, passwords included.
TEST_F(Login, EmptyCompanyTableBesideCompanyTablesRefuses)
{
    {
        // Opening a session is enough to create the company table, and nothing is added to it.
        TFirmSession firms(false);
    }
    // The name alone marks it as a table of company 2; its content is empty.
    writeFile(store->DataDir + "/Zagr_2.db", "");
    const QString path = store->DataDir + "/Firma.db";
    TViewLogin* dialog = prepared();
    boxes.expect("Tabela przedsiębiorstw " + path
                     + " jest pusta, choć w folderze danych są tabele przedsiębiorstw.\n"
                       "Bez jej rekordów nie można sprawdzić użytkownika i hasła.\n\n"
                       "Odtwórz dane z archiwum lub z kopii tabeli sprzed naprawy ("
                     + path + ".bak), jeśli jest.",
                 MsgAnswer::Ok, "Informacja");
    EXPECT_FALSE(dialog->CheckCredentials());
    EXPECT_TRUE(boxes.satisfied());
}

TEST_F(Login, OlderDataFolderOffersTheNoticeUntilConverted)
{
    addFirm("Zakład");
    // Zero marks the data as not yet converted. Together with a folder named Data_60 beside the
    // program's data this brings up the notice.
    setColumn("Konwersja", 0);
    folder.makeFolder("Data_60");
    login = std::make_unique<TViewLogin>(main.get());
    showWindow(login.get());
    auto* notice = login->findChild<TViewKonwersja*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->windowTitle(), "Konwersja_danych");
    // This button declines: the notice goes away and the conversion program is not started.
    click(notice->Button1);
    processEvents();
    EXPECT_EQ(login->findChild<TViewKonwersja*>(), nullptr);
    EXPECT_EQ(conversionArguments(), "<not run>");

    // The older folder is still there, so it is the mark alone that now keeps the notice away.
    setColumn("Konwersja", 1);
    login = std::make_unique<TViewLogin>(main.get());
    showWindow(login.get());
    EXPECT_EQ(login->findChild<TViewKonwersja*>(), nullptr);
}

TEST_F(Login, DataOfAnOlderEditionAreArchivedAndConvertedInPlace)
{
    ASSERT_TRUE(conversionProgramExists()) << conversionProgramPath().toStdString();
    addFirm("Zakład");
    // A stored version of 5200 calls for conversion without asking, so no notice is answered in
    // this test.
    setColumn("Wersja", 5200);
    // The program lets its window go well before it ends: the wait must last to the end.
    qputenv("TRASVEL_HOLD_MS", "300");
    qputenv("TRASVEL_AFTER_MS", "700");
    login = std::make_unique<TViewLogin>(main.get());
    showWindow(login.get());
    // The argument is the data folder itself, as the tables are converted where they lie. The
    // record is read straight after the window is shown, so the login must have waited for the
    // program.
    EXPECT_EQ(conversionArguments(), store->DataDir);
    // The data are archived as well, which leaves a copy from the time of the conversion.
    EXPECT_TRUE(QFile::exists(folder.file("Archiwum/Generic.zip")));
    EXPECT_TRUE(login->BAccept->isEnabled());
    EXPECT_EQ(login->Label1->text(), "Aby uzyskać dostęp do danych, należy się zalogować.");
}

TEST_F(Login, ConvertChosenInTheNoticeRunsTheProgramOnce)
{
    addFirm("Zakład");
    setColumn("Konwersja", 0);
    folder.makeFolder("Data");
    qputenv("TRASVEL_HOLD_MS", "400");
    qputenv("TRASVEL_AFTER_MS", "0");
    login = std::make_unique<TViewLogin>(main.get());
    showWindow(login.get());
    auto* notice = login->findChild<TViewKonwersja*>();
    ASSERT_NE(notice, nullptr);
    click(notice->Button2);
    processEvents();
    // An empty string, not "<not run>": chosen from the notice, the program is started without
    // arguments, unlike the conversion in place.
    EXPECT_EQ(conversionArguments(), "");
    EXPECT_TRUE(QFile::exists(folder.file("Archiwum/Generic.zip")));
    EXPECT_TRUE(login->BAccept->isEnabled());
    EXPECT_EQ(login->Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
    // With the record removed, a second start still waiting among the events would write it again
    // and be noticed.
    QFile::remove(qEnvironmentVariable("RISK_HOME") + "/trasvel_args.txt");
    processEvents();
    EXPECT_EQ(conversionArguments(), "<not run>");
}

TEST_F(Login, EnterAcceptsAndEscapeCancels)
{
    login = std::make_unique<TViewLogin>(main.get());
    // The key press is arranged beforehand, because ShowModal does not return until the dialog is
    // closed.
    whenModalShown([](QWidget* dialog) { pressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(login->ShowModal(), mrCancel);
    login = std::make_unique<TViewLogin>(main.get());
    // No company has been added, so Enter is accepted without a password.
    whenModalShown([](QWidget* dialog) { pressKey(dialog, Qt::Key_Return); });
    EXPECT_EQ(login->ShowModal(), mrOk);
}

TEST_F(Login, StoredDataVersionDecidesTheConversionInPlace)
{
    // No delays are needed here, which keeps the six rounds short.
    qputenv("TRASVEL_HOLD_MS", "0");
    qputenv("TRASVEL_AFTER_MS", "0");
    const struct {
        int wersja;
        bool converted;
    } cases[] = {{0, true}, {6, true}, {5200, true}, {61, false}, {6100, false}, {6150, false}};
    // The versions do not go by size: 61 needs no conversion although the larger 5200 does, and
    // 6100 and 6150 count as current like 61. Zero and 6 are taken as older.
    addFirm("Zakład");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wersja);
        // Without this a conversion in one round would still be on record in the next, and the
        // cases that expect none would fail.
        QFile::remove(qEnvironmentVariable("RISK_HOME") + "/trasvel_args.txt");
        setColumn("Wersja", c.wersja);
        login = std::make_unique<TViewLogin>(main.get());
        showWindow(login.get());
        EXPECT_EQ(conversionArguments() != "<not run>", c.converted);
    }
}
