/*
 * Checks the risk figures, their Polish texts and the choice of the worst of three variants, on
 * the five-level and the three-level scale. The scale lives in the options of the shared store, so
 * each test sets it before it computes. The first tests pass single values by pointer; the later
 * ones fill a TPolskaNorma record, whose flag words say how each variant is evaluated, and let
 * Compute or SelectMaxWariant write Wynik back. SelectMaxWariant leaves the winner in variant A,
 * so the tests recognise it by the values found there.
 */
#include "DataFixture.h"

#include "data/RiskDataPN.h"

class RiskDataPNTest : public DataFixture {
protected:
    // Scale 1 is the five-level scale and 0 the three-level one. The setting is read at each call,
    // so a calculator made earlier follows the change.
    void useScale(int scale) { store->Options->PN_Skala = scale; }
};

// On the five-level scale the expected values equal (P + 1) * (S + 1), doubled by the extra
// factor: P 1 and S 1 give 4, or 8 with it. On the three-level scale they equal P + S held within
// 1 to 3, and the extra factor changes nothing, so P 2 and S 1 stay at 3. The highest admissible
// value is 4 on the first scale and 2 on the second.
TEST_F(RiskDataPNTest, MatrixValuesOnBothScales)
{
    const struct {
        int scale;
        double p, s;
        int extra;
        int value;
        const char* word;
        bool admissible;
    } cases[] = {
        {1, 1, 1, 0, 4, "średnie", true},      {1, 1, 1, 1, 8, "duże", false},
        {1, 2, 2, 0, 9, "bardzo duże", false}, {1, 2, 2, 1, 18, "bardzo duże", false},
        {1, 0, 0, 0, 1, "bardzo małe", true},  {1, 0, 1, 0, 2, "małe", true},
        {1, 0, 2, 0, 3, "średnie", true},      {1, 1, 2, 0, 6, "duże", false},
        {0, 0, 2, 0, 2, "średnie", true},      {0, 2, 1, 0, 3, "duże", false},
        {0, -1, 0, 0, 1, "małe", true},        {0, 2, 1, 1, 3, "duże", false},
        {0, 0, 0, 1, 1, "małe", true},         {0, 1, 0, 0, 1, "małe", true},
        {0, 1, 1, 0, 2, "średnie", true},      {0, 2, 2, 0, 3, "duże", false},
    };
    TRiskDataPN pn;
    for (const auto& c : cases) {
        // The trace names the row, since a failure inside the loop would otherwise show only the
        // shared line.
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " P " << c.p << " S " << c.s << " x " << c.extra);
        useScale(c.scale);
        const int value = pn.ComputeMatrix(&c.p, &c.s, &c.extra);
        EXPECT_EQ(value, c.value);
        QString word;
        pn.GetKategoriaText(&value, word);
        EXPECT_EQ(word, QString(c.word));
        EXPECT_EQ(pn.IsDopuszczalne(&value), c.admissible);
    }
}

// The ratio of M to A picks the value, and both bounds belong to the lower band: on the five-level
// scale 10/20 gives 2, 20/20 gives 3 and 25/20 gives 4. The reduce flag takes off one level but
// does not go below the lowest one, so 25/20 drops to 3 while 10/20 stays at 2. The three-level
// scale gives one less in each case.
TEST_F(RiskDataPNTest, MeasurementValuesOnBothScales)
{
    const struct {
        int scale;
        double m, a;
        bool reduce;
        int value;
    } cases[] = {
        {1, 10, 20, false, 2}, {1, 15, 20, false, 3}, {1, 25, 20, false, 4}, {1, 25, 20, true, 3},
        {1, 15, 20, true, 2},  {1, 10, 20, true, 2},  {1, 20, 20, false, 3}, {1, 10, 20, false, 2},
        {0, 25, 20, false, 3}, {0, 25, 20, true, 2},  {0, 10, 20, false, 1}, {0, 15, 20, false, 2},
        {0, 10, 20, true, 1},  {0, 20, 20, false, 2},
    };
    TRiskDataPN pn;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " M " << c.m << " A " << c.a << " r " << c.reduce);
        useScale(c.scale);
        EXPECT_EQ(pn.ComputeNds(&c.m, &c.a, &c.reduce), c.value);
    }
}

