/*
 * Reads and writes the hazards of one Zagr_N.db table, where firm 0 is the catalogue and a
 * positive firm is a company whose rows point to catalogue hazards through Id_gzagr. Opening a
 * table first adds the columns it lacks. Reads then go through ReadRow and its column cache,
 * writes through WriteRow, and the link and action tables follow once the hazard's key is known.
 * The cursor and the filter belong to the one shared Table, so a filter set by FetchZagr shapes
 * what later calls see. QuickGetZagr and GetZagr step on one row, which lets a caller walk a
 * filtered set with locate off.
 */
#include "data/ZagrSession.h"

#include "data/Dor.h"
#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/FirmSession.h"
#include "data/PracownikSession.h"
#include "data/ProfSession.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"

#include <memory>

namespace {

// The extra-factor columns every opened hazard table ends with, in the order they are added.
const char* const kExtraColumns[] = {"CzynnikExtra",    "CzynnikExtra1",   "CzynnikExtra2",
                                     "CzynnikExtraPN1", "CzynnikExtraPN2", "CzynnikExtraPN3"};

// Tolerates a missing RiskStore because it runs in the constructor's initialiser list, before the
// body could test for it.
QString currentDir()
{
    return RiskStore ? RiskStore->CurrentDir : QString();
}

// Up to 124 characters pass unchanged; a text of 200 is cut to 124 plus three dots, so the result
// is at most 127 long.
QString opisTekst(const QString& opis)
{
    return opis.size() <= 124 ? opis : opis.left(124) + "...";
}

// Uses the same test as appendActionLinks, so the link table is opened just when there is a row to
// add. A list of 0, 5, -1 gives true and later one link, to action 5; a null list gives false.
bool hasActionIds(const TZagr& zagr)
{
    for (int i = 0; zagr.ListaDor && i < zagr.LiczbaDor; ++i) {
        if (zagr.ListaDor[i] > 0)
            return true;
    }
    return false;
}

// One item with a nonzero Stan is enough for AddZagr to open the action table; with none, that
// table is not touched.
bool hasPendingActions(const TZagr& zagr)
{
    for (int i = 0; i < zagr.DzialaniaKor.Count; ++i) {
        if (zagr.DzialaniaKor.Items[i].Stan != 0)
            return true;
    }
    return false;
}

// A missing store or missing options count as method 0, so UpdateZagr still passes Metoda on to
// the companies in that case.
bool methodIsRiskScore()
{
    return !RiskStore || !RiskStore->Options || RiskStore->Options->Method == 0;
}

// Creates the score on first use and leaves it attached to the hazard. An existing object is
// reused, so fields the caller does not overwrite keep their earlier values.
TRiskScore& riskScoreOf(TZagr& zagr)
{
    if (!zagr.DaneRS)
        zagr.DaneRS = new TRiskScore();
    return *zagr.DaneRS;
}

// A table the write reaches must be open before anything is written.
void requireAccess(const TDBSession& session, const QString& operation, const QString& base)
{
    if (!SessionRows::ready(session))
        TDBSession::Fail(operation, "Brak dostępu do bazy " + base);
}

// One link row per action id above 0.
void appendActionLinks(TTable& links, const TZagr& zagr)
{
    // Ids of 0 or below are skipped, not treated as the end of the list. The hazard must already
    // have its Id_zagr, since each row copies it.
    for (int i = 0; zagr.ListaDor && i < zagr.LiczbaDor; ++i) {
        if (zagr.ListaDor[i] <= 0)
            continue;
        links.Append();
        links.FieldByName("Id_zagr")->SetAsInteger(zagr.Id_zagr);
        links.FieldByName("Id_dor")->SetAsInteger(zagr.ListaDor[i]);
        links.Post();
    }
}

} // namespace

TZagrSession::TZagrSession(int firmId, int mode, bool readOnly)
    : TDBSession(currentDir(), QString()), FirmId(firmId), Mode(mode)
{
    // The upgrade step is passed in as a callback so that it runs as part of opening. If opening
    // fails, the constructor stops here and creates no link session.
    if (!OpenSessionTable("Zagr_" + QString::number(firmId) + ".db", 1, firmId, readOnly, [this] { UpgradeTable(); }))
        return;
    try {
        // A link session that throws must not let the exception out of the constructor; the whole
        // session is marked failed instead, so callers find out through its state.
        OpisZagrSession = new TZagrOpisZagrSession(readOnly);
    } catch (...) {
        MarkFailed();
    }
}

TZagrSession::TZagrSession(const QString& directory, const QString& fileName, int firmId, int mode,
                           const QString& aliasPrefix)
    : TDBSession(directory, aliasPrefix), FirmId(firmId), Mode(mode)
{
    // Opens a named file, for writing, and creates no session for description links, so hazards
    // read this way get their Opisy list left alone.
    OpenSessionTable(fileName, 1, firmId, false, [this] { UpgradeTable(); });
}

