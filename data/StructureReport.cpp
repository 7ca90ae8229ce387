/*
 * Builds a text report of the companies: the fields of each, its tree of places, then profile by
 * profile the works, their places and the hazards met there. ReportDataStructure walks the company
 * table and passes each row to one StructureWriter, which loads the company's tables into hashes
 * and descends through them. The place tree has to be written first, because the later steps reuse
 * its names and its opened state, and the action texts have to be in ReportTexts before a hazard
 * is written. When the walk needs a table of places, profiles, works or hazards that did not open,
 * ReportOk turns false and the walk goes on; an Exception ends the report.
 */
#include "data/RiskStore.h"

#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/FirmSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/MaintenanceReport.h"
#include "data/Nds.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskDataPN.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"

#include "platform/system/DateTime.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/NumberFormat.h"
#include "platform/system/Paths.h"

#include <QHash>
#include <QSet>

// The data structure report reads each table of a company once and writes from memory: the
// text is the same as walking the tables per profile, work and place, in a fraction of the time.
namespace {

const QString DashLine(75, '-');
const QString MarkLine(75, '!');
const QString DamagedText = "Bazy danych są uszkodzone, nie można przygotować raportu struktury danych";

// Opened alone is not enough, because the callers go straight on to use the table: it must also
// exist and be active.
bool isOpen(const TDBSession& session)
{
    return session.Opened && session.Table && session.Table->Active();
}

// A description that cannot be read shows as "?" and is no failure.
QString guardedText(TField* field)
{
    // Null stands for a column that FindField did not find in this table; the catch below covers a
    // column that exists but whose value cannot be read.
    if (!field)
        return "?";
    try {
        return field->AsString();
    } catch (const Exception&) {
        return "?";
    }
}

void addMarked(QStringList& report, const QString& text)
{
    report << MarkLine << text << MarkLine;
}

// One row of the place table. A negative parent makes it a root; otherwise parent is the Id_mop of
// the place above it.
struct PlaceRow {
    int id = 0;
    int parent = 0;
    QString name;
    QString description;
};

struct ProfileLink {
    int work = 0;
    double share = 0;
};

struct PlaceLink {
    int place = 0;
    double share = 0;
};

// Packs two ids into one hash key, a in the upper 32 bits and b in the lower: (2, 3) gives 2 *
// 4294967296 + 3 = 8589934595. The cast to quint32 matters for a negative b, whose sign bits would
// otherwise overwrite a. The order counts, so a lookup must pass the ids in the order used when
// the entry was stored.
qint64 pairKey(int a, int b)
{
    return (qint64(a) << 32) | quint32(b);
}

// One company's tables as far as the report needs them; a table that did not open is marked.
struct CompanyData {
    // Stands for two tables, the works and their links to profiles, and ends up true only when
    // both opened.
    bool worksOpened = false;
    // Also needs the place table that writePlaceTree opened, not just the table of links.
    bool placeLinksOpened = false;
    bool hazardsOpened = false;
    QHash<int, QString> workTexts;
    QHash<int, QString> placeNames;
    QHash<int, QList<ProfileLink>> linksByProfile;
    // Keyed by pairKey(profile, work).
    QHash<qint64, QList<PlaceLink>> placeLinksByPair;
    // Keyed by pairKey(work, place). The values are positions in hazards, so that vector must not
    // be reordered or shortened once it is loaded.
    QHash<qint64, QList<int>> hazardsByPair;
    std::vector<TZagr> hazards;
};

// The hazard columns the report prints, looked up once per table rather than per row and field;
// columns an older layout lacks stay unset.
struct HazardFields {
    // The field pointers belong to the table and follow its cursor, so this object must not be
    // used after the session that owns the table is gone.
    explicit HazardFields(TTable& t)
        : id(t.FieldByName("Id_zagr")),
          templateId(t.FieldByName("Id_gzagr")),
          work(t.FieldByName("Id_pzp")),
          place(t.FieldByName("Id_mop")),
          description(t.FindField("Opis")),
          people(t.FieldByName("Skutki_ludz")),
          material(t.FieldByName("Skutki_mat")),
          exposure(t.FieldByName("Ekspozycja")),
          probability(t.FieldByName("Prawdop")),
          ids(t.FindField("IdsPN")),
          probabilityPN(t.FindField("Prawdop1PN")),
          severityPN(t.FindField("Skutki1PN")),
          max1(t.FindField("NDS_Max1PN")),
          max2(t.FindField("NDS_Max2PN"))
    {
    }

