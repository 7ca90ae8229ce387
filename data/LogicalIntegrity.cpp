/*
 * Checks the links between the risk tables of each company and deletes rows whose ids lead
 * nowhere. CheckLogicalIntegrity drives it: it repairs the catalogue's parent links, gathers the
 * valid catalogue ids, then collects each company's profile, work and place ids and hands these
 * sets to the cleaning methods. The order matters, because each step narrows what the next may
 * refer to: hazards come before their action links, work links before the place links that repeat
 * their share. Findings go line by line into one report, saved at the end or when a check throws.
 */
#include "data/RiskStore.h"

#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/FirmSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/MaintenanceReport.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/SessionRows.h"
#include "data/ZagrSession.h"

#include "platform/system/Exception.h"
#include "platform/system/NumberFormat.h"

#include <cmath>

namespace {

const QString DamagedText = "Bazy danych są uszkodzone, nie można wykonać sprawdzenia poprawności danych";
const QString ClosingLost = "Sprawdzenie tabeli zakończone,zagubione dane usunięto";
const QString ClosingClean = "Sprawdzenie tabeli zakończone, nie znaleziono błędów";

// The table of a session that opened, else the reader's or check's own plain error.
TTable* openedTable(const TDBSession& session, const QString& failure)
{
    if (!session.Opened || !session.Table || !session.Table->Active())
        throw PlainError(failure);
    // The session still owns the table, so callers hold the session in a named variable for as
    // long as they use this pointer.
    return session.Table;
}

// Meant for optional columns found with FindField: a missing column reads as 0, which for
// Id_parent means no parent.
int intOf(TField* field)
{
    return field ? field->AsInteger() : 0;
}

// Every value of one integer column, the table walked once from its first row.
void collectIds(TTable* table, const QString& column, QSet<int>* list, std::atomic<int>& progress)
{
    // The count is taken before the walk and bounds it, so no row may be added or deleted
    // meanwhile. Ids are merged into what the list already holds; a repeated id is kept once but
    // still moves the progress.
    const int count = table->RecordCount();
    table->First();
    TField* field = table->FieldByName(column);
    list->reserve(list->size() + count);
    for (int i = 0; i < count; ++i) {
        list->insert(field->AsInteger());
        table->Next();
        ++progress;
    }
}

// Shares are compared exactly after rounding to four places; dividing by the power of ten
// keeps 0.3 as 0.3 instead of the nearby double a multiplication by 0.0001 would give.
double roundShare(double value)
{
    // For example 0.123456 becomes 1234.56, rounds to 1235 and comes back as 0.1235.
    return std::round(value * 10000.0) / 10000.0;
}

QString closingLine(bool anyLost)
{
    return anyLost ? ClosingLost : ClosingClean;
}

// Catalogue rows whose parent link says nothing get 0: negative links, and links on rows
// that are no company's neutral hazard. A catalogue of an edition without the column reads
// every link as 0, so there is nothing to repair.
void repairCatalogueParents()
{
    TZagrSession catalogue(0, -1, false);
    TTable* table = catalogue.Table;
    TField* parent = table->FindField("Id_parent");
    if (!parent)
        return;
    TField* template_ = table->FieldByName("Id_gzagr");
    TField* work = table->FieldByName("Id_pzp");
    TField* place = table->FieldByName("Id_mop");
    TableTransaction transaction(*table);
    // Only edits happen here, so the count taken once stays right.
    const int count = table->RecordCount();
    table->First();
    for (int i = 0; i < count; ++i) {
        const int parentId = parent->AsInteger();
        // All three links must be negative before a positive parent is dropped. A row with
        // Id_parent 7 and Id_gzagr 4 keeps its parent, because GetZagr0List reads 4 as the
        // company. Left on an ordinary row, the parent would make GetZagr0List take that row for a
        // neutral one, look for a company with a negative id and drop the row from the valid ids.
        const bool orphanLink =
            parentId > 0 && template_->AsInteger() < 0 && work->AsInteger() < 0 && place->AsInteger() < 0;
        if (parentId < 0 || orphanLink) {
            table->Edit();
            parent->SetAsInteger(0);
            table->Post();
        }
        table->Next();
    }
    // Reached only after the whole walk; an exception on the way leaves the function before the
    // commit.
    transaction.Commit();
}


// Every Id_firm of Firma.db; none when it cannot be opened (no company is examined then).
QSet<int> companyIds()
{
    QSet<int> ids;
    TFirmSession firms(true);
    if (!firms.Opened || !firms.Table || !firms.Table->Active())
        return ids;
    // collectIds needs a counter, but this side walk is not meant to move ProgressCount, so it
    // gets a throwaway one.
    std::atomic<int> unused{0};
    collectIds(firms.Table, "Id_firm", &ids, unused);
    return ids;
}

} // namespace

