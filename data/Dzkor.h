#pragma once

#include <QString>

// One corrective action (a nonconformity with its remedy) of a hazard. Texts are kept to the
// widths the records allow: longer ones are cut.
class TDzkor {
public:
    static constexpr int TekstWidth = 127;
    static constexpr int PrzyczynaWidth = 63;
    static constexpr int OpisDzialaniaWidth = 509;
    static constexpr int OsobaWidth = 254;

    int Id_dzkor = 0;
    int Id_zagr = 0;
    int Id_gzagr = 0;
    int Id_profil = 0;
    QString Tekst;
    int TypNiezgodnosci = 0;
    double Data = 0.0;
    double Doruza1 = 0.0;
    double Doruza2 = 0.0;
    QString Przyczyna;
    QString OpisDzialania;
    int Id_osoba1 = 0;
    int Id_osoba2 = 0;
    int Id_osoba3 = 0;
    QString Osoba1;
    QString Osoba2;
    QString Osoba3;
    double Termin = 0.0;
    double Realizacja = 0.0;
    double Weryfikacja = 0.0;
    double Budzet = 0.0;
    double Koszt = 0.0;
    int Stan = 0; // 0 unchanged, 2 new, 3 changed, 4 deleted

    // Cuts every text to its width.
    void CutTexts();
};

// The corrective actions of a hazard in one block grown ten records at a time.
class TSetOfDzkor {
public:
    TSetOfDzkor() = default;
    explicit TSetOfDzkor(int count);
    TSetOfDzkor(const TSetOfDzkor& other) { Assign(other); }
    TSetOfDzkor& operator=(const TSetOfDzkor& other)
    {
        Assign(other);
        return *this;
    }
    ~TSetOfDzkor();

    TDzkor* Block = nullptr;
    int Capacity = 0;
    TDzkor* Items = nullptr; // equal to Block
    int Count = 0;

    bool Add(const TDzkor* record);
    void Clear();
    void Assign(const TSetOfDzkor& other);
};

// One entry of the list of unacceptable risks of the nonconformity register.
class TDzInfo {
public:
    static constexpr int NazwaZagrozeniaWidth = 254;
    static constexpr int NazwaMopWidth = 127;
    static constexpr int OpisPzpWidth = 127;
    static constexpr int NazwaProfiluWidth = 128;

    int Id_dzkor = 0;
    int Id_mop = 0;
    int Id_pzp = 0;
    int Id_profil = 0;
    int Id_zagr = 0;
    QString NazwaZagrozenia;
    QString NazwaMop;
    QString OpisPzp;
    QString NazwaProfilu;

    void CutTexts();
};
