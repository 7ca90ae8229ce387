#pragma once

#include "reports/ReportRecords.h"

#include <QHash>
#include <QString>

#include <vector>


class TDataSet;
class TField;

// The pieces that the profile estimation and the profile summary share when they read every
// hazard occurrence of a company's profiles and combine them into aggregate records.

// The select of every company hazard row on a work-and-place pair of a profile.
struct OccurrenceColumns {
    bool riskScore = true; // Risk Score columns, else PN-N-18002 columns
    bool idParent = true;  // Risk Score: Zagr.Id_parent; PN-N-18002: its columns at all
    bool metoda = true;    // Risk Score: Zagr.Metoda
};
QString OccurrenceSelect(int firmId, const OccurrenceColumns& columns);
// Whether the three tables that select joins are in folder: a company with no profiles yet has
// no table of their works and places, and so no occurrences.
bool OccurrenceTablesExist(int firmId, const QString& folder);

// Reads the method data of the current row into its occurrence; Bind looks the columns up once
// (a missing one throws the data layer's exception).
class OccurrenceReader {
public:
    virtual ~OccurrenceReader() = default;
    virtual void Bind(TDataSet& row) = 0;
    virtual void Read(TZagrProf& occurrence) = 0;
};

// Variant A of the row's PN-N-18002 values with the eight raw bytes of IdsPN as the header,
// computed on the options' scale; with linkIndicators the header's limit values are looked up
// in the store's list.
class PNReader : public OccurrenceReader {
public:
    explicit PNReader(bool linkIndicators) : m_linkIndicators(linkIndicators) {}
    void Bind(TDataSet& row) override;
    void Read(TZagrProf& occurrence) override;

private:
    bool m_linkIndicators;
    TField* m_prawdop = nullptr;
    TField* m_skutki = nullptr;
    TField* m_ids = nullptr;
    TField* m_extra = nullptr;
};

// The Risk Score columns of a row. The local risk R is consequence x exposure x probability,
// doubled by the extra factor; the exposure is the hazard's own (ownExposure) or the factor of the
// row's share of working time. A row without Metoda counts as group 2.
class RiskScoreReader : public OccurrenceReader {
public:
    struct Options {
        bool hasMetoda = true;
        bool ownExposure = true;
        double threshold = 70.0; // acceptance of R
    };
    explicit RiskScoreReader(Options options) : m_options(options) {}
    void Bind(TDataSet& row) override;
    void Read(TZagrProf& occurrence) override;

private:
    Options m_options;
    TField* m_skutki = nullptr;
    TField* m_ludz = nullptr;
    TField* m_mat = nullptr;
    TField* m_ekspZpm = nullptr;
    TField* m_eksp = nullptr;
    TField* m_prawdop = nullptr;
    TField* m_extra = nullptr;
    TField* m_metoda = nullptr;
};

// Runs the select in folder and fills the set's slots: the first row of a (profile, template,
// place, work) key takes the next slot; a later inherited row (Id_parent 1 or more) overwrites
// the kept occurrence of its key, leaving its own slot empty; a later own row is dropped. A
// query or field error empties the set and is thrown on.
void LoadOccurrences(TSetOfZagrProf& set, const QString& folder, const QString& select, OccurrenceReader& reader);

// Template names from the catalogue in the given method, linked into every occurrence; a
// catalogue that does not open links nothing.
void LinkTemplateNames(TSetOfZagrProf& set, int method);

// A key of three ids.
struct Key3 {
    int a = 0;
    int b = 0;
    int c = 0;
    bool operator==(const Key3&) const = default;
};
inline size_t qHash(const Key3& key, size_t seed = 0)
{
    return qHashMulti(seed, key.a, key.b, key.c);
}

// The sums of local risk per profile, template and consequence score (the "other" group).
class GroupSums {
public:
    void Add(int profil, int gzagr, int skutki, double r);
    // The largest sum of the profile and template above 0, else 0.
    double Largest(int profil, int gzagr) const;

private:
    QHash<Key3, double> m_sums;
    QHash<std::pair<int, int>, QList<int>> m_scores; // the consequence scores per profile and template
};

// Finds the first record of a key among those built so far.
template <typename Key>
class RecordIndex {
public:
    int Find(const Key& key) const { return m_slots.value(key, -1); }
    void Insert(const Key& key, int slot) { m_slots.insert(key, slot); }

private:
    QHash<Key, int> m_slots;
};

// Combines Risk Score occurrences per profile, template and global-risk group: group 0 sums
// consequence x probability and takes the exposure factor of the summed shares, group 1 sums the
// local risks, group 2 takes the largest sum of local risks of one consequence score; an
// occurrence without a name makes no record.
class RiskScoreAggregate {
public:
    struct Rules {
        bool doublePart = false;         // the extra factor doubles consequence x probability
        bool partForOtherGroups = false; // a first occurrence outside groups 1 and 2 starts from it
    };
    RiskScoreAggregate(TSetOfRData& set, Rules rules) : m_set(set), m_rules(rules) {}
    // False when the occurrence has no name and so contributes nothing.
    bool Add(const TZagrProf& occurrence, const QString& characteristic);
    // Finishes groups 0 and 2 over the first count slots of the table, a progress step per slot;
    // a record none of whose occurrences was estimated gets the value -1.
    void Finish(int count, class ProgressReport* progress);

private:
    TSetOfRData& m_set;
    Rules m_rules;
    RecordIndex<Key3> m_index;
    GroupSums m_groups;
    std::vector<bool> m_estimated; // by record slot: whether an occurrence of it was estimated

    bool estimatedAt(int slot) const
    {
        return std::size_t(slot) < m_estimated.size() && m_estimated[std::size_t(slot)];
    }
    void markEstimated(int slot);
};

// Keeps, per profile and template, the PN-N-18002 occurrence of the highest risk value (on a tie
// by the template's priority); records go into set in order of first appearance.
class PNAggregate {
public:
    explicit PNAggregate(TSetOfRData& set) : m_set(set) {}
    // characteristic: the text for the record's Opis, null for none.
    void Add(const TZagrProf& occurrence, const QString& characteristic);

private:
    TSetOfRData& m_set;
    RecordIndex<std::pair<int, int>> m_index;
};

// The severity flag of a method word and the priority flag of an answer word.
bool BySeverity(int methodWord);
bool PrefersSeverity(int answerWord);
