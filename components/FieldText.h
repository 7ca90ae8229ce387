#pragma once

#include <QString>

class TField;

// The class library's number notations a bound column may ask for.
enum TFloatFormat : unsigned char { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// What a bound column shows of its field.
enum TFieldTextKind : unsigned char { fkDateTime, fkDate, fkTime, fkNumber, fkText };

// The value text of a record's field as a column bound to it shows it (the screen grid's and the
// report band's data-set fill). Dates are stored as floats (days since 1899-12-30), so the three
// date and time kinds read float fields only, and only while dateFormat is not "-1" (its text
// shapes nothing: the locale's short date and its time with seconds are written). The number kind
// writes the value only when both precision and digits are set (not -1). Any other case is "".
QString fieldValueText(const TField& field, int kind, const QString& dateFormat, int digits, int precision,
                       TFloatFormat floatFormat);
