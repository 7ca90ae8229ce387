/*
 * Covers suggestions from their texts and file names to the register window that marks, archives,
 * mails and saves them, and the editor that adds one. The window tests store the same three
 * suggestions before opening the register, because it works on a set of its own and writes it back
 * when it closes. Results are checked in the stored table, in the written files, or in the
 * messages caught by a mail transport that stands in for the real one.
 */
#include "shell/Uwagi.h"
#include "components/DrawGridEx.h"
#include "data/SugestSession.h"
#include "data/UserSugestion.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/Mail.h"
#include "tests/shell/ShellFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gui_testing;

namespace {

// Installs itself as the mail transport for as long as it lives and uninstalls on destruction, so
// it must be created before the sending and stay in scope through it.
class RecordingTransport : public MailTransport {
public:
    RecordingTransport() { installMailTransport(this); }
    ~RecordingTransport() override { installMailTransport(nullptr); }
    bool isAvailable() const override { return true; }
    // Answering true reports the message as handed over, which is why the tests expect the success
    // box; the error text is left untouched.
    bool handOver(const MailMessage& message, QString&) override
    {
        messages.append(message);
        return true;
    }
    QList<MailMessage> messages;
};

// Type 0 is substantive and 1 technical; status 0 is current and 1 archived. The description is
// derived from the title, so a test can predict the whole text from the title alone.
void addSuggestion(TSetOfUserSugestion& set, int type, int status, int mark, const QString& title)
{
    TUserSugestion* suggestion = set.Get(set.Add());
    suggestion->Typ = type;
    suggestion->Status = status;
    suggestion->Mark = mark;
    suggestion->Title = title;
    suggestion->Kat = "Okno";
    suggestion->Opis = "Opis " + title;
}

} // namespace

class Suggestions : public ShellFixture {
protected:
    // Leaves two current suggestions, one of each type, and one archived technical one. The counts
    // in the tests below start from these three.
    void store3()
    {
        TSugestSession session;
        TSetOfUserSugestion set;
        addSuggestion(set, 0, 0, 0, "Merytoryczna");
        addSuggestion(set, 1, 0, 0, "Techniczna");
        addSuggestion(set, 1, 1, 0, "Archiwalna");
        session.WriteSugestAll(&set);
    }

    TView_Uwagi* open()
    {
        auto* window = new TView_Uwagi(main.get());
        showWindow(window);
        return window;
    }
};

TEST(SuggestionTexts, OnlyMarkedCurrentOrArchivedOnesOfTheTypeGoOut)
{
    TSetOfUserSugestion set;
    addSuggestion(set, 0, 0, 1, "A");
    addSuggestion(set, 0, 0, 0, "B");
    addSuggestion(set, 1, 0, 1, "C");
    addSuggestion(set, 1, 1, 0, "D");
    const QString hyphens(42, '-');
    // The arguments after the set are status, then type. B has the right type and status but no
    // mark, so only A goes out, and the system information is not added to the substantive text.
    EXPECT_EQ(suggestionText(set, 0, 0, "SYSTEM"),
              "KATEGORIA: Okno\r\n\r\nTYTUŁ: A\r\n\r\nOPIS: Opis A\r\n\r\n" + hyphens + "\r\n");
    // The technical text does end with the system information, framed by lines of 42 hyphens.
    EXPECT_EQ(suggestionText(set, 0, 1, "SYSTEM"),
              "KATEGORIA: Okno\r\n\r\nTYTUŁ: C\r\n\r\nOPIS: Opis C\r\n\r\n" + hyphens + "\r\n\r\n" + hyphens + "\r\n"
                  + hyphens + "\r\nSYSTEM\r\n" + hyphens + "\r\n" + hyphens);
    // D is not marked: archived suggestions go out without a mark.
    EXPECT_TRUE(suggestionText(set, 1, 1, QString()).contains("TYTUŁ: D"));
    // With no archived substantive suggestion the text is empty, even though system information
    // was passed.
    EXPECT_EQ(suggestionText(set, 1, 0, "SYSTEM"), "");
    EXPECT_EQ(suggestionSubject(1, true, 6100, "?"),
              "Sugestie techniczne - Archiwum programu 'Rovir iravid ozuzudaver ver. 6100' firmy: ?");
    EXPECT_EQ(suggestionFileNames(false, QDate(2026, 12, 26)),
              QStringList({"Sugestie merytoryczne_2026-12-26.txt", "Sugestie techniczne_2026-12-26.txt"}));
}

TEST_F(Suggestions, MailCarriesTheArchiveOnlyWhenItWasMade)
{
    showMain();
    store3();
    store->Options->SendSystemInfo = false;
    store->Options->SendDataWithMail = true;
    store->Options->ArchPath = folder.makeFolder("Archiwum") + "/";
    RecordingTransport composer;
    TView_Uwagi* window = open();
    // Only marked current suggestions are sent, and a double click marks the row. Marking both
    // rows gives one message of each type.
    for (int row = 1; row <= 2; ++row) {
        window->DrawUwagi->setRow(row);
        window->DrawUwagiDblClick();
    }
    boxes.expect("'" + suggestionSubject(0, false, 6100, "?") + "' wysłano pomyślnie.");
    boxes.expect("'" + suggestionSubject(1, false, 6100, "?") + "' wysłano pomyślnie.");
    window->MailPage(0);
    ASSERT_EQ(composer.messages.size(), 2);
    // The substantive message goes first, so index 1 is the technical one, which carries the data
    // archive.
    EXPECT_EQ(composer.messages[1].attachments.size(), 1);
    EXPECT_TRUE(QFileInfo(composer.messages[1].attachments.value(0)).fileName().startsWith("Sugest_"));
    EXPECT_TRUE(
        composer.messages[1].body.endsWith("Do wiadomości dołączono zarchiwizowane dane użytkownika w programie"));

    // An archive folder that cannot be made: the message goes, but neither carries nor announces data.
    writeFile(folder.file("plik"), "x");
    // "plik" is an ordinary file, so no folder can be created below it.
    store->Options->ArchPath = folder.file("plik") + "/Archiwum/";
    composer.messages.clear();
    boxes.expect("'" + suggestionSubject(0, false, 6100, "?") + "' wysłano pomyślnie.");
    // This box comes between the two success boxes: the archive is attempted only for the
    // technical message, after the substantive one has gone. The rows are not marked again, so
    // their marks outlast the first sending.
    boxes.expect("Nie udało się zarchiwizować danych do wiadomości.\nNie można utworzyć folderu archiwum "
                 + folder.file("plik") + "/Archiwum");
    boxes.expect("'" + suggestionSubject(1, false, 6100, "?") + "' wysłano pomyślnie.");
    window->MailPage(0);
    ASSERT_EQ(composer.messages.size(), 2);
    EXPECT_TRUE(composer.messages[1].attachments.isEmpty());
    EXPECT_FALSE(composer.messages[1].body.contains("Do wiadomości dołączono"));
    window->close();
    processEvents();
}

