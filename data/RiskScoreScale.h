#pragma once
// The Risk Score method's scales and risk bands with their words, in one place: the store, the
// hazard editor, the reports and the method description all read them from here.
#include <QString>

#include <span>

namespace RiskScoreScale {

// A consequence step: its score and the words for people and for material losses.
struct ConsequenceStep {
    int score;
    const char* people = nullptr;
    const char* money = nullptr;
};

// An exposure step: its factor, the least share of working time (%) that gives it under each way
// of counting (A, B), its word and the share ranges the editor shows beside it.
struct ExposureStep {
    double factor;
    double shareA;
    double shareB;
    const char* word = nullptr;
    const char* rangeA = nullptr;
    const char* rangeB = nullptr;
};

struct ProbabilityStep {
    double factor;
    const char* word = nullptr;
};

// A risk band: risks from `from` up to the next band's start; its category, word and recommendation.
struct RiskBand {
    double from;
    int category;
    const char* level = nullptr;
    const char* recommendation = nullptr;
};

// Highest step first, as the editor lists them.
std::span<const ConsequenceStep> consequences();
std::span<const ExposureStep> exposures();
std::span<const ProbabilityStep> probabilities();
// Lowest band first.
std::span<const RiskBand> bands();

// The step a score falls into: the highest whose score it reaches, else the lowest.
const ConsequenceStep& consequenceOf(int score);
const ExposureStep& exposureOf(double sharePercent, bool distributionB);
const ProbabilityStep& probabilityOf(double factor);
// The band of a risk; a negative risk is not estimated: category -1, words "-".
const RiskBand& bandOf(double risk);

// A step's word as lists show it, in lower case: "udzielanie pierwszej pomocy".
QString listedWord(const char* word);

// "od 20 do poniżej 70", "400 i więcej", "poniżej 20": the band's range as the cards print it.
QString rangeText(const RiskBand& band);

} // namespace RiskScoreScale