TZagrSession::~TZagrSession()
{
    // The link session is a raw pointer owned by this object. Code that deletes it earlier, as
    // ReadName does for its catalogue, must also set it to null or it would be deleted twice.
    delete OpisZagrSession;
    OpisZagrSession = nullptr;
}

// Adds the missing extra-factor columns through the table layer (no statement text is built
// from the file name) and gives every existing row 0 in them.
void TZagrSession::UpgradeTable()
{
    // Opened to see which columns exist, closed while AddFields changes the structure, then opened
    // again to fill the rows. The table is left closed on every normal way out.
    Table->Open();
    QList<TFieldDef> missing;
    QStringList names;
    // Collects just the absent columns. A table that already has the three CzynnikExtra columns
    // but none of the PN ones gets three new columns, and only those are set to 0, so stored
    // values in the older ones survive.
    for (const char* column : kExtraColumns) {
        if (!HasField(column)) {
            missing << TFieldDef{column, ftInteger, 0, false};
            names << column;
        }
    }
    Table->Close();
    if (missing.isEmpty())
        return;
    Table->AddFields(missing);
    Table->Open();
    {
        // All rows are filled within one transaction, and Commit is reached only after the last
        // row has its zeros.
        TableTransaction transaction(*Table);
        for (Table->First(); !Table->Eof(); Table->Next()) {
            Table->Edit();
            for (const QString& name : names)
                Table->FieldByName(name)->SetAsInteger(0);
            Table->Post();
        }
        transaction.Commit();
    }
    Table->Close();
}

void TZagrSession::SetHazardFilter(const QString& text)
{
    // Drops any record predicate before the new filter goes on. UpdateMetoda sets one that
    // compares names, and if it stayed it would go on hiding rows from every later filter.
    Table->OnFilterRecord = nullptr;
    SetFilterOn(text);
}

// Joins the ids with "or": 3 and 7 give "Id_zagr = 3 or Id_zagr = 7". An empty list gives an empty
// text, which names no hazard at all, so callers have to treat that case themselves.
QString TZagrSession::IdListFilter(const QList<int>& ids)
{
    QString filter;
    for (int id : ids)
        filter += (filter.isEmpty() ? "Id_zagr = " : " or Id_zagr = ") + QString::number(id);
    return filter;
}

// ---- reading ----

// The columns a row read takes, in the order of their names below.
enum TZagrSession::Column : int {
    // The values count up from 0 and serve as indexes into both kColumnNames and
    // RowFields::fields. The final cColumnCount sizes the two arrays and must stay last.
    cId_zagr,
    cId_gzagr,
    cId_pzp,
    cId_mop,
    cOpis,
    cNazwa,
    cId_parent,
    cN,
    cW,
    cR,
    cSL,
    cSW,
    cSP,
    cSC,
    cKA,
    cUK,
    cIS,
    cUSD,
    cSkutki_ludz,
    cSkutki_mat,
    cSkutki,
    cEkspozycja,
    cPrawdop,
    cEkspozycja1,
    cPrawdop1,
    cEkspozycja2,
    cPrawdop2,
    cSkutki_ludz1,
    cSkutki_mat1,
    cSkutki_ludz2,
    cSkutki_mat2,
    cMetoda,
    cCzynnikExtra,
    cCzynnikExtra1,
    cCzynnikExtra2,
    cIdsPN,
    cPrawdop1PN,
    cPrawdop2PN,
    cPrawdop3PN,
    cSkutki1PN,
    cSkutki2PN,
    cSkutki3PN,
    cNDS_Max1PN,
    cNDS_Max2PN,
    cCzynnikExtraPN1,
    cCzynnikExtraPN2,
    cCzynnikExtraPN3,
    cColumnCount
};

namespace {

// Position is the only tie between a name and its enum value. A column inserted in one list and
// not at the same place in the other would make every later column read its neighbour's data.
const char* const kColumnNames[TZagrSession::cColumnCount] = {"Id_zagr",
                                                              "Id_gzagr",
                                                              "Id_pzp",
                                                              "Id_mop",
                                                              "Opis",
                                                              "Nazwa",
                                                              "Id_parent",
                                                              "N",
                                                              "W",
                                                              "R",
                                                              "SL",
                                                              "SW",
                                                              "SP",
                                                              "SC",
                                                              "KA",
                                                              "UK",
                                                              "IS",
                                                              "USD",
                                                              "Skutki_ludz",
                                                              "Skutki_mat",
                                                              "Skutki",
                                                              "Ekspozycja",
                                                              "Prawdop",
                                                              "Ekspozycja1",
                                                              "Prawdop1",
                                                              "Ekspozycja2",
                                                              "Prawdop2",
                                                              "Skutki_ludz1",
                                                              "Skutki_mat1",
                                                              "Skutki_ludz2",
                                                              "Skutki_mat2",
                                                              "Metoda",
                                                              "CzynnikExtra",
                                                              "CzynnikExtra1",
                                                              "CzynnikExtra2",
                                                              "IdsPN",
                                                              "Prawdop1PN",
                                                              "Prawdop2PN",
                                                              "Prawdop3PN",
                                                              "Skutki1PN",
                                                              "Skutki2PN",
                                                              "Skutki3PN",
                                                              "NDS_Max1PN",
                                                              "NDS_Max2PN",
                                                              "CzynnikExtraPN1",
                                                              "CzynnikExtraPN2",
                                                              "CzynnikExtraPN3"};

} // namespace

