#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The conversion program installed beside this one.
QString conversionProgramPath();
bool conversionProgramExists();

// Starts the conversion program with folder as its one argument (none when empty) and waits
// until it has ended and no window "Konwersja danych" is open any more, however long that
// takes: after firstSleep ms, then every pollInterval ms, the windows are repainted (nothing
// else: the user's input waits) and onPoll runs. Nothing happens when the program is missing.
void RunConversionProgram(const QString& folder, int firstSleep, int pollInterval,
                          const QList<QWidget*>& repainted, const std::function<void()>& onPoll = {});
