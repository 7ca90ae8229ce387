#include "converter/RowCopy.h"

#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/Unit1.h"

ColumnRule linkRule(const QString& column, const TIdMap* map, const QString& missing)
{
    return {column, ColumnRule::Link, map,
            missing.isEmpty() ? QStringLiteral("Błąd: Nie znaleziono ") + column + QStringLiteral(" = ") : missing};
}

namespace {

// False when the row is to be dropped.
bool parentsFound(OldTable& old, const QList<ColumnRule>& rules)
{
    for (const ColumnRule& rule : rules) {
        if (rule.kind == ColumnRule::Parent && !(rule.map && rule.map->contains(old.keyText(rule.column))))
            return false;
    }
    return true;
}

void copyColumn(TKonwersja& conversion, OldTable& old, NewTable& target, const ColumnRule& rule)
{
    TField* field = target.field(rule.column);
    switch (rule.kind) {
    case ColumnRule::Integer: field->SetAsInteger(old.integer(rule.column)); break;
    case ColumnRule::Real: field->SetAsFloat(old.real(rule.column)); break;
    case ColumnRule::Text: field->SetAsString(old.text(rule.column)); break;
    case ColumnRule::Flag: field->SetAsBoolean(old.flag(rule.column)); break;
    case ColumnRule::Parent: field->SetAsInteger(rule.map->value(old.keyText(rule.column))); break;
    case ColumnRule::Person:
        if (old.integer(rule.column) == 0) {
            field->SetAsInteger(0);
            break;
        }
        [[fallthrough]];
    case ColumnRule::Link: field->SetAsInteger(MapLink(conversion, rule.map, old.keyText(rule.column), rule.missing)); break;
    }
}

} // namespace

int CopyRows(TKonwersja& conversion, OldTable& old, NewTable& target, const QList<ColumnRule>& rules,
             const QString& keyColumn, TIdMap* keyMap, const std::function<void(OldTable&, NewTable&)>& fill)
{
    int count = 0;
    for (; !old.atEnd(); old.next()) {
        if (!parentsFound(old, rules))
            continue;
        target.append();
        for (const ColumnRule& rule : rules)
            copyColumn(conversion, old, target, rule);
        if (fill)
            fill(old, target);
        const int key = target.post(keyColumn);
        if (keyMap)
            keyMap->insert(old.keyText(keyColumn), key);
        ++count;
    }
    return count;
}
