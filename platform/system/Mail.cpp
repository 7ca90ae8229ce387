#include "platform/system/Mail.h"

#include "platform/system/Exception.h"
#include "platform/system/Paths.h"
#include "platform/system/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

// The desktop's composer through xdg-email, which opens the user's own mail program.
class XdgEmailTransport : public MailTransport {
public:
    bool isAvailable() const override { return !QStandardPaths::findExecutable("xdg-email").isEmpty(); }

    bool handOver(const MailMessage& message, QString& error) override
    {
        QStringList arguments{"--utf8", "--subject", message.subject, "--body", message.body};
        for (const QString& file : message.attachments)
            arguments << "--attach" << file;
        for (const QString& recipient : message.recipients) {
            // xdg-email would take an address starting with "-" for an option.
            if (plainAddress(recipient).startsWith('-')) {
                error = "Błędny adres " + recipient;
                return false;
            }
            arguments << plainAddress(recipient);
        }
        QProcess process;
        process.start(QStandardPaths::findExecutable("xdg-email"), arguments);
        if (!process.waitForStarted()) {
            error = "Nie można uruchomić xdg-email";
            return false;
        }
        // Some mail programs keep xdg-email waiting while their composer is open: that composer has the message.
        if (!process.waitForFinished(15000))
            return process.state() == QProcess::Running;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            error = "xdg-email zakończył się błędem " + QString::number(process.exitCode()) + ": "
                + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            return false;
        }
        return true;
    }
};

MailTransport*& installedTransport()
{
    static MailTransport* transport = nullptr;
    return transport;
}

MailTransport& transport()
{
    static XdgEmailTransport desktop;
    MailTransport* installed = installedTransport();
    return installed ? *installed : desktop;
}

bool isPlainHeaderText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// The text as encoded words of at most 75 characters each, cut between characters and folded so
// that no line passes 76 characters. column is where the text starts on the header's first line.
QByteArray encodedWords(const QString& text, int column)
{
    constexpr int lineLimit = 76;
    constexpr int frame = 12; // "=?UTF-8?B?" and "?="
    QByteArrayList words;
    QByteArray pending;
    int room = lineLimit - column;
    const auto bytesFitting = [](int width) { return std::max(1, (width - frame) / 4) * 3; };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        if (!pending.isEmpty() && pending.size() + character.size() > bytesFitting(room)) {
            words.append("=?UTF-8?B?" + pending.toBase64() + "?=");
            pending.clear();
            room = lineLimit - 1; // a folded line starts with one space
        }
        pending += character;
        i += length;
    }
    words.append("=?UTF-8?B?" + pending.toBase64() + "?=");
    return words.join("\r\n ");
}

// A name in a header: plain text as it is, other text as encoded words.
QByteArray headerWords(const QString& text, int column)
{
    return isPlainHeaderText(text) ? text.toLatin1() : encodedWords(text, column);
}

// Plain text folded before its white space so that no line passes 78 characters; unfolding
// (dropping each CRLF) gives the text back. column is where the text starts on the first line.
// Empty when a word is too long for a line of its own.
QByteArray foldedPlainText(const QString& text, int column)
{
    constexpr int lineLimit = 78;
    QByteArrayList lines{QByteArray()};
    int room = lineLimit - column;
    const QByteArray latin = text.toLatin1();
    for (qsizetype i = 0; i < latin.size();) {
        // A piece is the white space before a word and the word.
        qsizetype end = i;
        while (end < latin.size() && latin.at(end) == ' ')
            ++end;
        while (end < latin.size() && latin.at(end) != ' ')
            ++end;
        const QByteArray piece = latin.mid(i, end - i);
        i = end;
        const bool onlySpace = piece.count(' ') == piece.size();
        if (lines.last().size() + piece.size() > room && !onlySpace && !lines.last().trimmed().isEmpty()
            && piece.startsWith(' ')) {
            lines.append(QByteArray());
            room = lineLimit;
        }
        lines.last() += piece;
        if (lines.last().size() > room)
            return {};
    }
    return lines.join("\r\n");
}

