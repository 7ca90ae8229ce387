// The Risk Score arithmetic and texts the store offers every window and report.
#include "data/RiskScoreScale.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "platform/report/QRText.h"
#include "platform/report/ReportCanvas.h"

namespace {

// The inputs of one variant, picked out so that CalcRiskScore is written once for all three.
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
    // Any variant number other than 1 or 2 means the base variant.
    return {rs.Skutki_ludz, rs.Skutki_mat, rs.Ekspozycja, rs.Prawdop, rs.CzynnikExtra};
}

bool exposureDistributionB(const TOptions* options)
{
    // Without options shares are counted the B way.
    return !options || options->ObliczanieEkspozycji == 1;
}

} // namespace

// Computes one variant and writes the results into the shared result fields of the record, so a
// call for another variant overwrites them. A hazard without Risk Score data is left alone.
void TRiskStore::CalcRiskScore(TZagr* zagr, const double* threshold, int variant) const
{
    if (!zagr || !zagr->DaneRS)
        return;
    TRiskScore& rs = *zagr->DaneRS;
    const Inputs in = variantInputs(rs, variant);
    // With neither consequence given and exposure or probability unset there is nothing to
    // estimate: the results become -1 and the risk counts as acceptable.
    if (in.skutkiLudz < 0 && in.skutkiMat < 0 && (in.ekspozycja < 0 || in.prawdop < 0)) {
        rs.Skutki = -1;
        rs.WartoscRyzyka = -1.0;
        rs.KategoriaRyzyka = -1.0;
        rs.Akceptowalne = true;
        return;
    }
    // The worse of the two consequences decides; an unset -1 loses to any given score.
    rs.Skutki = in.skutkiMat > in.skutkiLudz ? in.skutkiMat : in.skutkiLudz;
    if (in.ekspozycja > 0 && in.prawdop > 0) {
        // Consequences 15, exposure 3 and probability 1 give 45, category 2; extra factors double
        // it to 90, category 3.
        rs.WartoscRyzyka = rs.Skutki * in.ekspozycja * in.prawdop;
        if (in.extra > 0)
            rs.WartoscRyzyka *= 2;
    } else {
        // A zero or unset factor means no estimate rather than a risk of 0, which would fall into
        // the lowest band.
        rs.WartoscRyzyka = -1.0;
    }
    rs.KategoriaRyzyka = RiskScoreScale::bandOf(rs.WartoscRyzyka).category;
    // A threshold passed by the caller takes precedence over the store's own. A risk equal to the
    // limit is still acceptable.
    const double limit = threshold ? *threshold : Threshold;
    rs.Akceptowalne = limit >= rs.WartoscRyzyka;
}

void TRiskStore::GetSkutkiLudzText(const int* score, QString& text) const
{
    const int value = score ? *score : -1;
    // The -1 is caught here because consequenceOf would give it the words of the lowest step.
    text = value == -1 ? QString("-") : QString(RiskScoreScale::consequenceOf(value).people);
}

void TRiskStore::GetSkutkiMatText(const int* score, QString& text) const
{
    const int value = score ? *score : -1;
    text = value == -1 ? QString("-") : QString(RiskScoreScale::consequenceOf(value).money);
}

void TRiskStore::GetPrawdopText(const double* probability, QString& text) const
{
    // A null probability is looked up as -1.0, which reaches no factor and so gives the words of
    // the last step.
    text = RiskScoreScale::probabilityOf(probability ? *probability : -1.0).word;
}

double TRiskStore::GetEkspozycjaValue(const double* sharePercent) const
{
    const double share = sharePercent ? *sharePercent : -1.0;
    // An unset share gives 0, which CalcRiskScore treats as no exposure, whereas a real share of 0
    // % gives the lowest factor, 0.5.
    if (share == -1.0)
        return 0.0;
    return RiskScoreScale::exposureOf(share, exposureDistributionB(Options)).factor;
}

void TRiskStore::GetEkspozycjaText(const double* sharePercent, QString& text) const
{
    const double share = sharePercent ? *sharePercent : -1.0;
    text = RiskScoreScale::exposureOf(share, exposureDistributionB(Options)).word;
}

int TRiskStore::GetDoruzaText(const double* risk, QString& level, QString& recommendation) const
{
    // A null risk is looked up as -1.0 and gives "-" for both texts and category -1.
    const RiskScoreScale::RiskBand& band = RiskScoreScale::bandOf(risk ? *risk : -1.0);
    level = band.level;
    recommendation = band.recommendation;
    return band.category;
}

// Measured as the report engine breaks and prints a memo of width layout pixels, so that a card
// row sized with it holds its memo on the page.
int TRiskStore::GetMemoHeight(const QFont& font, int width, const QStringList& lines) const
{
    // One given line may break into several, so the height follows the printed lines and not the
    // size of the list.
    const QStringList printed = breakTextLines(lines.join('\n'), font, ReportCanvas::FromPixels(width), true);
    return linesHeight(printed.size(), font);
}
