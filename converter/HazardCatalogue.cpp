// The catalogue of template hazards with their action links and the built-in limit table.
#include "converter/BuiltInNdsTable.h"
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/Dor.h"
#include "data/DorZagrSession.h"
#include "data/Nds.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"

#include <QSet>

namespace {

// Reads the template hazards of the old store into HazardCatalogue, merges in the built-in limit
// table and writes the result to the staging store. Reading runs first over the catalogue rows,
// then, for old editions, over the company hazards, and last over the built-in lines; a name
// already held wins over later ones. Action links are matched by text through DorList, so the
// actions must have been read before. Writing gives the records their new ids and leaves
// CatalogueHazardMap leading from old catalogue ids to new ones.
const QString kOldAlias = QStringLiteral("RiskScore0");
const QString kNewAlias = QStringLiteral("RiskScore");

// Gives an empty string for a kind not in the table, which LinkLimit takes as a sign to leave the
// description unset. The match is exact, letter case included.
QString limitDescription(const QString& kind)
{
    static const QHash<QString, QString> descriptions{
        {QStringLiteral("WBGT"), QStringLiteral("wskaźnik obciążenia termicznego")},
        {QStringLiteral("NDSCh"), QStringLiteral("najwyższe dopuszczalne stężenie chwilowe")},
        {QStringLiteral("NDS"), QStringLiteral("najwyższe dopuszczalne stężenie")},
        {QStringLiteral("NDN40"),
         QStringLiteral("równoważny poziom ciśnienia akustycznego odniesiony do "
                        "8-godzinnego dobowego wymiaru czasu pracy lub tygodnia pracy")},
        {QStringLiteral("NDSP"), QStringLiteral("najwyższe dopuszczalne stężenie pułapowe")},
        {QStringLiteral("NDNmax"), QStringLiteral("maksymalny poziom ciśnienia akustycznego")},
    };
    return descriptions.value(kind);
}

// SplitNds leaves empty parts unset, so a limit whose three parts are all empty counts as absent.
bool filled(const TNds& record)
{
    return record.Nazwa || record.Jednostka || record.Opis;
}

} // namespace

// ---- reading ----

void TKonwersja::LoadOldLinks(int firmId)
{
    // Links and action texts are kept for one company at a time, so calls for hazards of the same
    // company read the tables once.
    if (m_linksFirm == firmId)
        return;
    m_linksFirm = firmId;
    m_oldLinks.clear();
    OldTable links(SourceDir, QStringLiteral("DorZagr_%1.db").arg(firmId));
    for (; !links.atEnd(); links.next())
        m_oldLinks[links.integer(QStringLiteral("Id_zagr"))].append(links.integer(QStringLiteral("Id_dor")));
    // A company that kept actions of its own linked its hazards to those.
    const int actionsFirm = m_ownActionFirms.contains(firmId) ? firmId : 0;
    // The texts have a key of their own: going from one company without own actions to another
    // reloads the links, but both use table 0 and its texts stay.
    if (m_actionsFirm == actionsFirm)
        return;
    m_actionsFirm = actionsFirm;
    m_oldActionTexts.clear();
    OldTable actions(SourceDir, QStringLiteral("Dor_%1.db").arg(actionsFirm));
    // An unreadable text is kept as an empty optional, so it is reported only when a hazard links
    // to it.
    for (; !actions.atEnd(); actions.next())
        m_oldActionTexts.insert(actions.integer(QStringLiteral("Id_dor")), actions.guardedText(QStringLiteral("Opis")));
}

// Turns old action ids into the ids the DorList records carry at the time of the call: old id to
// text, text to record, record to id. After DorKonwert these are the new ids.
QList<int> TKonwersja::HazardDorIds(int firmId, int oldHazardId)
{
    LoadOldLinks(firmId);
    QList<int> ids;
    for (int oldDor : m_oldLinks.value(oldHazardId)) {
        const auto text = m_oldActionTexts.constFind(oldDor);
        if (text != m_oldActionTexts.constEnd() && !text.value())
            ReportError(QString(), QStringLiteral("Błąd: Odczyt Dora zakończony niepowodzeniem"));
        const QString opis =
            text == m_oldActionTexts.constEnd() ? QString() : text.value().value_or(QStringLiteral("?"));
        // Only the very text links: a case variant dropped from the list has its own line.
        if (const TDor* dor = DorList ? DorList->find(opis) : nullptr; dor && dor->Opis == opis)
            ids << dor->Id_dor;
    }
    return ids;
}

