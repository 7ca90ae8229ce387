#pragma once

#include "data/DBSession.h"

#include <QString>

#include <memory>

class TDor;
class TField;
class TRiskScore;
class TDorZagrSession;
class TDzkorSession;
class TZagr;
class TZagrOpisZagrSession;

// Session on the hazard catalogue Zagr_0.db or a company's hazard table Zagr_<n>.db. Reads a
// row into a TZagr with its values, names, description links, corrective actions and action
// links, writes them back, and cascades deletions into the tables that hang on hazards.
// An older table gets its missing extra-factor columns when the session opens it.
class TZagrSession : public TDBSession {
public:
    // mode: 0 Risk Score values, 1 PN-N-18002 values, -1 both.
    TZagrSession(int firmId, int mode, bool readOnly);
    // A hazard table of another database (the company import); no description links.
    TZagrSession(const QString& directory, const QString& fileName, int firmId, int mode, const QString& aliasPrefix);
    ~TZagrSession() override;

    int FirmId = 0;
    int Mode = -1;
    TZagrOpisZagrSession* OpisZagrSession = nullptr;

    void UpgradeTable();

    // Both readers move to the next row after reading one; false when Opis or the name could
    // not be had.
    bool GetZagr(TZagr& zagr, bool locate, bool full, bool links);
    bool QuickGetZagr(TZagr& zagr, bool locate);
    // Catalogue only: the template hazards (topLevel) or the neutral hazards as new records
    // (Id_dor = Id_mop, Id_zagr, Opis = Nazwa, LinkCount = the PN flag); null when none.
    TDor** GetAllZagrNames(int& count, bool topLevel);
    void GetZagrForMOP(TZagr& zagr);
    void FetchZagr(int idPzp, int idMop, int idGzagr);
    // Full form: the row, description links, action links and corrective actions.
    void AddZagr(TZagr& zagr);
    // Plain form (company import): the row and the description links only.
    void AddZagrPlain(TZagr& zagr);
    void UpdateZagr(TZagr& zagr, bool locate, bool propagateMethod);
    void UpdateMetoda(const TZagr& zagr, const QString& name, int metoda);

    // Groups and cascades.
    int CopyZagr(TZagr& zagr);
    void UpdateZagrForMOP(const TZagr& zagr, int firmId);
    void DeleteZagr(int idZagr, bool locate);
    void DeleteByPZP(int idPzp);
    void DeleteByMOP(int idMop, int firmId);
    void DeleteAllZagrGroup(int groupId);

    // "Id_zagr = a or Id_zagr = b ..." for the ids given.
    static QString IdListFilter(const QList<int>& ids);

    enum Column : int;

private:
    struct RowFields;
    TField* FindColumn(Column column);  // null when the table lacks it
    TField* ColumnField(Column column); // throws naming a column the table lacks
    void ReadCompanyFactors(TRiskScore& rs);
    void ReadRow(TZagr& zagr, bool& ok, bool withName);
    void ReadRiskScore(TZagr& zagr);
    void ReadNorm(TZagr& zagr);
    void ReadName(TZagr& zagr, bool& ok);
    void WriteRow(const TZagr& zagr, bool showOpisBox);
    void WriteDescriptionLinks(TZagr& zagr);
    void WriteActionLinks(const TZagr& zagr, const QString& operation);
    void DeleteRowsOfView(QList<int>& deletedIds);
    void DeleteDependents(const QList<int>& ids);
    void AppendRow(TZagr& zagr, bool showOpisBox);
    void PropagateMethod(const TZagr& zagr);
    // Sets the filter text and switches it on, dropping a record filter left by UpdateMetoda.
    void SetHazardFilter(const QString& text);
    void DeleteCurrentSingle(int idZagr);

    // A read-write session of the company's action links or corrective actions. While the
    // hazard table is in a transaction, one session joined to it serves every write, so the
    // links and actions commit and roll back with the hazards.
    template <typename Session>
    std::shared_ptr<Session> writeSession(std::weak_ptr<Session>& joined);

    // The catalogue that names a company's rows, opened on the first name read.
    std::unique_ptr<TZagrSession> m_catalogue;
    std::unique_ptr<RowFields> m_rowFields;
    std::weak_ptr<TDorZagrSession> m_joinedLinks;
    std::weak_ptr<TDzkorSession> m_joinedActions;
};