// Fills the list with the catalogue ids that a company's hazard may refer to: every id goes in
// first, then neutral rows whose company or template is missing are taken out again. The list
// should start empty, because an id already in it would count as a known template.
void TRiskStore::GetZagr0List(QSet<int>* list)
{
    if (!list)
        return;
    TZagrSession session(0, -1, true);
    TTable* table = openedTable(session, "GetZagr0List: Brak dostępu do bazy Zagr0");
    TField* parent = table->FindField("Id_parent");
    // Without the column no row can be neutral, so the plain walk over the ids is enough and the
    // companies need not be read.
    if (!parent) {
        collectIds(table, "Id_zagr", list, ProgressCount);
        return;
    }
    // One walk of the catalogue: a neutral row (one with a parent) names its company in
    // Id_gzagr and its template in Id_pzp; it is judged once every id is known.
    TField* id = table->FieldByName("Id_zagr");
    TField* company = table->FieldByName("Id_gzagr");
    TField* template_ = table->FieldByName("Id_pzp");
    struct Neutral {
        int id, company, templateId;
    };
    QList<Neutral> neutral;
    const int count = table->RecordCount();
    list->reserve(list->size() + count);
    table->First();
    for (int i = 0; i < count; ++i) {
        list->insert(id->AsInteger());
        if (parent->AsInteger() > 0)
            neutral.append({id->AsInteger(), company->AsInteger(), template_->AsInteger()});
        table->Next();
        ++ProgressCount;
    }
    const QSet<int> companies = companyIds();
    // Judging against a copy keeps the result independent of row order: removing one neutral row
    // cannot change the verdict on another. A row naming company 4 and template 120 is removed
    // when either company 4 or catalogue id 120 does not exist.
    const QSet<int> catalogue = *list;
    for (const Neutral& row : neutral) {
        if (!companies.contains(row.company) || !catalogue.contains(row.templateId))
            list->remove(row.id);
    }
}

// Gathers the company's Id_profil values. A null list is ignored, but a table that did not open
// throws, because an empty set would make the cleaning methods take each row for lost and delete
// it. The three methods below follow the same rule.
void TRiskStore::GetProfList(QSet<int>* list, const int& firmId)
{
    if (!list)
        return;
    TProfSession session(firmId, true);
    collectIds(openedTable(session, "GetProfList: Brak dostępu do bazy Prof"), "Id_profil", list, ProgressCount);
}

// These ids later judge three tables: the hazards, the work links and the place links.
void TRiskStore::GetPzpList(QSet<int>* list, const int& firmId)
{
    if (!list)
        return;
    TPzpSession session(firmId, true);
    collectIds(openedTable(session, "GetPzpList: Brak dostępu do bazy Pzp"), "Id_pzp", list, ProgressCount);
}

void TRiskStore::GetMopList(QSet<int>* list, const int& firmId)
{
    if (!list)
        return;
    TMOPSession session(firmId, true);
    collectIds(openedTable(session, "GetMopList: Brak dostępu do bazy MOP"), "Id_mop", list, ProgressCount);
}

// Takes no company id, since the actions are one table shared by the companies.
void TRiskStore::GetDorList(QSet<int>* list)
{
    if (!list)
        return;
    TDorSession session(true);
    collectIds(openedTable(session, "GetDorList: Brak dostępu do bazy Dor"), "Id_dor", list, ProgressCount);
}

// Maps each work link to its share, rounded so that CleanMopPzpProfList can compare it exactly. It
// has to run after CleanPzpProfList: links deleted there are then absent from the map, and the
// place links that hang on them are recognised as lost. If an id repeats, the last row read wins.
void TRiskStore::GetPzpProfList(QHash<int, double>* shares, const int& firmId)
{
    if (!shares)
        return;
    TPzpProfSession session(firmId, true);
    TTable* table = openedTable(session, "GetPzpProfList: Brak dostępu do bazy PzpProf");
    const int count = table->RecordCount();
    table->First();
    TField* id = table->FieldByName("Id_pzpprofil");
    TField* share = table->FieldByName("Udz_pzp");
    shares->reserve(count);
    for (int i = 0; i < count; ++i) {
        shares->insert(id->AsInteger(), roundShare(share->AsFloat()));
        table->Next();
        ++ProgressCount;
    }
}

