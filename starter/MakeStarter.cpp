// Turns the readable starter source (zagrozenia.txt, dzialania.txt, przyklad.txt) into what the
// programs ship: the starter data folder written into a fresh program folder, its description
// documents, the reference folder the conversion reads, and the Risk Score method description
// the cards print. The data and the reference come from one source, so they
// never disagree. Usage: make_starter <source folder> <output folder>
#include "converter/BuiltInNdsTable.h"
#include "data/Dor.h"
#include "data/DorKatSession.h"
#include "data/DorSession.h"
#include "data/Dzkor.h"
#include "data/FirmSession.h"
#include "data/KatDor.h"
#include "data/KatZagr.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/Nds.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/OcenyPlanSession.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/ProfOpisSession.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/StarterData.h"
#include "data/Zagr.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/Exception.h"
#include "platform/word/RtfWriter.h"
#include "starter/MethodDescription.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using Row = QStringList;

// The records of a source file: one a line, fields split at "|", comments and blank lines skipped.
QList<Row> readRows(const QString& path, int fields)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception("Nie można otworzyć pliku " + path);
    QList<Row> rows;
    int number = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        // Counted before the skip, so the number in an error message is the line's real place in
        // the file, comments included.
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        Row row = line.split('|');
        // A count of 0 accepts rows of any length; the example file is read that way because its
        // record kinds differ in size, and rowsOf checks each kind later.
        if (fields > 0 && row.size() != fields)
            throw Exception(
                QString("%1:%2: oczekiwano %3 pól, jest %4").arg(path).arg(number).arg(fields).arg(row.size()));
        rows.append(row);
    }
    return rows;
}

// Takes a decimal comma or point, so "87,5" and "87.5" both give 87.5. Empty or partly numeric
// text throws instead of turning into 0.
double number(const QString& text)
{
    bool ok = false;
    const double value = QString(text).replace(',', '.').trimmed().toDouble(&ok);
    if (!ok)
        throw Exception("Niepoprawna liczba: " + text);
    return value;
}

// Expects the ISO order of year, month and day and returns the date as the number the records
// hold. An impossible day throws, so a mistyped source stops the run.
double date(const QString& text)
{
    const QDate value = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!value.isValid())
        throw Exception("Niepoprawna data: " + text);
    return toDateTimeValue(value);
}

// Resolves a name from the source to what an earlier step stored for it. It throws on an unknown
// name, where QHash::value would quietly return a default such as id 0 and let a misspelt
// reference through.
template <typename Map>
auto lookup(const Map& map, const QString& key, const char* what)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd())
        throw Exception(QString("Nieznane %1: %2").arg(what, key));
    return found.value();
}

template <typename Session>
void require(const Session& session, const char* table)
{
    if (!session.Opened)
        throw Exception(QString("Brak dostępu do bazy ") + table);
}

// ---------------------------------------------------------------- limit values

struct Limit {
    QString kind, unit;
    double value = 0.0;
};

QString kindDescription(const QString& kind)
{
    static const QHash<QString, QString> descriptions{
        {"WBGT", "wskaźnik obciążenia termicznego"},
        {"NDSCh", "najwyższe dopuszczalne stężenie chwilowe"},
        {"NDS", "najwyższe dopuszczalne stężenie"},
        {"NDN40",
         "równoważny poziom ciśnienia akustycznego odniesiony do 8-godzinnego dobowego wymiaru czasu "
         "pracy lub tygodnia pracy"},
        {"NDSP", "najwyższe dopuszczalne stężenie pułapowe"},
        {"NDNmax", "maksymalny poziom ciśnienia akustycznego"},
    };
    return descriptions.value(kind);
}

// The kinds and units of the built-in table, one entry each, in the table's order.
class LimitList {
public:
    explicit LimitList(const QString& file) : m_list(file)
    {
        // A table line can carry two limits, with kind and unit at fields 1 and 2 and again at 4
        // and 5. The size check lets a line end after the first limit.
        for (const QString& line : BuiltInNdsTable()) {
            const QStringList fields = line.split(';');
            for (int first : {1, 4}) {
                if (fields.size() > first + 1 && !fields[first].isEmpty())
                    idOf(fields[first], fields[first + 1]);
            }
        }
    }

