/*
 * Builds a synthetic company by writing rows through the data sessions, parents before children.
 * The ids read back from the firm, templates, places, works and profiles become foreign keys in
 * the later steps, so the call order in generateCompany matters. Linking profiles to works and
 * places yields the distinct work-and-place pairs, and hazards are then written for each pair.
 * Employees and register entries need only the profile ids. Names and values come from running
 * counters, not random numbers, so the same sizes give the same pattern of data.
 */
#include "tests/support/make_company/CompanyGenerator.h"

#include "data/Dor.h"
#include "data/DorSession.h"
#include "data/Dzkor.h"
#include "data/FirmSession.h"
#include "data/KartaSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/PomiarSession.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/RejestrSession.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "data/ZatrudRokSession.h"
#include "data/ZatrudnienieSession.h"
#include "platform/db/Table.h"
#include "platform/system/Exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Turns a session that did not open into an Exception naming the table. Callers run it right after
// constructing a session, before they touch its Table.
void require(const TDBSession& session, const char* what)
{
    if (!session.Opened)
        throw Exception(QString("Brak dostępu do bazy ") + what);
}

int addCompany()
{
    TFirmSession firms(false);
    require(firms, "Firma");
    firms.Table->Append();
    firms.Table->FieldByName("Nazwa")->SetAsString("Przedsiębiorstwo testowe "
                                                   + QString::number(firms.Table->RecordCount() + 1));
    firms.Table->FieldByName("Poziom")->SetAsFloat(70.0);
    firms.Table->FieldByName("Wersja")->SetAsInteger(6100);
    firms.Table->Post();
    // The key is read only after Post, from the row just written; addPlaces and addWorks follow
    // the same order.
    return firms.Table->FieldByName("Id_firm")->AsInteger();
}

// Writes the template hazards under firm id 0 rather than under the new company. Nothing looks for
// templates already there, so each call adds count more rows.
QList<int> addTemplates(int count)
{
    TZagrSession catalogue(0, -1, false);
    require(catalogue, "Zagr_0");
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        TZagr hazard;
        hazard.Id_gzagr = 0;
        hazard.Id_pzp = 0;
        hazard.Id_mop = -1;
        hazard.Nazwa = "Zagrożenie wzorcowe " + QString::number(i + 1);
        hazard.Opis = "Opis zagrożenia " + QString::number(i + 1);
        catalogue.AddZagr(hazard);
        // AddZagr leaves the new row's id in the object passed to it, which is why the id is
        // collected after the call.
        ids.append(hazard.Id_zagr);
    }
    return ids;
}

// A tree under the first root, filled level by level with branching enough to reach depth.
QList<int> addPlaces(int firmId, const CompanySizes& sizes)
{
    TMOPSession places(firmId, false);
    require(places, "Mop");
    // Declared after the session, so it is destroyed before the session whose table it refers to.
    TableTransaction bulk(*places.Table);
    int branching = 1;
    // Counts the places a tree with b children per node holds below the root: b + b² + ... up to
    // the power depth. The depth must be at least 1, since with 0 the total stays 0 and the search
    // below finds no branching that is enough.
    auto capacity = [&](int b) {
        long total = 0, level = 1;
        for (int d = 0; d < sizes.depth; ++d)
            total += (level *= b);
        return total;
    };
    // Takes the smallest branching that fits. For 300 places and depth 4, 3 gives 3+9+27+81 = 120,
    // too few, and 4 gives 4+16+64+256 = 340, so 4 is used.
    while (capacity(branching) < sizes.places)
        ++branching;
    // The root with id 1 at level 0 is taken as given and not appended here, so it is not among
    // the returned ids.
    QList<QPair<int, int>> parents{{1, 0}}; // Id_mop, Poziom
    QList<int> ids;
    // With the default sizes the levels receive 4, 16, 64 and then 216 places; the last level
    // stops early because the count is checked before each append.
    while (ids.size() < sizes.places && !parents.isEmpty()) {
        QList<QPair<int, int>> next;
        for (const auto& [parent, level] : parents) {
            for (int b = 0; b < branching && ids.size() < sizes.places; ++b) {
                places.Table->Append();
                places.Table->FieldByName("Id_premop")->SetAsInteger(parent);
                places.Table->FieldByName("Nazwa")->SetAsString("Miejsce " + QString::number(ids.size() + 1));
                places.Table->FieldByName("Opis")->SetAsString("Opis miejsca");
                places.Table->FieldByName("Poziom")->SetAsInteger(level + 1);
                places.Table->Post();
                const int id = places.Table->FieldByName("Id_mop")->AsInteger();
                ids.append(id);
                next.append({id, level + 1});
            }
        }
        // The new level replaces the old one only after the loop over parents has ended, as
        // changing the list during that loop would invalidate its references.
        parents = next;
    }
    // An exception thrown above never reaches this commit.
    bulk.Commit();
    return ids;
}