// Judges each hazard of the company against the four id checks, deletes those that fail, then lets
// CleanDorZagrList remove action links to hazards that did not pass. The first loop only reads and
// notes lost ids; deleting waits for a second loop, because a deletion would shift rows under a
// walk bounded by a count taken beforehand.
void TRiskStore::QuickGetZagrList(QStringList* report, const QSet<int>* catalogue, const int& firmId,
                                  const QSet<int>* places, const QSet<int>* works)
{
    report->append("Sprawdzenie tabeli Zagr_" + QString::number(firmId) + ".DB ");
    QSet<int> valid;
    QList<int> lost;
    {
        TZagrSession session(firmId, -1, false);
        TTable* table = openedTable(session, "QuickGetZagrList: Brak dostępu do bazy Zagr");
        const int count = table->RecordCount();
        TField* id = table->FieldByName("Id_zagr");
        TField* template_ = table->FieldByName("Id_gzagr");
        TField* work = table->FieldByName("Id_pzp");
        TField* place = table->FieldByName("Id_mop");
        TField* parent = table->FindField("Id_parent");
        valid.reserve(count);
        table->First();
        for (int i = 0; i < count; ++i) {
            const int zagrId = id->AsInteger();
            const int templateId = template_->AsInteger();
            const int parentId = intOf(parent);
            const bool t1 = catalogue->contains(templateId);
            // A parent of 0 or less means there is no link to check, which also covers a table
            // without the column. A positive parent must be a valid catalogue id, so copies of
            // neutral rows that GetZagr0List took out fail here.
            const bool t2 = parentId <= 0 || catalogue->contains(parentId);
            const bool t3 = works->contains(work->AsInteger());
            const bool t4 = places->contains(place->AsInteger());
            if (t1 && t2 && t3 && t4) {
                valid.insert(zagrId);
            } else {
                QString line = "Baza zagrożeń: Zagubiony rekord Id_zagr = " + QString::number(zagrId)
                    + " Id_gzagr = " + QString::number(templateId);
                report->append(line);
                // The line grows with each failed check and is appended again, so a hazard failing
                // two checks leaves three report lines, the last naming both values.
                const auto addFailure = [&](bool passed, const QString& label, int value) {
                    if (passed)
                        return;
                    line += " Nie prawidłowa wartość " + label + " = " + QString::number(value);
                    report->append(line);
                };
                addFailure(t1, "Id_gzagr", templateId);
                addFailure(t2, "Id_parent", parentId);
                addFailure(t3, "Id_pzp", work->AsInteger());
                addFailure(t4, "Id_mop", place->AsInteger());
                lost.append(zagrId);
            }
            table->Next();
            ++ProgressCount;
        }
        // Each lost hazard goes on its own: an inherited copy must not take its whole
        // neutral group (valid copies elsewhere, the company's group in the catalogue) along.
        for (int zagrId : lost) {
            // Removing one lost hazard may have removed others noted in the list, so an emptied
            // table ends the loop and an id that is no longer found is skipped.
            if (table->RecordCount() == 0)
                break;
            if (!SessionRows::locateFromFirst(table, "Id_zagr", zagrId))
                continue;
            // The locate has made the lost row current, so the parent read here is its own, and
            // the call with id 0 works on that row.
            if (intOf(parent) > 0)
                session.DeleteZagr(0, false);
            else
                session.DeleteZagr(zagrId, true);
        }
    }
    // The hazard session has ended with the block above before the action links are opened. The
    // valid set holds only hazards that passed, so links to the deleted ones are removed in the
    // same run.
    QSet<int> actions;
    GetDorList(&actions);
    CleanDorZagrList(report, &valid, firmId, &actions);
    // This line speaks for the hazards alone; CleanDorZagrList has already added its own closing
    // line for the links.
    report->append(closingLine(!lost.isEmpty()));
}