    // Returns the id of a kind and unit pair and adds the pair on first use, so one not in the
    // built-in table gets an entry while hazards are being written. A missing key reads as 0 from
    // the hash, so the code relies on real ids being other than 0.
    int idOf(const QString& kind, const QString& unit)
    {
        const QString key = kind + ';' + unit;
        if (const int known = m_ids.value(key))
            return known;
        auto entry = std::make_unique<TNds>();
        entry->Nazwa = kind;
        entry->Jednostka = unit;
        if (const QString description = kindDescription(kind); !description.isEmpty())
            entry->Opis = description;
        TNds* added = entry.release();
        m_list.Add(added);
        m_ids.insert(key, added->HeaderId());
        return added->HeaderId();
    }

    // "=<factor of the built-in table>" or "<kind>/<unit>/<value>"; the factor's first limit.
    static Limit parse(const QString& text)
    {
        // After "=" the first line with that factor name supplies fields 1 to 3. Otherwise the
        // text is split at slashes: "NDN40/dB/85" gives kind NDN40, unit dB and value 85. A unit
        // with a slash of its own makes four parts and is refused.
        if (text.startsWith('=')) {
            for (const QString& line : BuiltInNdsTable()) {
                const QStringList fields = line.split(';');
                if (fields.size() >= 4 && fields[0] == text.mid(1))
                    return {fields[1], fields[2], ReadLimitValue(fields[3])};
            }
            throw Exception("Brak czynnika w wykazie NDS: " + text.mid(1));
        }
        const QStringList parts = text.split('/');
        if (parts.size() != 3)
            throw Exception("Niepoprawna wartość dopuszczalna: " + text);
        return {parts[0], parts[1], number(parts[2])};
    }

private:
    TSetNds m_list;
    QHash<QString, int> m_ids;
};

// Variant A estimated from a measurement against indicator 1, as the hazard editor stores it.
void setMeasurement(TPolskaNorma& pn, int indicator, double limit, double measured)
{
    // The limit goes into both NDS_Max1PN and Skutki1PN and the measured value into Prawdop1PN.
    // readHazards fills the last two with levels instead when no measurement is given, and
    // IdsPN.FlagiMetody tells the two uses apart: 0x0002 here, 0x0001 there.
    pn.IdsPN.IdWsk1 = qint16(indicator);
    pn.IdsPN.FlagiMetody = 0x0002;
    pn.IdsPN.FlagiOdpowiedzi = 0x0040;
    pn.NDS_Max1PN = limit;
    pn.Skutki1PN = limit;
    pn.Prawdop1PN = measured;
}

// ---------------------------------------------------------------- the shared catalogues

struct Catalogue {
    // Filled by writeActions and writeHazards and read by readHazards, so names in the example
    // resolve to ids already written to the shared tables. Only templates with a limit value
    // appear in limits.
    QHash<QString, int> hazards;  // template name -> Id_zagr of Zagr_0
    QHash<QString, int> groups;   // template name -> its Metoda
    QHash<QString, Limit> limits; // template name -> its limit value
    QHash<QString, int> actions;  // action text -> Id_dor of Dor_0
};

QString documentFileName(const QString& hazard)
{
    return hazard + ".rtf";
}

void writeDocument(const QString& path, const QString& title, const QString& text)
{
    QTextDocument document;
    document.setPlainText(title + "\n\n" + text);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(writeRtf(document)) <= 0)
        throw Exception("Nie można zapisać dokumentu " + path);
}

QHash<QString, int> writeCategories(const QStringList& names)
{
    TKatZagrSession categories(false);
    require(categories, "KatZagr");
    QHash<QString, int> ids;
    for (const QString& name : names) {
        TKatZagr category;
        category.Nazwa = name;
        categories.WriteData(&category);
        ids.insert(name, category.Id_KatZagr);
    }
    return ids;
}

