#pragma once

#include <QString>

class TRDataRScore;
class TZagrProfRiskScore;

// The Risk Score figures of the aggregate records and occurrences as the windows, cards and
// documents show them: a hazard that has not been estimated gets "nie oszacowano" for its level,
// "-" for its value and figures, and no verdict.

// The risk level word of the record, or "nie oszacowano".
QString RiskLevelText(const TRDataRScore& record);
// The record's value with two decimals, or "-".
QString RiskValueText(const TRDataRScore& record, int precision = 14);
// accepted or rejected by the store's acceptance threshold, or "-".
QString AcceptanceText(const TRDataRScore& record, const QString& accepted, const QString& rejected);
// The probability text of a factor, or "-" for an unset one.
QString ProbabilityText(double probability);
// A figure of an occurrence with its decimals, or "-" for an unset one.
QString FigureText(double value, int decimals);
// The occurrence's local risk with two decimals, or "-".
QString LocalRiskText(const TZagrProfRiskScore& occurrence);