// An unstructured header's text (the subject): plain text folded at its white space, other text
// and plain words too long for a line as encoded words.
QByteArray unstructuredHeader(const QString& text, int column)
{
    if (isPlainHeaderText(text)) {
        const QByteArray folded = foldedPlainText(text, column);
        if (!folded.isEmpty() || text.isEmpty())
            return folded;
    }
    return encodedWords(text, column);
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// A text attachment names its code page: the program's own texts are UTF-8, the reports kept
// for earlier editions Windows-1250, which is never valid UTF-8 once it holds a Polish letter.
QByteArray contentType(const QString& path, const QByteArray& data)
{
    const QByteArray mime = QMimeDatabase().mimeTypeForFileNameAndData(path, data).name().toLatin1();
    if (!mime.startsWith("text/"))
        return mime;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(data);
    return mime + "; charset=" + (utf8.hasError() ? "windows-1250" : "UTF-8");
}

QByteArray attachmentPart(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Nie można odczytać załącznika " + path + ": " + file.errorString());
    const QByteArray data = file.readAll();
    const QString name = QFileInfo(path).fileName();
    return "Content-Type: " + contentType(path, data) + ";\r\n name=\"" + headerWords(name, 7) + "\"\r\n"
        + "Content-Transfer-Encoding: base64\r\n" + "Content-Disposition: attachment;\r\n filename=\""
        + headerWords(name, 11) + "\";\r\n filename*=UTF-8''" + QUrl::toPercentEncoding(name) + "\r\n\r\n"
        + base64Lines(data);
}

QStringList existingFiles(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths) {
        if (!path.isEmpty() && QFileInfo(path).isFile())
            result.append(path);
    }
    return result;
}

QString draftFileName()
{
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
    QString path = joinPath(programFolder(), "Wiadomosc_" + stamp + ".eml");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = joinPath(programFolder(), "Wiadomosc_" + stamp + "_" + QString::number(n) + ".eml");
    return path;
}

} // namespace

QString plainAddress(const QString& recipient)
{
    const QString trimmed = recipient.trimmed();
    return trimmed.startsWith("SMTP:", Qt::CaseInsensitive) ? trimmed.mid(5).trimmed() : trimmed;
}

QByteArray mailAsEml(const MailMessage& message)
{
    // Each recipient on a line of its own, so that a long encoded name stays within its line.
    QByteArrayList to;
    for (const QString& recipient : message.recipients) {
        // A line break in an address would start a header of its own.
        const QByteArray address = plainAddress(recipient).toUtf8().replace('\r', ' ').replace('\n', ' ');
        const int column = to.isEmpty() ? 4 : 1;
        if (message.recipientName.isEmpty())
            to.append(address);
        else if (isPlainHeaderText(message.recipientName)) // plain names are quoted, encoded words may not be
            to.append("\"" + message.recipientName.toLatin1().replace("\\", "\\\\").replace("\"", "\\\"") + "\" <"
                      + address + ">");
        else
            to.append(headerWords(message.recipientName, column) + " <" + address + ">");
    }
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray eml = "To: " + to.join(",\r\n ") + "\r\n" + "Subject: " + unstructuredHeader(message.subject, 9) + "\r\n"
        + "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n" + "X-Unsent: 1\r\n"
        + "MIME-Version: 1.0\r\n" + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    eml += "--" + boundary + "\r\n" + "Content-Type: text/plain; charset=UTF-8\r\n"
        + "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(message.body.toUtf8());
    for (const QString& path : message.attachments)
        eml += "--" + boundary + "\r\n" + attachmentPart(path);
    eml += "--" + boundary + "--\r\n";
    return eml;
}

MailResult sendMail(const MailMessage& message)
{
    MailMessage sendable = message;
    sendable.attachments = existingFiles(message.attachments);
    MailResult result;
    MailTransport& composer = transport();
    if (!composer.isAvailable())
        result.error = "Brak programu pocztowego";
    else if (composer.handOver(sendable, result.error)) {
        result.outcome = MailOutcome::HandedOver;
        return result;
    }
    try {
        const QString file = draftFileName();
        writeFileAtomically(file, mailAsEml(sendable));
        result.outcome = MailOutcome::SavedAsFile;
        result.file = file;
    } catch (const Exception& e) {
        result.outcome = MailOutcome::Failed;
        result.error += (result.error.isEmpty() ? "" : "; ") + e.Message();
    }
    return result;
}

void installMailTransport(MailTransport* transport)
{
    installedTransport() = transport;
}
