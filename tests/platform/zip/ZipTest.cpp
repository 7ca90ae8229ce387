/*
 * Tests writing, listing and extracting ZIP archives against real files in a temporary program
 * folder. Each test starts from freshly written sample files, packs them with the program's own
 * functions or crafts an archive with libzip, then checks the extracted files or the ZipError
 * thrown. Crafted archives reach the disk when closed, so closing comes before any extraction. The
 * full-disk test also forks a child that mounts a tiny file system and sends its outcome back
 * through a pipe.
 */
#include "platform/zip/Zip.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace {

// The fatal assertion returns from this helper alone, so a test carries on after a failed open
// with the failure recorded. The content is flushed when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads as empty, the same as an empty file, so checks for absence
// use an existence test instead.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Builds archives member by member with libzip itself, for shapes our writer never makes.
class CraftedArchive {
public:
    explicit CraftedArchive(const QString& path)
    {
        int code = 0;
        // Truncating lets a loop craft one archive after another at the same path, with no members
        // carried over from the previous round.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    }
    // Returns the libzip index of the new member, which encrypt and addLink use to address it.
    zip_int64_t add(const char* name, const QByteArray& content)
    {
        // With a last argument of 0, libzip neither copies nor frees the buffer, and it reads it
        // as late as zip_close. The list therefore keeps a reference to the bytes. Growing the
        // list moves the QByteArray objects but not the data they point to.
        m_contents.append(content);
        zip_source_t* source = zip_source_buffer(m_zip, m_contents.last().constData(), m_contents.last().size(), 0);
        return zip_file_add(m_zip, name, source, ZIP_FL_ENC_UTF_8);
    }
    void addLink(const char* name, const char* target)
    {
        // As in archives made on Unix, a symbolic link is a member whose content is the target
        // path and whose attributes mark it as a link.
        const zip_int64_t index = add(name, target);
        // The upper 16 bits of the external attributes hold the Unix mode: 0120777 octal is
        // 0xA1FF, which the shift places in the top half. The Unix system code tells a reader to
        // interpret them that way.
        zip_file_set_external_attributes(m_zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    void encrypt(zip_int64_t index, zip_uint16_t method, const char* password)
    {
        zip_file_set_encryption(m_zip, zip_uint64_t(index), method, password);
    }
    // Compresses, encrypts and writes all added members; until then the archive file does not hold
    // them. The handle must not be used after a successful close.
    bool close() { return zip_close(m_zip) == 0; }

private:
    zip_t* m_zip = nullptr;
    // Must outlive the call to close, because the libzip sources point into these buffers.
    QList<QByteArray> m_contents;
};

const QString polishName = QString::fromUtf8("Zażółć_gęślą_jaźń.db");

class Zip : public ::testing::Test {
protected:
    testing_support::TempProgramFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    QString archive = folder.file("Archiwum/Auto_20190301080503_6100.zip");

    // The samples differ on purpose: a long run of one byte that compresses well, a name outside
    // ASCII, a CRLF line end that must survive unchanged, an upper-case PNG suffix, and a .dat
    // file that no pattern in the round-trip test selects.
    void SetUp() override
    {
        QDir().mkpath(folder.file("Archiwum"));
        writeFile(folder.file("data_61/Firma.db"), QByteArray(20000, 'a'));
        writeFile(folder.file("data_61/" + polishName), "dane");
        writeFile(folder.file("data_61/NDS.txt"), "NDS\r\n");
        writeFile(folder.file("data_61/obraz.PNG"), QByteArray(5000, 'p'));
        writeFile(folder.file("data_61/Asystent_1.dat"), "x");
    }

    // Where extraction into the cache folder puts a member; it builds the path without touching
    // the disk.
    QString member(const QString& name) const { return folder.file("cache/" + name); }

    // Runs the action and requires a ZipError of the given kind whose message mentions the
    // archive. The member is checked when a name is given, both as a field and within the message.
    // An exception of another type passes through and fails the test in the framework.
    void expectFailure(ZipError::Kind kind, const std::function<void()>& action, const QString& memberName = {})
    {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const ZipError& e) {
            EXPECT_EQ(e.kind(), kind) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(e.archive()));
            if (!memberName.isEmpty()) {
                EXPECT_EQ(e.member(), memberName);
                EXPECT_TRUE(e.Message().contains(memberName));
            }
        }
    }
};

} // namespace

