// Generates one company through the data sessions into a program folder and prints how long
// it took; the bulk tables are written in one transaction each, as an import would. The later
// benchmarks and the integrity checks run on what it makes.
//
//   make_company [--folder=DIR] [--places=300] [--depth=4] [--works=200] [--profiles=150]
//                [--profile-works=5] [--work-places=3] [--hazards=20] [--action-every=10]
//                [--actions=2] [--employees=500]

#include "data/Dzkor.h"
#include "data/FirmSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"
#include "platform/system/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Defaults for the command line. hazards counts per distinct work-and-place pair, so sizes
// multiply: 150 profiles with 5 works at 3 places give 2250 links, all distinct with these
// defaults, hence 45000 hazards, of which every tenth has 2 actions.
struct Sizes {
    QString folder;
    int places = 300;
    int depth = 4;
    int works = 200;
    int profiles = 150;
    int profileWorks = 5;
    int workPlaces = 3;
    int hazards = 20;
    int actionEvery = 10;
    int actions = 2;
    int employees = 500;
};

bool parse(const QStringList& arguments, Sizes& sizes)
{
    // Maps each option to the field it sets, so a new numeric option needs only a line here and
    // its member in Sizes.
    const std::map<QString, int*> numbers = {
        {"places", &sizes.places},          {"depth", &sizes.depth},
        {"works", &sizes.works},            {"profiles", &sizes.profiles},
        {"profile-works", &sizes.profileWorks}, {"work-places", &sizes.workPlaces},
        {"hazards", &sizes.hazards},        {"action-every", &sizes.actionEvery},
        {"actions", &sizes.actions},        {"employees", &sizes.employees}};
    for (const QString& argument : arguments.mid(1)) {
        const int equals = argument.indexOf('=');
        // Only the form --name=value is accepted. For --places=50 the sign is at 8, so the name is
        // the 6 characters from 2 and the value is 50.
        if (!argument.startsWith("--") || equals < 0)
            return false;
        const QString name = argument.mid(2, equals - 2);
        const QString value = argument.mid(equals + 1);
        // Handled before the number check, since a path would fail it.
        if (name == "folder") {
            sizes.folder = value;
            continue;
        }
        const auto found = numbers.find(name);
        bool ok = false;
        const int number = value.toInt(&ok);
        if (found == numbers.end() || !ok || number < 0)
            return false;
        *found->second = number;
    }
    // These minimums protect later code: with depth 0 the capacity in addPlaces would stay 0 and
    // its search would never end, and addProfiles takes remainders by the number of works and
    // places. Zero profiles is fine.
    return sizes.depth >= 1 && sizes.places >= 1 && sizes.works >= 1 && sizes.profiles >= 0;
}

// A session reports a failed opening through its flag; turning that into an exception lets main
// stop the whole run with one message.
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
    firms.Table->FieldByName("Nazwa")->SetAsString(
        "Przedsiębiorstwo testowe " + QString::number(firms.Table->RecordCount() + 1));
    firms.Table->FieldByName("Poziom")->SetAsFloat(70.0);
    firms.Table->FieldByName("Wersja")->SetAsInteger(6100);
    firms.Table->Post();
    // Id_firm is not set above, so it is read back from the posted record. All later tables are
    // opened with it.
    return firms.Table->FieldByName("Id_firm")->AsInteger();
}

QList<int> addTemplates(int count)
{
    TZagrSession catalogue(0, -1, false);
    require(catalogue, "Zagr_0");
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        TZagr hazard;
        // A template is tied to no generated work or place; addHazards sets real ids on the
        // hazards that refer to it.
        hazard.Id_gzagr = 0;
        hazard.Id_pzp = 0;
        hazard.Id_mop = -1;
        hazard.Nazwa = "Zagrożenie wzorcowe " + QString::number(i + 1);
        hazard.Opis = "Opis zagrożenia " + QString::number(i + 1);
        catalogue.AddZagr(hazard);
        // AddZagr leaves the new id in the object passed to it, which is why the object is a named
        // variable.
        ids.append(hazard.Id_zagr);
    }
    return ids;
}