// Returns the work ids in creation order. The count must be at least 1 when profiles link to
// works, because addProfiles takes an index modulo the size of this list.
QList<int> addWorks(int firmId, int count)
{
    TPzpSession works(firmId);
    require(works, "Pzp");
    TableTransaction bulk(*works.Table);
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        works.Table->Append();
        works.Table->FieldByName("Opis")->SetAsString("Praca " + QString::number(i + 1));
        works.Table->Post();
        ids.append(works.Table->FieldByName("Id_pzp")->AsInteger());
    }
    bulk.Commit();
    return ids;
}

// Profiles with their works and places; the distinct work-and-place pairs are returned.
QList<QPair<int, int>> addProfiles(int firmId, const CompanySizes& sizes, const QList<int>& works,
                                   const QList<int>& places, QList<int>& profileIds)
{
    TProfSession profiles(firmId, false);
    require(profiles, "Prof");
    TPzpProfSession workLinks(firmId);
    require(workLinks, "PzpProf");
    TMOPPzpProfSession placeLinks(firmId);
    require(placeLinks, "MopPzpProf");
    QList<QPair<int, int>> pairs;
    // The set only answers whether a pair was met before; the list keeps the order of first
    // appearance, which a hash set would not, and addHazards numbers its hazards in that order.
    QSet<QPair<int, int>> seen;
    for (int p = 0; p < sizes.profiles; ++p) {
        TNazwaOpis profile;
        profile.Nazwa = "Stanowisko " + QString::number(p + 1);
        profile.Opis = "Opis stanowiska";
        profiles.SetNazwaOpis(profile);
        profileIds.append(profile.Id);
        for (int k = 0; k < sizes.profileWorks; ++k) {
            TPzpProf link;
            link.Id_profil = profile.Id;
            // Each profile takes the next run of works and wraps at the end. With 5 works per
            // profile and 200 works, profile 0 gets indexes 0 to 4, profile 1 gets 5 to 9, and
            // profile 40 starts at 0 again.
            link.Id_pzp = works[(p * sizes.profileWorks + k) % works.size()];
            // Equal shares, so the works of one profile add up to 1; the places of one work are
            // shared the same way below.
            link.Udz_pzp = 1.0 / sizes.profileWorks;
            // The work link has to be written before its place links, which carry the Id_pzpprofil
            // it receives here.
            workLinks.AddPzpProf(link);
            for (int j = 0; j < sizes.workPlaces; ++j) {
                TMopPzpProf placeLink;
                placeLink.Id_pzpprofil = link.Id_pzpprofil;
                placeLink.Id_pzp = link.Id_pzp;
                // The step of 7 per work moves its places along: with 3 places per work, profile 0
                // uses indexes 0 to 2 for its first work and 7 to 9 for its second. The modulo
                // requires a list that is not empty.
                placeLink.Id_mop = places[(p * sizes.workPlaces + k * 7 + j) % places.size()];
                placeLink.Id_profil = profile.Id;
                placeLink.Udz_pzp = link.Udz_pzp;
                placeLink.Udz_mop = 1.0 / sizes.workPlaces;
                placeLinks.AddMOPPzpProf(placeLink);
                const QPair<int, int> pair{placeLink.Id_pzp, placeLink.Id_mop};
                // A pair can repeat when there are few places: with a single place, all links of
                // one work give the same pair. Each link is still stored, but the pair gets its
                // hazards once.
                if (!seen.contains(pair)) {
                    seen.insert(pair);
                    pairs.append(pair);
                }
            }
        }
    }
    return pairs;
}

