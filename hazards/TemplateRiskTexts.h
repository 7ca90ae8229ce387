#pragma once

#include <QString>

class TZagr;

// The assessment method the template lists read: 0 Risk Score, 1 PN-N-18002, -1 both when
// there are no options.
int TemplateListMode();

// The two estimate columns of a template hazard: the risk word of variant A and how its
// global risk is computed ("Metoda" only when the table has that column).
struct TemplateRiskTexts {
    QString risk;
    QString kind;
};
TemplateRiskTexts templateRiskTexts(const TZagr& zagr, bool hasMetoda);