// A tree under the first root, filled level by level with branching enough to reach depth.
QList<int> addPlaces(int firmId, const Sizes& sizes)
{
    TMOPSession places(firmId, false);
    require(places, "Mop");
    TableTransaction bulk(*places.Table);
    int branching = 1;
    // Places that fit below the root when each has b children: b + b*b + ... over depth levels.
    auto capacity = [&](int b) {
        long total = 0, level = 1;
        for (int d = 0; d < sizes.depth; ++d)
            total += (level *= b);
        return total;
    };
    // Finds the smallest sufficient branching. For 300 places at depth 4, 3 gives 3 + 9 + 27 + 81
    // = 120, too few, and 4 gives 4 + 16 + 64 + 256 = 340, so 4 is used.
    while (capacity(branching) < sizes.places)
        ++branching;
    // Relies on the root having id 1 and level 0. It is neither created here nor included in the
    // returned ids.
    QList<QPair<int, int>> parents{{1, 0}};   // Id_mop, Poziom
    QList<int> ids;
    while (ids.size() < sizes.places && !parents.isEmpty()) {
        QList<QPair<int, int>> next;
        for (const auto& [parent, level] : parents) {
            // The count is tested here as well because the last level is usually cut short: with
            // the defaults the levels get 4, 16, 64 and then 216 places, so only 54 of the 64
            // parents have children.
            for (int b = 0; b < branching && ids.size() < sizes.places; ++b) {
                places.Table->Append();
                places.Table->FieldByName("Id_premop")->SetAsInteger(parent);
                places.Table->FieldByName("Nazwa")->SetAsString(
                    "Miejsce " + QString::number(ids.size() + 1));
                places.Table->FieldByName("Opis")->SetAsString("Opis miejsca");
                places.Table->FieldByName("Poziom")->SetAsInteger(level + 1);
                places.Table->Post();
                const int id = places.Table->FieldByName("Id_mop")->AsInteger();
                ids.append(id);
                next.append({id, level + 1});
            }
        }
        // The places just made become the parents of the next level, each with the id read back
        // after its Post.
        parents = next;
    }
    bulk.Commit();
    return ids;
}

// Returns the ids in creation order; addProfiles deals works out by position in this list.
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
QList<QPair<int, int>> addProfiles(int firmId, const Sizes& sizes, const QList<int>& works,
                                   const QList<int>& places, QList<int>& profileIds)
{
    TProfSession profiles(firmId, false);
    require(profiles, "Prof");
    TPzpProfSession workLinks(firmId);
    require(workLinks, "PzpProf");
    TMOPPzpProfSession placeLinks(firmId);
    require(placeLinks, "MopPzpProf");
    QList<QPair<int, int>> pairs;
    QSet<QPair<int, int>> seen;
    for (int p = 0; p < sizes.profiles; ++p) {
        TNazwaOpis profile;
        profile.Nazwa = "Stanowisko " + QString::number(p + 1);
        profile.Opis = "Opis stanowiska";
        // Fills in profile.Id, which the links below need.
        profiles.SetNazwaOpis(profile);
        profileIds.append(profile.Id);
        for (int k = 0; k < sizes.profileWorks; ++k) {
            TPzpProf link;
            link.Id_profil = profile.Id;
            // Each profile takes the next works in turn and wraps round: with 5 per profile and
            // 200 works, profile 0 gets positions 0 to 4, profile 1 gets 5 to 9, and profile 40
            // starts again at 0.
            link.Id_pzp = works[(p * sizes.profileWorks + k) % works.size()];
            // Equal shares that add up to one, 0.2 each for 5 works. The division is reached only
            // when there is at least one work per profile.
            link.Udz_pzp = 1.0 / sizes.profileWorks;
            workLinks.AddPzpProf(link);
            for (int j = 0; j < sizes.workPlaces; ++j) {
                TMopPzpProf placeLink;
                // Known only after AddPzpProf has stored the work link, so that call must come
                // before the place links.
                placeLink.Id_pzpprofil = link.Id_pzpprofil;
                placeLink.Id_pzp = link.Id_pzp;
                // The step of 7 moves each work of a profile to other places: for profile 0, work
                // 0 gets positions 0 to 2 and work 1 gets 7 to 9. Larger positions wrap round.
                placeLink.Id_mop = places[(p * sizes.workPlaces + k * 7 + j) % places.size()];
                placeLink.Id_profil = profile.Id;
                placeLink.Udz_pzp = link.Udz_pzp;
                placeLink.Udz_mop = 1.0 / sizes.workPlaces;
                placeLinks.AddMOPPzpProf(placeLink);
                const QPair<int, int> pair{placeLink.Id_pzp, placeLink.Id_mop};
                // Profiles can share a pair, and its hazards must be made once. The set answers
                // whether it was seen; the list keeps the order, which a hash set would not, so
                // the numbering of hazards follows the profiles.
                if (!seen.contains(pair)) {
                    seen.insert(pair);
                    pairs.append(pair);
                }
            }
        }
    }
    return pairs;
}

