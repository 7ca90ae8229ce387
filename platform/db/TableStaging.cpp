/*
 * Flushes a folder tree to disk and marks a folder as staging while a scope object lives. The
 * marks are counted in tablestore, so each one set must be taken back, which the destructor does.
 */
#include "platform/db/TableStaging.h"

#include "platform/db/TableStorage.h"

#include "platform/system/Paths.h"

#include <QDirIterator>

bool syncFolderTree(const QString& folder, QString* reason)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (!syncToDisk(files.next(), reason))
            return false;
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        if (!syncToDisk(folders.next(), reason))
            return false;
    // The iterators list only what lies below the folder, so its own entry is synced here, last.
    return syncToDisk(folder, reason);
}

TableStagingFolder::TableStagingFolder(const QString& folder) : m_folder(folder)
{
    tablestore::setStagingFolder(m_folder, true);
}

TableStagingFolder::~TableStagingFolder()
{
    tablestore::setStagingFolder(m_folder, false);
}

bool TableStagingFolder::Sync(QString* reason) const
{
    return syncFolderTree(m_folder, reason);
}
