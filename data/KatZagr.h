#pragma once

#include "data/Tablica.h"

#include <QString>

// A link of a template hazard to a hazard category (KatZagrZagr.db).
class TKatZagrZagr {
public:
    void Assign(const TKatZagrZagr& other) { *this = other; }

    int Id_KatZagrZagr = 0;
    int Id_Zagr = 0;
    int Id_KatZagr = 0;
};

using TSetOfKatZagrZagr = TTablica<TKatZagrZagr>;

// A hazard category (KatZagr.db) with its owned links.
class TKatZagr {
public:
    TKatZagr() = default;
    TKatZagr(const TKatZagr& other) { Assign(other); }
    TKatZagr& operator=(const TKatZagr& other)
    {
        Assign(other);
        return *this;
    }
    ~TKatZagr();
    void Assign(const TKatZagr& other);

    int Id_KatZagr = 0;
    QString Nazwa;
    TSetOfKatZagrZagr* Zagrozenia = nullptr;
};

using TSetOfKatZagr = TTablica<TKatZagr>;
