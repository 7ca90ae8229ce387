/*
 * Turns doubles into text and back, working on decimal digits instead of binary fractions. A
 * finite value is taken to a Decimal by toDecimal, rounded there by roundToDecimals where a number
 * of decimals is asked for, and laid out by fixedText or scientificText. Ties therefore follow the
 * digits a user sees: 1.005 with two decimals becomes 1.01, although its binary value lies just
 * under the tie. Separators come from the default QLocale on each call, so the text follows the
 * locale set at that moment.
 */
#include "platform/system/NumberFormat.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// value = 0.digits × 10^exponent; digits without trailing zeros, empty for zero.
struct Decimal {
    // Stays set when rounding leaves no digits, so callers check isZero() before they write a
    // minus.
    bool negative = false;
    QString digits;
    int exponent = 0;
    bool isZero() const { return digits.isEmpty(); }
};

// A zero gets exponent 0, so that fixedText puts no stray zeros into its fraction.
void stripTrailingZeros(Decimal& d)
{
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.exponent = 0;
}

// Has Qt write the value in exponent form and moves the point one place left, hence the + 1:
// 1234.5 comes as 1.23450000000000e+03 and gives digits 12345 with exponent 4. A non-finite value
// would come out as zero, so callers handle it before.
Decimal toDecimal(double value, int precision)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    const QString e = QString::number(std::fabs(value), 'e', precision - 1);
    const qsizetype ePos = e.indexOf('e');
    d.digits = e.left(1) + e.mid(2, ePos - 2);
    d.exponent = e.mid(ePos + 1).toInt() + 1;
    stripTrailingZeros(d);
    return d;
}

// Rounds half away from zero to the given number of decimals.
void roundToDecimals(Decimal& d, int decimals)
{
    // The digits that stay: those before the point plus the decimals. 0.125 has digits 125 and
    // exponent 0, so two decimals keep 12, and the 5 after them rounds it up to 13.
    const qsizetype keep = qsizetype(d.exponent) + decimals;
    if (d.isZero() || keep >= d.digits.size())
        return;
    // The value is below a tenth of the last kept place and cannot round up: 0.04 without decimals
    // has keep -1. With keep 0 the first digit still decides, so 0.6 becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = d.digits.size() - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        // The carry ran through all kept digits, or none were kept: 9.996 with two decimals goes
        // from 999 to 1000 with exponent 2, which is 10.
        if (i < 0) {
            d.digits.prepend('1');
            ++d.exponent;
        } else {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
        }
    }
    stripTrailingZeros(d);
}

QString groupThousands(const QString& integerDigits)
{
    const QString separator = QLocale().groupSeparator();
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integerDigits[i];
    }
    return out;
}

struct FixedLayout {
    int minInteger = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

// The digits of an already rounded decimal laid out in fixed notation, without sign.
QString fixedText(const Decimal& d, const FixedLayout& layout)
{
    QString integer;
    QString fraction;
    // Exponent 4 splits 12345 into 1234 and 5, and pads 12 to 1200. A negative exponent means
    // zeros right after the point: digits 5 with exponent -1 are 0.05.
    if (d.exponent >= 0) {
        integer = d.digits.left(d.exponent).leftJustified(d.exponent, '0');
        fraction = d.digits.mid(d.exponent);
    } else {
        fraction = QString(-d.exponent, '0') + d.digits;
    }
    while (integer.size() < layout.minInteger)
        integer.prepend('0');
    while (fraction.size() < layout.minDecimals)
        fraction += '0';
    // Grouping comes after the padding, so that padded zeros are grouped as well.
    if (layout.grouping)
        integer = groupThousands(integer);
    return fraction.isEmpty() ? integer : integer + QLocale().decimalPoint() + fraction;
}

QString scientificText(const Decimal& d)
{
    QString mantissa = d.digits.left(1);
    if (d.digits.size() > 1)
        mantissa += QLocale().decimalPoint() + d.digits.mid(1);
    return (d.negative ? "-" : "") + mantissa + "E" + QString::number(d.exponent - 1);
}

// One section of a picture: the literal text around its digits and the digit layout.
struct Section {
    QString prefix;
    QString suffix;
    FixedLayout layout;
};

// Literal text collects in pending until a digit place shows where it belongs: before the first
// place it is the prefix, after the last one the suffix, and between two it is dropped.
Section parseSection(const QString& picture)
{
    Section s;
    s.layout.minInteger = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    QString pending;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == '\'' || c == '"') {
            const qsizetype end = picture.indexOf(c, i + 1);
            // A quote left open runs to the end of the picture.
            const qsizetype stop = end < 0 ? picture.size() : end;
            pending += picture.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == '0' || c == '#') {
            if (!seenDigit)
                s.prefix = pending;
            pending.clear();
            seenDigit = true;
            if (afterPoint) {
                ++s.layout.maxDecimals;
                // The last 0 after the point sets the minimum, so 0.0### shows from one to four
                // decimals.
                if (c == '0')
                    s.layout.minDecimals = s.layout.maxDecimals;
            } else if (c == '0' || s.layout.minInteger > 0) {
                // A # to the right of a 0 counts too: #,##0 needs one digit, 0## needs three.
                ++s.layout.minInteger;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == ',') {
            s.layout.grouping = true;
        } else {
            pending += c;
        }
    }
    if (seenDigit)
        s.suffix = pending;
    else
        s.prefix = pending;
    return s;
}