// Template hazards with their description documents, categories and actions; Metoda, Risk Score
// and the limit value.
void writeHazards(const QList<Row>& rows, const QString& linksFolder, LimitList& limits,
                  const QHash<QString, QList<int>>& actions, Catalogue& catalogue)
{
    // Actions name their hazards as free text, so a misspelt name would otherwise leave the action
    // attached to nothing. The check runs before a category or hazard is written.
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (!std::any_of(rows.cbegin(), rows.cend(), [&](const Row& row) { return row[1] == it.key(); }))
            throw Exception("Działanie należy do nieznanego zagrożenia: " + it.key());
    }
    QStringList categoryNames;
    for (const Row& row : rows) {
        if (!categoryNames.contains(row[0]))
            categoryNames.append(row[0]);
    }
    const QHash<QString, int> categories = writeCategories(categoryNames);
    TZagrOpisSession documents(false);
    TZagrSession hazards(0, -1, false);
    TKatZagrZagrSession links(false);
    require(documents, "ZagrOpis");
    require(hazards, "Zagr_0");
    require(links, "KatZagrZagr");
    for (const Row& row : rows) {
        const QString name = row[1];
        // The document goes first because the link added to zagr.Opisy below needs its
        // Id_ZagrOpis.
        TZagrOpis document;
        document.Kind = 1;
        document.Nazwa = name + " - opis zagrożenia";
        document.FileName = documentFileName(name);
        writeDocument(linksFolder + "/" + document.FileName, document.Nazwa, row[9]);
        documents.WriteData(&document);

        TZagr zagr;
        zagr.Nazwa = name;
        zagr.Opis = row[8];
        zagr.Id_gzagr = 0;
        zagr.Id_pzp = 0;
        zagr.Id_mop = -1;
        zagr.Id_parent = 0;
        zagr.DaneRS = new TRiskScore();
        zagr.DaneRS->Metoda = int(number(row[2]));
        zagr.DaneRS->Skutki_ludz = int(number(row[3]));
        zagr.DaneRS->Skutki_mat = int(number(row[4]));
        zagr.DaneRS->Ekspozycja = number(row[5]);
        zagr.DaneRS->Prawdop = number(row[6]);
        RiskStore->CalcRiskScore(&zagr, &RiskStore->Threshold, 0);
        zagr.DanePN = new TPolskaNorma();
        // An empty field leaves the template without a limit. Otherwise the template keeps the
        // limit with 0.0 as the measured value, and the catalogue remembers it so that a "pomiar"
        // hazard of the example can be set against the same limit.
        if (!row[7].isEmpty()) {
            const Limit limit = LimitList::parse(row[7]);
            setMeasurement(*zagr.DanePN, limits.idOf(limit.kind, limit.unit), limit.value, 0.0);
            catalogue.limits.insert(name, limit);
        }
        const QList<int> ids = actions.value(name);
        zagr.SetListaDor(ids.constData(), int(ids.size()));
        zagr.Opisy = new TZagrOpisZagr_Tab();
        TZagrOpisZagr* link = zagr.Opisy->Add();
        link->Id_ZagrOpis = document.Id_ZagrOpis;
        hazards.AddZagr(zagr);
        // Id_zagr is taken after AddZagr; the example's hazards and the category link below refer
        // to it.
        catalogue.hazards.insert(name, zagr.Id_zagr);
        catalogue.groups.insert(name, zagr.DaneRS->Metoda);

        TKatZagrZagr member;
        member.Id_Zagr = zagr.Id_zagr;
        member.Id_KatZagr = categories.value(row[0]);
        links.WriteData(&member);
    }
}