int addHazards(int firmId, const Sizes& sizes, const QList<QPair<int, int>>& pairs,
               const QList<int>& templates)
{
    TZagrSession hazards(firmId, -1, false);
    require(hazards, "Zagr");
    TableTransaction bulk(*hazards.Table);
    int number = 0;
    for (const auto& [work, place] : pairs) {
        for (int h = 0; h < sizes.hazards; ++h) {
            TZagr hazard;
            // main makes as many templates as there are hazards per pair, so each hazard of a pair
            // gets its own template; the remainder only guards a shorter list.
            hazard.Id_gzagr = templates[h % templates.size()];
            hazard.Id_pzp = work;
            hazard.Id_mop = place;
            hazard.Id_parent = 0;
            hazard.Opis = "Zagrożenie na stanowisku";
            hazard.DaneRS = new TRiskScore();
            hazard.DaneRS->Skutki_ludz = 3;
            hazard.DaneRS->Ekspozycja = 2.0;
            hazard.DaneRS->Prawdop = 1.0;
            ++number;
            // number runs on across pairs, so 20 hazards with every tenth chosen gives two per
            // pair, but 15 would give one and two by turns. Testing for zero first turns actions
            // off and avoids a division by zero.
            if (sizes.actionEvery > 0 && number % sizes.actionEvery == 0) {
                for (int a = 0; a < sizes.actions; ++a) {
                    TDzkor action;
                    action.OpisDzialania = "Działanie korygujące " + QString::number(a + 1);
                    action.Stan = 2;
                    hazard.DzialaniaKor.Add(&action);
                }
            }
            hazards.AddZagr(hazard);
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
        // Employees are dealt round the profiles: 500 over 150 leaves the first 50 profiles with 4
        // and the others with 3. Without profiles the id is 0, which also avoids a remainder by
        // zero.
        employee.Id_profil = profiles.isEmpty() ? 0 : profiles[i % profiles.size()];
        employees.WritePracownik(&employee, true);
    }
    bulk.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Sizes sizes;
    if (!parse(app.arguments(), sizes)) {
        std::fprintf(stderr, "użycie: make_company [--folder=DIR] [--places=N] [--depth=N] "
                             "[--works=N] [--profiles=N] [--profile-works=N] [--work-places=N] "
                             "[--hazards=N] [--action-every=N] [--actions=N] [--employees=N]\n");
        // Wrong arguments end with 2, a failure while generating with 1.
        return 2;
    }
    try {
        TRiskStore store(sizes.folder);
        // Creates missing parent folders too and accepts an existing one. The timer starts
        // afterwards, so this is not part of the printed time.
        QDir().mkpath(store.DataDir);
        QElapsedTimer timer;
        timer.start();
        // The order follows the ids: the company comes first, profiles need works and places,
        // hazards need the pairs and templates, and employees need the profiles.
        const int firmId = addCompany();
        // At least one template is made even for --hazards=0, so the list is never empty.
        const QList<int> templates = addTemplates(qMax(1, sizes.hazards));
        const QList<int> places = addPlaces(firmId, sizes);
        const QList<int> works = addWorks(firmId, sizes.works);
        QList<int> profiles;
        const auto pairs = addProfiles(firmId, sizes, works, places, profiles);
        const int hazards = addHazards(firmId, sizes, pairs, templates);
        addEmployees(firmId, sizes.employees, profiles);
        std::printf("make_company: company %d in %s: %lld places, %lld works, %lld profiles, "
                    "%lld work-and-place pairs, %d hazards, %d employees: %.2f s\n",
                    firmId, qPrintable(store.DataDir), static_cast<long long>(places.size()),
                    static_cast<long long>(works.size()), static_cast<long long>(profiles.size()),
                    static_cast<long long>(pairs.size()), hazards, sizes.employees,
                    timer.elapsed() / 1000.0);
    } catch (const Exception& e) {
        std::fprintf(stderr, "make_company: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
