#pragma once

#include "reports/ReportRecords.h"

#include <QString>

#include <memory>

// The hazards of all job profiles of a company combined per profile and template hazard for the
// summary of all profiles: Risk Score by the hazard's global-risk group with the local risk taken
// from the shares of working time, PN-N-18002 by the worst occurrence. The summary window
// derives from it.
class ProfileSummaryData {
public:
    // method: 1 PN-N-18002, any other Risk Score; folder: the data folder of the company.
    ProfileSummaryData(int firmId, int method, const QString& folder);
    virtual ~ProfileSummaryData();

    int FirmId;
    int Method;
    QString Folder;
    std::unique_ptr<TSetOfZagrProf> ZagrProf = std::make_unique<TSetOfZagrProf>();
    std::unique_ptr<TSetOfRData> RData;

    // Loads the hazard table once (none while the company has no profile tables yet); a query or
    // field error leaves it empty and is thrown on.
    void LoadZagrProf();
    // Builds RData once; false when it exists already or there are no hazard slots.
    bool BuildRData();
};
