#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// Date-time values as the tables and settings store them: days since 1899-12-30 as a double,
// the fraction the time of day. Before that day the whole part counts back and the fraction
// still runs forward (-1.25 is 1899-12-29 06:00). Values are wall-clock times without a zone.

double toDateTimeValue(const QDateTime& dateTime);
double toDateTimeValue(const QDate& date, const QTime& time = QTime(0, 0));
// Invalid when the value lies outside the dates Qt can hold.
QDateTime fromDateTimeValue(double value);
QDate dateFromValue(double value);
QTime timeFromValue(double value);

// The current local time and today as values.
double currentDateTimeValue();
double currentDateValue();

// The one date format of every window, list and report: the locale's short date format with the
// year in four digits, so that a date read back from its text is the date that was shown.
QString shortDateFormat(const QLocale& locale = QLocale());
// The date in that format; empty for an invalid date.
QString shortDateText(const QDate& date, const QLocale& locale = QLocale());
// A date typed in that format; invalid for text that is no date.
QDate readShortDate(const QString& text, const QLocale& locale = QLocale());

// Formats value with a picture in the notation the windows and reports use:
// y/yy two-digit year, yyy/yyyy four digits; m/mm month, mmm/mmmm its short/long name;
// d/dd day, ddd/dddd weekday short/long name; h/hh hour; n/nn minutes (m/mm right after
// h/hh too); s/ss seconds; z/zzz milliseconds; text in '…' or "…" as is. Names follow the
// user's locale.
QString formatDateTime(const QString& picture, double value);
QString formatDateTime(const QString& picture, const QDateTime& dateTime);
