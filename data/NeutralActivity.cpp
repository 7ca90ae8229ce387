#include "data/NeutralActivity.h"

#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/system/Exception.h"

#include <QSet>

#include <memory>
#include <vector>

namespace {

QList<int> branchOf(TMOPSession& places, int placeId)
{
    std::unique_ptr<int[]> branch(places.GetMopBranch(placeId));
    QList<int> ids;
    for (int i = 1; branch && i < branch[0]; ++i)
        ids.append(branch[i]);
    return ids;
}

// Appends row at place in the catalogue as a member of group and copies it to the profile links
// there. A group of 0 makes the row the first of a new group: group becomes its id, which the row
// takes as its Id_parent before any copy is made.
void appendMember(TZagrSession& catalogue, int firmId, TZagr& row, int place, int& group)
{
    row.Id_mop = place;
    row.Id_parent = group;
    for (int i = 0; i < row.DzialaniaKor.Count; ++i)
        row.DzialaniaKor.Items[i].Stan = 2;
    // A description link written with its key would be moved from its row onto this one.
    for (int i = 0; row.Opisy && i < row.Opisy->Count; ++i)
        if (TZagrOpisZagr* link = row.Opisy->Get(i))
            link->Id_ZagrOpisZagr = 0;
    catalogue.AddZagr(row);
    if (group == 0) {
        group = row.Id_zagr;
        row.Id_parent = group;
        catalogue.UpdateZagr(row, true, false);
    }
    TMOPPzpProfSession links(firmId);
    links.UpdateMOPforMOP(row);
}

void removeGroup(int group)
{
    TZagrSession catalogue(0, -1, false);
    if (catalogue.Opened)
        catalogue.DeleteZagr(group, true);
}

// The neutral rows of the company at a place, read in full.
std::vector<std::unique_ptr<TZagr>> neutralRowsAt(TZagrSession& catalogue, int firmId, int place)
{
    std::vector<std::unique_ptr<TZagr>> rows;
    catalogue.Table->SetFilter("Id_gzagr = " + QString::number(firmId) + " and Id_mop = " + QString::number(place)
                               + " and Id_parent > 0");
    catalogue.Table->SetFiltered(true);
    const int n = catalogue.Table->RecordCount();
    catalogue.Table->First();
    for (int i = 0; i < n; ++i) {
        auto row = std::make_unique<TZagr>();
        catalogue.GetZagr(*row, false, true, true);
        rows.push_back(std::move(row));
    }
    catalogue.Table->SetFiltered(false);
    return rows;
}

} // namespace

bool RecordNeutralGroup(int firmId, int templateId, int placeId, TZagr& pair)
{
    QList<int> branch;
    {
        TMOPSession places(firmId, true);
        if (!places.Opened)
            return false;
        branch = branchOf(places, placeId);
    }
    if (branch.isEmpty())
        return false;
    TZagr row;
    int group = 0;
    try {
        TZagrSession catalogue(0, -1, false);
        if (!catalogue.Opened)
            throw Exception("Nie można otworzyć katalogu zagrożeń");
        row.Id_zagr = templateId;
        catalogue.GetZagr(row, true, true, true);
        row.Id_gzagr = firmId;
        row.Id_pzp = templateId;
        for (int place : branch)
            appendMember(catalogue, firmId, row, place, group);
        pair.Id_zagr = group;
        catalogue.GetZagr(pair, true, true, true);
    } catch (...) {
        // The group, or a first row whose append failed after it was given its id.
        if (group > 0)
            removeGroup(group);
        else if (row.Id_zagr > 0 && row.Id_zagr != templateId)
            removeGroup(row.Id_zagr);
        throw;
    }
    return true;
}

void InheritNeutralRows(int firmId, const QList<QPair<int, int>>& newPlaces)
{
    QList<QPair<int, int>> pending = newPlaces;
    QSet<int> waiting;
    for (const auto& [place, parent] : newPlaces)
        waiting.insert(place);
    TZagrSession catalogue(0, -1, false);
    if (!catalogue.Opened)
        return;
    while (!pending.isEmpty()) {
        // The first new place whose parent is not itself still waiting for its rows.
        qsizetype next = 0;
        while (next + 1 < pending.size() && waiting.contains(pending[next].second))
            ++next;
        const auto [place, parent] = pending.takeAt(next);
        waiting.remove(place);
        for (const auto& row : neutralRowsAt(catalogue, firmId, parent)) {
            int group = row->Id_parent;
            appendMember(catalogue, firmId, *row, place, group);
        }
    }
}
