#pragma once

#include "data/PolskaNorma.h"

#include <QString>

#include <array>

// The PN-N-18002 routines bound to one hazard's values: risk values of the matrix and of a
// measurement on the three- or five-level scale (option PN_Skala, read at every call), their
// texts, admissibility and the choice of the worst variant.
class TRiskDataPN {
public:
    explicit TRiskDataPN(TPolskaNorma* norma = nullptr);

    int Wynik = -1;
    int Skala = 1;
    TPolskaNorma* Norma = nullptr;

    void GetPrawdopText(const int* level, const int* mode, QString& text) const;
    void GetNastepText(const int* level, const int* mode, QString& text) const;
    void GetKategoriaText(const int* value, QString& text) const;
    void GetDopuszczalnoscText(const int* value, QString& action, QString& word) const;
    int ComputeMatrix(const double* probability, const double* severity, const int* extraFactors) const;
    int ComputeNds(const double* measured, const double* admissible, const bool* reduce) const;
    bool IsDopuszczalne(const int* value) const;
    // Wynik and Dopuszczalne of the record (null: the bound one) from variant A.
    void Compute(TPolskaNorma* record = nullptr) const;
    // Moves the worst variant into A and sets Wynik; null does nothing.
    void SelectMaxWariant(TPolskaNorma* record) const;

    // The variant (0 A, 1 B, 2 C) that holds the worst estimate: one strictly above the others;
    // of two sharing the top the later only when it alone is of the preferred kind, else the
    // earlier; of three equal A when it is of the preferred kind, else B, else C when they are.
    static int WorstVariant(const std::array<int, 3>& values, const std::array<bool, 3>& measurement,
                            bool preferMeasurement);

    // The five-level scale applies without options or when PN_Skala is not 0.
    static bool FiveLevelScale();
};
