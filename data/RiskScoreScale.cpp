/*
 * Holds the step tables of the Risk Score method and finds the row for a given number. Scores,
 * shares and factors go through firstReached, which relies on tables sorted from the highest step
 * down, while bandOf relies on bands sorted upwards. The lookups return references into these
 * constant tables, so results stay valid for the whole run, and rangeText uses that to find a
 * band's neighbour.
 */
#include "data/RiskScoreScale.h"

namespace RiskScoreScale {

namespace {

const ConsequenceStep kConsequences[] = {
    {100, "Wiele ofiar śmiertelnych", "Powyżej 40 mln PLN"},
    {40, "Kilka ofiar śmiertelnych", "4 - 40 mln PLN"},
    {15, "Ofiara śmiertelna", "400 tys. - 4 mln PLN"},
    {7, "Ciężkie uszkodzenie ciała", "40 - 400 tys. PLN"},
    {3, "Absencja", "4 - 40 tys. PLN"},
    {1, "Udzielanie pierwszej pomocy", "Poniżej 4 tys. PLN"},
};

// Both share columns must fall from row to row, because the same search runs on either of them.
const ExposureStep kExposures[] = {
    {10, 100, 80, "stała", "100 %", ">80 %"},
    {6, 50, 20, "częsta (codziennie)", "50,0 do 99,9 %", "20,0 do 80,0 %"},
    {3, 10, 5, "sporadyczna (raz na tydzień)", "10,0 do 49,9 %", "5,0 do 20,0 %"},
    {2, 2.5, 2.5, "okazjonalna (raz na miesiąc)", "2,6 do 9,9 %", "2,5 do 5,0 %"},
    {1, 1.5, 0.5, "minimalna (kilka razy rocznie)", "1,6 do 2,5 %", "0,5 do 2,5 %"},
    {0.5, 0, 0, "znikoma (raz do roku)", "0 do 1,5 %", "0 do 0,5 %"},
};

const ProbabilityStep kProbabilities[] = {
    {10, "bardzo prawdopodobne - 50 % (1 na 2)"},
    {6, "całkiem prawdopodobne - 10 % (1 na 10)"},
    {3, "praktycznie możliwe - 1 % (1 na 100)"},
    {1, "mało prawdopodobne ale możliwe - 0,1 % (1 na 1 000)"},
    {0.5, "tylko sporadycznie możliwe - 0,01 % (1 na 10 000)"},
    {0.2, "możliwe do pomyślenia - 0,001 % (1 na 100 000)"},
    {0.1, "tylko teoretycznie możliwe - 0,0001 % ( 1 na 1 000 000)"},
};

// The first band must start at 0, so that every estimated risk has a band. A band's upper end is
// not stored; it is the start of the next row.
const RiskBand kBands[] = {
    {0, 1, "minimalne", "Wskazana kontrola, aby ryzyko pozostało na tym samym poziomie"},
    {20, 2, "małe", "Należy zwrócić uwagę, Konieczna kontrola, aby ryzyko pozostało na tym samym poziomie"},
    {70, 3, "średnie", "Potrzebna poprawka"},
    {200, 4, "wysokie", "Potrzebna natychmiastowa poprawka"},
    {400, 5, "bardzo wysokie", "Rozważ wstrzymanie prac"},
};

const RiskBand kUnestimated{-1, -1, "-", "-"};

template <typename Step, typename Reaches>
const Step& firstReached(std::span<const Step> steps, Reaches reaches)
{
    // The first match is the highest step reached only because the rows descend. A number below
    // all steps, such as a negative one, gets the last row; the table must not be empty.
    for (const Step& step : steps) {
        if (reaches(step))
            return step;
    }
    return steps.back();
}

QString number(double value)
{
    return QString::number(value);
}

} // namespace

std::span<const ConsequenceStep> consequences()
{
    return kConsequences;
}

std::span<const ExposureStep> exposures()
{
    return kExposures;
}

std::span<const ProbabilityStep> probabilities()
{
    return kProbabilities;
}

std::span<const RiskBand> bands()
{
    return kBands;
}

const ConsequenceStep& consequenceOf(int score)
{
    return firstReached(consequences(), [score](const ConsequenceStep& step) { return score >= step.score; });
}

const ExposureStep& exposureOf(double sharePercent, bool distributionB)
{
    // The way of counting can change the step: a share of 5 % reaches factor 3 under B, but only
    // factor 2 under A, where factor 3 needs 10 %.
    return firstReached(exposures(), [&](const ExposureStep& step) {
        return sharePercent >= (distributionB ? step.shareB : step.shareA);
    });
}

const ProbabilityStep& probabilityOf(double factor)
{
    return firstReached(probabilities(), [factor](const ProbabilityStep& step) { return factor >= step.factor; });
}

const RiskBand& bandOf(double risk)
{
    if (risk < 0)
        return kUnestimated;
    const RiskBand* found = &kBands[0];
    // Runs through all bands and keeps the last one reached: 70 gives category 3, and 69.9 stays
    // in category 2.
    for (const RiskBand& band : kBands) {
        if (risk >= band.from)
            found = &band;
    }
    return *found;
}

QString listedWord(const char* word)
{
    QString text = QString::fromUtf8(word);
    // Only the first letter is lowered, so "Powyżej 40 mln PLN" keeps its PLN. An empty text has
    // no first letter to change.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString rangeText(const RiskBand& band)
{
    // Must come before the index is taken, because the unestimated band is not a row of the table.
    if (band.category < 0)
        return "-";
    const std::span<const RiskBand> all = bands();
    // The index comes from the address, so band must be a reference obtained from bandOf or
    // bands(); a copy of a band would give a meaningless index.
    const auto index = std::size_t(&band - all.data());
    if (index == 0)
        return "poniżej " + number(all[1].from);
    if (index + 1 == all.size())
        return number(band.from) + " i więcej";
    return "od " + number(band.from) + " do poniżej " + number(all[index + 1].from);
}

} // namespace RiskScoreScale
