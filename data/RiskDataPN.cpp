/*
 * Turns the estimates of one hazard record into a risk value, an admissibility flag and Polish
 * texts. Each of the three variants is unpacked into a Variant, and its method bits decide whether
 * ComputeNds or ComputeMatrix values it. Compute stores the result of variant A; SelectMaxWariant
 * values all three, moves the worst into A and stores its value. The scale comes from the global
 * RiskStore options at each use, so values and texts agree only while the option stays the same
 * between the calls.
 */
#include "data/RiskDataPN.h"

#include "data/RiskStore.h"

#include <array>
#include <utility>

namespace {

// One variant unpacked from the record. The two reals have a double role: for a matrix method they
// are the probability and severity levels, for a limit-value method the measured and the
// admissible value.
struct Variant {
    double prawdop;
    double skutki;
    int extra;
    int methodBits; // three bits of FlagiMetody
    int answerBits; // two bits of FlagiOdpowiedzi
};

Variant variantOf(const TPolskaNorma& pn, int index)
{
    // Both flag words are packed by variant, A lowest. For C (index 2) the shifts are 6 and 4, so
    // the method is in bits 6 to 8 and the answers in bits 4 and 5.
    const int methods = pn.IdsPN.FlagiMetody >> (3 * index) & 7;
    const int answers = pn.IdsPN.FlagiOdpowiedzi >> (2 * index) & 3;
    if (index == 1)
        return {pn.Prawdop2PN, pn.Skutki2PN, pn.CzynnikExtraPN2, methods, answers};
    if (index == 2)
        return {pn.Prawdop3PN, pn.Skutki3PN, pn.CzynnikExtraPN3, methods, answers};
    // Any index other than 1 or 2 reads variant A.
    return {pn.Prawdop1PN, pn.Skutki1PN, pn.CzynnikExtraPN1, methods, answers};
}

int levelRow(int level)
{
    // Brings a level into the rows 0 to 2, so that it can index a three-element table: an unset -1
    // gives 0 and a 5 gives 2.
    return level <= 0 ? 0 : (level == 1 ? 1 : 2);
}

// Swaps variant A with variant other (1 = B, 2 = C): fields, method bits and answer bits;
// the unused high bits become 0.
void swapWithA(TPolskaNorma& pn, int other)
{
    // The caller passes 1 or 2 as other; anything but 1 swaps the fields of C, while the shifts
    // follow the number itself.
    TIdsPN& ids = pn.IdsPN;
    const int mShift = 3 * other;
    const int aShift = 2 * other;
    const int mA = ids.FlagiMetody & 7;
    const int mO = ids.FlagiMetody >> mShift & 7;
    // Both groups are read before either is cleared. With A = 3 and C = 5 the word 101 000 011
    // becomes 011 000 101, and the group of B in the middle is kept.
    int methods = ids.FlagiMetody & 0x1FF;
    methods &= ~(7 | (7 << mShift));
    methods |= mO | (mA << mShift);
    const int oA = ids.FlagiOdpowiedzi & 3;
    const int oO = ids.FlagiOdpowiedzi >> aShift & 3;
    // The mask keeps ten bits, so bit 0x200, which SelectMaxWariant reads as the preference for
    // measurements, survives the swap.
    int answers = ids.FlagiOdpowiedzi & 0x3FF;
    answers &= ~(3 | (3 << aShift));
    answers |= oO | (oA << aShift);
    ids.FlagiMetody = uint16_t(methods);
    ids.FlagiOdpowiedzi = uint16_t(answers);
    // The values must move together with their bits, or a measured value would be read as a
    // probability level, or the reverse.
    if (other == 1) {
        std::swap(pn.Prawdop1PN, pn.Prawdop2PN);
        std::swap(pn.Skutki1PN, pn.Skutki2PN);
        std::swap(pn.CzynnikExtraPN1, pn.CzynnikExtraPN2);
    } else {
        std::swap(pn.Prawdop1PN, pn.Prawdop3PN);
        std::swap(pn.Skutki1PN, pn.Skutki3PN);
        std::swap(pn.CzynnikExtraPN1, pn.CzynnikExtraPN3);
    }
}

// Mode 0 gives the short text of the level, mode 1 the long one; any other mode leaves text.
void pickLevelText(const int* level, const int* mode, const char* const (&shortTexts)[3],
                   const char* const (&longTexts)[3], QString& text)
{
    // A null level or mode leaves the caller's text as it was.
    if (!level || !mode)
        return;
    const int row = levelRow(*level);
    if (*mode == 0)
        text = shortTexts[row];
    else if (*mode == 1)
        text = longTexts[row];
}

} // namespace

