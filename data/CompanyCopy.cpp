#include "data/RiskStore.h"

#include "data/CompanyFiles.h"
#include "data/FirmSession.h"

#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QDir>

namespace {

QString idText(int firmId)
{
    return QString::number(firmId);
}

// The tables of one company with the shared catalogues, fixed tables and the limit values.
QStringList clipboardCandidates(int firmId)
{
    const QString id = idText(firmId);
    const QList<QPair<QString, QStringList>> entries = {
        {"Dor_0", {".DB", ".MB", ".PX"}},
        {"DorZagr_0", {".DB", ".PX"}},
        {"KatDor_0", {".DB", ".PX"}},
        {"Pzp_0", {".DB", ".PX", ".MB"}},
        {"Zagr_0", {".DB", ".PX", ".MB"}},
        {"DorZagr_" + id, {".DB", ".PX"}},
        {"DzKor_" + id, {".DB", ".PX"}},
        {"KatDor_" + id, {".DB", ".PX"}},
        {"Pzp_" + id, {".DB", ".PX", ".MB"}},
        {"Zagr_" + id, {".DB", ".PX", ".MB"}},
        {"Mop_" + id, {".DB", ".PX", ".MB"}},
        {"MopPzpProf_" + id, {".DB", ".PX"}},
        {"Ocena_" + id, {".DB", ".PX"}},
        {"Pracownik_" + id, {".DB", ".PX"}},
        {"Prof_" + id, {".DB", ".PX", ".MB"}},
        {"PzpProf_" + id, {".DB", ".PX"}},
        {"Zadania_" + id, {".DB", ".PX"}},
        {"NDS.txt", {""}},
        {"Firma", {".DB", ".MB", ".PX"}},
        {"OcenyPlan_" + id, {".DB", ".PX"}},
        {"Karta_" + id, {".DB", ".PX"}},
        {"Pomiar_" + id, {".DB", ".PX"}},
        {"Rejestr_" + id, {".DB", ".PX", ".MB"}},
        {"Zatrudnienie_" + id, {".DB", ".PX"}},
        {"ZatrudRok_" + id, {".DB", ".PX"}},
        {"ProfOpis_" + id, {".DB", ".PX", ".MB"}},
        {"KatZagr", {".DB", ".PX"}},
        {"KatZagrZagr", {".DB", ".PX"}},
        {"ZagrOpis", {".DB", ".PX"}},
        {"ZagrOpisZagr", {".DB", ".PX"}},
        {"OcenaLabel_" + id, {".DB", ".PX"}},
    };
    QStringList names;
    for (const auto& [base, extensions] : entries) {
        for (const QString& extension : extensions)
            names.append(base + extension);
    }
    return names;
}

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
    for (const QString& name : clipboardCandidates(firmId)) {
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
