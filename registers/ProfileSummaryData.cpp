#include "registers/ProfileSummaryData.h"

#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "reports/ProfileRisk.h"

namespace {

double exposureFactor(double percent)
{
    return RiskStore->GetEkspozycjaValue(&percent);
}

// Risk Score columns of a row; the local risk from the row's share of working time.
class ShareRiskReader : public OccurrenceReader {
public:
    void Bind(TDataSet& row) override
    {
        m_skutki = row.FieldByName("Skutki");
        m_prawdop = row.FieldByName("Prawdop");
        m_extra = row.FieldByName("CzynnikExtra");
        m_metoda = row.FieldByName("Metoda");
        m_eksp = row.FieldByName("Eksp");
    }

    void Read(TZagrProf& occurrence) override
    {
        if (!occurrence.RiskScore)
            occurrence.RiskScore = std::make_unique<TZagrProfRiskScore>();
        TZagrProfRiskScore& rs = *occurrence.RiskScore;
        rs.Skutki = m_skutki->AsInteger();
        rs.Prawdop = m_prawdop->AsFloat();
        rs.CzynnikExtra = m_extra->AsInteger();
        rs.Metoda = m_metoda->AsInteger();
        rs.Eksp = m_eksp->AsFloat();
        const double e = exposureFactor(occurrence.Udz_pzp * occurrence.Udz_mop * 100);
        rs.R = rs.Skutki * e * rs.Prawdop * (rs.CzynnikExtra > 0 ? 2 : 1);
    }

private:
    TField* m_skutki = nullptr;
    TField* m_prawdop = nullptr;
    TField* m_extra = nullptr;
    TField* m_metoda = nullptr;
    TField* m_eksp = nullptr;
};

class SummaryBuild {
public:
    explicit SummaryBuild(TSetOfRData& set) : m_set(set) {}

    void Add(const TZagrProf& occurrence)
    {
        const TZagrProfRiskScore& rs = *occurrence.RiskScore;
        const Key3 key{occurrence.Id_profil, occurrence.Id_gzagr, rs.Metoda};
        const int slot = m_index.Find(key);
        if (slot < 0) {
            if (occurrence.Nazwa.isNull())
                return;
            auto record = std::make_unique<TRDataRScore>();
            record->Id_profil = key.a;
            record->Id_gzagr = key.b;
            record->Metoda = key.c;
            record->Nazwa = occurrence.Nazwa;
            record->Count = 1;
            record->Value = rs.Metoda == 0 ? rs.Skutki * rs.Prawdop : rs.R;
            record->ShareSum = rs.Eksp;
            const int before = m_set.Count;
            m_set.AddRScore(std::move(record));
            if (m_set.Count > before)
                m_index.Insert(key, before);
        } else {
            TRDataRScore& record = *m_set.RScore[std::size_t(slot)];
            if (rs.Metoda == 0)
                record.Value += rs.Skutki * rs.Prawdop;
            else if (rs.Metoda == 1)
                record.Value += rs.R;
            record.ShareSum += rs.Eksp;
        }
        if (rs.Metoda == 2)
            m_groups.Add(occurrence.Id_profil, occurrence.Id_gzagr, rs.Skutki, rs.R);
    }

    void Finish()
    {
        for (int i = 0; i < m_set.Count; ++i) {
            TRDataRScore& record = *m_set.RScore[std::size_t(i)];
            if (record.Metoda == 0)
                record.Value *= exposureFactor(record.ShareSum * 100);
            else if (record.Metoda == 2)
                record.Value = m_groups.Largest(record.Id_profil, record.Id_gzagr);
        }
    }

private:
    TSetOfRData& m_set;
    RecordIndex<Key3> m_index;
    GroupSums m_groups;
};

} // namespace

ProfileSummaryData::ProfileSummaryData(int firmId, int method, const QString& folder)
    : FirmId(firmId)
    , Method(method == 1 ? 1 : 0)
    , Folder(folder)
{
}

ProfileSummaryData::~ProfileSummaryData() = default;

void ProfileSummaryData::LoadZagrProf()
{
    if (!ZagrProf || ZagrProf->ZagrCount > 0)
        return;
    OccurrenceColumns columns;
    columns.riskScore = Method == 0;
    ShareRiskReader riskScore;
    PNReader pn(false);
    OccurrenceReader& reader = Method == 0 ? static_cast<OccurrenceReader&>(riskScore) : pn;
    LoadOccurrences(*ZagrProf, Folder, OccurrenceSelect(FirmId, columns), reader);
    if (ZagrProf->ZagrCount == 0)
        return;
    try {
        LinkTemplateNames(*ZagrProf, Method);
    } catch (...) {
        ZagrProf->ResetOccurrences();
        throw;
    }
}

bool ProfileSummaryData::BuildRData()
{
    if (RData || !ZagrProf || ZagrProf->ZagrCount <= 0)
        return false;
    const int n = ZagrProf->ZagrCount;
    RData = std::make_unique<TSetOfRData>(Method, n);
    SummaryBuild riskScore(*RData);
    PNAggregate pn(*RData);
    for (int slot = 0; slot < n; ++slot) {
        const TZagrProf* occurrence = ZagrProf->Occurrence(slot);
        if (occurrence && occurrence->RiskScore)
            riskScore.Add(*occurrence);
        else if (occurrence && occurrence->PN)
            pn.Add(*occurrence, QString());
    }
    if (RData->HasRScore())
        riskScore.Finish();
    for (int i = 0; RData->HasPLNorma() && i < RData->Count; ++i) {
        TRDataPLNorma& record = *RData->PLNorma[std::size_t(i)];
        record.Metoda = int16_t(record.Metoda);   // the method word sign-extended
    }
    SortRDataByName(*RData);
    return true;
}