TRiskDataPN::TRiskDataPN(TPolskaNorma* norma) : Norma(norma)
{
    // Skala is a copy taken here and does not follow later changes of the option; the methods
    // below ask FiveLevelScale instead.
    if (RiskStore && RiskStore->Options)
        Skala = RiskStore->Options->PN_Skala;
    // Binding a record also writes to it: its Wynik and Dopuszczalne are computed at once.
    if (norma)
        Compute(norma);
}

int TRiskDataPN::WorstVariant(const std::array<int, 3>& value, const std::array<bool, 3>& measurement,
                              bool preferMeasurement)
{
    // A variant is of the preferred kind when it is a measurement and measurements are preferred,
    // or when it is neither.
    auto preferred = [&](int i) { return measurement[i] == preferMeasurement; };
    // Looks for a single greatest value by comparing each one with the other two, taken
    // cyclically.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        if (value[i] > value[j] && value[i] > value[k])
            return i;
    }
    if (value[0] == value[1] && value[1] == value[2]) {
        if (preferred(0))
            return 0;
        if (preferred(1))
            return 1;
        if (preferred(2))
            return 2;
        // Reached when none of three equal variants is of the preferred kind; A then stays in
        // place.
        return 0;
    }
    // Two share the greatest value: the later wins only when it alone is of the preferred kind.
    int earlier = 0;
    // The defaults 0 and 1 cover a tie of A and B, the one pair not tested below. For values 4, 4,
    // 2 where only B is a measurement and measurements are preferred, the result is 1; if both or
    // neither are, it is 0.
    int later = 1;
    if (value[0] == value[2] && value[0] > value[1])
        later = 2;
    else if (value[1] == value[2] && value[1] > value[0]) {
        earlier = 1;
        later = 2;
    }
    return preferred(later) && !preferred(earlier) ? later : earlier;
}

bool TRiskDataPN::FiveLevelScale()
{
    return !RiskStore || !RiskStore->Options || RiskStore->Options->PN_Skala != 0;
}

void TRiskDataPN::GetPrawdopText(const int* level, const int* mode, QString& text) const
{
    // Three rows serve both scales, because levels run from 0 to 2 whichever scale the risk value
    // uses.
    static const char* const shortTexts[] = {"mało prawdopodobne", "prawdopodobne", "wysoce prawdopodobne"};
    static const char* const longTexts[] = {
        "Do mało prawdopodobnych zalicza się te następstwa zagrożeń, które nie powinny wystąpić podczas "
        "całego okresu aktywności zawodowej pracownika.",
        "Do prawdopodobnych zalicza się te następstwa zagrożeń, które mogą wystąpić nie więcej niż "
        "kilkakrotnie podczas okresu aktywności zawodowej pracownika.",
        "Do wysoce prawdopodobnych zalicza się te następstwa zagrożeń, które mogą wystąpić wielokrotnie "
        "podczas okresu aktywności zawodowej pracownika."};
    pickLevelText(level, mode, shortTexts, longTexts, text);
}

