// Employees with their tasks, the assessments made and the nonconformities of a company.
#include "converter/RowCopy.h"
#include "data/DzkorSession.h"
#include "data/OcenaLabelSession.h"
#include "data/OcenaSession.h"
#include "data/OcenyPlanSession.h"
#include "data/PracownikSession.h"
#include "data/ZadaniaSession.h"

// Employees must be copied after ProfKonwert, because Id_profil is translated through ProfileMap.
// Their own old and new ids go to EmployeeMap, which the tasks and the three person columns of the
// nonconformities use, so this runs before ZadaniaKonwert and DzKorKonwert. The id in oldId picks
// the source table: 3 reads Pracownik_3.db.
void TKonwersja::PracownikKonwert(int& oldId, int& newId)
{
    // An old table without the personal columns reads them as 0 and empty texts.
    ConvertTable<TPracownikSession>(*this,
                                    {CompanyTable(QStringLiteral("Pracownik"), oldId),
                                     QStringLiteral("PracownikKonwert"), QStringLiteral("Id_prac"), EmployeeMap.get()},
                                    {{QStringLiteral("Imie"), ColumnRule::Text},
                                     {QStringLiteral("Nazwisko"), ColumnRule::Text},
                                     {QStringLiteral("Plec"), ColumnRule::Integer},
                                     {QStringLiteral("Woj"), ColumnRule::Integer},
                                     {QStringLiteral("DataUr"), ColumnRule::Real},
                                     {QStringLiteral("DataZatr"), ColumnRule::Real},
                                     {QStringLiteral("DataStan"), ColumnRule::Real},
                                     {QStringLiteral("MiejsceUr"), ColumnRule::Text},
                                     {QStringLiteral("MiejsceZam"), ColumnRule::Text},
                                     {QStringLiteral("KodPoczt"), ColumnRule::Text},
                                     {QStringLiteral("Ulica"), ColumnRule::Text},
                                     {QStringLiteral("Dom"), ColumnRule::Text},
                                     {QStringLiteral("Lokal"), ColumnRule::Text},
                                     linkRule(QStringLiteral("Id_profil"), ProfileMap.get(),
                                              QStringLiteral("Błąd: Nie można odszukać profilu Id = "))},
                                    {}, newId);
}

// Copies three tables in an order that matters: the assessments first, as they fill
// m_assessmentMap, then the labels that link to them through it. The plan depends on ProfileMap
// alone. All three copies go under the converter name OcenaKonwert, so the table name is what
// tells them apart.
void TKonwersja::OcenaKonwert(int& oldId, int& newId)
{
    // Old ids are counted per company table, so assessment 5 of one company is not assessment 5 of
    // the next. Without the clearing, a label could link to a row of the company converted before.
    m_assessmentMap.clear();
    // With the location columns both dates are the assessment's own; without them 0.
    const auto dates = [](OldTable& row, NewTable& t) {
        // The presence of the column Wydzial decides, not its content, so an empty text there
        // still takes the date. With Data = 45000.0 the row gets 45000.0 in DataOd and DataDo;
        // without the column both get 0.0, while Data itself is still copied by its rule below.
        const double date = row.has(QStringLiteral("Wydzial")) ? row.real(QStringLiteral("Data")) : 0.0;
        t.field(QStringLiteral("DataOd"))->SetAsFloat(date);
        t.field(QStringLiteral("DataDo"))->SetAsFloat(date);
    };
    ConvertTable<TOcenaSession>(*this,
                                {CompanyTable(QStringLiteral("Ocena"), oldId), QStringLiteral("OcenaKonwert"),
                                 QStringLiteral("Id_oceny"), &m_assessmentMap},
                                {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()),
                                 {QStringLiteral("Data"), ColumnRule::Real},
                                 {QStringLiteral("Opis"), ColumnRule::Text},
                                 {QStringLiteral("Wydzial"), ColumnRule::Text},
                                 {QStringLiteral("Hala"), ColumnRule::Text},
                                 {QStringLiteral("Maszyna"), ColumnRule::Text}},
                                dates, newId);
    // Id_oceny is a Link and not a Parent, so a label whose assessment is not in the map is left
    // to MapLink instead of being dropped by missingParent.
    ConvertTable<TOcenaLabelSession>(*this,
                                     {CompanyTable(QStringLiteral("OcenaLabel"), oldId), QStringLiteral("OcenaKonwert"),
                                      QStringLiteral("Id_OcenaLabel"), nullptr, true},
                                     {linkRule(QStringLiteral("Id_oceny"), &m_assessmentMap),
                                      {QStringLiteral("Wydzial"), ColumnRule::Text},
                                      {QStringLiteral("Hala"), ColumnRule::Text},
                                      {QStringLiteral("Maszyna"), ColumnRule::Text}},
                                     {}, newId, false);
    // The null map means that no old and new ids are kept for Id_OcenyPlan. The profile link needs
    // ProfileMap to be filled.
    ConvertTable<TOcenyPlanSession>(*this,
                                    {CompanyTable(QStringLiteral("OcenyPlan"), oldId), QStringLiteral("OcenaKonwert"),
                                     QStringLiteral("Id_OcenyPlan"), nullptr, true},
                                    {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()),
                                     {QStringLiteral("Value"), ColumnRule::Real},
                                     {QStringLiteral("Type"), ColumnRule::Integer}},
                                    {}, newId);
}

