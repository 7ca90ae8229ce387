/*
 * Turns estimated risk values, probabilities and figures into the strings to display, with a dash
 * or a fixed phrase for values that are not there. Level and probability words come from the
 * global RiskStore and are empty without it; the numbers need no store.
 */
#include "reports/RecordTexts.h"

#include "data/RiskStore.h"
#include "platform/system/NumberFormat.h"
#include "reports/ReportRecords.h"

QString RiskLevelText(const TRDataRScore& record)
{
    if (!record.Estimated())
        return NotEstimatedText;
    if (!RiskStore)
        return QString();
    QString level;
    QString recommendation;
    RiskStore->GetDoruzaText(&record.Value, level, recommendation);
    return level;
}

QString RiskValueText(const TRDataRScore& record, int precision)
{
    return record.Estimated() ? formatFixed(record.Value, 2, precision) : QStringLiteral("-");
}

QString AcceptanceText(const TRDataRScore& record, const QString& accepted, const QString& rejected)
{
    if (!record.Estimated())
        return QStringLiteral("-");
    // A value equal to the threshold is still accepted: without a store the limit is 70, so 70
    // gives accepted and 70.5 rejected.
    return record.Value > (RiskStore ? RiskStore->Threshold : 70.0) ? rejected : accepted;
}

QString ProbabilityText(double probability)
{
    if (probability < 0)
        return QStringLiteral("-");
    if (!RiskStore)
        return QString();
    QString text;
    RiskStore->GetPrawdopText(&probability, text);
    return text;
}

QString FigureText(double value, int decimals)
{
    return value < 0 ? QStringLiteral("-") : formatFixed(value, decimals, 14);
}

QString LocalRiskText(const TZagrProfRiskScore& occurrence)
{
    return occurrence.Estimated() ? formatFixed(occurrence.R, 2, 14) : QStringLiteral("-");
}
