#include "data/RiskStore.h"

#include "data/FirmSession.h"
#include "data/MaintenanceReport.h"
#include "data/PhysicalIntegrityLoss.h"

#include "platform/db/TableUtility.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <algorithm>
#include <optional>

namespace {

const QStringList CatalogueTables = {"Dor_0.db", "DorZagr_0.db", "Pzp_0.db", "Zagr_0.db"};
const QStringList CompanyTables = {"Dor_",        "DorZagr_", "Pzp_",     "Zagr_",    "Mop_",
                                   "MopPzpProf_", "Prof_",    "PzpProf_", "ZagrProf_"};

// The company ids of Firma.db in table order; nothing when the table does not open or read.
std::optional<QList<int>> companyIds()
{
    TFirmSession firms(true);
    if (!firms.Opened || !firms.Table || !firms.Table->Active())
        return std::nullopt;
    QList<int> ids;
    try {
        TTable* table = firms.Table;
        const int count = table->RecordCount();
        table->First();
        for (int i = 0; i < count; ++i, table->Next())
            ids.append(table->FieldByName("Id_firm")->AsInteger());
    } catch (const Exception&) {
        return std::nullopt;
    }
    return ids;
}

void addFindings(QStringList& report, const QList<TableVerifyFinding>& findings)
{
    for (const TableVerifyFinding& finding : findings)
        report.append(QString::number(finding.Code) + "\t" + QString::number(finding.Level) + "\t" + finding.Message);
}

// What the table utility could not do is shown before the check goes on; the report keeps
// only its own line for it.
void showUtilityError(const Exception& error)
{
    showMessage(error.Message(), "TUtility -- TU Error", MsgButtons::Ok, MsgIcon::Warning);
}

// Rebuilds a table the verification found repairable; false when the table is not usable.
// What the rebuild lost goes into rebuilt: a table can be usable and still miss rows.
bool rebuildDamagedTable(const QString& path, const TableUtilityProgress& progress, QStringList& report,
                         std::optional<TableRebuildResult>& rebuilt)
{
    try {
        rebuilt = rebuildTable(path, progress);
        report.append("Przebudowa bazy danych pomyślnie zakończona");
        // Rows that could not be read are gone from the table; its backup still holds them.
        report.append("Liczba rekordów, których nie przeniesiono: "
                      + (rebuilt->RowsLost < 0 ? QString("nieznana") : QString::number(rebuilt->RowsLost)));
        report.append("Kopia bazy sprzed przebudowy: " + rebuilt->BackupPath);
        return true;
    } catch (const Exception& error) {
        showUtilityError(error);
        report.append("Wystąpiły błędy w trakcie przebudowy bazy danych");
        return false;
    }
}

// Verifies one table and acts on its status; false when the table is not usable.
bool checkTable(const QString& path, const TableUtilityProgress& progress, QStringList& report,
                std::optional<TableRebuildResult>& rebuilt)
{
    report.append(path);
    bool usable = true;
    TableVerifyResult verified;
    try {
        verified = verifyTable(path, progress);
    } catch (const Exception& error) {
        showUtilityError(error);
        report.append("Próba weryfikacji struktury bazy zakończona niepowodzeniem.");
        report.append(" ");
        return false;
    }
    switch (verified.Status) {
    case tvsNoErrors: report.append("Weryfikacja wykonana.  Nie znaleziono błędów."); break;
    case tvsRepairable:
        report.append("Weryfikacja wykonana:");
        addFindings(report, verified.Findings);
        usable = rebuildDamagedTable(path, progress, report, rebuilt);
        break;
    case tvsIncomplete:
        // A table that could not be wholly verified is not known to be sound.
        report.append("Weryfikacja wykonana.  Nie udało się przeprowadzić pomyślnie całego procesu weryfikacji bazy.");
        usable = false;
        break;
    case tvsNotRepairable:
        report.append("Weryfikacja wykonana.  Baza jest uszkodzona, nie można wykonać automatycznej przebudowy bazy.");
        usable = false;
        break;
    case tvsUnverifiable:
        report.append("Weryfikacja wykonana.  Uszkodzenia bazy nie pozwalają na przeprowadzenie weryfikacji.");
        usable = false;
        break;
    default: usable = false; break;
    }
    report.append(" ");
    return usable;
}

// A rebuilt company table may miss rows its count never saw, as when a damaged inner page
// hides whole runs of them: the companies whose tables are left without a row are lost too.
// The loss is kept beside the backup; false when it could not be.
bool keepCompanyTableLoss(const QString& folder, const TableRebuildResult& rebuilt, const QList<int>& ids,
                          QStringList& report)
{
    CompanyTableLoss loss;
    loss.BackupPath = rebuilt.BackupPath;
    loss.RowsLost = rebuilt.RowsLost;
    const QSet<int> kept(ids.begin(), ids.end());
    QList<int> orphans = TFirmSession::CompanyTableIds(folder).subtract(kept).values();
    std::sort(orphans.begin(), orphans.end());
    loss.LostCompanies = orphans;
    if (loss.RowsLost == 0 && loss.LostCompanies.isEmpty())
        return true;
    if (!loss.LostCompanies.isEmpty()) {
        QStringList names;
        for (int id : loss.LostCompanies)
            names.append(QString::number(id));
        report.insert(report.size() - 1, "Przedsiębiorstwa, których tabele zostały bez rekordu: " + names.join(", "));
    }
    try {
        saveCompanyTableLoss(loss);
    } catch (const Exception& error) {
        showUtilityError(error);
        report.insert(report.size() - 1, "Nie można zapisać informacji o utraconych rekordach");
        return false;
    }
    return true;
}

} // namespace

bool TRiskStore::CheckPhysicalIntegrity(bool& /*repair*/)
{
    QStringList report{"Raport fizycznej integralności danych", reportTimeLine(), ""};
    bool result = true;
    const TableUtilityProgress progress = [this](int percent) { ProgressCount = percent; };
    std::optional<TableRebuildResult> rebuilt;
    const auto checkNamed = [&](const QString& name) {
        rebuilt.reset();
        const QString file = findFileIgnoringCase(CurrentDir, name);
        if (!file.isEmpty() && !checkTable(joinPath(CurrentDir, file), progress, report, rebuilt))
            result = false;
    };
    for (const QString& name : CatalogueTables)
        checkNamed(name);
    // The company table reads on past damage that hides rows, so it is always verified, and
    // before its rows name the company tables to verify.
    checkNamed("Firma.db");
    const std::optional<QList<int>> ids = companyIds();
    if (!ids && !findFileIgnoringCase(CurrentDir, "Firma.db").isEmpty())
        result = false;
    if (rebuilt && !keepCompanyTableLoss(CurrentDir, *rebuilt, ids.value_or(QList<int>()), report))
        result = false;
    for (int firmId : ids.value_or(QList<int>())) {
        for (const QString& base : CompanyTables)
            checkNamed(base + QString::number(firmId) + ".db");
    }
    if (saveMaintenanceReport(ProgramDir, "raportF", report).isEmpty()) {
        showMessage("Nie można zapisać raportu " + ProgramDir + "/raportF.txt", "Błąd", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return result;
}
