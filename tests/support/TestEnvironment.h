#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace testing_support {

// Points RISK_HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME and HOME at fresh folders of
// this test process, so no test touches the user's files and tests can run in parallel.
void isolateEnvironment();

// Isolates the environment again before every test, also when one process runs many tests.
void isolateEveryTest();

// Sets or clears the file's immutable flag, which stops even root from removing it;
// false where the file system has no such flag.
bool setImmutable(const QString& path, bool on);

// Puts a copy of the file with length bytes from offset overwritten in its place, as a new file,
// so that no connection kept open to the old one still serves its sound pages.
bool replaceWithDamagedCopy(const QString& path, qint64 offset, int length);

// Drops the last child pointer of the table's root page, as damage to an inner page does: the
// rows below it are no longer reached, yet every page still reads. False when the root holds
// no pointers to drop.
bool dropLastChildPointer(const QString& path);

// The C library's number notation of pl_PL.UTF-8 (decimal comma) for the object's life, as Qt
// sets it from LANG on a Polish desktop; the test fails when that locale is not installed.
class PolishNumericLocale {
public:
    PolishNumericLocale();
    ~PolishNumericLocale();
    PolishNumericLocale(const PolishNumericLocale&) = delete;
    PolishNumericLocale& operator=(const PolishNumericLocale&) = delete;

private:
    std::string m_previous;
};

// An xdg-open of the test's own first on PATH for the object's life: it writes what it was
// asked to open into a file and ends with exitStatus (3: no program takes the address), or,
// with exitStatus below 0, keeps running as a program opened in the foreground does.
class FakeDesktopOpener {
public:
    explicit FakeDesktopOpener(int exitStatus);
    ~FakeDesktopOpener();
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    // What it was asked to open, one call a line.
    QStringList calls() const;

private:
    QString m_folder;
    QByteArray m_path;
};

// A fresh program folder for one test; removed with the object.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return m_path; }
    // Path of a file or folder inside the program folder ("data_61/Firma.db").
    QString file(const QString& relative) const;
    // Makes a sub-folder and returns its path.
    QString makeFolder(const QString& relative) const;

private:
    QString m_path;
};

} // namespace testing_support