// Looked up once for the open table, not by name at every row; null for a column it lacks.
struct TZagrSession::RowFields {
    // Starts at -1, which no real table can match, so the first request always fills the cache.
    int count = -1; // the table's columns when they were looked up
    TField* fields[cColumnCount] = {};
};

// Returns null for a column the table lacks, which makes it the test for optional columns, while
// ColumnField is for required ones. Both share the cache.
TField* TZagrSession::FindColumn(Column column)
{
    if (!m_rowFields)
        m_rowFields = std::make_unique<RowFields>();
    RowFields& found = *m_rowFields;
    // The number of columns is the only sign of a changed table. When it differs, all pointers are
    // looked up again, including those that were null, so columns added since the last lookup are
    // found.
    if (found.count != Table->FieldCount()) {
        for (int c = 0; c < cColumnCount; ++c)
            found.fields[c] = Table->FindField(QString::fromLatin1(kColumnNames[c]));
        found.count = Table->FieldCount();
    }
    return found.fields[column];
}

// The second lookup by name is reached only for a missing column and is there to raise the error.
TField* TZagrSession::ColumnField(Column column)
{
    TField* field = FindColumn(column);
    return field ? field : Table->FieldByName(QString::fromLatin1(kColumnNames[column])); // throws naming it
}

// The factors of the risk score that only company tables hold.
void TZagrSession::ReadCompanyFactors(TRiskScore& rs)
{
    // The first three factors are whole numbers and the rest are floating point; WriteRow uses the
    // same types for them.
    rs.N = ColumnField(cN)->AsInteger();
    rs.W = ColumnField(cW)->AsInteger();
    rs.R = ColumnField(cR)->AsInteger();
    rs.SL = ColumnField(cSL)->AsFloat();
    rs.SW = ColumnField(cSW)->AsFloat();
    rs.SP = ColumnField(cSP)->AsFloat();
    rs.SC = ColumnField(cSC)->AsFloat();
    rs.KA = ColumnField(cKA)->AsFloat();
    rs.UK = ColumnField(cUK)->AsFloat();
    rs.IS = ColumnField(cIS)->AsFloat();
    rs.USD = ColumnField(cUSD)->AsFloat();
}

void TZagrSession::ReadRiskScore(TZagr& zagr)
{
    TRiskScore& rs = riskScoreOf(zagr);
    rs.Skutki_ludz = ColumnField(cSkutki_ludz)->AsInteger();
    rs.Skutki_mat = ColumnField(cSkutki_mat)->AsInteger();
    rs.Skutki = ColumnField(cSkutki)->AsInteger();
    rs.Ekspozycja = ColumnField(cEkspozycja)->AsFloat();
    rs.Prawdop = ColumnField(cPrawdop)->AsFloat();
    // One column decides for the whole group that follows. A table without Ekspozycja1 yields only
    // the five basic values, and the other fields of the score stay as they were. If it is
    // present, the rest of the group must be too, or ColumnField throws.
    if (!FindColumn(cEkspozycja1))
        return;
    if (FirmId > 0)
        ReadCompanyFactors(rs);
    rs.Ekspozycja1 = ColumnField(cEkspozycja1)->AsFloat();
    rs.Prawdop1 = ColumnField(cPrawdop1)->AsFloat();
    rs.Ekspozycja2 = ColumnField(cEkspozycja2)->AsFloat();
    rs.Prawdop2 = ColumnField(cPrawdop2)->AsFloat();
    rs.Skutki_ludz1 = ColumnField(cSkutki_ludz1)->AsInteger();
    rs.Skutki_mat1 = ColumnField(cSkutki_mat1)->AsInteger();
    rs.Skutki_ludz2 = ColumnField(cSkutki_ludz2)->AsInteger();
    rs.Skutki_mat2 = ColumnField(cSkutki_mat2)->AsInteger();
    rs.Metoda = ColumnField(cMetoda)->AsInteger();
    // Tested apart from the group above, so a table without the extra factors can still be read.
    if (FindColumn(cCzynnikExtra)) {
        rs.CzynnikExtra = ColumnField(cCzynnikExtra)->AsInteger();
        rs.CzynnikExtra1 = ColumnField(cCzynnikExtra1)->AsInteger();
        rs.CzynnikExtra2 = ColumnField(cCzynnikExtra2)->AsInteger();
    }
}

