/*
 * Reads a company's hazard occurrences into ZagrProf and folds them into RData, one record per
 * profile and template hazard. The constructor checks the tables first; LoadZagrProf must then
 * find occurrences before BuildRData does anything, and LoadDors links its records to the same
 * set. Loading and building each do nothing while their result exists, so a refresh has to go
 * through ResetZagr.
 */
#include "hazards/ProfileAggregation.h"

#include "data/DorZagrSession.h"
#include "data/MOPSession.h"
#include "data/RiskStore.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"
#include "reports/ProfileRisk.h"
#include "reports/Progress.h"

#include <QHash>

#include <vector>

namespace {

bool tableExists(const QString& folder, const QString& name)
{
    TTable table;
    table.SetDirectory(folder);
    table.SetTableName(name);
    return table.Exists();
}

QString characteristicOf(const ProfileCharacteristics* characteristics, const TZagrProf& occurrence)
{
    // A pair without a description gives an empty text, just as a missing map does.
    return characteristics ? characteristics->value({occurrence.Id_profil, occurrence.Id_gzagr}) : QString();
}

} // namespace

ProfileAggregation::ProfileAggregation(int firmId, int method, double threshold, const QString& folder)
    : FirmId(firmId), Method(method == 0 ? 0 : 1), Threshold(threshold), Folder(folder)
{
    CheckTables();
}

ProfileAggregation::~ProfileAggregation() = default;

void ProfileAggregation::CheckTables()
{
    TablesPresent = OccurrenceTablesExist(FirmId, Folder);
    // Building needs Zagr_0.db as well; loading the occurrences does not.
    BuildAllowed = TablesPresent && tableExists(Folder, "Zagr_0.db");
}

void ProfileAggregation::LoadZagrProf()
{
    // Loads only into an empty set, so repeated calls cost nothing.
    if (!TablesPresent || !ZagrProf || ZagrProf->ZagrCount != 0)
        return;
    OccurrenceColumns columns;
    columns.riskScore = Method == 0;
    {
        // The Metoda and Id_parent columns need not exist in a company's table, so the select
        // names only those found here. The block ends the probing session before the occurrences
        // are read. HasMetoda is kept, because LoadProfilZagrOpis relies on it and gives nothing
        // until a load has set it.
        TZagrSession probe(FirmId, 0, true);
        HasMetoda = probe.Opened && probe.Table->FindField("Metoda");
        columns.idParent = probe.Opened && probe.Table->FindField("Id_parent");
    }
    columns.metoda = HasMetoda;
    RiskScoreReader riskScore({.hasMetoda = HasMetoda, .ownExposure = true, .threshold = Threshold});
    PNReader pn(true);
    // Both readers are built but one is used; the cast gives the two branches a common type.
    OccurrenceReader& reader = Method == 0 ? static_cast<OccurrenceReader&>(riskScore) : pn;
    LoadOccurrences(*ZagrProf, Folder, OccurrenceSelect(FirmId, columns), reader);
    if (ZagrProf->ZagrCount == 0)
        return;
    try {
        LoadNames();
    } catch (...) {
        // Occurrences left without names would count as loaded and the check at the top would
        // block a new try, so the set is emptied before the error goes on.
        ZagrProf->ResetOccurrences();
        throw;
    }
}

void ProfileAggregation::LoadNames()
{
    // Occurrences reloaded after a change keep the work and profile names read before it.
    ZagrProf->LinkNames();
    LinkTemplateNames(*ZagrProf, Method);
    TMOPSession places(FirmId, true);
    if (!places.Opened)
        return;
    int count = 0;
    TNazwaOpis** names = places.GetNazwaOpis(&count);
    ZagrProf->AddMopNames(names, count);
    // Only the array is freed here; the records in it have been handed to the set.
    delete[] names;
}

bool ProfileAggregation::BuildRData(ProgressReport* progress)
{
    if (!BuildAllowed || RData || !ZagrProf || ZagrProf->ZagrCount <= 0)
        return false;
    const int n = ZagrProf->ZagrCount;
    const std::unique_ptr<ProfileCharacteristics> characteristics = LoadProfilZagrOpis();
    if (progress) {
        // Risk Score takes a second pass in Finish, so 50 occurrences make 100 steps there and 50
        // with the other method.
        progress->SetMaximum(Method == 0 ? 2 * n : n);
        progress->SetCaption("Trwa przygotowanie danych...");
    }
    RData = std::make_unique<TSetOfRData>(Method, n);
    RiskScoreAggregate riskScore(*RData, {.doublePart = true, .partForOtherGroups = true});
    PNAggregate pn(*RData);
    for (int slot = 0; slot < n; ++slot) {
        const TZagrProf* occurrence = ZagrProf->Occurrence(slot);
        // An empty slot still moves the progress on; only an occurrence that the Risk Score
        // aggregate turns down does not.
        bool counted = true;
        if (occurrence && occurrence->RiskScore)
            counted = riskScore.Add(*occurrence, characteristicOf(characteristics.get(), *occurrence));
        else if (occurrence && occurrence->PN)
            pn.Add(*occurrence, characteristicOf(characteristics.get(), *occurrence));
        if (counted && progress)
            progress->StepProgress();
    }
    // Finish completes the Risk Score records after all occurrences are in, and the sort follows
    // it.
    if (RData->HasRScore())
        riskScore.Finish(n, progress);
    SortRDataByName(*RData);
    return true;
}

