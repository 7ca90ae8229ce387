/*
 * Turns the hazard rows of a company's profiles into aggregate records in two stages.
 * OccurrenceSelect builds the query, and LoadOccurrences runs it, settles duplicate keys and lets
 * an OccurrenceReader fill in the method data; the columns selected must match the reader used.
 * The set of occurrences then passes one by one through RiskScoreAggregate or PNAggregate, which
 * copy the names, so LinkTemplateNames belongs before them. PNAggregate's records are complete
 * after each Add, but those of RiskScoreAggregate hold interim values until Finish.
 */
#include "reports/ProfileRisk.h"

#include "data/Nds.h"
#include "data/RiskDataPN.h"
#include "data/RiskScoreScale.h"
#include "data/RiskStore.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"
#include "reports/Progress.h"

#include <algorithm>
#include <vector>

namespace {

// The row's own Id_zagr is not part of the key, so two hazard rows with the same template, place
// and work in one profile count as the same occurrence.
struct OccurrenceKey {
    int profil;
    int gzagr;
    int mop;
    int pzp;
    bool operator==(const OccurrenceKey&) const = default;
};

size_t qHash(const OccurrenceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.profil, key.gzagr, key.mop, key.pzp);
}

// The slot of each occurrence key, in one block of entries at most two thirds full and probed in
// order: a whole company's rows cost one cache miss each, not a hash node's several.
class OccurrenceSlots {
public:
    // Takes the row count as the upper limit of distinct keys. The size is a power of two of at
    // least one and a half times that: 100 rows need 150 and get 256 entries. Some entries
    // therefore stay free, which findOrAdd relies on to end its search.
    explicit OccurrenceSlots(int rows)
    {
        std::size_t size = 16;
        while (size < std::size_t(rows) + std::size_t(rows) / 2)
            size *= 2;
        m_entries.resize(size);
        // With a power-of-two size the mask replaces a modulo: 256 entries give the mask 255.
        m_mask = size - 1;
    }

    // The slot of key, or -1 when the key is new and takes slot.
    int findOrAdd(const OccurrenceKey& key, int slot)
    {
        // Starts at the hashed entry and moves on by one, wrapping from the last entry to the
        // first. Entries are not removed, so reaching a free one proves that the key is new.
        for (std::size_t i = qHash(key) & m_mask;; i = (i + 1) & m_mask) {
            Entry& entry = m_entries[i];
            // A negative slot marks a free entry, so the slots passed in have to be 0 or more.
            if (entry.slot < 0) {
                entry = {key, slot};
                return -1;
            }
            if (entry.key == key)
                return entry.slot;
        }
    }

private:
    struct Entry {
        OccurrenceKey key{};
        int slot = -1;
    };
    std::vector<Entry> m_entries;
    std::size_t m_mask = 0;
};

// The columns every occurrence reads, looked up once.
struct KeyFields {
    explicit KeyFields(TDataSet& row)
        : idZagr(row.FieldByName("Id_zagr")),
          idGzagr(row.FieldByName("Id_gzagr")),
          idMop(row.FieldByName("Id_mop")),
          idPzp(row.FieldByName("Id_pzp")),
          idProfil(row.FieldByName("Id_profil")),
          udzPzp(row.FieldByName("Udz_pzp")),
          udzMop(row.FieldByName("Udz_mop")),
          idParent(row.FindField("Id_parent"))
    {
    }
    TField* idZagr;
    TField* idGzagr;
    TField* idMop;
    TField* idPzp;
    TField* idProfil;
    TField* udzPzp;
    TField* udzMop;
    TField* idParent; // null when the select has no such column
};