void TZagrSession::ReadNorm(TZagr& zagr)
{
    // An existing object is refilled in place, so a pointer to it held elsewhere stays valid
    // across a reread.
    if (!zagr.DanePN)
        zagr.DanePN = new TPolskaNorma();
    TPolskaNorma& pn = *zagr.DanePN;
    if (FindColumn(cIdsPN)) {
        *pn.pIdsPN = TIdsPN::FromDouble(ColumnField(cIdsPN)->AsFloat());
        pn.Prawdop1PN = ColumnField(cPrawdop1PN)->AsFloat();
        pn.Prawdop2PN = ColumnField(cPrawdop2PN)->AsFloat();
        pn.Prawdop3PN = ColumnField(cPrawdop3PN)->AsFloat();
        pn.Skutki1PN = ColumnField(cSkutki1PN)->AsFloat();
        pn.Skutki2PN = ColumnField(cSkutki2PN)->AsFloat();
        pn.Skutki3PN = ColumnField(cSkutki3PN)->AsFloat();
        pn.NDS_Max1PN = ColumnField(cNDS_Max1PN)->AsFloat();
        pn.NDS_Max2PN = ColumnField(cNDS_Max2PN)->AsFloat();
        if (FindColumn(cCzynnikExtraPN1)) {
            pn.CzynnikExtraPN1 = ColumnField(cCzynnikExtraPN1)->AsInteger();
            pn.CzynnikExtraPN2 = ColumnField(cCzynnikExtraPN2)->AsInteger();
            pn.CzynnikExtraPN3 = ColumnField(cCzynnikExtraPN3)->AsInteger();
        }
    }
    TRiskDataPN estimate(&pn);
    // Has to follow the unpacking above, because both lookups use the ids just read. Without a
    // list, Wsk1 and Wsk2 are not changed.
    if (RiskStore && RiskStore->NdsList) {
        pn.Wsk1 = RiskStore->NdsList->FindActive(pn.pIdsPN->IdWsk1);
        pn.Wsk2 = RiskStore->NdsList->FindActive(pn.pIdsPN->IdWsk2);
    }
}

// Catalogue rows carry their own name. Company rows do not get one from WriteRow, so theirs is
// looked up in the catalogue by Id_gzagr, which ReadRow must have read before.
void TZagrSession::ReadName(TZagr& zagr, bool& ok)
{
    if (FirmId < 1) {
        zagr.Nazwa = ColumnField(cNazwa)->AsString();
        return;
    }
    // One catalogue session serves every row this session reads.
    if (!m_catalogue) {
        // Opened read-only as firm 0 on first need and then kept, even if opening failed, so a
        // missing catalogue is not tried again at every row.
        m_catalogue = std::make_unique<TZagrSession>(0, -1, true);
        // Only names are taken from this session, so its link session is closed at once. The
        // pointer is cleared because the destructor deletes it as well.
        delete m_catalogue->OpisZagrSession;
        m_catalogue->OpisZagrSession = nullptr;
    }
    TZagrSession& catalogue = *m_catalogue;
    // An unavailable catalogue leaves both the name and ok as they were; only a hazard that the
    // catalogue does not contain gives "?" and turns ok to false.
    if (!SessionRows::ready(catalogue))
        return;
    if (catalogue.Table->Locate("Id_zagr", zagr.Id_gzagr)) {
        zagr.Nazwa = catalogue.ColumnField(cNazwa)->AsString();
    } else {
        zagr.Nazwa = "?";
        ok = false;
    }
}

// Fills the hazard from the current row without moving the cursor; the calling methods step on
// themselves. It only ever lowers ok, so the caller must set it to true first.
void TZagrSession::ReadRow(TZagr& zagr, bool& ok, bool withName)
{
    zagr.Id_zagr = ColumnField(cId_zagr)->AsInteger();
    zagr.Id_gzagr = ColumnField(cId_gzagr)->AsInteger();
    zagr.Id_pzp = ColumnField(cId_pzp)->AsInteger();
    zagr.Id_mop = ColumnField(cId_mop)->AsInteger();
    // Description links are kept under catalogue keys. A company row with Id_zagr 40 and Id_gzagr
    // 12 therefore takes the links of 12, while a catalogue row uses its own Id_zagr.
    if (OpisZagrSession && OpisZagrSession->Opened) {
        SessionRows::replaceList(
            zagr.Opisy, [&] { return OpisZagrSession->GetAllData(FirmId > 0 ? zagr.Id_gzagr : zagr.Id_zagr); });
    }
    zagr.Opis = ReadTextGuarded(FindColumn(cOpis), ok);
    if (withName)
        ReadName(zagr, ok);
    // Mode 0 reads the risk score, 1 the norm data and -1 both.
    if (Mode == 0 || Mode == -1)
        ReadRiskScore(zagr);
    if (Mode == 1 || Mode == -1)
        ReadNorm(zagr);
    // Runs after both reads, so the calculation works on the values of this row.
    if (RiskStore)
        RiskStore->CalcRiskScore(&zagr, &RiskStore->Threshold, 0);
    // This column is optional; without it each hazard counts as having no parent, which matches
    // the "Id_parent <= 0" test for top-level hazards.
    TField* parent = FindColumn(cId_parent);
    zagr.Id_parent = parent ? parent->AsInteger() : 0;
}

