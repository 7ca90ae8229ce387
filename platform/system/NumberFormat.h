#pragma once

#include <QString>

// Numbers as text in the notation of the windows and reports, with the decimal and
// thousands separators of the user's locale (QLocale()). Values are first taken to 15
// significant digits, then rounded half away from zero, so 0.125 shows as 0.13 with two
// decimals.

// A picture of 0 (digit always), # (digit when needed), . (decimal separator), , anywhere
// (group thousands), other characters and '…'/"…" as literal text before or after the
// digits, and up to three sections split by ; (positive;negative;zero). "0.0###" gives 1.5
// as "1,5"; an empty picture gives floatToText.
QString formatFloat(const QString& picture, double value);

// The shortest text of value with at most 15 significant digits; scientific ("1,5E-6") for
// values below 0.00001 or with more than 15 digits before the point.
QString floatToText(double value);

// Fixed notation with digits decimals and no grouping; scientific beyond precision digits.
QString formatFixed(double value, int digits, int precision = 15);

// As formatFixed, with thousands grouped.
QString formatNumber(double value, int digits, int precision = 15);

// Reads a number written with the locale's decimal separator (a "." is accepted too);
// surrounding blanks are ignored. False, leaving value alone, for anything else.
bool textToFloat(const QString& text, double& value);

// A number's text as typed or pasted into an edit, with every "." and "," made the decimal
// separator (the locale's): either key types it, as the keypad's decimal key gives "." on a
// Polish layout too. The number edits take no thousands separators, so neither stands for one.
QString withTypedDecimalSeparator(const QString& typed, QChar separator);
