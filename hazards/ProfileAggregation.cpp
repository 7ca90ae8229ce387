#include "hazards/ProfileAggregation.h"

#include "data/DorZagrSession.h"
#include "data/MOPSession.h"
#include "data/RiskStore.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"
#include "reports/ProfileRisk.h"
#include "reports/Progress.h"

#include <QSet>

#include <algorithm>

namespace {

bool tableExists(const QString& folder, const QString& name)
{
    TTable table;
    table.SetDirectory(folder);
    table.SetTableName(name);
    return table.Exists();
}

int categoryOf(double r)
{
    return r >= 400 ? 5 : r >= 200 ? 4 : r >= 70 ? 3 : r >= 20 ? 2 : 1;
}

// Risk Score columns of a row; the local risk from the hazard's own exposure.
class RiskScoreReader : public OccurrenceReader {
public:
    RiskScoreReader(bool hasMetoda, double threshold) : m_hasMetoda(hasMetoda), m_threshold(threshold) {}

    void Bind(TDataSet& row) override
    {
        m_skutki = row.FieldByName("Skutki");
        m_ludz = row.FieldByName("Skutki_ludz");
        m_mat = row.FieldByName("Skutki_mat");
        m_ekspZpm = row.FieldByName("EkspZPM");
        m_eksp = row.FieldByName("Eksp");
        m_prawdop = row.FieldByName("Prawdop");
        m_extra = row.FieldByName("CzynnikExtra");
        m_metoda = m_hasMetoda ? row.FieldByName("Metoda") : nullptr;
    }

    void Read(TZagrProf& occurrence) override
    {
        if (!occurrence.RiskScore)
            occurrence.RiskScore = std::make_unique<TZagrProfRiskScore>();
        TZagrProfRiskScore& rs = *occurrence.RiskScore;
        rs.Skutki = m_skutki->AsInteger();
        rs.Skutki_ludz = m_ludz->AsInteger();
        rs.Skutki_mat = m_mat->AsInteger();
        rs.EkspZPM = m_ekspZpm->AsFloat();
        rs.Eksp = m_eksp->AsFloat();
        rs.Prawdop = m_prawdop->AsFloat();
        rs.CzynnikExtra = m_extra->AsInteger();
        rs.Metoda = m_metoda ? m_metoda->AsInteger() : 2;
        rs.R = rs.Skutki * rs.EkspZPM * rs.Prawdop * (rs.CzynnikExtra > 0 ? 2 : 1);
        rs.Acceptable = rs.R <= m_threshold;
        rs.Category = categoryOf(rs.R);
    }

private:
    bool m_hasMetoda;
    double m_threshold;
    TField* m_skutki = nullptr;
    TField* m_ludz = nullptr;
    TField* m_mat = nullptr;
    TField* m_ekspZpm = nullptr;
    TField* m_eksp = nullptr;
    TField* m_prawdop = nullptr;
    TField* m_extra = nullptr;
    TField* m_metoda = nullptr;
};

QString characteristicOf(const ProfileCharacteristics* characteristics, const TZagrProf& occurrence)
{
    return characteristics ? characteristics->value({occurrence.Id_profil, occurrence.Id_gzagr}) : QString();
}

// The Risk Score records of one build with their group sums.
class RiskScoreBuild {
public:
    RiskScoreBuild(TSetOfRData& set, const ProfileCharacteristics* characteristics)
        : m_set(set), m_characteristics(characteristics) {}

