// Tables and files of the old data that no converter of a single family writes.
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/RowCopy.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/SugestSession.h"
#include "platform/system/Exception.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>

namespace {

const QString kNewAlias = QStringLiteral("RiskScore");

} // namespace

void TKonwersja::KatZagrKonwert()
{
    TIdMap categories;
    OldTable old(SourceDir, QStringLiteral("KatZagr.db"));
    if (!old.exists())
        return;
    StorePair pair(kNewAlias, StagingDir);
    {
        TKatZagrSession session(false);
        NewTable target(session, QStringLiteral("KatZagrKonwert: Brak dostępu do baz"));
        CopyRows(*this, old, target, {{QStringLiteral("Nazwa"), ColumnRule::Text}}, QStringLiteral("Id_KatZagr"), &categories);
        target.commit(*this);
    }
    OldTable links(SourceDir, QStringLiteral("KatZagrZagr.db"));
    TKatZagrZagrSession session(false);
    NewTable target(session, QStringLiteral("KatZagrKonwert: Brak dostępu do baz"));
    CopyRows(*this, links, target,
             {linkRule(QStringLiteral("Id_Zagr"), CatalogueHazardMap.get()), linkRule(QStringLiteral("Id_KatZagr"), &categories)},
             QStringLiteral("Id_KatZagrZagr"), nullptr);
    target.commit(*this);
}

void TKonwersja::SugestKonwert()
{
    OldTable old(SourceDir, QStringLiteral("Sugest.db"));
    if (!old.exists())
        return;
    StorePair pair(kNewAlias, StagingDir);
    TSugestSession session;
    NewTable target(session, QStringLiteral("SugestKonwert: Brak dostępu do baz"));
    CopyRows(*this, old, target,
             {{QStringLiteral("Date"), ColumnRule::Real}, {QStringLiteral("Date_2"), ColumnRule::Real},
              {QStringLiteral("Typ"), ColumnRule::Integer}, {QStringLiteral("Status"), ColumnRule::Integer},
              {QStringLiteral("Title"), ColumnRule::Text}, {QStringLiteral("Kat"), ColumnRule::Text},
              {QStringLiteral("Opis"), ColumnRule::Text}},
             QStringLiteral("Id_Sugest"), nullptr);
    target.commit(*this);
}

void TKonwersja::AsystentKonwert(int oldId, int newId)
{
    const QString found = findFileIgnoringCase(SourceDir, QStringLiteral("Asystent_%1.dat").arg(oldId));
    if (found.isEmpty())
        return;
    const QString target = StagingDir + QStringLiteral("/Asystent_%1.dat").arg(newId);
    QFile::remove(target);
    if (!QFile::copy(SourceDir + '/' + found, target))
        throw PlainError(QStringLiteral("Błąd: Kopiowanie pliku ") + found + QStringLiteral(" zakończone niepowodzeniem"));
}
