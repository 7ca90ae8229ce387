/*
 * Checks the risk score that the shared store computes for a hazard, the texts for its inputs and
 * results, and the height it measures for a memo. CalcRiskScore reads the inputs of one variant
 * from the hazard's DaneRS and writes the results back into the same object, so the tests fill
 * DaneRS first and read the results before computing the next variant. The text tests probe the
 * edges of each band, and the last test compares the measured height with a report that is really
 * laid out.
 */
#include "DataFixture.h"

#include "data/Zagr.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"

#include <cmath>

namespace {

// One row of inputs, from s1 to threshold, followed by the results expected in DaneRS.
struct RiskCase {
    int s1, s2;
    double e, p;
    int x;
    double threshold;
    int skutki;
    double risk, category;
    bool acceptable;
};

} // namespace

class RiskScoreTest : public DataFixture {};

// The larger of the two consequences is multiplied by exposure and probability, and doubled when
// the extra factor is set: 15 * 6 * 3 = 270, or 540. A risk equal to the threshold is still
// acceptable, as 70 against 70.0 shows. Exposure 0 or -1, or probability -1, makes the risk -1.
// Missing consequences do not stop the product: -1 * 6 * 3 = -18, which has category -1.
TEST_F(RiskScoreTest, BaseVariantCases)
{
    const RiskCase cases[] = {
        {15, 7, 6, 3, 0, 70.0, 15, 270.0, 4.0, false},    {15, 7, 6, 3, 1, 70.0, 15, 540.0, 5.0, false},
        {3, 1, 1, 0.5, 0, 70.0, 3, 1.5, 1.0, true},       {1, 20, 1, 1, 0, 70.0, 20, 20.0, 2.0, true},
        {7, 1, 10, 1, 0, 70.0, 7, 70.0, 3.0, true},       {1, 1, 199.99, 1, 0, 70.0, 1, 199.99, 3.0, false},
        {40, 1, 5, 1, 0, 70.0, 40, 200.0, 4.0, false},    {40, 1, 10, 1, 0, 70.0, 40, 400.0, 5.0, false},
        {1, 1, 19.99, 1, 0, 70.0, 1, 19.99, 1.0, true},   {-1, -1, -1.0, 3, 0, 70.0, -1, -1.0, -1.0, true},
        {15, -1, 0.0, 3, 0, -1.0, 15, -1.0, -1.0, true}, // not estimated: no band
        {15, -1, 6, -1.0, 1, -1.0, 15, -1.0, -1.0, true}, {-1, -1, 6, 3, 0, 70.0, -1, -18.0, -1.0, true},
    };
    for (const RiskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s1 << " " << c.s2 << " " << c.e << " " << c.p << " x" << c.x);
        TZagr zagr;
        // A hazard starts without DaneRS, and CalcRiskScore does not create one, so it has to be
        // supplied before the call.
        zagr.DaneRS = new TRiskScore();
        zagr.DaneRS->Skutki_ludz = c.s1;
        zagr.DaneRS->Skutki_mat = c.s2;
        zagr.DaneRS->Ekspozycja = c.e;
        zagr.DaneRS->Prawdop = c.p;
        zagr.DaneRS->CzynnikExtra = c.x;
        store->CalcRiskScore(&zagr, &c.threshold, 0);
        EXPECT_EQ(zagr.DaneRS->Skutki, c.skutki);
        // The risk is a product of doubles, so it is compared with a tolerance for rounding; the
        // category is a whole number and can be compared exactly.
        EXPECT_DOUBLE_EQ(zagr.DaneRS->WartoscRyzyka, c.risk);
        EXPECT_EQ(zagr.DaneRS->KategoriaRyzyka, c.category);
        EXPECT_EQ(zagr.DaneRS->Akceptowalne, c.acceptable);
    }
}

// Each variant has its own inputs, but there is only one set of results, so they must be read
// before the next call. The three calls give 15 * 6 * 3 = 270, then 3 * 2 * 1 = 6, then 100 * 10 *
// 10 = 10000.
TEST_F(RiskScoreTest, LaterVariantOverwritesTheSharedResults)
{
    TZagr zagr;
    zagr.DaneRS = new TRiskScore();
    TRiskScore& rs = *zagr.DaneRS;
    rs.Skutki_ludz = 15;
    rs.Ekspozycja = 6;
    rs.Prawdop = 3;
    rs.Skutki_ludz1 = 1;
    rs.Skutki_mat1 = 3;
    rs.Ekspozycja1 = 2;
    rs.Prawdop1 = 1;
    rs.Skutki_ludz2 = 100;
    rs.Ekspozycja2 = 10;
    rs.Prawdop2 = 10;
    const double threshold = 70.0;
    store->CalcRiskScore(&zagr, &threshold, 0);
    EXPECT_EQ(rs.WartoscRyzyka, 270.0);
    store->CalcRiskScore(&zagr, &threshold, 1);
    EXPECT_EQ(rs.Skutki, 3);
    EXPECT_EQ(rs.WartoscRyzyka, 6.0);
    EXPECT_EQ(rs.KategoriaRyzyka, 1.0);
    EXPECT_TRUE(rs.Akceptowalne);
    store->CalcRiskScore(&zagr, &threshold, 2);
    EXPECT_EQ(rs.WartoscRyzyka, 10000.0);
    EXPECT_EQ(rs.KategoriaRyzyka, 5.0);
}