// Risk-reducing actions in their categories; the ids of the actions of every template, by its name.
QHash<QString, QList<int>> writeActions(const QList<Row>& rows, Catalogue& catalogue)
{
    QHash<QString, int> categories;
    QHash<QString, QList<int>> actionsOfHazard;
    TDorKatSession categorySession(false);
    TDorSession actions(0, false);
    require(categorySession, "KatDor_0");
    require(actions, "Dor_0");
    for (const Row& row : rows) {
        if (!categories.contains(row[0])) {
            TKatDor category;
            category.Nazwa = row[0];
            categorySession.WriteKatDor(category);
            categories.insert(row[0], category.Id_katDor);
        }
        TDor action;
        action.Opis = row[1];
        action.Id_katDor = categories.value(row[0]);
        actions.WriteDor(action);
        catalogue.actions.insert(row[1], action.Id_dor);
        // One action can serve several templates: "A;B" puts its id under both A and B. An empty
        // field still yields one empty name, which writeHazards then rejects, so an action has to
        // name its hazards.
        for (const QString& hazard : row[2].split(';'))
            actionsOfHazard[hazard].append(action.Id_dor);
    }
    return actionsOfHazard;
}

// ---------------------------------------------------------------- the example company

struct Company {
    int id = 0;
    QHash<QString, int> places;     // path -> Id_mop
    QHash<QString, int> works;      // name -> Id_pzp
    QHash<QString, int> profiles;   // name -> Id_profil
    QHash<QString, int> employees;  // "first last" -> Id_prac
    QHash<QString, TZagr*> hazards; // "work|place|template" -> the hazard to write
    // Owns the hazards that the map above only points to. Being held by unique_ptr, they keep
    // their addresses when the vector grows.
    std::vector<std::unique_ptr<TZagr>> owned;
};

int writeCompany(const Row& row)
{
    TFirmSession firms(false);
    require(firms, "Firma");
    TTable& t = *firms.Table;
    t.Append();
    const char* const columns[] = {"Nazwa", "Ulica", "Nr_domu", "Kod", "City", "Tel", "Nip", "Email", "Opis"};
    // Field 0 is the record kind, so column i comes from field i + 1: Nazwa from 1, Opis from 9.
    // The ten fields are guaranteed by rowsOf.
    for (int i = 0; i < 9; ++i)
        t.FieldByName(columns[i])->SetAsString(row[i + 1]);
    t.FieldByName("Poziom")->SetAsFloat(70.0);
    t.FieldByName("Wersja")->SetAsInteger(RiskStore->ProgramNumber);
    t.FieldByName("Konwersja")->SetAsInteger(0);
    t.FieldByName("Branza")->SetAsInteger(0);
    t.Post();
    return t.FieldByName("Id_firm")->AsInteger();
}

void writePlaces(const QList<Row>& rows, Company& company)
{
    TMOPSession places(company.id, false);
    require(places, "Mop");
    TTable& t = *places.Table;
    // Takes in the places the table already holds, so that a path can start from one of them. The
    // lookup below fails for a parent that is neither here nor on an earlier line.
    for (t.First(); !t.Eof(); t.Next())
        company.places.insert(t.FieldByName("Nazwa")->AsString(), t.FieldByName("Id_mop")->AsInteger());
    for (const Row& row : rows) {
        // "A/B/C" is cut at 3 into parent "A/B" and name "C", and its two slashes give Poziom 2.
        // Parents must therefore stand above their children in the source.
        const int cut = row[1].lastIndexOf('/');
        const QString parent = row[1].left(cut);
        t.Append();
        t.FieldByName("Id_premop")->SetAsInteger(lookup(company.places, parent, "miejsce"));
        t.FieldByName("Nazwa")->SetAsString(row[1].mid(cut + 1));
        t.FieldByName("Opis")->SetAsString(row[2]);
        t.FieldByName("Poziom")->SetAsInteger(int(row[1].count('/')));
        t.Post();
        company.places.insert(row[1], t.FieldByName("Id_mop")->AsInteger());
    }
}

