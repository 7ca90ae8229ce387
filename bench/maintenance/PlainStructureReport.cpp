/*
 * Reads the SQLite table files directly and lays the report out as one string, which is encoded as
 * Windows-1250 and saved at the end. The shared template and action catalogues are loaded first,
 * then each company row drives its own block. Within a block the places are read and printed
 * before the other tables, because the place names used under the profiles are copied from them.
 * Works, links, hazards and action texts then go into hash maps keyed by id or by two ids packed
 * together, and the profile rows are walked last, looking everything up there. A table file that
 * is missing leaves its part of the report empty.
 */
#include "bench/maintenance/PlainStructureReport.h"

#include "bench/support/BenchSupport.h"
#include "data/MaintenanceReport.h"
#include "data/Nds.h"
#include "data/PolskaNorma.h"
#include "data/RiskDataPN.h"
#include "data/RiskScoreScale.h"
#include "platform/system/DateTime.h"
#include "platform/system/NumberFormat.h"
#include "platform/system/TextFile.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

const QString Dashes(75, '-');

// Passing the byte count keeps text with embedded zero characters whole; a NULL column has no
// pointer and zero bytes, so it becomes an empty string.
QString textAt(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Reals may be kept as their eight bytes.
double realAt(sqlite3_stmt* statement, int column)
{
    // Integers and NULL also take this way: SQLite converts them, NULL to 0.
    if (sqlite3_column_type(statement, column) != SQLITE_BLOB)
        return sqlite3_column_double(statement, column);
    double value = 0;
    // A blob of another length than eight bytes gives 0. The bytes are copied rather than cast
    // because SQLite promises no alignment for a blob's address.
    if (sqlite3_column_bytes(statement, column) == sizeof value)
        std::memcpy(&value, sqlite3_column_blob(statement, column), sizeof value);
    return value;
}

// Every row of the select on the table file, in stored order; false when the file does not open.
bool forEachRow(const QString& path, const char* columns, const std::function<void(sqlite3_stmt*)>& row)
{
    if (!QFile::exists(path))
        return false;
    sqlite3* db = openTable(path);
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = QByteArray("select ") + columns + " from records";
    // A failed prepare, for example on a missing column, also returns false without calling row.
    // The callers here drop the result, so they see it only as an absence of rows.
    const bool opened = sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK;
    while (opened && sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    // The statement must go before the connection, since sqlite3_close refuses while one is still
    // open; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return opened;
}

// Packs two ids into one hash key, a in the upper 32 bits and b in the lower: pair(2, 5) is 2 *
// 4294967296 + 5 = 8589934597. The order matters, so pair(5, 2) is another key.
qint64 pair(int a, int b)
{
    // Without the unsigned cast a negative b would be sign-extended and overwrite the bits of a.
    return (qint64(a) << 32) | quint32(b);
}

// Takes a fraction, not a percentage: 0.2 is printed as 20 with two decimals.
QString percent(double share)
{
    return formatFloat(QStringLiteral("0.00"), share * 100) + QLatin1Char('%');
}

QString exposureWords(double e)
{
    if (e < 0)
        return QStringLiteral("-");
    // The steps must stay in descending order because the first one reached wins: 2.0 misses 10, 6
    // and 3 and stops at 2. Values from 0 up to but not including 1 fall through to the last
    // wording.
    const struct {
        double from;
        const char* words;
    } steps[] = {{10, "stała - 80%"},
                 {6, "częsta(codziennie) - 20 do 80%"},
                 {3, "sporadyczna(raz na tydzień) - 5 do 20%"},
                 {2, "okazjonalna(raz na miesiąc) - 2,5 do 5%"},
                 {1, "minimalna(kilka razy rocznie) - 0,5 do 2,5%"}};
    for (const auto& step : steps)
        if (e >= step.from)
            return QString::fromUtf8(step.words);
    return QStringLiteral("znikoma(raz do roku) - 0 do 0,5%");
}

QString consequenceWords(int score, bool people)
{
    // Only -1 counts as not assessed here; other scores go to the scale, whose step carries one
    // wording for people and one for money.
    if (score == -1)
        return QStringLiteral("-");
    const RiskScoreScale::ConsequenceStep step = RiskScoreScale::consequenceOf(score);
    return QString::fromUtf8(people ? step.people : step.money);
}

// One hazard row, filled by position in readCompany, so reordering the members means reordering
// that list too. probabilityPN and severityPN have two readings: numbers compared with limits, or
// levels to be put into words; writeNorm chooses by the flags in ids.
struct Hazard {
    int id, templateId, work, place, people, material;
    double exposure, probability, probabilityPN, severityPN, max1, max2;
    TIdsPN ids;
    QString description;
};

// A negative parent marks a root; otherwise it is the id of the place above.
struct Place {
    int id, parent;
    QString name, description;
};

// The catalogue maps serve the whole run, while the company containers are emptied and refilled
// for each company. build() is meant for one call per object, as m_text is only ever appended to.
class PlainReport {
public:
    // limits is kept as a bare pointer, so the list must outlive the report; null is allowed and
    // leaves out the limit entries.
    PlainReport(const QString& dataDir, const TSetNds* limits) : m_dir(dataDir + '/'), m_limits(limits) {}

    QString build()
    {
        line(QStringLiteral("Raport stanu danych"));
        line(reportTimeLine());
        line({});
        line(Dashes);
        readCatalogues();
        // company() reads these columns by number: 1 to 15 match its labels in order, then 16 is
        // Haslo, 17 Branza and 18 Poziom. A column inserted in the middle would shift them all.
        forEachRow(m_dir + "Firma.db",
                   "Id_firm, Nazwa, Opis, Ulica, Nr_domu, Nr_lokalu, Kod, City, Tel, Fax, Nip, Email, Www, "
                   "Uzytkownik, Imie, Nazwisko, Haslo, Branza, Poziom",
                   [this](sqlite3_stmt* row) { company(row); });
        return m_text;
    }

private:
    void line(const QString& text) { m_text.append(text).append(QLatin1String("\r\n")); }

    void readCatalogues()
    {
        forEachRow(m_dir + "Zagr_0.db", "Id_zagr, Nazwa",
                   [this](sqlite3_stmt* row) { m_templates.insert(sqlite3_column_int(row, 0), textAt(row, 1)); });
        forEachRow(m_dir + "Dor_0.db", "Id_dor, Opis",
                   [this](sqlite3_stmt* row) { m_actions.insert(sqlite3_column_int(row, 0), textAt(row, 1)); });
    }

    void company(sqlite3_stmt* row)
    {
        static const char* const labels[] = {
            "Nazwa firmy: ", "Opis: ", "Ulica: ", "Nr_domu: ", "Nr_lokalu: ",  "Kod: ",  "City: ",    "Tel: ",
            "Fax: ",         "Nip: ",  "Email: ", "Www: ",     "Uzytkownik: ", "Imie: ", "Nazwisko: "};
        for (int c = 0; c < 15; ++c)
            line(QLatin1String(labels[c]) + textAt(row, c + 1));
        // Only the length of the stored value is looked at, and the mask has the same eight stars
        // whatever that length is.
        line(QStringLiteral("Haslo: ") + (sqlite3_column_bytes(row, 16) > 0 ? QStringLiteral("********") : QString()));
        // NULL is tested separately because sqlite3_column_int would turn it into 0, and a stored
        // 0 must still be printed.
        const bool noBranch = sqlite3_column_type(row, 17) == SQLITE_NULL;
        line(QStringLiteral("Branza: ") + (noBranch ? QString() : QString::number(sqlite3_column_int(row, 17))));
        const bool noLevel = sqlite3_column_type(row, 18) == SQLITE_NULL;
        line(QStringLiteral("Poziom: ") + (noLevel ? QString() : floatToText(realAt(row, 18))));
        const QString firm = QString::number(sqlite3_column_int(row, 0));
        line({});
        line(Dashes);
        line(QStringLiteral("Miejsca i obszary przedsiębiorstwa"));
        placeTree(firm);
        line(Dashes);
        line({});
        line({});
        // Has to follow placeTree, which fills m_places for this company, and precede the
        // profiles, which only look things up.
        readCompany(firm);
        forEachRow(m_dir + "Prof_" + firm + ".db", "Id_profil, Nazwa, Opis, Data, Wymagania",
                   [this](sqlite3_stmt* profile) { writeProfile(profile); });
        for (int i = 0; i < 4; ++i)
            line({});
    }

    void placeTree(const QString& firm)
    {
        m_places.clear();
        m_children.clear();
        forEachRow(m_dir + "Mop_" + firm + ".db", "Id_mop, Id_premop, Nazwa, Opis", [this](sqlite3_stmt* row) {
            m_places.push_back(
                {sqlite3_column_int(row, 0), sqlite3_column_int(row, 1), textAt(row, 2), textAt(row, 3)});
            // Children are kept as positions in m_places, since references would break when the
            // vector grows. Appending keeps siblings in stored order.
            m_children[m_places.back().parent].append(int(m_places.size()) - 1);
        });
        // Only roots are started here; the rest is reached through m_children. With root 1, place
        // 2 under 1 and place 3 under 2, place 2 gets one tab and place 3 two.
        for (const Place& place : m_places) {
            if (place.parent >= 0)
                continue;
            line(QStringLiteral("Miejsce :") + place.name);
            line(QStringLiteral("Opis    :") + place.description);
            placeLevel(QStringLiteral("\t"), place.id);
        }
    }

    void placeLevel(const QString& indent, int parent)
    {
        // A place without children gives an empty list, which ends the recursion.
        for (int index : m_children.value(parent)) {
            const Place& place = m_places[std::size_t(index)];
            line(indent + QStringLiteral("Miejsce :") + place.name);
            line(indent + QStringLiteral("Opis    :") + place.description);
            placeLevel(indent + QLatin1Char('\t'), place.id);
        }
    }

    void readCompany(const QString& firm)
    {
        // Different companies' files may use the same ids, and the lists below are appended to, so
        // anything left over would mix with this company's rows. Clearing also covers a table file
        // that is absent.
        m_works.clear();
        m_workLinks.clear();
        m_placeLinks.clear();
        m_hazards.clear();
        m_hazardsAt.clear();
        m_actionTexts.clear();
        m_placeNames.clear();
        for (const Place& place : m_places)
            m_placeNames.insert(place.id, place.name);
        forEachRow(m_dir + "Pzp_" + firm + ".db", "Id_pzp, Opis",
                   [this](sqlite3_stmt* row) { m_works.insert(sqlite3_column_int(row, 0), textAt(row, 1)); });
        forEachRow(m_dir + "PzpProf_" + firm + ".db", "Id_profil, Id_pzp, Udz_pzp", [this](sqlite3_stmt* row) {
            m_workLinks[sqlite3_column_int(row, 0)].append({sqlite3_column_int(row, 1), realAt(row, 2)});
        });
        forEachRow(m_dir + "MopPzpProf_" + firm + ".db", "Id_profil, Id_pzp, Id_mop, Udz_mop",
                   [this](sqlite3_stmt* row) {
                       // Keyed by profile and work together, because the same work can be spread
                       // over other places in another profile.
                       m_placeLinks[pair(sqlite3_column_int(row, 0), sqlite3_column_int(row, 1))].append(
                           {sqlite3_column_int(row, 2), realAt(row, 3)});
                   });
        forEachRow(m_dir + "DorZagr_" + firm + ".db", "Id_dor, Id_zagr", [this](sqlite3_stmt* row) {
            const auto action = m_actions.constFind(sqlite3_column_int(row, 0));
            // Links to an action absent from the catalogue are skipped, so m_actions must already
            // be loaded.
            if (action == m_actions.constEnd())
                return;
            QString& text = m_actionTexts[sqlite3_column_int(row, 1)];
            // The break goes between actions and not after the last, as line() adds the final one.
            // The tabs are repeated because line() indents nothing itself.
            text += (text.isEmpty() ? QStringLiteral("\t\t\t\t\t") : QStringLiteral("\r\n\t\t\t\t\t")) + *action;
        });
        forEachRow(
            m_dir + "Zagr_" + firm + ".db",
            "Id_zagr, Id_gzagr, Id_pzp, Id_mop, Opis, Skutki_ludz, Skutki_mat, Ekspozycja, Prawdop, IdsPN, "
            "Prawdop1PN, Skutki1PN, NDS_Max1PN, NDS_Max2PN",
            [this](sqlite3_stmt* row) {
                // The values follow the member order of Hazard, not the column order: IdsPN (9)
                // and Opis (4) come last.
                m_hazards.push_back({sqlite3_column_int(row, 0), sqlite3_column_int(row, 1), sqlite3_column_int(row, 2),
                                     sqlite3_column_int(row, 3), sqlite3_column_int(row, 5), sqlite3_column_int(row, 6),
                                     realAt(row, 7), realAt(row, 8), realAt(row, 10), realAt(row, 11), realAt(row, 12),
                                     realAt(row, 13), TIdsPN::FromDouble(realAt(row, 9)), textAt(row, 4)});
                // The key holds no profile, so one hazard is printed under each profile that has
                // this work at this place.
                m_hazardsAt[pair(m_hazards.back().work, m_hazards.back().place)].append(int(m_hazards.size()) - 1);
            });
    }

    void writeProfile(sqlite3_stmt* row)
    {
        line(QStringLiteral("\tProfil      : ") + textAt(row, 1));
        line(QStringLiteral("\tOpis        : ") + textAt(row, 2));
        const double printed = realAt(row, 3);
        // A date of zero or below, which includes NULL, is printed as a dash.
        line(printed > 0 ? QStringLiteral("\tData wydruku: ") + formatDateTime(QStringLiteral("yyyy-mm-dd"), printed)
                         : QStringLiteral("\tData wydruku: -"));
        line(QStringLiteral("\tWymagania   : ") + textAt(row, 4));
        const int profile = sqlite3_column_int(row, 0);
        // Nests works, their places and the hazards found there, each in stored order. An id
        // without a name loses only its name line; the share and everything below it are still
        // printed.
        for (const auto& [work, share] : m_workLinks.value(profile)) {
            const auto text = m_works.constFind(work);
            if (text != m_works.constEnd())
                line(QStringLiteral("\t\tPrace i zadania: ") + *text);
            line(QStringLiteral("\t\tUdział pracy   : ") + percent(share));
            for (const auto& [place, placeShare] : m_placeLinks.value(pair(profile, work))) {
                const auto name = m_placeNames.constFind(place);
                if (name != m_placeNames.constEnd())
                    line(QStringLiteral("\t\t\tMiejsce       : ") + *name);
                line(QStringLiteral("\t\t\tUdział miejsca: ") + percent(placeShare));
                for (int index : m_hazardsAt.value(pair(work, place)))
                    writeHazard(m_hazards[std::size_t(index)]);
            }
        }
        line(QLatin1Char('\t') + Dashes);
    }

    void writeHazard(const Hazard& hazard)
    {
        // A template id missing from the catalogue shows a question mark, so the hazard itself is
        // never dropped.
        line(QStringLiteral("\t\t\t\tZagrożenie: ") + m_templates.value(hazard.templateId, QStringLiteral("?")));
        line(QStringLiteral("\t\t\t\tMetoda RiskScore "));
        line(QStringLiteral("\t\t\t\t  Skutki ludzkie: ") + consequenceWords(hazard.people, true));
        line(QStringLiteral("\t\t\t\t  Skutki materialne: ") + consequenceWords(hazard.material, false));
        line(QStringLiteral("\t\t\t\t  Ekspozycja: ") + exposureWords(hazard.exposure));
        line(QStringLiteral("\t\t\t\t  Prawdopodobieństwo: ")
             + QString::fromUtf8(RiskScoreScale::probabilityOf(hazard.probability).word));
        line(QStringLiteral("\t\t\t\tMetoda PN-N-18002"));
        writeNorm(hazard);
        line(QStringLiteral("\t\t\t\tOgraniczenie ryzyka: "));
        const auto actions = m_actionTexts.constFind(hazard.id);
        if (actions != m_actionTexts.constEnd())
            line(*actions);
        line(QStringLiteral("\t\t\t\tCharakterystyka :") + hazard.description);
        line(QStringLiteral("\t\t\t\t"));
    }

    // Prints nothing for a null entry. Each text of an entry may be null on its own and is then
    // left out.
    void writeLimit(const char* variant, const TNds* entry, double maximum)
    {
        if (!entry)
            return;
        QString text;
        if (entry->Nazwa)
            text += QStringLiteral(" Nazwa - ") + *entry->Nazwa;
        if (entry->Opis)
            text += QStringLiteral(", Opis - ") + *entry->Opis;
        if (entry->Jednostka)
            text += QStringLiteral(", Jednostka - ") + *entry->Jednostka;
        // The variant is filled in before the entry's text is joined on, so a percent sign in a
        // name or unit cannot be taken for a placeholder.
        line(QStringLiteral("\t\t\t\t  NDS/NDN wariant %1: ").arg(QLatin1String(variant)) + text);
        line(QStringLiteral("\t\t\t\t  Wartość maksymalna wzorcowa %1: ").arg(QLatin1String(variant))
             + formatFloat(QStringLiteral("0.#####"), maximum));
    }

    void writeNorm(const Hazard& hazard)
    {
        const uint16_t bits = hazard.ids.FlagiMetody;
        // Limits are used only when bit 1 is clear and bit 2 or 4 is set: flags 2, 4 and 6 come
        // here, while 0, 1 and 3 go to the severity wording below.
        if (!(bits & 1) && (bits & 6)) {
            line(QStringLiteral("\t\t\t\tSzacowanie ryzyka: wg. NDS/NDN"));
            line(QStringLiteral("\t\t\t\t  Wartość dopuszczalna:")
                 + formatFloat(QStringLiteral("0.#####"), hazard.probabilityPN));
            line(QStringLiteral("\t\t\t\t  Wartość maksymalna:")
                 + formatFloat(QStringLiteral("0.#####"), hazard.severityPN));
            writeLimit("1", m_limits ? m_limits->FindActive(hazard.ids.IdWsk1) : nullptr, hazard.max1);
            writeLimit("2", m_limits ? m_limits->FindActive(hazard.ids.IdWsk2) : nullptr, hazard.max2);
            return;
        }
        const int shortMode = 0;
        // Here the two reals hold levels; the cast drops any fraction, so 2.9 counts as 2.
        const int probability = int(hazard.probabilityPN);
        const int severity = int(hazard.severityPN);
        QString probabilityText, severityText;
        m_norm.GetPrawdopText(&probability, &shortMode, probabilityText);
        m_norm.GetNastepText(&severity, &shortMode, severityText);
        line(QStringLiteral("\t\t\t\tSzacowanie ryzyka: wg. ciężkości następstw"));
        line(QStringLiteral("\t\t\t\t  Prawdopodobieństwo:") + probabilityText);
        line(QStringLiteral("\t\t\t\t  Ciężkość następstw:") + severityText);
    }

    // id is a work in m_workLinks and a place in m_placeLinks; share is a fraction of one.
    struct Link {
        int id;
        double share;
    };

    // Ends with a slash, so file names are appended directly.
    QString m_dir;
    const TSetNds* m_limits = nullptr;
    const TRiskDataPN m_norm;
    QString m_text;
    // m_actionTexts is keyed by hazard id and holds the finished, indented lines; the others map
    // an id to its plain text.
    QHash<int, QString> m_templates, m_actions, m_works, m_placeNames, m_actionTexts;
    std::vector<Place> m_places;
    QHash<int, QList<int>> m_children;
    QHash<int, QList<Link>> m_workLinks;
    QHash<qint64, QList<Link>> m_placeLinks;
    std::vector<Hazard> m_hazards;
    // Positions in m_hazards, by pair(work, place).
    QHash<qint64, QList<int>> m_hazardsAt;
};

} // namespace

void writePlainStructureReport(const QString& dataDir, const TSetNds* limits, const QString& path)
{
    const QString text = PlainReport(dataDir, limits).build();
    // QSaveFile writes beside the target and replaces it only on commit, so a failed open or write
    // leaves an earlier report as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(toWindows1250(text));
        file.commit();
    }
}
