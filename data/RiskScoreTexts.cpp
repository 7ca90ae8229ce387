// The Risk Score arithmetic and texts the store offers every window and report.
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "platform/report/QRText.h"
#include "platform/report/ReportCanvas.h"

namespace {

struct Inputs {
    int skutkiLudz;
    int skutkiMat;
    double ekspozycja;
    double prawdop;
    int extra;
};

Inputs variantInputs(const TRiskScore& rs, int variant)
{
    if (variant == 1)
        return {rs.Skutki_ludz1, rs.Skutki_mat1, rs.Ekspozycja1, rs.Prawdop1, rs.CzynnikExtra1};
    if (variant == 2)
        return {rs.Skutki_ludz2, rs.Skutki_mat2, rs.Ekspozycja2, rs.Prawdop2, rs.CzynnikExtra2};
    return {rs.Skutki_ludz, rs.Skutki_mat, rs.Ekspozycja, rs.Prawdop, rs.CzynnikExtra};
}

double riskCategory(double risk)
{
    if (risk < 20)
        return 1.0;
    if (risk < 70)
        return 2.0;
    if (risk < 200)
        return 3.0;
    if (risk < 400)
        return 4.0;
    return 5.0;
}

int consequenceStep(int score)
{
    if (score >= 100)
        return 0;
    if (score >= 40)
        return 1;
    if (score >= 15)
        return 2;
    if (score >= 7)
        return 3;
    if (score >= 3)
        return 4;
    return 5;
}

struct ExposureRow {
    double factor;
    double shareA;
    double shareB;
    const char* text;
};

const ExposureRow kExposure[] = {
    {10, 100, 80, "stała"},
    {6, 50, 20, "częsta (codziennie)"},
    {3, 10, 5, "sporadyczna (raz na tydzień)"},
    {2, 2.5, 2.5, "okazjonalna (raz na miesiąc)"},
    {1, 1.5, 0.5, "minimalna (kilka razy rocznie)"},
};
const ExposureRow kExposureLowest{0.5, 0, 0, "znikoma (raz do roku)"};

const ExposureRow& exposureRow(double share, bool distributionB)
{
    for (const ExposureRow& row : kExposure) {
        if (share >= (distributionB ? row.shareB : row.shareA))
            return row;
    }
    return kExposureLowest;
}

} // namespace

void TRiskStore::CalcRiskScore(TZagr* zagr, const double* threshold, int variant) const
{
    if (!zagr || !zagr->DaneRS)
        return;
    TRiskScore& rs = *zagr->DaneRS;
    const Inputs in = variantInputs(rs, variant);
    if (in.skutkiLudz < 0 && in.skutkiMat < 0 && (in.ekspozycja < 0 || in.prawdop < 0)) {
        rs.Skutki = -1;
        rs.WartoscRyzyka = -1.0;
        rs.KategoriaRyzyka = -1.0;
        rs.Akceptowalne = true;
        return;
    }
    rs.Skutki = in.skutkiMat > in.skutkiLudz ? in.skutkiMat : in.skutkiLudz;
    if (in.ekspozycja > 0 && in.prawdop > 0) {
        rs.WartoscRyzyka = rs.Skutki * in.ekspozycja * in.prawdop;
        if (in.extra > 0)
            rs.WartoscRyzyka *= 2;
    } else {
        rs.WartoscRyzyka = -1.0;
    }
    rs.KategoriaRyzyka = riskCategory(rs.WartoscRyzyka);
    const double limit = threshold ? *threshold : Threshold;
    rs.Akceptowalne = limit >= rs.WartoscRyzyka;
}

void TRiskStore::GetSkutkiLudzText(const int* score, QString& text) const
{
    static const char* const texts[] = {"Wiele ofiar śmiertelnych", "Kilka ofiar śmiertelnych",
                                        "Ofiara śmiertelna", "Ciężkie uszkodzenie ciała", "Absencja",
                                        "Udzielanie pierwszej pomocy"};
    const int value = score ? *score : -1;
    text = value == -1 ? QString("-") : QString(texts[consequenceStep(value)]);
}

void TRiskStore::GetSkutkiMatText(const int* score, QString& text) const
{
    static const char* const texts[] = {"Powyżej 40 mln PLN", "4 - 40 mln PLN", "400 tys. - 4 mln PLN",
                                        "40 - 400 tys. PLN", "4 - 40 tys. PLN", "Poniżej 4 tys. PLN"};
    const int value = score ? *score : -1;
    text = value == -1 ? QString("-") : QString(texts[consequenceStep(value)]);
}

void TRiskStore::GetPrawdopText(const double* probability, QString& text) const
{
    const double p = probability ? *probability : -1.0;
    if (p >= 10)
        text = "bardzo prawdopodobne - 50 % (1 na 2)";
    else if (p >= 6)
        text = "całkiem prawdopodobne - 10 % (1 na 10)";
    else if (p >= 3)
        text = "praktycznie możliwe - 1 % (1 na 100)";
    else if (p >= 1)
        text = "mało prawdopodobne ale możliwe - 0,1 % (1 na 1 000)";
    else if (p >= 0.5)
        text = "tylko sporadycznie możliwe - 0,01 % (1 na 10 000)";
    else if (p >= 0.2)
        text = "możliwe do pomyślenia - 0,001 % (1 na 100 000)";
    else
        text = "tylko teoretycznie możliwe - 0,0001 % ( 1 na 1 000 000)";
}

double TRiskStore::GetEkspozycjaValue(const double* sharePercent) const
{
    const double share = sharePercent ? *sharePercent : -1.0;
    if (share == -1.0)
        return 0.0;
    const bool distributionB = !Options || Options->ObliczanieEkspozycji == 1;
    return exposureRow(share, distributionB).factor;
}

void TRiskStore::GetEkspozycjaText(const double* sharePercent, QString& text) const
{
    const double share = sharePercent ? *sharePercent : -1.0;
    const bool distributionB = !Options || Options->ObliczanieEkspozycji == 1;
    text = exposureRow(share, distributionB).text;
}

int TRiskStore::GetDoruzaText(const double* risk, QString& level, QString& recommendation) const
{
    const double r = risk ? *risk : -1.0;
    if (r == -1.0) {
        level = "-";
        recommendation = "-";
        return -1;
    }
    if (r < 20) {
        level = "minimalne";
        recommendation = "Wskazana kontrola, aby ryzyko pozostało na tym samym poziomie";
        return 1;
    }
    if (r < 70) {
        level = "małe";
        recommendation = "Należy zwrócić uwagę, Konieczna kontrola, aby ryzyko pozostało na tym samym poziomie";
        return 2;
    }
    if (r < 200) {
        level = "średnie";
        recommendation = "Potrzebna poprawka";
        return 3;
    }
    if (r < 400) {
        level = "wysokie";
        recommendation = "Potrzebna natychmiastowa poprawka";
        return 4;
    }
    level = "bardzo wysokie";
    recommendation = "Rozważ wstrzymanie prac";
    return 5;
}

// Measured as the report engine breaks and prints a memo of width layout pixels, so that a card
// row sized with it holds its memo on the page.
int TRiskStore::GetMemoHeight(const QFont& font, int width, const QStringList& lines) const
{
    const QStringList printed = breakTextLines(lines.join('\n'), font, ReportCanvas::FromPixels(width), true);
    return linesHeight(printed.size(), font);
}
