/*
 * Writes, lists and extracts ZIP archives through libzip and reports failures as ZipError with a
 * Polish reason. Writing queues files under their bare names, and the real work happens when the
 * archive is closed; a new archive is built under a temporary name and then renamed into place.
 * Extraction checks the members with planExtraction() before it touches the target folder, then
 * reads the planned ones in order and counts the bytes as they arrive. Handles close themselves
 * when an exception leaves a function, so only a successful zip_close() has to give up ownership
 * by hand.
 */
#include "platform/zip/Zip.h"

#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

ZipError::ZipError(Kind kind, const QString& archive, const QString& member, const QString& reason)
    : Exception("Błąd archiwum " + archive + (member.isEmpty() ? QString() : ", plik " + member) + ": " + reason),
      m_kind(kind),
      m_archive(archive),
      m_member(member)
{
}

namespace {

// Discarding closes without writing, which suits both read-only use and a write that failed
// midway. Changes reach the disk only through zip_close() in writeMembers().
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct MemberCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using MemberHandle = std::unique_ptr<zip_file_t, MemberCloser>;

// libzip words its errors in English; the user reads them in Polish, with the system's reason after.
QString polishReason(const zip_error_t* error)
{
    // Indexed by libzip's error number, so the order must follow the ZIP_ER_ constants. A code
    // past the end, as a newer library may return, gets a text with its number instead.
    static const char* const texts[] = {"brak błędu",
                                        "archiwa wieloczęściowe nie są obsługiwane",
                                        "nie udało się zmienić nazwy pliku tymczasowego",
                                        "nie udało się zamknąć archiwum",
                                        "błąd przesunięcia w pliku",
                                        "błąd odczytu",
                                        "błąd zapisu",
                                        "błąd sumy kontrolnej CRC",
                                        "archiwum zostało już zamknięte",
                                        "nie ma takiego pliku",
                                        "plik już istnieje",
                                        "nie można otworzyć pliku",
                                        "nie udało się utworzyć pliku tymczasowego",
                                        "błąd kompresji",
                                        "brak pamięci",
                                        "pozycja archiwum została zmieniona",
                                        "nieobsługiwana metoda kompresji",
                                        "nieoczekiwany koniec pliku",
                                        "nieprawidłowy argument",
                                        "plik nie jest archiwum ZIP",
                                        "błąd wewnętrzny biblioteki ZIP",
                                        "archiwum ZIP jest niespójne",
                                        "nie można usunąć pliku",
                                        "pozycja archiwum została usunięta",
                                        "nieobsługiwana metoda szyfrowania",
                                        "archiwum tylko do odczytu",
                                        "nie podano hasła",
                                        "błędne hasło",
                                        "operacja nie jest obsługiwana",
                                        "zasób jest nadal używany",
                                        "błąd odczytu położenia w pliku",
                                        "nieprawidłowe dane skompresowane",
                                        "operacja została przerwana"};
    const int code = zip_error_code_zip(error);
    QString text = code >= 0 && code < int(std::size(texts)) ? QString::fromUtf8(texts[code])
                                                             : QStringLiteral("błąd biblioteki ZIP nr %1").arg(code);
    // The second number is an errno only for the ZIP_ET_SYS type; otherwise it can be a zlib code,
    // which strerror() would explain wrongly.
    const int system = zip_error_code_system(error);
    if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0)
        text += ": "
            + (system == ENOSPC ? QStringLiteral("brak miejsca na dysku")
                                : QString::fromLocal8Bit(std::strerror(system)));
    return text;
}

QString polishReason(zip_t* archive)
{
    return polishReason(zip_get_error(archive));
}

// When zip_open() fails it leaves no archive to ask, only a number, so an error object is built
// from it. That object picks up the current errno for system errors, so call this right after the
// failure.
QString libzipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = polishReason(&error);
    zip_error_fini(&error);
    return text;
}

ArchiveHandle openArchive(const QString& path, int flags)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive)
        throw ZipError(ZipError::Kind::Open, path, {}, libzipError(code));
    return ArchiveHandle(archive);
}