// The company's works, and the same works in the shared catalogue of works.
void writeWorks(const QList<Row>& rows, Company& company)
{
    // Firm 0 is the shared catalogue. Only the ids of the company's own rows are kept, because
    // shares and hazards refer to those.
    for (int firm : {0, company.id}) {
        TPzpSession works(firm);
        require(works, "Pzp");
        for (const Row& row : rows) {
            works.Table->Append();
            works.Table->FieldByName("Opis")->SetAsString(row[1]);
            works.Table->Post();
            if (firm == company.id)
                company.works.insert(row[1], works.Table->FieldByName("Id_pzp")->AsInteger());
        }
    }
}

void writeProfiles(const QList<Row>& rows, Company& company)
{
    TProfSession profiles(company.id, false);
    TProfOpisSession descriptions(company.id, false);
    require(profiles, "Prof");
    require(descriptions, "ProfOpis");
    for (const Row& row : rows) {
        TNazwaOpis profile;
        profile.Nazwa = row[1];
        profile.Opis = row[2];
        profiles.SetNazwaOpis(profile);
        // profile.Id is read only after SetNazwaOpis; the description and later records refer to
        // the profile by it.
        company.profiles.insert(row[1], profile.Id);
        TProfOpis description;
        description.Id_profil = profile.Id;
        description.Opis_Lokal = row[3];
        description.Czynnosc_Przed = row[4];
        description.Czynnosc_WTrakcie = row[5];
        description.Czynnosc_Zakoncz = row[6];
        descriptions.WriteData(&description);
    }
}

void writeShares(const QList<Row>& rows, Company& company)
{
    TPzpProfSession workLinks(company.id);
    TMOPPzpProfSession placeLinks(company.id);
    require(workLinks, "PzpProf");
    require(placeLinks, "MopPzpProf");
    for (const Row& row : rows) {
        TPzpProf link;
        link.Id_profil = lookup(company.profiles, row[1], "profil");
        link.Id_pzp = lookup(company.works, row[2], "praca");
        // Shares are percentages in the source and fractions in the records: 40 becomes 0.4.
        link.Udz_pzp = number(row[3]) / 100.0;
        workLinks.AddPzpProf(link);
        for (const QString& placeShare : row[4].split(';')) {
            // A part reads "<place path>=<percent>". Without "=" there is no second piece, so
            // number gets an empty text and throws.
            const QStringList parts = placeShare.split('=');
            TMopPzpProf placeLink;
            // AddPzpProf must have run before this, as the place link repeats the work link's id
            // and share.
            placeLink.Id_pzpprofil = link.Id_pzpprofil;
            placeLink.Id_pzp = link.Id_pzp;
            placeLink.Id_mop = lookup(company.places, parts.value(0), "miejsce");
            placeLink.Id_profil = link.Id_profil;
            placeLink.Udz_pzp = link.Udz_pzp;
            placeLink.Udz_mop = number(parts.value(1)) / 100.0;
            placeLinks.AddMOPPzpProf(placeLink);
        }
    }
    // The example starts as printed: no profile is marked changed.
    TProfSession profiles(company.id, false);
    require(profiles, "Prof");
    for (const int id : company.profiles)
        profiles.SetFieldZmieniony(id, false, QString());
}

void writeEmployees(const QList<Row>& rows, Company& company)
{
    TPracownikSession employees(company.id);
    require(employees, "Pracownik");
    for (const Row& row : rows) {
        TPracownik employee;
        employee.Imie = row[1];
        employee.Nazwisko = row[2];
        employee.Id_profil = lookup(company.profiles, row[3], "profil");
        employee.DataZatr = date(row[4]);
        employee.DataStan = date(row[5]);
        employees.WritePracownik(&employee, true);
        // Nonconformities name a person as first name, blank, surname, so that form is the key. Of
        // two employees with the same full name the later one is found.
        company.employees.insert(row[1] + " " + row[2], employee.Id_prac);
    }
}

// The fields cannot contain "|", because readRows splits at it, so different triples never share a
// key.
QString hazardKey(const QString& work, const QString& place, const QString& hazard)
{
    return work + "|" + place + "|" + hazard;
}

