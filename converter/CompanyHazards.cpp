// The hazards of a company's work-and-place pairs and its neutral-activity rows of the catalogue.
#include "converter/RowCopy.h"
#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/PolskaNorma.h"
#include "data/RiskScore.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"

namespace {

const QString kOldAlias = QStringLiteral("RiskScore0");
const QString kNewAlias = QStringLiteral("RiskScore");

// The session reads a group of risk columns only when the old table has the group's first
// column; otherwise, and for a missing column, the hazard's default stands.
enum class Group { Base, Company, CompanyExtra, Norm, NormExtra };

struct HazardColumn {
    const char* name;
    bool real;
    double fallback;
    Group group;
    // The inputs of the consequence worked out on reading.
    int TRiskScore::*scoreInteger = nullptr;
    double TRiskScore::*scoreReal = nullptr;
};

std::vector<HazardColumn> hazardColumns()
{
    const TRiskScore rs;
    const TPolskaNorma pn;
    return {
        {"Skutki_ludz", false, double(rs.Skutki_ludz), Group::Base, &TRiskScore::Skutki_ludz},
        {"Skutki_mat", false, double(rs.Skutki_mat), Group::Base, &TRiskScore::Skutki_mat},
        {"Ekspozycja", true, rs.Ekspozycja, Group::Base, nullptr, &TRiskScore::Ekspozycja},
        {"Prawdop", true, rs.Prawdop, Group::Base, nullptr, &TRiskScore::Prawdop},
        {"Ekspozycja1", true, rs.Ekspozycja1, Group::Company},
        {"N", false, double(rs.N), Group::Company},
        {"W", false, double(rs.W), Group::Company},
        {"R", false, double(rs.R), Group::Company},
        {"SL", true, rs.SL, Group::Company},
        {"SW", true, rs.SW, Group::Company},
        {"SP", true, rs.SP, Group::Company},
        {"SC", true, rs.SC, Group::Company},
        {"KA", true, rs.KA, Group::Company},
        {"UK", true, rs.UK, Group::Company},
        {"IS", true, rs.IS, Group::Company},
        {"USD", true, rs.USD, Group::Company},
        {"Prawdop1", true, rs.Prawdop1, Group::Company},
        {"Ekspozycja2", true, rs.Ekspozycja2, Group::Company},
        {"Prawdop2", true, rs.Prawdop2, Group::Company},
        {"Skutki_ludz1", false, double(rs.Skutki_ludz1), Group::Company},
        {"Skutki_mat1", false, double(rs.Skutki_mat1), Group::Company},
        {"Skutki_ludz2", false, double(rs.Skutki_ludz2), Group::Company},
        {"Skutki_mat2", false, double(rs.Skutki_mat2), Group::Company},
        {"Metoda", false, double(rs.Metoda), Group::Company},
        {"CzynnikExtra", false, double(rs.CzynnikExtra), Group::CompanyExtra, &TRiskScore::CzynnikExtra},
        {"CzynnikExtra1", false, double(rs.CzynnikExtra1), Group::CompanyExtra},
        {"CzynnikExtra2", false, double(rs.CzynnikExtra2), Group::CompanyExtra},
        {"IdsPN", true, pn.IdsPN.ToDouble(), Group::Norm},
        {"Prawdop1PN", true, pn.Prawdop1PN, Group::Norm},
        {"Prawdop2PN", true, pn.Prawdop2PN, Group::Norm},
        {"Prawdop3PN", true, pn.Prawdop3PN, Group::Norm},
        {"Skutki1PN", true, pn.Skutki1PN, Group::Norm},
        {"Skutki2PN", true, pn.Skutki2PN, Group::Norm},
        {"Skutki3PN", true, pn.Skutki3PN, Group::Norm},
        {"NDS_Max1PN", true, pn.NDS_Max1PN, Group::Norm},
        {"NDS_Max2PN", true, pn.NDS_Max2PN, Group::Norm},
        {"CzynnikExtraPN1", false, double(pn.CzynnikExtraPN1), Group::NormExtra},
        {"CzynnikExtraPN2", false, double(pn.CzynnikExtraPN2), Group::NormExtra},
        {"CzynnikExtraPN3", false, double(pn.CzynnikExtraPN3), Group::NormExtra},
    };
}

// One risk column with its old field (null when not read) and its new one.
struct HazardValue {
    HazardColumn column;
    TField* from;
    TField* to;
};

std::vector<HazardValue> bindHazardValues(OldTable& old, NewTable& rows)
{
    const bool company = old.has(QStringLiteral("Ekspozycja1"));
    const bool norm = old.has(QStringLiteral("IdsPN"));
    const auto read = [&](Group group) {
        switch (group) {
        case Group::Base: return true;
        case Group::Company: return company;
        case Group::CompanyExtra: return company && old.has(QStringLiteral("CzynnikExtra"));
        case Group::Norm: return norm;
        case Group::NormExtra: return norm && old.has(QStringLiteral("CzynnikExtraPN1"));
        }
        return false;
    };
    std::vector<HazardValue> values;
    for (const HazardColumn& column : hazardColumns()) {
        const QString name = QString::fromLatin1(column.name);
        values.push_back({column, read(column.group) ? old.field(name) : nullptr, rows.field(name)});
    }
    return values;
}

// The columns of a company hazard taken over apart from the risk values.
struct ColumnPair {
    TField* from;
    TField* to;
};

struct HazardFields {
    ColumnPair key, templateId, place, work, parent, opis;
    TField* consequence;
    std::vector<HazardValue> values;
};

HazardFields bindHazardFields(OldTable& old, NewTable& rows)
{
    const auto pair = [&](const char* name) {
        const QString column = QString::fromLatin1(name);
        return ColumnPair{old.field(column), rows.field(column)};
    };
    return {pair("Id_zagr"),
            pair("Id_gzagr"),
            pair("Id_mop"),
            pair("Id_pzp"),
            pair("Id_parent"),
            pair("Opis"),
            rows.field(QStringLiteral("Skutki")),
            bindHazardValues(old, rows)};
}

// A description that does not read (a damaged memo) becomes "?", as the session reads it.
void copyHazardText(const ColumnPair& opis)
{
    std::optional<QString> text;
    try {
        text = OldTable::textOf(opis.from);
    } catch (const std::exception&) {
    }
    opis.to->SetAsString(text.value_or(QStringLiteral("?")));
}

// Writes the row's risk values and gives the consequence's inputs to score.
void copyHazardValues(const std::vector<HazardValue>& values, TRiskScore& score)
{
    for (const HazardValue& value : values) {
        const HazardColumn& column = value.column;
        if (column.real) {
            const double read = value.from ? value.from->AsFloat() : column.fallback;
            value.to->SetAsFloat(read);
            if (column.scoreReal)
                score.*column.scoreReal = read;
        } else {
            const int read = value.from ? value.from->AsInteger() : int(column.fallback);
            value.to->SetAsInteger(read);
            if (column.scoreInteger)
                score.*column.scoreInteger = read;
        }
    }
}

} // namespace

