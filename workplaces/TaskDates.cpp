/*
 * Steps a periodic task's date on by its period code and tells whether a task was finished in
 * time. The date value overload converts to a calendar day, uses the QDate one and puts the time
 * of day back.
 */
#include "workplaces/TaskDates.h"

#include "platform/system/DateTime.h"

#include <cmath>

QDate NextTaskDate(const QDate& date, int period)
{
    static const int years[] = {1, 2, 3, 4, 5, 6, 10};
    switch (period) {
    case 0: return date.addDays(1);
    case 1: return date.addDays(7);
    case 2: return date.addMonths(1);
    case 3: return date.addMonths(3);
    case 4: return date.addMonths(6);
    default:
        if (period >= 5 && period <= 11)
            return date.addYears(years[period - 5]);
        return date;
    }
}

double NextTaskDate(double date, int period)
{
    const QDate day = dateFromValue(date);
    // A value that gives no valid day is returned unchanged.
    if (!day.isValid())
        return date;
    const QDate next = NextTaskDate(day, period);
    return next.isValid() ? toDateTimeValue(next, timeFromValue(date)) : date;
}

int DoneStatus(double taskDate, double today)
{
    // Only today loses its time of day: a task dated 45000.5 is still in time at 45000.9, and late
    // from 45001.
    return std::floor(today) > taskDate ? 2 : 1;
}
