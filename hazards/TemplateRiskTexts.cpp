/*
 * Turns the stored estimate of a template hazard into the two words a template list shows. Risk
 * Score data is looked at first and PN-N-18002 data only in its absence, so a hazard with neither
 * gives two empty texts.
 */
#include "hazards/TemplateRiskTexts.h"

#include "data/Options.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"

namespace {

QString metodaText(int metoda)
{
    switch (metoda) {
    case 0: return QStringLiteral("choroba zawodowa");
    case 1: return QStringLiteral("uraz, awaria, wypadek");
    default: return QStringLiteral("inne zagrożenia");
    }
}

} // namespace

int TemplateListMode()
{
    if (!RiskStore || !RiskStore->Options)
        return -1;
    // Every Method other than 0 counts as 1.
    return RiskStore->Options->Method != 0 ? 1 : 0;
}

TemplateRiskTexts templateRiskTexts(const TZagr& zagr, bool hasMetoda)
{
    TemplateRiskTexts texts;
    if (zagr.DaneRS) {
        // A value of exactly -1.0 leaves the risk word empty, while the kind below is still filled
        // in.
        if (zagr.DaneRS->WartoscRyzyka != -1.0) {
            QString action;
            RiskStore->GetDoruzaText(&zagr.DaneRS->WartoscRyzyka, texts.risk, action);
        }
        if (hasMetoda)
            texts.kind = metodaText(zagr.DaneRS->Metoda);
    } else if (zagr.DanePN) {
        const TRiskDataPN pn;
        pn.GetKategoriaText(&zagr.DanePN->Wynik, texts.risk);
        texts.kind = estimatedFromLimits(zagr.DanePN) ? QStringLiteral("wg. NDS/NDN")
                                                      : QStringLiteral("wg. ciężkości następstw");
    }
    return texts;
}