void TKonwersja::ZagrKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, CompanyTable(QStringLiteral("Zagr"), oldId));
    StorePair pair(kNewAlias, StagingDir);
    TZagrSession session(newId, -1, false);
    TDorZagrSession actionSession(newId, false);
    const QString access = QStringLiteral("ZagrKonwert: Brak dostępu do baz");
    NewTable rows(session, access);
    NewTable actions(actionSession, access);
    if (!old.atEnd())
        CopyCompanyHazards(old, oldId, rows, actions);
    rows.commit(*this);
    actions.commit(*this);
}

// Row by row as the hazard session reads and writes them, with every field looked up once:
// the risk values read in the session's groups, the consequence worked out again, the links
// rewritten to the new keys.
void TKonwersja::CopyCompanyHazards(OldTable& old, int oldId, NewTable& rows, NewTable& actions)
{
    const HazardFields fields = bindHazardFields(old, rows);
    QHash<int, const TZagr*> templates;
    TZagr scored;
    scored.DaneRS = new TRiskScore();
    for (; !old.atEnd(); old.next()) {
        const int oldKey = OldTable::integerOf(fields.key.from);
        const QList<int> dors = HazardDorIds(oldId, oldKey);
        const int templateId = NewTemplateId(templates, OldTable::integerOf(fields.templateId.from));
        rows.append();
        fields.templateId.to->SetAsInteger(templateId);
        fields.place.to->SetAsInteger(MapLink(*this, PlaceMap.get(),
                                              QString::number(OldTable::integerOf(fields.place.from)),
                                              QStringLiteral("Błąd: Nie znaleziono Id_mop = ")));
        fields.work.to->SetAsInteger(MapLink(*this, WorkMap.get(),
                                             QString::number(OldTable::integerOf(fields.work.from)),
                                             QStringLiteral("Błąd: Nie znaleziono Id_pzp = ")));
        // An inherited copy names its neutral group, whose head has a new key now.
        int parent = OldTable::integerOf(fields.parent.from);
        if (parent > 0)
            parent = MapLink(*this, &m_groupHeads, QString::number(parent),
                             QStringLiteral("Błąd: Nie znaleziono Id_parent = "));
        fields.parent.to->SetAsInteger(parent);
        copyHazardText(fields.opis);
        copyHazardValues(fields.values, *scored.DaneRS);
        RiskStore->CalcRiskScore(&scored, &RiskStore->Threshold, 0);
        fields.consequence->SetAsInteger(scored.DaneRS->Skutki);
        rows.table().Post();
        const int id = fields.key.to->AsInteger();
        WriteActionLinks(actions, id, dors);
        if (HazardMap)
            HazardMap->insert(QString::number(oldKey), id);
    }
}

