/*
 * Writes one company into an exchange archive: copies its table files to a private folder, strips
 * the copies of what belongs to other companies and packs them with an information record. Export
 * drives the steps, and their order matters: BuildFileList gathers bare names, CopyFiles copies
 * the files and puts the base name in front of each entry of FileList, and the later steps look
 * the copies up under those longer names. Rows are deleted in the copies, not in the data set in
 * use. The first step that fails puts its reason in ErrorText and stops the chain.
 */
#include "companies/ExportFirma.h"

#include "data/CompanyFiles.h"
#include "data/DorZagrSession.h"
#include "data/FirmSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/PasswordVerifier.h"
#include "data/RiskStore.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"

#include "platform/db/TableStaging.h"
#include "platform/db/TableUtility.h"
#include "platform/system/DateTime.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Deletes every row whose column holds one of ids.
void deleteRowsWith(TTable* table, const QString& column, const QSet<int>& ids)
{
    // An exception inside the loop leaves before Commit is reached, so the deletions are committed
    // together or not at all.
    TableTransaction transaction(*table);
    // A filter left on would hide rows from the loop, and hidden rows with a matching id would
    // stay in the copy.
    table->SetFiltered(false);
    table->First();
    TField* field = table->FieldByName(column);
    while (!table->Eof() && !table->IsEmpty()) {
        // Delete already brings the following row under the cursor, so Next is called only for a
        // row that stays; calling both would skip a row.
        if (ids.contains(field->AsInteger()))
            table->Delete();
        else
            table->Next();
    }
    transaction.Commit();
}

} // namespace

// Each unfit character becomes one blank, so the length stays: "A.B/C" gives "A B C". Different
// names can meet here, as "A/B" and "A:B" both give "A B", which is why uniqueExportName compares
// the result and not the name it was given.
QString fileSafeCompanyName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe) {
        if (c == '.' || c == '\\' || c == '"' || c == '/' || c == ':' || c == '*' || c == '?' || c == '<' || c == '>'
            || c == '|' || c.unicode() < 0x20)
            c = ' ';
    }
    return safe;
}

// With "Alfa" of id 3 and then "ALFA" of id 7, the first keeps its name and the second becomes
// "ALFA (7)". Letter case is ignored because the two would be one file on Windows.
QString uniqueExportName(const QString& name, int firmId, QSet<QString>& taken)
{
    QString result = fileSafeCompanyName(name);
    if (taken.contains(result.toLower()))
        result += " (" + QString::number(firmId) + ")";
    taken.insert(result.toLower());
    return result;
}

QString massExportFolder()
{
    return RiskStore->ProgramDir + "/Import_" + QString::number(RiskStore->ProgramNumber);
}

// One engine, and so one working folder, serves the whole run. A company that fails shows its own
// message and the loop goes on with the next one. PasswordProtect keeps its default, so each copy
// gets an empty Haslo.
void exportEveryCompany(const QList<QPair<int, QString>>& companies)
{
    const QString folder = massExportFolder();
    QDir().mkpath(folder);
    QSet<QString> taken;
    TExportFirma engine;
    engine.Description = "Dane Przedsiębiorstwa";
    for (const auto& [id, name] : companies)
        engine.Export(folder + "/" + uniqueExportName(name, id, taken) + ".zip", &id);
}

// TempDir ends with a slash, so base "Alfa" and name "Firma.DB" give the file "Alfa_Firma.DB"
// directly in it.
QString TExportFirma::MemberFile(const QString& base, const QString& name) const
{
    return TempDir + base + "_" + name;
}

// companyTableFiles gives the candidates and only those present in the data folder are taken.
// Info.Count set here is what the import later compares with the number of names in the record.
int TExportFirma::BuildFileList(const QString& fileName, const int* firmId)
{
    Q_UNUSED(fileName);
    Info.Id_firm = *firmId;
    Info.ProgramNumber = RiskStore->ProgramNumber;
    FileList.clear();
    for (const QString& name : companyTableFiles(*firmId)) {
        if (!findFileIgnoringCase(RiskStore->CurrentDir, name).isEmpty())
            FileList.append(name);
    }
    Info.Count = int(FileList.size());
    Info.Pliki.clear();
    // These names are still bare; Export replaces the text with the prefixed names before the
    // record is written.
    for (const QString& name : FileList)
        Info.Pliki += name + "\r\n";
    return 0;
}

