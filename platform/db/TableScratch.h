#pragma once

#include <QString>

namespace tablestore {

// A file a table is built in before it is renamed into place ("<prefix><hex><suffix>" in its
// folder). A lock file beside it is held for the file's whole life, so what a killed process left
// behind can be told from work still going on in another one.
class ScratchFile {
public:
    // Creates the file new and empty; throws Exception naming the folder when it cannot.
    ScratchFile(const QString& folder, const QString& prefix, const QString& suffix);
    // Removes the file and its journal unless it was renamed into place, then the lock.
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const QString& path() const { return m_path; }
    // Renames the file to target; afterwards only the lock is left to remove.
    bool renameTo(const QString& target);

private:
    QString m_path;
    QString m_lockPath;
    int m_lock = -1;
    bool m_renamed = false;
};

// Removes the scratch files of the table file fileName in folder (".<fileName>.<hex>.new",
// "<fileName>.<hex>.rebuild", their journals and locks) whose process has ended.
void removeLeftovers(const QString& folder, const QString& fileName);

} // namespace tablestore
