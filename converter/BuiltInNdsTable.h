#pragma once

#include <QStringList>

// The lines of the built-in exposure-limit table in their fixed order, without the empty line
// that ends it.
const QStringList& BuiltInNdsTable();

// A limit value as the table writes it: decimal comma, a dot between thousands ("1.800");
// 0 for a text that is no such number.
double ReadLimitValue(const QString& text);