TEST_F(RiskDataPNTest, MeasurementAboveTheLimitReadsMediumOnTheFiveLevelScale)
{
    useScale(1);
    TRiskDataPN pn;
    const double m = 25;
    const double a = 20;
    const bool reduce = false;
    // 25/20 is above the limit and gives 4, which is still the upper end of the medium, admissible
    // band on this scale.
    const int value = pn.ComputeNds(&m, &a, &reduce);
    QString word;
    pn.GetKategoriaText(&value, word);
    EXPECT_EQ(word, "średnie");
    EXPECT_TRUE(pn.IsDopuszczalne(&value));
    useScale(0);
    // The value has to be computed again after the scale changes, because the same number means
    // something else there: this measurement gives 3, the top level, and is not admissible.
    const int three = pn.ComputeNds(&m, &a, &reduce);
    pn.GetKategoriaText(&three, word);
    EXPECT_EQ(word, "duże");
    EXPECT_FALSE(pn.IsDopuszczalne(&three));
}

TEST_F(RiskDataPNTest, AdmissibilityTexts)
{
    const char* const fiveLevelHigh =
        "Jeżeli ryzyko zawodowe jest związane z już wykonywaną pracą, to działania w celu jego zmniejszenia "
        "trzeba podjąć natychmiast, np. przez zastosowanie środków ochronnych. Planowana praca nie może być "
        "rozpoczęta do czasu zmniejszenia ryzyka zawodowego do poziomu dopuszczalnego.";
    const char* const reduce =
        "Zaleca się zaplanowanie i podjęcie działań, których celem jest zmniejszenie ryzyka zawodowego.";
    // The rows sit on the edges of the text bands. On the five-level scale 0 shares the text of 1,
    // 3 and 4 share one, 5 to 8 share the next, and 9 starts the last.
    const struct {
        int scale;
        int value;
        const char* word;
        const char* action;
    } cases[] = {
        {1, 0, "dopuszczalne", "Wskazana kontrola ryzyka"},
        {1, 1, "dopuszczalne", "Wskazana kontrola ryzyka"},
        {1, 2, "dopuszczalne",
         "Konieczne jest zapewnienie, że ryzyko zawodowe pozostaje, co najmniej na tym samym poziomie."},
        {1, 3, "dopuszczalne", reduce},
        {1, 4, "dopuszczalne", reduce},
        {1, 5, "niedopuszczalne", fiveLevelHigh},
        {1, 8, "niedopuszczalne", fiveLevelHigh},
        {1, 9, "niedopuszczalne",
         "Praca nie może być rozpoczęta ani kontynuowana do czasu zmniejszenia ryzyka zawodowego do poziomu "
         "dopuszczalnego"},
        {0, 1, "dopuszczalne",
         "Konieczne jest zapewnienie, że ryzyko zawodowe pozostaje co najwyżej na tym samym poziomie"},
        {0, 2, "dopuszczalne", reduce},
        {0, 3, "niedopuszczalne",
         "Jeżeli ryzyko zawodowe jest związane z pracą już wykonywaną, działania w celu jego zmniejszenia trzeba "
         "podjąć natychmiast (np. przez zastosowanie środków ochronnych). Planowana praca nie może być "
         "rozpoczęta do czasu zmniejszenia ryzyka zawodowego do poziomu dopuszczalnego."},
    };
    TRiskDataPN pn;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " value " << c.value);
        useScale(c.scale);
        QString action;
        QString word;
        pn.GetDopuszczalnoscText(&c.value, action, word);
        EXPECT_EQ(word, QString(c.word));
        EXPECT_EQ(action, QString(c.action));
    }
    useScale(0);
    // A value outside the three-level scale leaves both output strings as they were, so a caller
    // has to give them a sensible content beforehand. The presets "a" and "w" make that visible.
    QString action = "a";
    QString word = "w";
    const int outside = 4;
    pn.GetDopuszczalnoscText(&outside, action, word);
    EXPECT_EQ(action, "a");
    EXPECT_EQ(word, "w");
    pn.GetKategoriaText(&outside, word);
    EXPECT_EQ(word, "w");
}

