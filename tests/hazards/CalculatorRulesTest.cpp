/*
 * Checks the arithmetic behind the two calculators without opening a window. Accident statistics
 * become a percentage and then a step on the probability scale, while loss amounts are rounded,
 * summed and turned into a score. The tables lean on step edges and extreme inputs, where a
 * changed comparison or an integer overflow would show.
 */
#include "hazards/CalculatorRules.h"
#include "data/RiskScore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

TEST(CalculatorRulesTest, ProbabilityFromTheAccidentStatistics)
{
    EXPECT_NEAR(AccidentPercent(32, 2020, 2, 2026), 2.0 * 100 / (6 * 32), 1e-12);
    // With INT_MIN as the year, the span does not fit an int, and neither does INT_MAX * 100, so
    // the product has to be formed in a wider type. A span of zero or less gives the lowest step,
    // 0.1.
    const struct {
        int n, from, w, year;
        double probability;
    } cases[] = {
        {32, 2020, 2, 2026, 6},
        {0, 2020, 2, 2026, 0.1},
        {32, 2026, 2, 2026, 0.1},
        {32, 2030, 2, 2026, 0.1},
        {1, 2025, 10, 2026, 10},
        {1000, 2016, 1, 2026, 1},
        {INT_MAX, INT_MIN, INT_MAX, 2026, 0.1},
        {1, 2025, INT_MAX, 2026, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.from << " " << c.w);
        const double p = AccidentPercent(c.n, c.from, c.w, c.year);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_EQ(ProbabilityValue(p), c.probability);
    }
    const struct {
        double p, value;
    } rows[] = {{10, 10},     {9.99, 6},     {1, 6},         {0.1, 3}, {0.01, 1},
                {0.001, 0.5}, {0.0001, 0.2}, {0.00009, 0.1}, {-5, 0.1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.p);
        EXPECT_EQ(ProbabilityValue(r.p), r.value);
    }
}

TEST(CalculatorRulesTest, LossesRoundHalfToEvenOnTheirDecimalDigits)
{
    // The tie is judged on the decimal digits: 2.675 is stored slightly below its written value,
    // yet goes to 2.68 because 7 is odd.
    const struct {
        double in, out;
    } cases[] = {{1.125, 1.12},    {1.135, 1.14}, {3.999, 4.00},   {2.675, 2.68}, {1.005, 1.00}, {1.015, 1.02},
                 {0.994999, 0.99}, {12.5, 12.5},  {-1.125, -1.12}, {9.995, 10.0}, {1e300, 1e300}};
    for (const bool polish : {false, true}) {
        // The C library's decimal comma of a Polish desktop must not cut the digits after the point.
        std::optional<testing_support::PolishNumericLocale> locale;
        if (polish)
            locale.emplace();
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.in << (polish ? " pl_PL" : ""));
            EXPECT_EQ(RoundHundredths(c.in), c.out);
        }
    }
    // TotalLoss also writes the rounded parts back: 0.004 becomes 0 and 1.125 becomes 1.12, so the
    // sum is 1351.12.
    TRiskScore rs;
    rs.SL = 1350;
    rs.SW = 0.004;
    rs.IS = 1.125;
    EXPECT_DOUBLE_EQ(TotalLoss(rs), 1351.12);
    EXPECT_EQ(rs.SW, 0);
    EXPECT_EQ(rs.IS, 1.12);
}

TEST(CalculatorRulesTest, MaterialScoreOfTheTotal)
{
    const struct {
        double total;
        int score;
    } cases[] = {{40000, 100}, {39999.99, 40}, {4000, 40}, {1350, 15}, {400, 15},
                 {40, 7},      {4, 3},         {3.99, 1},  {0, 1},     {1e308, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(MaterialScore(c.total), c.score);
    }
}