    void read(TZagr& zagr, const TSetNds* limits, bool& boxShown) const;

    TField *id, *templateId, *work, *place, *description, *people, *material, *exposure, *probability;
    TField *ids, *probabilityPN, *severityPN, *max1, *max2;
};

// Fills one hazard from the row under the cursor and does not move it. Nazwa is left to
// loadCompany, which takes it from the catalogue. The caller keeps boxShown across the rows, which
// is what limits the error box to one.
void HazardFields::read(TZagr& zagr, const TSetNds* limits, bool& boxShown) const
{
    zagr.Id_zagr = id->AsInteger();
    zagr.Id_gzagr = templateId->AsInteger();
    zagr.Id_pzp = work->AsInteger();
    zagr.Id_mop = place->AsInteger();
    try {
        zagr.Opis = description ? description->AsString() : QString();
    } catch (const std::exception&) {
        // One box for the whole table, as the session's guarded read would show per row.
        if (!boxShown)
            TDBSession::ShowFieldReadError();
        boxShown = true;
        zagr.Opis = "?";
    }
    if (!zagr.DaneRS)
        zagr.DaneRS = new TRiskScore();
    zagr.DaneRS->Skutki_ludz = people->AsInteger();
    zagr.DaneRS->Skutki_mat = material->AsInteger();
    zagr.DaneRS->Ekspozycja = exposure->AsFloat();
    zagr.DaneRS->Prawdop = probability->AsFloat();
    if (!zagr.DanePN)
        zagr.DanePN = new TPolskaNorma();
    TPolskaNorma& pn = *zagr.DanePN;
    // IdsPN stands for the whole group of PN columns: without it the fields below are not touched,
    // and DanePN keeps the values it was built with.
    if (!ids)
        return;
    *pn.pIdsPN = TIdsPN::FromDouble(ids->AsFloat());
    pn.Prawdop1PN = probabilityPN->AsFloat();
    pn.Skutki1PN = severityPN->AsFloat();
    pn.NDS_Max1PN = max1->AsFloat();
    pn.NDS_Max2PN = max2->AsFloat();
    // The stored ids are resolved to limit entries here, while loading, so writePolskaNorma only
    // has to test the two pointers and leaves out a variant whose entry is null.
    if (limits) {
        pn.Wsk1 = limits->FindActive(pn.pIdsPN->IdWsk1);
        pn.Wsk2 = limits->FindActive(pn.pIdsPN->IdWsk2);
    }
}

// Holds the state of one report run. The places, the children lists and m_data describe the
// company being written and are replaced for the next one, while the action texts and template
// names come from shared catalogues and stay for the whole run. The store and the report are held
// by reference and must outlive the writer.
class StructureWriter {
public:
    StructureWriter(TRiskStore& store, QStringList& report) : m_store(store), m_report(report) {}

    void writeCompany(TTable* firms);

private:
    void writeFields(TTable* firms);
    void writePlaceTree(int firmId);
    void writePlaceLevel(QString& indent, int parentId);
    void writePlaceCycles();
    void loadActionTexts(int firmId);
    bool readActionCatalogue();
    bool writeProfiles(int firmId);
    bool writeWorks(int profileId);
    bool writePlaces(int profileId, int workId);
    bool writeHazards(int workId, int placeId);
    void writeHazard(const TZagr& zagr);
    void writeRiskScore(const TRiskScore& values);
    void writePolskaNorma(const TPolskaNorma& values);
    void loadCompany(int firmId);
    QString templateName(int templateId);