bool isPasswordError(int code)
{
    return code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD;
}

QString memberName(zip_t* archive, zip_uint64_t index)
{
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

zip_stat_t statMember(zip_t* archive, const QString& archivePath, zip_uint64_t index)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0)
        throw ZipError(ZipError::Kind::Read, archivePath, memberName(archive, index), polishReason(archive));
    return stat;
}

bool isEncrypted(const zip_stat_t& stat)
{
    return (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
}

bool isStoredSuffix(const QString& file, const QStringList& suffixes)
{
    const QString suffix = QFileInfo(file).suffix();
    return !suffix.isEmpty() && suffixes.contains(suffix, Qt::CaseInsensitive);
}

void addOneFile(zip_t* archive, const QString& archivePath, const QString& file, const ZipWriteOptions& options)
{
    // Folders are dropped, so two files with the same name from different folders end as one
    // member, the later replacing the earlier through ZIP_FL_OVERWRITE.
    const QString name = QFileInfo(file).fileName();
    // libzip reads the file's data only in zip_close(), where the error no longer names a member,
    // so a missing or unreadable file is caught here.
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())
        throw ZipError(ZipError::Kind::Read, archivePath, name, "nie można odczytać pliku " + file);
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, 0);
    if (!source)
        throw ZipError(ZipError::Kind::Read, archivePath, name, polishReason(archive));
    const zip_int64_t index =
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes ownership of source only when the add succeeds; after a failure it
        // must be freed here.
        zip_source_free(source);
        throw ZipError(ZipError::Kind::Write, archivePath, name, polishReason(archive));
    }
    const bool store = isStoredSuffix(file, options.storedSuffixes);
    const bool compressed =
        zip_set_file_compression(archive, zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : zip_uint32_t(options.compressionLevel))
        == 0;
    // Names in clearNames stay unencrypted even when a password is set. Like the compression
    // above, the encryption is only recorded now and applied by zip_close().
    const bool clear = options.password.isEmpty() || options.clearNames.contains(name, Qt::CaseInsensitive);
    const bool encrypted = clear
        || zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, options.password.toUtf8().constData())
            == 0;
    if (!compressed || !encrypted)
        throw ZipError(ZipError::Kind::Write, archivePath, name, polishReason(archive));
}

void reportWriteProgress(zip_t*, double done, void* state)
{
    (*static_cast<ZipProgress*>(state))(done);
}

} // namespace

namespace {

void writeMembers(ArchiveHandle handle, const QString& archive, const QStringList& files,
                  const ZipWriteOptions& options)
{
    for (const QString& file : files)
        addOneFile(handle.get(), archive, file, options);
    // libzip keeps the pointer to progress and calls it during zip_close(), so this copy must live
    // until then. 0.01 asks for a call at about each percent.
    ZipProgress progress = options.progress;
    if (progress)
        zip_register_progress_callback_with_state(handle.get(), 0.01, reportWriteProgress, nullptr, &progress);
    // libzip writes a temporary file and renames it over the archive only when all went well.
    if (zip_close(handle.get()) != 0)
        throw ZipError(ZipError::Kind::Write, archive, {}, polishReason(handle.get()));
    // A successful zip_close() has already freed the archive, and letting handle discard it would
    // free it twice. After a failure the archive is still open, so its error text can be read
    // above and handle then discards it.
    handle.release();
}

// A name beside archive that nothing uses yet.
QString unusedTemporaryName(const QString& archive)
{
    // For a.zip the names tried are a.zip.part, a.zip.part1, a.zip.part2 and so on. Staying in the
    // same folder keeps the later rename within one file system.
    const QString base = archive + ".part";
    QString name = base;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QString::number(n);
    return name;
}

} // namespace

void addFilesToZip(const QString& archive, const QStringList& files, const ZipWriteOptions& options)
{
    // ZIP_CREATE opens an existing archive or starts a new one; members already there stay, unless
    // a file of the same name replaces them.
    writeMembers(openArchive(archive, ZIP_CREATE), archive, files, options);
}

