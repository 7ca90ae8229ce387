/*
 * Checks the conversion between day-number doubles and Qt dates, and the formatting of dates by
 * picture strings. A value counts days from 1899-12-30, with the time of day as its fraction.
 */
#include "platform/system/DateTime.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// A day number and the date and time it stands for; the test reads each pair in both directions.
struct ValueCase {
    double value;
    QDateTime dateTime;
};

// Below zero the fraction still runs forward from midnight: -1.25 is day -1, 1899-12-29, plus a
// quarter of a day, so 06:00 and not 18:00 of the day before.
const ValueCase valueCases[] = {
    {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
    {1.0, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
    {2.5, QDateTime(QDate(1900, 1, 1), QTime(12, 0))},
    {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    {36526.75, QDateTime(QDate(2000, 1, 1), QTime(18, 0))},
    {43831.0 + 1.0 / 86400.0, QDateTime(QDate(2020, 1, 1), QTime(0, 0, 1))},
    {45000.0 + (23 * 3600 + 59 * 60 + 59.999) / 86400.0, QDateTime(QDate(2023, 3, 15), QTime(23, 59, 59, 999))},
};

} // namespace

TEST(DateTime, ValuesConvertBothWays)
{
    for (const ValueCase& c : valueCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fromDateTimeValue(c.value), c.dateTime);
        // 1e-9 of a day is about 0.09 ms, tighter than the millisecond QDateTime keeps.
        EXPECT_NEAR(toDateTimeValue(c.dateTime), c.value, 1e-9);
        EXPECT_EQ(dateFromValue(c.value), c.dateTime.date());
        EXPECT_EQ(timeFromValue(c.value), c.dateTime.time());
    }
}

TEST(DateTime, TimeRoundingToTheMillisecondCarriesIntoTheNextDay)
{
    // 0.2 ms before the end of 2023-03-15. Rounding gives a full 86400000 ms, which is no valid
    // time of day, so the date has to move on by one.
    const double almostMidnight = 45000.0 + (86400000.0 - 0.2) / 86400000.0;
    EXPECT_EQ(fromDateTimeValue(almostMidnight), QDateTime(QDate(2023, 3, 16), QTime(0, 0)));
    // Before the epoch too: 1899-12-29 23:59:59.9998 is 1899-12-30 00:00.
    EXPECT_EQ(fromDateTimeValue(-(2.0 - 0.2 / 86400000.0)), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(DateTime, OutOfRangeValuesGiveInvalidDates)
{
    EXPECT_FALSE(fromDateTimeValue(1e300).isValid());
    EXPECT_FALSE(fromDateTimeValue(std::numeric_limits<double>::quiet_NaN()).isValid());
}

TEST(DateTime, CurrentValuesAreToday)
{
    EXPECT_EQ(dateFromValue(currentDateValue()), QDate::currentDate());
    EXPECT_EQ(timeFromValue(currentDateValue()), QTime(0, 0));
    // Equal is allowed because exactly at midnight the time fraction is 0.
    EXPECT_GE(currentDateTimeValue(), currentDateValue());
}

TEST(DateTime, PicturesFormatAsTheWindowsShowThem)
{
    // Month and day names follow the default locale, so it is fixed for the expected texts and set
    // to the system's again at the end.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QDateTime when(QDate(2020, 2, 6), QTime(9, 5, 7, 42));
    // mm means the month except after hours, where it means minutes: the same picture gives 02 in
    // yyyy-mm-dd and 05 in hh:mm. nn is minutes wherever it stands, and quoted text is copied as
    // it is.
    const struct {
        const char* picture;
        QString expected;
    } cases[] = {
        {"yyyy-mm-dd", "2020-02-06"},
        {"dd-mm-yyy  hh:mm:ss", "06-02-2020  09:05:07"},
        {"yyyy-mm-dd  hh:mm", "2020-02-06  09:05"},
        {"yy-mm-dd", "20-02-06"},
        {"hh:nn", "09:05"},
        {"hh:nn:ss", "09:05:07"},
        {"nnss", "0507"},
        {"d.m.yyyy h:n:s", "6.2.2020 9:5:7"},
        {"hh:nn:ss.zzz", "09:05:07.042"},
        {"dd-mmm-yyyy", "06-lut-2020"},
        {"dd-mmmm-yyyy", "06-luty-2020"},
        {"dddd", "czwartek"},
        {"'Godzina' hh", "Godzina 09"},
        {"\"mm\" mm", "mm 02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(formatDateTime(c.picture, when), c.expected);
        // The same moment taken through a double must keep its 42 ms, or the zzz picture would
        // differ.
        EXPECT_EQ(formatDateTime(c.picture, toDateTimeValue(when)), c.expected);
    }
    QLocale::setDefault(QLocale::system());
}