    TRiskStore& m_store;
    QStringList& m_report;
    std::vector<PlaceRow> m_places;
    QHash<int, QList<int>> m_childrenOf;
    // Positions in m_places, not Id_mop values; writePlaceCycles starts from this set.
    QSet<int> m_reached;
    bool m_placesOpened = false;
    CompanyData m_data;
    bool m_actionsRead = false;
    QHash<int, QString> m_actionTexts;
    bool m_templatesRead = false;
    QHash<int, QString> m_templateNames;
};

// Writes the company's own columns from the current row, each as a label and its text. Haslo shows
// as eight stars whatever its length, or as nothing when it is empty.
void StructureWriter::writeFields(TTable* firms)
{
    static const QList<QPair<QString, QString>> textFields = {{"Nazwa firmy: ", "Nazwa"},
                                                              {"Opis: ", "Opis"},
                                                              {"Ulica: ", "Ulica"},
                                                              {"Nr_domu: ", "Nr_domu"},
                                                              {"Nr_lokalu: ", "Nr_lokalu"},
                                                              {"Kod: ", "Kod"},
                                                              {"City: ", "City"},
                                                              {"Tel: ", "Tel"},
                                                              {"Fax: ", "Fax"},
                                                              {"Nip: ", "Nip"},
                                                              {"Email: ", "Email"},
                                                              {"Www: ", "Www"},
                                                              {"Uzytkownik: ", "Uzytkownik"},
                                                              {"Imie: ", "Imie"},
                                                              {"Nazwisko: ", "Nazwisko"}};
    for (const auto& [label, column] : textFields)
        m_report.append(label + firms->FieldByName(column)->AsString());
    // The stored password never reaches the report.
    m_report.append("Haslo: " + QString(firms->FieldByName("Haslo")->AsString().isEmpty() ? "" : "********"));
    m_report.append("Branza: " + firms->FieldByName("Branza")->AsString());
    // An unset threshold shows as nothing, not as 0.
    m_report.append("Poziom: " + firms->FieldByName("Poziom")->AsString());
}

// Reads the row under the cursor of firms and leaves moving on to the caller. The order of the
// steps is fixed: the tree fills m_places for loadCompany, and loadActionTexts fills ReportTexts
// for writeHazard.
void StructureWriter::writeCompany(TTable* firms)
{
    writeFields(firms);
    const int firmId = firms->FieldByName("Id_firm")->AsInteger();
    m_report << "" << DashLine << "Miejsca i obszary przedsiębiorstwa";
    writePlaceTree(firmId);
    m_report << DashLine << ""
             << "";
    loadActionTexts(firmId);
    // False means that the profile table itself did not open. Trouble with works, places or
    // hazards is marked where it is met and still returns true here.
    if (!writeProfiles(firmId)) {
        m_store.ReportOk = false;
        addMarked(m_report, "Uszkodzona baza profili!");
    }
    m_report << ""
             << ""
             << ""
             << "";
}

void StructureWriter::writePlaceTree(int firmId)
{
    // Emptied before the table is opened, so that after a failed open loadCompany cannot take
    // names from the previous company's places.
    m_places.clear();
    m_childrenOf.clear();
    TMOPSession session(firmId, true);
    m_placesOpened = isOpen(session);
    if (!m_placesOpened) {
        // An unreadable place table means the report cannot stand for the data.
        m_store.ReportOk = false;
        showMessage("pGetTreeMop: Brak dostępu do baz", "Błąd: Raport struktury", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    TTable* table = session.Table;
    const int count = table->RecordCount();
    TField* id = table->FieldByName("Id_mop");
    TField* parent = table->FieldByName("Id_premop");
    TField* name = table->FieldByName("Nazwa");
    TField* description = table->FindField("Opis");
    m_places.reserve(count);
    table->First();
    for (int i = 0; i < count; ++i) {
        m_places.push_back({id->AsInteger(), parent->AsInteger(), name->AsString(), guardedText(description)});
        // Children are listed as row positions under their parent's id, in table order. The tree
        // is walked only after the whole table is read, so a child may stand before its parent in
        // the table.
        m_childrenOf[m_places.back().parent].append(i);
        table->Next();
    }
    m_reached.clear();
    for (int i = 0; i < int(m_places.size()); ++i) {
        const PlaceRow& row = m_places[i];
        ++m_store.ProgressCount;
        // Rows with a parent id of 0 or more are skipped here; they are written by writePlaceLevel
        // when the walk comes to their parent.
        if (row.parent >= 0)
            continue;
        m_reached.insert(i);
        m_report << "Miejsce :" + row.name << "Opis    :" + row.description;
        QString indent = "\t";
        writePlaceLevel(indent, row.id);
    }
    writePlaceCycles();
}

// Writes the children of one place depth first, each followed by its own children one tab deeper:
// a root has no tab, its child one, its grandchild two. The whole recursion shares one indent
// string, so the tab added before the descent has to be chopped after it, or the next sibling
// would slip to the right.
void StructureWriter::writePlaceLevel(QString& indent, int parentId)
{
    for (int index : m_childrenOf.value(parentId)) {
        const PlaceRow& row = m_places[index];
        m_reached.insert(index);
        m_report << indent + "Miejsce :" + row.name << indent + "Opis    :" + row.description;
        indent += "\t";
        writePlaceLevel(indent, row.id);
        indent.chop(1);
    }
}

// Places whose parent links run in a circle hang under no root; the report names them
// instead of leaving them out unsaid.
void StructureWriter::writePlaceCycles()
{
    QHash<int, int> indexOf;
    for (int i = 0; i < int(m_places.size()); ++i)
        indexOf.insert(m_places[i].id, i);
    // Places already written under a root cannot need naming here, so they count as examined from
    // the start.
    QSet<int> examined = m_reached;
    for (int start = 0; start < int(m_places.size()); ++start) {
        QList<int> chain;
        int current = start;
        // Follows the parent links upwards until they leave the table, meet a place already
        // examined or return to this chain. Only the last case is a loop. With 9 under 5, 5 under
        // 7 and 7 under 5, starting at 9 gives the chain 9, 5, 7 and then 5 again.
        while (current >= 0 && !examined.contains(current) && !chain.contains(current)) {
            chain.append(current);
            current = indexOf.value(m_places[current].parent, -1);
        }
        // Position in the chain where the loop begins. In the example it is 1, so 5 and 7 are
        // named and 9, which only leads into the loop, is not. A place examined in an earlier pass
        // is not in this chain and gives -1, which keeps a loop from being reported twice.
        const int loopStart = current >= 0 ? chain.indexOf(current) : -1;
        for (int index : chain)
            examined.insert(index);
        if (loopStart < 0)
            continue;
        QStringList ids;
        for (int k = loopStart; k < chain.size(); ++k)
            ids.append(QString::number(m_places[chain[k]].id));
        m_report.append("Uszkodzone drzewo miejsc i obszarów: pętla Id_mop = " + ids.join(", "));
    }
}

// The actions live in the catalogue Dor_0; a company only links them to its hazards.
void StructureWriter::loadActionTexts(int firmId)
{
    // ReportTexts must exist by now; ReportDataStructure creates it before the first company is
    // written.
    QMap<QString, QString>& texts = *m_store.ReportTexts;
    const QString links = "DorZagr_" + QString::number(firmId) + ".db";
    // A missing link file or catalogue does not count as damage: the hazards are written without
    // action texts and ReportOk stays as it is.
    if (findFileIgnoringCase(m_store.CurrentDir, links).isEmpty()
        || findFileIgnoringCase(m_store.CurrentDir, "Dor_0.db").isEmpty())
        return;
    if (!readActionCatalogue())
        return;
    TDorZagrSession session(firmId, true);
    if (!isOpen(session))
        return;
    TTable* table = session.Table;
    const int count = table->RecordCount();
    TField* action = table->FieldByName("Id_dor");
    TField* hazard = table->FieldByName("Id_zagr");
    table->First();
    for (int i = 0; i < count; ++i, table->Next()) {
        const auto found = m_actionTexts.constFind(action->AsInteger());
        if (found == m_actionTexts.constEnd())
            continue;
        // The entry is created only after the action was found, so a link to an unknown action
        // leaves no empty text. Further actions of a hazard are joined to the first: A and B for
        // hazard 12 become, under the key "12", five tabs and A, a line break, five tabs and B.
        QString& text = texts[QString::number(hazard->AsInteger())];
        text += (text.isEmpty() ? "\t\t\t\t\t" : "\r\n\t\t\t\t\t") + *found;
    }
}

// The catalogue of actions is the same for every company: read once per report.
bool StructureWriter::readActionCatalogue()
{
    // The flag is set only after a complete read, so a catalogue that did not open is tried again
    // for the next company.
    if (m_actionsRead)
        return true;
    TDorSession catalogue(true);
    if (!isOpen(catalogue))
        return false;
    TTable* table = catalogue.Table;
    const int count = table->RecordCount();
    TField* id = table->FieldByName("Id_dor");
    TField* description = table->FindField("Opis");
    table->First();
    for (int i = 0; i < count; ++i, table->Next())
        m_actionTexts.insert(id->AsInteger(), guardedText(description));
    m_actionsRead = true;
    return true;
}

QString StructureWriter::templateName(int templateId)
{
    // The flag is set before the open, so a catalogue that fails to open is tried once per report
    // and not again for each hazard. All names then come back as "?", as does a single id the
    // catalogue lacks.
    if (!m_templatesRead) {
        m_templatesRead = true;
        TZagrSession catalogue(0, -1, true);
        if (isOpen(catalogue)) {
            TTable* table = catalogue.Table;
            const int count = table->RecordCount();
            TField* id = table->FieldByName("Id_zagr");
            TField* name = table->FieldByName("Nazwa");
            table->First();
            for (int i = 0; i < count; ++i, table->Next())
                m_templateNames.insert(id->AsInteger(), name->AsString());
        }
    }
    return m_templateNames.value(templateId, "?");
}

// Fills m_data with everything the descent from profiles to hazards looks up. A table that does
// not open raises nothing here; its flag stays false, and the write method that needs it reports
// the failure.
void StructureWriter::loadCompany(int firmId)
{
    m_data = CompanyData();
    TPzpSession works(firmId, true);
    if ((m_data.worksOpened = isOpen(works))) {
        TTable* table = works.Table;
        const int count = table->RecordCount();
        TField* id = table->FieldByName("Id_pzp");
        TField* description = table->FindField("Opis");
        table->First();
        for (int i = 0; i < count; ++i, table->Next())
            m_data.workTexts.insert(id->AsInteger(), guardedText(description));
    }
    TPzpProfSession profileLinks(firmId, true);
    m_data.worksOpened = m_data.worksOpened && isOpen(profileLinks);
    if (isOpen(profileLinks)) {
        TTable* table = profileLinks.Table;
        const int count = table->RecordCount();
        TField* profile = table->FieldByName("Id_profil");
        TField* work = table->FieldByName("Id_pzp");
        TField* share = table->FieldByName("Udz_pzp");
        table->First();
        for (int i = 0; i < count; ++i, table->Next())
            m_data.linksByProfile[profile->AsInteger()].append({work->AsInteger(), share->AsFloat()});
    }
    // The place table was read for the tree already.
    TMOPPzpProfSession placeLinks(firmId, true);
    m_data.placeLinksOpened = m_placesOpened && isOpen(placeLinks);
    // When the place table did not open, m_places is empty and so are the names.
    for (const PlaceRow& row : m_places)
        m_data.placeNames.insert(row.id, row.name);
    if (isOpen(placeLinks)) {
        TTable* table = placeLinks.Table;
        const int count = table->RecordCount();
        TField* profile = table->FieldByName("Id_profil");
        TField* work = table->FieldByName("Id_pzp");
        TField* place = table->FieldByName("Id_mop");
        TField* share = table->FieldByName("Udz_mop");
        table->First();
        for (int i = 0; i < count; ++i, table->Next()) {
            m_data.placeLinksByPair[pairKey(profile->AsInteger(), work->AsInteger())].append(
                {place->AsInteger(), share->AsFloat()});
        }
    }
    TZagrSession hazards(firmId, -1, true);
    // The report shows no description links; reading them would cost one query per hazard.
    delete hazards.OpisZagrSession;
    // The session still exists until the end of this method, so it must not keep a pointer to the
    // deleted object.
    hazards.OpisZagrSession = nullptr;
    if ((m_data.hazardsOpened = isOpen(hazards))) {
        TTable* table = hazards.Table;
        const int count = table->RecordCount();
        const HazardFields fields(*table);
        bool boxShown = false;
        // Sized once before the loop, so that each row is filled in place and its position i can
        // be stored in hazardsByPair.
        m_data.hazards.resize(count);
        table->First();
        // Only the columns the report prints; the name is taken from the catalogue read once.
        for (int i = 0; i < count; ++i, table->Next()) {
            TZagr& zagr = m_data.hazards[i];
            fields.read(zagr, m_store.NdsList, boxShown);
            zagr.Nazwa = templateName(zagr.Id_gzagr);
            m_data.hazardsByPair[pairKey(zagr.Id_pzp, zagr.Id_mop)].append(i);
        }
    }
}

bool StructureWriter::writeProfiles(int firmId)
{
    TProfSession session(firmId, true);
    if (!isOpen(session))
        return false;
    // Loaded once for the company, after the profile table has opened and before the first
    // profile, since writeWorks and the methods below it read only from m_data.
    loadCompany(firmId);
    TTable* table = session.Table;
    const int count = table->RecordCount();
    TField* id = table->FieldByName("Id_profil");
    TField* name = table->FieldByName("Nazwa");
    TField* description = table->FindField("Opis");
    TField* requirements = table->FindField("Wymagania");
    TField* date = table->FindField("Data");
    table->First();
    for (int i = 0; i < count; ++i, table->Next()) {
        ++m_store.ProgressCount;
        m_report << "\tProfil      : " + name->AsString() << "\tOpis        : " + guardedText(description);
        // The print date and the requirements go together: without the Wymagania column neither
        // line is written. A missing date column or a value of 0 or less shows as "-".
        if (requirements) {
            const double printed = date ? date->AsFloat() : 0;
            m_report.append(printed > 0 ? "\tData wydruku: " + formatDateTime("yyyy-mm-dd", printed)
                                        : QString("\tData wydruku: -"));
            m_report.append("\tWymagania   : " + guardedText(requirements));
        }
        // The opened flags hold for the whole company, so if the works did not open, the marked
        // block appears under each of its profiles.
        if (!writeWorks(id->AsInteger()))
            addMarked(m_report, "Uszkodzona baza prac i zadań pracowników!");
        m_report.append("\t" + DashLine);
    }
    return true;
}

bool StructureWriter::writeWorks(int profileId)
{
    if (!m_data.worksOpened) {
        m_store.ReportOk = false;
        return false;
    }
    // A profile with no links yields an empty list, writes nothing and still counts as success.
    for (const ProfileLink& link : m_data.linksByProfile.value(profileId)) {
        ++m_store.ProgressCount;
        // A link to a work that is not in the table loses only its text line; the share and the
        // places below it are still written.
        const auto work = m_data.workTexts.constFind(link.work);
        if (work != m_data.workTexts.constEnd())
            m_report.append(QStringLiteral("\t\tPrace i zadania: ") + *work);
        // Shares are stored as fractions, so 0.25 is printed as 25 percent with two decimals.
        m_report.append(QStringLiteral("\t\tUdział pracy   : ") + formatFloat(QStringLiteral("0.00"), link.share * 100)
                        + QStringLiteral("%"));
        if (!writePlaces(profileId, link.work))
            addMarked(m_report, QStringLiteral("Uszkodzona baza miejsc i obszarów w przedsiębiorstwie!"));
    }
    return true;
}

bool StructureWriter::writePlaces(int profileId, int workId)
{
    if (!m_data.placeLinksOpened) {
        m_store.ReportOk = false;
        return false;
    }
    // The key order is profile, then work, as loadCompany stored it; the hazards below are keyed
    // by work, then place.
    for (const PlaceLink& link : m_data.placeLinksByPair.value(pairKey(profileId, workId))) {
        ++m_store.ProgressCount;
        const auto place = m_data.placeNames.constFind(link.place);
        if (place != m_data.placeNames.constEnd())
            m_report.append(QStringLiteral("\t\t\tMiejsce       : ") + *place);
        // Shares are fractions of 1: the place's is shown as a percentage like the work's.
        m_report.append(QStringLiteral("\t\t\tUdział miejsca: ") + formatFloat(QStringLiteral("0.00"), link.share * 100)
                        + QStringLiteral("%"));
        if (!writeHazards(workId, link.place))
            addMarked(m_report, QStringLiteral("Uszkodzona baza zagrożeń!"));
    }
    return true;
}

bool StructureWriter::writeHazards(int workId, int placeId)
{
    if (!m_data.hazardsOpened) {
        m_store.ReportOk = false;
        return false;
    }
    // A hazard hangs on a work and a place, not on a profile, so it is written again under each
    // profile that links the same pair.
    for (int index : m_data.hazardsByPair.value(pairKey(workId, placeId))) {
        ++m_store.ProgressCount;
        writeHazard(m_data.hazards[index]);
    }
    return true;
}

QString exposureText(double e)
{
    // The tests run from the highest bound down, and the first that holds decides, so their order
    // must stay. A value of 6 is still "częsta", 5.9 falls through to "sporadyczna", 0.5 reaches
    // the last text, and a negative value shows as "-".
    if (e < 0)
        return QStringLiteral("-");
    if (e >= 10)
        return QStringLiteral("stała - 80%");
    if (e >= 6)
        return QStringLiteral("częsta(codziennie) - 20 do 80%");
    if (e >= 3)
        return QStringLiteral("sporadyczna(raz na tydzień) - 5 do 20%");
    if (e >= 2)
        return QStringLiteral("okazjonalna(raz na miesiąc) - 2,5 do 5%");
    if (e >= 1)
        return QStringLiteral("minimalna(kilka razy rocznie) - 0,5 do 2,5%");
    return QStringLiteral("znikoma(raz do roku) - 0 do 0,5%");
}

void StructureWriter::writeRiskScore(const TRiskScore& values)
{
    QString people, material, probability;
    m_store.GetSkutkiLudzText(&values.Skutki_ludz, people);
    m_store.GetSkutkiMatText(&values.Skutki_mat, material);
    m_store.GetPrawdopText(&values.Prawdop, probability);
    m_report << QStringLiteral("\t\t\t\tMetoda RiskScore ") << QStringLiteral("\t\t\t\t  Skutki ludzkie: ") + people
             << QStringLiteral("\t\t\t\t  Skutki materialne: ") + material
             << QStringLiteral("\t\t\t\t  Ekspozycja: ") + exposureText(values.Ekspozycja)
             << QStringLiteral("\t\t\t\t  Prawdopodobieństwo: ") + probability;
}

QString limitEntryText(const TNds& entry)
{
    // Each part of the entry may be null and is then left out together with its label.
    QString text;
    if (entry.Nazwa)
        text += QStringLiteral(" Nazwa - ") + *entry.Nazwa;
    if (entry.Opis)
        text += QStringLiteral(", Opis - ") + *entry.Opis;
    if (entry.Jednostka)
        text += QStringLiteral(", Jednostka - ") + *entry.Jednostka;
    return text;
}

void StructureWriter::writePolskaNorma(const TPolskaNorma& values)
{
    // The flags come from the record behind pIdsPN, which HazardFields::read fills, and from the
    // embedded IdsPN only when that pointer is null.
    const uint16_t bits = values.pIdsPN ? values.pIdsPN->FlagiMetody : values.IdsPN.FlagiMetody;
    // Limits apply when bit 0 is clear and bit 1 or bit 2 is set: 2, 4 and 6 choose them, while 0,
    // 1 and 3 lead to the severity texts. The choice also decides what Prawdop1PN and Skutki1PN
    // mean: with limits they are printed as the permitted and the maximum value, otherwise they
    // are levels of probability and severity.
    const bool byLimits = !(bits & 1) && (bits & 6);
    if (byLimits) {
        m_report << QStringLiteral("\t\t\t\tSzacowanie ryzyka: wg. NDS/NDN")
                 << QStringLiteral("\t\t\t\t  Wartość dopuszczalna:")
                + formatFloat(QStringLiteral("0.#####"), values.Prawdop1PN)
                 << QStringLiteral("\t\t\t\t  Wartość maksymalna:")
                + formatFloat(QStringLiteral("0.#####"), values.Skutki1PN);
        if (values.Wsk1) {
            m_report << QStringLiteral("\t\t\t\t  NDS/NDN wariant 1: ") + limitEntryText(*values.Wsk1)
                     << QStringLiteral("\t\t\t\t  Wartość maksymalna wzorcowa 1: ")
                    + formatFloat(QStringLiteral("0.#####"), values.NDS_Max1PN);
        }
        if (values.Wsk2) {
            m_report << QStringLiteral("\t\t\t\t  NDS/NDN wariant 2: ") + limitEntryText(*values.Wsk2)
                     << QStringLiteral("\t\t\t\t  Wartość maksymalna wzorcowa 2: ")
                    + formatFloat(QStringLiteral("0.#####"), values.NDS_Max2PN);
        }
        return;
    }
    const TRiskDataPN texts;
    const int shortMode = 0;
    // The levels are stored as floating-point numbers and are cut, not rounded, to whole ones: 2.9
    // becomes 2.
    const int probabilityLevel = int(values.Prawdop1PN);
    const int severityLevel = int(values.Skutki1PN);
    QString probability, severity;
    texts.GetPrawdopText(&probabilityLevel, &shortMode, probability);
    texts.GetNastepText(&severityLevel, &shortMode, severity);
    m_report << QStringLiteral("\t\t\t\tSzacowanie ryzyka: wg. ciężkości następstw")
             << QStringLiteral("\t\t\t\t  Prawdopodobieństwo:") + probability
             << QStringLiteral("\t\t\t\t  Ciężkość następstw:") + severity;
}

void StructureWriter::writeHazard(const TZagr& zagr)
{
    m_report.append(QStringLiteral("\t\t\t\tZagrożenie: ") + zagr.Nazwa);
    if (zagr.DaneRS) {
        writeRiskScore(*zagr.DaneRS);
        m_report.append(QStringLiteral("\t\t\t\tMetoda PN-N-18002"));
        if (zagr.DanePN)
            writePolskaNorma(*zagr.DanePN);
    }
    m_report.append(QStringLiteral("\t\t\t\tOgraniczenie ryzyka: "));
    // The key is the hazard id as text, just as loadActionTexts built it. The joined actions go in
    // as one list entry with line breaks inside.
    const auto actions = m_store.ReportTexts->constFind(QString::number(zagr.Id_zagr));
    if (actions != m_store.ReportTexts->constEnd())
        m_report.append(*actions);
    m_report << QStringLiteral("\t\t\t\tCharakterystyka :") + zagr.Opis << QStringLiteral("\t\t\t\t");
}

} // namespace

// Damage that the walk can step over leaves the report usable: it is still saved, and the result
// is false. Only an Exception during the reading, or a failed save, ends in PlainError.
bool TRiskStore::ReportDataStructure(bool mainWindow)
{
    ReportOk = true;
    QStringList report;
    if (!ReportTexts)
        ReportTexts = new QMap<QString, QString>();
    try {
        TFirmSession firms(true);
        if (!isOpen(firms)) {
            ReportOk = false;
            addMarked(report, "Uszkodzona baza firm!");
        } else {
            report << "Raport stanu danych" << reportTimeLine() << "" << DashLine;
            TTable* table = firms.Table;
            const int count = table->RecordCount();
            if (count > 0) {
                ProgressTotal = count;
                ProgressCount = 0;
            }
            // One writer serves all the companies, which is what lets the catalogues be read once.
            StructureWriter writer(*this, report);
            table->First();
            for (int i = 0; i < count; ++i, table->Next()) {
                // The texts are keyed by hazard id alone, and each company has its own link table,
                // so entries left from the previous company could turn up under a hazard with the
                // same number.
                ReportTexts->clear();
                writer.writeCompany(table);
            }
        }
    } catch (const Exception&) {
        ReportOk = false;
        // The map itself is kept for the next run; only its texts are dropped, here as on the
        // normal way out.
        ReportTexts->clear();
        throw PlainError(DamagedText);
    }
    ReportTexts->clear();
    const QString stem = mainWindow ? "raport_struktury" : "Konwersja_raport_struktury";
    // Saving stands outside the try block, so a failed write gets its own message and is not
    // reported as damaged data.
    if (saveMaintenanceReport(ProgramDir, stem, report).isEmpty())
        throw PlainError("Nie można zapisać raportu " + stem + ".txt");
    return ReportOk;
}
