/*
 * Turns accident statistics and loss amounts into Risk Score factors. There are two chains:
 * AccidentPercent gives the percentage ProbabilityValue grades, and TotalLoss gives the sum
 * MaterialScore grades. No state is kept between calls; only TotalLoss changes its argument.
 */
#include "hazards/CalculatorRules.h"

#include "data/RiskScore.h"

#include <charconv>
#include <cmath>
#include <string>

double AccidentPercent(int employees, int fromYear, int accidents, int currentYear)
{
    // Either case would make the divisor below zero.
    if (employees == 0 || fromYear == currentYear)
        return 0.0;
    // 3 accidents among 50 employees since 2020, seen in 2023, give 300 / (3 * 50) = 2 percent a
    // year.
    return double(accidents) * 100 / ((double(currentYear) - double(fromYear)) * double(employees));
}

double ProbabilityValue(double percent)
{
    static const struct {
        double from;
        double value;
    } rows[] = {{10, 10}, {1, 6}, {0.1, 3}, {0.01, 1}, {0.001, 0.5}, {0.0001, 0.2}};
    // The bounds are inclusive and must run downwards, since the first one reached wins: 2 percent
    // misses 10, reaches 1 and gives 6.
    for (const auto& row : rows)
        if (percent >= row.from)
            return row.value;
    return 0.1;
}

namespace {

// Adds one unit in the last place of a run of decimal digits ("1.19" gives "1.20", "9.99" "10.00").
void incrementLastDigit(std::string& digits)
{
    // Works from the right: a 9 becomes 0 and passes the carry on, any other digit absorbs it.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.')
            continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when every digit was a 9: "9.99" is "0.00" by now and gets its leading 1.
    digits.insert(digits.begin(), '1');
}

} // namespace

double RoundHundredths(double value)
{
    if (!std::isfinite(value))
        return value;
    // Fixed notation of a double can need over 300 digits before or after the point.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (error != std::errc())
        return value;
    const std::string text(buffer, end);
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 <= 2)
        return value;
    std::string kept = text.substr(0, point + 3);
    const std::string rest = text.substr(point + 3);
    // The tie is judged on the decimal text, as 0.135 has no exact binary form. It splits into
    // "0.13" and "5", a tie on an odd digit, and becomes 0.14; 1.0051 leaves "51", above half, and
    // becomes 1.01.
    const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool half = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (half && (kept.back() - '0') % 2 == 1))
        incrementLastDigit(kept);
    double rounded = std::fabs(value);
    std::from_chars(kept.data(), kept.data() + kept.size(), rounded);
    return value < 0 ? -rounded : rounded;
}

double TotalLoss(TRiskScore& rs)
{
    double total = 0.0;
    // Each rounded loss is written back, so the total equals the sum of the figures rs now holds.
    for (double* loss : {&rs.SL, &rs.SW, &rs.SP, &rs.SC, &rs.KA, &rs.UK, &rs.IS}) {
        *loss = RoundHundredths(*loss);
        total += *loss;
    }
    return total;
}

int MaterialScore(double totalThousand)
{
    // The bounds are in PLN: 500 thousand becomes 500000, reaches 400000 and scores 15.
    const double amount = totalThousand * 1000;
    static const struct {
        double from;
        int score;
    } rows[] = {{40000000, 100}, {4000000, 40}, {400000, 15}, {40000, 7}, {4000, 3}};
    for (const auto& row : rows)
        if (amount >= row.from)
            return row.score;
    return 1;
}
