// Times opening the company register of nonconformities on the shown main window until its first
// paint (loading both tables with their descriptions and person names, filling the grid and
// painting it) on the generated company, beside a plain window in the same frame, filling the work
// area as the register does, whose QTableView on a minimal model of as many columns is filled with
// the same rows and the names they show, read by raw SQLite with one prepared join on a connection
// kept open, in the same run. Usage: bench_registers [program folder]. Prints both times and
// "ratio nonconformity_register X" (goal 2); without a folder again on the company of four times
// the hazards, the figure ending in "_4x".

#include "bench/support/BenchMainWindow.h"
#include "bench/support/BenchSupport.h"
#include "components/DrawGridPro.h"
#include "data/RiskStore.h"
#include "registers/RejestrNiezgodnosci.h"
#include "shell/Main.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include "bench/windows/PlainWindow.h"
#include "platform/gui/FormBase.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The entries of both tables with the hazard, place, work, profile and person names the grid
// shows, in one join prepared once on a connection kept open for the company's folder.
class RegisterJoin {
public:
    RegisterJoin(const QString& data, int firm)
    {
        sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const auto attach = [&](const QString& file, const char* name) {
            const QByteArray sql = "ATTACH DATABASE '" + (data + "/" + file).toUtf8() + "' AS " + name;
            if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                std::fprintf(stderr, "reference attach %s: %s\n", qPrintable(file), sqlite3_errmsg(m_db));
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
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "reference query: %s\n", sqlite3_errmsg(m_db));
    }
    ~RegisterJoin()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    RegisterJoin(const RegisterJoin&) = delete;
    RegisterJoin& operator=(const RegisterJoin&) = delete;

    sqlite3_stmt* statement() const { return m_statement; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

QWidget* plainRegister(QWidget* main, int columns, const RegisterJoin& join, long long& shown)
{
    sqlite3_stmt* statement = join.statement();
    FormBase* window = plainWindow(main, QStringLiteral("Rejestr niezgodności"));
    // As large as the register, which fills the work area: as many rows in view.
    window->fillWorkArea();
    QList<QStringList> rows;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList texts;
        for (int col = 0; col < sqlite3_column_count(statement); ++col)
            texts.append(textAt(statement, col));
        rows.append(texts);
    }
    sqlite3_reset(statement);
    fillTable(addTable(window, columns), rows);
    shown = rows.size();
    return window;
}

// The register of the program folder's company and its reference; "at" follows the figure's name.
void benchOn(const QString& folder, const char* at)
{
    TRiskStore store(folder);
    const int firm = 1;
    TViewMain main;
    showMainWindowForTiming(main, store, firm);

    int columns = 1;
    {
        TViewRejestrNiezgodnosci probe(&main);
        columns = std::max(1, probe.DzkorGrid->ColCount());
    }
    int rows = 0;
    long long raw = 0;
    // Prepared after the register's first opening, which makes the shared table when the company
    // has none yet: attached before, the join would read no rows.
    std::unique_ptr<RegisterJoin> join;
    const FirstPaints opened = fastestFirstPaints(
        3,
        [&]() -> QWidget* {
            auto* window = new TViewRejestrNiezgodnosci(&main);
            window->show();
            rows = window->DzkorGrid->RowCount() - 1;
            return window;
        },
        [&] {
            if (!join)
                join = std::make_unique<RegisterJoin>(store.CurrentDir, firm);
            return plainRegister(&main, columns, *join, raw);
        });
    if (raw != rows)
        std::fprintf(stderr, "the reference read %lld rows where the register shows %d\n", raw, rows);
    std::printf(
        "register%s %d rows in %.1f ms, reference (a QTableView on a minimal model filled by raw SQLite) %lld rows "
        "in %.1f ms, each to its first paint\n",
        at, rows, opened.ours, raw, opened.reference);
    std::printf("ratio nonconformity_register%s %.2f\n", at, opened.ratio());
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1) {
        benchOn(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(), "");
        return 0;
    }
    onBothSizes([](const QString& folder, int, const char* at) { benchOn(folder, at); });
    return 0;
}
