/*
 * Opens the company table, changes its rows and ties each company to the files named after it. One
 * list of file name bases feeds one pattern, and both the search for existing companies and the
 * removal of a company's files rest on it. Deleting a company runs in a fixed order: checks first,
 * then its row, then its neutral hazards in the shared catalogue, then its files. The static
 * functions work on names and folders alone and need no open session.
 */
#include "data/FirmSession.h"

#include "data/Options.h"
#include "data/PasswordVerifier.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/ZagrSession.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>


namespace {

// A per-company table file: its base, the company id, the extension and, for the table
// utility's backups ("<name>.bak", "<name>.bak2" ...), which hold its data too, the backup suffix.
const QRegularExpression& companyTablePattern()
{
    // The anchors make the whole name count, so "KatZagr.db" does not pass as a "Zagr" table.
    // "Pzp_12.db.bak2" matches with id 12, ext "db" and backup ".bak2".
    static const QRegularExpression pattern(QStringLiteral("^(%1)_(?<id>\\d+)\\.(?<ext>[^.]+)(?<backup>\\.bak\\d*)?$")
                                                .arg(TFirmSession::CompanyTableBases().join('|')),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool isCompanyFile(const QString& name, int firmId)
{
    static const QRegularExpression assistant(QStringLiteral("^Asystent_(?<id>\\d+)\\.dat$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The Asystent file has its own pattern because it goes with the company but is no table, so
    // it must not make CompanyTableIds report a company.
    for (const auto* expression : {&companyTablePattern(), &assistant}) {
        const auto match = expression->match(name);
        if (match.hasMatch() && match.captured(QStringLiteral("id")).toInt() == firmId)
            return true;
    }
    return false;
}

} // namespace

const QStringList& TFirmSession::CompanyTableBases()
{
    // The pattern is built from this list once. A per-company table whose base is left out would
    // stay on disk after DeleteFirm and would not be seen by CompanyTableIds.
    static const QStringList bases = {"Zagr",    "DorZagr",    "Dor",       "Pzp",          "Mop",       "Prof",
                                      "PzpProf", "MopPzpProf", "Pracownik", "Ocena",        "Zadania",   "Dzkor",
                                      "KatDor",  "OcenyPlan",  "Rejestr",   "Zatrudnienie", "ZatrudRok", "Karta",
                                      "Pomiar",  "ProfOpis",   "OcenaLabel"};
    return bases;
}

QSet<int> TFirmSession::CompanyTableIds(const QString& folder)
{
    QSet<int> ids;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        // The set merges the tables of one company: "Zagr_3.db" and "Mop_3.db" give a single 3. A
        // file numbered 0, such as "KatDor_0.db", matches the pattern but is dropped here with the
        // shared tables.
        if (const int id = CompanyOfTable(name); id > 0)
            ids.insert(id);
    }
    return ids;
}

bool TFirmSession::CompanyTablesExist(const QString& folder)
{
    return !CompanyTableIds(folder).isEmpty();
}

int TFirmSession::CompanyOfTable(const QString& fileName)
{
    const auto match = companyTablePattern().match(fileName);
    // Only a live .db table speaks for a company. "Mop_3.db.bak" or a side file with another
    // extension gives 0 here, although isCompanyFile accepts both for deletion.
    if (!match.hasMatch()
        || match.captured(QStringLiteral("ext")).compare(QStringLiteral("db"), Qt::CaseInsensitive) != 0
        || !match.captured(QStringLiteral("backup")).isEmpty())
        return 0;
    return match.captured(QStringLiteral("id")).toInt();
}

TFirmSession::TFirmSession(bool readOnly) : TDBSession(RiskStore->CurrentDir, QString())
{
    OpenSessionTable(QStringLiteral("Firma.db"), 11, 0, readOnly);
}

TFirmSession::TFirmSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 11, 0, false);
}

void TFirmSession::SetBranza(int firmId, const TOptions& options)
{
    // An unusable id, a closed or empty table and an unknown company all end quietly here, whereas
    // DeleteFirm raises an error for an unknown company.
    if (firmId <= 0 || !TableActive() || Table->RecordCount() <= 0)
        return;
    // Edit works on the current row, so without a successful locate the method would be stored for
    // some other company.
    if (!SessionRows::locateFromFirst(Table, QStringLiteral("Id_firm"), firmId))
        return;
    Table->Edit();
    Table->FieldByName(QStringLiteral("Branza"))->SetAsInteger(options.Method);
    Table->Post();
}

void TFirmSession::DeleteFirm(int firmId)
{
    const QString op = QStringLiteral("DeleteFirm");
    SessionRows::requireKeyAndTable(*this, op, firmId, QStringLiteral("usuwania"));
    if (!SessionRows::locateFromFirst(Table, QStringLiteral("Id_firm"), firmId))
        Fail(op, ReasonNotFound(QStringLiteral("Id_firm"), firmId));
    // The company's neutral hazards live in the shared catalogue; it must be open before the
    // company goes, or they would stay there for good.
    TZagrSession catalogue(0, -1, false);
    SessionRows::requireOpened(&catalogue, QStringLiteral("DeleteByMOP"));
    // Removes the row the locate above made current. From here on nothing is rolled back: an error
    // about files comes when the row and the hazards are already gone.
    Table->Delete();
    DeleteNeutralHazards(catalogue, firmId);

    // Failed removals are collected instead of raised at once, so one file that cannot be deleted
    // does not keep the others on disk.
    QStringList kept;
    const QDir folder(SessionDir);
    if (folder.exists()) {
        const QStringList names = folder.entryList(QDir::Files | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            if (isCompanyFile(name, firmId) && !QFile::remove(folder.filePath(name)))
                kept.append(name);
        }
    }
    if (!kept.isEmpty())
        Fail(op, QStringLiteral("Nie można usunąć plików: ") + kept.join(QStringLiteral(", ")));
}

void TFirmSession::DeleteNeutralHazards(TZagrSession& catalogue, int firmId)
{
    TTable* table = catalogue.Table;
    // A company's neutral hazards carry its id in Id_gzagr and a place above 0 in Id_mop; other
    // catalogue rows stay out of the view.
    table->SetFilter(SessionRows::equals(QStringLiteral("Id_gzagr"), firmId) + QStringLiteral(" and Id_mop > 0"));
    table->SetFiltered(true);
    // The places are gathered before anything is deleted, so the walk does not run over rows that
    // are vanishing under it. Rows with Id_mop 4, 4 and 7 lead to two calls, for 4 and for 7.
    QList<int> places;
    for (table->First(); !table->Eof(); table->Next()) {
        const int place = table->FieldByName(QStringLiteral("Id_mop"))->AsInteger();
        if (!places.contains(place))
            places.append(place);
    }
    for (int place : places)
        catalogue.DeleteByMOP(place, firmId);
}

void TFirmSession::WriteHaslo(const QString& newPassword)
{
    const QString op = QStringLiteral("WriteHaslo");
    SessionRows::requireTable(*this, op, QStringLiteral("zapisu"));
    // Made once, before the rows are visited, so every company row receives the same stored text
    // and its length can be checked before the first write.
    const QString stored = PasswordVerifier::make(newPassword);
    // A column of an earlier layout too narrow for the verifier would cut it into garbage.
    for (const TFieldDef& def : Table->StoredFieldDefs()) {
        if (def.Name.compare(QStringLiteral("Haslo"), Qt::CaseInsensitive) == 0 && def.DataType == ftString
            && def.Size < stored.size())
            Fail(op, QStringLiteral("Pole Haslo jest zbyt krótkie dla zapisu hasła"));
    }
    // Reached only when the column can hold the whole text, so a refused write leaves all rows as
    // they were.
    SessionRows::editView(Table, [&] { Table->FieldByName(QStringLiteral("Haslo"))->SetAsString(stored); });
}