void fillRows(TSetOfZagrProf& set, TQuery& query, OccurrenceReader& reader)
{
    const int rows = query.RecordCount();
    set.Zagr.clear();
    set.Zagr.resize(std::size_t(rows));
    // Counts the query's rows, not the occurrences kept, so users of the set have to expect null
    // entries among its slots.
    set.ZagrCount = rows;
    if (rows == 0)
        return;
    const KeyFields f(query);
    reader.Bind(query);
    OccurrenceSlots firstOfKey(rows);
    int used = 0;
    for (query.First(); !query.Eof(); query.Next()) {
        const OccurrenceKey key{f.idProfil->AsInteger(), f.idGzagr->AsInteger(), f.idMop->AsInteger(),
                                f.idPzp->AsInteger()};
        // Without an Id_parent column no row counts as inherited, and the first row of each key
        // wins.
        const bool inherited = f.idParent && f.idParent->AsInteger() >= 1;
        const int found = firstOfKey.findOrAdd(key, used);
        if (found >= 0 && !inherited)
            continue;
        const int slot = found >= 0 ? found : used;
        auto& occurrence = set.Zagr[std::size_t(slot)];
        if (!occurrence)
            occurrence = std::make_unique<TZagrProf>();
        occurrence->Id_profil = key.profil;
        occurrence->Id_zagr = f.idZagr->AsInteger();
        occurrence->Id_gzagr = key.gzagr;
        occurrence->Id_mop = key.mop;
        occurrence->Id_pzp = key.pzp;
        occurrence->Udz_pzp = f.udzPzp->AsFloat();
        occurrence->Udz_mop = f.udzMop->AsFloat();
        occurrence->Inherited = inherited;
        // Comes after the shares are stored, because RiskScoreReader computes the exposure from
        // Udz_pzp and Udz_mop.
        reader.Read(*occurrence);
        // Also rises after an overwrite. For the rows A own, A inherited, B own, slot 0 ends with
        // the inherited A, slot 1 stays null and B takes slot 2. A dropped row does not get here
        // and uses up no slot.
        ++used;
    }
}

// Copies what belongs to the winning occurrence. Name, description, count and PreferSeverity are
// left to the caller, since they do not simply follow the winner.
void takeValues(TRDataPLNorma& record, const TZagrProf& occurrence)
{
    const TPolskaNorma& pn = *occurrence.PN;
    const int methods = pn.IdsPN.FlagiMetody;
    const int answers = pn.IdsPN.FlagiOdpowiedzi;
    record.Id_profil = occurrence.Id_profil;
    record.Id_gzagr = occurrence.Id_gzagr;
    record.Prawdop1PN = pn.Prawdop1PN;
    record.Skutki1PN = pn.Skutki1PN;
    record.Value = pn.Wynik;
    record.Admissible = pn.Dopuszczalne;
    record.Reduce1 = (answers & 1) != 0;
    record.Reduce2 = (answers & 2) != 0;
    record.Metoda = methods;
    record.AnswerBits = answers;
    // Bit 2 of the method word is tested before bit 4, so a word of 6 takes Wsk1; with neither bit
    // there is no limit value.
    record.Nds = (methods & 2) ? pn.Wsk1 : ((methods & 4) ? pn.Wsk2 : nullptr);
}

} // namespace

// The riskScore flag decides which of the other flags matter: metoda is ignored for PN-N-18002,
// where idParent set to false leaves out every column that PNReader binds. The text ends inside
// the where clause with a space, so further conditions can be appended.
QString OccurrenceSelect(int firmId, const OccurrenceColumns& columns)
{
    const QString c = QString::number(firmId);
    QString text = "select Zagr.Id_zagr, Zagr.Id_gzagr, Zagr.Id_mop, Zagr.Id_pzp, MopPzpProf.Id_profil, "
                   "MopPzpProf.Udz_pzp, MopPzpProf.Udz_mop ";
    if (columns.riskScore) {
        text += ",Zagr.Skutki, Zagr.Skutki_ludz, Zagr.Skutki_mat, Zagr.Ekspozycja as EkspZPM, "
                "MopPzpProf.Udz_pzp*MopPzpProf.Udz_mop as Eksp, Zagr.Prawdop,  Zagr.CzynnikExtra ";
        if (columns.idParent)
            text += ",Zagr.Id_parent ";
        if (columns.metoda)
            text += ",Zagr.Metoda ";
    } else if (columns.idParent) {
        text += ",Zagr.Prawdop1PN, Zagr.Skutki1PN, Zagr.IdsPN, Zagr.Id_parent,  Zagr.CzynnikExtraPN1 ";
    }
    // The unary plus keeps SQLite from indexing the large hazard table for the join at every load:
    // it walks the hazards once and looks their pairs up in the small link table instead.
    return text + "from Prof_" + c + " as Prof, MopPzpProf_" + c + " as MopPzpProf, Zagr_" + c
        + " as Zagr where Prof.Id_profil = MopPzpProf.Id_profil and +Zagr.Id_mop = MopPzpProf.Id_mop and "
          "+Zagr.Id_pzp = MopPzpProf.Id_pzp ";
}

