#pragma once

#include "data/Dzkor.h"
#include "data/PolskaNorma.h"
#include "data/RiskScore.h"
#include "data/ZagrOpis.h"

#include <QString>

// One hazard: a template of the catalogue (company 0) or a hazard of a work-and-place pair.
// Owns its values, corrective actions, description links and the ids of its linked actions.
class TZagr {
public:
    TZagr() = default;
    TZagr(const TZagr& other) { Assign(other); }
    TZagr& operator=(const TZagr& other)
    {
        Assign(other);
        return *this;
    }
    ~TZagr();

    // Deep copy; a source without DaneRS or DanePN leaves the own ones as they are.
    void Assign(const TZagr& other);
    // Replaces ListaDor by a copy of count ids (none when count <= 0).
    void SetListaDor(const int* ids, int count);

    int Id_zagr = -1;
    int Id_gzagr = -1;
    int Id_pzp = -1;
    int Id_mop = -1;
    int Id_parent = 0;
    QString Nazwa;
    QString Opis;
    TRiskScore* DaneRS = nullptr;
    TPolskaNorma* DanePN = nullptr;
    TSetOfDzkor DzialaniaKor;
    TZagrOpisZagr_Tab* Opisy = nullptr;
    int LiczbaDor = 0;
    int* ListaDor = nullptr;
};

// An owning set of hazards grown by one at a time.
class TSetOfZagr {
public:
    explicit TSetOfZagr(int count = 0);
    ~TSetOfZagr();
    TSetOfZagr(const TSetOfZagr&) = delete;
    TSetOfZagr& operator=(const TSetOfZagr&) = delete;

    // Appends a default hazard and returns its index.
    int Add();
    TZagr* Get(int i) const { return (i < 0 || i >= Count) ? nullptr : Items[i]; }

    TZagr** Items = nullptr;
    int Count = 0;
};