TEST_F(Zip, RoundTripKeepsPolishNamesAndContent)
{
    // Four of the five samples match: obraz.PNG is picked up by the lower-case "*.png", so
    // matching must ignore letter case, while Asystent_1.dat stays out.
    const QStringList files = filesMatching(folder.file("data_61"), {"*.db", "*.mb", "*.px", "*.txt", "*.png"});
    ASSERT_EQ(files.size(), 4);
    addFilesToZip(archive, files);

    // Staged members are written in place and synced by the caller; they come out the same.
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "staged" : "each file saved whole");
        // Without this, files left by the first pass could make the second pass succeed.
        QDir(folder.file("cache")).removeRecursively();
        ZipExtractLimits limits;
        limits.staged = staged;
        extractZip(archive, folder.file("cache"), {}, {}, limits);
        EXPECT_EQ(readFile(member(polishName)), "dane");
        EXPECT_EQ(readFile(member("Firma.db")), QByteArray(20000, 'a'));
        EXPECT_EQ(readFile(member("NDS.txt")), "NDS\r\n");
        EXPECT_FALSE(QFile::exists(member("Asystent_1.dat")));
        // Zip times have a resolution of two seconds.
        EXPECT_LE(qAbs(QFileInfo(member("Firma.db"))
                           .lastModified()
                           .secsTo(QFileInfo(folder.file("data_61/Firma.db")).lastModified())),
                  2);
    }
}

TEST_F(Zip, ListingGivesNamesSizesAndTimes)
{
    addFilesToZip(archive, {folder.file("data_61/Firma.db"), folder.file("data_61/obraz.PNG")});
    const QList<ZipEntry> entries = listZip(archive);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "Firma.db");
    EXPECT_EQ(entries[0].size, 20000);
    EXPECT_LT(entries[0].compressedSize, 1000); // compressed
    EXPECT_EQ(entries[1].size, 5000);
    EXPECT_EQ(entries[1].compressedSize, 5000); // already-compressed suffix: stored
    // Zip times have a resolution of two seconds.
    EXPECT_LE(qAbs(entries[0].modified.secsTo(QFileInfo(folder.file("data_61/Firma.db")).lastModified())), 2);
    EXPECT_FALSE(entries[0].isEncrypted);
}

TEST_F(Zip, NamesCarryTheUtf8Flag)
{
    addFilesToZip(archive, {folder.file("data_61/" + polishName)});
    const QByteArray bytes = readFile(archive);
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // Bytes 6 and 7 of a local file header are the general-purpose flags, low byte first, and bit
    // 11 (0x0800) marks a UTF-8 name. Bytes 00 08 thus give 0 | 8 << 8 = 0x0800. The quint8 casts
    // stop a byte of 0x80 or more from being sign-extended.
    const int flags = quint8(bytes[6]) | (quint8(bytes[7]) << 8);
    EXPECT_TRUE(flags & 0x0800);
    EXPECT_TRUE(bytes.contains(polishName.toUtf8()));
    EXPECT_EQ(listZip(archive)[0].name, polishName);
}

TEST_F(Zip, AddingToAnArchiveKeepsAndReplacesMembers)
{
    addFilesToZip(archive, {folder.file("data_61/Firma.db"), folder.file("data_61/NDS.txt")});
    writeFile(folder.file("data_61/NDS.txt"), "nowy");
    // The same file name is added again with new content, so the count must stay at two: one
    // member replaced, the other untouched.
    addFilesToZip(archive, {folder.file("data_61/NDS.txt")});
    const QList<ZipEntry> entries = listZip(archive);
    ASSERT_EQ(entries.size(), 2);
    extractZip(archive, folder.file("cache"));
    EXPECT_EQ(readFile(member("NDS.txt")), "nowy");
    EXPECT_TRUE(QFile::exists(member("Firma.db")));
}