// The new template of an old template id, found by its old name once per id; a miss logs its line
// for every hazard and gives 0.
int TKonwersja::NewTemplateId(QHash<int, const TZagr*>& templates, int oldTemplateId)
{
    const QString name = m_oldZagr0Names.value(oldTemplateId, QStringLiteral("?"));
    auto known = templates.constFind(oldTemplateId);
    if (known == templates.constEnd())
        known = templates.insert(oldTemplateId, HazardCatalogue ? HazardCatalogue->find(name) : nullptr);
    if (known.value())
        return known.value()->Id_zagr;
    ReportError(QString(), QStringLiteral("Błąd: Nie znaleziono zagrożenia = ") + name);
    return 0;
}

void TKonwersja::WriteActionLinks(NewTable& actions, const TZagr& zagr)
{
    WriteActionLinks(actions, zagr.Id_zagr,
                     QList<int>(zagr.ListaDor, zagr.ListaDor + (zagr.ListaDor ? zagr.LiczbaDor : 0)));
}

void TKonwersja::WriteActionLinks(NewTable& actions, int hazardId, const QList<int>& dors)
{
    TField* const hazard = actions.field(QStringLiteral("Id_zagr"));
    TField* const dor = actions.field(QStringLiteral("Id_dor"));
    for (int id : dors) {
        if (id <= 0)
            continue;
        actions.append();
        hazard->SetAsInteger(hazardId);
        dor->SetAsInteger(id);
        actions.table().Post();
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
    zagr.Id_pzp = MapLink(*this, CatalogueHazardMap.get(), QString::number(zagr.Id_pzp),
                          QStringLiteral("Błąd: Nie znaleziono Id_pzp = "));
    zagr.Id_mop =
        MapLink(*this, PlaceMap.get(), QString::number(zagr.Id_mop), QStringLiteral("Błąd: Nie znaleziono Id_mop = "));
    if (!head)
        zagr.Id_parent = MapLink(*this, &m_groupHeads, QString::number(zagr.Id_parent),
                                 QStringLiteral("Błąd: Nie znaleziono Id_parent = "));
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
    ConvertTable<TDzkorSession>(
        *this,
        {QStringLiteral("Dzkor_0.db"), QStringLiteral("DzKorKonwert"), QStringLiteral("Id_dzkor"), nullptr, true},
        rules, {}, 0, false);
}
