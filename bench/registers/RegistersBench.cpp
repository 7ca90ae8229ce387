// Times opening the company register of nonconformities (loading both tables with their
// descriptions and person names, and filling the grid) on the generated company, beside a plain
// window in the same frame whose QTableWidget of as many columns is filled with the same rows and
// the names they show, read by raw SQLite with one prepared join on a connection kept open, in the
// same run. Usage: bench_registers [program folder]. Prints both times and
// "ratio nonconformity_register X" (goal 2).

#include "tests/support/make_company/CompanyGenerator.h"
#include "components/DrawGridPro.h"
#include "data/RiskStore.h"
#include "registers/RejestrNiezgodnosci.h"
#include "shell/Main.h"

#include "bench/windows/PlainWindow.h"
#include "platform/gui/FormBase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The entries of both tables with the hazard, place, work, profile and person names the grid shows.
long long plainRegister(QWidget* main, int columns, const QString& data, int firm)
{
    static sqlite3* db = nullptr;
    static sqlite3_stmt* statement = nullptr;
    if (!statement) {
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        const auto attach = [&](const QString& file, const char* name) {
            const QByteArray sql = "ATTACH DATABASE '" + (data + "/" + file).toUtf8() + "' AS " + name;
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        };
        const QString n = QString::number(firm);
        attach("Dzkor_" + n + ".db", "dz");
        attach("Dzkor_0.db", "dz0");
        attach("Zagr_" + n + ".db", "zg");
        attach("Zagr_0.db", "tp");
        attach("Mop_" + n + ".db", "mop");
        attach("Pzp_" + n + ".db", "pzp");
        attach("Prof_" + n + ".db", "prof");
        attach("Pracownik_" + n + ".db", "prac");
        const char* sql =
            "SELECT d.Id_dzkor, d.Id_zagr, d.Id_gzagr, d.Id_profil, d.TypNiezgodnosci, d.Data, d.Doruza1, d.Doruza2, "
            "d.Przyczyna, d.Opis1, d.Opis2, d.Termin, d.Realizacja, d.Weryfikacja, d.Budzet, d.Koszt, "
            "t.Nazwa, m.Nazwa, p.Opis, f.Nazwa, "
            "e1.Imie || ' ' || e1.Nazwisko, e2.Imie || ' ' || e2.Nazwisko, e3.Imie || ' ' || e3.Nazwisko "
            "FROM (SELECT * FROM dz.records UNION ALL SELECT * FROM dz0.records) d "
            "LEFT JOIN zg.records z ON z.Id_zagr = d.Id_zagr "
            "LEFT JOIN tp.records t ON t.Id_zagr = d.Id_gzagr "
            "LEFT JOIN mop.records m ON m.Id_mop = z.Id_mop "
            "LEFT JOIN pzp.records p ON p.Id_pzp = z.Id_pzp "
            "LEFT JOIN prof.records f ON f.Id_profil = d.Id_profil "
            "LEFT JOIN prac.records e1 ON e1.Id_prac = d.Id_osoba1 "
            "LEFT JOIN prac.records e2 ON e2.Id_prac = d.Id_osoba2 "
            "LEFT JOIN prac.records e3 ON e3.Id_prac = d.Id_osoba3";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "reference query: %s\n", sqlite3_errmsg(db));
    }
    FormBase* window = plainWindow(main, QStringLiteral("Rejestr niezgodności"));
    QList<QStringList> rows;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList texts;
        for (int col = 0; col < sqlite3_column_count(statement); ++col)
            texts.append(textAt(statement, col));
        rows.append(texts);
    }
    sqlite3_reset(statement);
    fillTable(addTable(window, columns), rows);
    delete window;
    return rows.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<BenchCompany> generated;
    QString folder = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : QString();
    if (folder.isEmpty()) {
        generated = std::make_unique<BenchCompany>();
        folder = generated->folder();
    }
    TRiskStore store(folder);
    const int firm = 1;
    TViewMain main;
    main.LoggedIn = true;
    main.CurrentFirmId = firm;
    main.resize(1200, 800);

    int rows = 0;
    const double ours = bestOf(3, [&] {
        // The main window stays hidden (its start-up dialogs would wait): the load and the fill
        // that showing the register runs are called as its show runs them.
        auto* window = new TViewRejestrNiezgodnosci(&main);
        window->show();
        window->LoadDzkor();
        window->FillGrid();
        rows = window->DzkorGrid->RowCount() - 1;
        delete window;
    });
    int columns = 1;
    {
        TViewRejestrNiezgodnosci probe(&main);
        columns = std::max(1, probe.DzkorGrid->ColCount());
    }
    long long raw = 0;
    const double reference = bestOf(3, [&] { raw = plainRegister(&main, columns, store.CurrentDir, firm); });
    std::printf("register %d rows in %.1f ms, reference (a QTableWidget filled by raw SQLite) %lld rows in %.1f ms\n", rows,
                ours, raw, reference);
    std::printf("ratio nonconformity_register %.2f\n", ours / reference);
    return 0;
}
