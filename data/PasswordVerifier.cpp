/*
 * Turns a login password into a salted, slow-to-compute text and later checks a typed password
 * against it. Creation derives a hash with PBKDF2 and joins scheme, count, salt and hash with
 * dollar signs; checking splits that text, derives again with the stored salt and count, and
 * compares the bytes. Splitting also sorts out stored values of other forms, which decides how a
 * check treats them.
 */
#include "data/PasswordVerifier.h"

#include <QByteArray>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordVerifier {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Plain: a password of an earlier edition; Refused: a verifier whose count would keep a login
// check busy for hours (an imported company can carry any value), which no password opens.
enum class Form { Plain, Refused, Verifier };

// Fills out completely only for Verifier; for the other forms its contents must not be used.
Form parse(const QString& stored, Parsed& out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return Form::Plain;
    bool ok = false;
    // Read as 64 bits so that a count such as 5000000000, too big for an int, is still recognised
    // and refused.
    const qulonglong iterations = parts[1].toULongLong(&ok);
    if (!ok || iterations < 1)
        return Form::Plain;
    // Tested before the salt and hash are decoded, so a malformed remainder does not turn an
    // excessive count into a plain password. It also keeps the cast to int below within range.
    if (iterations > qulonglong(MaxIterations))
        return Form::Refused;
    out.iterations = int(iterations);
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashBytes)
        return Form::Plain;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return Form::Verifier;
}

// Compares without stopping at the first difference, so the time says nothing of the match.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray result;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Blocks count from 1 and enter the MAC as four bytes, highest first: block 1 is 00 00 00 01.
    // Each yields 32 bytes, so a length of 40 takes two blocks and cuts 64 bytes to 40.
    for (quint32 block = 1; result.size() < length; ++block) {
        QByteArray index(4, '\0');
        index[0] = char(block >> 24);
        index[1] = char(block >> 16);
        index[2] = char(block >> 8);
        index[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(index);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the MAC over salt and index was the first iteration. The reset drops
        // the message but keeps the key.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        result.append(t);
    }
    return result.left(length);
}

QString make(const QString& password)
{
    if (password.isEmpty())
        return QString();
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, Iterations, HashBytes);
    // Base64 has no dollar sign, so parse finds exactly four parts. The text is 90 characters
    // long: 13 + 6 + 24 + 44 and three separators.
    return Scheme + QLatin1Char('$') + QString::number(Iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool isVerifier(const QString& stored)
{
    Parsed parsed;
    return parse(stored, parsed) == Form::Verifier;
}

bool matches(const QString& typed, const QString& stored)
{
    if (stored.isEmpty())
        return true;
    Parsed parsed;
    const Form form = parse(stored, parsed);
    if (form != Form::Verifier)
        return form == Form::Plain && typed == stored;
    // The count comes from the stored text, so verifiers made with another value of Iterations
    // still match.
    const QByteArray hash = pbkdf2Sha256(typed.toUtf8(), parsed.salt, parsed.iterations, int(parsed.hash.size()));
    return sameBytes(hash, parsed.hash);
}

} // namespace PasswordVerifier