void TKonwersja::ReadHazardDors(int firmId, TZagr* zagr)
{
    if (!zagr)
        return;
    // Needs the old Id_zagr, so it has to run before the record is written and renumbered.
    const QList<int> ids = HazardDorIds(firmId, zagr->Id_zagr);
    zagr->SetListaDor(ids.constData(), int(ids.size()));
}

void TKonwersja::ReadCatalogueRows()
{
    StorePair pair(kOldAlias, SourceDir);
    TZagrSession session(0, -1, false);
    if (!session.Opened || !session.Table->Active())
        return;
    TTable& t = *session.Table;
    // The loop has no Next call of its own and counts on GetZagr to move to the following row.
    // That is why the name is fetched before it.
    const int rows = t.RecordCount();
    t.First();
    for (int i = 0; i < rows; ++i) {
        auto zagr = std::make_unique<TZagr>();
        QString name = QStringLiteral("?");
        bool ok = true;
        try {
            name = t.FieldByName(QStringLiteral("Nazwa"))->AsString();
        } catch (const std::exception&) {
            ok = false;
        }
        // GetZagr stands first in the condition so that it runs even when the name failed; with
        // the operands swapped, the cursor would stay on the bad row.
        ok = session.GetZagr(*zagr, false, false, false) && ok;
        zagr->Nazwa = name;
        if (!ok)
            ReportError(QString(), QStringLiteral("Błąd: Odczyt zagrożenia zakończony niepowodzeniem"));
        // Company hazards hold only a template id; ReadCompanyHazardsIntoCatalogue looks their
        // names up here.
        m_oldZagr0Names.insert(zagr->Id_zagr, name);
        ReadHazardDors(0, zagr.get());
        // Neutral-activity rows belong to their company and are converted with it.
        if (zagr->Id_parent > 0) {
            m_neutralRows.push_back(std::move(zagr));
            continue;
        }
        // Noted for each catalogue row, also one whose name is already held, so that Zagr0Konwert
        // can map its old id to the hazard kept. It must come before the add, which takes the
        // record away.
        m_oldCatalogueIds.emplace_back(zagr->Id_zagr, name);
        // Its hazards follow the one kept, but its own values and links stay behind.
        if (const TZagr* kept = HazardCatalogue->find(name); kept && kept->Nazwa != name)
            ReportError(QString(),
                        QStringLiteral("Błąd: Zagrożenie wzorcowe '") + name + QStringLiteral("' połączono z '")
                            + kept->Nazwa + QStringLiteral("', nazwy różnią się tylko wielkością liter"));
        HazardCatalogue->add(name, std::move(zagr));
    }
}

void TKonwersja::ReadCompanyHazardsIntoCatalogue(int firmId)
{
    StorePair pair(kOldAlias, SourceDir);
    TZagrSession session(firmId, -1, false);
    if (!session.Opened || !session.Table->Active())
        return;
    // A company hazard is named after its template; the description links are the template's.
    delete session.OpisZagrSession;
    // Leaves the session no pointer to the deleted object, neither while GetZagr runs nor when the
    // session ends.
    session.OpisZagrSession = nullptr;
    TTable& t = *session.Table;
    TField* const templateId = t.FieldByName(QStringLiteral("Id_gzagr"));
    // Old template ids whose names the catalogue holds by now.
    QSet<int> held;
    const int rows = t.RecordCount();
    t.First();
    for (int i = 0; i < rows; ++i) {
        // Only a name the catalogue does not hold yet is worth reading the whole row for.
        const int id = templateId->AsInteger();
        // Many company hazards share a template: with 50 rows of template 12, the first settles
        // the name and the other 49 are passed over. Skipped rows call Next themselves because
        // GetZagr is not there to move on.
        if (held.contains(id)) {
            t.Next();
            continue;
        }
        held.insert(id);
        // Template ids without a known row all get the name "?", so at most one such hazard enters
        // the catalogue.
        const QString name = m_oldZagr0Names.value(id, QStringLiteral("?"));
        if (HazardCatalogue->contains(name)) {
            t.Next();
            continue;
        }
        auto zagr = std::make_unique<TZagr>();
        session.GetZagr(*zagr, false, false, false);
        zagr->Nazwa = name;
        ReadHazardDors(firmId, zagr.get());
        HazardCatalogue->add(name, std::move(zagr));
    }
}

