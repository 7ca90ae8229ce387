/*
 * Holds the exchange file format and the private folder in which exports and imports work. A
 * record of fixed size describes the company and lists the table files; WriteInfo writes it and
 * zips it with those files, ReadInfo unpacks and reads it, and CheckImportFile compares it with
 * what was unpacked. The constructor creates the folder under a lock and the destructor removes
 * both, so each object has a folder of its own. m_entries, m_locked and m_unpackedFrom describe
 * what was unpacked into the folder and are reset whenever it is emptied.
 */
#include "companies/ImExBase.h"

#include "data/CompanyFiles.h"
#include "data/FirmSession.h"
#include "data/RiskStore.h"

#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"
#include "platform/system/TextFile.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QUuid>
#include <QtEndian>

#include <cstring>

namespace {

// Byte positions in the stored record. They are the file format itself: moving one makes existing
// exchange files unreadable.
constexpr int NameOffset = 0;
constexpr int IdOffset = 128;
constexpr int ProgramOffset = 132;
constexpr int CountOffset = 136;
// The count ends at byte 140, so the four bytes before the date are unused and stay zero.
constexpr int DateOffset = 144;
constexpr int OpisOffset = 152;
// The description starts at 152, which leaves it 255 bytes up to this point.
constexpr int PlikiOffset = 407;

// At most width - 1 bytes are copied into a record filled with zeros, so a zero byte always ends
// the text for takeText. The field must lie inside the record, as nothing here checks that.
void putText(QByteArray& record, int offset, int width, const QString& text)
{
    const QByteArray bytes = toWindows1250(text).left(width - 1);
    std::memcpy(record.data() + offset, bytes.constData(), size_t(bytes.size()));
}

void putInt(QByteArray& record, int offset, qint32 value)
{
    qToLittleEndian(value, record.data() + offset);
}

// A record that ends before the field gives an empty text, and one that ends inside it gives what
// is there. A field without a zero byte is taken in its full width.
QString takeText(const QByteArray& record, int offset, int width)
{
    if (record.size() <= offset)
        return {};
    QByteArray field = record.mid(offset, width);
    const int end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return fromWindows1250(field);
}

// A number the record is too short for reads as 0, which CheckImportFile refuses for the company
// id and the program number.
qint32 takeInt(const QByteArray& record, int offset)
{
    if (record.size() < offset + 4)
        return 0;
    return qFromLittleEndian<qint32>(record.constData() + offset);
}

// A character missing from Windows-1250 does not survive the way there and back: "ż" returns
// unchanged, a Cyrillic letter does not.
bool fitsCodePage(const QString& text)
{
    return fromWindows1250(toWindows1250(text)) == text;
}

// The record is named after the archive without its folder: "D:/dane/Alfa.zip" gives "Alfa.rsk".
QString infoSuffixed(const QString& fileName)
{
    return exchangeBaseName(fileName) + ".rsk";
}

bool hasZipSuffix(const QString& fileName)
{
    return fileName.endsWith(".zip", Qt::CaseInsensitive);
}

// Used both to name new folders and to recognise old ones for removal, so the two cannot drift
// apart. It goes into a regular expression unescaped and must stay free of special characters.
const QString folderPrefix = QStringLiteral("wymiana-");

QString exchangeFolder(const QString& programDir)
{
    return programDir + "/ImportTmp";
}

// A lock that only a living owner holds, however long its exchange runs.
std::unique_ptr<QLockFile> folderLock(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(folder + ".lock");
    // By default QLockFile treats a lock older than 30 seconds as stale, and a long export could
    // then lose its folder to another instance. With 0 age no longer counts.
    lock->setStaleLockTime(0);
    return lock;
}

// Which file an unpacking came from, so a changed file is unpacked again.
QString fileStamp(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.absoluteFilePath() + "|" + QString::number(info.size()) + "|"
        + QString::number(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

// The record starts as zeros, which ends the texts and fills the gap. The date's bits pass through
// an integer of the same size so that they are stored in little-endian order on every machine.
QByteArray packImExInfo(const TImExInfo& info)
{
    QByteArray record(TImExInfo::Size, '\0');
    putText(record, NameOffset, TImExInfo::NameBytes, info.Nazwa);
    putInt(record, IdOffset, info.Id_firm);
    putInt(record, ProgramOffset, info.ProgramNumber);
    putInt(record, CountOffset, info.Count);
    quint64 bits = 0;
    std::memcpy(&bits, &info.Data, sizeof bits);
    qToLittleEndian(bits, record.data() + DateOffset);
    putText(record, OpisOffset, TImExInfo::OpisBytes, info.Opis);
    putText(record, PlikiOffset, TImExInfo::PlikiBytes, info.Pliki);
    return record;
}

// Never fails: bytes past the record's size are ignored and fields missing from a short record
// stay empty, 0 or at their default. Judging the values is left to CheckImportFile.
TImExInfo unpackImExInfo(const QByteArray& bytes)
{
    const QByteArray record = bytes.left(TImExInfo::Size);
    TImExInfo info;
    info.Nazwa = takeText(record, NameOffset, TImExInfo::NameBytes);
    info.Id_firm = takeInt(record, IdOffset);
    info.ProgramNumber = takeInt(record, ProgramOffset);
    info.Count = takeInt(record, CountOffset);
    if (record.size() >= DateOffset + 8) {
        const quint64 bits = qFromLittleEndian<quint64>(record.constData() + DateOffset);
        std::memcpy(&info.Data, &bits, sizeof bits);
    }
    info.Opis = takeText(record, OpisOffset, TImExInfo::OpisBytes);
    info.Pliki = takeText(record, PlikiOffset, TImExInfo::PlikiBytes);
    return info;
}

// An empty result means that all three texts fit. Lengths are counted in encoded bytes, one less
// than the field's width, which is exactly what putText keeps; a longer file list would be cut and
// lose members without notice.
QString checkImExTexts(const QString& base, const QString& opis, const QString& pliki)
{
    if (base.trimmed().isEmpty())
        return "Nie podano nazwy pliku eksportu przedsiębiorstwa.";
    if (!fitsCodePage(base))
        return "Nazwa pliku eksportu zawiera znaki, których nie można zapisać w pliku:\n" + base;
    if (toWindows1250(base).size() > TImExInfo::NameBytes - 1)
        return QString("Nazwa pliku eksportu jest za długa (najwyżej %1 znaków).").arg(TImExInfo::NameBytes - 1);
    if (!fitsCodePage(opis))
        return "Opis zawiera znaki, których nie można zapisać w pliku eksportu.";
    if (toWindows1250(opis).size() > TImExInfo::OpisBytes - 1)
        return QString("Opis jest za długi (najwyżej %1 znaków).").arg(TImExInfo::OpisBytes - 1);
    if (toWindows1250(pliki).size() > TImExInfo::PlikiBytes - 1)
        return QString("Lista plików eksportu jest za długa (najwyżej %1 znaków).").arg(TImExInfo::PlikiBytes - 1);
    return {};
}

// Accepts nothing but the base name, an underscore and one of the company's table names, in any
// letter case. For base "Alfa" the name "alfa_FIRMA.db" matches "Firma.DB", while "Beta_Firma.DB"
// does not. An empty base is refused, since the prefix would be a bare underscore.
bool isExchangeMember(const QString& member, const QString& base, int firmId)
{
    const QString prefix = base + "_";
    if (base.isEmpty() || !member.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QString name = member.mid(prefix.size());
    for (const QString& candidate : companyTableFiles(firmId)) {
        if (name.compare(candidate, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Only a final ".zip" or ".rsk" is cut, so other dots survive: "Alfa.v2.zip" gives "Alfa.v2", and
// "Alfa.v2" stays as it is.
QString exchangeBaseName(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (hasZipSuffix(name) || name.endsWith(".rsk", Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

QString withZipSuffix(const QString& fileName)
{
    return hasZipSuffix(fileName) ? fileName : fileName + ".zip";
}

bool isPlainBaseName(const QString& base)
{
    // The base names the record's own member, so it follows the archives' rule for names.
    return !base.contains("..") && unsafeMemberName(base + ".rsk").isEmpty();
}

void removeStaleExchangeFolders(const QString& programDir)
{
    // A folder, its lock, or a lock whose folder is gone; the lock's own helper files stay.
    static const QRegularExpression engineEntry("^(" + folderPrefix + "[^.]+)(\\.lock)?$");
    const QDir shared(exchangeFolder(programDir));
    QStringList owners;
    for (const QString& name :
         shared.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // "wymiana-ab12" and "wymiana-ab12.lock" both give "wymiana-ab12", so the pair is handled
        // once. A name that does not fit the pattern gives an empty text and is left alone.
        const QString owner = engineEntry.match(name).captured(1);
        if (!owner.isEmpty() && !owners.contains(owner))
            owners.append(owner);
    }
    for (const QString& owner : owners) {
        const QString folder = shared.filePath(owner);
        const auto lock = folderLock(folder);
        // Does not wait: a lock that cannot be had belongs to an exchange still running, and its
        // folder must stay.
        if (!lock->tryLock(0))
            continue;
        // The folder goes while the lock is held, and unlock then deletes the lock file.
        QDir(folder).removeRecursively();
        lock->unlock();
    }
}

// On failure TempDir stays empty, m_lock stays null and ErrorText tells why; the methods that
// delete files test for this.
TImExBase::TImExBase()
{
    const QString shared = exchangeFolder(RiskStore->ProgramDir);
    QDir().mkpath(shared);
    removeStaleExchangeFolders(RiskStore->ProgramDir);
    // The lock comes first, so a folder is never seen without the lock of its living owner.
    const QString name = folderPrefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
    auto lock = folderLock(shared + "/" + name);
    // mkdir also fails if the folder exists already, so two objects cannot share one. The
    // permissions keep other users of the machine out.
    if (lock->tryLock(0) && QDir(shared).mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        TempDir = shared + "/" + name + "/";
        m_lock = std::move(lock);
    } else {
        ErrorText = "Nie można utworzyć folderu roboczego w " + shared;
    }
}

TImExBase::~TImExBase()
{
    // Without a lock no folder was made and TempDir is empty. QDir takes an empty path for the
    // current directory, which would then be deleted.
    if (!m_lock)
        return;
    QDir(TempDir).removeRecursively();
    m_lock->unlock();
}

QString TImExBase::InfoFilePath(const QString& fileName) const
{
    return TempDir + infoSuffixed(fileName);
}

// Empty parts are dropped, so the line end after the last name adds no member:
// "Alfa_Firma.DB\r\nAlfa_Zagr_0.DB\r\n" gives two names, the number compared with Info.Count.
QStringList TImExBase::MemberNames() const
{
    static const QRegularExpression lineEnd("\r\n|\n|\r");
    return Info.Pliki.split(lineEnd, Qt::SkipEmptyParts);
}

// Looks only in the list taken after unpacking, so a name from the record cannot lead to a file
// outside the folder. An exact match wins over one that differs in letter case, and the path has
// the spelling on disk.
QString TImExBase::UnpackedFile(const QString& name) const
{
    if (m_entries.contains(name))
        return TempDir + name;
    for (const QString& entry : m_entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return TempDir + entry;
    }
    return {};
}

void TImExBase::ShowError(const QString& text) const
{
    showMessage(text, "Błąd...", MsgButtons::Ok, MsgIcon::Error);
}

// Returns 0, or 2 when the record or the archive could not be written. Without ".zip" in the name
// only the record is written, and it stays in the folder.
int TImExBase::WriteInfo(const QString& fileName)
{
    FileName = fileName;
    ErrorText.clear();
    const QString path = InfoFilePath(fileName);
    int result = 0;
    // The record is packed into the archive and removed with the private folder, so it is
    // written plainly, not synced.
    QFile record(path);
    const QByteArray bytes = packImExInfo(Info);
    // A partial write counts as a failure, and flush brings out errors that buffering would hide
    // until the file is closed.
    if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate) || record.write(bytes) != bytes.size()
        || !record.flush()) {
        ErrorText = "Błąd przy zapisie do pliku informacyjnego.\r\n'" + path + "'";
        result = 2;
    }
    record.close();
    if (result == 0 && hasZipSuffix(fileName)) {
        if (ZipTempDir(fileName))
            ClearTempDir();
        else
            result = 2;
    }
    if (!ErrorText.isEmpty() && result != 0)
        ShowError(ErrorText);
    return result;
}

bool TImExBase::ZipTempDir(const QString& target)
{
    FileName = target;
    // The record must stay first, because clearNames below takes its name from files.first().
    QStringList files{InfoFilePath(target)};
    // Only files named in the record are packed; anything else in the folder stays out of the
    // archive.
    for (const QString& member : MemberNames()) {
        const QString found = findFileIgnoringCase(TempDir, member);
        if (!found.isEmpty())
            files.append(TempDir + found);
    }
    ZipWriteOptions options;
    options.password = ArchivePassword;
    options.clearNames = {QFileInfo(files.first()).fileName()};
    try {
        QDir().mkpath(QFileInfo(target).absolutePath());
        writeNewZip(target, files, options);
    } catch (const Exception& e) {
        ErrorText = "Błąd przy tworzeniu pliku eksportu.\r\n'" + target + "'\r\n" + e.Message();
        return false;
    }
    return true;
}

// The fields describing the folder are filled only after everything was unpacked, so a failure
// leaves an empty folder and no trace of a usable one.
bool TImExBase::UnzipToTemp(const QString& fileName)
{
    FileName = fileName;
    ClearTempDir();
    m_wrongPassword = false;
    Encrypted = false;
    const bool withPassword = !ArchivePassword.isEmpty();
    QStringList locked;
    try {
        for (const ZipEntry& entry : listZip(fileName)) {
            Encrypted = Encrypted || entry.isEncrypted;
            // Remembered so that CheckImportFile does not report these files as missing while no
            // password was given.
            if (entry.isEncrypted && !withPassword)
                locked.append(entry.name);
        }
        extractZip(fileName, TempDir, ArchivePassword, {},
                   {{"*.rsk", "*.db", "*.mb", "*.px", "*.txt", "*.val"}, UnpackLimit, !withPassword});
    } catch (const Exception& e) {
        ClearTempDir();
        const auto* zipError = dynamic_cast<const ZipError*>(&e);
        // Unlock needs to tell a wrong password from every other failure.
        m_wrongPassword = zipError && zipError->kind() == ZipError::Kind::WrongPassword;
        ErrorText = e.Message();
        return false;
    }
    m_locked = locked;
    // Removed before the list below is taken, so these files do not count as unpacked.
    for (const QString& name : filesMatching(TempDir, {"*.val"}))
        QFile::remove(name);
    m_entries = QDir(TempDir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Set last: until then ReadInfo would unpack the file again.
    m_unpackedFrom = fileStamp(fileName);
    return true;
}

bool TImExBase::Unlock(const QString& fileName, const QString& password)
{
    ArchivePassword = password;
    m_unpackedFrom.clear();
    // False means only that the password was wrong. After another failure it is true, and since
    // the stamp is empty ReadInfo unpacks again and shows that error.
    return UnzipToTemp(fileName) || !m_wrongPassword;
}

void TImExBase::ClearTempDir()
{
    m_entries.clear();
    m_locked.clear();
    m_unpackedFrom.clear();
    // An empty path would stand for the current directory, and its files would be deleted.
    if (TempDir.isEmpty())
        return;
    QDir dir(TempDir);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as a link; what it points to is not entered.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Returns 1 if unpacking failed and 2 if the record is empty. A record that is missing or cannot
// be opened gives 0 with ErrorText set and Info reset, so callers cannot rely on the result alone.
int TImExBase::ReadInfo(const QString& fileName)
{
    FileName = fileName;
    ErrorText.clear();
    Info = TImExInfo();
    // An archive already unpacked, for instance by Unlock, is not unpacked again unless its path,
    // size or time of change differs.
    if (hasZipSuffix(fileName) && m_unpackedFrom != fileStamp(fileName)) {
        Unpacked = true;
        if (!UnzipToTemp(fileName)) {
            ErrorText = "Błąd przy rozpakowywaniu pliku danych importowanych.\r\n'" + fileName + "'\r\n" + ErrorText;
            ShowError(ErrorText);
            return 1;
        }
    }
    const QString path = InfoFilePath(fileName);
    const QString found = UnpackedFile(infoSuffixed(fileName));
    if (found.isEmpty()) {
        ErrorText = "Brak pliku informacyjnego.\r\n'" + path + "'.";
        return 0;
    }
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly)) {
        ErrorText = "Błąd przy otwarciu pliku informacyjnego w trybie do odczytu.\r\n'" + path + "'";
        return 0;
    }
    const QByteArray bytes = file.read(TImExInfo::Size);
    if (bytes.isEmpty()) {
        ErrorText = "Błąd przy odczycie zawartości pliku informacyjnego.\r\n'" + path + "'";
        ShowError(ErrorText);
        return 2;
    }
    Info = unpackImExInfo(bytes);
    return 0;
}

// Returns 1 for no file, 2 for a failed read, 3 for refused or missing names, 4 for a wrong count
// and 5 for unusable ids. Later checks overwrite the result while their texts add up: a missing
// file together with a wrong count gives 4 and one box with both messages.
int TImExBase::CheckImportFile(const QString& fileName)
{
    ErrorText.clear();
    if (!QFileInfo(fileName).isFile()) {
        ErrorText = "Brak pliku importowanego.\r\n'" + fileName + "'";
        return 1;
    }
    if (ReadInfo(fileName) != 0)
        return 2;
    int result = 0;
    // An empty name passes here, but isExchangeMember then refuses every listed member.
    if (!Info.Nazwa.isEmpty() && !isPlainBaseName(Info.Nazwa)) {
        ErrorText += "\r\nNiedozwolona nazwa w pliku importowanym: '" + Info.Nazwa + "'\r\n";
        result = 3;
    }
    const QStringList members = MemberNames();
    QStringList refused, missing;
    for (const QString& member : members) {
        // Once the base name is refused, all members are refused with it and none is looked up.
        if (result == 3 || !isExchangeMember(member, Info.Nazwa, Info.Id_firm))
            refused.append(member);
        else if (UnpackedFile(member).isEmpty() && !m_locked.contains(member, Qt::CaseInsensitive))
            missing.append(TempDir + member);
    }
    if (!refused.isEmpty()) {
        ErrorText += "\r\nNiedozwolone nazwy plików w pliku importowanym:\r\n" + refused.join("\r\n") + "\r\n";
        result = 3;
    }
    if (!missing.isEmpty()) {
        ErrorText += "\r\nBrak plików:\r\n" + missing.join("\r\n") + "\r\n";
        result = 3;
    }
    // A record that says 5 but lists 4 names was cut or altered.
    if (members.size() != Info.Count) {
        ErrorText += "\nBłąd sumy kontrolnej pliku\r\n";
        result = 4;
    }
    // Also catches a record too short to hold these numbers, as they then read as 0.
    if (Info.ProgramNumber < 1 || Info.Id_firm < 1) {
        ErrorText += "\r\nBłąd odczytu pliku.\r\n";
        result = 5;
    }
    if (!ErrorText.isEmpty() && result != 0)
        ShowError(ErrorText);
    return result;
}

// Takes the row of the given company or, if there is none, the first row. When the table cannot be
// read or is empty, the result keeps its defaults.
TLoginData loginData(int currentFirmId)
{
    TLoginData data;
    TFirmSession firms(true);
    if (!firms.Opened || !firms.Table || !firms.Table->Active() || firms.Table->IsEmpty())
        return data;
    TTable* table = firms.Table;
    table->First();
    if (!table->Locate("Id_firm", currentFirmId))
        table->First();
    data.Haslo = table->FieldByName("Haslo")->AsString();
    data.Uzytkownik = table->FieldByName("Uzytkownik")->AsString();
    data.Imie = table->FieldByName("Imie")->AsString();
    data.Nazwisko = table->FieldByName("Nazwisko")->AsString();
    return data;
}