// The hazard map is a parameter, so the caller chooses where Id_zagr is looked up; the other maps
// are the conversion's own. The rules hold plain pointers to the maps, which must therefore
// outlive the copy that uses the list.
QList<ColumnRule> TKonwersja::DzkorRules(const TIdMap* hazards) const
{
    // An entry without a template, hazard, profile or person links nothing: 0 is no missing row.
    const auto optional = [](const QString& column, const TIdMap* map) {
        // An Id_zagr of 0, or a missing column, is written as 0 without a lookup. An Id_zagr of 12
        // is looked up under "12", and MapLink gets the text "Błąd: Nie znaleziono Id_zagr = " for
        // the case that it is not found.
        return ColumnRule{column, ColumnRule::OptionalLink, map,
                          QStringLiteral("Błąd: Nie znaleziono ") + column + QStringLiteral(" = ")};
    };
    // The three person columns share one map, so the same old employee gets the same new id in
    // whichever of them he stands.
    const TIdMap* employees = EmployeeMap.get();
    return {optional(QStringLiteral("Id_gzagr"), CatalogueHazardMap.get()),
            optional(QStringLiteral("Id_zagr"), hazards),
            optional(QStringLiteral("Id_profil"), ProfileMap.get()),
            {QStringLiteral("TypNiezgodnosci"), ColumnRule::Integer},
            optional(QStringLiteral("Id_osoba1"), employees),
            optional(QStringLiteral("Id_osoba2"), employees),
            optional(QStringLiteral("Id_osoba3"), employees),
            {QStringLiteral("Data"), ColumnRule::Real},
            {QStringLiteral("Doruza1"), ColumnRule::Real},
            {QStringLiteral("Doruza2"), ColumnRule::Real},
            {QStringLiteral("Termin"), ColumnRule::Real},
            {QStringLiteral("Realizacja"), ColumnRule::Real},
            {QStringLiteral("Weryfikacja"), ColumnRule::Real},
            {QStringLiteral("Budzet"), ColumnRule::Real},
            {QStringLiteral("Koszt"), ColumnRule::Real},
            {QStringLiteral("Przyczyna"), ColumnRule::Text},
            {QStringLiteral("Opis1"), ColumnRule::Text},
            {QStringLiteral("Opis2"), ColumnRule::Text}};
}

// Runs after the catalogue hazards, hazards, profiles and employees, since the rules translate ids
// through all four maps. No key map is given, so the new ids of these rows are not kept for later
// links.
void TKonwersja::DzKorKonwert(int& oldId, int& newId)
{
    ConvertTable<TDzkorSession>(
        *this,
        {CompanyTable(QStringLiteral("Dzkor"), oldId), QStringLiteral("DzKorKonwert"), QStringLiteral("Id_dzkor")},
        DzkorRules(HazardMap.get()), {}, newId, false);
}

// Runs after PracownikKonwert, which fills EmployeeMap. A task whose Id_prac is not in that map
// goes to MapLink with the default text of linkRule, "Błąd: Nie znaleziono Id_prac = ".
void TKonwersja::ZadaniaKonwert(int& oldId, int& newId)
{
    ConvertTable<TZadaniaSession>(
        *this,
        {CompanyTable(QStringLiteral("Zadania"), oldId), QStringLiteral("ZadaniaKonwert"), QStringLiteral("Id_zad")},
        {linkRule(QStringLiteral("Id_prac"), EmployeeMap.get()),
         {QStringLiteral("Kod"), ColumnRule::Text},
         {QStringLiteral("Nazwa"), ColumnRule::Text},
         {QStringLiteral("Uwagi"), ColumnRule::Text},
         {QStringLiteral("Data"), ColumnRule::Real},
         {QStringLiteral("Okres"), ColumnRule::Integer},
         {QStringLiteral("Status"), ColumnRule::Integer},
         {QStringLiteral("TypZadania"), ColumnRule::Integer}},
        {}, newId);
}