void writeNewZip(const QString& archive, const QStringList& files, const ZipWriteOptions& options)
{
    // libzip writes no file at all for an archive without members, so there would be nothing to
    // sync and rename.
    if (files.isEmpty())
        throw ZipError(ZipError::Kind::Write, archive, {}, "brak plików do zapisania");
    const QString temporary = unusedTemporaryName(archive);
    try {
        // Errors while writing name archive, the file the user asked for, and not the temporary
        // one.
        writeMembers(openArchive(temporary, ZIP_CREATE | ZIP_EXCL), archive, files, options);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // The archive is handed to the user as saved: its bytes and then its name reach the disk first.
    QString reason;
    if (!syncToDisk(temporary, &reason)) {
        QFile::remove(temporary);
        throw ZipError(ZipError::Kind::Write, archive, {}, reason);
    }
    // rename() replaces an existing archive in one step, so readers see the old file or the
    // finished new one; QFile::rename() would refuse an existing target.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(archive).constData()) != 0) {
        // Read errno before QFile::remove(), which may overwrite it.
        reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        throw ZipError(ZipError::Kind::Write, archive, {}, reason);
    }
    // Syncing the folder makes the new name itself last. A failure here is reported although the
    // archive already stands under its final name.
    if (!syncToDisk(QFileInfo(archive).absolutePath(), &reason))
        throw ZipError(ZipError::Kind::Write, archive, {}, reason);
}

QStringList filesMatching(const QString& folder, const QStringList& patterns)
{
    QDir dir(folder);
    dir.setNameFilters(patterns);
    // Only the folder itself is searched, not its subfolders. Hidden files count too, and an empty
    // pattern list matches every file.
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList result;
    for (const QString& name : dir.entryList())
        result.append(dir.filePath(name));
    return result;
}

QString unsafeMemberName(const QString& name)
{
    static const QRegularExpression drive("^[A-Za-z]:");
    static const QRegularExpression separator("[/\\\\]");
    // Matches names made of dots with at most one extension after them, so ".db", "..db" and "..."
    // are refused and "a.db" is not.
    static const QRegularExpression dotsAndExtension("^\\.*(\\.[^.]*)?$");
    // Paths that leave the folder are reported first, then mere subfolders: "a/../b" gets the
    // first reason and "a/b" the second. "a..b" passes both, as ".." counts only as a whole path
    // part.
    if (name.startsWith('/') || name.startsWith('\\') || drive.match(name).hasMatch()
        || name.split(separator).contains(".."))
        return "ścieżka prowadzi poza folder docelowy";
    if (name.isEmpty() || name == "." || name.contains('/') || name.contains('\\'))
        return "archiwum nie może zawierać folderów";
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return "nazwa pliku zawiera znaki sterujące";
    // "..db" or ".db": no name before the extension, only dots.
    if (dotsAndExtension.match(name).hasMatch())
        return "niedozwolona nazwa pliku";
    return {};
}

// Lists what the archive's directory says, without a password and without the checks of
// extraction, so folders and names that extractZip() refuses appear here too.
QList<ZipEntry> listZip(const QString& archive)
{
    ArchiveHandle handle = openArchive(archive, ZIP_RDONLY);
    QList<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(handle.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t stat = statMember(handle.get(), archive, zip_uint64_t(i));
        ZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.size = qint64(stat.size);
        entry.compressedSize = qint64(stat.comp_size);
        entry.modified = QDateTime::fromSecsSinceEpoch(stat.mtime);
        entry.isDirectory = entry.name.endsWith('/');
        entry.isEncrypted = isEncrypted(stat);
        entries.append(entry);
    }
    return entries;
}