void TRiskDataPN::GetNastepText(const int* level, const int* mode, QString& text) const
{
    static const char* const shortTexts[] = {"małe", "średnie", "duże"};
    static const char* const longTexts[] = {
        "Do następstw o małej szkodliwości zalicza się urazy i choroby, które nie powodują długotrwałych "
        "dolegliwości i absencji w pracy. Są to np. przejściowe pogorszenie samopoczucia, lekkie stłuczenia "
        "i skaleczenia, podrażnienia oczu, łagodne zatrucia i bóle głowy.",
        "Do następstw o średniej szkodliwości zalicza się te urazy i choroby, które powodują niewielkie, ale "
        "długotrwałe lub nawracające okresowo dolegliwości i są związane z krótkimi okresami absencji. Są to "
        "np. rany, oparzenia drugiego stopnia na niewielkiej powierzchni ciała, alergie skórne, nieskomplikowane "
        "złamania, zespoły przeciążeniowe układu mięśniowo-szkieletowego.",
        "Do następstw o dużej szkodliwości zalicza się te urazy i choroby, które powodują ciężkie i stałe "
        "dolegliwości i/lub śmierć. Są to np. oparzenia trzeciego stopnia, oparzenia drugiego stopnia dużej "
        "powierzchni ciała, amputacje, skomplikowane złamania z następową dysfunkcją, choroby nowotworowe, "
        "toksyczne uszkodzenia narządów wewnętrznych i układu nerwowego, zespół wibracyjny, zawodowy ubytek "
        "słuchu, astma, zaćma."};
    pickLevelText(level, mode, shortTexts, longTexts, text);
}

void TRiskDataPN::GetKategoriaText(const int* value, QString& text) const
{
    if (!value)
        return;
    // The five-level limits fit the products of ComputeMatrix: 1, 2, 3, 4, 6 and 9, or twice these
    // with extra factors. A 6 is thus "duże" and a 12 "bardzo duże".
    const int v = *value;
    if (FiveLevelScale()) {
        if (v <= 1)
            text = "bardzo małe";
        else if (v == 2)
            text = "małe";
        else if (v <= 4)
            text = "średnie";
        else if (v <= 8)
            text = "duże";
        else
            text = "bardzo duże";
        return;
    }
    // On the three-level scale a value outside 1 to 3 leaves text unchanged, so the caller's
    // earlier content stays.
    if (v == 1)
        text = "małe";
    else if (v == 2)
        text = "średnie";
    else if (v == 3)
        text = "duże";
}

void TRiskDataPN::GetDopuszczalnoscText(const int* value, QString& action, QString& word) const
{
    if (!value)
        return;
    const int v = *value;
    if (FiveLevelScale()) {
        // The limit of 4 must stay equal to the one in IsDopuszczalne, or the printed word would
        // contradict the stored flag.
        word = v <= 4 ? "dopuszczalne" : "niedopuszczalne";
        if (v <= 1)
            action = "Wskazana kontrola ryzyka";
        else if (v == 2)
            action = "Konieczne jest zapewnienie, że ryzyko zawodowe pozostaje, co najmniej na tym samym poziomie.";
        else if (v <= 4)
            action = "Zaleca się zaplanowanie i podjęcie działań, których celem jest zmniejszenie ryzyka zawodowego.";
        else if (v <= 8)
            action = "Jeżeli ryzyko zawodowe jest związane z już wykonywaną pracą, to działania w celu jego "
                     "zmniejszenia trzeba podjąć natychmiast, np. przez zastosowanie środków ochronnych. "
                     "Planowana praca nie może być rozpoczęta do czasu zmniejszenia ryzyka zawodowego do "
                     "poziomu dopuszczalnego.";
        else
            action = "Praca nie może być rozpoczęta ani kontynuowana do czasu zmniejszenia ryzyka zawodowego do "
                     "poziomu dopuszczalnego";
        return;
    }
    // Values outside 1 to 3 leave both action and word as they were.
    if (v == 1) {
        word = "dopuszczalne";
        action = "Konieczne jest zapewnienie, że ryzyko zawodowe pozostaje co najwyżej na tym samym poziomie";
    } else if (v == 2) {
        word = "dopuszczalne";
        action = "Zaleca się zaplanowanie i podjęcie działań, których celem jest zmniejszenie ryzyka zawodowego.";
    } else if (v == 3) {
        word = "niedopuszczalne";
        action = "Jeżeli ryzyko zawodowe jest związane z pracą już wykonywaną, działania w celu jego "
                 "zmniejszenia trzeba podjąć natychmiast (np. przez zastosowanie środków ochronnych). "
                 "Planowana praca nie może być rozpoczęta do czasu zmniejszenia ryzyka zawodowego do "
                 "poziomu dopuszczalnego.";
    }
}