bool OccurrenceTablesExist(int firmId, const QString& folder)
{
    const QString c = QString::number(firmId);
    for (const QString& name : {"Prof_" + c, "MopPzpProf_" + c, "Zagr_" + c}) {
        TTable table;
        table.SetDirectory(folder);
        table.SetTableName(name + ".db");
        if (!table.Exists())
            return false;
    }
    return true;
}

void LoadOccurrences(TSetOfZagrProf& set, const QString& folder, const QString& select, OccurrenceReader& reader)
{
    TQuery query;
    query.SetDirectory(folder);
    query.SQL << select;
    try {
        query.Open();
        fillRows(set, query, reader);
    } catch (...) {
        // An error in the middle of reading leaves some slots filled, so the set is emptied before
        // the exception goes on; a caller that catches it finds no partial data.
        set.Zagr.clear();
        set.ZagrCount = 0;
        throw;
    }
}

void RiskScoreReader::Bind(TDataSet& row)
{
    m_skutki = row.FieldByName("Skutki");
    m_ludz = row.FieldByName("Skutki_ludz");
    m_mat = row.FieldByName("Skutki_mat");
    m_ekspZpm = row.FieldByName("EkspZPM");
    m_eksp = row.FieldByName("Eksp");
    m_prawdop = row.FieldByName("Prawdop");
    m_extra = row.FieldByName("CzynnikExtra");
    // Looked up only when the select includes the column, since a missing one throws; hasMetoda
    // therefore has to agree with the metoda flag given to OccurrenceSelect.
    m_metoda = m_options.hasMetoda ? row.FieldByName("Metoda") : nullptr;
}

void RiskScoreReader::Read(TZagrProf& occurrence)
{
    // An overwriting inherited row reuses the object of the row before it, and every field is then
    // set again below.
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
    double exposure = rs.EkspZPM;
    if (!m_options.ownExposure) {
        // The shares are fractions and the lookup takes a percentage: 0.5 of the time on the work
        // and 0.4 of that at the place make 20. This branch needs RiskStore to exist.
        const double percent = occurrence.Udz_pzp * occurrence.Udz_mop * 100;
        exposure = RiskStore->GetEkspozycjaValue(&percent);
    }
    // Consequence 15, exposure 3 and probability 1 give 45, or 90 with the extra factor. Against a
    // threshold of 70 the first is acceptable and the second is not; exactly 70 still is.
    rs.R = rs.Skutki * exposure * rs.Prawdop * (rs.CzynnikExtra > 0 ? 2 : 1);
    rs.Acceptable = rs.R <= m_options.threshold;
    rs.Category = RiskScoreScale::bandOf(rs.R).category;
}

void PNReader::Bind(TDataSet& row)
{
    m_prawdop = row.FieldByName("Prawdop1PN");
    m_skutki = row.FieldByName("Skutki1PN");
    m_ids = row.FieldByName("IdsPN");
    m_extra = row.FieldByName("CzynnikExtraPN1");
}

void PNReader::Read(TZagrProf& occurrence)
{
    if (!occurrence.PN)
        occurrence.PN = std::make_unique<TPolskaNorma>();
    TPolskaNorma& pn = *occurrence.PN;
    pn.Prawdop1PN = m_prawdop->AsFloat();
    pn.Skutki1PN = m_skutki->AsFloat();
    pn.IdsPN = TIdsPN::FromDouble(m_ids->AsFloat());
    pn.CzynnikExtraPN1 = m_extra->AsInteger();
    // Computes from the fields set above, so they have to be filled first.
    TRiskDataPN().Compute(&pn);
    // Without linkIndicators or a store both limit values become null, which also clears those
    // left by an overwritten row.
    const TSetNds* list = m_linkIndicators && RiskStore ? RiskStore->NdsList : nullptr;
    pn.Wsk1 = list ? list->FindActive(pn.IdsPN.IdWsk1) : nullptr;
    pn.Wsk2 = list ? list->FindActive(pn.IdsPN.IdWsk2) : nullptr;
}

