/*
 * Checks how a mail leaves the program: sendMail offers the message to the installed MailTransport
 * and, when that one is unavailable or refuses, writes an .eml draft into the program folder.
 * RecordingTransport stands in for the mail composer and keeps what it was given, so a test can
 * script either path and then look at the result. Other tests call mailAsEml directly and inspect
 * its bytes: recipients, folded and encoded subjects, attachment names and content types.
 * headerLines and readSubject undo folding and encoding, so the expectations compare readable text
 * instead of repeating the encoder.
 */
#include "platform/system/Mail.h"
#include "platform/system/Paths.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Records every message; a composer that is missing or refuses can be scripted.
class RecordingTransport : public MailTransport {
public:
    // Construction installs the object itself as the transport, so it must be alive before the
    // test calls sendMail and stay alive until that call returns.
    RecordingTransport(bool available, bool accepts) : m_available(available), m_accepts(accepts)
    {
        installMailTransport(this);
    }
    // Puts back no transport, not the one installed before, so these objects must not be nested:
    // once an inner one dies, the outer one gets nothing more.
    ~RecordingTransport() override { installMailTransport(nullptr); }
    bool isAvailable() const override { return m_available; }
    bool handOver(const MailMessage& message, QString& error) override
    {
        // Recorded before the answer is decided, so a refused message is in the list as well.
        messages.append(message);
        if (!m_accepts)
            error = "odmowa";
        return m_accepts;
    }
    QList<MailMessage> messages;

private:
    bool m_available;
    bool m_accepts;
};

// The recipient carries an SMTP: prefix that the drafts must not show, and the subject has letters
// beyond ASCII, which forces the encoded form of the header.
MailMessage suggestion(const QStringList& attachments = {})
{
    MailMessage message;
    message.recipients = {"SMTP:pomoc@example.pl"};
    message.subject = QString::fromUtf8("Sugestia techniczna – źle");
    message.body = "Treść\r\nwiadomości";
    message.attachments = attachments;
    return message;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one. After a failed open the result is empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(Mail, ComposerGetsTheMessageWithPlainAddresses)
{
    RecordingTransport composer(true, true);
    testing_support::TempProgramFolder folder;
    // An empty file is enough, as the test looks at the path alone. brak.zip is not created, which
    // makes it the missing attachment.
    QFile attachment(folder.file("Archiwum.zip"));
    ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
    attachment.close();

    const MailResult result = sendMail(suggestion({folder.file("Archiwum.zip"), folder.file("brak.zip")}));
    EXPECT_EQ(result.outcome, MailOutcome::HandedOver);
    // ASSERT, since the next lines index messages[0].
    ASSERT_EQ(composer.messages.size(), 1);
    EXPECT_EQ(composer.messages[0].subject, suggestion().subject);
    // A missing attachment is left out; the message still goes.
    EXPECT_EQ(composer.messages[0].attachments, QStringList({folder.file("Archiwum.zip")}));
    EXPECT_EQ(plainAddress(composer.messages[0].recipients[0]), "pomoc@example.pl");
}

TEST(Mail, WithoutAComposerTheMessageIsSavedAsAFile)
{
    // Two ways to the same fallback: false makes isAvailable() say no, true lets the message reach
    // handOver(), which then returns false.
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available ? "composer refuses" : "no composer");
        RecordingTransport composer(available, false);
        const MailResult result = sendMail(suggestion());
        ASSERT_EQ(result.outcome, MailOutcome::SavedAsFile);
        EXPECT_EQ(QFileInfo(result.file).path(), programFolder());
        EXPECT_TRUE(result.file.endsWith(".eml"));
        // The error text is filled although the message was saved, so callers must judge by the
        // outcome and not by an empty error.
        EXPECT_FALSE(result.error.isEmpty());
        const QByteArray eml = readAll(result.file);
        EXPECT_TRUE(eml.contains("To: pomoc@example.pl\r\n"));
        // The subject fits one encoded word: 28 UTF-8 bytes give 40 base64 characters, 52 with the
        // markers and 61 with the header name. A longer one would be folded and not be found in
        // one piece.
        EXPECT_TRUE(eml.contains("Subject: =?UTF-8?B?" + suggestion().subject.toUtf8().toBase64() + "?="));
        // The body's 20 bytes give 28 base64 characters, short enough to stand unbroken on one
        // line.
        EXPECT_TRUE(eml.contains(suggestion().body.toUtf8().toBase64()));
    }
}

