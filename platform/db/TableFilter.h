#pragma once

#include "platform/db/TableStorage.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace tablestore {

// A filter text of the tables: comparisons (=, <>, <, <=, >, >=) of a column with a number or a
// quoted string, joined by and/or, with brackets. Turned into SQL whose values are all bound.
class TableFilter {
public:
    // Throws Exception naming the text when the grammar does not accept it.
    static TableFilter parse(const QString& text);

    // The condition for the records table; appends the values to bind in order. Throws
    // Exception naming the text and the column when a column is missing.
    QString toSql(const std::vector<FieldInfo>& fields, const FieldIndex& index, std::vector<QVariant>& binds) const;

    struct Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
};

// The expression a column is compared through: NULL compares as the value it reads as.
QString comparedColumn(const FieldInfo& field);
// A value converted to the column's own type, so comparisons never mix text and numbers.
QVariant valueForColumn(const FieldInfo& field, const QVariant& value);

} // namespace tablestore
