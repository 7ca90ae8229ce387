// The register of measurements: entries, their cards with measurements and their employment.
#include "converter/RowCopy.h"
#include "data/KartaSession.h"
#include "data/PomiarSession.h"
#include "data/RejestrSession.h"
#include "data/ZatrudRokSession.h"
#include "data/ZatrudnienieSession.h"

namespace {

// The rule needs no text for a missing row: droppedRowLine builds that line from the column and
// the key.
ColumnRule parentRule(const QString& column, const TIdMap* map)
{
    return {column, ColumnRule::Parent, map};
}

} // namespace

// Copies the register and then the tables below it, down two branches: cards with their
// measurements, and employment with its years. Each level fills a map of old and new ids for the
// next, so parents go before children. ProfileMap must be filled already.
void TKonwersja::RejestrKonwert(int& oldId, int& newId)
{
    // A local map, so the ids of one company cannot mix with the next one's; it lives until both
    // branches below have returned, as their rules point to it.
    TIdMap registers;
    ConvertTable<TRejestrSession>(*this,
                                  {CompanyTable(QStringLiteral("Rejestr"), oldId), QStringLiteral("RejestrKonwert"),
                                   QStringLiteral("Id_Rejestr"), &registers},
                                  {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()),
                                   {QStringLiteral("Stanowisko"), ColumnRule::Text},
                                   {QStringLiteral("Nr_Karty"), ColumnRule::Text},
                                   {QStringLiteral("Regon"), ColumnRule::Text},
                                   {QStringLiteral("Lokalizacja"), ColumnRule::Text},
                                   {QStringLiteral("Charakterystyka"), ColumnRule::Text},
                                   {QStringLiteral("Data_Zaloz"), ColumnRule::Real}},
                                  {}, newId, false);
    KartaKonwert(oldId, newId, &registers);
    ZatrudnienieKonwert(oldId, newId, &registers);
}

// If register entry 8 became 3, a card with Id_Rejestr 8 is stored with 3. A card whose entry is
// not in the map is reported and dropped, and as it never enters cards, its measurements are
// dropped as well.
void TKonwersja::KartaKonwert(int oldId, int newId, const TIdMap* registers)
{
    if (!registers)
        return;
    TIdMap cards;
    ConvertTable<TKartaSession>(*this,
                                {CompanyTable(QStringLiteral("Karta"), oldId), QStringLiteral("KartaKonwert"),
                                 QStringLiteral("Id_Karta"), &cards},
                                {parentRule(QStringLiteral("Id_Rejestr"), registers),
                                 {QStringLiteral("Kod"), ColumnRule::Text},
                                 {QStringLiteral("KartaTyp"), ColumnRule::Integer}},
                                {}, newId, false);
    KartaPomiarKonwert(oldId, newId, &cards);
}

void TKonwersja::KartaPomiarKonwert(int oldId, int newId, const TIdMap* cards)
{
    // Without a parent map every measurement would count as an orphan and be reported, so the
    // table is left alone instead.
    if (!cards)
        return;
    // Data_Pom is copied as text, unlike Data_Zaloz of the register, which is a real number.
    ConvertTable<TPomiarSession>(*this,
                                 {CompanyTable(QStringLiteral("Pomiar"), oldId), QStringLiteral("KartaPomiarKonwert"),
                                  QStringLiteral("Id_Pomiar")},
                                 {parentRule(QStringLiteral("Id_Karta"), cards),
                                  {QStringLiteral("Data_Pom"), ColumnRule::Text},
                                  {QStringLiteral("Miejsce"), ColumnRule::Text},
                                  {QStringLiteral("Kto_wykonal"), ColumnRule::Text},
                                  {QStringLiteral("Metoda_Pom_PN"), ColumnRule::Text},
                                  {QStringLiteral("Wynik_Pom"), ColumnRule::Text},
                                  {QStringLiteral("Inter_wyniku"), ColumnRule::Text}},
                                 {}, newId);
}

// These rows carry nothing but their link to the register entry. They are copied for their new
// ids, which the yearly figures need as Id_Zatr.
void TKonwersja::ZatrudnienieKonwert(int oldId, int newId, const TIdMap* registers)
{
    if (!registers)
        return;
    TIdMap employment;
    ConvertTable<TZatrudnienieSession>(*this,
                                       {CompanyTable(QStringLiteral("Zatrudnienie"), oldId),
                                        QStringLiteral("ZatrudnienieKonwert"), QStringLiteral("Id_Zatr"), &employment},
                                       {parentRule(QStringLiteral("Id_Rejestr"), registers)}, {}, newId, false);
    ZatrudRokKonwert(oldId, newId, &employment);
}

// Last level of the employment branch: no key map is given, as nothing in the register hangs below
// these rows. A year whose Id_Zatr was dropped above is dropped too.
void TKonwersja::ZatrudRokKonwert(int oldId, int newId, const TIdMap* employment)
{
    if (!employment)
        return;
    // The parent rule and seven whole-number columns; a column the old table lacks is written as
    // 0.
    QList<ColumnRule> rules{parentRule(QStringLiteral("Id_Zatr"), employment)};
    for (const char* column :
         {"Rok", "Zatr_Ogol", "Zatr_Kobiet", "Zatr_Mlodych", "Zatr_Nocna", "Liczba_Narazonych", "Liczba_Uciazliwa"})
        rules << ColumnRule{QString::fromLatin1(column), ColumnRule::Integer};
    ConvertTable<TZatrudRokSession>(*this,
                                    {CompanyTable(QStringLiteral("ZatrudRok"), oldId),
                                     QStringLiteral("ZatrudRokKonwert"), QStringLiteral("Id_ZatrudRok")},
                                    rules, {}, newId);
}