namespace {

// With the locate flag: the row of Id_zagr, else the first row of Id_gzagr, else the first row.
void locateHazard(TTable& table, const TZagr& zagr, const QString& operation)
{
    // Going to the first row is also the answer when neither key is set. With Id_zagr 0 and
    // Id_gzagr 12 the search is for the first row of hazard 12; Id_zagr wins when both are given.
    table.First();
    bool found = true;
    if (zagr.Id_zagr >= 1)
        found = table.Locate("Id_zagr", zagr.Id_zagr);
    else if (zagr.Id_gzagr >= 1)
        found = table.Locate("Id_gzagr", zagr.Id_gzagr);
    if (!found)
        TDBSession::Fail(operation, TDBSession::ReasonNotFound("Id_zagr", zagr.Id_zagr));
}

} // namespace

// The short read: the row, its name and description links, without actions or action links. The
// result is false if part of the row could not be read properly, and an inactive table returns
// true with the hazard unchanged.
bool TZagrSession::QuickGetZagr(TZagr& zagr, bool locate)
{
    CheckOpened("QuickGetZagr");
    bool ok = true;
    if (!TableActive())
        return ok;
    if (locate)
        locateHazard(*Table, zagr, "QuickGetZagr");
    ReadRow(zagr, ok, true);
    Table->Next();
    return ok;
}

// With full the name, the corrective actions and their display texts are loaded too; with links
// the list of action ids is replaced. With neither, the name is not touched and the result covers
// just the row itself.
bool TZagrSession::GetZagr(TZagr& zagr, bool locate, bool full, bool links)
{
    CheckOpened("GetZagr");
    bool ok = true;
    if (!TableActive())
        return ok;
    if (locate)
        locateHazard(*Table, zagr, "GetZagr");
    ReadRow(zagr, ok, full);
    if (full) {
        {
            // The inner block closes the action session before the next ones are opened. It has to
            // come first, since the employee and profile steps below work on the list it fills.
            TDzkorSession actions(FirmId, true);
            if (actions.Opened)
                actions.GetByZagr(&zagr);
        }
        bool neutral = false;
        std::unique_ptr<TPracownikSession> employees;
        if (FirmId < 1) {
            if (zagr.Id_gzagr > 0) {
                employees = std::make_unique<TPracownikSession>(zagr.Id_gzagr);
                neutral = true;
            }
        } else {
            // Employees are loaded for every company hazard, but for a catalogue hazard only if it
            // has an Id_gzagr above 0.
            employees = std::make_unique<TPracownikSession>(FirmId);
        }
        if (employees && employees->Opened)
            employees->LoadDzkorPracownik(&zagr.DzialaniaKor);
        employees.reset();
        // Catalogue hazards with an Id_gzagr skip this step, so their Tekst stays as the earlier
        // steps left it.
        if (!neutral) {
            // The profile table is opened only if at least one action names a profile. Otherwise
            // each Tekst is made from the action's own description, shortened by opisTekst.
            bool namesProfile = false;
            for (int i = 0; i < zagr.DzialaniaKor.Count; ++i)
                namesProfile = namesProfile || zagr.DzialaniaKor.Items[i].Id_profil != 0;
            if (namesProfile) {
                TProfSession profiles(FirmId, true);
                if (profiles.Opened)
                    profiles.LoadDzkorProfil(&zagr.DzialaniaKor);
            } else {
                for (int i = 0; i < zagr.DzialaniaKor.Count; ++i)
                    zagr.DzialaniaKor.Items[i].Tekst = opisTekst(zagr.DzialaniaKor.Items[i].OpisDzialania);
            }
        }
    }
    Table->Next();
    if (links) {
        // Cleared before the link table is opened, so if that table is unavailable the hazard ends
        // with an empty list and not with ids from an earlier read.
        zagr.SetListaDor(nullptr, 0);
        TDorZagrSession linkSession(FirmId, true);
        if (SessionRows::ready(linkSession)) {
            linkSession.FetchDorZagr(zagr);
            QList<int> ids;
            for (linkSession.Table->First(); !linkSession.Table->Eof(); linkSession.Table->Next())
                ids << linkSession.Table->FieldByName("Id_dor")->AsInteger();
            zagr.SetListaDor(ids.constData(), int(ids.size()));
        }
    }
    return ok;
}

