/*
 * Lists the distinct task codes of one company's task table and deletes tasks from it, by employee
 * or singly. Both operations move the table's cursor, and deleting by employee also replaces its
 * filter.
 */
#include "data/ZadaniaSession.h"

#include "data/RiskStore.h"
#include "data/SessionRows.h"

#include <algorithm>

TZadaniaSession::TZadaniaSession(int firmId) : TDBSession(RiskStore->CurrentDir, QString())
{
    OpenSessionTable(QStringLiteral("Zadania_%1.db").arg(firmId), 14, 0, false);
}

QStringList* TZadaniaSession::GetKodList()
{
    auto* codes = new QStringList();
    if (!Opened || !TableActive())
        return codes;
    const int n = Table->RecordCount();
    for (int i = 0; i < n; ++i) {
        const QString code = Table->FieldByName(QStringLiteral("Kod"))->AsString();
        // The list stays sorted, so one binary search finds both the duplicate and the insert
        // position. With "a" already stored, "A" compares equal and is dropped: the first spelling
        // met is kept.
        const auto position =
            std::lower_bound(codes->begin(), codes->end(), code, [](const QString& a, const QString& b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
        if (position == codes->end() || QString::compare(*position, code, Qt::CaseInsensitive) != 0)
            codes->insert(position, code);
        Table->Next();
    }
    return codes;
}

void TZadaniaSession::DeleteZadania(int idZad, int idPrac)
{
    const QString op = QStringLiteral("DeleteZadania");
    CheckOpened(op);
    if (idZad <= 0 && idPrac <= 0)
        Fail(op, ReasonBadArguments());
    if (!TableActive())
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    // The employee id wins when both are given: (5, 3) deletes every task of employee 3 and
    // ignores task 5.
    if (idPrac >= 1) {
        SetFilterOn(SessionRows::equals(QStringLiteral("Id_prac"), idPrac));
        SessionRows::deleteView(Table);
        return;
    }
    if (SessionRows::locateFromFirst(Table, QStringLiteral("Id_zad"), idZad))
        Table->Delete();
}
