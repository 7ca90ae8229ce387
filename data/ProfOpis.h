#pragma once

#include "data/Tablica.h"

#include <QString>

// One description of a job profile (ProfOpis_<firm>.db).
class TProfOpis {
public:
    int Id_ProfOpis = 0;
    int Id_profil = 0;
    QString Opis_Lokal;
    QString Czynnosc_Przed;
    QString Czynnosc_WTrakcie;
    QString Czynnosc_Zakoncz;
};

using TSetOfProfOpis = TTablica<TProfOpis>;
