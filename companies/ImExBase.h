#pragma once

#include "platform/zip/Zip.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The info record of a company exchange file, kept as fields and packed only at the file
// boundary: 5528 bytes, little-endian, texts in Windows-1250 ending at their first zero byte.
struct TImExInfo {
    static constexpr int Size = 5528;
    static constexpr int NameBytes = 128;
    static constexpr int OpisBytes = 255;
    static constexpr int PlikiBytes = 5121;

    QString Nazwa;   // the base name of the exchange file
    int Id_firm = 0; // the company's id on the exporting installation
    int ProgramNumber = 0;
    int Count = 0;     // number of member names in Pliki
    double Data = 0.0; // date and time of the export as a day number
    QString Opis;
    QString Pliki; // the member names, each followed by CR LF
};

QByteArray packImExInfo(const TImExInfo& info);
// Reads up to Size bytes; a shorter record fills the fields it reaches, each text stops at its
// zero byte or at the end of its field.
TImExInfo unpackImExInfo(const QByteArray& bytes);

// Empty when base name, description and member names fit their fields and the code page,
// else the Polish message that says what does not.
QString checkImExTexts(const QString& base, const QString& opis, const QString& pliki);

// Whether member is "<base>_" + a candidate name of firmId, letter case aside: nothing else
// is ever copied out of an exchange.
bool isExchangeMember(const QString& member, const QString& base, int firmId);
// The base name of an exchange file: its file name without folder and extension.
QString exchangeBaseName(const QString& fileName);
// fileName with ".zip" added when it does not end in it (any case).
QString withZipSuffix(const QString& fileName);
// Whether a base name read from an exchange file names nothing but members beside its record:
// no folder separator, "..", drive letter or control character.
bool isPlainBaseName(const QString& base);

// Removes the private folders in ImportTmp of programDir that no living engine holds, such as
// those of a killed export or import with their unreduced copies.
void removeStaleExchangeFolders(const QString& programDir);

// Base of the exchange engine. Each object works in a private folder of its own inside
// ImportTmp beside the program, removed with the object, so nothing of one exchange leaks into
// another; a lock file beside the folder tells a living engine's folder from a stale one.
class TImExBase {
public:
    TImExBase();
    ~TImExBase();
    TImExBase(const TImExBase&) = delete;
    TImExBase& operator=(const TImExBase&) = delete;

    // 0 done, 2 the record could not be written or the archive not made (shown in a box).
    int WriteInfo(const QString& fileName);
    // 0 read (or no info file: the record stays zero and ErrorText says why), 1 the archive
    // could not be unpacked, 2 the record could not be read. An archive is unpacked once: the
    // same unchanged file is read again from the private folder.
    int ReadInfo(const QString& fileName);
    // 0 importable, 1 no file, 2 not readable, 3 base name or members missing or not allowed,
    // 4 wrong count, 5 no program number or company id.
    int CheckImportFile(const QString& fileName);
    // Packs the record and the listed members alone into a new archive at target.
    bool ZipTempDir(const QString& target);
    // Empties the private folder and unpacks the archive into it: plain files of the exchange's
    // kinds only, UnpackLimit bytes at most. Encrypted members wait for ArchivePassword.
    bool UnzipToTemp(const QString& fileName);
    // Unpacks the file anew with the password; false when the password does not open it (other
    // failures are told by the checks that follow).
    bool Unlock(const QString& fileName, const QString& password);

    void ClearTempDir();

    // The private folder, with a trailing "/".
    QString TempPath() const { return TempDir; }
    // The info file of fileName in the private folder.
    QString InfoFilePath(const QString& fileName) const;
    // The listed member names of the record.
    QStringList MemberNames() const;
    // The path of the unpacked entry called name, letter case aside; empty when the archive
    // brought none of that name.
    QString UnpackedFile(const QString& name) const;

    // An archive unpacking to more is refused.
    qint64 UnpackLimit = ArchiveUnpackLimit;

    // With it, ZipTempDir encrypts the tables (AES-256; the record stays readable) and the
    // unpacking decrypts them. Kept in memory only.
    QString ArchivePassword;
    // The file last unpacked holds encrypted members; without ArchivePassword they stay packed.
    bool Encrypted = false;

    bool Unpacked = false;
    QString ErrorText;
    TImExInfo Info;
    QString FileName;
    QString TempDir;

protected:
    void ShowError(const QString& text) const;

private:
    std::unique_ptr<QLockFile> m_lock;
    QStringList m_entries; // the names unpacked into the private folder
    QStringList m_locked;  // the encrypted names left packed
    bool m_wrongPassword = false;
    QString m_unpackedFrom; // the archive they came from, with its size and time
};

// The login data of the company table: the current company's row, or the first row when
// that one is not there (no company chosen yet); empty without any row.
struct TLoginData {
    QString Haslo;
    QString Uzytkownik;
    QString Imie;
    QString Nazwisko;
};
TLoginData loginData(int currentFirmId);
