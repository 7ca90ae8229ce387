/*
 * Copies the values of one hazard's Risk Score record into another, field by field: the base
 * variant, both alternatives, the method and the results computed last. Results are taken over as
 * they stand and not recalculated, so they keep matching the copied inputs.
 */
#include "data/RiskScore.h"

void TRiskScore::Copy(const TRiskScore& other)
{
    // Copying a record onto itself changes nothing, so it ends here.
    if (this == &other)
        return;
    Skutki_ludz = other.Skutki_ludz;
    Skutki_mat = other.Skutki_mat;
    Skutki = other.Skutki;
    CzynnikExtra = other.CzynnikExtra;
    N = other.N;
    W = other.W;
    R = other.R;
    SL = other.SL;
    SW = other.SW;
    SP = other.SP;
    SC = other.SC;
    KA = other.KA;
    UK = other.UK;
    IS = other.IS;
    USD = other.USD;
    Ekspozycja = other.Ekspozycja;
    Prawdop = other.Prawdop;
    WartoscRyzyka = other.WartoscRyzyka;
    KategoriaRyzyka = other.KategoriaRyzyka;
    Akceptowalne = other.Akceptowalne;
    Skutki_ludz1 = other.Skutki_ludz1;
    Skutki_mat1 = other.Skutki_mat1;
    Ekspozycja1 = other.Ekspozycja1;
    Prawdop1 = other.Prawdop1;
    CzynnikExtra1 = other.CzynnikExtra1;
    Skutki_ludz2 = other.Skutki_ludz2;
    Skutki_mat2 = other.Skutki_mat2;
    Ekspozycja2 = other.Ekspozycja2;
    Prawdop2 = other.Prawdop2;
    CzynnikExtra2 = other.CzynnikExtra2;
    Metoda = other.Metoda;
}