// The caller receives an array made with new[] whose entries are each made with new, and has to
// release both. Null means there is nothing to list. The filter set here stays on the table
// afterwards.
TDor** TZagrSession::GetAllZagrNames(int& count, bool topLevel)
{
    CheckOpened("GetAllZagrNames");
    if (FirmId != 0 || !TableActive())
        return nullptr;
    Table->SetFiltered(false);
    SetHazardFilter(topLevel ? "Id_parent <= 0" : "Id_parent > 0");
    // Taken after filtering, because it sizes the array and also bounds the loop that walks the
    // filtered rows.
    count = Table->RecordCount();
    if (count == 0)
        return nullptr;
    const bool pnMethod = RiskStore && RiskStore->Options && RiskStore->Options->Method == 1;
    const bool hasIds = HasField("IdsPN");
    auto** names = new TDor*[count];
    Table->First();
    for (int i = 0; i < count; ++i) {
        auto* dor = new TDor();
        dor->Id_dor = Table->FieldByName("Id_mop")->AsInteger();
        dor->Id_zagr = Table->FieldByName("Id_zagr")->AsInteger();
        dor->Opis = Table->FieldByName("Nazwa")->AsString();
        if (pnMethod && hasIds) {
            const TIdsPN ids = TIdsPN::FromDouble(Table->FieldByName("IdsPN")->AsFloat());
            // LinkCount becomes 0 only if bit 0x200 is set and bit 0x100 is clear. Flags of 0x200
            // give 0, while 0x300 and 0 both give 1. With another method or no IdsPN column
            // LinkCount is not assigned here.
            const bool measurementPreferred = (ids.FlagiOdpowiedzi & 0x200) && !(ids.FlagiOdpowiedzi & 0x100);
            dor->LinkCount = measurementPreferred ? 0 : 1;
        }
        names[i] = dor;
        Table->Next();
    }
    return names;
}

void TZagrSession::GetZagrForMOP(TZagr& zagr)
{
    CheckOpened("GetZagrForMOP");
    if (FirmId == 0 || !TableActive() || !HasField("Id_parent"))
        return;
    Table->First();
    if (!Table->Locate(QStringList{"Id_gzagr", "Id_parent"}, QVariantList{zagr.Id_pzp, zagr.Id_parent}))
        return;
    // Only the company factors are copied, so in norm-only mode there is nothing to take. When no
    // row matches, the hazard is returned unchanged.
    if (Mode != 0 && Mode != -1)
        return;
    ReadCompanyFactors(riskScoreOf(zagr));
}

// Sets a filter and reads nothing; the rows are then taken with the read methods.
void TZagrSession::FetchZagr(int idPzp, int idMop, int idGzagr)
{
    CheckOpened("FetchZagr");
    if (idMop <= 0)
        Fail("FetchZagr", ReasonBadArguments());
    // With idPzp 4, idMop 9 and idGzagr 2 the text is "Id_pzp = 4 and Id_mop = 9 and Id_gzagr =
    // 2". An idPzp or idGzagr of 0 or below drops its own condition, whereas idMop is required.
    QString filter = idPzp <= 0 ? "Id_mop = " + QString::number(idMop)
                                : "Id_pzp = " + QString::number(idPzp) + " and Id_mop = " + QString::number(idMop);
    if (idGzagr > 0)
        filter += " and Id_gzagr = " + QString::number(idGzagr);
    if (!Table)
        Fail("FetchZagr", ReasonTableClosed("filtrowania"));
    SetHazardFilter(filter);
}

// ---- writing ----

