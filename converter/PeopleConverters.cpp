// Employees with their tasks, the assessments made and the nonconformities of a company.
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/RowCopy.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/DzkorSession.h"
#include "data/OcenaLabelSession.h"
#include "data/OcenaSession.h"
#include "data/OcenyPlanSession.h"
#include "data/PracownikSession.h"
#include "data/ZadaniaSession.h"

namespace {

const QString kNewAlias = QStringLiteral("RiskScore");

} // namespace

void TKonwersja::PracownikKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("Pracownik"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TPracownikSession session(newId);
    NewTable target(session, QStringLiteral("PracownikKonwert: Brak dostępu do baz"));
    // An old table without the personal columns reads them as 0 and empty texts.
    CopyRows(*this, old, target,
             {{QStringLiteral("Imie"), ColumnRule::Text}, {QStringLiteral("Nazwisko"), ColumnRule::Text},
              {QStringLiteral("Plec"), ColumnRule::Integer}, {QStringLiteral("Woj"), ColumnRule::Integer},
              {QStringLiteral("DataUr"), ColumnRule::Real}, {QStringLiteral("DataZatr"), ColumnRule::Real},
              {QStringLiteral("DataStan"), ColumnRule::Real}, {QStringLiteral("MiejsceUr"), ColumnRule::Text},
              {QStringLiteral("MiejsceZam"), ColumnRule::Text}, {QStringLiteral("KodPoczt"), ColumnRule::Text},
              {QStringLiteral("Ulica"), ColumnRule::Text}, {QStringLiteral("Dom"), ColumnRule::Text},
              {QStringLiteral("Lokal"), ColumnRule::Text},
              linkRule(QStringLiteral("Id_profil"), ProfileMap.get(), QStringLiteral("Błąd: Nie można odszukać profilu Id = "))},
             QStringLiteral("Id_prac"), EmployeeMap.get());
    target.commit(*this);
}

void TKonwersja::OcenaKonwert(int& oldId, int& newId)
{
    m_assessmentMap.clear();
    OldTable old(SourceDir, CompanyTable(QStringLiteral("Ocena"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TOcenaSession session(newId);
    NewTable target(session, QStringLiteral("OcenaKonwert: Brak dostępu do baz"));
    const bool location = old.has(QStringLiteral("Wydzial"));
    CopyRows(*this, old, target,
             {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()), {QStringLiteral("Data"), ColumnRule::Real},
              {QStringLiteral("Opis"), ColumnRule::Text}, {QStringLiteral("Wydzial"), ColumnRule::Text},
              {QStringLiteral("Hala"), ColumnRule::Text}, {QStringLiteral("Maszyna"), ColumnRule::Text}},
             QStringLiteral("Id_oceny"), &m_assessmentMap, [location](OldTable& row, NewTable& t) {
                 const double date = location ? row.real(QStringLiteral("Data")) : 0.0;
                 t.field(QStringLiteral("DataOd"))->SetAsFloat(date);
                 t.field(QStringLiteral("DataDo"))->SetAsFloat(date);
             });
    target.commit(*this);
    OcenaLabelKonwert(oldId, newId);
    OcenyPlanKonwert(oldId, newId);
}

void TKonwersja::OcenaLabelKonwert(int oldId, int newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("OcenaLabel"), oldId));
    if (!old.exists())
        return;
    StorePair pair(kNewAlias, StagingDir);
    TOcenaLabelSession session(newId, false);
    NewTable target(session, QStringLiteral("OcenaKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {linkRule(QStringLiteral("Id_oceny"), &m_assessmentMap), {QStringLiteral("Wydzial"), ColumnRule::Text},
              {QStringLiteral("Hala"), ColumnRule::Text}, {QStringLiteral("Maszyna"), ColumnRule::Text}},
             QStringLiteral("Id_OcenaLabel"), nullptr);
    target.commit(*this);
}

void TKonwersja::OcenyPlanKonwert(int oldId, int newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("OcenyPlan"), oldId));
    if (!old.exists())
        return;
    StorePair pair(kNewAlias, StagingDir);
    TOcenyPlanSession session(newId);
    NewTable target(session, QStringLiteral("OcenaKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()), {QStringLiteral("Value"), ColumnRule::Real},
              {QStringLiteral("Type"), ColumnRule::Integer}},
             QStringLiteral("Id_OcenyPlan"), nullptr);
    target.commit(*this);
}

QList<ColumnRule> TKonwersja::DzkorRules(const TIdMap* hazards) const
{
    const auto person = [this](const QString& column) {
        return ColumnRule{column, ColumnRule::Person, EmployeeMap.get(), QStringLiteral("Błąd: Nie znaleziono ") + column + QStringLiteral(" = ")};
    };
    return {linkRule(QStringLiteral("Id_gzagr"), CatalogueHazardMap.get()), linkRule(QStringLiteral("Id_zagr"), hazards),
            linkRule(QStringLiteral("Id_profil"), ProfileMap.get()), {QStringLiteral("TypNiezgodnosci"), ColumnRule::Integer},
            person(QStringLiteral("Id_osoba1")), person(QStringLiteral("Id_osoba2")), person(QStringLiteral("Id_osoba3")),
            {QStringLiteral("Data"), ColumnRule::Real}, {QStringLiteral("Doruza1"), ColumnRule::Real},
            {QStringLiteral("Doruza2"), ColumnRule::Real}, {QStringLiteral("Termin"), ColumnRule::Real},
            {QStringLiteral("Realizacja"), ColumnRule::Real}, {QStringLiteral("Weryfikacja"), ColumnRule::Real},
            {QStringLiteral("Budzet"), ColumnRule::Real}, {QStringLiteral("Koszt"), ColumnRule::Real},
            {QStringLiteral("Przyczyna"), ColumnRule::Text}, {QStringLiteral("Opis1"), ColumnRule::Text},
            {QStringLiteral("Opis2"), ColumnRule::Text}};
}

void TKonwersja::DzKorKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("Dzkor"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TDzkorSession session(newId, false);
    NewTable target(session, QStringLiteral("DzKorKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target, DzkorRules(HazardMap.get()), QStringLiteral("Id_dzkor"), nullptr);
    target.commit(*this);
}

void TKonwersja::ZadaniaKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("Zadania"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TZadaniaSession session(newId);
    NewTable target(session, QStringLiteral("ZadaniaKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {linkRule(QStringLiteral("Id_prac"), EmployeeMap.get()), {QStringLiteral("Kod"), ColumnRule::Text},
              {QStringLiteral("Nazwa"), ColumnRule::Text}, {QStringLiteral("Uwagi"), ColumnRule::Text},
              {QStringLiteral("Data"), ColumnRule::Real}, {QStringLiteral("Okres"), ColumnRule::Integer},
              {QStringLiteral("Status"), ColumnRule::Integer}, {QStringLiteral("TypZadania"), ColumnRule::Integer}},
             QStringLiteral("Id_zad"), nullptr);
    target.commit(*this);
}
