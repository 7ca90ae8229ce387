#pragma once

#include <QString>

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
