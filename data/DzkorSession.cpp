/*
 * Moves corrective actions between one Dzkor table and TSetOfDzkor, and builds the register of
 * unacceptable risks from them. Reading goes through Columns and ReadRow; writing goes through
 * WriteSet, which acts on the Stan of the records, and SetFields. The register form of GetByZagr
 * reads the rows in view, lets AddNeutralEntries or AddCompanyEntries join them with hazards,
 * places, works and profiles, and sorts the result by text. The filter that the other GetByZagr or
 * DeleteByZagr sets is not cleared here, so it narrows what later calls see.
 */
#include "data/DzkorSession.h"

#include "data/Dor.h"
#include "data/Dzkor.h"
#include "data/MOPSession.h"
#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"


#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Length at which OpisDzialania is split into Opis1 and Opis2; of its 509 characters at most 255
// are left for Opis2.
const int kOpis1Width = 254;

// In the list from templateNames idMop holds what came in Id_dor and is not read;
// AddNeutralEntries fills it with the place and matches on it.
struct HazardName {
    int idZagr = 0;
    int idMop = 0;
    QString nazwa;
};

// The template hazards of the catalogue by their id, in table order.
std::vector<HazardName> templateNames()
{
    std::vector<HazardName> names;
    TZagrSession catalogue(0, -1, true);
    // An empty list makes AddCompanyEntries add nothing, as its entries need a template name.
    if (!catalogue.Opened)
        return names;
    int count = 0;
    TDor** records = catalogue.GetAllZagrNames(count, true);
    for (int i = 0; records && i < count; ++i) {
        names.push_back({records[i]->Id_zagr, records[i]->Id_dor, records[i]->Opis});
        delete records[i];
    }
    delete[] records;
    return names;
}

// Points into names, so the result holds only while that vector is unchanged.
const HazardName* findById(const std::vector<HazardName>& names, int idZagr)
{
    for (const HazardName& name : names) {
        if (name.idZagr == idZagr)
            return &name;
    }
    return nullptr;
}

// Puts the cause into the sorted list unless it is there already.
void addCause(QStringList& list, const QString& cause)
{
    // Needs a sorted list, which both callers see to beforehand. Into A, C the cause B goes before
    // C; a second B is found equal and left out.
    const auto at = std::lower_bound(list.begin(), list.end(), cause);
    if (at == list.end() || *at != cause)
        list.insert(at, cause);
}

void addEntry(TDzInfoList& list, const QString& text, std::unique_ptr<TDzInfo> info)
{
    info->CutTexts();
    list.emplace_back(text, std::move(info));
}

} // namespace

TDzkorSession::TDzkorSession(int firmId, bool readOnly)
    : TDBSession(RiskStore ? RiskStore->CurrentDir : QString(), QString()), FirmId(firmId)
{
    OpenSessionTable("Dzkor_" + QString::number(firmId) + ".db", 15, firmId, readOnly);
}

// The columns a row read takes, looked up once per walk rather than by name at every row.
struct TDzkorSession::Columns {
    explicit Columns(TTable& t)
        : idDzkor(t.FieldByName("Id_dzkor")),
          idZagr(t.FieldByName("Id_zagr")),
          idGzagr(t.FieldByName("Id_gzagr")),
          idProfil(t.FieldByName("Id_profil")),
          typ(t.FieldByName("TypNiezgodnosci")),
          data(t.FieldByName("Data")),
          doruza1(t.FieldByName("Doruza1")),
          doruza2(t.FieldByName("Doruza2")),
          przyczyna(t.FieldByName("Przyczyna")),
          opis1(t.FieldByName("Opis1")),
          opis2(t.FieldByName("Opis2")),
          idOsoba1(t.FieldByName("Id_osoba1")),
          idOsoba2(t.FieldByName("Id_osoba2")),
          idOsoba3(t.FieldByName("Id_osoba3")),
          termin(t.FieldByName("Termin")),
          realizacja(t.FieldByName("Realizacja")),
          weryfikacja(t.FieldByName("Weryfikacja")),
          budzet(t.FieldByName("Budzet")),
          koszt(t.FieldByName("Koszt"))
    {
    }
    // Pointers borrowed from the table: they stay the same while the cursor moves and give the
    // values of the current row.
    TField* idDzkor;
    TField* idZagr;
    TField* idGzagr;
    TField* idProfil;
    TField* typ;
    TField* data;
    TField* doruza1;
    TField* doruza2;
    TField* przyczyna;
    TField* opis1;
    TField* opis2;
    TField* idOsoba1;
    TField* idOsoba2;
    TField* idOsoba3;
    TField* termin;
    TField* realizacja;
    TField* weryfikacja;
    TField* budzet;
    TField* koszt;
};