// The hazards of the work-and-place pairs, estimated by both methods, with their actions.
void readHazards(const QList<Row>& rows, const Catalogue& catalogue, LimitList& limits, Company& company)
{
    // Hazards are only built in memory here; writeHazardsOfPairs stores them later, after
    // addNonconformities has attached the corrective actions. Templates, works and places must be
    // known by now.
    for (const Row& row : rows) {
        auto zagr = std::make_unique<TZagr>();
        zagr->Id_gzagr = lookup(catalogue.hazards, row[3], "zagrożenie");
        zagr->Id_pzp = lookup(company.works, row[1], "praca");
        zagr->Id_mop = lookup(company.places, row[2], "miejsce");
        zagr->Id_parent = 0;
        zagr->Opis = row[4];
        const QStringList rs = row[5].split(' ');
        // The split is at single blanks, so a double blank gives a fifth, empty part and is
        // refused.
        if (rs.size() != 4)
            throw Exception("Niepoprawne wartości Risk Score: " + row[5]);
        zagr->DaneRS = new TRiskScore();
        // The template's group, as a hazard chosen from the catalogue takes it.
        zagr->DaneRS->Metoda = lookup(catalogue.groups, row[3], "zagrożenie");
        zagr->DaneRS->Skutki_ludz = int(number(rs[0]));
        zagr->DaneRS->Skutki_mat = int(number(rs[1]));
        zagr->DaneRS->Ekspozycja = number(rs[2]);
        zagr->DaneRS->Prawdop = number(rs[3]);
        // The stored consequence is the larger of the two, as the hazard editor saves it.
        RiskStore->CalcRiskScore(zagr.get(), &RiskStore->Threshold, 0);
        zagr->DanePN = new TPolskaNorma();
        // "pomiar 87,5" is a measurement: the seven characters of the prefix are cut off and 87.5
        // is set against the template's limit, which must exist. Anything else is read as two
        // levels, "2 3" giving Prawdop1PN 2 and Skutki1PN 3.
        if (row[6].startsWith("pomiar ")) {
            const Limit limit = lookup(catalogue.limits, row[3], "wartość dopuszczalna zagrożenia");
            setMeasurement(*zagr->DanePN, limits.idOf(limit.kind, limit.unit), limit.value, number(row[6].mid(7)));
        } else {
            const QStringList levels = row[6].split(' ');
            zagr->DanePN->IdsPN.FlagiMetody = 0x0001;
            zagr->DanePN->Prawdop1PN = number(levels.value(0));
            zagr->DanePN->Skutki1PN = number(levels.value(1));
        }
        // Needs the inputs set above, and must come before addNonconformities, which reads Wynik
        // and Dopuszczalne.
        TRiskDataPN(zagr->DanePN).Compute(nullptr);
        QList<int> actions;
        // An empty field becomes one empty name and fails the lookup, so a hazard needs at least
        // one action.
        for (const QString& action : row[7].split(';'))
            actions.append(lookup(catalogue.actions, action, "działanie"));
        zagr->SetListaDor(actions.constData(), int(actions.size()));
        // The plain pointer is taken before the move, after which zagr is null.
        company.hazards.insert(hazardKey(row[1], row[2], row[3]), zagr.get());
        company.owned.push_back(std::move(zagr));
    }
}

// method is 1 for PN and 0 for RS, the coding addNonconformities uses. The flags are meaningful
// only after both estimates have been computed.
bool admissible(const TZagr& zagr, int method)
{
    return method == 1 ? zagr.DanePN->Dopuszczalne : zagr.DaneRS->Akceptowalne;
}