// Writes the actions under firm id 0, outside the company, and returns their ids for
// addOptionalValues to link.
QList<int> addCatalogueActions(int count)
{
    TDorSession actions(0, false);
    require(actions, "Dor_0");
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        TDor action;
        action.Opis = "Środek ochrony " + QString::number(i + 1);
        actions.WriteDor(action);
        ids.append(action.Id_dor);
    }
    return ids;
}

// The optional values of the hazard with the given number.
void addOptionalValues(TZagr& hazard, int number, const CompanySizes& sizes, const QList<int>& actions)
{
    static const int scores[] = {3, 7, 15};
    // DaneRS must already be set by the caller. The remainder and the quotient vary independently,
    // so nine consecutive numbers cover all nine combinations; number 5 gets Metoda 2 and score 7.
    if (sizes.mixedGroups) {
        hazard.DaneRS->Metoda = number % 3;
        hazard.DaneRS->Skutki_ludz = scores[(number / 3) % 3];
    }
    if (sizes.pnValues) {
        hazard.DanePN = new TPolskaNorma();
        TIdsPN& ids = hazard.DanePN->IdsPN;
        // Odd numbers get method flag 2 and a Prawdop1PN from 1 to 29, which falls on both sides
        // of the fixed Skutki1PN of 20. Even numbers get flag 1 and two values from 0 to 2.
        if (number % 2) {
            ids.FlagiMetody = 2;
            ids.IdWsk1 = 1;
            hazard.DanePN->Prawdop1PN = number % 30;
            hazard.DanePN->Skutki1PN = 20;
        } else {
            ids.FlagiMetody = 1;
            hazard.DanePN->Prawdop1PN = number % 3;
            hazard.DanePN->Skutki1PN = (number / 3) % 3;
        }
        // The answer changes every two numbers, so it does not follow the odd and even split
        // above: 2 and 3 get 0x200, 4 and 5 get 0x100.
        ids.FlagiOdpowiedzi = (number / 2) % 2 ? 0x200 : 0x100;
    }
    if (sizes.actionLinks > 0 && !actions.isEmpty()) {
        QList<int> linked;
        // Takes consecutive actions starting at the hazard's number and wraps around: with 50
        // actions and 3 links, number 49 takes indexes 49, 0 and 1.
        for (int k = 0; k < sizes.actionLinks; ++k)
            linked.append(actions[(number + k) % actions.size()]);
        hazard.SetListaDor(linked.constData(), int(linked.size()));
    }
}

// Returns the number of hazards made for the pairs; inherited copies are written as well but not
// counted. The default sizes give 2250 pairs with 20 hazards each, so 45000.
int addHazards(int firmId, const CompanySizes& sizes, const QList<QPair<int, int>>& pairs, const QList<int>& templates)
{
    // The catalogue actions are written only when links are asked for; an empty list makes
    // addOptionalValues skip the linking.
    const QList<int> actions = sizes.actionLinks > 0 ? addCatalogueActions(50) : QList<int>();
    TZagrSession hazards(firmId, -1, false);
    require(hazards, "Zagr");
    TableTransaction bulk(*hazards.Table);
    int number = 0;
    for (const auto& [work, place] : pairs) {
        for (int h = 0; h < sizes.hazards; ++h) {
            TZagr hazard;
            hazard.Id_gzagr = templates[h % templates.size()];
            hazard.Id_pzp = work;
            hazard.Id_mop = place;
            hazard.Id_parent = 0;
            hazard.Opis = "Zagrożenie na stanowisku";
            // Has to exist before addOptionalValues, which writes into it and may replace the
            // consequence score set here.
            hazard.DaneRS = new TRiskScore();
            hazard.DaneRS->Skutki_ludz = 3;
            hazard.DaneRS->Ekspozycja = 2.0;
            hazard.DaneRS->Prawdop = 1.0;
            // Starts at 1 and runs on across pairs, so the "every" settings count hazards over the
            // whole company, not within one pair.
            ++number;
            addOptionalValues(hazard, number, sizes, actions);
            // A setting of 0 turns the actions off, and testing it first also avoids a modulo by
            // zero.
            if (sizes.actionEvery > 0 && number % sizes.actionEvery == 0) {
                for (int a = 0; a < sizes.actions; ++a) {
                    TDzkor action;
                    action.OpisDzialania = "Działanie korygujące " + QString::number(a + 1);
                    action.Stan = 2;
                    hazard.DzialaniaKor.Add(&action);
                }
            }
            hazards.AddZagr(hazard);
            if (sizes.inheritedEvery > 0 && number % sizes.inheritedEvery == 0) {
                // The copy is taken after the original was written. Only its Id_parent and its
                // list of corrective actions are changed before it is stored as a hazard of its
                // own.
                TZagr inherited(hazard);
                inherited.Id_parent = 1;
                inherited.DzialaniaKor.Clear();
                hazards.AddZagr(inherited);
            }
        }
    }
    bulk.Commit();
    return number;
}

