// Times the pair hazards window choosing one pair of 1000 hazards until its list is filled,
// beside a QTableWidget of as many columns in a plain window of the same frame, filled with that
// pair's rows and their template names read by raw SQLite with prepared statements, in the same
// run. Usage: bench_zpm_pair (no arguments); the company (one profile, one work at one place,
// 1000 hazards) is made in a temporary folder. Prints both times and "ratio zpm_pair X"; the
// goal is at most 2.

#include "bench/support/BenchSupport.h"
#include "tests/support/make_company/CompanyGenerator.h"
#include "components/DrawGridEx.h"
#include "data/MOPPzpProfSession.h"
#include "data/RiskStore.h"
#include "hazards/ZPM.h"

#include "bench/windows/PlainWindow.h"
#include "platform/gui/FormBase.h"

#include <QApplication>
#include <QHash>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// The pair's rows with every column and their template names, read through prepared statements
// on kept connections, shown in a QTableWidget of as many columns as the pair's grid.
long long plainPair(QTableWidget* table, const QString& dir, int firm, int work, int place)
{
    QHash<int, QString> names;
    QList<QStringList> rows;
    const int columns = table->columnCount();
    int templateColumn = -1;
    rawRows(dir + "/Zagr_" + QString::number(firm) + ".db", QStringLiteral("select * from records where Id_pzp = ? and Id_mop = ?"),
            {work, place}, [&](sqlite3_stmt* s) {
                for (int c = 0; templateColumn < 0 && c < sqlite3_column_count(s); ++c)
                    if (QByteArray(sqlite3_column_name(s, c)) == "Id_gzagr")
                        templateColumn = c;
                const int templateId = intAt(s, std::max(0, templateColumn));
                auto found = names.find(templateId);
                if (found == names.end()) {
                    QString name;
                    rawRows(dir + "/Zagr_0.db", QStringLiteral("select Nazwa from records where Id_zagr = ?"), {templateId},
                            [&](sqlite3_stmt* t) { name = textAt(t, 0); });
                    found = names.insert(templateId, name);
                }
                QStringList row{*found};
                for (int c = 1; c < columns && c < sqlite3_column_count(s); ++c)
                    row << textAt(s, c);
                rows.append(row);
            });
    fillTable(table, rows);
    return rows.size();
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    PrintingSink sink;
    installMessageSink(&sink);
    QTemporaryDir folder;
    CompanySizes sizes;
    sizes.profiles = 1;
    sizes.profileWorks = 1;
    sizes.workPlaces = 1;
    sizes.hazards = 1000;
    sizes.employees = 0;
    const GeneratedCompany company = generateCompany(folder.path(), sizes);
    TRiskStore store(folder.path());
    int work = 0;
    int place = 0;
    {
        TMOPPzpProfSession links(company.firmId, true);
        links.Table->First();
        work = links.Table->FieldByName("Id_pzp")->AsInteger();
        place = links.Table->FieldByName("Id_mop")->AsInteger();
    }
    auto* window = new TViewZPM(nullptr, company.firmId);
    window->show();
    QApplication::processEvents();
    window->MopId = place;
    FormBase* plain = plainWindow(nullptr, QStringLiteral("Zagrożenia"));
    QTableWidget* plainTable = addTable(plain, std::max(1, window->SgZagr->ColCount()));
    plain->show();
    QApplication::processEvents();
    long long listed = 0;
    long long rawRows = 0;
    // The two alternate, so that a busy moment of the shared machine falls on both; the fastest of each.
    double ours = 1e300;
    double raw = 1e300;
    for (int i = 0; i < 15; ++i) {
        window->SelectPzp(-1);
        ours = std::min(ours, fastestMs(1, [&] {
            window->SelectPzp(work);
            listed = window->SgZagr->RowCount() - 1;
        }));
        plainTable->setRowCount(0);
        raw = std::min(raw, fastestMs(1, [&] { rawRows = plainPair(plainTable, store.CurrentDir, company.firmId, work, place); }));
    }
    std::printf("pair of %lld hazards listed (%lld rows in the reference): %.1f ms, reference (a QTableWidget filled by raw "
                "SQLite) %.1f ms\n",
                listed, rawRows, ours, raw);
    std::printf("ratio zpm_pair %.2f\n", ours / raw);
    window->close();
    delete plain;
    return 0;
}
