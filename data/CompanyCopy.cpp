#include "data/RiskStore.h"

#include "data/CompanyFiles.h"
#include "data/FirmSession.h"

#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QDir>

namespace {

// Everything in the clipboard data set goes; what stays is named for the user.
QStringList emptyFolder(const QString& folder)
{
    QStringList left;
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed)
            left.append(entry.fileName());
    }
    return left;
}

void keepOnlyCompany(TTable* table, int firmId)
{
    TableTransaction transaction(*table);
    table->SetFiltered(false);
    table->First();
    TField* id = table->FieldByName("Id_firm");
    while (!table->Eof()) {
        if (id->AsInteger() != firmId)
            table->Delete();
        else
            table->Next();
        if (table->IsEmpty())
            break;
    }
    transaction.Commit();
}

} // namespace

void TRiskStore::CopyFirmToClipBoard(int firmId)
{
    if (firmId < 1)
        return;
    QDir().mkpath(ClipBoardDir);
    const QStringList stale = emptyFolder(ClipBoardDir);
    QStringList copied, failed;
    // The main data is both looked at and copied from: in the clipboard data mode CurrentDir is
    // the folder just emptied.
    for (const QString& name : companyTableFiles(firmId)) {
        const QString source = findFileIgnoringCase(DataDir, name);
        if (source.isEmpty())
            continue;
        if (copyTableFile(joinPath(DataDir, source), joinPath(ClipBoardDir, source)))
            copied.append(source);
        else
            failed.append(source);
    }
    // A file the wipe left behind and no copy replaced would pass for clipboard data.
    for (const QString& name : stale) {
        if (!copied.contains(name) && !failed.contains(name))
            failed.append(name);
    }
    {
        TFirmSession firms(ClipBoardDir, "ClipBoard", "Firma.DB");
        if (firms.Opened && firms.Table && firms.Table->Active())
            keepOnlyCompany(firms.Table, firmId);
    }
    if (!failed.isEmpty()) {
        showMessage("Nie udało się skopiować do schowka lub usunąć z niego plików:\n" + failed.join("\n"), "Błąd",
                    MsgButtons::Ok, MsgIcon::Error);
    }
}
