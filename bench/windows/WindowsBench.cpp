// Times the job profiles window made and shown offscreen on a company of 500 profiles until its
// first profile's works and place tree are filled, beside raw SQLite reading the same rows (the
// profiles with their descriptions, that profile's work links and works, the places and the
// first work's place links) in the same run.
// Usage: bench_windows (no arguments); the company is made in a temporary folder, or kept in
// BENCH_DATA/windows and reused. Prints "ratio profiles_open X"; the goal is at most 3. Then
// the windows of WorkWindowsBench.cpp are timed on the large generated company.

#include "bench/make_company/BenchSupport.h"
#include "bench/make_company/CompanyGenerator.h"
#include "bench/windows/WorkWindowsBench.h"
#include "components/DrawGridEx.h"
#include "data/RiskStore.h"
#include "platform/gui/SharedIcons.h"
#include "shell/Main.h"
#include "workplaces/PP.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The rows the window reads when it opens, straight from the table files.
void readRaw(const QString& dir, int profil, int link)
{
    auto over = [&](const QString& table, const std::function<void(sqlite3*)>& read) {
        sqlite3* db = openTable(dir + "/" + table);
        read(db);
        sqlite3_close(db);
    };
    over("Prof_1.db", [](sqlite3* db) { stepAll(db, "select * from records"); });
    over("ProfOpis_1.db", [](sqlite3* db) { stepAll(db, "select * from records"); });
    QList<int> works;
    over("PzpProf_1.db", [&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = ("select Id_pzpprofil, Id_pzp, Udz_pzp from records where Id_profil = " + QString::number(profil)).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            works << sqlite3_column_int(statement, 1);
        sqlite3_finalize(statement);
    });
    over("Pzp_1.db", [&](sqlite3* db) {
        for (int work : works)
            stepAll(db, "select Id_pzp, Opis from records where Id_pzp = " + QString::number(work));
    });
    over("Mop_1.db", [](sqlite3* db) { stepAll(db, "select Id_mop, Id_premop, Poziom, Nazwa, Opis from records"); });
    over("MopPzpProf_1.db", [&](sqlite3* db) {
        stepAll(db, "select * from records where Id_pzpprofil = " + QString::number(link));
    });
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    // As the program's application object does.
    installSharedTitleBarIcons(app);
    PrintingSink sink;
    installMessageSink(&sink);
    QTemporaryDir temporary;
    const QString folder = benchFolder(temporary, "windows");
    if (!QFileInfo::exists(folder + "/data_61/Prof_1.db")) {
        CompanySizes sizes;
        sizes.profiles = 500;
        sizes.hazards = 1;
        QElapsedTimer made;
        made.start();
        const GeneratedCompany company = generateCompany(folder, sizes);
        std::fprintf(stderr, "company of %lld profiles made in %.1f s\n", company.profiles, made.elapsed() / 1000.0);
    }
    TRiskStore store(folder);
    TViewMain main;
    main.LoggedIn = true;
    // Nothing else opens over the main window while the profiles window is timed.
    main.NewInfoShown = true;
    store.AssistantShown = true;
    main.CurrentFirmId = 1;
    main.resize(1200, 800);
    main.show();
    QApplication::processEvents();
    int profil = 0;
    int link = 0;
    // Timed: making and showing the window, which fills its first profile's works and tree;
    // its first paint and its deletion are left out.
    double ours = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto* window = new TViewPP(&main);
        window->show();
        ours = std::min(ours, timer.nsecsElapsed() / 1e6);
        profil = window->Id_profil;
        link = window->Id_pzpprofil;
        QApplication::processEvents();
        delete window;
        QApplication::processEvents();
    }
    if (profil <= 0 || link <= 0)
        std::fprintf(stderr, "the window did not fill its first profile (profile %d, work %d)\n", profil, link);
    const double raw = fastestMs(5, [&] { readRaw(store.CurrentDir, profil, link); });
    std::printf("profiles_open %.1f ms, raw %.1f ms\nratio profiles_open %.2f\n", ours, raw, ours / raw);
    benchWorkWindows(main);
    return 0;
}
