/*
 * Copies old rows into a new table by a list of column rules and translates old ids into new keys
 * through maps. The rules are bound to their fields once; then each row is tested for its parents,
 * appended, filled, handed to the optional fill and posted. The new key is recorded last, for the
 * tables copied later.
 */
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

// A rule with its old and new fields, looked up once for the whole table.
struct BoundRule {
    const ColumnRule* rule;
    TField* from;
    TField* to;
};

// The parent rule whose row is not in its map, for which the row is dropped; null when none.
const BoundRule* missingParent(const QList<BoundRule>& rules)
{
    for (const BoundRule& bound : rules) {
        const ColumnRule& rule = *bound.rule;
        // A null map counts as a missing parent, so copyColumn may use the map of a Parent rule
        // without a test.
        if (rule.kind == ColumnRule::Parent && !(rule.map && rule.map->contains(OldTable::keyTextOf(bound.from))))
            return &bound;
    }
    return nullptr;
}

QString droppedRowLine(const OldTable& old, const QString& keyColumn, const TField* key, const BoundRule& parent)
{
    return QStringLiteral("Błąd: Pominięto rekord ") + keyColumn + QStringLiteral(" = ") + OldTable::keyTextOf(key)
        + QStringLiteral(" tabeli ") + old.name() + QStringLiteral(", nie znaleziono ") + parent.rule->column
        + QStringLiteral(" = ") + OldTable::keyTextOf(parent.from);
}

void copyColumn(TKonwersja& conversion, const BoundRule& bound)
{
    const ColumnRule& rule = *bound.rule;
    TField* field = bound.to;
    switch (rule.kind) {
    case ColumnRule::Integer: field->SetAsInteger(OldTable::integerOf(bound.from)); break;
    case ColumnRule::Real: field->SetAsFloat(OldTable::realOf(bound.from)); break;
    case ColumnRule::Text: field->SetAsString(OldTable::textOf(bound.from)); break;
    case ColumnRule::Flag: field->SetAsBoolean(OldTable::flagOf(bound.from)); break;
    case ColumnRule::Parent: field->SetAsInteger(rule.map->value(OldTable::keyTextOf(bound.from))); break;
    case ColumnRule::OptionalLink:
        // Zero means no link; other values are treated as a Link below.
        if (OldTable::integerOf(bound.from) == 0) {
            field->SetAsInteger(0);
            break;
        }
        [[fallthrough]];
    case ColumnRule::Link:
        field->SetAsInteger(MapLink(conversion, rule.map, OldTable::keyTextOf(bound.from), rule.missing));
        break;
    }
}

} // namespace

int CopyRows(TKonwersja& conversion, OldTable& old, NewTable& target, const QList<ColumnRule>& rules,
             const QString& keyColumn, TIdMap* keyMap, const std::function<void(OldTable&, NewTable&)>& fill)
{
    // Leaves before the fields are looked up, so a missing or empty old table asks nothing of the
    // target.
    if (old.atEnd())
        return 0;
    QList<BoundRule> bound;
    // The bound rules point into the caller's list, which must stay unchanged until the loop ends.
    for (const ColumnRule& rule : rules)
        bound.append({&rule, old.field(rule.column), target.field(rule.column)});
    TField* oldKey = old.field(keyColumn);
    TField* newKey = target.field(keyColumn);
    int count = 0;
    for (; !old.atEnd(); old.next()) {
        // Tested before append, so a dropped row leaves no half-filled record in the target.
        if (const BoundRule* parent = missingParent(bound)) {
            conversion.ReportError(QString(), droppedRowLine(old, keyColumn, oldKey, *parent));
            continue;
        }
        target.append();
        for (const BoundRule& rule : bound)
            copyColumn(conversion, rule);
        if (fill)
            fill(old, target);
        target.table().Post();
        // The new key is read after Post, when the row has it.
        if (keyMap)
            keyMap->insert(OldTable::keyTextOf(oldKey), newKey->AsInteger());
        // Dropped rows do not count: five rows with one orphan give 4.
        ++count;
    }
    return count;
}
