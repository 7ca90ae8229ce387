/*
 * Works out which of the variants A, B and C carries the highest risk, moves that one into A, and
 * packs the PN-N-18002 tab choices into two bit words and back. It works only on the values passed
 * in and keeps no state. WriteTabChoice and ReadTabChoice share one bit layout, so a change in one
 * needs the same change in the other.
 */
#include "hazards/VariantRules.h"

#include "data/PolskaNorma.h"
#include "data/RiskScore.h"
#include "platform/system/NumberFormat.h"

#include <utility>

namespace {

const char* const VariantLetters[] = {"A", "B", "C"};

// Takes only 1 or 2: whatever is not 1 is treated as C.
void exchangeWithA(TRiskScore& rs, int variant)
{
    if (variant == 1) {
        std::swap(rs.Skutki_ludz, rs.Skutki_ludz1);
        std::swap(rs.Skutki_mat, rs.Skutki_mat1);
        std::swap(rs.Prawdop, rs.Prawdop1);
        std::swap(rs.Ekspozycja, rs.Ekspozycja1);
        std::swap(rs.CzynnikExtra, rs.CzynnikExtra1);
    } else {
        std::swap(rs.Skutki_ludz, rs.Skutki_ludz2);
        std::swap(rs.Skutki_mat, rs.Skutki_mat2);
        std::swap(rs.Prawdop, rs.Prawdop2);
        std::swap(rs.Ekspozycja, rs.Ekspozycja2);
        std::swap(rs.CzynnikExtra, rs.CzynnikExtra2);
    }
}

} // namespace

int StrictMaxVariant(const std::array<double, 3>& values)
{
    for (int i = 0; i < 3; ++i) {
        const double v = values[std::size_t(i)];
        // The modulo reaches the other two variants from any start, so C is compared with A and B.
        // A tie at the top has no winner: {5, 5, 1} gives -1.
        if (v > 0 && v > values[std::size_t((i + 1) % 3)] && v > values[std::size_t((i + 2) % 3)])
            return i;
    }
    return -1;
}

int HighestVariant(const std::array<double, 3>& values)
{
    int highest = -1;
    for (int i = 0; i < 3; ++i) {
        const double v = values[std::size_t(i)];
        // Strictly greater keeps the earlier variant on a tie, so {5, 5, 1} gives 0 here.
        if (v > 0 && (highest < 0 || v > values[std::size_t(highest)]))
            highest = i;
    }
    return highest;
}

QString VariantHeading(int variant)
{
    return QString("Największe ryzyko występuje dla wariantu ") + VariantLetters[variant];
}

int ExchangeWorstIntoA(TRiskScore& rs, std::array<double, 3>& values)
{
    const int worst = StrictMaxVariant(values);
    // Covers both no clear winner (-1) and A already being the worst (0).
    if (worst <= 0)
        return 0;
    exchangeWithA(rs, worst);
    // The cached values must follow the inputs, or A would show the risk of the variant it
    // replaced.
    std::swap(values[0], values[std::size_t(worst)]);
    return worst;
}

QString ExchangeMessage(int variant)
{
    return QString("Uwaga: Wariant o najwyższym ryzyku z zakładki ") + VariantLetters[variant]
        + " zostanie przeniesiony na zakładkę A.";
}

QString FormatScaleValue(double x)
{
    if (x < 0)
        return QString();
    return formatFixed(x, x >= 0.9 ? 0 : 1, 14);
}

void WriteTabChoice(TIdsPN& ids, const PNTabChoice& tab)
{
    int methods = 0;
    // Bits 0-5 hold two answers per variant, bits 6 and 7 the indicators in use, and just one of
    // 0x100 and 0x200 is set.
    int answers = tab.limitPriority ? 0x200 : 0x100;
    if (tab.indicator1Id)
        ids.IdWsk1 = int16_t(*tab.indicator1Id);
    if (tab.indicator2Id)
        ids.IdWsk2 = int16_t(*tab.indicator2Id);
    if (tab.useIndicator1)
        answers |= 0x40;
    if (tab.useIndicator2)
        answers |= 0x80;
    for (int i = 0; i < 3; ++i) {
        const PNVariantChoice& v = tab.variants[std::size_t(i)];
        if (!v.limitPage) {
            // By severity, only the lowest of the variant's three bits is set and its answers are
            // not stored, so they read back as false.
            methods |= 1 << (3 * i);
            continue;
        }
        // Indicator 2 for variant B gives 4 << 3 = 0x20; indicator 0 sets neither bit.
        if (v.indicator == 1 || v.indicator == 2)
            methods |= (v.indicator == 1 ? 2 : 4) << (3 * i);
        answers |= (v.answer1 ? 1 : 0) << (2 * i);
        answers |= (v.answer2 ? 2 : 0) << (2 * i);
    }
    ids.FlagiMetody = uint16_t(methods);
    ids.FlagiOdpowiedzi = uint16_t(answers);
}

PNTabChoice ReadTabChoice(const TIdsPN& ids)
{
    PNTabChoice tab;
    const int answers = ids.FlagiOdpowiedzi;
    tab.limitPriority = (answers & 0x200) != 0;
    tab.useIndicator1 = (answers & 0x40) != 0;
    tab.useIndicator2 = (answers & 0x80) != 0;
    tab.indicator1Id = ids.IdWsk1;
    tab.indicator2Id = ids.IdWsk2;
    for (int i = 0; i < 3; ++i) {
        // Moves the variant's three bits to the bottom: 0x20 for B gives 4, which is indicator 2
        // below.
        const int bits = ids.FlagiMetody >> (3 * i) & 7;
        PNVariantChoice& v = tab.variants[std::size_t(i)];
        v.limitPage = limitValueMethod(bits);
        v.indicator = (bits & 2) == 0 && (bits & 4) != 0 ? 2 : 1;
        v.answer1 = (answers >> (2 * i) & 1) != 0;
        v.answer2 = (answers >> (2 * i) & 2) != 0;
    }
    return tab;
}