void TZagrSession::WriteRow(const TZagr& zagr, bool showOpisBox)
{
    TTable& t = *Table;
    t.FieldByName("Id_gzagr")->SetAsInteger(zagr.Id_gzagr);
    t.FieldByName("Id_pzp")->SetAsInteger(zagr.Id_pzp);
    t.FieldByName("Id_mop")->SetAsInteger(zagr.Id_mop);
    WriteTextGuarded("Opis", zagr.Opis, showOpisBox);
    // Mirrors ReadName: the name lives in the catalogue alone, and company rows find it through
    // Id_gzagr.
    if (FirmId == 0)
        t.FieldByName("Nazwa")->SetAsString(zagr.Nazwa);
    // A hazard without a score leaves these columns as they are, so updating one that was read in
    // norm mode does not wipe its stored score. The column tests match those in ReadRiskScore.
    if (const TRiskScore* rs = zagr.DaneRS) {
        t.FieldByName("Skutki_ludz")->SetAsInteger(rs->Skutki_ludz);
        t.FieldByName("Skutki_mat")->SetAsInteger(rs->Skutki_mat);
        t.FieldByName("Skutki")->SetAsInteger(rs->Skutki);
        t.FieldByName("Ekspozycja")->SetAsFloat(rs->Ekspozycja);
        t.FieldByName("Prawdop")->SetAsFloat(rs->Prawdop);
        if (HasField("Ekspozycja1")) {
            if (FirmId > 0) {
                t.FieldByName("N")->SetAsInteger(rs->N);
                t.FieldByName("W")->SetAsInteger(rs->W);
                t.FieldByName("R")->SetAsInteger(rs->R);
                t.FieldByName("SL")->SetAsFloat(rs->SL);
                t.FieldByName("SW")->SetAsFloat(rs->SW);
                t.FieldByName("SP")->SetAsFloat(rs->SP);
                t.FieldByName("SC")->SetAsFloat(rs->SC);
                t.FieldByName("KA")->SetAsFloat(rs->KA);
                t.FieldByName("UK")->SetAsFloat(rs->UK);
                t.FieldByName("IS")->SetAsFloat(rs->IS);
                t.FieldByName("USD")->SetAsFloat(rs->USD);
            }
            t.FieldByName("Ekspozycja1")->SetAsFloat(rs->Ekspozycja1);
            t.FieldByName("Prawdop1")->SetAsFloat(rs->Prawdop1);
            t.FieldByName("Ekspozycja2")->SetAsFloat(rs->Ekspozycja2);
            t.FieldByName("Prawdop2")->SetAsFloat(rs->Prawdop2);
            t.FieldByName("Skutki_ludz1")->SetAsInteger(rs->Skutki_ludz1);
            t.FieldByName("Skutki_mat1")->SetAsInteger(rs->Skutki_mat1);
            t.FieldByName("Skutki_ludz2")->SetAsInteger(rs->Skutki_ludz2);
            t.FieldByName("Skutki_mat2")->SetAsInteger(rs->Skutki_mat2);
            t.FieldByName("Metoda")->SetAsInteger(rs->Metoda);
            if (HasField("CzynnikExtra")) {
                t.FieldByName("CzynnikExtra")->SetAsInteger(rs->CzynnikExtra);
                t.FieldByName("CzynnikExtra1")->SetAsInteger(rs->CzynnikExtra1);
                t.FieldByName("CzynnikExtra2")->SetAsInteger(rs->CzynnikExtra2);
            }
        }
    }
    // Needs both the data and the column. The checks follow ReadNorm, so whatever that method
    // reads from a table is written back to it.
    if (const TPolskaNorma* pn = zagr.DanePN; pn && HasField("IdsPN")) {
        t.FieldByName("IdsPN")->SetAsFloat(pn->pIdsPN->ToDouble());
        t.FieldByName("Prawdop1PN")->SetAsFloat(pn->Prawdop1PN);
        t.FieldByName("Prawdop2PN")->SetAsFloat(pn->Prawdop2PN);
        t.FieldByName("Prawdop3PN")->SetAsFloat(pn->Prawdop3PN);
        t.FieldByName("Skutki1PN")->SetAsFloat(pn->Skutki1PN);
        t.FieldByName("Skutki2PN")->SetAsFloat(pn->Skutki2PN);
        t.FieldByName("Skutki3PN")->SetAsFloat(pn->Skutki3PN);
        t.FieldByName("NDS_Max1PN")->SetAsFloat(pn->NDS_Max1PN);
        t.FieldByName("NDS_Max2PN")->SetAsFloat(pn->NDS_Max2PN);
        if (HasField("CzynnikExtraPN1")) {
            t.FieldByName("CzynnikExtraPN1")->SetAsInteger(pn->CzynnikExtraPN1);
            t.FieldByName("CzynnikExtraPN2")->SetAsInteger(pn->CzynnikExtraPN2);
            t.FieldByName("CzynnikExtraPN3")->SetAsInteger(pn->CzynnikExtraPN3);
        }
    }
    if (HasField("Id_parent"))
        t.FieldByName("Id_parent")->SetAsInteger(zagr.Id_parent);
}

// Links belong to the catalogue, so company sessions write none. The parent key is set on every
// link first, because links of a new hazard cannot know it before the row is posted.
void TZagrSession::WriteDescriptionLinks(TZagr& zagr)
{
    if (FirmId != 0 || !OpisZagrSession || !zagr.Opisy)
        return;
    SessionRows::setParentKey(zagr.Opisy, zagr.Id_zagr, &TZagrOpisZagr::Id_Zagr);
    OpisZagrSession->WriteAllData(zagr.Opisy);
}

void TZagrSession::AppendRow(TZagr& zagr, bool showOpisBox)
{
    Table->Append();
    WriteRow(zagr, showOpisBox);
    Table->Post();
    // The key is read back from the posted row, and the description links, action links and
    // actions written afterwards all depend on it.
    zagr.Id_zagr = Table->FieldByName("Id_zagr")->AsInteger();
    WriteDescriptionLinks(zagr);
}

template <typename Session>
std::shared_ptr<Session> TZagrSession::writeSession(std::weak_ptr<Session>& joined)
{
    // Outside a transaction each call gets a new session, which closes when the caller lets go of
    // it.
    TableTransaction* transaction = TableActive() ? TableTransaction::Of(*Table) : nullptr;
    if (!transaction)
        return std::make_shared<Session>(FirmId, false);
    // Within a transaction, later writes reuse the session that already joined. The member holds
    // it only weakly, so this class does not keep it alive once the other holders release it.
    if (std::shared_ptr<Session> session = joined.lock())
        return session;
    auto session = std::make_shared<Session>(FirmId, false);
    // A session that is not ready is returned without joining, and the caller decides:
    // requireAccess turns it into an error, while UpdateZagr skips the actions.
    if (SessionRows::ready(*session)) {
        transaction->Join(*session->Table, session);
        joined = session;
    }
    return session;
}

