#pragma once

class TRiskScore;

// The arithmetic of the probability and material-loss calculators.

// The yearly percentage of exposed employees who had an accident; 0 without employees or when
// the statistics start in the current year.
double AccidentPercent(int employees, int fromYear, int accidents, int currentYear);
// The Risk Score probability of that percentage: 10, 6, 3, 1, 0.5, 0.2 or 0.1.
double ProbabilityValue(double percent);

// value rounded to hundredths on its shortest decimal digits, an exact tie to the even
// hundredth (1.125 gives 1.12, 2.675 gives 2.68).
double RoundHundredths(double value);
// Rounds the seven losses of rs in place and answers their total in thousand PLN.
double TotalLoss(TRiskScore& rs);
// The material-consequence score of a total loss in thousand PLN: 100, 40, 15, 7, 3 or 1.
int MaterialScore(double totalThousand);
