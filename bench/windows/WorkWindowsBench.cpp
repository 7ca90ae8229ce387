// Times, on the large generated company, the company choice, the places tree and the
// measurement register made and shown offscreen until they are filled, each beside raw SQLite
// reading the rows that window reads in the same run. Prints "ratio <window> X"; the goal is
// at most 3 for each.

#include "bench/windows/WorkWindowsBench.h"

#include "bench/make_company/BenchSupport.h"
#include "bench/make_company/CompanyGenerator.h"
#include "companies/WyborFirmy.h"
#include "data/FirmSession.h"
#include "data/RiskStore.h"
#include "platform/gui/FormBase.h"
#include "platform/gui/MainWindowLink.h"
#include "registers/ViewRejestr.h"
#include "shell/Main.h"
#include "workplaces/MOP.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int runs = 20;

// Best of runs: making and showing the window, which fills it; its first paint and its
// deletion are left out.
double fastestShown(const std::function<QWidget*()>& make)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QWidget* window = make();
        window->show();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
        QApplication::processEvents();
        delete window;
        QApplication::processEvents();
    }
    return fastest;
}

// Every row and column of each table file of dir, as a reader of the rows would take them.
void readTables(const QString& dir, const QStringList& tables)
{
    for (const QString& table : tables) {
        sqlite3* db = openTable(dir + "/" + table);
        stepAll(db, "select * from records");
        sqlite3_close(db);
    }
}

void report(const char* window, double ours, double raw)
{
    std::printf("%s %.2f ms, raw %.2f ms\nratio %s %.2f\n", window, ours, raw, window, ours / raw);
}

void benchOn(TViewMain& main, const TRiskStore& store, int firmId)
{
    if (!QFileInfo::exists(store.DataDir + "/Rejestr_" + QString::number(firmId) + ".db"))
        addMeasurementRegister(firmId, CompanySizes{}.registers);
    const QString dir = store.CurrentDir;
    const int before = main.CurrentFirmId;

    // What every window below pays before it reads a row: its frame over the main window, the
    // main window's command lock within that, and a table session opened.
    const double empty = fastestShown([&] { return new FormBase(&main, FormKind::MdiChild); });
    const double lock = fastestMs(runs, [] { EnableMainCommands(false); }, [] { EnableMainCommands(true); });
    EnableMainCommands(true);
    const double session = fastestMs(runs, [] { TFirmSession firms(true); });
    std::printf("an empty work window %.2f ms (the command lock taken %.2f ms), a table session opened %.2f ms\n",
                empty, lock, session);

    // After login no company is chosen yet.
    main.CurrentFirmId = -1;
    const double choice = fastestShown([&] { return new TViewWyborFirmy(&main); });
    report("company_choice", choice, fastestMs(runs, [&] { readTables(dir, {"Firma.db"}); }));

    main.CurrentFirmId = firmId;
    const QString firm = QString::number(firmId);
    const double tree = fastestShown([&] { return new TViewMOP(&main); });
    report("places_tree", tree, fastestMs(runs, [&] { readTables(dir, {"Mop_" + firm + ".db"}); }));

    const double register_ = fastestShown([&] { return new TView_Rejestr(&main); });
    const QStringList registerTables = {"Prof_" + firm + ".db",      "ProfOpis_" + firm + ".db",
                                        "Rejestr_" + firm + ".db",   "Zatrudnienie_" + firm + ".db",
                                        "ZatrudRok_" + firm + ".db", "Karta_" + firm + ".db",
                                        "Pomiar_" + firm + ".db"};
    report("measurement_register", register_, fastestMs(runs, [&] { readTables(dir, registerTables); }));
    main.CurrentFirmId = before;
}

} // namespace

void benchWorkWindows(TViewMain& main)
{
    TRiskStore* const previous = RiskStore;
    {
        BenchCompany company;
        TRiskStore store(company.folder());
        store.AssistantShown = true;
        benchOn(main, store, company.firmId());
    }
    RiskStore = previous;
}