void TDzkorSession::ReadRow(const Columns& c, TDzkor& record)
{
    // Tekst, the three Osoba names and Stan are not read, so a fresh record comes out with Stan 0,
    // unchanged.
    record.Id_dzkor = c.idDzkor->AsInteger();
    record.Id_zagr = c.idZagr->AsInteger();
    record.Id_gzagr = c.idGzagr->AsInteger();
    record.Id_profil = c.idProfil->AsInteger();
    record.TypNiezgodnosci = c.typ->AsInteger();
    record.Data = c.data->AsFloat();
    record.Doruza1 = c.doruza1->AsFloat();
    record.Doruza2 = c.doruza2->AsFloat();
    record.Przyczyna = c.przyczyna->AsString().left(TDzkor::PrzyczynaWidth);
    const QString opis1 = c.opis1->AsString();
    // The second part continues the text only when the first fills its 254 characters.
    record.OpisDzialania = opis1.size() >= kOpis1Width ? opis1.left(kOpis1Width) + c.opis2->AsString() : opis1;
    record.OpisDzialania.truncate(TDzkor::OpisDzialaniaWidth);
    record.Id_osoba1 = c.idOsoba1->AsInteger();
    record.Id_osoba2 = c.idOsoba2->AsInteger();
    record.Id_osoba3 = c.idOsoba3->AsInteger();
    record.Termin = c.termin->AsFloat();
    record.Realizacja = c.realizacja->AsFloat();
    record.Weryfikacja = c.weryfikacja->AsFloat();
    record.Budzet = c.budzet->AsFloat();
    record.Koszt = c.koszt->AsFloat();
}

void TDzkorSession::SetFields(TDzkor* record, int idZagr)
{
    if (!record)
        return;
    // Marks the record as written, so WriteSet must test Stan before this call. The table has to
    // be in Edit or Append already, and the caller posts.
    record->Stan = 0;
    TTable& t = *Table;
    // The id given is stored; the record's own Id_zagr is left as it was.
    t.FieldByName("Id_zagr")->SetAsInteger(idZagr);
    t.FieldByName("Id_gzagr")->SetAsInteger(record->Id_gzagr);
    t.FieldByName("Id_profil")->SetAsInteger(record->Id_profil);
    t.FieldByName("TypNiezgodnosci")->SetAsInteger(record->TypNiezgodnosci);
    t.FieldByName("Data")->SetAsFloat(record->Data);
    t.FieldByName("Doruza1")->SetAsFloat(record->Doruza1);
    t.FieldByName("Doruza2")->SetAsFloat(record->Doruza2);
    t.FieldByName("Przyczyna")->SetAsString(record->Przyczyna.left(TDzkor::PrzyczynaWidth));
    const QString opis = record->OpisDzialania.left(TDzkor::OpisDzialaniaWidth);
    // A text of 254 characters still goes whole into Opis1; one of 255 is split into 254 and 1.
    if (opis.size() < 255) {
        t.FieldByName("Opis1")->SetAsString(opis);
        // Must be emptied: after a text of exactly 254 characters ReadRow would append whatever an
        // edited row still had here.
        t.FieldByName("Opis2")->SetAsString(QString());
    } else {
        t.FieldByName("Opis1")->SetAsString(opis.left(kOpis1Width));
        t.FieldByName("Opis2")->SetAsString(opis.mid(kOpis1Width));
    }
    t.FieldByName("Id_osoba1")->SetAsInteger(record->Id_osoba1);
    t.FieldByName("Id_osoba2")->SetAsInteger(record->Id_osoba2);
    t.FieldByName("Id_osoba3")->SetAsInteger(record->Id_osoba3);
    t.FieldByName("Termin")->SetAsFloat(record->Termin);
    t.FieldByName("Realizacja")->SetAsFloat(record->Realizacja);
    t.FieldByName("Weryfikacja")->SetAsFloat(record->Weryfikacja);
    t.FieldByName("Budzet")->SetAsFloat(record->Budzet);
    t.FieldByName("Koszt")->SetAsFloat(record->Koszt);
}

