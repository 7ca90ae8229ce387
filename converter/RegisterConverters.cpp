// The register of measurements: entries, their cards with measurements and their employment.
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/RowCopy.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/KartaSession.h"
#include "data/PomiarSession.h"
#include "data/RejestrSession.h"
#include "data/ZatrudRokSession.h"
#include "data/ZatrudnienieSession.h"

namespace {

const QString kNewAlias = QStringLiteral("RiskScore");

ColumnRule parentRule(const QString& column, const TIdMap* map)
{
    return {column, ColumnRule::Parent, map, QString()};
}

} // namespace

void TKonwersja::RejestrKonwert(int& oldId, int& newId)
{
    TIdMap registers;
    {
        OldTable old(SourceDir, CompanyTable(QStringLiteral("Rejestr"), oldId));
        StorePair pair(kNewAlias, StagingDir);
        TRejestrSession session(newId, false);
        NewTable target(session, QStringLiteral("RejestrKonwert: Brak dostępu do baz"));
        CopyRows(*this, old, target,
                 {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()), {QStringLiteral("Stanowisko"), ColumnRule::Text},
                  {QStringLiteral("Nr_Karty"), ColumnRule::Text}, {QStringLiteral("Regon"), ColumnRule::Text},
                  {QStringLiteral("Lokalizacja"), ColumnRule::Text}, {QStringLiteral("Charakterystyka"), ColumnRule::Text},
                  {QStringLiteral("Data_Zaloz"), ColumnRule::Real}},
                 QStringLiteral("Id_Rejestr"), &registers);
        target.commit(*this);
    }
    KartaKonwert(oldId, newId, &registers);
    ZatrudnienieKonwert(oldId, newId, &registers);
}

void TKonwersja::KartaKonwert(int oldId, int newId, const TIdMap* registers)
{
    if (!registers)
        return;
    TIdMap cards;
    {
        OldTable old(SourceDir, CompanyTable(QStringLiteral("Karta"), oldId));
        StorePair pair(kNewAlias, StagingDir);
        TKartaSession session(newId, false);
        NewTable target(session, QStringLiteral("KartaKonwert: Brak dostępu do baz"));
        CopyRows(*this, old, target,
                 {parentRule(QStringLiteral("Id_Rejestr"), registers), {QStringLiteral("Kod"), ColumnRule::Text},
                  {QStringLiteral("KartaTyp"), ColumnRule::Integer}},
                 QStringLiteral("Id_Karta"), &cards);
        target.commit(*this);
    }
    KartaPomiarKonwert(oldId, newId, &cards);
}

void TKonwersja::KartaPomiarKonwert(int oldId, int newId, const TIdMap* cards)
{
    if (!cards)
        return;
    OldTable old(SourceDir, CompanyTable(QStringLiteral("Pomiar"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TPomiarSession session(newId);
    NewTable target(session, QStringLiteral("KartaPomiarKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {parentRule(QStringLiteral("Id_Karta"), cards), {QStringLiteral("Data_Pom"), ColumnRule::Text},
              {QStringLiteral("Miejsce"), ColumnRule::Text}, {QStringLiteral("Kto_wykonal"), ColumnRule::Text},
              {QStringLiteral("Metoda_Pom_PN"), ColumnRule::Text}, {QStringLiteral("Wynik_Pom"), ColumnRule::Text},
              {QStringLiteral("Inter_wyniku"), ColumnRule::Text}},
             QStringLiteral("Id_Pomiar"), nullptr);
    target.commit(*this);
}

void TKonwersja::ZatrudnienieKonwert(int oldId, int newId, const TIdMap* registers)
{
    if (!registers)
        return;
    TIdMap employment;
    {
        OldTable old(SourceDir, CompanyTable(QStringLiteral("Zatrudnienie"), oldId));
        StorePair pair(kNewAlias, StagingDir);
        TZatrudnienieSession session(newId, false);
        NewTable target(session, QStringLiteral("ZatrudnienieKonwert: Brak dostępu do baz"));
        CopyRows(*this, old, target, {parentRule(QStringLiteral("Id_Rejestr"), registers)}, QStringLiteral("Id_Zatr"),
                 &employment);
        target.commit(*this);
    }
    ZatrudRokKonwert(oldId, newId, &employment);
}

void TKonwersja::ZatrudRokKonwert(int oldId, int newId, const TIdMap* employment)
{
    if (!employment)
        return;
    OldTable old(SourceDir, CompanyTable(QStringLiteral("ZatrudRok"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TZatrudRokSession session(newId);
    NewTable target(session, QStringLiteral("ZatrudRokKonwert: Brak dostępu do baz"));
    QList<ColumnRule> rules{parentRule(QStringLiteral("Id_Zatr"), employment)};
    for (const char* column : {"Rok", "Zatr_Ogol", "Zatr_Kobiet", "Zatr_Mlodych", "Zatr_Nocna", "Liczba_Narazonych",
                               "Liczba_Uciazliwa"})
        rules << ColumnRule{QString::fromLatin1(column), ColumnRule::Integer, nullptr, QString()};
    CopyRows(*this, old, target, rules, QStringLiteral("Id_ZatrudRok"), nullptr);
    target.commit(*this);
}