void LinkTemplateNames(TSetOfZagrProf& set, int method)
{
    TZagrSession catalogue(0, method, true);
    if (!catalogue.Opened)
        return;
    int count = 0;
    TDor** names = catalogue.GetAllZagrNames(count, true);
    set.TakeZagrNames(names, count);
    // Frees the array of pointers alone; the entries it pointed to were handed to the set above.
    delete[] names;
    set.LinkZagrNames();
}

// A score is listed under its profile and template only when its sum is first created, so Largest
// looks at each sum once. Risks of 30 and 20 with score 7 and 45 with score 15 give the sums 50
// and 45, and Largest returns 50.
void GroupSums::Add(int profil, int gzagr, int skutki, double r)
{
    const Key3 key{profil, gzagr, skutki};
    const auto found = m_sums.find(key);
    if (found != m_sums.end()) {
        found.value() += r;
        return;
    }
    m_sums.insert(key, r);
    m_scores[{profil, gzagr}].append(skutki);
}

double GroupSums::Largest(int profil, int gzagr) const
{
    double value = 0.0;
    for (int skutki : m_scores.value({profil, gzagr})) {
        const double sum = m_sums.value(Key3{profil, gzagr, skutki});
        if (sum > value)
            value = sum;
    }
    return value;
}

// Bit 1 decides; without it the answer is still true when bits 2 and 4 are both clear. Words 0, 1
// and 3 give true, 2 and 4 give false.
bool BySeverity(int methodWord)
{
    return (methodWord & 1) != 0 || (methodWord & 6) == 0;
}

// True by default: a word of 0 or 0x300 gives true, and only 0x200 without 0x100 gives false.
bool PrefersSeverity(int answerWord)
{
    return (answerWord & 0x100) != 0 || (answerWord & 0x200) == 0;
}

// Needs an occurrence whose PN was filled by PNReader. Count rises for every occurrence of the
// key, whether or not its values are taken.
void PNAggregate::Add(const TZagrProf& occurrence, const QString& characteristic)
{
    const TPolskaNorma& pn = *occurrence.PN;
    const std::pair<int, int> key{occurrence.Id_profil, occurrence.Id_gzagr};
    const int slot = m_index.Find(key);
    if (slot < 0) {
        auto record = std::make_unique<TRDataPLNorma>();
        record->Nazwa = occurrence.Nazwa;
        record->Opis = characteristic;
        record->Count = 1;
        takeValues(*record, occurrence);
        record->PreferSeverity = pn.Flaga;
        const int before = m_set.Count;
        m_set.AddPLNorma(std::move(record));
        // An unchanged count means that the set did not take the record, so its key is not indexed
        // and no slot is remembered for it.
        if (m_set.Count > before)
            m_index.Insert(key, before);
        return;
    }
    TRDataPLNorma& kept = *m_set.PLNorma[std::size_t(slot)];
    ++kept.Count;
    if (pn.Wynik > kept.Value) {
        takeValues(kept, occurrence);
        return;
    }
    const bool priority = PrefersSeverity(pn.IdsPN.FlagiOdpowiedzi);
    // At equal values the kept occurrence gives way when the priorities agree but its method does
    // not match them. If both prefer severity, a kept method word of 2 is replaced and one of 1
    // stays.
    if (pn.Wynik == kept.Value && priority == kept.PreferSeverity && BySeverity(kept.Metoda) != priority) {
        takeValues(kept, occurrence);
        kept.PreferSeverity = pn.Flaga;
    }
}

