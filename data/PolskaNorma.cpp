/*
 * Packs the header of an estimate into the bits of a double and back, copies whole estimates, and
 * tells from the method bits whether limit values were used.
 */
#include "data/PolskaNorma.h"

#include <cstring>

double TIdsPN::ToDouble() const
{
    // The casts to uint16_t prevent sign extension: an IdWsk1 of -1 would otherwise set all the
    // higher bits. Values 1, 2, 3 and 0 give 0x0000000300020001.
    const uint64_t bits = uint64_t(uint16_t(IdWsk1)) | (uint64_t(uint16_t(IdWsk2)) << 16)
        | (uint64_t(FlagiMetody) << 32) | (uint64_t(FlagiOdpowiedzi) << 48);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TIdsPN TIdsPN::FromDouble(double stored)
{
    uint64_t bits;
    std::memcpy(&bits, &stored, sizeof bits);
    TIdsPN ids;
    ids.IdWsk1 = int16_t(uint16_t(bits & 0xFFFF));
    ids.IdWsk2 = int16_t(uint16_t((bits >> 16) & 0xFFFF));
    ids.FlagiMetody = uint16_t((bits >> 32) & 0xFFFF);
    ids.FlagiOdpowiedzi = uint16_t((bits >> 48) & 0xFFFF);
    return ids;
}

void TPolskaNorma::Assign(const TPolskaNorma& other)
{
    if (this == &other)
        return;
    IdsPN = other.IdsPN;
    // Copying the other record's pointer would leave it dangling once that record is gone.
    pIdsPN = &IdsPN;
    Prawdop1PN = other.Prawdop1PN;
    Prawdop2PN = other.Prawdop2PN;
    Prawdop3PN = other.Prawdop3PN;
    Skutki1PN = other.Skutki1PN;
    Skutki2PN = other.Skutki2PN;
    Skutki3PN = other.Skutki3PN;
    NDS_Max1PN = other.NDS_Max1PN;
    NDS_Max2PN = other.NDS_Max2PN;
    Wynik = other.Wynik;
    Flaga = other.Flaga;
    Dopuszczalne = other.Dopuszczalne;
    Wsk1 = other.Wsk1;
    Wsk2 = other.Wsk2;
    CzynnikExtraPN1 = other.CzynnikExtraPN1;
    CzynnikExtraPN2 = other.CzynnikExtraPN2;
    CzynnikExtraPN3 = other.CzynnikExtraPN3;
}

bool limitValueMethod(int variantBits)
{
    // Only the lowest three bits count, so 2, 4 and 6 pass while 0 and odd values fail.
    const int bits = variantBits & 7;
    return (bits & 1) == 0 && (bits & 6) != 0;
}

bool estimatedFromLimits(const TPolskaNorma* norma)
{
    return norma && limitValueMethod(norma->IdsPN.FlagiMetody);
}
