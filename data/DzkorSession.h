#pragma once

#include "data/DBSession.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TDzInfo;
class TDzkor;
class TSetOfDzkor;
class TZagr;

// The entries on unacceptable risks of the nonconformity register: the text shown and its
// record, sorted by the text. The caller owns the list and its records.
using TDzInfoList = std::vector<std::pair<QString, std::unique_ptr<TDzInfo>>>;

// Session on the corrective actions Dzkor_<n>.db.
class TDzkorSession : public TDBSession {
public:
    TDzkorSession(int firmId, bool readOnly);

    int FirmId = 0;

    // Appends the hazard's stored actions to its DzialaniaKor; the filter stays on.
    void GetByZagr(TZagr* zagr);
    // Every row as a new set (null when the table is not open); fills list when given.
    // firmId not 0: the session is on the catalogue's table and the entries are those of that
    // company's neutral hazards; 0: the session is on a company's table. causes, when given,
    // takes the rows' causes as GetListaPrzyczyn does, in the same walk.
    TSetOfDzkor* GetByZagr(TDzInfoList* list, int firmId, QStringList* causes = nullptr);
    // Writes the records whose Stan is not 0, each under its own Id_zagr.
    void WriteByZagr(TSetOfDzkor* set);
    // The same for the hazard's actions, under the hazard's Id_zagr.
    void WriteByZagr(TZagr* zagr);
    // Puts the record into the current row (in edit or append state); the caller posts.
    void SetFields(TDzkor* record, int idZagr);
    void DeleteByZagr(int idZagr);
    void DeleteByZagr(const QString& filter);
    // Adds every distinct cause not yet in the list; the list is kept sorted.
    void GetListaPrzyczyn(QStringList* list);

private:
    struct Columns;
    static void ReadRow(const Columns& columns, TDzkor& record);
    void WriteSet(TSetOfDzkor& set, const int* hazardId);
    void AddNeutralEntries(TDzInfoList& list, const TSetOfDzkor& actions, int firmId);
    void AddCompanyEntries(TDzInfoList& list, const TSetOfDzkor& actions);
};