void addEmployees(int firmId, int count, const QList<int>& profiles)
{
    TPracownikSession employees(firmId);
    require(employees, "Pracownik");
    TableTransaction bulk(*employees.Table);
    for (int i = 0; i < count; ++i) {
        TPracownik employee;
        employee.Imie = "Imię" + QString::number(i + 1);
        employee.Nazwisko = "Nazwisko" + QString::number(i + 1);
        // Profiles are dealt out in turn: with 500 employees and 150 profiles, the first 50
        // profiles get four employees and the others three. Without profiles the id is 0.
        employee.Id_profil = profiles.isEmpty() ? 0 : profiles[i % profiles.size()];
        employees.WritePracownik(&employee, true);
    }
    bulk.Commit();
}

// perProfile register entries for each profile, each with one employment record (its four
// years) and two cards (their four measurements); the five tables are written in one
// transaction each.
void addRegisterEntries(int firmId, int perProfile, const QList<int>& profiles)
{
    // Returns before any register session is opened when there is nothing to add.
    if (perProfile <= 0 || profiles.isEmpty())
        return;
    TRejestrSession register_(firmId, true);
    require(register_, "Rejestr");
    require(*register_.Zatrudnienie, "Zatrudnienie");
    require(*register_.Zatrudnienie->Child, "ZatrudRok");
    require(*register_.Karty, "Karta");
    require(*register_.Karty->Child, "Pomiar");
    // The transactions must be on the tables of this very session and its children, and be open
    // before WriteAllData runs.
    TableTransaction entries(*register_.Table);
    TableTransaction employment(*register_.Zatrudnienie->Table);
    TableTransaction years(*register_.Zatrudnienie->Child->Table);
    TableTransaction cards(*register_.Karty->Table);
    TableTransaction measurements(*register_.Karty->Child->Table);
    TSetOfRejestr all(int(profiles.size()) * perProfile);
    for (int i = 0; i < all.Count; ++i) {
        TRejestr& entry = *all.Items[i];
        // Entries of one profile are adjacent: with two per profile, entries 0 and 1 go to the
        // first profile, 2 and 3 to the second.
        entry.Id_profil = profiles[i / perProfile];
        entry.Nr_Karty = "Karta " + QString::number(i + 1);
        entry.Lokalizacja = "Hala produkcyjna";
        entry.Data_Zaloz = 45000 + i % 365;
        entry.Zatrudnienia = new TSetOfZatrudnienie(1);
        // Fills as many years as the record was created with; four give 2020 to 2023 and totals of
        // 10 to 13.
        for (int y = 0; y < entry.Zatrudnienia->Items[0]->Lata->Count; ++y) {
            TZatrudRok& year = *entry.Zatrudnienia->Items[0]->Lata->Items[y];
            year.Rok = 2020 + y;
            year.Zatr_Ogol = 10 + y;
            year.Liczba_Narazonych = 3;
        }
        entry.Karty = new TSetOfKarta(2);
        for (int c = 0; c < entry.Karty->Count; ++c) {
            TKarta& card = *entry.Karty->Items[c];
            card.KartaTyp = c + 1;
            card.Kod = c ? "Pył drewna" : "Toluen";
            for (int m = 0; m < card.Pomiary->Count; ++m) {
                TPomiar& measurement = *card.Pomiary->Items[m];
                // The month is a single digit after a fixed zero, so this form holds for up to
                // nine measurements; four give January to April.
                measurement.Data_Pom = "2024-0" + QString::number(m + 1) + "-15";
                measurement.Miejsce = "Stanowisko " + QString::number(m + 1);
                measurement.Wynik_Pom = QString::number(0.1 * (m + 1), 'f', 1);
            }
        }
    }
    // Until here the entries were only built in memory; this one call writes them with their
    // employment, years, cards and measurements.
    register_.WriteAllData(&all);
    entries.Commit();
    employment.Commit();
    years.Commit();
    cards.Commit();
    measurements.Commit();
}

} // namespace

