#pragma once

#include "converter/CatalogueList.h"

#include <QList>
#include <QString>

#include <functional>

class NewTable;
class OldTable;
class TKonwersja;

// How one column of an old row reaches the new row.
struct ColumnRule {
    enum Kind {
        Integer,
        Real,
        Text,
        Flag,
        Link,     // rewritten through map; a miss logs missing + the old value and writes 0
        Person,   // like Link, but 0 stays 0 without a line
        Parent,   // rewritten through map; a row whose parent is missing is dropped in silence
    };
    ColumnRule(const QString& column, Kind kind, const TIdMap* map = nullptr, const QString& missing = QString())
        : column(column), kind(kind), map(map), missing(missing)
    {
    }
    QString column;
    Kind kind;
    const TIdMap* map;
    QString missing;
};

ColumnRule linkRule(const QString& column, const TIdMap* map, const QString& missing = QString());

// Copies every old row, in key order, into one new row by the rules, then runs fill for the
// columns a converter sets itself. Each copied row's old key goes into keyMap when given.
// Returns the rows written.
int CopyRows(TKonwersja& conversion, OldTable& old, NewTable& target, const QList<ColumnRule>& rules,
             const QString& keyColumn, TIdMap* keyMap,
             const std::function<void(OldTable&, NewTable&)>& fill = {});
