#pragma once

#include <QDate>

// The dates of the employees' tasks.

// The date of the next occurrence of a periodic task by its period code (0 a day, 1 a week,
// 2 a month, 3 a quarter, 4 half a year, 5 to 11: 1, 2, 3, 4, 5, 6 and 10 years); a day missing
// from the month reached becomes its last day; any other code gives the same date.
QDate NextTaskDate(const QDate& date, int period);
// The same on date values (days since 1899-12-30); the time of day stays.
double NextTaskDate(double date, int period);
// The status of a task marked done today: 2 "nie wykonane na czas" when today is after its date,
// else 1 "wykonane na czas".
int DoneStatus(double taskDate, double today);
