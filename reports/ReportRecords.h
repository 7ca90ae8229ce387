#pragma once

#include "data/Dor.h"
#include "data/NazwaOpis.h"
#include "data/PolskaNorma.h"

#include <QString>

#include <memory>
#include <vector>

class TNds;

// Base of the aggregate records: one template hazard within one job profile.
// A null text is "no text".
class TRData {
public:
    int Id_profil = 0;
    int Id_gzagr = 0;
    int Metoda = -1;    // Risk Score: the global-risk group; PN-N-18002: the method-bit word
    int AnswerBits = 0; // PN-N-18002: the answer-bit word of the kept occurrence
    int Count = 0;
    QString Nazwa;
    QString Opis;
};

// What a hazard shows in place of its risk while it has not been estimated.
inline const QString NotEstimatedText = QStringLiteral("nie oszacowano");

// Risk Score aggregate.
class TRDataRScore : public TRData {
public:
    // -1 when none of the hazard's occurrences was estimated.
    bool Estimated() const { return Value >= 0; }

    double Value = 0.0;
    double PrawdopMin = 0.0;
    double PrawdopMax = 0.0;
    double ShareSum = 0.0; // sum of Udz_pzp x Udz_mop, a fraction of the working time
    int Skutki_mat = 0;
    int Skutki_ludz = 0;
};

// PN-N-18002 aggregate: the values of the worst occurrence.
class TRDataPLNorma : public TRData {
public:
    double Prawdop1PN = 0.0;
    double Skutki1PN = 0.0;
    int Value = 0;
    bool Admissible = false;
    bool Reduce1 = false;
    bool Reduce2 = false;
    bool PreferSeverity = false;
    TNds* Nds = nullptr; // borrowed from the store's limit-value list
};

// The aggregate records of one build. Only the table of the method exists; records fill slots
// 0 to Count - 1 and every later slot is null.
class TSetOfRData {
public:
    TSetOfRData(const int& method, const int& expected);
    TSetOfRData(const TSetOfRData&) = delete;
    TSetOfRData& operator=(const TSetOfRData&) = delete;
    ~TSetOfRData();

    bool Ok = true;
    int Capacity = 0;
    int Method = 0;
    std::vector<std::unique_ptr<TRDataRScore>> RScore;   // Capacity slots with method 0, else none
    std::vector<std::unique_ptr<TRDataPLNorma>> PLNorma; // Capacity slots with method 1, else none
    int Count = 0;

    bool HasRScore() const { return !RScore.empty(); }
    bool HasPLNorma() const { return !PLNorma.empty(); }
    // The set takes the record; ignored when not Ok or without the table of its kind.
    void AddRScore(std::unique_ptr<TRDataRScore> record);
    void AddPLNorma(std::unique_ptr<TRDataPLNorma> record);

private:
    template <typename T>
    void add(std::vector<std::unique_ptr<T>>& table, std::unique_ptr<T> record);
};

// The Risk Score data of one hazard occurrence.
class TZagrProfRiskScore {
public:
    // A consequence, exposure or probability left unset (-1) leaves the local risk unestimated.
    bool Estimated() const { return Skutki >= 0 && Prawdop >= 0 && R >= 0; }

    int Skutki = 0;
    int Skutki_mat = 0;
    int Skutki_ludz = 0;
    double EkspZPM = 0.0; // the hazard's own exposure factor
    double Eksp = 0.0;    // Udz_pzp x Udz_mop of the profile link
    double Prawdop = 0.0;
    double R = 0.0;
    int CzynnikExtra = 0;
    int Category = 0;
    bool Acceptable = false;
    int Metoda = 0;
};

// One hazard occurrence: a company hazard row seen through one profile link.
class TZagrProf {
public:
    bool OwnsName = true; // false once Nazwa is the template's name
    int Id_profil = 0;
    int Id_zagr = 0;
    int Id_gzagr = 0;
    int Id_mop = 0;
    int Id_pzp = 0;
    QString Nazwa;
    double Udz_mop = 0.0;
    double Udz_pzp = 0.0;
    bool Inherited = false;
    std::unique_ptr<TZagrProfRiskScore> RiskScore;
    std::unique_ptr<TPolskaNorma> PN;
    TNazwaOpis* Mop = nullptr; // borrowed from the set's name tables
    TNazwaOpis* Pzp = nullptr;
    TNazwaOpis* Profil = nullptr;
    std::vector<TDor*> Dors; // borrowed from the set's action list; empty: none linked
    int DorCount = 0;
};

// Every hazard occurrence of every profile of a company with the names and actions the windows
// and cards need. Occurrence slots may be null; every reader skips them.
class TSetOfZagrProf {
public:
    TSetOfZagrProf() = default;
    TSetOfZagrProf(const TSetOfZagrProf&) = delete;
    TSetOfZagrProf& operator=(const TSetOfZagrProf&) = delete;

    int MopCapacity = 0;
    int PzpCapacity = 0;
    int ProfCapacity = 0;
    std::vector<std::unique_ptr<TZagrProf>> Zagr;
    int ZagrCount = 0;
    std::vector<std::unique_ptr<TNazwaOpis>> MopNames; // capacity slots, the first MopCount used
    int MopCount = 0;
    std::vector<std::unique_ptr<TNazwaOpis>> PzpNames;
    int PzpCount = 0;
    std::vector<std::unique_ptr<TNazwaOpis>> ProfNames;
    int ProfCount = 0;
    std::vector<std::unique_ptr<TDor>> DorList;
    int DorListCount = 0;
    std::vector<std::unique_ptr<TDor>> ZagrNames; // template names: Id_dor = Id_mop, LinkCount = PN flag
    int ZagrNameCount = 0;

    TZagrProf* Occurrence(int slot) const;

    // The set takes every non-null record of the array; the caller frees only the array.
    void AddMopNames(TNazwaOpis** names, const int& count);
    void AddPzpNames(TNazwaOpis** names, const int& count);
    void AddProfNames(TNazwaOpis** names, const int& count);
    // Appends one record and links every occurrence of its id to it; null does nothing.
    void AddMopName(TNazwaOpis* name);
    void AddPzpName(TNazwaOpis* name);
    void AddProfName(TNazwaOpis* name);
    // Links every occurrence to the place, work and profile names already held, as after a reload.
    void LinkNames();
    // Gives every occurrence without actions those of DorList with its Id_zagr, in list order.
    void LinkDor();
    // Gives every occurrence the name (and, under PN-N-18002, the priority flag) of its template.
    void LinkZagrNames();
    // Takes the records of an array (null entries skipped); the caller frees only the array.
    void TakeDorList(TDor** records, int count);
    void TakeZagrNames(TDor** records, int count);

    // Drops the occurrences, the template names and the action list; the name tables stay.
    void ResetOccurrences();
};

// What the estimation hands to the summary, the card wizard and the cards.
class TOcenaParams {
public:
    int Mode = 0;
    int Id_profil = 0;
    QString ProfilName;
    int AuthorKind = 1; // 1 one author, 2 a group
    QString Authors = QStringLiteral("");
    TSetOfRData* RData = nullptr;       // borrowed
    TSetOfZagrProf* ZagrProf = nullptr; // borrowed
};

// Orders two aggregate records by name, case and Polish letters folded: negative, 0 or
// positive; 0 when a record or a name is missing.
int CompareRDataName(const TRData* first, const TRData* second);

// Sorts the leading records of the set's table by name (a stable sort).
void SortRDataByName(TSetOfRData& set);