// The descriptions come profile by profile, each profile's links in their order and each pair's
// hazards in theirs, as the join of the links with the hazards gives them. The two tables are
// walked once each and joined here: a join in SQL indexes the whole hazard table at every load.
std::unique_ptr<ProfileCharacteristics> ProfileAggregation::LoadProfilZagrOpis()
{
    auto characteristics = std::make_unique<ProfileCharacteristics>();
    if (HasMetoda) {
        const QString c = QString::number(FirmId);
        struct Described {
            int gzagr;
            QString text;
        };
        std::vector<Described> described;
        // Maps each work and place pair to positions in described. The query runs in Id_zagr
        // order, so every list of positions keeps that order, and a text used by several profiles
        // is stored once.
        QHash<std::pair<int, int>, std::vector<int>> byPair;
        {
            TQuery hazards;
            hazards.SetDirectory(Folder);
            hazards.SQL << "select Id_pzp, Id_mop, Id_gzagr, Opis from Zagr_" + c
                    + " where Id_pzp is not null and Id_mop is not null order by Id_zagr";
            hazards.Open();
            TField* pzp = hazards.FieldByName("Id_pzp");
            TField* mop = hazards.FieldByName("Id_mop");
            TField* gzagr = hazards.FieldByName("Id_gzagr");
            TField* opis = hazards.FieldByName("Opis");
            for (hazards.First(); !hazards.Eof(); hazards.Next()) {
                QString text = opis->AsString();
                if (text.isEmpty())
                    continue;
                byPair[{pzp->AsInteger(), mop->AsInteger()}].push_back(int(described.size()));
                described.push_back({gzagr->AsInteger(), std::move(text)});
            }
        }
        TQuery links;
        links.SetDirectory(Folder);
        links.SQL << "select Id_profil, Id_pzp, Id_mop from MopPzpProf_" + c
                + " where Id_pzp is not null and Id_mop is not null order by Id_profil, Id_mpprofil";
        links.Open();
        TField* profil = links.FieldByName("Id_profil");
        TField* pzp = links.FieldByName("Id_pzp");
        TField* mop = links.FieldByName("Id_mop");
        // With the option on, a text already contained in the pair's collected text is not added
        // again. Hazards described A, B, A give A and B with it, and A, B, A without it, parted by
        // a blank line.
        const bool distinctOnly = RiskStore && RiskStore->Options && RiskStore->Options->Charakterystyka;
        for (links.First(); !links.Eof(); links.Next()) {
            const auto pair = byPair.constFind({pzp->AsInteger(), mop->AsInteger()});
            if (pair == byPair.constEnd())
                continue;
            // A profile linked to several work and place pairs collects from each of them under
            // the same key when the template hazard is the same.
            for (int index : *pair) {
                const Described& hazard = described[std::size_t(index)];
                const std::pair<int, int> key{profil->AsInteger(), hazard.gzagr};
                const auto found = characteristics->find(key);
                if (found == characteristics->end())
                    characteristics->insert(key, hazard.text);
                else if (!distinctOnly || !found.value().contains(hazard.text))
                    found.value() += "\r\n\r\n" + hazard.text;
            }
        }
    }
    // Callers test for null, so an empty map is not handed out.
    if (characteristics->isEmpty())
        return nullptr;
    return characteristics;
}

void ProfileAggregation::LoadDors()
{
    if (!ZagrProf)
        return;
    // An id listed twice picks no link twice, so the list keeps the repeats of inherited copies.
    std::vector<int> ids;
    // One place more than the occurrences, for the 0 that ends the list: GetAllForAll is given no
    // length for it.
    ids.reserve(std::size_t(ZagrProf->ZagrCount) + 1);
    for (int slot = 0; slot < ZagrProf->ZagrCount; ++slot)
        if (const TZagrProf* occurrence = ZagrProf->Occurrence(slot))
            ids.push_back(occurrence->Id_zagr);
    ids.push_back(0);
    TDorZagrSession links(FirmId, true);
    int count = 0;
    TDor** records = links.GetAllForAll(ids.data(), count);
    if (records && count > 0) {
        // The set takes over the records, after which they are linked to their occurrences; the
        // array itself is freed below even when it came back with no records.
        ZagrProf->TakeDorList(records, count);
        ZagrProf->LinkDor();
    }
    delete[] records;
}

void ProfileAggregation::ResetZagr()
{
    if (ZagrProf)
        ZagrProf->ResetOccurrences();
    // BuildRData does nothing while an aggregate exists, so the old one has to go along with its
    // occurrences.
    RData.reset();
    BuildAllowed = true;
}
