/*
 * Feeds the RTF reader cut, damaged and oversized input to show that it ends without crashing.
 * Each input goes through one helper, which writes and rereads whatever document the reader
 * accepted, so the writer is exercised on odd documents too. What the damaged text turns into is
 * mostly left open; two checks pin down what must survive a cut and what a too deep nesting drops.
 */
#include "platform/word/RtfReader.h"
#include "platform/word/RtfWriter.h"
#include "tests/platform/word/Fixture.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const char* const fixtures[] = {"polish_hex.rtf", "polish_unicode.rtf", "formats.rtf",
                                "lists.rtf",      "table_merged.rtf",   "unknown.rtf"};

// Whatever came in, the reader leaves a document that can be written and read again.
void readAndWrite(const QByteArray& input)
{
    QTextDocument doc;
    // A refusal is a valid outcome here; only an accepted input has to survive the trip through
    // the writer.
    if (readRtf(input, &doc)) {
        QTextDocument again;
        EXPECT_TRUE(readRtf(writeRtf(doc), &again));
    }
}

TEST(RtfFuzz, TruncatedFilesGiveWhatCouldBeRead)
{
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const QByteArray rtf = fixture(name);
        // Both ends count: the empty input and the whole fixture are tried along with each cut
        // between them.
        for (qsizetype length = 0; length <= rtf.size(); ++length)
            readAndWrite(rtf.left(length));
    }
    QTextDocument doc;
    // The cut falls after the opening paragraph, which must be kept although the rest is gone.
    ASSERT_TRUE(readRtf(fixture("table_merged.rtf").left(460), &doc));
    EXPECT_TRUE(doc.toPlainText().startsWith(QString::fromUtf8("Przed tabelą")));
}

TEST(RtfFuzz, ShuffledAndCorruptedFilesDoNotCrash)
{
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    QRandomGenerator random(20261221);
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const QByteArray rtf = fixture(name);
        for (int round = 0; round < 200; ++round) {
            QByteArray damaged = rtf;
            // Swap slices, drop and flip bytes: braces and backslashes land anywhere.
            for (int change = 0; change < 8; ++change) {
                // Eight changes remove at most 72 bytes, 9 each, so a fixture longer than that
                // always leaves a byte to pick.
                const int at = random.bounded(int(damaged.size()));
                switch (random.bounded(3)) {
                case 0: {
                    // This position is drawn before the slice is taken out and can lie past the
                    // shorter array's end; the clamp below then appends the slice.
                    const int other = random.bounded(int(damaged.size()));
                    const int length = random.bounded(1, 20);
                    // Near the end mid() returns fewer bytes than asked, so the removal goes by
                    // the piece's real size.
                    const QByteArray piece = damaged.mid(at, length);
                    damaged.remove(at, piece.size());
                    damaged.insert(std::min<qsizetype>(other, damaged.size()), piece);
                    break;
                }
                case 1: damaged.remove(at, random.bounded(1, 10)); break;
                // The literal holds ten characters, so the index 0 to 9 stays clear of its closing
                // null.
                default: damaged[at] = "{}\\'0u-9 ;"[random.bounded(10)]; break;
                }
            }
            // An intact opening in front keeps the input from being refused at once when the
            // damage hit the fixture's own.
            readAndWrite("{\\rtf1" + damaged);
        }
    }
}

TEST(RtfFuzz, HostileInputsEnd)
{
    const QByteArray cases[] = {
        "{\\rtf1" + QByteArray(100000, '{') + "gleboko" + QByteArray(100000, '}'),
        "{\\rtf1 \\bin999999999 x}",
        "{\\rtf1 \\u-99999999999999 \\uc999999 \\u65\\'zz\\'",
        "{\\rtf1 \\" + QByteArray(5000, 'a') + "123456789012345678901234567890 tekst}",
        "{\\rtf1\\trowd\\cellx-5\\cellx-10\\cellx99999999999\\intbl a\\cell\\row\\row\\cell\\cell}",
        "{\\rtf1{\\fonttbl{\\f0" + QByteArray(10000, 'n') + ";}}{\\colortbl" + QByteArray(5000, ';') + "}\\cf4999 x}",
        "{\\rtf1\\clvmrg\\cellx100\\intbl\\cell\\row\\trowd\\clvmrg\\cellx100\\clvmrg\\cellx50\\intbl a\\cell "
        "b\\cell\\row}",
    };
    for (const QByteArray& input : cases) {
        SCOPED_TRACE(input.left(40).toStdString());
        readAndWrite(input);
    }
    QTextDocument doc;
    ASSERT_TRUE(readRtf(cases[0], &doc));
    EXPECT_EQ(doc.toPlainText(), QString()); // what lies beyond the nesting limit is dropped
}

} // namespace
