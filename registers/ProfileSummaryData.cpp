/*
 * Turns the stored hazard occurrences of the profiles into summary records in two steps.
 * LoadZagrProf fills ZagrProf and BuildRData combines it into RData, sorted by name, so loading
 * has to come first: without occurrences the second step returns false. Method picks the reader
 * and the template names when loading, while the building step goes by the data found in each
 * occurrence.
 */
#include "registers/ProfileSummaryData.h"

#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "reports/ProfileRisk.h"

// Method is reduced to 0 or 1, so a value such as 7 becomes 0 and later tests need no third case.
ProfileSummaryData::ProfileSummaryData(int firmId, int method, const QString& folder)
    : FirmId(firmId), Method(method == 1 ? 1 : 0), Folder(folder)
{
}

ProfileSummaryData::~ProfileSummaryData() = default;

void ProfileSummaryData::LoadZagrProf()
{
    if (!ZagrProf || ZagrProf->ZagrCount > 0 || !OccurrenceTablesExist(FirmId, Folder))
        return;
    OccurrenceColumns columns;
    columns.riskScore = Method == 0;
    RiskScoreReader riskScore({.hasMetoda = true, .ownExposure = false});
    PNReader pn(false);
    OccurrenceReader& reader = Method == 0 ? static_cast<OccurrenceReader&>(riskScore) : pn;
    LoadOccurrences(*ZagrProf, Folder, OccurrenceSelect(FirmId, columns), reader);
    if (ZagrProf->ZagrCount == 0)
        return;
    // Occurrences without their template names must not stay: a positive ZagrCount would make the
    // next call return early instead of loading again.
    try {
        LinkTemplateNames(*ZagrProf, Method);
    } catch (...) {
        ZagrProf->ResetOccurrences();
        throw;
    }
}

bool ProfileSummaryData::BuildRData()
{
    if (RData || !ZagrProf || ZagrProf->ZagrCount <= 0)
        return false;
    const int n = ZagrProf->ZagrCount;
    RData = std::make_unique<TSetOfRData>(Method, n);
    RiskScoreAggregate riskScore(*RData, {.doublePart = false, .partForOtherGroups = false});
    PNAggregate pn(*RData);
    for (int slot = 0; slot < n; ++slot) {
        const TZagrProf* occurrence = ZagrProf->Occurrence(slot);
        if (occurrence && occurrence->RiskScore)
            riskScore.Add(*occurrence, QString());
        else if (occurrence && occurrence->PN)
            pn.Add(*occurrence, QString());
    }
    if (RData->HasRScore())
        riskScore.Finish(RData->Count, nullptr);
    for (int i = 0; RData->HasPLNorma() && i < RData->Count; ++i) {
        TRDataPLNorma& record = *RData->PLNorma[std::size_t(i)];
        // For example, 65535 becomes -1.
        record.Metoda = int16_t(record.Metoda); // the method word sign-extended
    }
    SortRDataByName(*RData);
    return true;
}