// The loop changes FileList in place: an entry gets its prefix only once its copy exists. After a
// failure the list is half renamed, which does no harm because Export gives up and BuildFileList
// starts the list afresh.
bool TExportFirma::CopyFiles(const QString& base)
{
    for (QString& name : FileList) {
        // The file on disk may be spelled in another letter case than the list, so the source
        // takes the spelling found on disk while the copy takes that of the list.
        const QString source = joinPath(RiskStore->CurrentDir, findFileIgnoringCase(RiskStore->CurrentDir, name));
        if (!copyTableFile(source, MemberFile(base, name))) {
            ErrorText = "Błąd przy kopiowaniu pliku do eksportu.\r\n'" + source + "'";
            return false;
        }
        name = base + "_" + name;
    }
    return true;
}

// Succeeds only if the row of firmId was found and rewritten. The session is local, so it has
// ended before CompactReducedCopies rewrites the same file.
bool TExportFirma::ReduceCompanyTable(const QString& base, int firmId)
{
    const QString copy = base + "_Firma.DB";
    if (!FileList.contains(copy)) {
        ErrorText = "Brak tabeli przedsiębiorstw w katalogu danych.\r\n'" + RiskStore->CurrentDir + "'";
        return false;
    }
    TFirmSession firms(TempDir, "ImpEx", copy);
    bool kept = false;
    try {
        if (firms.Opened && firms.Table && firms.Table->Active()) {
            TableTransaction transaction(*firms.Table);
            firms.Table->First();
            TField* id = firms.Table->FieldByName("Id_firm");
            while (!firms.Table->Eof() && !firms.Table->IsEmpty()) {
                if (id->AsInteger() != firmId) {
                    firms.Table->Delete();
                    continue;
                }
                firms.Table->Edit();
                // Without PasswordProtect this stays empty and overwrites the Haslo copied from
                // the data set. A value that is already a verifier is stored unchanged, since
                // making a verifier of it again would no longer match the password.
                QString stored;
                if (PasswordProtect)
                    stored = PasswordVerifier::isVerifier(Password) ? Password : PasswordVerifier::make(Password);
                firms.Table->FieldByName("Haslo")->SetAsString(stored);
                firms.Table->Post();
                kept = true;
                firms.Table->Next();
            }
            transaction.Commit();
        }
    } catch (const Exception& e) {
        ErrorText = "Błąd przy przygotowaniu tabeli przedsiębiorstw do eksportu.\r\n" + e.Message();
        return false;
    }
    // Covers both a table that did not open and one without a row for firmId.
    if (!kept)
        ErrorText = "Nie można przygotować tabeli przedsiębiorstw do eksportu.\r\n'" + TempDir + copy + "'";
    return kept;
}

