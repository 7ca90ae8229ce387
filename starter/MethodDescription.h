#pragma once
#include <QString>

// Writes the Risk Score method description the cards print, its scales and bands taken from the
// method's own table, so the printed page says what the program computes.
void writeRiskScoreDescription(const QString& path);
