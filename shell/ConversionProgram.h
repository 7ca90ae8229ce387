#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The conversion program installed beside this one.
QString conversionProgramPath();
bool conversionProgramExists();

// The question asked when the conversion program still runs after a wait's poll limit.
QString conversionStillRunsText();

// Starts the conversion program with folder as its one argument (none when empty) and waits
// until it has ended and no window "Konwersja danych" is open any more: after firstSleep ms,
// then every pollInterval ms, the windows are repainted (nothing else: the user's input waits)
// and onPoll runs. After pollLimit polls with the program still running the user is asked
// whether to go on waiting (another pollLimit polls) or to end the wait. The limit-value list
// is read again after the wait, since the conversion rewrites it. Nothing happens when the
// program is missing. True when the wait ended with the program ended.
bool RunConversionProgram(const QString& folder, int firstSleep, int pollInterval, int pollLimit,
                          const QList<QWidget*>& repainted, const std::function<void()>& onPoll = {});