// Keeps an action link only when both its hazard and its action are in the given sets. The report
// line is built before the deletion, while the fields still show the lost row.
void TRiskStore::CleanDorZagrList(QStringList* report, const QSet<int>* hazards, const int& firmId,
                                  const QSet<int>* actions)
{
    report->append("Sprawdzenie tabeli DorZagr_" + QString::number(firmId) + ".DB");
    TDorZagrSession session(firmId, false);
    TTable* table = openedTable(session, "CleanDorZagrList: Brak dostępu do bazy DorZagr");
    // A null set is refused and not read as empty, since an empty set would condemn every row.
    if (!hazards || !actions)
        throw PlainError("CleanDorZagrList: Pusta lista zagrożeń!");
    const int count = table->RecordCount();
    TField* id = table->FieldByName("Id_dorzagr");
    TField* action = table->FieldByName("Id_dor");
    TField* hazard = table->FieldByName("Id_zagr");
    bool anyLost = false;
    TableTransaction transaction(*table);
    table->First();
    // Each pass handles one row, by stepping over it or by deleting it, so the count taken before
    // the loop is also the number of passes. With rows A, B, C and B lost, the second pass deletes
    // B, which makes C current without a Next, and the third pass judges C.
    for (int i = 0; i < count; ++i) {
        ++ProgressCount;
        if (hazards->contains(hazard->AsInteger()) && actions->contains(action->AsInteger())) {
            table->Next();
            continue;
        }
        report->append("Zagubiony rekord Id_dorzagr = " + QString::number(id->AsInteger()) + " Id_dor = "
                       + QString::number(action->AsInteger()) + " Id_zagr = " + QString::number(hazard->AsInteger()));
        table->Delete();
        anyLost = true;
    }
    transaction.Commit();
    report->append(closingLine(anyLost));
}

// Keeps a work link only when both its profile and its work exist, walking and deleting as
// CleanDorZagrList does. Its deletions decide what GetPzpProfList can offer to the place links
// afterwards.
void TRiskStore::CleanPzpProfList(QStringList* report, const QSet<int>* profiles, const int& firmId,
                                  const QSet<int>* works)
{
    report->append("Sprawdzenie tabeli PzpProf_" + QString::number(firmId) + ".DB ");
    TPzpProfSession session(firmId, false);
    TTable* table = openedTable(session, "CleanPzpProfList: Brak dostępu do bazy PzpProf");
    const int count = table->RecordCount();
    TField* id = table->FieldByName("Id_pzpprofil");
    TField* profile = table->FieldByName("Id_profil");
    TField* work = table->FieldByName("Id_pzp");
    bool anyLost = false;
    TableTransaction transaction(*table);
    table->First();
    for (int i = 0; i < count; ++i) {
        ++ProgressCount;
        const bool p1 = profiles->contains(profile->AsInteger());
        const bool p2 = works->contains(work->AsInteger());
        if (p1 && p2) {
            table->Next();
            continue;
        }
        // Both texts are taken while the lost row is current; they serve the summary line and the
        // lines naming the wrong value.
        const QString profileText = " Id_profil = " + QString::number(profile->AsInteger());
        const QString workText = " Id_pzp = " + QString::number(work->AsInteger());
        report->append("Zagubiony rekord Id_pzpprofil = " + QString::number(id->AsInteger()) + profileText + workText);
        if (!p1)
            report->append("Nie prawidłowa wartość" + profileText);
        if (!p2)
            report->append("Nie prawidłowa wartość" + workText);
        table->Delete();
        anyLost = true;
    }
    transaction.Commit();
    report->append(closingLine(anyLost));
}

