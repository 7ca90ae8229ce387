#pragma once

#include "data/Tablica.h"

#include <QString>

// Figures of one year of an employment record.
class TZatrudRok {
public:
    void Assign(const TZatrudRok& other) { *this = other; }

    int Id_ZatrudRok = 0;
    int Id_Zatr = 0;
    int Rok = 0;
    int Zatr_Ogol = 0;
    int Zatr_Kobiet = 0;
    int Zatr_Mlodych = 0;
    int Zatr_Nocna = 0;
    int Liczba_Narazonych = 0;
    int Liczba_Uciazliwa = 0;
};

// One measurement of a card.
class TPomiar {
public:
    void Assign(const TPomiar& other) { *this = other; }

    int Id_Pomiar = 0;
    int Id_Karta = 0;
    QString Data_Pom;
    QString Miejsce;
    QString Kto_wykonal;
    QString Metoda_Pom_PN;
    QString Wynik_Pom;
    QString Inter_wyniku;
};

using TSetOfZatrudRok = TTablica<TZatrudRok>;
using TSetOfPomiar = TTablica<TPomiar>;

// One employment record; a new one holds four empty years, as the employment window edits them.
class TZatrudnienie {
public:
    TZatrudnienie();
    explicit TZatrudnienie(WithoutChildren) {}
    TZatrudnienie(const TZatrudnienie& other);
    TZatrudnienie& operator=(const TZatrudnienie& other);
    ~TZatrudnienie();
    void Assign(const TZatrudnienie& other);
    QString YearsText() const;

    int Id_Zatr = 0;
    int Id_Rejestr = 0;
    TSetOfZatrudRok* Lata = nullptr;
};

// One measurement card; a new one holds four empty measurements.
class TKarta {
public:
    TKarta();
    explicit TKarta(WithoutChildren) {}
    TKarta(const TKarta& other);
    TKarta& operator=(const TKarta& other);
    ~TKarta();
    void Assign(const TKarta& other);

    int Id_Karta = 0;
    int Id_Rejestr = 0;
    QString Kod;
    int KartaTyp = 0;
    TSetOfPomiar* Pomiary = nullptr;
};

using TSetOfZatrudnienie = TTablica<TZatrudnienie>;
using TSetOfKarta = TTablica<TKarta>;

// One workstation of the register of harmful-factor measurements.
class TRejestr {
public:
    TRejestr() = default;
    TRejestr(const TRejestr& other) { Assign(other); }
    TRejestr& operator=(const TRejestr& other)
    {
        Assign(other);
        return *this;
    }
    ~TRejestr();
    void Assign(const TRejestr& other);

    int Id_Rejestr = 0;
    int Id_profil = 0;
    QString Stanowisko;
    QString Nr_Karty;
    QString Regon;
    QString Lokalizacja;
    QString Charakterystyka;
    double Data_Zaloz = 0.0;
    TSetOfZatrudnienie* Zatrudnienia = nullptr;
    TSetOfKarta* Karty = nullptr;
};

using TSetOfRejestr = TTablica<TRejestr>;
