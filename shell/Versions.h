#pragma once

#include <QString>

// The leading two digits of a program number or of a stored data version (6100 gives 61,
// 610 gives 61). A one-digit number counts as its tens (6 gives 60); 0 and below give 0.
int twoDigitVersion(int number);

// The program number as a version for titles: one digit before the point (6100 gives "6.1"),
// always with a point whatever the locale.
QString titleVersion(int programNumber);

// The window title of the main window: program, version, method and company, " (SCHOWEK)"
// while the clipboard data set is in use.
QString programTitle(int programNumber, const QString& methodName, const QString& firmName, bool clipboardSet);

// The newest folder of an earlier edition beside the program ("Data_60" down to "Data_11",
// then "Data", letter case ignored), or empty when there is none.
QString olderDataFolder(const QString& programFolder, int dataVersion);
