// The job profiles with their works, places and descriptions.
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/RowCopy.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/MOPPzpProfSession.h"
#include "data/ProfOpisSession.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"

namespace {

const QString kNewAlias = QStringLiteral("RiskScore");

// A memo of the old row, or "?" with the line naming the profile when it cannot be read.
QString guardedMemo(TKonwersja& k, OldTable& old, const QString& column, const QString& what)
{
    const std::optional<QString> value = old.guardedText(column);
    if (value)
        return *value;
    k.ReportError(QString(), QStringLiteral("Błąd: Pole ") + what + QStringLiteral(" dla profilu: '")
                                 + old.text(QStringLiteral("Nazwa")) + QStringLiteral("' jest uszkodzone."));
    return QStringLiteral("?");
}

} // namespace

QString TKonwersja::CompanyTable(const QString& base, int id)
{
    return base + '_' + QString::number(id) + QStringLiteral(".db");
}

void TKonwersja::ProfKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("Prof"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TProfSession session(newId, false);
    NewTable target(session, QStringLiteral("ProfKonwert: Brak dostępu do baz"));
    const bool requirements = old.has(QStringLiteral("Wymagania"));
    CopyRows(*this, old, target, {{QStringLiteral("Nazwa"), ColumnRule::Text}}, QStringLiteral("Id_profil"),
             ProfileMap.get(), [&](OldTable& row, NewTable& t) {
                 t.field(QStringLiteral("Opis"))->SetAsString(guardedMemo(*this, row, QStringLiteral("Opis"), QStringLiteral("opis")));
                 t.field(QStringLiteral("Data"))->SetAsFloat(0.0);
                 if (requirements) {
                     t.field(QStringLiteral("Zmieniony"))->SetAsBoolean(row.flag(QStringLiteral("Zmieniony")));
                     t.field(QStringLiteral("Zmieniony_opis"))->SetAsString(row.text(QStringLiteral("Zmieniony_opis")));
                     t.field(QStringLiteral("Wymagania"))->SetAsString(
                         guardedMemo(*this, row, QStringLiteral("Wymagania"), QStringLiteral("wymagania")));
                 } else {
                     t.field(QStringLiteral("Zmieniony"))->SetAsBoolean(false);
                     t.field(QStringLiteral("Zmieniony_opis"))->SetAsString(QStringLiteral("?"));
                 }
             });
    target.commit(*this);
}

void TKonwersja::PzpProfKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("PzpProf"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TPzpProfSession session(newId, false);
    NewTable target(session, QStringLiteral("PzpProfKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()), linkRule(QStringLiteral("Id_pzp"), WorkMap.get()),
              {QStringLiteral("Udz_pzp"), ColumnRule::Real}},
             QStringLiteral("Id_pzpprofil"), ProfileWorkMap.get());
    target.commit(*this);
}

void TKonwersja::MopPzpProfKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("MopPzpProf"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TMOPPzpProfSession session(newId, false);
    NewTable target(session, QStringLiteral("MopPzpProfKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()),
              linkRule(QStringLiteral("Id_pzpprofil"), ProfileWorkMap.get()),
              linkRule(QStringLiteral("Id_mop"), PlaceMap.get()), linkRule(QStringLiteral("Id_pzp"), WorkMap.get()),
              {QStringLiteral("Udz_pzp"), ColumnRule::Real}, {QStringLiteral("Udz_mop"), ColumnRule::Real}},
             QStringLiteral("Id_mpprofil"), nullptr);
    target.commit(*this);
}

void TKonwersja::ProfOpisKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("ProfOpis"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TProfOpisSession session(newId, false);
    NewTable target(session, QStringLiteral("ProfOpisKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()), {QStringLiteral("Opis_Lokal"), ColumnRule::Text},
              {QStringLiteral("Czynnosc_Przed"), ColumnRule::Text}, {QStringLiteral("Czynnosc_WTrakcie"), ColumnRule::Text},
              {QStringLiteral("Czynnosc_Zakoncz"), ColumnRule::Text}},
             QStringLiteral("Id_ProfOpis"), nullptr);
    target.commit(*this);
}