// The copied catalogue keeps the templates and the exported company's neutral-activity rows
// only, and the links of those.
bool TExportFirma::ReduceTemplates(const QString& base, int firmId)
{
    // Unlike the company table, this one is optional: without it there is nothing to reduce.
    const QString copy = base + "_Zagr_0.DB";
    if (!FileList.contains(copy))
        return true;
    try {
        TZagrSession templates(TempDir, copy, 0, -1, "ImpEx");
        if (!templates.Opened || !templates.Table || !templates.Table->Active())
            throw Exception("Nie można otworzyć tabeli '" + TempDir + copy + "'");
        QSet<int> removed;
        TTable* table = templates.Table;
        for (table->First(); !table->Eof() && !table->IsEmpty(); table->Next()) {
            // An owner of 0 or less marks a row that stays for everyone. When company 5 is
            // exported, rows with owner 0 and 5 stay, and the id of a row with owner 8 is
            // collected.
            const int owner = table->FieldByName("Id_gzagr")->AsInteger();
            if (owner > 0 && owner != firmId)
                removed.insert(table->FieldByName("Id_zagr")->AsInteger());
        }
        if (removed.isEmpty())
            return true;
        // The ids were gathered before this deletion because the link tables below are cleared by
        // the same set, and the deleted rows could no longer supply it.
        deleteRowsWith(table, "Id_zagr", removed);
        if (FileList.contains(base + "_DorZagr_0.DB")) {
            TDorZagrSession links(TempDir, "ImpEx", base + "_DorZagr_0.DB");
            if (links.Opened)
                deleteRowsWith(links.Table, "Id_zagr", removed);
        }
        if (FileList.contains(base + "_KatZagrZagr.DB")) {
            TKatZagrZagrSession links(TempDir, "ImpEx", base + "_KatZagrZagr.DB");
            if (links.Opened)
                deleteRowsWith(links.Table, "Id_Zagr", removed);
        }
        if (FileList.contains(base + "_ZagrOpisZagr.DB")) {
            TZagrOpisZagrSession links(TempDir, "ImpEx", base + "_ZagrOpisZagr.DB");
            if (links.Opened)
                deleteRowsWith(links.Table, "Id_Zagr", removed);
        }
    } catch (const Exception& e) {
        ErrorText = "Błąd przy przygotowaniu zagrożeń wzorcowych do eksportu.\r\n" + e.Message();
        return false;
    }
    return true;
}

// The freed bytes of a copy may still hold rows of other companies, deleted now or long ago:
// the reduced copies travel written anew with their live rows alone.
bool TExportFirma::CompactReducedCopies(const QString& base)
{
    // These are the tables the two reducing steps work on; the other copies had no rows deleted
    // and stay as copied.
    for (const char* table : {"Firma.DB", "Zagr_0.DB", "DorZagr_0.DB", "KatZagrZagr.DB", "ZagrOpisZagr.DB"}) {
        if (!FileList.contains(base + "_" + table))
            continue;
        try {
            compactTable(MemberFile(base, table));
        } catch (const Exception& e) {
            ErrorText = "Błąd przy przygotowaniu tabeli do eksportu.\r\n" + e.Message();
            return false;
        }
    }
    return true;
}

int TExportFirma::Export(const QString& fileName, const int* firmId)
{
    ErrorText.clear();
    // The suffix is settled first, so the base name, the member names and the archive agree:
    // "Alfa.v2" becomes "Alfa.v2.zip" with the base "Alfa.v2".
    const QString target = withZipSuffix(fileName);
    BuildFileList(target, firmId);
    const QString base = exchangeBaseName(target);
    // Built while FileList is still bare. After CopyFiles the same loop would give
    // "Alfa_Alfa_Firma.DB".
    QString members;
    for (const QString& name : FileList)
        members += base + "_" + name + "\r\n";
    // The record has fields of fixed width and packing cuts what does not fit, so the texts are
    // checked before any file is copied.
    ErrorText = checkImExTexts(base, Description, members);
    // With an empty TempDir the copies would get relative paths and land in the current directory.
    if (ErrorText.isEmpty() && TempDir.isEmpty())
        ErrorText = "Nie można utworzyć folderu roboczego eksportu.";
    bool ready = ErrorText.isEmpty();
    if (ready) {
        ClearTempDir();
        // The copies are thrown away once packed: only the exported file needs to reach the disk.
        const TableStagingFolder staging(TempDir);
        ready = CopyFiles(base) && ReduceCompanyTable(base, *firmId) && ReduceTemplates(base, *firmId)
            && CompactReducedCopies(base);
    }
    if (!ready) {
        ClearTempDir();
        showMessage(ErrorText, "Błąd...", MsgButtons::Ok, MsgIcon::Information);
        return 0;
    }
    Info.Nazwa = base;
    // The target ends in ".zip", so WriteInfo also packs the folder and takes the members from
    // this list; it must hold the prefixed names by then.
    Info.Pliki = members;
    Info.Opis = Description;
    Info.Data = currentDateTimeValue();
    WriteInfo(target);
    ClearTempDir();
    return 0;
}
