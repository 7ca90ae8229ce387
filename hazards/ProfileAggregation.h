#pragma once

#include "reports/ReportRecords.h"

#include <QHash>
#include <QString>

#include <memory>

class ProgressReport;

// The characteristic texts of the hazards of each (profile, template hazard) pair.
using ProfileCharacteristics = QHash<std::pair<int, int>, QString>;

// Every hazard occurrence of every job profile of a company with its local risk, and their
// aggregate per profile and template hazard: Risk Score by the hazard's global-risk group
// (0 occupational disease, 1 accident, 2 other), PN-N-18002 by the worst occurrence.
// The profile estimation window derives from it and shows what it computes.
class ProfileAggregation {
public:
    // method: 0 Risk Score, any other PN-N-18002; threshold: the acceptance threshold;
    // folder: the data folder with the company's tables.
    ProfileAggregation(int firmId, int method, double threshold, const QString& folder);
    virtual ~ProfileAggregation();

    int FirmId;
    int Method;
    double Threshold;
    QString Folder;
    std::unique_ptr<TSetOfZagrProf> ZagrProf = std::make_unique<TSetOfZagrProf>();
    std::unique_ptr<TSetOfRData> RData;
    bool TablesPresent = false;
    bool BuildAllowed = false;
    bool HasMetoda = false;

    // Loads the occurrences, their template and place names when the set is empty. A query or
    // field error leaves the set empty and is thrown on.
    void LoadZagrProf();
    // Builds the aggregate once per reset; true when it ran.
    bool BuildRData(ProgressReport* progress = nullptr);
    // The characteristics of the pairs, null when there is none.
    std::unique_ptr<ProfileCharacteristics> LoadProfilZagrOpis();
    // Loads the risk-reducing actions of all occurrences and links them.
    void LoadDors();
    // Drops the occurrences, template names, actions and the aggregate; the name tables stay.
    void ResetZagr();

private:
    void CheckTables();
    void LoadNames();
};
