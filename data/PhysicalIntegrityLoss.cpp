/*
 * Keeps a record of what a rebuild of the company table lost, as a small text file named after the
 * table's backup. Saving writes key-prefixed lines, listing finds the files by name and reads them
 * back, and acknowledging deletes them. The files are the only state, so a loss counts as open for
 * as long as its file exists.
 */
#include "data/PhysicalIntegrityLoss.h"

#include "platform/system/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString lossSuffix = QStringLiteral(".utrata");
const QString backupKey = QStringLiteral("Kopia=");
const QString rowsKey = QStringLiteral("Rekordy=");
const QString companiesKey = QStringLiteral("Przedsiebiorstwa=");

QStringList lossFiles(const QString& folder)
{
    // Accepts Firma.db.bak.utrata and Firma.db.bak2.utrata but not Firma.db.bak.old.utrata. The
    // name has to stay in step with companyTableLossFile, or saved losses would no longer be
    // found.
    static const QRegularExpression name(QStringLiteral("^Firma\\.db\\.bak\\d*")
                                             + QRegularExpression::escape(lossSuffix) + '$',
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.match(entry).hasMatch())
            files.append(QDir(folder).filePath(entry));
    }
    return files;
}

CompanyTableLoss readLoss(const QString& file)
{
    CompanyTableLoss loss;
    // Taken from the file's own path, not from its Kopia line, so it stays right after the folder
    // is moved.
    loss.BackupPath = file.left(file.size() - lossSuffix.size());
    // A file that cannot be opened still yields a loss, with the row count unknown, so it does not
    // drop out of the list.
    loss.RowsLost = -1;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return loss;
    for (const QString& line : QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(rowsKey))
            loss.RowsLost = line.mid(rowsKey.size()).toInt();
        else if (line.startsWith(companiesKey)) {
            // Skipping empty parts matters when no company was lost: the empty list would
            // otherwise give one company with id 0.
            for (const QString& id : line.mid(companiesKey.size()).split(',', Qt::SkipEmptyParts))
                loss.LostCompanies.append(id.toInt());
        }
    }
    return loss;
}

} // namespace

QString companyTableLossFile(const QString& backupPath)
{
    return backupPath + lossSuffix;
}

void saveCompanyTableLoss(const CompanyTableLoss& loss)
{
    QStringList ids;
    for (int id : loss.LostCompanies)
        ids.append(QString::number(id));
    // Four rows and companies 3 and 7 give the lines Kopia=Firma.db.bak, Rekordy=4 and
    // Przedsiebiorstwa=3,7.
    const QString text = backupKey + QFileInfo(loss.BackupPath).fileName() + '\n' + rowsKey
        + QString::number(loss.RowsLost) + '\n' + companiesKey + ids.join(',') + '\n';
    writeFileAtomically(companyTableLossFile(loss.BackupPath), text.toUtf8());
}

QList<CompanyTableLoss> companyTableLosses(const QString& folder)
{
    QList<CompanyTableLoss> losses;
    for (const QString& file : lossFiles(folder))
        losses.append(readLoss(file));
    return losses;
}

bool acknowledgeCompanyTableLosses(const QString& folder, QString* failed)
{
    for (const QString& file : lossFiles(folder)) {
        // Stops at the first failure; files already removed stay removed, and a repeated call goes
        // on with the rest.
        if (!QFile::remove(file)) {
            if (failed)
                *failed = file;
            return false;
        }
    }
    return true;
}
