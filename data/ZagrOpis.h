#pragma once

#include "data/Tablica.h"

#include <QString>

// A document that describes hazards (ZagrOpis.db): Kind 1 hazard description,
// 2 characteristics of a chemical substance or mixture.
class TZagrOpis {
public:
    TZagrOpis() = default;
    TZagrOpis(const TZagrOpis& other) { Assign(other); }
    TZagrOpis& operator=(const TZagrOpis& other)
    {
        Assign(other);
        return *this;
    }
    void Assign(const TZagrOpis& other);

    int Id_ZagrOpis = 0;
    int Kind = 0;
    QString Nazwa;
    QString FileName;
};

// A link of a document to a template hazard (ZagrOpisZagr.db). Dokument is not owned:
// it lets a window link a document that is not stored yet.
class TZagrOpisZagr {
public:
    TZagrOpisZagr() = default;
    TZagrOpisZagr(const TZagrOpisZagr& other) { Assign(other); }
    TZagrOpisZagr& operator=(const TZagrOpisZagr& other)
    {
        Assign(other);
        return *this;
    }
    void Assign(const TZagrOpisZagr& other);

    int Id_ZagrOpisZagr = 0;
    int Id_ZagrOpis = 0;
    int Id_Zagr = 0;
    TZagrOpis* Dokument = nullptr;
};

using TZagrOpis_Tab = TTablica<TZagrOpis>;
using TZagrOpisZagr_Tab = TTablica<TZagrOpisZagr>;
