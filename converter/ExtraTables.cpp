// Tables and files of the old data that no converter of a single family writes.
#include "converter/RowCopy.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/SugestSession.h"
#include "platform/system/Exception.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>

// Carries over three leftovers of the old data: the hazard categories with their links to hazards,
// the Sugest table, and one Asystent file per call. The tables go through ConvertTable with a list
// of column rules, while the file is copied under its new number.
void TKonwersja::KatZagrKonwert()
{
    // Hands the category ids from the first call to the second, so the category table has to be
    // converted before the links that refer to it.
    TIdMap categories;
    ConvertTable<TKatZagrSession>(*this,
                                  {QStringLiteral("KatZagr.db"), QStringLiteral("KatZagrKonwert"),
                                   QStringLiteral("Id_KatZagr"), &categories, true},
                                  {{QStringLiteral("Nazwa"), ColumnRule::Text}}, {}, false);
    // The hazard side of each link goes through CatalogueHazardMap, which Zagr0Konwert fills, so
    // the catalogue must be written before this runs.
    ConvertTable<TKatZagrZagrSession>(*this,
                                      {QStringLiteral("KatZagrZagr.db"), QStringLiteral("KatZagrKonwert"),
                                       QStringLiteral("Id_KatZagrZagr"), nullptr, true},
                                      {linkRule(QStringLiteral("Id_Zagr"), CatalogueHazardMap.get()),
                                       linkRule(QStringLiteral("Id_KatZagr"), &categories)},
                                      {}, false);
}

void TKonwersja::SugestKonwert()
{
    ConvertTable<TSugestSession>(
        *this,
        {QStringLiteral("Sugest.db"), QStringLiteral("SugestKonwert"), QStringLiteral("Id_Sugest"), nullptr, true},
        {{QStringLiteral("Date"), ColumnRule::Real},
         {QStringLiteral("Date_2"), ColumnRule::Real},
         {QStringLiteral("Typ"), ColumnRule::Integer},
         {QStringLiteral("Status"), ColumnRule::Integer},
         {QStringLiteral("Title"), ColumnRule::Text},
         {QStringLiteral("Kat"), ColumnRule::Text},
         {QStringLiteral("Opis"), ColumnRule::Text}},
        {});
}

void TKonwersja::AsystentKonwert(int oldId, int newId)
{
    // The name found may differ in letter case from the one asked for, so the copy below uses the
    // found one. No file is no error.
    const QString found = findFileIgnoringCase(SourceDir, QStringLiteral("Asystent_%1.dat").arg(oldId));
    if (found.isEmpty())
        return;
    const QString target = StagingDir + QStringLiteral("/Asystent_%1.dat").arg(newId);
    // QFile::copy refuses to overwrite, so a file already at the target has to go first.
    QFile::remove(target);
    if (!QFile::copy(SourceDir + '/' + found, target))
        throw PlainError(QStringLiteral("Błąd: Kopiowanie pliku ") + found
                         + QStringLiteral(" zakończone niepowodzeniem"));
}
