/*
 * Checks the next date of a recurring task for each period code and the status a task gets when it
 * is done.
 */
#include "workplaces/TaskDates.h"
#include "platform/system/DateTime.h"

#include <gtest/gtest.h>

TEST(TaskDatesTest, NextDateByPeriod)
{
    // A day missing from the target month falls back to its last day: 31 January 2009 with period
    // 2 gives 28 February. Codes 12 and -1 leave the date unchanged.
    const struct {
        QDate date;
        int period;
        QDate next;
    } cases[] = {
        {{2009, 3, 31}, 2, {2009, 4, 30}}, {{2008, 2, 29}, 5, {2009, 2, 28}}, {{2009, 12, 31}, 0, {2010, 1, 1}},
        {{2009, 2, 28}, 1, {2009, 3, 7}},  {{2009, 1, 31}, 2, {2009, 2, 28}}, {{2009, 11, 30}, 3, {2010, 2, 28}},
        {{2009, 8, 31}, 4, {2010, 2, 28}}, {{2009, 12, 28}, 1, {2010, 1, 4}}, {{2008, 2, 29}, 11, {2018, 2, 28}},
        {{2009, 5, 5}, 6, {2011, 5, 5}},   {{2009, 5, 5}, 10, {2015, 5, 5}},  {{2009, 5, 5}, 12, {2009, 5, 5}},
        {{2009, 5, 5}, -1, {2009, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.toString(Qt::ISODate).toStdString() << " " << c.period);
        EXPECT_EQ(NextTaskDate(c.date, c.period), c.next);
        EXPECT_EQ(dateFromValue(NextTaskDate(toDateTimeValue(c.date), c.period)), c.next);
    }
    EXPECT_EQ(dateFromValue(NextTaskDate(0.0, 2)), QDate(1900, 1, 30));
    // A value far outside the range of dates comes back as it was.
    EXPECT_EQ(NextTaskDate(1e300, 2), 1e300);
}

TEST(TaskDatesTest, DoneOnTimeUntilTheTaskDatePasses)
{
    const double today = toDateTimeValue(QDate(2026, 12, 26));
    // Whole days are compared, so 18:00 on the due day is still on time.
    EXPECT_EQ(DoneStatus(today, today + 0.75), 1);
    EXPECT_EQ(DoneStatus(today - 1, today + 0.75), 2);
    EXPECT_EQ(DoneStatus(today + 3, today), 1);
}