void TZagrSession::AddZagr(TZagr& zagr)
{
    CheckOpened("AddZagr");
    if (!TableActive())
        return;
    // Every table the write reaches is opened first, so a failure leaves no half-written hazard.
    if (FirmId == 0 && OpisZagrSession && zagr.Opisy && zagr.Opisy->Count > 0)
        requireAccess(*OpisZagrSession, "AddZagr", "ZagrOpisZagr");
    std::shared_ptr<TDorZagrSession> links;
    if (hasActionIds(zagr)) {
        links = writeSession(m_joinedLinks);
        requireAccess(*links, "AddZagr", "DorZagr");
    }
    std::shared_ptr<TDzkorSession> actions;
    if (hasPendingActions(zagr)) {
        actions = writeSession(m_joinedActions);
        requireAccess(*actions, "AddZagr", "Dzkor");
    }
    // Must come before the two steps below, since it gives the hazard the Id_zagr that links and
    // actions refer to.
    AppendRow(zagr, true);
    if (links)
        appendActionLinks(*links->Table, zagr);
    if (actions)
        actions->WriteByZagr(&zagr);
}

// Adds the row and its description links but neither action links nor actions, and passes false
// for the description box.
void TZagrSession::AddZagrPlain(TZagr& zagr)
{
    CheckOpened("AddZagr");
    if (!TableActive())
        return;
    AppendRow(zagr, false);
}

void TZagrSession::WriteActionLinks(const TZagr& zagr, const QString& operation)
{
    const std::shared_ptr<TDorZagrSession> links = writeSession(m_joinedLinks);
    requireAccess(*links, operation, "DorZagr");
    // The old links go first and the present list is written anew. An empty list thus removes all
    // links of the hazard, and repeated updates do not pile up duplicates.
    links->DeleteByZagr(zagr.Id_zagr, true);
    appendActionLinks(*links->Table, zagr);
}

void TZagrSession::UpdateZagr(TZagr& zagr, bool locate, bool propagateMethod)
{
    CheckOpened("UpdateZagr");
    if (zagr.Id_zagr <= 0)
        Fail("update rekordu", ReasonBadArguments());
    if (!TableActive())
        Fail("UpdateZagr", ReasonTableClosed("update"));
    // With locate off the current row is overwritten, so the caller must already stand on the
    // hazard's row.
    if (locate) {
        Table->First();
        if (!Table->Locate("Id_zagr", zagr.Id_zagr))
            Fail("UpdateZagr", ReasonNotFound("Id_zagr", zagr.Id_zagr));
    }
    Table->Edit();
    WriteRow(zagr, true);
    Table->Post();
    WriteDescriptionLinks(zagr);
    // Only a catalogue hazard with a score is passed on, and only while the risk score method is
    // in use.
    if (propagateMethod && FirmId == 0 && zagr.DaneRS && methodIsRiskScore())
        PropagateMethod(zagr);
    WriteActionLinks(zagr, "UpdateZagr");
    // Called even with no pending actions, unlike in AddZagr. An action table that cannot be
    // opened is passed over here without an error.
    const std::shared_ptr<TDzkorSession> actions = writeSession(m_joinedActions);
    if (actions->Opened)
        actions->WriteByZagr(&zagr);
}

void TZagrSession::PropagateMethod(const TZagr& zagr)
{
    TFirmSession firms(true);
    requireAccess(firms, "UpdateZagr", "Firma");
    for (firms.Table->First(); !firms.Table->Eof(); firms.Table->Next()) {
        // Each company table is opened for writing in turn and closed again before the next.
        // Passing the catalogue hazard makes UpdateMetoda pick the company rows whose Id_gzagr
        // equals its Id_zagr.
        TZagrSession company(firms.Table->FieldByName("Id_firm")->AsInteger(), -1, false);
        company.UpdateMetoda(zagr, zagr.Nazwa, zagr.DaneRS->Metoda);
    }
}

void TZagrSession::UpdateMetoda(const TZagr& zagr, const QString& name, int metoda)
{
    CheckOpened("UpdateMetoda");
    if (zagr.Id_zagr <= 0)
        Fail("update rekordu", ReasonBadArguments());
    // A table without the Metoda column is left as it is, so a single company lacking it does not
    // stop the round.
    if (!TableActive() || !HasField("Metoda"))
        return;
    // Comes before the name predicate, because SetHazardFilter clears OnFilterRecord. For
    // catalogue hazard 12 the text is "Id_gzagr = 12".
    SetHazardFilter("Id_gzagr = " + QString::number(zagr.Id_zagr));
    // The name is compared as a value in the record filter, never spliced into filter text.
    if (FirmId == 0)
        Table->OnFilterRecord = [name](TTable& table) { return table.FieldByName("Nazwa")->AsString() == name; };
    Table->First();
    // Metoda is not part of the filter, so posting a new value cannot drop the row from the set
    // being walked, and stepping on reaches every match. The filter stays on afterwards.
    while (!Table->Eof()) {
        Table->Edit();
        Table->FieldByName("Metoda")->SetAsInteger(metoda);
        Table->Post();
        Table->Next();
    }
}
