/*
 * Converts between Qt dates and a double that counts days from a fixed epoch, with the time of day
 * as the fraction, and turns dates into text. Both directions share one rule for values before the
 * epoch: split takes apart what toDateTimeValue puts together. formatDateTime walks a picture
 * string from left to right and hands each run of letters to appendField.
 */
#include "platform/system/DateTime.h"

#include <QLocale>

#include <cmath>

namespace {

// Day 0, so 1 January 1900 is day 2.
const QDate epoch(1899, 12, 30);
constexpr qint64 msPerDay = 86400000;

// Whole days and milliseconds of the day; the fraction always counts forward from midnight.
struct DayAndTime {
    qint64 day;
    qint64 ms;
};

// The sign belongs to the day alone. 1.25 is day 1 at 06:00, and -1.25 is day -1, also at 06:00
// (21600000 ms), not 18:00 of the day before.
DayAndTime split(double value)
{
    double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * msPerDay);
    if (ms >= msPerDay) { // rounded up to midnight: the next calendar day, also before the epoch
        ms -= msPerDay;
        whole += 1;
    }
    return {static_cast<qint64>(whole), ms};
}

} // namespace

// Widens a two-digit year, so dd.MM.yy becomes dd.MM.yyyy. Writing and reading both use this
// format, which keeps the century in the text.
QString shortDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString shortDateText(const QDate& date, const QLocale& locale)
{
    return date.isValid() ? locale.toString(date, shortDateFormat(locale)) : QString();
}

QDate readShortDate(const QString& text, const QLocale& locale)
{
    return locale.toDate(text.trimmed(), shortDateFormat(locale));
}

double toDateTimeValue(const QDate& date, const QTime& time)
{
    const double day = static_cast<double>(epoch.daysTo(date));
    // An invalid time counts as midnight.
    const double fraction = (time.isValid() ? time.msecsSinceStartOfDay() : 0) / double(msPerDay);
    // Before the epoch the fraction is subtracted, as split expects: 29 December 1899 at 06:00
    // gives -1.25.
    return day < 0 ? day - fraction : day + fraction;
}

double toDateTimeValue(const QDateTime& dateTime)
{
    return toDateTimeValue(dateTime.date(), dateTime.time());
}

QDate dateFromValue(double value)
{
    // NaN, infinities and values beyond a thousand million days give an invalid date and never
    // reach the integer cast in split.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return {};
    return epoch.addDays(split(value).day);
}

QTime timeFromValue(double value)
{
    if (!std::isfinite(value))
        return {};
    // split keeps ms below one full day, so it fits an int.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(split(value).ms));
}

QDateTime fromDateTimeValue(double value)
{
    const QDate date = dateFromValue(value);
    if (!date.isValid())
        return {};
    return QDateTime(date, timeFromValue(value));
}

double currentDateTimeValue()
{
    return toDateTimeValue(QDateTime::currentDateTime());
}

double currentDateValue()
{
    return toDateTimeValue(QDate::currentDate());
}

namespace {

// Counts equal letters from at, ignoring case; at must be a valid index.
int runLength(const QString& picture, qsizetype at)
{
    const QChar c = picture[at].toLower();
    int n = 1;
    while (at + n < picture.size() && picture[at + n].toLower() == c)
        ++n;
    return n;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, '0');
}

// Appends one field of the picture for count letters c; returns false for a letter that is not a field.
bool appendField(QString& out, QChar c, int count, const QDateTime& dt, bool minutesForM)
{
    const QLocale locale;
    const QDate d = dt.date();
    const QTime t = dt.time();
    switch (c.unicode()) {
    case 'y':
        out += count <= 2 ? twoDigits(d.year() % 100) : QString::number(d.year()).rightJustified(4, '0');
        return true;
    case 'm':
        // One or two letters after an hour mean minutes; three or more are a month name even
        // there.
        if (minutesForM && count <= 2)
            out += count == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
        else if (count <= 2)
            out += count == 1 ? QString::number(d.month()) : twoDigits(d.month());
        else
            out += locale.standaloneMonthName(d.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        return true;
    case 'd':
        if (count <= 2)
            out += count == 1 ? QString::number(d.day()) : twoDigits(d.day());
        else
            out += locale.standaloneDayName(d.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        return true;
    case 'h': out += count == 1 ? QString::number(t.hour()) : twoDigits(t.hour()); return true;
    case 'n': out += count == 1 ? QString::number(t.minute()) : twoDigits(t.minute()); return true;
    case 's': out += count == 1 ? QString::number(t.second()) : twoDigits(t.second()); return true;
    case 'z':
        out += count < 3 ? QString::number(t.msec()) : QString::number(t.msec()).rightJustified(3, '0');
        return true;
    default: return false;
    }
}

// Field letters repeat at most this often; longer runs are taken in pieces (yyyyyy = yyyy + yy).
int maxRun(QChar c)
{
    switch (c.unicode()) {
    case 'y':
    case 'm':
    case 'd': return 4;
    case 'z': return 3;
    default: return 2;
    }
}

} // namespace

// In dd/mm hh:mm the first mm is the month. The hour field then sets afterHour, the colon leaves
// it alone, and the second mm becomes minutes. Any other field clears it.
QString formatDateTime(const QString& picture, const QDateTime& dateTime)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar raw = picture[i];
        if (raw == '\'' || raw == '"') {
            const qsizetype end = picture.indexOf(raw, i + 1);
            // Quoted text is copied without its quotes; if the closing quote is absent, the rest
            // of the picture is taken literally.
            const qsizetype stop = end < 0 ? picture.size() : end;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar c = raw.toLower();
        const int count = std::min(runLength(picture, i), maxRun(c));
        if (appendField(out, c, count, dateTime, afterHour)) {
            // m right after an hour field (separators aside) means minutes, as in "hh:mm".
            afterHour = c == 'h';
            i += count;
            continue;
        }
        // Anything that is not a field is copied in its original case, one character at a time.
        out += raw;
        ++i;
    }
    return out;
}

QString formatDateTime(const QString& picture, double value)
{
    return formatDateTime(picture, fromDateTimeValue(value));
}
