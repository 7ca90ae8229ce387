#pragma once

#include "companies/ImExBase.h"

#include <QSet>
#include <QString>
#include <QStringList>

// A company name made fit for a file name: ".", "\", quotation marks, "/" and whatever else
// a file name cannot hold become blanks.
QString fileSafeCompanyName(const QString& name);
// The file name of a company in the export of every company: file-safe, and with " (" + id
// + ")" added when another company of the run already took it (taken is compared ignoring
// letter case and gets the name added).
QString uniqueExportName(const QString& name, int firmId, QSet<QString>& taken);

// The folder "Import_" + program number beside the program, where the export of every company
// writes and where the import looks first.
QString massExportFolder();
// Exports every company of the list (id and short name) without a password into
// massExportFolder(), one file-safe, unique name each.
void exportEveryCompany(const QList<QPair<int, QString>>& companies);

// Writes one company of the data set in use into a company exchange file.
class TExportFirma : public TImExBase {
public:
    TExportFirma() = default;

    // 0, the table files of the company that exist, bare, in FileList and the record.
    int BuildFileList(const QString& fileName, const int* firmId);
    // 0 when the export ran; its failures are shown in boxes and leave no file at the target.
    // A target without ".zip" gets it.
    int Export(const QString& fileName, const int* firmId);

    QStringList FileList;
    bool PasswordProtect = false;
    // The value for the copy's Haslo: a password verifier, or a password made into one.
    QString Password;
    QString Description;

private:
    bool CopyFiles(const QString& base);
    bool ReduceCompanyTable(const QString& base, int firmId);
    bool ReduceTemplates(const QString& base, int firmId);
    bool CompactReducedCopies(const QString& base);
    QString MemberFile(const QString& base, const QString& name) const;
};