int addMeasurementRegister(int firmId, int perProfile)
{
    QList<int> profiles;
    {
        // The block closes the profile session before addRegisterEntries opens its own sessions.
        TProfSession session(firmId, true);
        require(session, "Prof");
        for (session.Table->First(); !session.Table->Eof(); session.Table->Next())
            profiles.append(session.Table->FieldByName("Id_profil")->AsInteger());
    }
    addRegisterEntries(firmId, perProfile, profiles);
    // A negative perProfile adds nothing above, so it is counted as 0.
    return int(profiles.size()) * qMax(0, perProfile);
}

GeneratedCompany generateCompany(const QString& folder, const CompanySizes& sizes)
{
    // Must come first: the sessions below are given a firm id but no folder, and the data
    // directory is taken from this store.
    TRiskStore store(folder);
    QDir().mkpath(store.DataDir);
    GeneratedCompany made;
    made.dataDir = store.DataDir;
    made.firmId = addCompany();
    const QList<int> templates = addTemplates(qMax(1, sizes.hazards));
    const QList<int> places = addPlaces(made.firmId, sizes);
    const QList<int> works = addWorks(made.firmId, sizes.works);
    // Filled by addProfiles through its last parameter, while its return value holds the pairs.
    QList<int> profiles;
    const auto pairs = addProfiles(made.firmId, sizes, works, places, profiles);
    made.hazards = addHazards(made.firmId, sizes, pairs, templates);
    addEmployees(made.firmId, sizes.employees, profiles);
    addRegisterEntries(made.firmId, sizes.registers, profiles);
    made.places = places.size();
    made.works = works.size();
    made.profiles = profiles.size();
    made.pairs = pairs.size();
    made.employees = sizes.employees;
    made.registers = int(profiles.size()) * sizes.registers;
    return made;
}

// An existing company is recognised by the hazard table of firmId(), which is fixed at 1, and is
// used as it is, whatever sizes it was made with.
BenchCompany::BenchCompany()
{
    const QString named = qEnvironmentVariable("BENCH_DATA");
    if (named.isEmpty()) {
        // Held as a member so that the folder lasts as long as this object; QTemporaryDir removes
        // it on destruction.
        m_temporary = std::make_unique<QTemporaryDir>();
        m_folder = m_temporary->path();
    } else {
        m_folder = QDir(named).absolutePath();
    }
    // A folder whose first company's hazards are there holds the generated company already.
    if (QFileInfo::exists(m_folder + "/data_61/Zagr_" + QString::number(firmId()) + ".db"))
        return;
    std::fprintf(stderr, "making the generated company in %s\n", qPrintable(m_folder));
    QElapsedTimer timer;
    timer.start();
    generateCompany(m_folder, CompanySizes{});
    std::fprintf(stderr, "made in %.1f s\n", timer.elapsed() / 1000.0);
}

// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the complete
// type to delete it.
BenchCompany::~BenchCompany() = default;