// Requires four things of a place link: its work link, profile, work and place must all exist,
// else the row is deleted. A row that passes also gets its share brought in line with the work
// link it came from.
void TRiskStore::CleanMopPzpProfList(QStringList* report, const QHash<int, double>* shares, const int& firmId,
                                     const QSet<int>* places, const QSet<int>* works, const QSet<int>* profiles)
{
    report->append("Sprawdzenie tabeli MopPzpProf_" + QString::number(firmId) + ".DB ");
    TMOPPzpProfSession session(firmId, false);
    TTable* table = openedTable(session, "CleanMopPzpProfList: Brak dostępu do bazy MOPPzpProf");
    const int count = table->RecordCount();
    TField* id = table->FieldByName("Id_mpprofil");
    TField* link = table->FieldByName("Id_pzpprofil");
    TField* profile = table->FieldByName("Id_profil");
    TField* work = table->FieldByName("Id_pzp");
    TField* place = table->FieldByName("Id_mop");
    TField* share = table->FieldByName("Udz_pzp");
    bool anyLost = false;
    TableTransaction transaction(*table);
    table->First();
    for (int i = 0; i < count; ++i) {
        ++ProgressCount;
        const int linkId = link->AsInteger();
        const int profileId = profile->AsInteger();
        const int workId = work->AsInteger();
        const int placeId = place->AsInteger();
        const double stored = share->AsFloat();
        const auto found = shares->constFind(linkId);
        const bool m1 = found != shares->constEnd();
        const bool m2 = profiles->contains(profileId);
        const bool m3 = works->contains(workId);
        const bool m4 = places->contains(placeId);
        if (m1 && m2 && m3 && m4) {
            // The share from the map is rounded to four places and the stored one is not, so the
            // comparison also catches unrounded copies: against a link share of 0.3333, a stored
            // 0.33333 is rewritten and reported. Such a correction does not count as a lost row in
            // the closing line.
            if (*found != stored) {
                table->Edit();
                share->SetAsFloat(*found);
                table->Post();
                report->append("Aktualizacja udziału pzp Id_mpprofil = " + QString::number(id->AsInteger())
                               + " org = " + floatToText(stored) + " new = " + floatToText(*found));
            }
            table->Next();
            continue;
        }
        report->append("Zagubiony rekord Id_mpprofil = " + QString::number(id->AsInteger())
                       + " Id_pzpprofil = " + QString::number(linkId) + " Id_profil = " + QString::number(profileId)
                       + " Id_pzp = " + QString::number(workId) + " Id_mop = " + QString::number(placeId));
        const auto addFailure = [&](bool passed, const QString& label, int value) {
            if (!passed)
                report->append("Nie prawidłowa wartość " + label + " = " + QString::number(value));
        };
        addFailure(m1, "Id_pzpprofil", linkId);
        addFailure(m2, "Id_profil", profileId);
        addFailure(m3, "Id_pzp", workId);
        addFailure(m4, "Id_mop", placeId);
        // No Next follows, because the deletion already brings the following row under the cursor.
        table->Delete();
        anyLost = true;
    }
    transaction.Commit();
    report->append(closingLine(anyLost));
}

// Runs the whole check and writes the report raportL. Failures inside the checks reach the caller
// as PlainError, after the report collected so far has been saved.
void TRiskStore::CheckLogicalIntegrity()
{
    // Must come before GetZagr0List, which takes every row with a positive parent for a neutral
    // one.
    repairCatalogueParents();
    QStringList report;
    try {
        QSet<int> catalogue;
        GetZagr0List(&catalogue);
        TFirmSession firms(true);
        if (firms.Opened && firms.Table && firms.Table->Active()) {
            report << "Raport logicznej integralności danych" << reportTimeLine() << "";
            TTable* table = firms.Table;
            const int count = table->RecordCount();
            // The ids are copied out first, so the cleaning loop does not depend on the cursor of
            // the company table.
            QList<int> firmIds;
            table->First();
            for (int i = 0; i < count; ++i, table->Next())
                firmIds.append(table->FieldByName("Id_firm")->AsInteger());
            // GetZagr0List has already moved the counter, so it restarts here for the companies.
            if (count > 0) {
                ProgressTotal = count;
                ProgressCount = 0;
            }
            for (const int firmId : firmIds) {
                QSet<int> profiles, works, places;
                QHash<int, double> shares;
                GetProfList(&profiles, firmId);
                GetPzpList(&works, firmId);
                GetMopList(&places, firmId);
                // The sets gathered above must be complete before the first deletion. From here
                // the order is fixed: work links are cleaned, the surviving shares are read, and
                // only then are the place links judged by them.
                QuickGetZagrList(&report, &catalogue, firmId, &places, &works);
                CleanPzpProfList(&report, &profiles, firmId, &works);
                GetPzpProfList(&shares, firmId);
                CleanMopPzpProfList(&report, &shares, firmId, &places, &works, &profiles);
            }
        }
    } catch (const Exception&) {
        // What was repaired up to here stays; the report says so before the failure goes on.
        report.append(DamagedText);
        saveMaintenanceReport(ProgramDir, "raportL", report);
        // A throw from a handler is not caught by the handler next to it, so the report is saved
        // once.
        throw PlainError(DamagedText);
    } catch (const PlainError& error) {
        // A PlainError already carries readable text, so that text goes into the report and the
        // same error travels on.
        report.append(error.Text());
        saveMaintenanceReport(ProgramDir, "raportL", report);
        throw;
    }
    // Saving stands outside the try, so a failure here does not enter the handlers, which would
    // save again. An empty result means that nothing was written.
    if (saveMaintenanceReport(ProgramDir, "raportL", report).isEmpty())
        throw PlainError("Nie można zapisać raportu raportL.txt");
}
