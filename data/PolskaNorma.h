#pragma once

#include <cstdint>

class TNds;

// The PN-N-18002 header stored in the eight bytes of the float column IdsPN.
struct TIdsPN {
    int16_t IdWsk1 = 0;
    int16_t IdWsk2 = 0;
    uint16_t FlagiMetody = 0;     // three bits per variant: matrix, indicator 1, indicator 2
    uint16_t FlagiOdpowiedzi = 0; // answer bits, ticked indicators, tie priority 0x100/0x200

    // The eight bytes, little-endian, as the bit pattern of a double; no arithmetic touches them.
    double ToDouble() const;
    static TIdsPN FromDouble(double stored);
    bool operator==(const TIdsPN&) const = default;
};

// The PN-N-18002 values of one hazard for its variants A, B and C.
class TPolskaNorma {
public:
    TPolskaNorma() = default;
    TPolskaNorma(const TPolskaNorma& other) { Assign(other); }
    TPolskaNorma& operator=(const TPolskaNorma& other)
    {
        Assign(other);
        return *this;
    }
    // Copies everything but pIdsPN, which keeps pointing at this record's own header.
    void Assign(const TPolskaNorma& other);

    TIdsPN* pIdsPN = &IdsPN;
    TIdsPN IdsPN;
    double Prawdop1PN = 0.0;
    double Prawdop2PN = 0.0;
    double Prawdop3PN = 0.0;
    double Skutki1PN = 0.0;
    double Skutki2PN = 0.0;
    double Skutki3PN = 0.0;
    double NDS_Max1PN = 0.0;
    double NDS_Max2PN = 0.0;
    int Wynik = 0;
    bool Flaga = false;
    bool Dopuszczalne = false;
    TNds* Wsk1 = nullptr; // not owned: entries of the store's limit-value list
    TNds* Wsk2 = nullptr;
    int CzynnikExtraPN1 = 0;
    int CzynnikExtraPN2 = 0;
    int CzynnikExtraPN3 = 0;
};

// A variant's three method bits say it is estimated from exposure limit values: the matrix bit
// clear and an indicator bit set.
bool limitValueMethod(int variantBits);
// Variant A of a PN-N-18002 estimate made from exposure limit values; false without an estimate.
bool estimatedFromLimits(const TPolskaNorma* norma);