// A nonconformity rides on its hazard as a corrective action, written with it; every risk that
// its method does not admit has one, as the program asks of a user.
void addNonconformities(const QList<Row>& rows, Company& company)
{
    for (const Row& row : rows) {
        TZagr* zagr = lookup(company.hazards, hazardKey(row[2], row[3], row[4]), "zagrożenie stanowiska");
        const int method = lookup(QHash<QString, int>{{"RS", 0}, {"PN", 1}}, row[1], "metoda");
        // The rule holds both ways: a nonconformity for an admissible risk is refused here, and an
        // inadmissible risk without one is refused in the second loop.
        if (admissible(*zagr, method))
            throw Exception("Niezgodność dla ryzyka dopuszczalnego: " + row.join('|'));
        TDzkor entry;
        entry.Id_gzagr = zagr->Id_gzagr;
        // The type ties the entry to its method, 3 for PN and 1 for RS, and the second loop
        // searches by it. Doruza1 takes the result of the same method.
        entry.TypNiezgodnosci = method == 1 ? 3 : 1;
        entry.Doruza1 = method == 1 ? zagr->DanePN->Wynik : zagr->DaneRS->WartoscRyzyka;
        entry.Przyczyna = row[5];
        entry.OpisDzialania = row[6];
        entry.Id_osoba1 = lookup(company.employees, row[7], "pracownik");
        entry.Data = date(row[8]);
        entry.Termin = date(row[9]);
        entry.Budzet = number(row[10]);
        entry.Stan = 2;
        zagr->DzialaniaKor.Add(&entry);
    }
    // Runs after the first loop has attached all entries. A hazard inadmissible by both methods
    // needs two entries, one of each type.
    for (auto it = company.hazards.cbegin(); it != company.hazards.cend(); ++it) {
        for (int method : {0, 1}) {
            const TSetOfDzkor& entries = it.value()->DzialaniaKor;
            const int type = method == 1 ? 3 : 1;
            const bool planned = std::any_of(entries.Items, entries.Items + entries.Count,
                                             [type](const TDzkor& entry) { return entry.TypNiezgodnosci == type; });
            if (!admissible(*it.value(), method) && !planned)
                throw Exception(QString("Ryzyko niedopuszczalne (%1) bez działań korygujących: %2")
                                    .arg(method == 1 ? "PN-N-18002" : "Risk Score", it.key()));
        }
    }
}

void writeHazardsOfPairs(Company& company)
{
    TZagrSession hazards(company.id, -1, false);
    require(hazards, "Zagr");
    for (const auto& zagr : company.owned)
        hazards.AddZagr(*zagr);
}

// The assessment made, over its days, and the date of the next one in the profile's plan.
void writeAssessments(const QList<Row>& rows, Company& company)
{
    TOcenaSession assessments(company.id);
    TOcenyPlanSession plans(company.id);
    require(assessments, "Ocena");
    require(plans, "OcenyPlan");
    for (const Row& row : rows) {
        TOcena ocena;
        ocena.Id_profil = lookup(company.profiles, row[1], "profil");
        ocena.Data = date(row[2]);
        ocena.Opis = row[3];
        ocena.Wydzial = row[4];
        ocena.Hala = row[5];
        ocena.Maszyna = row[6];
        ocena.DataOd = date(row[7]);
        ocena.DataDo = date(row[8]);
        // An assessment may start and end on the same day, but the next one has to fall after its
        // last day.
        if (ocena.DataDo < ocena.DataOd || date(row[9]) <= ocena.DataDo)
            throw Exception("Niepoprawne daty oceny: " + row.join('|'));
        if (!assessments.WriteOcena(ocena))
            throw Exception("Nie można zapisać oceny " + row[3]);
        // Two plan rows for the profile: type 1 holds the last day of this assessment, type 2 the
        // date of the next.
        for (const auto& [type, value] : {std::pair{1, ocena.DataDo}, std::pair{2, date(row[9])}}) {
            TOcenaPlan plan;
            plan.Id_profil = ocena.Id_profil;
            plan.Type = type;
            plan.Value = value;
            if (!plans.WriteOcenyPlan(plan))
                throw Exception("Nie można zapisać planu ocen " + row[1]);
        }
    }
}

