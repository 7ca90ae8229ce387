#pragma once

#include "data/Tablica.h"

#include <QString>

// A document that describes hazards (ZagrOpis.db): Kind 1 hazard description,
// 2 characteristics of a chemical substance or mixture.
class TZagrOpis {
public:
    void Assign(const TZagrOpis& other) { *this = other; }

    int Id_ZagrOpis = 0;
    int Kind = 0;
    QString Nazwa;
    QString FileName;
};

// A link of a document to a template hazard (ZagrOpisZagr.db). Dokument is not owned:
// it lets a window link a document that is not stored yet.
class TZagrOpisZagr {
public:
    void Assign(const TZagrOpisZagr& other) { *this = other; }

    int Id_ZagrOpisZagr = 0;
    int Id_ZagrOpis = 0;
    int Id_Zagr = 0;
    TZagrOpis* Dokument = nullptr;
};

using TZagrOpis_Tab = TTablica<TZagrOpis>;
using TZagrOpisZagr_Tab = TTablica<TZagrOpisZagr>;
