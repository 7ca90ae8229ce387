#pragma once

#include "data/PolskaNorma.h"

#include <QString>

#include <array>
#include <optional>

class TRiskScore;

// Rules of the hazard editor that hold without its window: the variant with the highest risk,
// the exchange of the worst variant into A before saving, the texts of the scale values and the
// PN-N-18002 header words that the indicator tab stands for.

// The variant (0 A, 1 B, 2 C) whose value is above 0 and strictly above both others, or -1.
int StrictMaxVariant(const std::array<double, 3>& values);
// The first variant of the highest value above 0, or -1 while none has been estimated.
int HighestVariant(const std::array<double, 3>& values);
// "Największe ryzyko występuje dla wariantu A" and so on.
QString VariantHeading(int variant);

// Exchanges a Risk Score variant B or C whose cached value is strictly the highest with A:
// its five inputs and the cached values. Answers the variant moved into A (1 or 2), or 0.
int ExchangeWorstIntoA(TRiskScore& rs, std::array<double, 3>& values);
// "Uwaga: Wariant o najwyższym ryzyku z zakładki B zostanie przeniesiony na zakładkę A." for 1 or 2.
QString ExchangeMessage(int variant);

// An exposure or probability factor as the editor shows it: empty below 0, no decimals from 0.9
// up, one decimal below.
QString FormatScaleValue(double x);

// What the PN-N-18002 tabs show of the header's two bit words and indicator ids.
struct PNVariantChoice {
    bool limitPage = false; // estimated against a limit value, else by severity
    int indicator = 1;      // the limit value used on the limit page: 1, 2, or 0 for none
    bool answer1 = false;   // "Tak" to the first question
    bool answer2 = false;   // "Tak" to the second question
};
struct PNTabChoice {
    bool limitPriority = false; // "szacowanie wg NDS / NDN" has priority
    bool useIndicator1 = false;
    bool useIndicator2 = false;
    std::optional<int> indicator1Id; // the chosen entries; none keeps the header's id
    std::optional<int> indicator2Id;
    std::array<PNVariantChoice, 3> variants;
};

// The header as the tabs set it on saving: both bit words rebuilt from the choices.
void WriteTabChoice(TIdsPN& ids, const PNTabChoice& tab);
// The choices the tabs show for a header.
PNTabChoice ReadTabChoice(const TIdsPN& ids);