TEST(Mail, DraftCarriesAttachmentsWithTheirNames)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file(QString::fromUtf8("Zażółć.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("zawartość");
    // Closed before mailAsEml reads the file, because the written bytes may still be in the buffer
    // of QFile.
    file.close();
    const QByteArray eml = mailAsEml(suggestion({path}));
    EXPECT_TRUE(eml.contains("Content-Disposition: attachment;"));
    // The name is given as its UTF-8 bytes in percent form, ASCII left as it is: ż is C5 BC, ó is
    // C3 B3, ł is C5 82 and ć is C4 87.
    EXPECT_TRUE(eml.contains("filename*=UTF-8''Za%C5%BC%C3%B3%C5%82%C4%87.txt"));
    EXPECT_TRUE(eml.contains(QByteArray("zawartość").toBase64()));
    // Mail programs that know this header open the file as a draft still to be sent, not as a
    // received message.
    EXPECT_TRUE(eml.contains("X-Unsent: 1\r\n"));
}

TEST(Mail, UnwritableFolderFailsWithoutClaimingSuccess)
{
    RecordingTransport composer(false, false);
    testing_support::TempProgramFolder folder;
    const QByteArray saved = qgetenv("RISK_HOME");
    // A plain file in the folder's place stops the write even for root, whom read-only permissions
    // would not hold back.
    const QString blocked = folder.file("plik");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("RISK_HOME", blocked.toLocal8Bit()); // a file where the folder should be
    const MailResult result = sendMail(suggestion());
    // Restored before the checks, so the following tests find their program folder whatever the
    // outcome here.
    qputenv("RISK_HOME", saved);
    EXPECT_EQ(result.outcome, MailOutcome::Failed);
    // No path is given after a failure, so a caller cannot point the user to a draft that does not
    // exist.
    EXPECT_TRUE(result.file.isEmpty());
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(Mail, DraftNamesTheRecipientAndKeepsHeadersWhole)
{
    MailMessage message = suggestion();
    message.recipientName = "RiskScore6100";
    EXPECT_TRUE(mailAsEml(message).contains("To: \"RiskScore6100\" <pomoc@example.pl>\r\n"));
    // A name beyond ASCII stands as an encoded word without quotes, because readers do not decode
    // encoded words inside a quoted string.
    message.recipientName = QString::fromUtf8("Dział pomocy");
    EXPECT_TRUE(mailAsEml(message).contains("To: =?UTF-8?B?" + message.recipientName.toUtf8().toBase64() + "?= <"));

    message.recipientName.clear();
    message.recipients = {"a@example.pl\r\nBcc: b@example.pl"};
    message.subject = "Temat\r\nBcc: c@example.pl";
    const QByteArray eml = mailAsEml(message);
    // Line breaks in an address or subject must not begin a header of their own. The text "Bcc:"
    // may remain inside another line; what must not occur is a line that starts with it.
    EXPECT_FALSE(eml.contains("\r\nBcc:"));
}

namespace {

// The header's lines, the first one from its name on, up to the next header.
QList<QByteArray> headerLines(const QByteArray& eml, const QByteArray& name)
{
    QList<QByteArray> lines;
    bool inside = false;
    for (const QByteArray& line : eml.split('\n')) {
        // Splitting at the line feed leaves the carriage return at the end, so it is cut off
        // before lengths and beginnings are compared.
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        // A line starting with a space continues the header. Another header ends the search, and
        // so does the blank line after the headers, since an empty text does not start with a
        // space. The returned lines keep the header name and the leading spaces.
        if (!inside && text.startsWith(name + ": "))
            inside = true;
        else if (inside && !text.startsWith(' '))
            break;
        if (inside)
            lines.append(text);
    }
    return lines;
}

} // namespace

TEST(Mail, ALongPolishSubjectIsFoldedIntoEncodedWordsCutBetweenCharacters)
{
    // The samples mix lengths so that a cut by bytes would split a character: the second has
    // two-byte letters throughout, the third repeats characters of 1, 3, 2 and 4 bytes, the last
    // being a surrogate pair in QString.
    const QString subjects[] = {
        QString::fromUtf8(
            "Zgłoszenie: źle liczone ryzyko zawodowe na stanowisku spawacza w hali produkcyjnej nr 2 – pilne"),
        QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").repeated(6),
        QString::fromUtf8("a€ł😀").repeated(15),
    };
    for (const QString& subject : subjects) {
        SCOPED_TRACE(subject.toStdString());
        MailMessage message = suggestion();
        message.subject = subject;
        const QList<QByteArray> lines = headerLines(mailAsEml(message), "Subject");
        ASSERT_GT(lines.size(), 1);
        QByteArray text;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray& line = lines.at(i);
            // RFC 2047 allows 76 characters for a line with an encoded word and 75 for the word.
            // The markers take 12, so a full word has room for 60 base64 characters, 45 bytes;
            // after "Subject: " there is room for 52, 39 bytes.
            EXPECT_LE(line.size(), 76) << line.toStdString();
            // The first line loses "Subject: ", 9 characters, and a continuation line its one
            // leading space.
            const QByteArray word = i == 0 ? line.mid(9) : line.mid(1);
            EXPECT_LE(word.size(), 75);
            ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.toStdString();
            // The opening marker has 10 characters and the closing one 2, hence the 12 taken from
            // the length.
            const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
            // Each word holds whole characters.
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
            EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
            text += bytes;
        }
        EXPECT_EQ(QString::fromUtf8(text), subject);
    }
}

namespace {

// The subject as a reader gets it back: the lines unfolded, encoded words decoded.
QString readSubject(const QList<QByteArray>& lines)
{
    // Joined without a separator, because the space that begins a continuation line is part of the
    // text: "Subject: ab" and " cd" read back as "ab cd".
    const QByteArray unfolded = lines.join().mid(9);
    if (!unfolded.startsWith("=?UTF-8?B?"))
        return QString::fromLatin1(unfolded);
    QByteArray bytes;
    // Spaces between neighbouring encoded words belong to the folding and are dropped. The bytes
    // are collected first and decoded once at the end.
    for (const QByteArray& word : unfolded.split(' '))
        bytes += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    return QString::fromUtf8(bytes);
}

} // namespace

TEST(Mail, ALongSubjectIsFoldedWithinTheLineAndReadsBackUnchanged)
{
    // The first subject has double spaces that must survive folding, the second needs encoding,
    // and the third has a run of 109 characters without a space, so breaking at spaces alone
    // cannot keep it within the limit.
    const QString subjects[] = {
        "Technical suggestion: the summary of risks for the welder in hall no. 2 shows the wrong score after "
        "a change of the exposure time  and  the card prints it too",
        QString::fromUtf8("Sugestia techniczna: zestawienie ryzyka dla spawacza w hali nr 2 pokazuje zły wynik po "
                          "zmianie czasu ekspozycji, a karta drukuje go również"),
        "See https://example.pl/" + QString("a").repeated(90) + " for the file",
    };
    for (const QString& subject : subjects) {
        SCOPED_TRACE(subject.toStdString());
        MailMessage message = suggestion();
        message.subject = subject;
        const QByteArray eml = mailAsEml(message);
        const QByteArray headers = eml.left(eml.indexOf("\r\n\r\n"));
        // The limit of 78 characters does not count the line ending, so the carriage return is
        // taken off before measuring.
        for (const QByteArray& line : headers.split('\n'))
            EXPECT_LE(line.chopped(line.endsWith('\r') ? 1 : 0).size(), 78) << line.toStdString();
        const QList<QByteArray> lines = headerLines(eml, "Subject");
        EXPECT_GT(lines.size(), 1);
        EXPECT_EQ(readSubject(lines), subject);
    }
}

TEST(Mail, TextAttachmentsNameTheirCodePage)
{
    testing_support::TempProgramFolder folder;
    struct Case {
        const char* name;
        QByteArray content;
        QByteArray type;
    };
    // The second text has the single byte BF for ż, which is not valid UTF-8, so the code page
    // must be windows-1250. Its literal is split because a hex escape would swallow the following
    // "e" as another digit. The zip file gets no charset.
    const Case cases[] = {
        {"Raport.txt", QByteArray("Zagrożenia w profilach"), "Content-Type: text/plain; charset=UTF-8;\r\n"},
        {"Raport1250.txt",
         QByteArray("Zagro\xbf"
                    "enia w profilach"),
         "Content-Type: text/plain; charset=windows-1250;\r\n"},
        {"Archiwum.zip", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "Content-Type: application/zip;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const QByteArray eml = mailAsEml(suggestion({path}));
        EXPECT_TRUE(eml.contains(c.type)) << eml.toStdString();
        // The three contents give 32 base64 characters apiece, so they are found unbroken.
        EXPECT_TRUE(eml.contains(c.content.toBase64()));
    }
}