void TKonwersja::ReadHazardCatalogue(TFirmSession* firms)
{
    HazardCatalogue = std::make_unique<CatalogueList<TZagr>>();
    m_oldZagr0Names.clear();
    m_oldCatalogueIds.clear();
    m_neutralRows.clear();
    ReadCatalogueRows();
    const std::vector<OldCompany> companies = OldCompanies(firms);
    // Whole division drops the last two digits: 1199 gives 11 and the company hazards are read,
    // 1200 gives 12 and they are not.
    if (!companies.empty() && companies.front().version / 100 < 12) {
        for (const OldCompany& company : companies)
            ReadCompanyHazardsIntoCatalogue(company.id);
    }
    // Comes last so that a hazard from the old data keeps its own values over a built-in line of
    // the same name.
    MergeBuiltInNds();
}

// ---- the built-in limit table ----

void TKonwersja::SplitNds(const QString& text, TNds& first, TNds& second)
{
    // Cuts up to six parts at the semicolons, three per limit. "NDS;mg;5;NDSCh;mg;10" fills first
    // with NDS, mg, 5 and second with NDSCh, mg, 10. Anything after a sixth semicolon is dropped.
    QString fields[6];
    int field = 0;
    for (const QChar c : text) {
        if (field >= 6)
            break;
        if (c == ';')
            ++field;
        else
            fields[field] += c;
    }
    std::optional<QString>* parts[6] = {&first.Nazwa,  &first.Jednostka,  &first.Opis,
                                        &second.Nazwa, &second.Jednostka, &second.Opis};
    // An empty part leaves its optional untouched, so the caller should pass fresh records; filled
    // relies on this.
    for (int i = 0; i < 6; ++i) {
        if (!fields[i].isEmpty())
            *parts[i] = fields[i];
    }
}

// Links one limit of a built-in line: the record of its kind and unit, added to the store's
// list when new. Returns the header id.
int TKonwersja::LinkLimit(TNds& limit)
{
    // In a built-in line this part holds the limit's value, which belongs to the hazard and not to
    // the shared record. The caller has to read it before calling.
    limit.Opis.reset();
    // Folding the case lets spellings that differ only in capitals find the same record.
    const QString key = NdsKey(limit).toCaseFolded();
    if (TNds* known = NdsLookup.value(key))
        return known->HeaderId();
    auto record = std::make_unique<TNds>(limit);
    const QString description = limitDescription(limit.Nazwa.value_or(QString()));
    if (!description.isEmpty())
        record->Opis = description;
    TNds* added = record.get();
    // The unique_ptr keeps the record until Add has returned, so a throw from Add frees it; after
    // that the list holds it and the pointer lets go.
    RiskStore->NdsList->Add(added);
    record.release();
    NdsLookup.insert(key, added);
    return added->HeaderId();
}

void TKonwersja::MergeBuiltInNds()
{
    for (const QString& line : BuiltInNdsTable()) {
        const int cut = line.indexOf(';');
        const QString name = line.left(cut);
        if (HazardCatalogue->contains(name))
            continue;
        auto zagr = std::make_unique<TZagr>();
        zagr->Nazwa = name;
        zagr->Opis.clear();
        zagr->Id_parent = 0;
        zagr->DaneRS = new TRiskScore();
        zagr->DanePN = new TPolskaNorma();
        // Without a limit list the hazard still enters the catalogue, only with no limits linked.
        if (RiskStore->NdsList) {
            TPolskaNorma& pn = *zagr->DanePN;
            TNds first, second;
            SplitNds(line.mid(cut + 1), first, second);
            if (filled(first)) {
                // A value of 5 goes into NDS_Max1PN and all three Skutki fields and sets the
                // method bits, 0x0092 together. A value of 0 leaves those fields and bits alone,
                // yet the limit is still linked below.
                pn.NDS_Max1PN = ReadLimitValue(first.Opis.value_or(QString()));
                if (pn.NDS_Max1PN != 0.0) {
                    pn.Skutki1PN = pn.Skutki2PN = pn.Skutki3PN = pn.NDS_Max1PN;
                    pn.pIdsPN->FlagiMetody |= 0x0002 | 0x0010 | 0x0080;
                }
                pn.pIdsPN->IdWsk1 = qint16(LinkLimit(first));
                pn.pIdsPN->FlagiOdpowiedzi |= 0x0040;
            }
            // The second limit brings only its value, its link and its own answer bit; the Skutki
            // fields depend on the first one alone.
            if (filled(second)) {
                pn.NDS_Max2PN = ReadLimitValue(second.Opis.value_or(QString()));
                pn.pIdsPN->IdWsk2 = qint16(LinkLimit(second));
                pn.pIdsPN->FlagiOdpowiedzi |= 0x0080;
            }
        }
        HazardCatalogue->add(name, std::move(zagr));
    }
}

