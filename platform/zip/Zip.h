#pragma once

#include "platform/system/Exception.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// ZIP archives on libzip: create or add to an archive, extract it into a folder, list it.
// Member names are UTF-8 with the UTF-8 flag set. The program writes flat archives of plain
// files, so every member is checked before anything is extracted: an archive with a folder, a
// path, a link or (when asked) a file of another kind or too many bytes is refused as a whole
// and writes nothing.

// A failure naming the archive and, where one is concerned, the member.
class ZipError : public Exception {
public:
    enum class Kind {
        Open,          // the archive cannot be opened or is damaged
        Read,          // a member or a source file cannot be read
        Write,         // the archive or an extracted file cannot be written
        WrongPassword, // a member is encrypted and the password is missing or wrong
        UnsafePath,    // a member is no plain file of the target folder or not of the kinds asked for
        TooLarge,      // the members unpack to more bytes than allowed
    };

    ZipError(Kind kind, const QString& archive, const QString& member, const QString& reason);
    Kind kind() const { return m_kind; }
    const QString& archive() const { return m_archive; }
    const QString& member() const { return m_member; }

private:
    Kind m_kind;
    QString m_archive;
    QString m_member;
};

// Called with the share of the work done, 0.0 to 1.0.
using ZipProgress = std::function<void(double)>;

struct ZipWriteOptions {
    int compressionLevel = 9;
    // Files with these suffixes are already compressed and are stored as they are.
    QStringList storedSuffixes{"GIF", "PNG", "Z",   "ZIP", "ZOO", "ARC", "LZH",  "ARJ", "TAZ",
                               "TGZ", "LHA", "RAR", "ACE", "CAB", "GZ",  "GZIP", "JAR"};
    QString password;       // empty: none; else every added member is AES-256 encrypted
    QStringList clearNames; // member names written unencrypted all the same, ignoring letter case
    ZipProgress progress;
};

struct ZipEntry {
    QString name;
    qint64 size = 0;
    qint64 compressedSize = 0;
    QDateTime modified;
    bool isDirectory = false;
    bool isEncrypted = false;
};

// Adds files to archive, each as a member named by its file name alone; the archive is
// created when missing, and a member of the same name is replaced. The archive is replaced
// atomically when all is written. Throws ZipError.
void addFilesToZip(const QString& archive, const QStringList& files, const ZipWriteOptions& options = {});

// Writes a new archive holding exactly files: written under a temporary name beside archive and
// renamed over it only when complete and on disk, so an old archive of that name stays whole
// until then and a failure leaves no partial file; the rename is on disk too when it returns.
// An empty list is refused. Throws ZipError.
void writeNewZip(const QString& archive, const QStringList& files, const ZipWriteOptions& options = {});

// The files of folder (not its sub-folders) whose names match one of the wildcard patterns
// ("*.db"), ignoring letter case, in name order.
QStringList filesMatching(const QString& folder, const QStringList& patterns);

// Why name is no plain file name of a flat archive, empty when it is: a path or a folder, a
// control character, or only dots before its extension ("..db"). Every extraction refuses such
// members, and members whose names differ in letter case alone.
QString unsafeMemberName(const QString& name);

// The unpack bound of the archives the program reads back: far above any data it writes, far
// below a disk filled by a small crafted archive.
constexpr qint64 ArchiveUnpackLimit = qint64(4) << 30;

// What an extraction accepts besides plain file names.
struct ZipExtractLimits {
    QStringList patterns;        // wildcards ("*.db") every member name matches, ignoring letter case; empty: any
    qint64 maxUnpackedBytes = 0; // the most bytes all members may unpack to together; 0: no bound
    bool skipEncrypted = false;  // encrypted members are left in the archive, the others extracted
    // Into a staging folder that is thrown away unless the caller syncs it whole: each member is
    // written in place and its writeback only started, so that one sync at the end is cheap.
    bool staged = false;
};

// Extracts every member into targetFolder (created when missing). Throws ZipError, which names
// a full disk as such; a failure while writing may leave the members written before it.
void extractZip(const QString& archive, const QString& targetFolder, const QString& password = {},
                const ZipProgress& progress = {}, const ZipExtractLimits& limits = {});

// The members of archive. Throws ZipError.
QList<ZipEntry> listZip(const QString& archive);
