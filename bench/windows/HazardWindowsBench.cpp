// Times two hazard windows opened and shown offscreen on the large generated company (45,000
// hazards), each until its first paint, beside a plain window in the same frame (QTableViews on
// a minimal model and a QTreeView on a QStandardItemModel) filled with the rows it shows, read by
// raw SQLite through
// prepared statements on connections kept open, in the same run:
// - the template catalogue in the work area of the shown main window until its list is filled (the
//   templates and the hazard categories), the plain window filling the work area too, its table
//   in the catalogue's four columns (the mark's, the name, the risk level and the way the global
//   risk is counted) sorted by name;
// - as windows of their own, the profile risk estimation with the largest profile chosen, its first work and the first
//   place where that work has hazards: the window loads every hazard occurrence of every profile
//   of the company, so the reference reads them all too (the join of profiles, links and hazards
//   with the columns the aggregate uses, kept in memory), beside the profiles, that profile's
//   works, the places, the template names and the pair's links, and lists the pair's hazards.
// Both again on the company of four times the hazards (BENCH_DATA/company_4x), the figures ending
// in "_4x".
// Usage: bench_hazard_windows (no arguments); the company is made in a temporary folder, or kept
// in BENCH_DATA and reused. Prints both times and "ratio template_catalogue X" and
// "ratio profile_estimation X"; the goal is at most 2 each.

#include "bench/support/BenchMainWindow.h"
#include "bench/support/BenchSupport.h"
#include "components/DrawGridEx.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "hazards/GlobalneZZ.h"
#include "hazards/SzacowanieProfil.h"
#include "shell/Main.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include "bench/windows/PlainWindow.h"
#include "platform/gui/FormBase.h"
#include <QApplication>

#include <QFileInfo>
#include <QHash>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One connection with the named table files attached under their own names.
sqlite3* attach(const QString& dir, const QStringList& tables)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    for (const QString& table : tables)
        if (QFileInfo::exists(dir + "/" + table + ".db"))
            sqlite3_exec(db, ("ATTACH DATABASE '" + dir + "/" + table + ".db' AS " + table).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
    return db;
}

// The connection with the tables attached, kept open between runs as the table layer keeps its
// own, and the rows of sql stepped through a statement kept prepared.
void keptRows(const QString& dir, const QStringList& tables, const QString& sql,
              const std::function<void(sqlite3_stmt*)>& row)
{
    static QHash<QString, sqlite3*> connections;
    static QHash<QString, sqlite3_stmt*> statements;
    const QString key = dir + '|' + tables.join(',');
    sqlite3*& db = connections[key];
    if (!db)
        db = attach(dir, tables);
    sqlite3_stmt*& statement = statements[key + sql];
    if (!statement && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "reference select: %s\n", sqlite3_errmsg(db));
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    if (statement)
        sqlite3_reset(statement);
}

// The level a Risk Score falls in, as the catalogue names it; "" for a template not estimated.
QString riskLevel(sqlite3_stmt* s, const QHash<QByteArray, int>& at)
{
    const auto number = [&](const char* column) {
        const int c = at.value(column, -1);
        return c < 0 || sqlite3_column_type(s, c) == SQLITE_NULL ? -1.0 : sqlite3_column_double(s, c);
    };
    const double consequences = std::max(number("Skutki_ludz"), number("Skutki_mat"));
    const double exposure = number("Ekspozycja");
    const double probability = number("Prawdop");
    if (consequences < 0 || exposure <= 0 || probability <= 0)
        return {};
    const double risk = consequences * exposure * probability * (number("CzynnikExtra") > 0 ? 2 : 1);
    static const std::pair<double, const char*> levels[] = {
        {0, "minimalne"}, {20, "małe"}, {70, "średnie"}, {200, "wysokie"}, {400, "bardzo wysokie"}};
    QString level;
    for (const auto& [from, name] : levels)
        if (risk >= from)
            level = QString::fromUtf8(name);
    return level;
}

QString kindOf(int metoda)
{
    return metoda == 0 ? QStringLiteral("choroba zawodowa")
        : metoda == 1  ? QStringLiteral("uraz, awaria, wypadek")
                       : QStringLiteral("inne zagrożenia");
}