// ---- writing ----

void TKonwersja::WriteHazardLinks(NewTable& descriptions, NewTable& actions, const TZagr& zagr)
{
    // Runs after AppendHazard, since the link rows must carry the hazard's new Id_zagr. A null
    // Opisy means no description links.
    for (int i = 0; zagr.Opisy && i < zagr.Opisy->Count; ++i) {
        descriptions.append();
        descriptions.field(QStringLiteral("Id_ZagrOpis"))->SetAsInteger(zagr.Opisy->Items[i]->Id_ZagrOpis);
        descriptions.field(QStringLiteral("Id_Zagr"))->SetAsInteger(zagr.Id_zagr);
        descriptions.post(QStringLiteral("Id_ZagrOpisZagr"));
    }
    WriteActionLinks(actions, zagr);
}

// Appends the hazard row alone; its links are written by the caller into its open tables.
void TKonwersja::AppendHazard(TZagrSession& session, TZagr& zagr)
{
    // The description links are taken off while the row is added, so AddZagrPlain sees none, and
    // put back on success and on failure alike, because WriteHazardLinks still needs them.
    TZagrOpisZagr_Tab* links = zagr.Opisy;
    zagr.Opisy = nullptr;
    try {
        session.AddZagrPlain(zagr);
    } catch (...) {
        zagr.Opisy = links;
        throw;
    }
    zagr.Opisy = links;
}

void TKonwersja::WriteCatalogueRows(const std::function<void(TZagrSession&, NewTable&, NewTable&, NewTable&)>& write)
{
    // Declared before the sessions, so it is destroyed after them and the alias pair outlives
    // their tables.
    StorePair pair(kNewAlias, StagingDir);
    TZagrSession session(0, -1, false);
    TZagrOpisZagrSession descriptionSession(false);
    TDorZagrSession actionSession(0, false);
    const QString access = QStringLiteral("Zagr0Konwert: Brak dostępu do baz");
    NewTable hazards(session, access);
    NewTable descriptions(descriptionSession, access);
    NewTable actions(actionSession, access);
    // The three tables are committed only after the callback has returned; if it throws, none of
    // the commits is reached.
    write(session, hazards, descriptions, actions);
    hazards.commit(*this);
    descriptions.commit(*this);
    actions.commit(*this);
}

void TKonwersja::Zagr0Konwert()
{
    if (!HazardCatalogue)
        return;
    // A map that already exists is kept and added to, so entries made earlier survive.
    if (!CatalogueHazardMap)
        CatalogueHazardMap = std::make_unique<TIdMap>();
    WriteCatalogueRows([this](TZagrSession& session, NewTable&, NewTable& descriptions, NewTable& actions) {
        // The hazard row goes in first and its links follow, hazard by hazard; the hazards table
        // is left unnamed here because the rows are added through the session.
        HazardCatalogue->forEach([&](TZagr& zagr) {
            AppendHazard(session, zagr);
            WriteHazardLinks(descriptions, actions, zagr);
        });
    });
    // Old catalogue ids only: one merged away by name maps to the hazard it joined.
    for (const auto& [oldId, name] : m_oldCatalogueIds)
        CatalogueHazardMap->insert(QString::number(oldId), HazardCatalogue->find(name)->Id_zagr);
}
