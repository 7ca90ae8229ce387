// The hazards of a company's work-and-place pairs and its neutral-activity rows of the catalogue.
#include "converter/RowCopy.h"
#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"

namespace {

const QString kOldAlias = QStringLiteral("RiskScore0");
const QString kNewAlias = QStringLiteral("RiskScore");

} // namespace

void TKonwersja::ZagrKonwert(int& oldId, int& newId)
{
    std::vector<std::unique_ptr<TZagr>> hazards;
    {
        StorePair pair(kOldAlias, SourceDir);
        TZagrSession old(oldId, -1, true);
        // Company rows take the template's description links, which are not theirs to write.
        delete old.OpisZagrSession;
        old.OpisZagrSession = nullptr;
        if (old.Opened && old.Table->Active()) {
            const int rows = old.Table->RecordCount();
            old.Table->First();
            for (int i = 0; i < rows; ++i) {
                auto zagr = std::make_unique<TZagr>();
                old.GetZagr(*zagr, false, false, false);
                zagr->Nazwa = m_oldZagr0Names.value(zagr->Id_gzagr, QStringLiteral("?"));
                hazards.push_back(std::move(zagr));
            }
        }
    }
    StorePair pair(kNewAlias, StagingDir);
    TZagrSession session(newId, -1, false);
    TDorZagrSession actionSession(newId, false);
    const QString access = QStringLiteral("ZagrKonwert: Brak dostępu do baz");
    NewTable rows(session, access);
    NewTable actions(actionSession, access);
    for (const auto& zagr : hazards) {
        const QString oldKey = QString::number(zagr->Id_zagr);
        ReadHazardDors(oldId, zagr.get());
        const TZagr* tmpl = HazardCatalogue ? HazardCatalogue->find(zagr->Nazwa) : nullptr;
        if (!tmpl)
            ReportError(QString(), QStringLiteral("Błąd: Nie znaleziono zagrożenia = ") + zagr->Nazwa);
        zagr->Id_gzagr = tmpl ? tmpl->Id_zagr : 0;
        zagr->Id_mop = MapLink(*this, PlaceMap.get(), QString::number(zagr->Id_mop), QStringLiteral("Błąd: Nie znaleziono Id_mop = "));
        zagr->Id_pzp = MapLink(*this, WorkMap.get(), QString::number(zagr->Id_pzp), QStringLiteral("Błąd: Nie znaleziono Id_pzp = "));
        // An inherited copy names its neutral group, whose head has a new key now.
        if (zagr->Id_parent > 0)
            zagr->Id_parent = MapLink(*this, &m_groupHeads, QString::number(zagr->Id_parent), QStringLiteral("Błąd: Nie znaleziono Id_parent = "));
        AppendHazard(session, *zagr);
        WriteActionLinks(actions, *zagr);
        if (HazardMap)
            HazardMap->insert(oldKey, zagr->Id_zagr);
    }
    rows.commit(*this);
    actions.commit(*this);
}

void TKonwersja::WriteActionLinks(NewTable& actions, const TZagr& zagr)
{
    for (int i = 0; zagr.ListaDor && i < zagr.LiczbaDor; ++i) {
        if (zagr.ListaDor[i] <= 0)
            continue;
        actions.append();
        actions.field(QStringLiteral("Id_zagr"))->SetAsInteger(zagr.Id_zagr);
        actions.field(QStringLiteral("Id_dor"))->SetAsInteger(zagr.ListaDor[i]);
        actions.post(QStringLiteral("Id_dorzagr"));
    }
}

void TKonwersja::NeutralKonwert(int oldId, int newId)
{
    m_groupHeads.clear();
    m_neutralMap.clear();
    WriteCatalogueRows([&](TZagrSession& session, NewTable& rows, NewTable& descriptions, NewTable& actions) {
        for (const auto& row : m_neutralRows) {
            if (row->Id_gzagr != oldId)
                continue;
            TZagr zagr(*row);
            WriteNeutralRow(session, rows, zagr, newId);
            WriteHazardLinks(descriptions, actions, zagr);
        }
    });
}

// One neutral row in the company's new keys, its document links on the converted documents;
// the head of a group names itself.
void TKonwersja::WriteNeutralRow(TZagrSession& session, NewTable& rows, TZagr& zagr, int newId)
{
    const int oldKey = zagr.Id_zagr;
    const bool head = zagr.Id_parent == oldKey;
    zagr.Id_gzagr = newId;
    zagr.Id_pzp = MapLink(*this, CatalogueHazardMap.get(), QString::number(zagr.Id_pzp), QStringLiteral("Błąd: Nie znaleziono Id_pzp = "));
    zagr.Id_mop = MapLink(*this, PlaceMap.get(), QString::number(zagr.Id_mop), QStringLiteral("Błąd: Nie znaleziono Id_mop = "));
    if (!head)
        zagr.Id_parent = MapLink(*this, &m_groupHeads, QString::number(zagr.Id_parent), QStringLiteral("Błąd: Nie znaleziono Id_parent = "));
    for (int i = 0; zagr.Opisy && i < zagr.Opisy->Count; ++i) {
        int& document = zagr.Opisy->Items[i]->Id_ZagrOpis;
        document = m_documentMap.value(QString::number(document), document);
    }
    AppendHazard(session, zagr);
    if (head) {
        m_groupHeads.insert(QString::number(oldKey), zagr.Id_zagr);
        TTable& t = rows.table();
        t.First();
        t.Locate(QStringLiteral("Id_zagr"), zagr.Id_zagr);
        t.Edit();
        t.FieldByName(QStringLiteral("Id_parent"))->SetAsInteger(zagr.Id_zagr);
        t.Post();
    }
    m_neutralMap.insert(QString::number(oldKey), zagr.Id_zagr);
}

void TKonwersja::NeutralDzkorKonwert()
{
    if (m_neutralMap.isEmpty())
        return;
    QList<ColumnRule> rules = DzkorRules(&m_neutralMap);
    // Only this company's neutral rows: the others wait for their own company.
    rules.prepend({QStringLiteral("Id_zagr"), ColumnRule::Parent, &m_neutralMap});
    ConvertTable<TDzkorSession>(*this, {QStringLiteral("Dzkor_0.db"), QStringLiteral("DzKorKonwert"), QStringLiteral("Id_dzkor"), nullptr, true},
                                rules, {}, 0, false);
}