    // False when the occurrence has no name and so contributes nothing.
    bool Add(const TZagrProf& occurrence)
    {
        const TZagrProfRiskScore& rs = *occurrence.RiskScore;
        const Key3 key{occurrence.Id_profil, occurrence.Id_gzagr, rs.Metoda};
        const double localPart = rs.Skutki * rs.Prawdop * (rs.CzynnikExtra > 0 ? 2 : 1);
        const int slot = m_index.Find(key);
        if (slot < 0) {
            if (occurrence.Nazwa.isNull())
                return false;
            auto record = std::make_unique<TRDataRScore>();
            record->Id_profil = key.a;
            record->Id_gzagr = key.b;
            record->Metoda = key.c;
            record->Nazwa = occurrence.Nazwa;
            record->Count = 1;
            record->ShareSum = rs.Eksp;
            record->PrawdopMin = record->PrawdopMax = rs.Prawdop;
            record->Skutki_mat = rs.Skutki_mat;
            record->Skutki_ludz = rs.Skutki_ludz;
            record->Value = (rs.Metoda == 1 || rs.Metoda == 2) ? rs.R : localPart;
            record->Opis = characteristicOf(m_characteristics, occurrence);
            const int before = m_set.Count;
            m_set.AddRScore(std::move(record));
            if (m_set.Count > before)
                m_index.Insert(key, before);
        } else {
            TRDataRScore& record = *m_set.RScore[std::size_t(slot)];
            record.PrawdopMin = std::min(record.PrawdopMin, rs.Prawdop);
            record.PrawdopMax = std::max(record.PrawdopMax, rs.Prawdop);
            record.Skutki_mat = std::max(record.Skutki_mat, rs.Skutki_mat);
            record.Skutki_ludz = std::max(record.Skutki_ludz, rs.Skutki_ludz);
            if (rs.Metoda == 0)
                record.Value += localPart;
            else if (rs.Metoda == 1)
                record.Value += rs.R;
            record.ShareSum += rs.Eksp;
        }
        if (rs.Metoda == 2)
            m_groups.Add(occurrence.Id_profil, occurrence.Id_gzagr, rs.Skutki, rs.R);
        return true;
    }

    // Group 0 takes the exposure of its summed shares, group 2 its largest group sum.
    void Finish(int count, TProgress* progress)
    {
        for (int i = 0; i < count; ++i) {
            if (TRDataRScore* record = m_set.RScore[std::size_t(i)].get()) {
                if (record->Metoda == 0) {
                    const double percent = record->ShareSum * 100;
                    record->Value *= RiskStore->GetEkspozycjaValue(&percent);
                } else if (record->Metoda == 2) {
                    record->Value = m_groups.Largest(record->Id_profil, record->Id_gzagr);
                }
            }
            if (progress)
                progress->StepProgress();
        }
    }

private:
    TSetOfRData& m_set;
    const ProfileCharacteristics* m_characteristics;
    RecordIndex<Key3> m_index;
    GroupSums m_groups;
};

} // namespace

ProfileAggregation::ProfileAggregation(int firmId, int method, double threshold, const QString& folder)
    : FirmId(firmId)
    , Method(method == 0 ? 0 : 1)
    , Threshold(threshold)
    , Folder(folder)
{
    CheckTables();
}

ProfileAggregation::~ProfileAggregation() = default;

void ProfileAggregation::CheckTables()
{
    const QString c = QString::number(FirmId);
    TablesPresent = tableExists(Folder, "Prof_" + c + ".db") && tableExists(Folder, "MopPzpProf_" + c + ".db")
        && tableExists(Folder, "Zagr_" + c + ".db");
    BuildAllowed = TablesPresent && tableExists(Folder, "Zagr_0.db");
}

void ProfileAggregation::LoadZagrProf()
{
    if (!TablesPresent || !ZagrProf || ZagrProf->ZagrCount != 0)
        return;
    OccurrenceColumns columns;
    columns.riskScore = Method == 0;
    {
        TZagrSession probe(FirmId, 0, true);
        HasMetoda = probe.Opened && probe.Table->FindField("Metoda");
        columns.idParent = probe.Opened && probe.Table->FindField("Id_parent");
    }
    columns.metoda = HasMetoda;
    RiskScoreReader riskScore(HasMetoda, Threshold);
    PNReader pn(true);
    OccurrenceReader& reader = Method == 0 ? static_cast<OccurrenceReader&>(riskScore) : pn;
    LoadOccurrences(*ZagrProf, Folder, OccurrenceSelect(FirmId, columns), reader);
    if (ZagrProf->ZagrCount == 0)
        return;
    try {
        LoadNames();
    } catch (...) {
        ZagrProf->ResetOccurrences();
        throw;
    }
}

