/*
 * Checks the password hashing against known results, then the stored text built on it. That text
 * holds the scheme name, the iteration count and the remaining data, separated by dollar signs, so
 * a match can be computed from it alone. Stored text that is not in this form is compared as a
 * plain password.
 */
#include "data/PasswordVerifier.h"

#include <gtest/gtest.h>

TEST(PasswordVerifier, Pbkdf2MatchesTheStandardVectors)
{
    // RFC 7914, section 11.
    EXPECT_EQ(PasswordVerifier::pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // Two iterations cover the chaining step that a count of 1 never reaches.
    EXPECT_EQ(PasswordVerifier::pbkdf2Sha256("password", "salt", 2, 32).toHex(),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
}

TEST(PasswordVerifier, VerifierIsSaltedAndSelfDescribing)
{
    // The same password gives two different texts because of the salt, yet both must accept it.
    const QString first = PasswordVerifier::make("mulvak12");
    const QString second = PasswordVerifier::make("mulvak12");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith("pbkdf2-sha256$100000$"));
    EXPECT_FALSE(first.contains("mulvak12"));
    EXPECT_LE(first.size(), 128);
    EXPECT_TRUE(PasswordVerifier::matches("mulvak12", first));
    EXPECT_TRUE(PasswordVerifier::matches("mulvak12", second));
    EXPECT_FALSE(PasswordVerifier::matches("mulvak13", first));
    EXPECT_FALSE(PasswordVerifier::matches("", first));
}

TEST(PasswordVerifier, EarlierPlainValuesAndEmptyOnesAreTold)
{
    // An empty stored value accepts whatever is typed, and plain values are compared with regard
    // to case. The last entry has the right prefix but nothing after its final dollar sign, so it
    // counts as plain text.
    const struct {
        const char* stored;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"", "cokolwiek", true},
        {"stare", "stare", true},
        {"stare", "Stare", false},
        {"pbkdf2-sha256$1$AA==$", "pbkdf2-sha256$1$AA==$", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FALSE(PasswordVerifier::isVerifier(c.stored));
        EXPECT_EQ(PasswordVerifier::matches(c.typed, c.stored), c.accepted);
    }
    EXPECT_TRUE(PasswordVerifier::make("").isEmpty());
}

// A verifier from an imported company whose count would make each login check run for hours
// is no verifier: every password is refused at once.
TEST(PasswordVerifier, CountBeyondTenTimesTheDefaultIsRefused)
{
    const QString made = PasswordVerifier::make("mulvak12");
    // The search starts past the prefix, so it finds the dollar sign that ends the count; the tail
    // can then follow another count.
    const QString tail = made.mid(made.indexOf('$', QString("pbkdf2-sha256$").size()));
    for (const char* count : {"2000000000", "1000001"}) {
        SCOPED_TRACE(count);
        const QString stored = QString("pbkdf2-sha256$") + count + tail;
        EXPECT_FALSE(PasswordVerifier::isVerifier(stored));
        EXPECT_FALSE(PasswordVerifier::matches("mulvak12", stored));
        // Unlike the malformed entry above, an excessive count must not fall back to plain
        // comparison.
        EXPECT_FALSE(PasswordVerifier::matches(stored, stored));
    }
    // The limit itself, ten times 100000, is still allowed.
    EXPECT_TRUE(PasswordVerifier::isVerifier("pbkdf2-sha256$1000000" + tail));
}