bool RiskScoreAggregate::Add(const TZagrProf& occurrence, const QString& characteristic)
{
    const TZagrProfRiskScore& rs = *occurrence.RiskScore;
    // The group is part of the key, so one template can have several records in a profile, one per
    // group.
    const Key3 key{occurrence.Id_profil, occurrence.Id_gzagr, rs.Metoda};
    // Leaves out the exposure, which Finish multiplies in for group 0 once all shares are summed.
    const double part = rs.Skutki * rs.Prawdop * (m_rules.doublePart && rs.CzynnikExtra > 0 ? 2 : 1);
    // An unestimated occurrence lists its hazard but adds no probability and no risk to it.
    const bool estimated = rs.Estimated();
    const int slot = m_index.Find(key);
    if (slot < 0) {
        if (occurrence.Nazwa.isNull())
            return false;
        auto record = std::make_unique<TRDataRScore>();
        record->Id_profil = key.a;
        record->Id_gzagr = key.b;
        record->Metoda = key.c;
        record->Nazwa = occurrence.Nazwa;
        record->Opis = characteristic;
        record->Count = 1;
        record->ShareSum = rs.Eksp;
        record->PrawdopMin = record->PrawdopMax = rs.Prawdop;
        record->Skutki_mat = rs.Skutki_mat;
        record->Skutki_ludz = rs.Skutki_ludz;
        const bool fromPart = rs.Metoda == 0 || (m_rules.partForOtherGroups && rs.Metoda != 1 && rs.Metoda != 2);
        // The starting value. Groups 0 and 1 add to it with later occurrences, while for group 2
        // Finish replaces it with the largest sum.
        record->Value = !estimated ? 0.0 : fromPart ? part : rs.R;
        const int before = m_set.Count;
        m_set.AddRScore(std::move(record));
        if (m_set.Count > before) {
            m_index.Insert(key, before);
            if (estimated)
                markEstimated(before);
        }
    } else {
        TRDataRScore& record = *m_set.RScore[std::size_t(slot)];
        // The first estimated occurrence replaces the limits, because until then they hold the
        // probability of an unestimated one, which would distort the minimum.
        if (estimated && !estimatedAt(slot)) {
            record.PrawdopMin = record.PrawdopMax = rs.Prawdop;
            markEstimated(slot);
        } else if (estimated) {
            record.PrawdopMin = std::min(record.PrawdopMin, rs.Prawdop);
            record.PrawdopMax = std::max(record.PrawdopMax, rs.Prawdop);
        }
        record.Skutki_mat = std::max(record.Skutki_mat, rs.Skutki_mat);
        record.Skutki_ludz = std::max(record.Skutki_ludz, rs.Skutki_ludz);
        if (estimated && rs.Metoda == 0)
            record.Value += part;
        else if (estimated && rs.Metoda == 1)
            record.Value += rs.R;
        // Shares, like the highest consequences above, also count for unestimated occurrences;
        // only probability and risk are held back.
        record.ShareSum += rs.Eksp;
    }
    if (estimated && rs.Metoda == 2)
        m_groups.Add(occurrence.Id_profil, occurrence.Id_gzagr, rs.Skutki, rs.R);
    return true;
}

void RiskScoreAggregate::markEstimated(int slot)
{
    // Grows on demand and fills the gap with false; estimatedAt answers false for slots beyond the
    // end.
    if (std::size_t(slot) >= m_estimated.size())
        m_estimated.resize(std::size_t(slot) + 1);
    m_estimated[std::size_t(slot)] = true;
}

// Call it once, after the last Add: group 0 values are multiplied in place, so a second call would
// apply the exposure factor twice.
void RiskScoreAggregate::Finish(int count, ProgressReport* progress)
{
    for (int i = 0; i < count && std::size_t(i) < m_set.RScore.size(); ++i) {
        if (TRDataRScore* record = m_set.RScore[std::size_t(i)].get()) {
            if (!estimatedAt(i)) {
                // Sets a record without any estimate apart from one whose estimated risk is 0.
                record->Value = -1.0;
            } else if (record->Metoda == 0) {
                // Shares of 0.25 and 0.15 look up the factor for 40 percent, which then multiplies
                // the summed consequence x probability; the factor is not looked up for each
                // share.
                const double percent = record->ShareSum * 100;
                record->Value *= RiskStore->GetEkspozycjaValue(&percent);
            } else if (record->Metoda == 2) {
                record->Value = m_groups.Largest(record->Id_profil, record->Id_gzagr);
            }
        }
        // Outside the null check, so an empty slot also moves the progress on.
        if (progress)
            progress->StepProgress();
    }
}