TEST_F(Zip, NewArchiveReplacesTheOldOneOnlyWhenComplete)
{
    addFilesToZip(archive, {folder.file("data_61/Firma.db"), folder.file("data_61/NDS.txt")});
    // Unlike adding, this starts from nothing, so Firma.db disappears and one member remains.
    writeNewZip(archive, {folder.file("data_61/NDS.txt")});
    ASSERT_EQ(listZip(archive).size(), 1);

    // A source that cannot be read stops the write: the old archive stays and nothing is left beside it.
    expectFailure(
        ZipError::Kind::Read,
        [&] {
            // The readable file comes first, so the failure strikes after the write has something
            // valid to work on.
            writeNewZip(archive, {folder.file("data_61/Firma.db"), folder.file("data_61/brak.db")});
        },
        "brak.db");
    EXPECT_EQ(listZip(archive).size(), 1);
    EXPECT_EQ(QDir(folder.file("Archiwum")).entryList(QDir::Files), QStringList{QFileInfo(archive).fileName()});
    // An empty file list is an error too, rather than an archive without members.
    expectFailure(ZipError::Kind::Write, [&] { writeNewZip(archive, {}); });
}

TEST_F(Zip, PasswordProtectedArchiveNeedsTheRightPassword)
{
    ZipWriteOptions options;
    options.password = QString::fromUtf8("tajne hasło");
    addFilesToZip(archive, {folder.file("data_61/Firma.db")}, options);
    // Listing needs no password; names and the encryption mark can be read without one.
    EXPECT_TRUE(listZip(archive)[0].isEncrypted);

    expectFailure(
        ZipError::Kind::WrongPassword, [&] { extractZip(archive, folder.file("cache"), "zle"); }, "Firma.db");
    // A missing password is reported with the same kind as a wrong one.
    expectFailure(
        ZipError::Kind::WrongPassword, [&] { extractZip(archive, folder.file("cache")); }, "Firma.db");
    extractZip(archive, folder.file("cache"), options.password);
    EXPECT_EQ(readFile(member("Firma.db")), QByteArray(20000, 'a'));
}

TEST_F(Zip, TraditionalEncryptionReads)
{
    CraftedArchive crafted(archive);
    // The index returned by add goes straight into encrypt, which chooses the older PKWARE cipher
    // for that member.
    crafted.encrypt(crafted.add("stary.db", "stare dane"), ZIP_EM_TRAD_PKWARE, "haslo");
    ASSERT_TRUE(crafted.close());

    extractZip(archive, folder.file("cache"), "haslo");
    EXPECT_EQ(readFile(member("stary.db")), "stare dane");
    expectFailure(
        ZipError::Kind::WrongPassword, [&] { extractZip(archive, folder.file("other"), "inne"); }, "stary.db");
}