TEST_F(RiskDataPNTest, LevelTexts)
{
    TRiskDataPN pn;
    // Mode 0 asks for the short phrase and mode 1 for the full sentence; another mode writes
    // nothing.
    const int shortMode = 0;
    const int longMode = 1;
    const int otherMode = 2;
    const char* const lowProbability = "Do mało prawdopodobnych zalicza się te następstwa zagrożeń, które nie "
                                       "powinny wystąpić podczas całego okresu aktywności zawodowej pracownika.";
    const char* const highProbability = "Do wysoce prawdopodobnych zalicza się te następstwa zagrożeń, które mogą "
                                        "wystąpić wielokrotnie podczas okresu aktywności zawodowej pracownika.";
    const char* const lowSeverity = "Do następstw o małej szkodliwości zalicza się urazy i choroby, które nie "
                                    "powodują długotrwałych dolegliwości i absencji w pracy. ";
    const char* const highSeverity = "Do następstw o dużej szkodliwości zalicza się te urazy i choroby, które "
                                     "powodują ciężkie i stałe dolegliwości i/lub śmierć. ";
    // Levels outside 0 to 2 take the texts of the nearest end: -1 reads like 0, and 5 reads like
    // 2.
    const struct {
        int level;
        const char* probability;
        const char* severity;
        const char* probabilityLong;
        const char* severityLongStart; // the first sentence; examples follow
    } cases[] = {
        {-1, "mało prawdopodobne", "małe", lowProbability, lowSeverity},
        {0, "mało prawdopodobne", "małe", lowProbability, lowSeverity},
        {1, "prawdopodobne", "średnie",
         "Do prawdopodobnych zalicza się te następstwa zagrożeń, które mogą wystąpić nie więcej niż kilkakrotnie "
         "podczas okresu aktywności zawodowej pracownika.",
         "Do następstw o średniej szkodliwości zalicza się te urazy i choroby, które powodują niewielkie, ale "
         "długotrwałe lub nawracające okresowo dolegliwości i są związane z krótkimi okresami absencji. "},
        {2, "wysoce prawdopodobne", "duże", highProbability, highSeverity},
        {5, "wysoce prawdopodobne", "duże", highProbability, highSeverity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        QString text;
        pn.GetPrawdopText(&c.level, &shortMode, text);
        EXPECT_EQ(text, QString(c.probability));
        pn.GetNastepText(&c.level, &shortMode, text);
        EXPECT_EQ(text, QString(c.severity));
        pn.GetPrawdopText(&c.level, &longMode, text);
        EXPECT_EQ(text, QString(c.probabilityLong));
        pn.GetNastepText(&c.level, &longMode, text);
        EXPECT_TRUE(text.startsWith(QString(c.severityLongStart))) << text.toStdString();
        // Both calls share one string, so it keeps this content only if neither of them writes to
        // it.
        text = "bez zmian";
        pn.GetPrawdopText(&c.level, &otherMode, text);
        pn.GetNastepText(&c.level, &otherMode, text);
        EXPECT_EQ(text, "bez zmian");
    }
}

TEST_F(RiskDataPNTest, NewRecordIsOneAndAdmissibleOnBothScales)
{
    for (int scale : {0, 1}) {
        SCOPED_TRACE(scale);
        useScale(scale);
        TPolskaNorma norma;
        // Constructing the calculator with a record computes it at once, which is why Wynik can be
        // checked without a call to Compute.
        TRiskDataPN pn(&norma);
        EXPECT_EQ(norma.Wynik, 1);
        EXPECT_TRUE(norma.Dopuszczalne);
    }
}

TEST_F(RiskDataPNTest, ComputeUsesVariantAMeasurementWithItsReduceFlag)
{
    useScale(1);
    TPolskaNorma norma;
    // Each variant has three bits in FlagiMetody and two in FlagiOdpowiedzi, with A in the lowest
    // ones. Both answers set mean reduction, so 25/20 gives 4 and then 3.
    norma.IdsPN.FlagiMetody = 0x2;     // A: indicator 1
    norma.IdsPN.FlagiOdpowiedzi = 0x3; // A: both answers "Tak"
    norma.Prawdop1PN = 25;
    norma.Skutki1PN = 20;
    TRiskDataPN pn;
    pn.Compute(&norma);
    EXPECT_EQ(norma.Wynik, 3);
    // With both method bits set, P 1 and S 1 are read as a matrix and give 4. Read as a
    // measurement, 1/1 with the reduction would give 2, so the result tells the two apart.
    norma.IdsPN.FlagiMetody = 0x3; // the matrix bit wins over the indicator bit
    norma.Prawdop1PN = 1;
    norma.Skutki1PN = 1;
    pn.Compute(&norma);
    EXPECT_EQ(norma.Wynik, 4);
}

TEST_F(RiskDataPNTest, WithoutOptionsTheFiveLevelScaleApplies)
{
    delete store->Options;
    // The pointer is cleared so that nothing reaches the deleted options through the store.
    store->Options = nullptr;
    TRiskDataPN pn;
    const double p = 2;
    const double s = 2;
    const int extra = 0;
    // P 2 and S 2 give 9 on the five-level scale but 3 on the other, so the result shows which one
    // is the fallback.
    EXPECT_EQ(pn.ComputeMatrix(&p, &s, &extra), 9);
}

namespace {

// Variant i as a matrix (P, S) or a measurement (M, A) on the five-level scale.
void setMatrix(TPolskaNorma& pn, int i, double p, double s)
{
    // Clears the three method bits of variant i and sets the lowest, leaving the other variants
    // and the higher bits alone. For i = 1 it clears 0x38 and sets 0x08. The cast is needed
    // because the expression is computed as int.
    pn.IdsPN.FlagiMetody = uint16_t((pn.IdsPN.FlagiMetody & ~(7 << (3 * i))) | (1 << (3 * i)));
    (i == 0 ? pn.Prawdop1PN : i == 1 ? pn.Prawdop2PN : pn.Prawdop3PN) = p;
    (i == 0 ? pn.Skutki1PN : i == 1 ? pn.Skutki2PN : pn.Skutki3PN) = s;
}

// Uses the same two fields as setMatrix, with the measured value in place of P and the limit in
// place of S. The second method bit marks the difference: for i = 1 that is 0x10.
void setMeasurement(TPolskaNorma& pn, int i, double m, double a)
{
    pn.IdsPN.FlagiMetody = uint16_t((pn.IdsPN.FlagiMetody & ~(7 << (3 * i))) | (2 << (3 * i)));
    (i == 0 ? pn.Prawdop1PN : i == 1 ? pn.Prawdop2PN : pn.Prawdop3PN) = m;
    (i == 0 ? pn.Skutki1PN : i == 1 ? pn.Skutki2PN : pn.Skutki3PN) = a;
}

} // namespace

TEST_F(RiskDataPNTest, WorstVariantBMovesIntoAWithItsBitsAndFields)
{
    useScale(1);
    TPolskaNorma pn;
    setMatrix(pn, 0, 1, 1); // 4
    setMatrix(pn, 1, 1, 2); // 6
    setMatrix(pn, 2, 0, 1); // 2
    pn.CzynnikExtraPN2 = 0;
    // B's answers occupy 0x0C, and A's bits are left at zero, so the move can be followed in the
    // flags as well as in the fields.
    pn.IdsPN.FlagiOdpowiedzi = 0x0C | 0x40 | 0x100 | 0x8000; // B's answers, indicator 1 ticked
    pn.IdsPN.FlagiMetody |= 0x8000;
    TRiskDataPN().SelectMaxWariant(&pn);
    EXPECT_EQ(pn.Wynik, 6);
    EXPECT_EQ(pn.Prawdop1PN, 1);
    EXPECT_EQ(pn.Skutki1PN, 2);
    // A and B trade places: the old severity 1 of A is now in B, while A holds B's 2.
    EXPECT_EQ(pn.Skutki2PN, 1);
    // B's 0x0C has moved down to 0x03. The bits 0x40 and 0x100 stay where they were, and 0x8000 is
    // gone from both flag words.
    EXPECT_EQ(pn.IdsPN.FlagiOdpowiedzi, 0x03 | 0x40 | 0x100);
    EXPECT_EQ(pn.IdsPN.FlagiMetody, 0x1 | 0x8 | 0x40);
}

TEST_F(RiskDataPNTest, WorstVariantTies)
{
    useScale(1);
    // In these flags 0x100 prefers the matrix and 0x200 the measurement. Without a preference, or
    // between two of the same kind, the earlier variant wins.
    const struct {
        const char* name;
        int kinds[3]; // 0 matrix 4, 1 measurement 4, 2 matrix 2, 3 measurement 2, 4 measurement 4 (M 30)
        uint16_t priority;
        double expectA; // Prawdop1PN after the choice identifies the winner
    } cases[] = {
        {"A matrix = B measurement, prefer measurement", {0, 1, 2}, 0x200, 25},
        {"A matrix = B measurement, prefer matrix", {0, 1, 2}, 0x100, 1},
        {"A matrix = B measurement, no priority", {0, 1, 2}, 0, 1},
        {"B measurement = C matrix, prefer matrix", {2, 1, 0}, 0x100, 1},
        {"B measurement = C matrix, prefer measurement", {2, 1, 0}, 0x200, 25},
        {"B = C same kind", {2, 1, 4}, 0x100, 25},
        {"B = C same kind, that kind preferred", {2, 1, 4}, 0x200, 25},
        {"A measurement = C matrix, prefer matrix", {1, 2, 0}, 0x100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPolskaNorma pn;
        for (int i = 0; i < 3; ++i) {
            switch (c.kinds[i]) {
            case 0: setMatrix(pn, i, 1, 1); break;         // 4
            case 1: setMeasurement(pn, i, 25, 20); break;  // 4
            case 2: setMatrix(pn, i, 0, 1); break;         // 2
            case 3: setMeasurement(pn, i, 10, 20); break;  // 2
            // M 30 gives the same 4 as M 25, so two tied measurements can still be told apart by
            // their M.
            default: setMeasurement(pn, i, 30, 20); break; // 4
            }
        }
        // This replaces the whole word, so no answer bits are set and no measurement is reduced
        // below its 4.
        pn.IdsPN.FlagiOdpowiedzi = c.priority;
        TRiskDataPN().SelectMaxWariant(&pn);
        EXPECT_EQ(pn.Wynik, 4);
        // Wynik is 4 whichever variant wins, so only the value moved into A shows the choice.
        EXPECT_EQ(pn.Prawdop1PN, c.expectA);
    }
}

TEST_F(RiskDataPNTest, AllEqualKeepsAOfThePreferredKind)
{
    useScale(1);
    TPolskaNorma pn;
    // Three ways to reach 4, namely 2 * 2, 1 * 4 and 4 * 1, each with a different P to show which
    // one ended up in A.
    setMatrix(pn, 0, 1, 1);
    setMatrix(pn, 1, 0, 3);
    setMatrix(pn, 2, 3, 0);
    TRiskDataPN().SelectMaxWariant(&pn);
    EXPECT_EQ(pn.Prawdop1PN, 1);
    EXPECT_EQ(pn.Wynik, 4);

    TPolskaNorma measured;
    setMatrix(measured, 0, 1, 1);
    setMeasurement(measured, 1, 25, 20);
    setMeasurement(measured, 2, 30, 20);
    // A is a matrix and loses to the preferred kind. B and C both qualify, and B with M 25 comes
    // first.
    measured.IdsPN.FlagiOdpowiedzi = 0x200;
    TRiskDataPN().SelectMaxWariant(&measured);
    EXPECT_EQ(measured.Prawdop1PN, 25);
}

TEST_F(RiskDataPNTest, NullRecordMeansTheBoundOneForComputeAndNothingForTheChoice)
{
    useScale(1);
    TPolskaNorma bound;
    setMatrix(bound, 0, 0, 0);
    setMatrix(bound, 1, 2, 2);
    TRiskDataPN pn(&bound);
    EXPECT_EQ(bound.Wynik, 1);
    // B would win with 9 if the bound record were used, so the unchanged 0 and 1 show that null
    // does nothing here.
    pn.SelectMaxWariant(nullptr);
    EXPECT_EQ(bound.Prawdop1PN, 0);
    EXPECT_EQ(bound.Wynik, 1);
    bound.Prawdop1PN = 2;
    bound.Skutki1PN = 2;
    // For Compute, null stands for the record given to the constructor: the new P 2 and S 2 in A
    // give 9.
    pn.Compute(nullptr);
    EXPECT_EQ(bound.Wynik, 9);
    EXPECT_FALSE(bound.Dopuszczalne);
}

// WorstVariant works on bare values and returns the index 0 to 2. The highest value wins; among
// equals the first of the preferred kind does, and if none is of that kind, the first of the
// equals. For values 2, 4, 4 with only C of the preferred kind the answer is 2.
TEST_F(RiskDataPNTest, WorstVariantChoice)
{
    const struct {
        const char* name;
        std::array<int, 3> values;
        std::array<bool, 3> measurement;
        // False prefers the matrix; there is no third state for having no preference.
        bool preferMeasurement;
        int winner;
    } cases[] = {
        {"strict maximum in B", {2, 4, 3}, {false, false, false}, false, 1},
        {"A = B, B alone preferred", {4, 4, 2}, {false, true, false}, true, 1},
        {"A = B, A preferred", {4, 4, 2}, {false, true, false}, false, 0},
        {"B = C above A, same kind", {2, 4, 4}, {false, true, true}, true, 1},
        {"B = C above A, C alone preferred", {2, 4, 4}, {false, true, false}, false, 2},
        {"B = C above A, B alone preferred", {2, 4, 4}, {false, true, false}, true, 1},
        {"A = C above B, C alone preferred", {4, 2, 4}, {true, false, false}, false, 2},
        {"all equal, A preferred", {4, 4, 4}, {false, true, true}, false, 0},
        {"all equal, A by limit, B and C by severity, severity preferred", {4, 4, 4}, {true, false, false}, false, 1},
        {"all equal, only C preferred", {4, 4, 4}, {true, true, false}, false, 2},
        {"all equal, none preferred", {4, 4, 4}, {true, true, true}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TRiskDataPN::WorstVariant(c.values, c.measurement, c.preferMeasurement), c.winner);
    }
}
