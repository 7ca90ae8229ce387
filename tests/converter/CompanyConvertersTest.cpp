/*
 * Runs single company converters on hand-made old tables and checks how they treat links whose
 * target is unknown. The id maps that earlier steps of a full run would leave are set by hand or
 * come from the converter itself. A nonconformity keeps its row and loses the link, while a card
 * or measurement without its parent is dropped whole.
 */
#include "tests/converter/ConversionFixture.h"

namespace {

using CompanyConverters = ConversionFixture;

std::unique_ptr<TIdMap> idMap(std::initializer_list<std::pair<QString, int>> entries)
{
    auto map = std::make_unique<TIdMap>();
    for (const auto& [oldId, newId] : entries)
        map->insert(oldId, newId);
    return map;
}

// A nonconformity without a template, hazard, profile or person links nothing; only an id
// that names a row the conversion does not know is an error.
TEST_F(CompanyConverters, NonconformityLinksOf0AreNoMissingRows)
{
    // New ids differ from the old ones for hazards, so a link copied unmapped would show: Id_gzagr
    // 3 becomes 30 through the catalogue map, and Id_zagr 1 becomes 10 through the company's.
    conversion->CatalogueHazardMap = idMap({{"3", 30}});
    conversion->HazardMap = idMap({{"1", 10}});
    conversion->ProfileMap = idMap({{"1", 1}});
    conversion->EmployeeMap = idMap({{"1", 1}});
    old->create("Dzkor_1.db", 15, 1);
    old->row("Dzkor_1.db", {{"Id_zagr", 0}, {"Id_gzagr", 0}, {"Id_profil", 0}, {"Opis1", QString("bez powiązań")}});
    old->row("Dzkor_1.db", {{"Id_zagr", 1}, {"Id_gzagr", 3}, {"Id_profil", 1}, {"Id_osoba1", 1}});
    // None of these ids is in its map: the row stays with four zeros and adds four error lines.
    old->row("Dzkor_1.db", {{"Id_zagr", 7}, {"Id_gzagr", 8}, {"Id_profil", 9}, {"Id_osoba1", 5}});
    int oldId = 1;
    int newId = 1;
    conversion->DzKorKonwert(oldId, newId);
    EXPECT_EQ(written("Dzkor_1.db", {"Id_zagr", "Id_gzagr", "Id_profil", "Id_osoba1"}),
              QStringList({"0|0|0|0", "10|30|1|1", "0|0|0|0"}));
    EXPECT_EQ(errorLines(),
              QStringList({"Błąd: Nie znaleziono Id_gzagr = 8", "Błąd: Nie znaleziono Id_zagr = 7",
                           "Błąd: Nie znaleziono Id_profil = 9", "Błąd: Nie znaleziono Id_osoba1 = 5"}));
}

// A card of an entry that is gone cannot be converted, nor its measurements; each says so.
TEST_F(CompanyConverters, RegisterRowsWithoutTheirParentAreDroppedWithALine)
{
    conversion->ProfileMap = idMap({{"1", 1}});
    old->create("Rejestr_1.db", 19, 1);
    old->row("Rejestr_1.db", {{"Id_profil", 1}});
    old->create("Karta_1.db", 22, 1);
    old->row("Karta_1.db", {{"Id_Rejestr", 1}, {"Kod", QString("K1")}});
    // No register entry 9 exists, so this card, old id 2, is dropped.
    old->row("Karta_1.db", {{"Id_Rejestr", 9}, {"Kod", QString("sierota")}});
    old->create("Pomiar_1.db", 23, 1);
    old->row("Pomiar_1.db", {{"Id_Karta", 1}, {"Wynik_Pom", QString("80 dB")}});
    // Card 2 is present in the old table but was not converted. The measurement must be judged by
    // the converted cards, or it would point to a card that is gone.
    old->row("Pomiar_1.db", {{"Id_Karta", 2}, {"Wynik_Pom", QString("porzucony")}});
    int oldId = 1;
    int newId = 1;
    conversion->RejestrKonwert(oldId, newId);
    EXPECT_EQ(written("Karta_1.db", {"Kod"}), QStringList({"K1"}));
    EXPECT_EQ(written("Pomiar_1.db", {"Wynik_Pom"}), QStringList({"80 dB"}));
    EXPECT_EQ(errorLines(),
              QStringList({"Błąd: Pominięto rekord Id_Karta = 2 tabeli Karta_1.db, nie znaleziono Id_Rejestr = 9",
                           "Błąd: Pominięto rekord Id_Pomiar = 2 tabeli Pomiar_1.db, nie znaleziono Id_Karta = 2"}));
}

} // namespace
