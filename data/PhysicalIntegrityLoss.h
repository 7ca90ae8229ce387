#pragma once

#include <QList>
#include <QString>

// What a rebuild of the company table could not carry over. It is kept in a file beside the
// table's backup, so that every login names it until an administrator acknowledges it.
struct CompanyTableLoss {
    QString BackupPath;
    int RowsLost = 0;         // -1 when the damaged file could not count its rows
    QList<int> LostCompanies; // companies whose tables are left without their row
};

// The file that keeps the loss of the rebuild whose backup is backupPath.
QString companyTableLossFile(const QString& backupPath);
// Throws Exception naming the file when it cannot be written.
void saveCompanyTableLoss(const CompanyTableLoss& loss);
// The losses kept in folder that nobody has acknowledged yet, oldest backup first.
QList<CompanyTableLoss> companyTableLosses(const QString& folder);
// Forgets the losses of folder; false with the file that could not be removed.
bool acknowledgeCompanyTableLosses(const QString& folder, QString* failed);
