#pragma once

// The Risk Score values of one hazard: a base variant (A) and two alternatives (1 = B, 2 = C).
// Not set is -1 (integers) or -1.0 (reals). The result fields describe the variant computed last.
class TRiskScore {
public:
    void Copy(const TRiskScore& other) { *this = other; }

    int Skutki_ludz = -1;
    int Skutki_mat = -1;
    int Skutki = 1;
    int CzynnikExtra = 0;
    int N = 0;
    int W = 0;
    int R = 0;
    double SL = 0.0;
    double SW = 0.0;
    double SP = 0.0;
    double SC = 0.0;
    double KA = 0.0;
    double UK = 0.0;
    double IS = 0.0;
    double USD = 4.0;
    double Ekspozycja = -1.0;
    double Prawdop = -1.0;
    double WartoscRyzyka = -1.0;
    double KategoriaRyzyka = -1.0;
    bool Akceptowalne = false;
    int Skutki_ludz1 = -1;
    int Skutki_mat1 = -1;
    double Ekspozycja1 = -1.0;
    double Prawdop1 = -1.0;
    int CzynnikExtra1 = 0;
    int Skutki_ludz2 = -1;
    int Skutki_mat2 = -1;
    double Ekspozycja2 = -1.0;
    double Prawdop2 = -1.0;
    int CzynnikExtra2 = 0;
    int Metoda = 2; // 0 occupational disease, 1 injuries and accidents, 2 other hazards
};