// The catalogue's rows in a plain window: the templates listed by name with the columns the
// catalogue shows (the mark's column, the name, the template's risk level and the way its global
// risk is counted), the categories as a list.
QWidget* plainCatalogue(QWidget* main, const QString& dir, long long& rows)
{
    FormBase* window = plainWindow(main, QStringLiteral("Zagrożenia"));
    // As large as the catalogue, which fills the work area: as many rows in view.
    window->fillWorkArea();
    QList<QStringList> names;
    keptRows(dir, {"Zagr_0"}, "select * from Zagr_0.records where Id_mop = -1", [&](sqlite3_stmt* s) {
        QHash<QByteArray, int> at;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            at.insert(sqlite3_column_name(s, c), c);
        const int metoda = at.value("Metoda", -1);
        names.append({QString(), textAt(s, at.value("Nazwa")), riskLevel(s, at),
                      metoda < 0 ? QString() : kindOf(sqlite3_column_int(s, metoda))});
    });
    std::sort(names.begin(), names.end(),
              [](const QStringList& a, const QStringList& b) { return a.at(1).localeAwareCompare(b.at(1)) < 0; });
    fillTable(addTable(window, 4), names);
    rows = names.size();
    if (QFileInfo::exists(dir + "/KatZagr.db")) {
        QHash<int, QList<int>> members;
        keptRows(dir, {"KatZagrZagr"}, "select * from KatZagrZagr.records", [&](sqlite3_stmt* s) {
            members[intAt(s, 1)].append(intAt(s, 2));
            ++rows;
        });
        auto* model = new QStandardItemModel(window);
        keptRows(dir, {"KatZagr"}, "select * from KatZagr.records", [&](sqlite3_stmt* s) {
            model->appendRow(new QStandardItem(textAt(s, 1)));
            ++rows;
        });
        addTree(window, model);
    }
    window->show();
    return window;
}

// Every hazard occurrence of every profile of the company with the columns its aggregate uses,
// joined as the window joins them.
const char* const allOccurrences =
    "select Zagr.Id_zagr, Zagr.Id_gzagr, Zagr.Id_mop, Zagr.Id_pzp, L.Id_profil, L.Udz_pzp, L.Udz_mop, Zagr.Skutki, "
    "Zagr.Skutki_ludz, Zagr.Skutki_mat, Zagr.Ekspozycja, L.Udz_pzp * L.Udz_mop, Zagr.Prawdop, Zagr.CzynnikExtra, "
    "Zagr.Id_parent, Zagr.Metoda from Prof_1.records as P, MopPzpProf_1.records as L, Zagr_1.records as Zagr "
    "where P.Id_profil = L.Id_profil and +Zagr.Id_mop = L.Id_mop and +Zagr.Id_pzp = L.Id_pzp";

struct Occurrence {
    int zagr, gzagr, mop, pzp, profil, skutki, ludz, mat, extra, parent, metoda;
    double udzPzp, udzMop, ekspZpm, eksp, prawdop;
};

Occurrence occurrenceAt(sqlite3_stmt* s)
{
    auto i = [s](int c) { return sqlite3_column_int(s, c); };
    auto d = [s](int c) { return sqlite3_column_double(s, c); };
    return {i(0), i(1), i(2), i(3), i(4), i(7), i(8), i(9), i(13), i(14), i(15), d(5), d(6), d(10), d(11), d(12)};
}

struct Chosen {
    int profil = 0;
    int work = 0;
    int place = 0;
};

// The estimation's rows in a plain window: the profiles, every occurrence of every profile, the
// chosen profile's works, the places tree and the chosen pair's hazards with their template
// names, shares and local risks.
QWidget* plainEstimation(const QString& dir, const Chosen& chosen, long long& rows)
{
    const QStringList tables{"Prof_1", "MopPzpProf_1", "Zagr_1", "Pzp_1", "Mop_1", "Zagr_0"};
    FormBase* window = plainWindow(nullptr, QStringLiteral("Szacowanie ryzyka"));
    QList<QStringList> profiles;
    keptRows(dir, tables, "select Id_profil, Nazwa, Opis from Prof_1.records",
             [&](sqlite3_stmt* s) { profiles.append({textAt(s, 1)}); });
    fillTable(addTable(window, 1), profiles);
    QHash<int, QString> names;
    keptRows(dir, tables, "select Id_zagr, Nazwa from Zagr_0.records where Id_mop = -1",
             [&](sqlite3_stmt* s) { names.insert(intAt(s, 0), textAt(s, 1)); });
    std::vector<Occurrence> occurrences;
    keptRows(dir, tables, allOccurrences, [&](sqlite3_stmt* s) { occurrences.push_back(occurrenceAt(s)); });
    QList<QStringList> hazards;
    for (const Occurrence& o : occurrences)
        if (o.profil == chosen.profil && o.pzp == chosen.work && o.mop == chosen.place) {
            const double r = o.skutki * o.ekspZpm * o.prawdop * (o.extra > 0 ? 2 : 1);
            hazards.append({names.value(o.gzagr), QString::number(o.eksp, 'f', 4), QString::number(r, 'f', 2)});
        }
    long long pairLinks = 0;
    QList<QStringList> works;
    keptRows(dir, tables,
             "select Id_pzp, Opis from Pzp_1.records where Id_pzp in (select Id_pzp from MopPzpProf_1.records where "
             "Id_profil = "
                 + QString::number(chosen.profil) + ")",
             [&](sqlite3_stmt* s) { works.append({textAt(s, 1)}); });
    fillTable(addTable(window, 1), works);
    auto* places = new QStandardItemModel(window);
    QHash<int, QStandardItem*> byId;
    keptRows(dir, tables, "select Id_mop, Id_premop, Poziom, Nazwa, Opis from Mop_1.records",
             [&](sqlite3_stmt* s) { addPlace(places, byId, s); });
    addTree(window, places);
    keptRows(dir, tables,
             QString("select * from MopPzpProf_1.records where Id_profil = %1 and Id_pzp = %2 and Id_mop = %3")
                 .arg(chosen.profil)
                 .arg(chosen.work)
                 .arg(chosen.place),
             [&](sqlite3_stmt*) { ++pairLinks; });
    fillTable(addTable(window, 3), hazards);
    rows = profiles.size() + qsizetype(occurrences.size()) + works.size() + names.size() + byId.size() + pairLinks;
    window->show();
    return window;
}

