// The job profiles with their works, places and descriptions.
#include "converter/RowCopy.h"
#include "data/MOPPzpProfSession.h"
#include "data/ProfOpisSession.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"

namespace {

// A memo of the old row, or "?" with the line naming the profile when it cannot be read.
QString guardedMemo(TKonwersja& k, OldTable& old, const QString& column, const QString& what)
{
    // A missing column is no failure here: it reads as empty text and is returned as such. The
    // question mark is kept for a read that threw.
    const std::optional<QString> value = old.guardedText(column);
    if (value)
        return *value;
    // The profile is named by its Nazwa, read from the same row, because the user knows it by that
    // and not by its old id.
    k.ReportError(QString(),
                  QStringLiteral("Błąd: Pole ") + what + QStringLiteral(" dla profilu: '")
                      + old.text(QStringLiteral("Nazwa")) + QStringLiteral("' jest uszkodzone."));
    return QStringLiteral("?");
}

} // namespace

// Builds the file name of one company's table: Prof and 3 give Prof_3.db. MoveOldTables names its
// copies through this same function, so the converters find them under the names they were copied
// to.
QString TKonwersja::CompanyTable(const QString& base, int id)
{
    return base + '_' + QString::number(id) + QStringLiteral(".db");
}

// Fills ProfileMap, through which the other profile tables, the employees, the assessments, the
// nonconformities and the register translate Id_profil, so it comes before them all.
void TKonwersja::ProfKonwert(int& oldId, int& newId)
{
    // Runs for a row after the rule for Nazwa and before the row is posted. These columns are set
    // here because a plain rule can neither survive a damaged memo nor depend on which columns the
    // old table has.
    const auto fill = [this](OldTable& row, NewTable& t) {
        t.field(QStringLiteral("Opis"))
            ->SetAsString(guardedMemo(*this, row, QStringLiteral("Opis"), QStringLiteral("opis")));
        // Data starts at 0.0 for each profile, whatever the old row holds.
        t.field(QStringLiteral("Data"))->SetAsFloat(0.0);
        // Tables from before the requirements kept no change marks either.
        if (row.has(QStringLiteral("Wymagania"))) {
            t.field(QStringLiteral("Zmieniony"))->SetAsBoolean(row.flag(QStringLiteral("Zmieniony")));
            t.field(QStringLiteral("Zmieniony_opis"))->SetAsString(row.text(QStringLiteral("Zmieniony_opis")));
            t.field(QStringLiteral("Wymagania"))
                ->SetAsString(guardedMemo(*this, row, QStringLiteral("Wymagania"), QStringLiteral("wymagania")));
        } else {
            // Wymagania is not set in this branch, and the change text gets the same "?" that a
            // damaged memo gets.
            t.field(QStringLiteral("Zmieniony"))->SetAsBoolean(false);
            t.field(QStringLiteral("Zmieniony_opis"))->SetAsString(QStringLiteral("?"));
        }
    };
    ConvertTable<TProfSession>(*this,
                               {CompanyTable(QStringLiteral("Prof"), oldId), QStringLiteral("ProfKonwert"),
                                QStringLiteral("Id_profil"), ProfileMap.get()},
                               {{QStringLiteral("Nazwa"), ColumnRule::Text}}, fill, newId, false);
}

// Needs the profiles and the works copied before it. The new ids go to ProfileWorkMap, which
// MopPzpProfKonwert reads, so the order of these two is fixed.
void TKonwersja::PzpProfKonwert(int& oldId, int& newId)
{
    ConvertTable<TPzpProfSession>(*this,
                                  {CompanyTable(QStringLiteral("PzpProf"), oldId), QStringLiteral("PzpProfKonwert"),
                                   QStringLiteral("Id_pzpprofil"), ProfileWorkMap.get()},
                                  {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()),
                                   linkRule(QStringLiteral("Id_pzp"), WorkMap.get()),
                                   {QStringLiteral("Udz_pzp"), ColumnRule::Real}},
                                  {}, newId, false);
}

// Runs last of the linked tables, when the maps of profiles, profile works, places and works are
// filled. The four ids are translated independently: an old Id_pzpprofil of 9 is looked up under
// "9" in ProfileWorkMap, while Id_pzp goes through WorkMap.
void TKonwersja::MopPzpProfKonwert(int& oldId, int& newId)
{
    ConvertTable<TMOPPzpProfSession>(*this,
                                     {CompanyTable(QStringLiteral("MopPzpProf"), oldId),
                                      QStringLiteral("MopPzpProfKonwert"), QStringLiteral("Id_mpprofil")},
                                     {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()),
                                      linkRule(QStringLiteral("Id_pzpprofil"), ProfileWorkMap.get()),
                                      linkRule(QStringLiteral("Id_mop"), PlaceMap.get()),
                                      linkRule(QStringLiteral("Id_pzp"), WorkMap.get()),
                                      {QStringLiteral("Udz_pzp"), ColumnRule::Real},
                                      {QStringLiteral("Udz_mop"), ColumnRule::Real}},
                                     {}, newId, false);
}

// Needs ProfileMap. The text columns use plain Text rules, so unlike the memos in ProfKonwert a
// failed read is not turned into "?".
void TKonwersja::ProfOpisKonwert(int& oldId, int& newId)
{
    ConvertTable<TProfOpisSession>(*this,
                                   {CompanyTable(QStringLiteral("ProfOpis"), oldId), QStringLiteral("ProfOpisKonwert"),
                                    QStringLiteral("Id_ProfOpis")},
                                   {linkRule(QStringLiteral("Id_profil"), ProfileMap.get()),
                                    {QStringLiteral("Opis_Lokal"), ColumnRule::Text},
                                    {QStringLiteral("Czynnosc_Przed"), ColumnRule::Text},
                                    {QStringLiteral("Czynnosc_WTrakcie"), ColumnRule::Text},
                                    {QStringLiteral("Czynnosc_Zakoncz"), ColumnRule::Text}},
                                   {}, newId, false);
}
