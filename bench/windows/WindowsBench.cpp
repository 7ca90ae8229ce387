// Times the job profiles window opened offscreen on the shown main window, on a company of 500
// profiles and on one of 2,000 (the figure ending in "_4x"), until its first paint with its first
// profile's works and place tree filled (best of 20 openings), beside a plain window in the same
// MDI frame, filling the work area as the profiles window does: two QTableViews on a minimal
// model (the profiles, that profile's works) and a QTreeView on a QStandardItemModel (the places,
// marked with the first work's place shares), filled with the same rows read by raw SQLite with
// prepared statements, in the same run.
// Usage: bench_windows (no arguments); the companies are made in temporary folders, or kept in
// BENCH_DATA/windows and BENCH_DATA/windows_4x and reused. Prints both times and "ratio
// profiles_open X"; the goal is at most 2. Then the windows of WorkWindowsBench.cpp are timed on
// the large generated company and on the one of four times the hazards.

#include "bench/support/BenchMainWindow.h"
#include "bench/support/BenchSupport.h"
#include "bench/windows/PlainWindow.h"
#include "bench/windows/WorkWindowsBench.h"
#include "components/DrawGridEx.h"
#include "data/RiskStore.h"
#include "platform/gui/SharedIcons.h"
#include "shell/Main.h"
#include "tests/support/make_company/CompanyGenerator.h"
#include "workplaces/PP.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The profiles window's rows in a plain window: the profiles with their descriptions, the first
// profile's works, the places tree with the first work's shares written into its nodes.
QWidget* plainProfiles(QWidget* main, const QString& dir, int& profil, int& link)
{
    FormBase* window = plainWindow(main, QStringLiteral("Profile pracy lub stanowiska"));
    // As large as the profiles window, which fills the work area: as many rows in view.
    window->fillWorkArea();
    const RawTable profiles = readRawTable(dir + "/Prof_1.db");
    const RawTable descriptions = readRawTable(dir + "/ProfOpis_1.db");
    const auto described = descriptions.groupedBy("Id_profil");
    QList<QStringList> names;
    for (const QStringList& profile : profiles.rows)
        names.append({profile.at(profiles.column("Nazwa")), QString::number(described.value(profile.at(0)).size())});
    fillTable(addTable(window, 2), names);
    profil = profiles.rows.isEmpty() ? 0 : profiles.rows.first().at(profiles.column("Id_profil")).toInt();
    QList<QStringList> works;
    link = 0;
    rawRows(dir + "/PzpProf_1.db",
            QStringLiteral("select Id_pzpprofil, Id_pzp, Udz_pzp from records where Id_profil = ?"), {profil},
            [&](sqlite3_stmt* s) {
                if (link == 0)
                    link = intAt(s, 0);
                QString name;
                rawRows(dir + "/Pzp_1.db", QStringLiteral("select Opis from records where Id_pzp = ?"), {intAt(s, 1)},
                        [&](sqlite3_stmt* w) { name = textAt(w, 0); });
                works.append({name, textAt(s, 2)});
            });
    fillTable(addTable(window, 2), works);
    QHash<int, double> shares;
    rawRows(dir + "/MopPzpProf_1.db", QStringLiteral("select Id_mop, Udz_mop from records where Id_pzpprofil = ?"),
            {link}, [&](sqlite3_stmt* s) { shares.insert(intAt(s, 0), sqlite3_column_double(s, 1)); });
    auto* model = new QStandardItemModel(window);
    QHash<int, QStandardItem*> byId;
    rawRows(dir + "/Mop_1.db", QStringLiteral("select Id_mop, Id_premop, Poziom, Nazwa, Opis from records"), {},
            [&](sqlite3_stmt* s) {
                QStandardItem* parent = intAt(s, 2) != 0 ? byId.value(intAt(s, 1)) : nullptr;
                if (intAt(s, 2) != 0 && !parent)
                    return;
                const double share = shares.value(intAt(s, 0));
                auto* item = new QStandardItem(share > 0 ? textAt(s, 3) + QStringLiteral(" (%1%)").arg(share * 100)
                                                         : textAt(s, 3));
                item->setData(textAt(s, 4), Qt::ToolTipRole);
                if (parent)
                    parent->appendRow(item);
                else
                    model->appendRow(item);
                byId.insert(intAt(s, 0), item);
            });
    addTree(window, model)->expand(model->index(0, 0));
    return window;
}

// The company of that many profiles kept in BENCH_DATA/name, made when missing.
QString profilesCompany(const QTemporaryDir& temporary, const char* name, int profileCount)
{
    const QString folder = benchFolder(temporary, name);
    if (!QFileInfo::exists(folder + "/data_61/Prof_1.db")) {
        CompanySizes sizes;
        sizes.profiles = profileCount;
        sizes.hazards = 1;
        QElapsedTimer made;
        made.start();
        const GeneratedCompany company = generateCompany(folder, sizes);
        std::fprintf(stderr, "company of %lld profiles made in %.1f s\n", company.profiles, made.elapsed() / 1000.0);
    }
    return folder;
}

// The profiles window on the company in folder; "at" follows the figure's name. The store in use
// before is the one in use after.
void benchProfiles(TViewMain& main, const QString& folder, const char* at)
{
    TRiskStore* const previous = RiskStore;
    {
        TRiskStore store(folder);
        store.AssistantShown = true;
        auto* probe = new TViewPP(&main);
        probe->show();
        const int profil = probe->Id_profil;
        const int link = probe->Id_pzpprofil;
        QApplication::processEvents();
        delete probe;
        int plainProfil = 0;
        int plainLink = 0;
        const FirstPaints opened = fastestFirstPaints(
            20, [&] { return new TViewPP(&main); },
            [&] { return plainProfiles(&main, store.CurrentDir, plainProfil, plainLink); });
        if (profil <= 0 || link <= 0 || profil != plainProfil)
            std::fprintf(stderr, "the windows did not fill the same first profile (profile %d / %d, work %d / %d)\n",
                         profil, plainProfil, link, plainLink);
        std::printf("profiles_open%s %.1f ms, reference (two QTableViews on a minimal model and a QTreeView on a "
                    "QStandardItemModel) %.1f ms, each to its first paint\n"
                    "ratio profiles_open%s %.2f\n",
                    at, opened.ours, opened.reference, at, opened.ratio());
    }
    RiskStore = previous;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    // As the program's application object does.
    installSharedTitleBarIcons(app);
    const QTemporaryDir temporary;
    const QTemporaryDir temporary4x;
    const QString folder = profilesCompany(temporary, "windows", 500);
    const QString folder4x = profilesCompany(temporary4x, "windows_4x", 2000);
    TRiskStore store(folder);
    TViewMain main;
    showMainWindowForTiming(main, store, 1);
    // At four times the profiles too, so that growth faster than the data shows.
    benchProfiles(main, folder, "");
    benchProfiles(main, folder4x, "_4x");
    benchWorkWindows(main);
    return 0;
}
