#pragma once

#include <QString>

// The login password of the company table (Firma.Haslo) is kept as a salted PBKDF2-HMAC-SHA256
// verifier in the form "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>"; empty means
// no password. A value of an earlier edition is the password itself and is compared as it is.
namespace PasswordVerifier {

constexpr int Iterations = 100000;
// A stored count above this is no verifier of ours.
constexpr int MaxIterations = 10 * Iterations;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

// A new verifier with a fresh random salt; an empty password gives the empty value.
QString make(const QString& password);
// Whether stored is a verifier of this form (and not a plain password of an earlier edition).
bool isVerifier(const QString& stored);
// Whether typed is accepted for stored: an empty stored value accepts everything, one in the
// verifier's form with a count above MaxIterations nothing.
bool matches(const QString& typed, const QString& stored);
// PBKDF2-HMAC-SHA256 (RFC 8018).
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace PasswordVerifier
