/*
 * Turns a field's value into the text a bound column shows, choosing by the column's kind. Date
 * and time kinds go through a date-time value and the locale's formats, numbers through the
 * notation asked for, and text is passed on. An empty result also stands for a kind that does not
 * apply to the field.
 */
#include "components/FieldText.h"

#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/NumberFormat.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const QString switchedOff = QStringLiteral("-1");

// The locale's long time without its zone name: hours, minutes and seconds.
QString timeWithSeconds(const QTime& time)
{
    // Takes the zone letters out together with the spaces round them, so "HH:mm:ss tttt" becomes
    // "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return locale.toString(time, format);
}

QString dateTimeText(double value, int kind)
{
    const QDateTime moment = fromDateTimeValue(value);
    // A number that gives no valid moment shows as empty text.
    if (!moment.isValid())
        return {};
    const QLocale locale;
    const QString date = shortDateText(moment.date(), locale);
    switch (kind) {
    case fkDateTime: return date + QLatin1Char(' ') + timeWithSeconds(moment.time());
    case fkDate: return date;
    default: return timeWithSeconds(moment.time());
    }
}

QString numberText(double value, int digits, int precision, TFloatFormat floatFormat)
{
    switch (floatFormat) {
    case ffFixed: return formatFixed(value, digits, precision);
    case ffNumber: return formatNumber(value, digits, precision);
    case ffCurrency: return formatNumber(value, digits, precision) + QLatin1Char(' ') + QLocale().currencySymbol();
    // Precision counts all digits, while this format counts those after the point: precision 3
    // writes 1234 as 1.23E+03.
    case ffExponent: return QLocale().toString(value, 'E', std::max(0, precision - 1));
    default: return QLocale().toString(value, 'g', precision);
    }
}

} // namespace

QString fieldValueText(const TField& field, int kind, const QString& dateFormat, int digits, int precision,
                       TFloatFormat floatFormat)
{
    switch (kind) {
    case fkDateTime:
    case fkDate:
    case fkTime:
        if (dateFormat == switchedOff || field.DataType() != ftFloat)
            return {};
        return dateTimeText(field.AsFloat(), kind);
    case fkNumber:
        if (digits == -1 || precision == -1)
            return {};
        return numberText(field.AsFloat(), digits, precision, floatFormat);
    case fkText: return field.AsString();
    default: return {};
    }
}
