#include "data/DorZagrSession.h"

#include "data/Dor.h"
#include "data/DorSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"

#include <memory>

using SessionRows::locateFromFirst;

TDorZagrSession::TDorZagrSession(int firmId, bool readOnly)
    : TDBSession(RiskStore->CurrentDir, QString())
    , FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("DorZagr_%1.db").arg(firmId), 2, 0, readOnly);
}

TDorZagrSession::TDorZagrSession(const QString& directory, const QString& aliasPrefix,
                                 const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 2, 0, false);
}

void TDorZagrSession::DeleteByDOR(const TDor& dor)
{
    const QString op = QStringLiteral("DeleteByDOR");
    SessionRows::requireKeyAndTable(*this, op, dor.Id_dor, QStringLiteral("usuwania"));
    SetFilterOff();
    Table->First();
    if (Table->RecordCount() <= 0)
        return;
    while (locateFromFirst(Table, QStringLiteral("Id_dor"), dor.Id_dor))
        Table->Delete();
}

void TDorZagrSession::DeleteByZagr(int idZagr, bool filterFirst)
{
    const QString op = QStringLiteral("DeleteByZagr");
    CheckOpened(op);
    if (idZagr < 0)
        Fail(op, ReasonBadArguments());
    if (!TableActive())
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    if (filterFirst)
        SetFilterOn(SessionRows::equals(QStringLiteral("Id_zagr"), idZagr));
    SessionRows::deleteView(Table);
}

void TDorZagrSession::FetchDorZagr(const TZagr& zagr)
{
    const QString op = QStringLiteral("FetchDorZagr");
    CheckOpened(op);
    if (zagr.Id_zagr <= 0)
        Fail(op, ReasonBadArguments());
    const QString text = SessionRows::equals(QStringLiteral("Id_zagr"), zagr.Id_zagr);
    if (!Table)
        Fail(op, ReasonTableClosed(QStringLiteral("filtrowania")));
    SetFilterOn(text);
}

void TDorZagrSession::FetchDorZagr(const QString& filterText)
{
    const QString op = QStringLiteral("FetchDorZagr");
    SessionRows::requireTable(*this, op, QStringLiteral("filtrowania"));
    SetFilterOn(filterText);
}

void TDorZagrSession::ZagrListFilterRecord(TTable* dataSet, bool& accept) const
{
    if (!dataSet)
        return;
    accept = false;
    const int idZagr = dataSet->FieldByName(QStringLiteral("Id_zagr"))->AsInteger();
    for (const int* id = ZagrList; id && *id > 0; ++id) {
        if (*id == idZagr) {
            accept = true;
            return;
        }
    }
}

TDor** TDorZagrSession::GetAllForAll(const int* idList, int& count)
{
    const QString op = QStringLiteral("GetAllForAll");
    if (!idList)
        Fail(op, QStringLiteral("Błędny parametr wejściowy"));
    SessionRows::requireTable(*this, op, QStringLiteral("usuwania"));
    ZagrList = idList;
    Table->OnFilterRecord = [this](TTable& table) {
        bool accept = false;
        ZagrListFilterRecord(&table, accept);
        return accept;
    };
    Table->SetFiltered(true);
    count = Table->RecordCount();
    TDor** result = nullptr;
    if (count > 0) {
        auto catalogue = std::make_unique<TDorSession>(0, true);
        result = new TDor*[count];
        Table->First();
        for (int i = 0; i < count; ++i) {
            result[i] = new TDor();
            if (catalogue->Opened) {
                result[i]->Id_dor = Table->FieldByName(QStringLiteral("Id_dor"))->AsInteger();
                result[i]->Id_zagr = Table->FieldByName(QStringLiteral("Id_zagr"))->AsInteger();
                catalogue->GetDor(*result[i]);
            }
            Table->Next();
        }
    }
    ZagrList = nullptr;
    Table->OnFilterRecord = nullptr;
    return result;
}