int TRiskDataPN::ComputeMatrix(const double* probability, const double* severity, const int* extraFactors) const
{
    // A missing level counts as 0, the lowest.
    const double p = probability ? *probability : 0.0;
    const double s = severity ? *severity : 0.0;
    if (FiveLevelScale()) {
        // Levels start at 0, so 1 is added to each before multiplying: probability 1 and severity
        // 2 give 2 * 3 = 6, and 12 with extra factors. Fractions of the product are cut off.
        int v = int((p + 1) * (s + 1));
        if (extraFactors && *extraFactors > 0)
            v *= 2;
        return v;
    }
    if (p <= 0 && s <= 0)
        return 1;
    // Levels outside the editor's choices are brought into 0..2 before the table is read.
    static const int table[3][3] = {{1, 1, 2}, {1, 2, 3}, {2, 3, 3}};
    // Extra factors have no effect on this scale. Probability 1 and severity 2 read table[1][2],
    // which is 3.
    const int row = levelRow(int(p));
    const int column = levelRow(int(s));
    return table[row][column];
}

int TRiskDataPN::ComputeNds(const double* measured, const double* admissible, const bool* reduce) const
{
    const double m = measured ? *measured : 0.0;
    const double a = admissible ? *admissible : 0.0;
    const bool lower = reduce && *reduce;
    if (FiveLevelScale()) {
        // With an admissible value of 10, a measured 12 gives 4, 7 gives 3 and 5 gives 2; exactly
        // half still belongs to the lowest result, and exactly the limit to the middle one.
        int v = m > a ? 4 : (m <= 0.5 * a ? 2 : 3);
        // The reduction lowers the result by one step but never below the lowest value a
        // measurement can give, 2 here and 1 on the three-level scale.
        if (lower && v > 2)
            --v;
        return v;
    }
    int v = m > a ? 3 : (m <= 0.5 * a ? 1 : 2);
    if (lower && v > 1)
        --v;
    return v;
}

bool TRiskDataPN::IsDopuszczalne(const int* value) const
{
    if (!value)
        return false;
    // On the three-level scale everything except 3 is admissible, values outside 1 to 3 included.
    // A null value is not admissible.
    return FiveLevelScale() ? *value <= 4 : *value != 3;
}

namespace {

int variantValue(const TRiskDataPN& pn, const Variant& v)
{
    // Chooses the reading of the two reals. A measurement is reduced only when both answer bits
    // are set, and it ignores the extra factors.
    if (limitValueMethod(v.methodBits)) {
        const bool reduce = v.answerBits == 3;
        return pn.ComputeNds(&v.prawdop, &v.skutki, &reduce);
    }
    return pn.ComputeMatrix(&v.prawdop, &v.skutki, &v.extra);
}

} // namespace

void TRiskDataPN::Compute(TPolskaNorma* record) const
{
    TPolskaNorma* pn = record ? record : Norma;
    if (!pn)
        return;
    // Wynik has to be stored first, since the admissibility is derived from it.
    pn->Wynik = variantValue(*this, variantOf(*pn, 0));
    pn->Dopuszczalne = IsDopuszczalne(&pn->Wynik);
}

void TRiskDataPN::SelectMaxWariant(TPolskaNorma* record) const
{
    // Unlike in Compute, null does not fall back to the bound record.
    if (!record)
        return;
    std::array<int, 3> values{};
    std::array<bool, 3> measurement{};
    // All three are valued before anything moves, so the indices still match the record's own
    // order.
    for (int i = 0; i < 3; ++i) {
        const Variant v = variantOf(*record, i);
        values[i] = variantValue(*this, v);
        measurement[i] = limitValueMethod(v.methodBits);
    }
    const bool preferMeasurement = (record->IdsPN.FlagiOdpowiedzi & 0x200) != 0;
    const int worst = WorstVariant(values, measurement, preferMeasurement);
    // The worst value is already known, so nothing is recomputed after the swap. Dopuszczalne is
    // not written here and keeps its value until Compute runs.
    record->Wynik = values[worst];
    // The former A goes to the place of the worst variant, so no estimate is lost.
    if (worst != 0)
        swapWithA(*record, worst);
}