void ProfileAggregation::LoadNames()
{
    LinkTemplateNames(*ZagrProf, Method);
    TMOPSession places(FirmId, true);
    if (!places.Opened)
        return;
    int count = 0;
    TNazwaOpis** names = places.GetNazwaOpis(&count);
    ZagrProf->AddMopNames(names, count);
    delete[] names;
}

bool ProfileAggregation::BuildRData(TProgress* progress)
{
    if (!BuildAllowed || RData || !ZagrProf || ZagrProf->ZagrCount <= 0)
        return false;
    const int n = ZagrProf->ZagrCount;
    const std::unique_ptr<ProfileCharacteristics> characteristics = LoadProfilZagrOpis();
    if (progress) {
        progress->SetMaximum(Method == 0 ? 2 * n : n);
        progress->SetCaption("Trwa przygotowanie danych...");
    }
    RData = std::make_unique<TSetOfRData>(Method, n);
    RiskScoreBuild riskScore(*RData, characteristics.get());
    PNAggregate pn(*RData);
    for (int slot = 0; slot < n; ++slot) {
        const TZagrProf* occurrence = ZagrProf->Occurrence(slot);
        bool counted = true;
        if (occurrence && occurrence->RiskScore)
            counted = riskScore.Add(*occurrence);
        else if (occurrence && occurrence->PN)
            pn.Add(*occurrence, characteristicOf(characteristics.get(), *occurrence));
        if (counted && progress)
            progress->StepProgress();
    }
    if (RData->HasRScore())
        riskScore.Finish(n, progress);
    SortRDataByName(*RData);
    return true;
}

std::unique_ptr<ProfileCharacteristics> ProfileAggregation::LoadProfilZagrOpis()
{
    auto characteristics = std::make_unique<ProfileCharacteristics>();
    if (HasMetoda) {
        const QString c = QString::number(FirmId);
        TQuery query;
        query.SetDirectory(Folder);
        query.SQL << "select ZP.id_profil, Z.id_gzagr, Z.Opis from MopPzpProf_" + c + " ZP, Zagr_" + c
                + " Z where ZP.Id_mop = Z.Id_mop and ZP.Id_pzp = Z.Id_pzp order by ZP.id_profil";
        query.Open();
        TField* profil = query.FieldByName("Id_profil");
        TField* gzagr = query.FieldByName("Id_gzagr");
        TField* opis = query.FieldByName("Opis");
        const bool distinctOnly = RiskStore && RiskStore->Options && RiskStore->Options->Charakterystyka;
        for (query.First(); !query.Eof(); query.Next()) {
            const QString text = opis->AsString();
            if (text.isEmpty())
                continue;
            const std::pair<int, int> key{profil->AsInteger(), gzagr->AsInteger()};
            const auto found = characteristics->find(key);
            if (found == characteristics->end())
                characteristics->insert(key, text);
            else if (!distinctOnly || !found.value().contains(text))
                found.value() += "\r\n\r\n" + text;
        }
    }
    if (characteristics->isEmpty())
        return nullptr;
    return characteristics;
}

void ProfileAggregation::LoadDors()
{
    if (!ZagrProf)
        return;
    std::vector<int> ids;
    QSet<int> seen;
    seen.reserve(ZagrProf->ZagrCount);
    for (int slot = 0; slot < ZagrProf->ZagrCount; ++slot) {
        const TZagrProf* occurrence = ZagrProf->Occurrence(slot);
        if (occurrence && !seen.contains(occurrence->Id_zagr)) {
            seen.insert(occurrence->Id_zagr);
            ids.push_back(occurrence->Id_zagr);
        }
    }
    ids.push_back(0);
    TDorZagrSession links(FirmId, true);
    int count = 0;
    TDor** records = links.GetAllForAll(ids.data(), count);
    if (records && count > 0) {
        ZagrProf->TakeDorList(records, count);
        ZagrProf->LinkDor();
    }
    delete[] records;
}

void ProfileAggregation::ResetZagr()
{
    if (ZagrProf)
        ZagrProf->ResetOccurrences();
    RData.reset();
    BuildAllowed = true;
}
