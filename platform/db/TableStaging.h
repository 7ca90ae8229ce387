#pragma once

#include <QString>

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

    // Makes every file under the folder and every folder entry durable; false with the reason.
    bool Sync(QString* reason = nullptr) const;

private:
    QString m_folder;
};