TEST_F(Zip, EscapingMembersRefuseTheWholeArchive)
{
    // The second case starts inside the target but climbs out: sub goes one level down, the two
    // ".." go two up, so cache/sub/../../y ends as y in the program folder. The third uses a
    // backslash, which Linux treats as an ordinary character but other systems as a separator.
    const struct {
        const char* member;
        const char* outside; // relative to the program folder
    } cases[] = {
        {"../x", "x"},
        {"sub/../../y", "y"},
        {"..\\z", "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        CraftedArchive crafted(archive);
        // A harmless member goes first, so an extraction that checked names while writing would
        // leave dobry.db behind and be caught below.
        crafted.add("dobry.db", "ok");
        crafted.add(c.member, "zło");
        ASSERT_TRUE(crafted.close());
        expectFailure(
            ZipError::Kind::UnsafePath, [&] { extractZip(archive, folder.file("cache")); }, c.member);
        EXPECT_FALSE(QFile::exists(folder.file(c.outside)));
        EXPECT_FALSE(QFile::exists(member("dobry.db")));
    }
}

TEST_F(Zip, AbsoluteMemberIsRefused)
{
    // Points inside the temporary folder, so even a failed check would write nowhere else.
    const QString outside = folder.file("absolute.txt");
    CraftedArchive crafted(archive);
    crafted.add(outside.toUtf8().constData(), "zło");
    ASSERT_TRUE(crafted.close());
    expectFailure(
        ZipError::Kind::UnsafePath, [&] { extractZip(archive, folder.file("cache")); }, outside);
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(Zip, LinkLeftInTheTargetFolderIsNotWrittenThrough)
{
    QDir().mkpath(folder.file("cache"));
    writeFile(folder.file("outside.db"), "nasze");
    // The link sits exactly where the member will be written; opening that path for writing in the
    // usual way would overwrite outside.db.
    ASSERT_TRUE(QFile::link(folder.file("outside.db"), member("x.db")));
    CraftedArchive crafted(archive);
    crafted.add("x.db", "z archiwum");
    ASSERT_TRUE(crafted.close());
    extractZip(archive, folder.file("cache"));
    EXPECT_EQ(readFile(folder.file("outside.db")), "nasze");
    EXPECT_FALSE(QFileInfo(member("x.db")).isSymLink());
    EXPECT_EQ(readFile(member("x.db")), "z archiwum");
}

// The program writes flat archives of plain table files only: anything else refuses the whole
// archive before a byte is written.
TEST_F(Zip, FoldersLinksAndOtherKindsRefuseTheWholeArchive)
{
    // The name patterns come first, then the bound on the total unpacked size.
    const ZipExtractLimits tables{{"*.db", "*.txt"}, 0};
    // Each case adds one bad member after a good one. The link named Zagr_1.db matches the
    // patterns, so its type alone must give it away, whereas skrypt.sh is an ordinary flat file
    // refused for its name.
    const struct {
        const char* label;
        std::function<void(CraftedArchive&)> add;
        const char* member;
    } cases[] = {
        {"folder", [](CraftedArchive& a) { a.add("dane/", ""); }, "dane/"},
        {"nested file", [](CraftedArchive& a) { a.add("dane/Firma.db", "f"); }, "dane/Firma.db"},
        {"link to a table", [](CraftedArchive& a) { a.addLink("Zagr_1.db", "dobry.db"); }, "Zagr_1.db"},
        {"link leading out", [](CraftedArchive& a) { a.addLink("link", ".."); }, "link"},
        {"other kind", [](CraftedArchive& a) { a.add("skrypt.sh", "rm -rf"); }, "skrypt.sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(folder.file("cache")).removeRecursively();
        CraftedArchive crafted(archive);
        crafted.add("dobry.db", "ok");
        c.add(crafted);
        ASSERT_TRUE(crafted.close());
        expectFailure(
            ZipError::Kind::UnsafePath, [&] { extractZip(archive, folder.file("cache"), {}, {}, tables); }, c.member);
        EXPECT_FALSE(QFileInfo::exists(member("dobry.db")));
        EXPECT_FALSE(QFileInfo::exists(member(c.member)));
    }
}

// Names the program never writes, which a folder found ignoring letter case would take wrongly
// or which no user could tell apart, refuse the whole archive too.
TEST_F(Zip, OddMemberNamesRefuseTheWholeArchive)
{
    // Each name is paired with Zagr_1.db. The twin ZAGR_1.DB is a different member to libzip and a
    // different file on a case-sensitive disk, so it clashes only when letter case is ignored. The
    // error must carry the name unaltered, control characters included.
    const struct {
        const char* label;
        const char* member;
    } cases[] = {
        {"line break", "Zagr_1\n.db"},     {"tab", "Zagr\t_1.db"},     {"delete", "Zagr_1.db\x7f"},
        {"dots and an extension", "..db"}, {"extension alone", ".db"}, {"three dots", "..."},
        {"letter-case twin", "ZAGR_1.DB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(folder.file("cache")).removeRecursively();
        CraftedArchive crafted(archive);
        crafted.add("Zagr_1.db", "ok");
        crafted.add(c.member, "zło");
        ASSERT_TRUE(crafted.close());
        expectFailure(
            ZipError::Kind::UnsafePath, [&] { extractZip(archive, folder.file("cache")); }, c.member);
        EXPECT_FALSE(QFileInfo::exists(member("Zagr_1.db")));
    }
}

namespace {

bool writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY);
    // The text goes out in one write because the kernel accepts an ID map in a single write; a
    // short write counts as failure.
    const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// A mount space of this process alone, as root or in a user namespace of its own.
bool enterPrivateMountSpace()
{
    // Succeeds with administrative rights; otherwise a new user namespace supplies them.
    if (::unshare(CLONE_NEWNS) != 0) {
        // Read before the second unshare, because inside a new user namespace without a map both
        // calls return the overflow ID instead of the real one.
        const QByteArray uid = QByteArray::number(::getuid()), gid = QByteArray::number(::getgid());
        // The order matters: an unprivileged process must deny setgroups before it may write
        // gid_map. A map such as "0 1000 1" makes outside user 1000 appear as root inside, for a
        // range of one ID.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    // Marks every mount private, recursively, so that the small disk mounted next does not
    // propagate to the rest of the system.
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// What action throws, run in a child process on a small file system of its own mounted at
// folder; "SKIP" where none can be mounted.
QString failureOnASmallDisk(const QString& folder, const std::function<void()>& action)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    // Changing namespaces cannot easily be undone, so a child does it; its mount vanishes when it
    // exits, and the test process keeps its own view of the disk.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Stays in place if either the namespace or the mount fails; both outcomes of the action
        // overwrite it.
        QByteArray answer = "SKIP";
        if (enterPrivateMountSpace()
            && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") == 0) {
            try {
                action();
                answer = "no error";
            } catch (const ZipError& e) {
                // Kind and message travel as one string, such as the kind's number, a bar and the
                // text, since an exception cannot cross the process boundary.
                answer = (QString::number(int(e.kind())) + "|" + e.Message()).toUtf8();
            }
        }
        // The child leaves through _exit so that no destructors or exit handlers inherited from
        // the test run; otherwise it could delete the temporary folder its parent is still using.
        const bool sent = ::write(channel[1], answer.constData(), size_t(answer.size())) == answer.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    // Reads until end of file, which arrives only once every write end is closed; that is why the
    // parent closes its own copy first. A child that dies early yields an empty answer, which
    // matches neither "SKIP" nor an expected failure.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, int(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(answer);
}

} // namespace

// The disk fills while a member or an archive is written: the failure says so in Polish.
TEST_F(Zip, FullDiskIsNamedInPolish)
{
    // Bytes that do not compress, so that the archive is as large as its member.
    QByteArray noise(2 << 20, '\0');
    // Two MiB are filled as 524288 four-byte numbers, eight times what the 256 KiB disk holds. The
    // fixed seed gives the same bytes on every run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    writeFile(folder.file("data_61/Zagr_1.db"), noise);
    CraftedArchive crafted(archive);
    crafted.add("Zagr_1.db", noise);
    ASSERT_TRUE(crafted.close());
    // Serves as the mount point. Each case mounts a fresh disk there in its own child, so no case
    // starts with space used up by another.
    const QString small = folder.makeFolder("maly");
    const struct {
        const char* label;
        std::function<void()> action;
        // The expected start of the answer. For archiving it stops after the archive's name, and
        // the separate check on the ending covers the reason.
        QString failure;
    } cases[] = {
        {"extracting", [&] { extractZip(archive, small + "/cache"); },
         QString::number(int(ZipError::Kind::Write)) + "|Błąd archiwum " + archive
             + ", plik Zagr_1.db: brak miejsca na dysku"},
        {"extracting staged",
         [&] {
             ZipExtractLimits limits;
             limits.staged = true;
             extractZip(archive, small + "/staged", {}, {}, limits);
         },
         QString::number(int(ZipError::Kind::Write)) + "|Błąd archiwum " + archive
             + ", plik Zagr_1.db: brak miejsca na dysku"},
        {"archiving", [&] { writeNewZip(small + "/nowe.zip", {folder.file("data_61/Zagr_1.db")}); },
         QString::number(int(ZipError::Kind::Write)) + "|Błąd archiwum " + small + "/nowe.zip: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString failure = failureOnASmallDisk(small, c.action);
        // Nothing can be concluded where mounting is not permitted, so the whole test is skipped
        // instead of failing.
        if (failure == "SKIP")
            GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_TRUE(failure.startsWith(c.failure)) << failure.toStdString();
        EXPECT_TRUE(failure.endsWith("brak miejsca na dysku")) << failure.toStdString();
    }
}

TEST_F(Zip, MembersUnpackingBeyondTheBoundRefuseTheArchive)
{
    CraftedArchive crafted(archive);
    // Repeated bytes pack into very little, so the bound must be measured on unpacked sizes: a.db
    // brings the total to 600, b.db to 1200, which passes 1000 and makes b.db the member named.
    crafted.add("a.db", QByteArray(600, 'a'));
    crafted.add("b.db", QByteArray(600, 'b'));
    ASSERT_TRUE(crafted.close());
    expectFailure(
        ZipError::Kind::TooLarge,
        [&] {
            extractZip(archive, folder.file("cache"), {}, {}, {{}, 1000});
        },
        "b.db");
    // Although a.db fits by itself, it must not be written, so the total has to be checked before
    // extraction starts.
    EXPECT_FALSE(QFileInfo::exists(member("a.db")));
    // A total equal to the bound is still accepted.
    extractZip(archive, folder.file("cache"), {}, {}, {{}, 1200});
    EXPECT_EQ(readFile(member("b.db")), QByteArray(600, 'b'));
}

TEST_F(Zip, FailuresNameArchiveAndMember)
{
    expectFailure(ZipError::Kind::Open, [&] { listZip(folder.file("brak.zip")); });
    writeFile(folder.file("zepsuty.zip"), "to nie jest zip");
    expectFailure(ZipError::Kind::Open, [&] { extractZip(folder.file("zepsuty.zip"), folder.file("cache")); });
    expectFailure(
        ZipError::Kind::Read, [&] { addFilesToZip(archive, {folder.file("data_61/brak.db")}); }, "brak.db");
    // The failed first write must not leave an empty or partial archive behind.
    EXPECT_FALSE(QFile::exists(archive));
}

TEST_F(Zip, FailuresGiveTheirReasonInPolish)
{
    writeFile(folder.file("zepsuty.zip"), "to nie jest zip");
    const struct {
        QString archive;
        QString reason;
    } cases[] = {{folder.file("brak.zip"), "nie ma takiego pliku"},
                 {folder.file("zepsuty.zip"), "plik nie jest archiwum ZIP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        try {
            listZip(c.archive);
            ADD_FAILURE() << "no error";
        } catch (const ZipError& e) {
            // The reason must close the message, right after a colon and a space.
            EXPECT_TRUE(e.Message().endsWith(": " + c.reason)) << e.Message().toStdString();
        }
    }
}

TEST_F(Zip, ProgressRunsUpToTheWhole)
{
    QList<double> written;
    ZipWriteOptions options;
    options.progress = [&](double done) { written.append(done); };
    addFilesToZip(archive, {folder.file("data_61/Firma.db"), folder.file("data_61/NDS.txt")}, options);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_DOUBLE_EQ(written.last(), 1.0);

    QList<double> extracted;
    extractZip(archive, folder.file("cache"), {}, [&](double done) { extracted.append(done); });
    ASSERT_FALSE(extracted.isEmpty());
    // Values may repeat but must never fall. For writing, the test checks just the final value.
    EXPECT_TRUE(std::is_sorted(extracted.begin(), extracted.end()));
    EXPECT_DOUBLE_EQ(extracted.last(), 1.0);
}