TEST_F(Suggestions, RegisterKeepsItsChangesUntilClosingAndTheEditorWritesAtOnceElsewhere)
{
    showMain();
    store3();
    TView_Uwagi* window = open();
    window->DrawUwagi->setRow(1);
    window->DrawUwagiDblClick();
    click(window, "BitBtn8");
    // The heading row, the suggestion stored as archived and the one just moved make 3.
    EXPECT_EQ(window->DrawUwagiArch->RowCount(), 3);
    window->close();
    processEvents();
    {
        TSugestSession session;
        std::unique_ptr<TSetOfUserSugestion> set(session.GetSugestAll());
        int archived = 0;
        // Status is 0 or 1, so the sum counts the archived suggestions.
        for (const auto& suggestion : set->Items)
            archived += suggestion->Status;
        EXPECT_EQ(archived, 2);
    }
    // Opened without a register window, the editor has no set to add to and writes to the table
    // itself when saved.
    auto* editor = new TView_UwagiEdit(main.get(), nullptr);
    showWindow(editor);
    EXPECT_EQ(editor->windowTitle(), "Dodanie sugestii...");
    typeText(editor->ETitle, "Zażółć gęślą jaźń");
    editor->CBTyp->setCurrentIndex(1);
    click(editor->BSave);
    processEvents();
    TSugestSession session;
    std::unique_ptr<TSetOfUserSugestion> set(session.GetSugestAll());
    const TUserSugestion* added = set->Get(set->Count - 1);
    EXPECT_EQ(added->Title, "Zażółć gęślą jaźń");
    EXPECT_EQ(added->Typ, 1);
    // The category was not typed in; it defaults to the title of the window the editor was opened
    // from.
    EXPECT_EQ(added->Kat, main->windowTitle());
    // Each window must give back the lock it took on the main commands, or the menu would stay
    // disabled.
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(Suggestions, FilesAreWrittenWholeWithCrLfAndAnUnwritableFolderIsNamed)
{
    showMain();
    store3();
    store->Options->SendSystemInfo = false;
    TView_Uwagi* window = open();
    const QString target = folder.makeFolder("Sugestie");
    window->SaveToFolder(1, target);
    const QStringList names = suggestionFileNames(true, QDate::currentDate());
    QFile technical(target + "/" + names[1]);
    ASSERT_TRUE(technical.open(QIODevice::ReadOnly));
    // Read without text mode, so line ends are seen exactly as they were written.
    const QByteArray content = technical.readAll();
    EXPECT_TRUE(content.contains("TYTUŁ: Archiwalna\r\n"));
    // There is no archived substantive suggestion, yet its file is written as well.
    EXPECT_TRUE(QFileInfo::exists(target + "/" + names[0]));
    QString error;
    // The same write is made directly to learn the system's error text for the box. Only one box
    // is announced, so a second one for the technical file would fail the test.
    ASSERT_FALSE(writeSuggestionFile(folder.file("brak") + "/" + names[0], "x", &error));
    boxes.expect("Nie można zapisać pliku " + folder.file("brak") + "/" + names[0] + "\n" + error);
    window->SaveToFolder(1, folder.file("brak"));
    window->close();
    processEvents();
}

TEST_F(Suggestions, RegisterThatCannotWriteStaysOpenWithItsSuggestions)
{
    showMain();
    store3();
    TView_Uwagi* window = open();
    click(window, "BitBtn8");
    TUserSugestion added;
    added.Title = "Nowa";
    window->AddSuggestion(added);
    const QString table = store->DataDir + "/Sugest.db";
    const QString aside = store->DataDir + "/Sugest.bak";
    ASSERT_TRUE(QFile::rename(table, aside));
    // A folder under the table's name makes opening the table fail, while the real table waits
    // beside it.
    QDir().mkpath(table);
    boxes.expect("Nie udało się zapisać sugestii.\nNie można otworzyć tabeli sugestii Sugest.db", MsgAnswer::Ok,
                 "Błąd");
    window->close();
    processEvents();
    // The steps below use the window pointer, so the test stops here if the window closed after
    // all.
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->Set->Count, 4);
    // The folder must go first, because QFile::rename does not replace an existing entry.
    QDir(table).removeRecursively();
    ASSERT_TRUE(QFile::rename(aside, table));
    window->close();
    processEvents();
    TSugestSession session;
    std::unique_ptr<TSetOfUserSugestion> set(session.GetSugestAll());
    // The three stored suggestions and the added one: the second closing writes what the failed
    // one could not.
    EXPECT_EQ(set->Count, 4);
}