// Adds the stored actions of the hazard to DzialaniaKor without clearing it, so a second call
// doubles them. The filter on the hazard stays on.
void TDzkorSession::GetByZagr(TZagr* zagr)
{
    CheckOpened("GetByZagr");
    if (!TableActive() || !zagr || zagr->Id_zagr <= 0)
        return;
    SetFilterOn("Id_zagr = " + QString::number(zagr->Id_zagr));
    Table->First();
    if (Table->Eof())
        return;
    const Columns columns(*Table);
    for (; !Table->Eof(); Table->Next()) {
        TDzkor record;
        ReadRow(columns, record);
        zagr->DzialaniaKor.Add(&record);
    }
}

// Carries out what Stan asks for: one walk over the rows in view for changed (3) and deleted (4)
// records, then an append for each new one (2). A non-null hazardId is stored in place of the
// records' own Id_zagr. A changed or deleted record whose row is not in view keeps its Stan, and
// no error is raised.
void TDzkorSession::WriteSet(TSetOfDzkor& set, const int* hazardId)
{
    const auto pending = [&set] {
        for (int i = 0; i < set.Count; ++i) {
            if (set.Items[i].Stan != 0)
                return true;
        }
        return false;
    };
    if (set.Count == 0 || !pending())
        return;
    const auto idFor = [hazardId](const TDzkor& record) { return hazardId ? *hazardId : record.Id_zagr; };
    bool edits = false;
    for (int i = 0; i < set.Count; ++i)
        edits = edits || set.Items[i].Stan == 3 || set.Items[i].Stan == 4;
    // New actions alone need no walk over the stored ones, so bulk adds stay linear.
    const int rows = edits ? Table->RecordCount() : 0;
    if (edits)
        Table->First();
    // Each step deals with one of the rows counted beforehand. Delete brings the following row
    // under the cursor, so that branch calls no Next: of three rows with the second deleted, step
    // three still meets the third.
    for (int step = 0; step < rows && !Table->Eof(); ++step) {
        const int rowId = Table->FieldByName("Id_dzkor")->AsInteger();
        TDzkor* match = nullptr;
        // The first record with the row's id decides; with Stan 0 or 2 the row is left alone.
        for (int i = 0; i < set.Count && !match; ++i) {
            if (set.Items[i].Id_dzkor == rowId)
                match = &set.Items[i];
        }
        if (match && match->Stan == 3) {
            Table->Edit();
            SetFields(match, idFor(*match));
            Table->Post();
            Table->Next();
        } else if (match && match->Stan == 4) {
            Table->Delete();
            match->Stan = 0;
        } else {
            Table->Next();
        }
    }
    // Appended after the walk, so the walk does not meet the new rows.
    for (int i = 0; i < set.Count; ++i) {
        TDzkor& record = set.Items[i];
        if (record.Stan != 2)
            continue;
        Table->Append();
        SetFields(&record, idFor(record));
        Table->Post();
        // SetFields does not write the key; it is read back after Post, so that a later change or
        // deletion finds the row.
        record.Id_dzkor = Table->FieldByName("Id_dzkor")->AsInteger();
    }
}

void TDzkorSession::WriteByZagr(TSetOfDzkor* set)
{
    CheckOpened("WriteByZagr");
    if (!TableActive() || !set)
        return;
    WriteSet(*set, nullptr);
}

void TDzkorSession::WriteByZagr(TZagr* zagr)
{
    CheckOpened("WriteByZagr");
    if (!TableActive() || !zagr || zagr->Id_zagr <= 0)
        return;
    WriteSet(zagr->DzialaniaKor, &zagr->Id_zagr);
}

void TDzkorSession::DeleteByZagr(int idZagr)
{
    DeleteByZagr("Id_zagr = " + QString::number(idZagr));
}