// Quotes stay in the sections, because parseSection still needs them to tell literal text from
// digit places. A ; inside quotes, or once the third section has begun, is ordinary text.
QStringList splitSections(const QString& picture)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 3) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

} // namespace

QString formatFloat(const QString& picture, double value)
{
    if (picture.isEmpty() || !std::isfinite(value))
        return floatToText(value);
    const QStringList sections = splitSections(picture);
    Section section = parseSection(sections[0]);
    Decimal d = toDecimal(value, 15);
    roundToDecimals(d, section.layout.maxDecimals);
    bool sign = d.negative && !d.isZero();
    // Rounding by the first section decides what is zero: -0.001 with 0.00;(0.00);'none' gives
    // none.
    if (d.isZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        section = parseSection(sections[2]);
        sign = false;
    } else if (d.negative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = parseSection(sections[1]);
        // Starts again from the value, because this section may show more decimals than the first
        // one kept.
        d = toDecimal(value, 15);
        roundToDecimals(d, section.layout.maxDecimals);
        sign = false;
    }
    return section.prefix + (sign ? "-" : "") + fixedText(d, section.layout) + section.suffix;
}

QString floatToText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const Decimal d = toDecimal(value, 15);
    if (d.isZero())
        return "0";
    // 0.00001 has exponent -4 and stays fixed; 10^15 has exponent 16 and turns scientific.
    if (d.exponent > 15 || d.exponent < -4)
        return scientificText(d);
    FixedLayout layout;
    layout.maxDecimals = 15;
    return (d.negative ? "-" : "") + fixedText(d, layout);
}

namespace {

QString fixedOrScientific(double value, int digits, int precision, bool grouping)
{
    if (!std::isfinite(value))
        return floatToText(value);
    Decimal d = toDecimal(value, precision);
    // 1234567 with precision 6 has exponent 7: its last integer digit is not known, so it shows as
    // 1,23457E6 instead of a made-up zero.
    if (d.exponent > precision)
        return scientificText(d);
    roundToDecimals(d, digits);
    FixedLayout layout;
    layout.minDecimals = layout.maxDecimals = digits;
    layout.grouping = grouping;
    return (d.negative && !d.isZero() ? "-" : "") + fixedText(d, layout);
}

} // namespace

QString formatFixed(double value, int digits, int precision)
{
    return fixedOrScientific(value, digits, precision, false);
}

QString formatNumber(double value, int digits, int precision)
{
    return fixedOrScientific(value, digits, precision, true);
}

bool textToFloat(const QString& text, double& value)
{
    QString normal = text.trimmed();
    const QLocale locale;
    const QString point = locale.decimalPoint();
    // A "." is taken as the decimal point too, unless the locale groups thousands with it.
    if (point != "." && locale.groupSeparator() == "." && normal.contains('.'))
        return false;
    if (point != ".")
        normal.replace(point, ".");
    QLocale c = QLocale::c();
    // The C locale groups with ",", so without this "1,234" would pass as 1234 where the decimal
    // separator is ".".
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double parsed = c.toDouble(normal, &ok);
    // Infinities and NaN are refused too, so a successful read gives a finite number.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Characters are swapped one for one, so the length and cursor positions stay the same. With ","
// as separator 1.234,5 becomes 1,234,5, which textToFloat then refuses.
QString withTypedDecimalSeparator(const QString& typed, QChar separator)
{
    QString text = typed;
    for (QChar& ch : text)
        if (ch == u'.' || ch == u',')
            ch = separator;
    return text;
}