TEST_F(RiskScoreTest, HazardWithoutValuesIsLeftAlone)
{
    TZagr zagr;
    const double threshold = 70.0;
    store->CalcRiskScore(&zagr, &threshold, 0);
    EXPECT_EQ(zagr.DaneRS, nullptr);
}

// Each listed score opens a band that reaches up to the next one, so 99 still reads like 40. Only
// -1 means no estimate and gives a dash; -2 falls into the lowest band.
TEST_F(RiskScoreTest, ConsequenceTexts)
{
    const struct {
        int score;
        const char* people;
        const char* material;
    } cases[] = {
        {100, "Wiele ofiar śmiertelnych", "Powyżej 40 mln PLN"},
        {40, "Kilka ofiar śmiertelnych", "4 - 40 mln PLN"},
        {99, "Kilka ofiar śmiertelnych", "4 - 40 mln PLN"},
        {15, "Ofiara śmiertelna", "400 tys. - 4 mln PLN"},
        {7, "Ciężkie uszkodzenie ciała", "40 - 400 tys. PLN"},
        {3, "Absencja", "4 - 40 tys. PLN"},
        {2, "Udzielanie pierwszej pomocy", "Poniżej 4 tys. PLN"},
        {0, "Udzielanie pierwszej pomocy", "Poniżej 4 tys. PLN"},
        {-1, "-", "-"},
        {-2, "Udzielanie pierwszej pomocy", "Poniżej 4 tys. PLN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        QString people = "x";
        QString material = "x";
        store->GetSkutkiLudzText(&c.score, people);
        store->GetSkutkiMatText(&c.score, material);
        EXPECT_EQ(people, QString(c.people));
        EXPECT_EQ(material, QString(c.material));
    }
}

// The bands work by their lower bound, so 9.99 reads like 6. Unlike the consequences, -1 has no
// dash here and takes the lowest text.
TEST_F(RiskScoreTest, ProbabilityTexts)
{
    const struct {
        double p;
        const char* text;
    } cases[] = {
        {10, "bardzo prawdopodobne - 50 % (1 na 2)"},
        {9.99, "całkiem prawdopodobne - 10 % (1 na 10)"},
        {6, "całkiem prawdopodobne - 10 % (1 na 10)"},
        {3, "praktycznie możliwe - 1 % (1 na 100)"},
        {1, "mało prawdopodobne ale możliwe - 0,1 % (1 na 1 000)"},
        {0.5, "tylko sporadycznie możliwe - 0,01 % (1 na 10 000)"},
        {0.2, "możliwe do pomyślenia - 0,001 % (1 na 100 000)"},
        {0.1, "tylko teoretycznie możliwe - 0,0001 % ( 1 na 1 000 000)"},
        {-1.0, "tylko teoretycznie możliwe - 0,0001 % ( 1 na 1 000 000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        QString text;
        store->GetPrawdopText(&c.p, text);
        EXPECT_EQ(text, QString(c.text));
    }
}

// Option 0 selects distribution A and 1 distribution B, which give different factors for the same
// share: 80 % is 6 in A and 10 in B. A share of -1 gives factor 0, which CalcRiskScore treats as
// not estimated, although the text still names the lowest band.
TEST_F(RiskScoreTest, ExposureFromShareOfWorkingTime)
{
    const struct {
        double share;
        double factorA, factorB;
        const char* textA;
    } cases[] = {
        {100, 10, 10, "stała"},
        {80, 6, 10, "częsta (codziennie)"},
        {50, 6, 6, "częsta (codziennie)"},
        {20, 3, 6, "sporadyczna (raz na tydzień)"},
        {15, 3, 3, "sporadyczna (raz na tydzień)"},
        {10, 3, 3, "sporadyczna (raz na tydzień)"},
        {9.99, 2, 3, "okazjonalna (raz na miesiąc)"},
        {5, 2, 3, "okazjonalna (raz na miesiąc)"},
        {2.5, 2, 2, "okazjonalna (raz na miesiąc)"},
        {1.5, 1, 1, "minimalna (kilka razy rocznie)"},
        {1.0, 0.5, 1, "znikoma (raz do roku)"},
        {0.5, 0.5, 1, "znikoma (raz do roku)"},
        {0.4, 0.5, 0.5, "znikoma (raz do roku)"},
        {-1.0, 0.0, 0.0, "znikoma (raz do roku)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        store->Options->ObliczanieEkspozycji = 0;
        EXPECT_EQ(store->GetEkspozycjaValue(&c.share), c.factorA);
        // The text is read before the option changes, because the table lists the wording for
        // distribution A only.
        QString text;
        store->GetEkspozycjaText(&c.share, text);
        EXPECT_EQ(text, QString(c.textA));
        store->Options->ObliczanieEkspozycji = 1;
        EXPECT_EQ(store->GetEkspozycjaValue(&c.share), c.factorB);
    }
}

TEST_F(RiskScoreTest, ExposureWithoutOptionsUsesDistributionB)
{
    delete store->Options;
    store->Options = nullptr;
    const double share = 20;
    // A share of 20 gives 6 in distribution B and 3 in A, so the factor shows which one applies.
    EXPECT_EQ(store->GetEkspozycjaValue(&share), 6);
}

// One call fills both texts and returns the category. The bands start at 20, 70, 200 and 400, so
// 399.99 is still category 4.
TEST_F(RiskScoreTest, RiskLevelTexts)
{
    const struct {
        double risk;
        const char* level;
        const char* advice;
        int category;
    } cases[] = {
        {19.99, "minimalne", "Wskazana kontrola, aby ryzyko pozostało na tym samym poziomie", 1},
        {20, "małe", "Należy zwrócić uwagę, Konieczna kontrola, aby ryzyko pozostało na tym samym poziomie", 2},
        {70, "średnie", "Potrzebna poprawka", 3},
        {200, "wysokie", "Potrzebna natychmiastowa poprawka", 4},
        {399.99, "wysokie", "Potrzebna natychmiastowa poprawka", 4},
        {400, "bardzo wysokie", "Rozważ wstrzymanie prac", 5},
        {-1.0, "-", "-", -1},
        {-2.0, "-", "-", -1}, // no estimate gives a negative risk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.risk);
        QString level;
        QString advice;
        EXPECT_EQ(store->GetDoruzaText(&c.risk, level, advice), c.category);
        EXPECT_EQ(level, QString(c.level));
        EXPECT_EQ(advice, QString(c.advice));
    }
}

// A card row sized with the measured height holds exactly the lines the report prints of its memo.
TEST_F(RiskScoreTest, MemoHeightHoldsTheLinesTheReportPrints)
{
    const QFont font = mappedFont("Arial", 10);
    // The report's own metrics and pixel conversion are used, so that the expected height rests on
    // the same line height as the printed page.
    const double lineHeight = ReportCanvas::ToPixels(ReportCanvas::Metrics(font).height());
    const QStringList texts = {
        "Hałas",
        "Prawdopodobieństwo: mało prawdopodobne ale możliwe, skutki: ciężkie uszkodzenie ciała",
        "Praca na wysokości powyżej 3 m z rusztowań i drabin przenośnych przy montażu konstrukcji stalowych, "
        "spawanie elektryczne w pomieszczeniach o ograniczonej wentylacji, źródła hałasu powyżej 85 dB",
    };
    // The many widths move the line breaks to different words, and the lists cover an empty memo,
    // one long paragraph and several together.
    for (int width : {60, 97, 143, 180, 251, 333, 400}) {
        for (const QStringList& lines : {QStringList{}, QStringList{texts[0], texts[1]}, QStringList{texts[2]},
                                         QStringList{texts[1], texts[2], texts[0]}}) {
            SCOPED_TRACE(testing::Message() << width << " px, " << lines.join('|').left(30).toStdString());
            TQuickRep report;
            auto* memo = new TQRMemo(new TQRBand(&report, rbDetail));
            memo->Font = font;
            memo->Width = width;
            memo->Lines = lines;
            memo->AutoStretch = true;
            report.Prepare();
            qsizetype printed = 0;
            // The memo is the only item on the report, so each text primitive counts as one
            // printed line. Only the first page is counted, so the text has to fit on it.
            for (const PagePrimitive& primitive : report.QRPrinter()->Page(1)->primitives)
                printed += std::holds_alternative<TextPrimitive>(primitive) ? 1 : 0;
            // The height is rounded up once for the whole memo, not per line: with a line height
            // of 15.4, three lines need 46.2 and so 47 pixels, not 48.
            EXPECT_EQ(store->GetMemoHeight(font, width, lines), int(std::ceil(printed * lineHeight)));
        }
    }
}