namespace {

// One member to extract and what it is.
struct PlannedMember {
    zip_uint64_t index;
    QString name;
    bool isEncrypted;
    // The size declared in the archive's directory; a value too large for qint64 shows up as
    // negative.
    qint64 size;
    time_t modified;
};

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Unix archivers keep the file mode in the upper 16 bits, so 0xA1FF0000 gives mode 0120777, a
    // link. Under another system those bits need not hold a mode.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

MemberHandle openMember(zip_t* archive, const QString& archivePath, const PlannedMember& member)
{
    zip_file_t* file = zip_fopen_index(archive, member.index, 0);
    if (file)
        return MemberHandle(file);
    const int code = zip_error_code_zip(zip_get_error(archive));
    if (isPasswordError(code))
        throw ZipError(ZipError::Kind::WrongPassword, archivePath, member.name,
                       code == ZIP_ER_NOPASSWD ? "plik jest zaszyfrowany, brak hasła" : "błędne hasło");
    throw ZipError(ZipError::Kind::Read, archivePath, member.name, polishReason(archive));
}

// Reads the member in pieces; a CRC failure of an encrypted member means the password was wrong.
template <typename Sink>
void readMember(zip_t* archive, const QString& archivePath, const PlannedMember& member, Sink&& sink)
{
    MemberHandle file = openMember(archive, archivePath, member);
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got == 0)
            return;
        if (got < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file.get()));
            // The older ZIP encryption checks very little at opening, so a wrong password can get
            // through and show only as a bad checksum at the end. By then sink has received the
            // data, so callers must not treat it as good until this function returns.
            if (member.isEncrypted && (code == ZIP_ER_CRC || isPasswordError(code)))
                throw ZipError(ZipError::Kind::WrongPassword, archivePath, member.name, "błędne hasło");
            throw ZipError(ZipError::Kind::Read, archivePath, member.name,
                           polishReason(zip_file_get_error(file.get())));
        }
        sink(buffer, got);
    }
}

// Why the member may not be extracted, empty when it may.
QString refusal(zip_t* archive, zip_uint64_t index, const QString& name, const ZipExtractLimits& limits)
{
    const QString unsafe = unsafeMemberName(name);
    if (!unsafe.isEmpty())
        return unsafe;
    if (isSymbolicLink(archive, index))
        return "archiwum nie może zawierać łączy";
    if (!limits.patterns.isEmpty() && !QDir::match(limits.patterns, name))
        return "niedozwolony rodzaj pliku";
    return {};
}

// Qt reports a full disk as a resource error, with the system's words in English or none at all.
QString writeFailure(const QFileDevice& file)
{
    return file.error() == QFileDevice::ResourceError ? QStringLiteral("brak miejsca na dysku") : file.errorString();
}

QString sizeLimitText(qint64 bytes)
{
    return QString("rozpakowane pliki zajęłyby ponad %1 MB").arg(bytes / (1024 * 1024));
}

// A staged member keeps its time and starts on its way to the disk while the next is written.
void finishStaged(QFile& file, const PlannedMember& member, const QString& archive)
{
    // The time has to be set while the file is open. sync_file_range() merely starts the writing
    // and does not wait, so it gives no promise that the data is on the disk.
    file.setFileTime(QDateTime::fromSecsSinceEpoch(member.modified), QFileDevice::FileModificationTime);
    ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw ZipError(ZipError::Kind::Write, archive, member.name, writeFailure(file));
}

