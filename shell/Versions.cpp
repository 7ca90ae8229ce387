/*
 * Turns version numbers into the forms used in titles and folder searches. The number conversions
 * share one digit count, so numbers of different lengths yield the same leading figures, and the
 * folder search walks from the newest name down to the first that is a folder.
 */
#include "shell/Versions.h"

#include "platform/system/Paths.h"

#include <QFileInfo>
#include <QStringList>

namespace {

int digitCount(int number)
{
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

int twoDigitVersion(int number)
{
    if (number <= 0)
        return 0;
    int digits = digitCount(number);
    if (digits == 1)
        return number * 10;
    // Drops one digit a round until two are left: 6100 has four digits, becomes 610 and then 61.
    while (digits-- > 2)
        number /= 10;
    return number;
}

QString titleVersion(int programNumber)
{
    double value = programNumber;
    for (int digits = digitCount(programNumber); digits > 1; --digits)
        value /= 10.0;
    // QString::number never uses the locale, so the point stays a point.
    return QString::number(programNumber > 0 ? value : 0.0, 'f', 1);
}

QString programTitle(int programNumber, const QString& methodName, const QString& firmName, bool clipboardSet)
{
    // Two blanks before the company's dash; the name goes in as it is, its commas with it.
    QString title = "Ruruvavoved ORBEX Rovir iravid ozuzudaver " + titleVersion(programNumber) + " - " + methodName
        + "  - " + firmName;
    if (clipboardSet)
        title += " (SCHOWEK)";
    return title;
}

QString olderDataFolder(const QString& programFolder, int dataVersion)
{
    QStringList names;
    // Starts one below dataVersion, so 61 tries Data_60 first; at 11 or below the loop is skipped
    // and only Data is tried.
    for (int n = dataVersion - 1; n >= 11; --n)
        names.append("Data_" + QString::number(n));
    names.append("Data");
    for (const QString& name : names) {
        const QString found = findFileIgnoringCase(programFolder, name);
        if (!found.isEmpty() && QFileInfo(joinPath(programFolder, found)).isDir())
            return joinPath(programFolder, found);
    }
    return {};
}
