/*
 * Gives the converters their shared ground: the error list, the lookup of limits, the old
 * companies and the mapping of old ids to new ones. Lines from ReportError and MapLink gather in
 * ErrorList until WriteErrorList puts them on disk, while a message also shows a box and marks the
 * run as ended. Everything leans on the global RiskStore, which must exist before a TKonwersja is
 * made.
 */
#include "converter/Unit1.h"

#include "data/DataSetSwap.h"
#include "data/Dor.h"
#include "data/FirmSession.h"
#include "data/KatDor.h"
#include "data/Nds.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "platform/db/TableStaging.h"
#include "platform/system/MessageSink.h"
#include "platform/system/TextFile.h"

#include <QFile>

TKonwersja::TKonwersja(ConversionView* view) : m_view(view)
{
    RiskStore->AliasName = QStringLiteral("RiskScore");
    TargetDir = RiskStore->CurrentDir;
}

TKonwersja::~TKonwersja() = default;

QString TKonwersja::ErrorListFile()
{
    return RiskStore->ProgramDir + QStringLiteral("/ZivuzivedIzedev.txt");
}

void TKonwersja::AddLoggedLine(const QString& line)
{
    if (!ErrorList)
        ErrorList = std::make_unique<QStringList>();
    ErrorList->append(line);
}

void TKonwersja::ReportError(const QString& message, const QString& line)
{
    if (!line.isEmpty())
        AddLoggedLine(line);
    // Without a message the line is only logged and the run goes on; converters report damaged
    // rows and missed links this way.
    if (message.isEmpty())
        return;
    // On record before the box waits: the session may end there. A failed write is told when
    // the run writes the list at its end.
    try {
        WriteErrorList();
    } catch (...) {
    }
    showMessage(message, QStringLiteral("Błąd"), MsgButtons::Ok, MsgIcon::Error);
    CloseAction = 2;
    m_ended = true;
}

void TKonwersja::WriteErrorList()
{
    const QString path = ErrorListFile();
    if (!ErrorList || ErrorList->isEmpty()) {
        // An earlier run's list would otherwise pass for this run's.
        QFile::remove(path);
        return;
    }
    writeWindowsTextLines(path, *ErrorList);
}

QString TKonwersja::NdsKey(const TNds& record)
{
    // The semicolons keep name and unit apart, and an absent part counts as empty: "Aceton"
    // without a unit gives ";Aceton;;".
    return ';' + record.Nazwa.value_or(QString()) + ';' + record.Jednostka.value_or(QString()) + ';';
}

void TKonwersja::BuildNdsLookup()
{
    NdsLookup.clear();
    if (!RiskStore->NdsList)
        return;
    const TSetNds& set = *RiskStore->NdsList;
    for (int i = 0; i < set.Count; ++i) {
        const QString key = NdsKey(*set.Items[i]).toCaseFolded();
        // Of records with equal folded keys the last one wins. The pointers are borrowed from
        // NdsList, so the lookup has to be rebuilt when that list changes.
        NdsLookup[key] = set.Items[i];
    }
}

std::vector<TKonwersja::OldCompany> TKonwersja::OldCompanies(TFirmSession* firms) const
{
    std::vector<OldCompany> companies;
    if (!firms || !firms->Opened || !firms->Table->Active())
        return companies;
    TTable& t = *firms->Table;
    const bool hasVersion = t.FindField(QStringLiteral("Wersja")) != nullptr;
    // The walk moves the session's own cursor and leaves it at the end of the table.
    for (t.First(); !t.Eof(); t.Next())
        companies.push_back({t.FieldByName(QStringLiteral("Id_firm"))->AsInteger(),
                             hasVersion ? t.FieldByName(QStringLiteral("Wersja"))->AsInteger() : 0});
    return companies;
}

void TKonwersja::TableWritten(const QString& table)
{
    if (OnTableWritten)
        OnTableWritten(table);
}

int MapLink(TKonwersja& conversion, const TIdMap* map, const QString& oldText, const QString& missingText)
{
    // A null map counts as a miss. With "7" mapped to 12, "7" returns 12, while "9" logs
    // missingText followed by 9 and returns 0.
    if (map) {
        const auto it = map->constFind(oldText);
        if (it != map->constEnd())
            return it.value();
    }
    conversion.ReportError(QString(), missingText + oldText);
    return 0;
}