// Picks the records of one kind in file order. The field count includes the kind itself, so
// "praca" with its single name has 2. The exact count lets the writers index their rows without
// further checks.
QList<Row> rowsOf(const QList<Row>& rows, const QString& kind, int fields)
{
    QList<Row> chosen;
    for (const Row& row : rows) {
        if (row[0] != kind)
            continue;
        if (row.size() != fields)
            throw Exception(
                QString("Rekord %1 ma %2 pól zamiast %3: %4").arg(kind).arg(row.size()).arg(fields).arg(row.join('|')));
        chosen.append(row);
    }
    return chosen;
}

void writeExample(const QString& path, const Catalogue& catalogue, LimitList& limits)
{
    const QList<Row> rows = readRows(path, 0);
    const QList<Row> firms = rowsOf(rows, "firma", 10);
    if (firms.size() != 1)
        throw Exception("Przykład musi opisywać jedno przedsiębiorstwo");
    Company company;
    // The order follows the references: shares need profiles, works and places; employees need
    // profiles; hazards need works and places; nonconformities need employees and hazards; and the
    // hazards are written once their corrective actions are attached.
    company.id = writeCompany(firms.first());
    writePlaces(rowsOf(rows, "miejsce", 3), company);
    writeWorks(rowsOf(rows, "praca", 2), company);
    writeProfiles(rowsOf(rows, "profil", 7), company);
    writeShares(rowsOf(rows, "udzial", 5), company);
    writeEmployees(rowsOf(rows, "pracownik", 6), company);
    readHazards(rowsOf(rows, "zagrozenie", 8), catalogue, limits, company);
    addNonconformities(rowsOf(rows, "niezgodnosc", 11), company);
    writeHazardsOfPairs(company);
    writeAssessments(rowsOf(rows, "ocena", 10), company);
}

// ---------------------------------------------------------------- the folders

void copyTables(const QString& from, const QString& to, const QStringList& tables)
{
    QDir().mkpath(to);
    for (const QString& table : tables) {
        // QFile::copy does not overwrite, so a table already in the target is an error.
        // writeStarter empties the reference folder beforehand.
        if (!QFile::copy(from + "/" + table, to + "/" + table))
            throw Exception("Nie można skopiować " + table + " do " + to);
    }
}

void writeStarter(const QString& source, const QString& output)
{
    const QString starter = output + "/" + StarterData::FolderName;
    const QString dataDir = starter + "/data_61";
    const QString linksFolder = starter + "/Links";
    const QString reference = output + "/data_61_org";
    // Both folders start empty, so tables and documents of an earlier run cannot mix with the new
    // ones. The Akty folder is not cleared.
    for (const QString& folder : {starter, reference})
        QDir(folder).removeRecursively();
    QDir().mkpath(dataDir);
    QDir().mkpath(linksFolder);
    // The store gets a temporary program folder, removed at the end, and CurrentDir is then turned
    // to the starter's data folder, where the tables are to be written. Declared before the store,
    // the temporary folder outlives it.
    QTemporaryDir program;
    TRiskStore store(program.path());
    store.CurrentDir = dataDir;
    Catalogue catalogue;
    {
        LimitList limits(dataDir + "/NDS.txt");
        // Actions come first because the templates store their ids, and the example last because
        // it looks up both.
        const auto actions = writeActions(readRows(source + "/dzialania.txt", 3), catalogue);
        writeHazards(readRows(source + "/zagrozenia.txt", 10), linksFolder, limits, actions, catalogue);
        writeExample(source + "/przyklad.txt", catalogue, limits);
    }
    // Copying the finished tables, instead of building them again, keeps the ids in the reference
    // equal to those in the starter data.
    copyTables(dataDir, reference, {"Zagr_0.db", "ZagrOpis.db", "ZagrOpisZagr.db"});
    QDir().mkpath(output + "/Akty");
    writeRiskScoreDescription(output + "/Akty/OPIS METODY RS.rtf");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "użycie: make_starter <folder źródeł> <folder wyjściowy>\n");
        return 2;
    }
    // A refusal above arrives here as an exception and gives exit code 1; a wrong argument count
    // gives 2. Output written up to then stays, and the next run clears the two data folders.
    try {
        writeStarter(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_starter: %s\n", error.what());
        return 1;
    }
    return 0;
}
