#pragma once

#include "converter/CatalogueList.h"
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"

#include <QList>
#include <QString>

#include <functional>

// How one column of an old row reaches the new row.
struct ColumnRule {
    enum Kind {
        Integer,
        Real,
        Text,
        Flag,
        Link,         // rewritten through map; a miss logs missing + the old value and writes 0
        OptionalLink, // like Link, but 0 (no link) stays 0 without a line
        Parent,       // rewritten through map; a row whose parent is missing is dropped with a line
    };
    ColumnRule(const QString& column, Kind kind, const TIdMap* map = nullptr, const QString& missing = QString())
        : column(column), kind(kind), map(map), missing(missing)
    {
    }
    QString column;
    Kind kind;
    const TIdMap* map = nullptr;
    QString missing;
};

ColumnRule linkRule(const QString& column, const TIdMap* map, const QString& missing = QString());

// Copies every old row, in key order, into one new row by the rules, then runs fill for the
// columns a converter sets itself. Each copied row's old key goes into keyMap when given.
// Returns the rows written.
int CopyRows(TKonwersja& conversion, OldTable& old, NewTable& target, const QList<ColumnRule>& rules,
             const QString& keyColumn, TIdMap* keyMap, const std::function<void(OldTable&, NewTable&)>& fill = {});

// One old table into its new table: its name in the old data, the converter that names the
// access error, the key whose old values go into keyMap.
struct TableCopy {
    QString oldName;
    QString converter;
    QString keyColumn;
    TIdMap* keyMap = nullptr;
    // A missing old table then writes no new one.
    bool onlyWhenPresent = false;
};

// Converts the table into the one a Session made with sessionArgs opens in the staging folder.
template <class Session, class... SessionArgs>
void ConvertTable(TKonwersja& conversion, const TableCopy& copy, const QList<ColumnRule>& rules,
                  const std::function<void(OldTable&, NewTable&)>& fill, SessionArgs&&... sessionArgs)
{
    OldTable old(conversion.SourceDir, copy.oldName);
    if (copy.onlyWhenPresent && !old.exists())
        return;
    StorePair pair(QStringLiteral("RiskScore"), conversion.StagingDir);
    Session session(std::forward<SessionArgs>(sessionArgs)...);
    NewTable target(session, copy.converter + QStringLiteral(": Brak dostępu do baz"));
    CopyRows(conversion, old, target, rules, copy.keyColumn, copy.keyMap, fill);
    target.commit(conversion);
}