QList<PlannedMember> planExtraction(zip_t* archive, const QString& archivePath, const ZipExtractLimits& limits)
{
    QList<PlannedMember> plan;
    QSet<QString> folded;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t stat = statMember(archive, archivePath, zip_uint64_t(i));
        const PlannedMember member{zip_uint64_t(i), QString::fromUtf8(stat.name), isEncrypted(stat), qint64(stat.size),
                                   stat.mtime};
        // Encrypted members that are skipped below still pass through these checks, and one
        // refused member stops the whole archive before anything is written.
        QString reason = refusal(archive, member.index, member.name, limits);
        // Files are found ignoring letter case, so of two such twins either could be taken.
        const QString key = member.name.toLower();
        if (reason.isEmpty() && folded.contains(key))
            reason = "archiwum zawiera drugi plik tej nazwy, różniący się tylko wielkością liter";
        folded.insert(key);
        if (!reason.isEmpty())
            throw ZipError(ZipError::Kind::UnsafePath, archivePath, member.name, reason);
        if (limits.skipEncrypted && member.isEncrypted)
            continue;
        total += member.size;
        // With a limit of 100 and sizes 60 and 50, the second member is refused at 110. A negative
        // size is one that did not fit qint64, and it would lower the total.
        if (limits.maxUnpackedBytes > 0 && (member.size < 0 || total > limits.maxUnpackedBytes))
            throw ZipError(ZipError::Kind::TooLarge, archivePath, member.name, sizeLimitText(limits.maxUnpackedBytes));
        plan.append(member);
    }
    return plan;
}

} // namespace

void extractZip(const QString& archive, const QString& targetFolder, const QString& password,
                const ZipProgress& progress, const ZipExtractLimits& limits)
{
    ArchiveHandle handle = openArchive(archive, ZIP_RDONLY);
    if (!password.isEmpty())
        zip_set_default_password(handle.get(), password.toUtf8().constData());
    // Planned before the folder is made, so a refused archive leaves no trace in the target.
    const QList<PlannedMember> plan = planExtraction(handle.get(), archive, limits);

    if (!QDir().mkpath(targetFolder))
        throw ZipError(ZipError::Kind::Write, archive, {}, "nie można utworzyć folderu " + targetFolder);
    // canonicalFilePath() returns an empty string for a missing folder, hence mkpath() comes
    // first.
    const QString root = QFileInfo(targetFolder).canonicalFilePath();
    qint64 total = 0;
    for (const PlannedMember& member : plan)
        total += member.size;
    qint64 done = 0;
    for (const PlannedMember& member : plan) {
        const QString path = root + "/" + member.name;
        if (QFileInfo(path).isSymLink())
            QFile::remove(path); // write the file itself, never through a link left in the folder
        // Staged files are written straight under their final name, so a failure leaves a partial
        // one behind. Otherwise QSaveFile keeps the bytes in a temporary file and drops it unless
        // commit() is reached; members committed earlier stay.
        const std::unique_ptr<QFileDevice> file = limits.staged ? std::unique_ptr<QFileDevice>(new QFile(path))
                                                                : std::unique_ptr<QFileDevice>(new QSaveFile(path));
        // Unbuffered, so a failed write is seen with its own cause, a full disk among them.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw ZipError(ZipError::Kind::Write, archive, member.name, file->errorString());
        // done runs across all members, so the limit covers the archive as a whole. An exception
        // thrown in here leaves through readMember(), which closes the member on the way.
        readMember(handle.get(), archive, member, [&](const char* data, zip_int64_t size) {
            done += size;
            // The sizes in the directory are the archive's own word; the bytes themselves count.
            if (limits.maxUnpackedBytes > 0 && done > limits.maxUnpackedBytes)
                throw ZipError(ZipError::Kind::TooLarge, archive, member.name, sizeLimitText(limits.maxUnpackedBytes));
            if (file->write(data, size) != size)
                throw ZipError(ZipError::Kind::Write, archive, member.name, writeFailure(*file));
            if (progress && total > 0)
                progress(double(done) / double(total));
        });
        if (limits.staged) {
            finishStaged(static_cast<QFile&>(*file), member, archive);
            continue;
        }
        if (!static_cast<QSaveFile&>(*file).commit())
            throw ZipError(ZipError::Kind::Write, archive, member.name, writeFailure(*file));
        // The time is set on the committed file. ReadWrite keeps its content, where WriteOnly
        // alone would truncate it. If it cannot be opened, the time stays as it is and extraction
        // goes on.
        QFile written(path);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(QDateTime::fromSecsSinceEpoch(member.modified), QFileDevice::FileModificationTime);
    }
    // Reports the end even when no bytes were read, as with empty members.
    if (progress)
        progress(1.0);
}