void TDzkorSession::DeleteByZagr(const QString& filter)
{
    CheckOpened("TDzkorSession::DeleteByZagr");
    if (!TableActive())
        return;
    SetFilterOn(filter);
    // Counted once, because the number falls with each deletion; the first row of the view is then
    // deleted that many times. The filter stays on.
    const int rows = Table->RecordCount();
    for (int i = 0; i < rows; ++i) {
        Table->First();
        Table->Delete();
    }
}

void TDzkorSession::GetListaPrzyczyn(QStringList* list)
{
    CheckOpened("GetListaPrzyczyn");
    if (!TableActive() || !list)
        return;
    // Causes already in the list are kept and merged; addCause needs them in order.
    list->sort();
    for (Table->First(); !Table->Eof(); Table->Next())
        addCause(*list, Table->FieldByName("Przyczyna")->AsString());
}

// Reads the rows in view into a new set that the caller owns: null when the table is closed, an
// empty set when there are no rows, with list and causes then untouched. With a list given,
// register entries are added: firmId other than 0 picks the neutral hazards of that company, 0 the
// hazards and profiles of the session's own FirmId.
TSetOfDzkor* TDzkorSession::GetByZagr(TDzInfoList* list, int firmId, QStringList* causes)
{
    CheckOpened("GetByZagr");
    if (!TableActive())
        return nullptr;
    const int rows = Table->RecordCount();
    if (rows == 0)
        return new TSetOfDzkor(0);
    auto* set = new TSetOfDzkor(rows);
    Table->First();
    const Columns columns(*Table);
    if (causes)
        causes->sort();
    for (; !Table->Eof(); Table->Next()) {
        TDzkor record;
        ReadRow(columns, record);
        // Takes the cause uncut, while the record keeps 63 characters of it.
        if (causes)
            addCause(*causes, columns.przyczyna->AsString());
        set->Add(&record);
    }
    if (!list)
        return set;
    if (firmId != 0)
        AddNeutralEntries(*list, *set, firmId);
    else
        AddCompanyEntries(*list, *set);
    // Entries that were in list before are sorted in too, and equal texts keep their order.
    std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return set;
}

// The actions recorded in the catalogue for the neutral hazards that this company placed at
// its places: only hazards whose Id_gzagr is the company, matched to its places by Id_mop.
void TDzkorSession::AddNeutralEntries(TDzInfoList& list, const TSetOfDzkor& actions, int firmId)
{
    // Copied out first, so the catalogue is closed before the places are opened.
    std::vector<HazardName> neutral;
    {
        TZagrSession catalogue(0, -1, true);
        if (!SessionRows::ready(catalogue))
            return;
        catalogue.Table->SetFilter("Id_parent > 0 and Id_gzagr = " + QString::number(firmId));
        catalogue.Table->SetFiltered(true);
        for (catalogue.Table->First(); !catalogue.Table->Eof(); catalogue.Table->Next()) {
            neutral.push_back({catalogue.Table->FieldByName("Id_zagr")->AsInteger(),
                               catalogue.Table->FieldByName("Id_mop")->AsInteger(),
                               catalogue.Table->FieldByName("Nazwa")->AsString()});
        }
    }
    TMOPSession places(firmId, true);
    if (!SessionRows::ready(places))
        return;
    const int placeCount = places.Table->RecordCount();
    places.Table->First();
    // The loop has no Next of its own and relies on GetNazwaOpis(0) to give the current place and
    // step on.
    for (int p = 0; p < placeCount; ++p) {
        std::unique_ptr<TNazwaOpis> place(places.GetNazwaOpis(0));
        if (!place)
            continue;
        for (const HazardName& hazard : neutral) {
            // One entry for each action of a hazard at this place: two hazards with 3 and 1
            // actions give four.
            if (hazard.idMop != place->Id)
                continue;
            for (int i = 0; i < actions.Count; ++i) {
                const TDzkor& action = actions.Items[i];
                if (action.Id_zagr != hazard.idZagr)
                    continue;
                auto info = std::make_unique<TDzInfo>();
                info->Id_dzkor = action.Id_dzkor;
                info->Id_zagr = hazard.idZagr;
                info->NazwaZagrozenia = hazard.nazwa;
                info->Id_mop = place->Id;
                info->NazwaMop = place->Nazwa;
                info->OpisPzp = "czynność obojętna";
                addEntry(list,
                         "Nieakceptowalne ryzyko lokalne dla zagrożenia " + hazard.nazwa + " w obszarze " + place->Nazwa
                             + " dla czynności obojętnej",
                         std::move(info));
            }
        }
    }
}