// The profile with the most hazards on its pairs (the first of equals).
int largestProfile(const QString& dir)
{
    sqlite3* db = attach(dir, {"MopPzpProf_1", "Zagr_1"});
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db,
        "select L.Id_profil, count(*) as n from MopPzpProf_1.records as L, Zagr_1.records as Z where "
        "Z.Id_mop = L.Id_mop and Z.Id_pzp = L.Id_pzp group by L.Id_profil order by n desc, L.Id_profil limit 1",
        -1, &statement, nullptr);
    const int profil = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return profil;
}

// Each opening to its first paint, ours and the plain reference in turn, the fastest of each. Each
// opening starts without the store's caches, as the first one does, unless told to keep them.
FirstPaints timeWindow(int runs, const std::function<QWidget*()>& open, const std::function<QWidget*()>& reference,
                       bool keepCaches = false)
{
    return fastestFirstPaints(runs, open, reference, [keepCaches] {
        if (!keepCaches)
            RiskStore->FreeCaches();
    });
}

void chooseProfile(TViewSzacowanieProfil& w, Chosen& chosen)
{
    const int row = w.DrawProfil->FindTag(0, chosen.profil);
    if (row > 0) {
        w.DrawProfil->setRow(row);
        w.DrawProfilClick();
    }
    w.DrawPzp->setRow(1);
    w.DrawPzpClick();
    chosen.work = w.CurrentPzp;
    QModelIndex place;
    std::function<void(const QModelIndex&)> seek = [&](const QModelIndex& parent) {
        for (int r = 0; r < w.MopModel->rowCount(parent) && !place.isValid(); ++r) {
            const QModelIndex index = w.MopModel->index(r, 0, parent);
            if (index.data(TViewSzacowanieProfil::NodeImageRole).toInt() == 2)
                place = index;
            seek(index);
        }
    };
    seek(QModelIndex());
    if (place.isValid()) {
        w.ViewMOP->setCurrentIndex(place);
        w.ViewMOPClick(place);
        chosen.place = w.CurrentMop;
    }
}

// Both windows on the company in folder; "at" follows each figure's name. The store in use before
// is the one in use after.
void benchOn(const QString& folder, int firm, const char* at)
{
    TRiskStore* const previous = RiskStore;
    {
        TRiskStore store(folder);
        // The catalogue opens in the work area of the main window, shown, as the program opens it.
        TViewMain main;
        showMainWindowForTiming(main, store, firm);
        int listed = 0;
        auto openCatalogue = [&] {
            auto* w = new TViewGlobalneZZ(&main, nullptr, firm, TViewGlobalneZZ::ModeCatalogue);
            w->show();
            listed = w->SgZagroz->RowCount() - 1;
            return w;
        };
        long long catalogueRows = 0;
        auto plainRows = [&] { return plainCatalogue(&main, store.CurrentDir, catalogueRows); };
        // A quick window: many runs, for its fastest to stand out of the shared machine's noise.
        const FirstPaints catalogue = timeWindow(25, openCatalogue, plainRows);
        const FirstPaints again = timeWindow(25, openCatalogue, plainRows, true);
        std::printf("template_catalogue%s: %d templates, %.1f ms (%.1f ms with the categories kept), reference (a "
                    "QTableView on a minimal model and a QTreeView filled by raw SQLite) %.2f ms (%lld rows), each to "
                    "its first paint\n",
                    at, listed, catalogue.ours, again.ours, catalogue.reference, catalogueRows);
        std::printf("ratio template_catalogue%s %.2f\n", at, catalogue.ratio());
        main.hide();

        Chosen chosen;
        chosen.profil = largestProfile(store.CurrentDir);
        int hazards = 0;
        long long estimationRows = 0;
        const FirstPaints estimation = timeWindow(
            *at ? 5 : 9,
            [&] {
                auto* w = new TViewSzacowanieProfil(nullptr, firm);
                w->show();
                chooseProfile(*w, chosen);
                hazards = w->DrawZagr->RowCount() - 1;
                return w;
            },
            [&] { return plainEstimation(store.CurrentDir, chosen, estimationRows); });
        std::printf(
            "profile_estimation%s: profile %d (work %d, place %d, %d hazards listed), %.1f ms, reference "
            "(three QTableViews on a minimal model and a QTreeView filled by raw SQLite, every occurrence of every "
            "profile read) %.2f ms (%lld rows), each to its first paint\n",
            at, chosen.profil, chosen.work, chosen.place, hazards, estimation.ours, estimation.reference,
            estimationRows);
        std::printf("ratio profile_estimation%s %.2f\n", at, estimation.ratio());
    }
    RiskStore = previous;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    onBothSizes(benchOn);
    return 0;
}
