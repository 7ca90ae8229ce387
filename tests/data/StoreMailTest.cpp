/*
 * Checks what SendMail hands to the mail transport and what it tells the user afterwards. A
 * recording transport stands in for the mail program: it keeps each message it is given and can
 * claim to be unavailable, which leads to the branch that saves the message to a file.
 */
#include "tests/data/DataFixture.h"

#include "platform/system/Mail.h"

#include <QFile>

namespace {

class RecordingTransport : public MailTransport {
public:
    // The object installs itself and its destructor removes it, so it has to stay alive during the
    // SendMail calls.
    explicit RecordingTransport(bool available) : m_available(available) { installMailTransport(this); }
    ~RecordingTransport() override { installMailTransport(nullptr); }
    bool isAvailable() const override { return m_available; }
    bool handOver(const MailMessage& message, QString&) override
    {
        messages.append(message);
        return true;
    }
    QList<MailMessage> messages;

private:
    bool m_available;
};

using StoreMailTest = DataFixture;

TEST_F(StoreMailTest, NothingHappensWithoutAddressBodyOrSubject)
{
    RecordingTransport composer(true);
    // The three calls leave out the address, the body and the subject in turn; each is dropped
    // without a message box.
    store->SendMail("treść", "Test", "", "");
    store->SendMail("", "Test", "pomoc@example.pl", "");
    store->SendMail("treść", "", "pomoc@example.pl", "");
    EXPECT_TRUE(composer.messages.isEmpty());
    EXPECT_TRUE(sink.boxes().isEmpty());
}

TEST_F(StoreMailTest, HandedOverMessageIsReportedWithTheSubjectInApostrophes)
{
    RecordingTransport composer(true);
    // No such file exists in the folder, so the message goes out without an attachment instead of
    // being held back.
    store->SendMail("treść", "Test", "pomoc@example.pl", folder.file("brak.zip"));
    ASSERT_EQ(composer.messages.size(), 1);
    EXPECT_EQ(composer.messages[0].recipients, QStringList{"pomoc@example.pl"});
    EXPECT_EQ(composer.messages[0].recipientName, "RiskScore6100");
    EXPECT_TRUE(composer.messages[0].attachments.isEmpty());
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(sink.boxes()[0].text, "'Test' wysłano pomyślnie.");
    EXPECT_EQ(sink.boxes()[0].caption, "Informacja");
}

TEST_F(StoreMailTest, ExistingAttachmentGoesWithTheMessage)
{
    RecordingTransport composer(true);
    QFile archive(folder.file("Generic.zip"));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.close();
    store->SendMail("treść", "Test", "pomoc@example.pl", folder.file("Generic.zip"));
    ASSERT_EQ(composer.messages.size(), 1);
    EXPECT_EQ(composer.messages[0].attachments, QStringList{folder.file("Generic.zip")});
}

TEST_F(StoreMailTest, WithoutMailProgramTheUserLearnsWhereTheMessageWaits)
{
    RecordingTransport composer(false);
    store->SendMail("treść", "Test", "pomoc@example.pl", "");
    ASSERT_EQ(sink.boxes().size(), 1);
    // Only the beginning is compared, because the file path that follows varies from run to run.
    EXPECT_TRUE(sink.boxes()[0].text.startsWith("'Test' nie wysłano.\nWiadomość zapisano w pliku "));
}

} // namespace