// Adds local entries from the company's hazard rows, then global ones from the profiles; an action
// can give both. The action's Id_zagr finds the hazard row, its Id_gzagr the template that
// supplies the name.
void TDzkorSession::AddCompanyEntries(TDzInfoList& list, const TSetOfDzkor& actions)
{
    const std::vector<HazardName> templates = templateNames();
    {
        TZagrSession hazards(FirmId, -1, true);
        TPzpSession works(FirmId, true);
        TMOPSession places(FirmId, true);
        // When one of the three cannot be opened the local entries are left out, but the profiles
        // below are still tried.
        if (hazards.Opened && works.Opened && places.Opened && hazards.Table->Active()) {
            // The actions of each hazard, in set order: one pass over the hazards, not one per action.
            std::unordered_map<int, std::vector<int>> byHazard;
            for (int i = 0; i < actions.Count; ++i)
                byHazard[actions.Items[i].Id_zagr].push_back(i);
            TField* const zagrKey = hazards.Table->FieldByName("Id_zagr");
            TField* const pzpKey = hazards.Table->FieldByName("Id_pzp");
            TField* const mopKey = hazards.Table->FieldByName("Id_mop");
            for (hazards.Table->First(); !hazards.Table->Eof(); hazards.Table->Next()) {
                const auto found = byHazard.find(zagrKey->AsInteger());
                if (found == byHazard.end())
                    continue;
                const int idPzp = pzpKey->AsInteger();
                const int idMop = mopKey->AsInteger();
                for (const int i : found->second) {
                    const TDzkor& action = actions.Items[i];
                    const HazardName* name = findById(templates, action.Id_gzagr);
                    if (!name)
                        continue;
                    std::unique_ptr<TNazwaOpis> work(works.GetNazwaOpis(idPzp));
                    std::unique_ptr<TNazwaOpis> place(places.GetNazwaOpis(idMop));
                    auto info = std::make_unique<TDzInfo>();
                    // The id of the template, not of the company's hazard: an action with Id_zagr
                    // 40 and Id_gzagr 7 gives 7 here.
                    info->Id_zagr = name->idZagr;
                    info->NazwaZagrozenia = name->nazwa;
                    // The entry is added even when place or work is missing, with that name blank;
                    // Id_dzkor is set as soon as one of them is found.
                    if (place) {
                        info->Id_dzkor = action.Id_dzkor;
                        info->Id_mop = place->Id;
                        info->NazwaMop = place->Nazwa;
                    }
                    if (work) {
                        info->Id_dzkor = action.Id_dzkor;
                        info->Id_pzp = work->Id;
                        info->OpisPzp = work->Opis;
                    }
                    addEntry(list,
                             "Nieakceptowalne ryzyko lokalne dla zagrożenia " + name->nazwa + " w obszarze "
                                 + (place ? place->Nazwa : QString()) + " dla czynności "
                                 + (work ? work->Opis : QString()),
                             std::move(info));
                }
            }
        }
    }
    TProfSession profiles(FirmId, true);
    if (!profiles.Opened)
        return;
    for (int i = 0; i < actions.Count; ++i) {
        const TDzkor& action = actions.Items[i];
        if (action.Id_profil <= 0)
            continue;
        std::unique_ptr<TNazwaOpis> profile(profiles.GetNazwaOpis(action.Id_profil));
        // A record with an id other than the one asked for is not used.
        if (!profile || profile->Id != action.Id_profil)
            continue;
        const HazardName* name = findById(templates, action.Id_gzagr);
        if (!name)
            continue;
        auto info = std::make_unique<TDzInfo>();
        info->Id_zagr = name->idZagr;
        info->NazwaZagrozenia = name->nazwa;
        info->Id_dzkor = action.Id_dzkor;
        info->Id_profil = profile->Id;
        info->NazwaProfilu = profile->Nazwa;
        addEntry(list, "Nieakceptowalne ryzyko globalne dla zagrożenia " + name->nazwa + " w profilu " + profile->Nazwa,
                 std::move(info));
    }
}
