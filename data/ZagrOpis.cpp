/*
 * Copies documents and their hazard links field by field; a copied link shares the same Dokument,
 * which neither link owns.
 */
#include "data/ZagrOpis.h"

void TZagrOpis::Assign(const TZagrOpis& other)
{
    Id_ZagrOpis = other.Id_ZagrOpis;
    Kind = other.Kind;
    Nazwa = other.Nazwa;
    FileName = other.FileName;
}

void TZagrOpisZagr::Assign(const TZagrOpisZagr& other)
{
    Id_ZagrOpisZagr = other.Id_ZagrOpisZagr;
    Id_ZagrOpis = other.Id_ZagrOpis;
    Id_Zagr = other.Id_Zagr;
    Dokument = other.Dokument;
}
