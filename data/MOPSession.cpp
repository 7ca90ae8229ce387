/*
 * Manages a company's tree of work places, stored as rows that name their parent. Opening a table
 * that does not exist creates it with two root places, so the tree has somewhere to start. The
 * readers give back objects the caller owns, and they move the cursor and may drop a filter.
 * Deleting a place also clears the link and hazard tables that refer to it.
 */
#include "data/MOPSession.h"

#include "data/MOPPzpProfSession.h"
#include "data/NazwaOpis.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/ZagrSession.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>

namespace {

const QString KeyColumn = QStringLiteral("Id_mop");

// The key, parent and name of the current place row; the description is read by the caller.
void readPlaceNames(TTable* table, TNazwaOpis& place)
{
    place.Id = table->FieldByName(KeyColumn)->AsInteger();
    // Data carries the parent's id here, so a root place shows -1.
    place.Data = table->FieldByName(QStringLiteral("Id_premop"))->AsFloat();
    place.Nazwa = table->FieldByName(QStringLiteral("Nazwa"))->AsString();
}

} // namespace

// An existing table is opened as asked. A new one has to be writable for seeding, and is closed
// and reopened when the caller wanted it read-only.
TMOPSession::TMOPSession(int firmId, bool readOnly) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    const QString name = QStringLiteral("Mop_%1.db").arg(firmId);
    Table->SetTableName(name);
    if (Table->Exists()) {
        OpenSessionTable(name, 5, 0, readOnly);
        return;
    }
    // A new table gets its two roots before the read-only flag applies.
    if (!OpenSessionTable(name, 5, 0, false))
        return;
    try {
        SeedRoots();
        if (readOnly) {
            Table->Close();
            Table->SetReadOnly(true);
            Table->Open();
        }
    } catch (...) {
        // A failure while seeding or reopening is noted in the session and does not leave the
        // constructor.
        MarkFailed();
    }
}

// Parent -1 marks a root: it lies outside the positive ids that GetMopBranch accepts. The names
// are decoded as UTF-8 because they contain Polish letters.
void TMOPSession::SeedRoots()
{
    for (const char* root : {"Teren przedsiębiorstwa", "Poza terenem przedsiębiorstwa"}) {
        Table->Append();
        Table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(QString::fromUtf8(root));
        Table->FieldByName(QStringLiteral("Id_premop"))->SetAsInteger(-1);
        Table->FieldByName(QStringLiteral("Poziom"))->SetAsInteger(0);
        Table->Post();
    }
    Table->First();
}

int* TMOPSession::GetMopBranch(int idMop)
{
    if (idMop <= 0 || !TableActive() || Table->RecordCount() <= 0)
        return nullptr;
    if (Table->Filtered())
        SetFilterOff();
    // One pass collects every row; the branch is then closed in memory, so descendants whose
    // rows come before their parent's are found too, and cycles end.
    QList<QPair<int, int>> rows; // Id_mop, Id_premop in table order
    // Maps each parent to its direct children, so the search below needs no further pass over the
    // table.
    QHash<int, QList<int>> children;
    Table->First();
    while (!Table->Eof()) {
        const int id = Table->FieldByName(KeyColumn)->AsInteger();
        const int parent = Table->FieldByName(QStringLiteral("Id_premop"))->AsInteger();
        rows.append({id, parent});
        children[parent].append(id);
        Table->Next();
    }
    QSet<int> branch{idMop};
    QList<int> pending{idMop};
    // A child is queued only when first seen. If 3 and 5 name each other as parent, the branch of
    // 3 takes in 5, finds 3 already there and stops.
    while (!pending.isEmpty()) {
        for (int child : children.value(pending.takeLast())) {
            if (!branch.contains(child)) {
                branch.insert(child);
                pending.append(child);
            }
        }
    }
    // One slot more than the branch, for the index in entry 0. For rows 3 under 1, then 1, then 5
    // under 3, the branch of 1 is 4, 1, 3, 5: descendants follow in table order, whatever order
    // the search met them in.
    auto* result = new int[branch.size() + 1];
    result[1] = idMop;
    int next = 2;
    for (const auto& [id, parent] : rows) {
        if (id != idMop && branch.contains(id))
            result[next++] = id;
    }
    result[0] = next;
    return result;
}

// Reads every place into an array of pointers. The caller owns each object as well as the array;
// an empty table gives null and leaves count untouched.
TNazwaOpis** TMOPSession::GetNazwaOpis(int* count)
{
    const QString op = QStringLiteral("GetNazwaOpis");
    SessionRows::requireTable(*this, op, QStringLiteral("odczytu"));
    if (!SessionRows::wholeTableHasRows(Table))
        return nullptr;
    const int n = Table->RecordCount();
    if (count)
        *count = n;
    auto** all = new TNazwaOpis*[n];
    // Both flags span the whole walk, so the guarded read can carry a failure from one row to the
    // next.
    bool ok = true;
    bool boxShown = false;
    Table->First();
    for (int i = 0; i < n; ++i) {
        all[i] = new TNazwaOpis();
        readPlaceNames(Table, *all[i]);
        all[i]->Opis = ReadTextGuarded(QStringLiteral("Opis"), ok, &boxShown);
        Table->Next();
    }
    return all;
}

TNazwaOpis* TMOPSession::GetNazwaOpis(int idMop)
{
    const QString op = QStringLiteral("GetNazwaOpis");
    SessionRows::requireTable(*this, op, QStringLiteral("odczytu"));
    if (!SessionRows::wholeTableHasRows(Table))
        return nullptr;
    if (idMop > 0)
        SessionRows::locateOrFail(Table, op, KeyColumn, idMop);
    // With an id of 0 or less, repeated calls walk the table and null marks its end.
    if (Table->Eof())
        return nullptr;
    // Held by a smart pointer until the release, so an exception while reading frees it;
    // afterwards the caller owns it.
    auto place = std::make_unique<TNazwaOpis>();
    readPlaceNames(Table, *place);
    bool ok = true;
    place->Opis = ReadTextGuarded(QStringLiteral("Opis"), ok);
    Table->Next();
    return place.release();
}

void TMOPSession::DeleteMOP(int idMop)
{
    const QString op = QStringLiteral("DeleteMOP");
    SessionRows::requireKeyAndTable(*this, op, idMop, QStringLiteral("usuwania"));
    if (!SessionRows::wholeTableHasRows(Table))
        return;
    SessionRows::locateOrFail(Table, op, KeyColumn, idMop);
    // Every table the place reaches must be open before it goes, so nothing is left behind.
    auto links = std::make_unique<TMOPPzpProfSession>(FirmId);
    SessionRows::requireOpened(links.get(), QStringLiteral("DeleteByMOP"));
    auto hazards = std::make_unique<TZagrSession>(FirmId, -1, false);
    SessionRows::requireOpened(hazards.get(), QStringLiteral("DeleteByMOP"));
    auto neutral = std::make_unique<TZagrSession>(0, -1, false);
    SessionRows::requireOpened(neutral.get(), QStringLiteral("DeleteByMOP"));
    // The place goes first, then its links, then the hazards. The catalogue is shared between
    // companies, so its call also passes FirmId, while the company's own table passes 0.
    Table->Delete();
    links->DeleteByMOP(idMop);
    hazards->DeleteByMOP(idMop, 0);
    neutral->DeleteByMOP(idMop, FirmId);
}
