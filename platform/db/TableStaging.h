#pragma once

#include <QString>

// Makes every file under folder and every folder entry durable, the folders last so that each
// holds the names of files already on disk; false with the reason.
bool syncFolderTree(const QString& folder, QString* reason = nullptr);

// A fresh folder of new tables that nothing relies on until it is synced whole and put in
// place, such as a conversion's staging folder. While the scope lasts, tables in it commit
// without syncing and keep their rollback journal in memory. A crash meanwhile may leave its
// files damaged, so only a folder that is thrown away unless Sync() succeeded qualifies.
class TableStagingFolder {
public:
    explicit TableStagingFolder(const QString& folder);
    ~TableStagingFolder();
    TableStagingFolder(const TableStagingFolder&) = delete;
    TableStagingFolder& operator=(const TableStagingFolder&) = delete;

    // syncFolderTree of the folder.
    bool Sync(QString* reason = nullptr) const;

private:
    QString m_folder;
};
