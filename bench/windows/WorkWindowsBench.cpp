// Times, on the large generated company, the company choice (of 200 companies), the places tree
// and the measurement register, and again on the company of four times the hazards with 800
// companies to choose from (the figures ending in "_4x"), opened offscreen on the shown main
// window until their first paint, each beside a plain Qt window in the same MDI frame (a
// QTableView on a minimal model, or a QTreeView on a QStandardItemModel) filled with the same rows
// read by raw SQLite with prepared statements, in the same run. Prints each window's time beside
// its reference's and "ratio <window> X"; the goal is at most 2 for each.

#include "bench/windows/WorkWindowsBench.h"

#include "bench/support/BenchSupport.h"
#include "bench/windows/PlainWindow.h"
#include "companies/WyborFirmy.h"
#include "data/FirmSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "platform/db/Table.h"
#include "platform/gui/FormBase.h"
#include "platform/gui/MainWindowLink.h"
#include "registers/ViewRejestr.h"
#include "shell/Main.h"
#include "tests/support/make_company/CompanyGenerator.h"
#include "workplaces/MOP.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int runs = 20;

// "at" follows the window's name.
void report(const char* window, const char* at, const FirstPaints& times, const QString& what)
{
    std::printf("%s%s %.2f ms, reference (%s) %.2f ms, each to its first paint\nratio %s%s %.2f\n", window, at,
                times.ours, qPrintable(what), times.reference, window, at, times.ratio());
}

QWidget* plainCompanyChoice(QWidget* main, const QString& dir)
{
    FormBase* window = plainWindow(main, QStringLiteral("Wybór przedsiębiorstwa"));
    QList<QStringList> rows;
    rawRows(dir + "/Firma.db", QStringLiteral("select Id_firm, Nazwa, Branza, Poziom from records"), {},
            [&](sqlite3_stmt* s) { rows.append({textAt(s, 1)}); });
    fillTable(addTable(window, 1), rows);
    return window;
}

QWidget* plainPlacesTree(QWidget* main, const QString& dir, const QString& firm)
{
    FormBase* window = plainWindow(main, QStringLiteral("Miejsca i obszary pracy"));
    auto* model = new QStandardItemModel(window);
    QHash<int, QStandardItem*> byId;
    rawRows(dir + "/Mop_" + firm + ".db", QStringLiteral("select Id_mop, Id_premop, Poziom, Nazwa, Opis from records"),
            {}, [&](sqlite3_stmt* s) {
                QStandardItem* parent = intAt(s, 2) != 0 ? byId.value(intAt(s, 1)) : nullptr;
                if (intAt(s, 2) != 0 && !parent)
                    return;
                auto* item = new QStandardItem(textAt(s, 3));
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

// The whole register read, its lower tables grouped by their parents, the profiles listed and
// the first profile's entries shown.
QWidget* plainRegister(QWidget* main, const QString& dir, const QString& firm)
{
    FormBase* window = plainWindow(main, QStringLiteral("Rejestr wyników badań i pomiarów"));
    const RawTable profiles = readRawTable(dir + "/Prof_" + firm + ".db");
    const RawTable descriptions = readRawTable(dir + "/ProfOpis_" + firm + ".db");
    const RawTable entries = readRawTable(dir + "/Rejestr_" + firm + ".db");
    const RawTable employment = readRawTable(dir + "/Zatrudnienie_" + firm + ".db");
    const RawTable years = readRawTable(dir + "/ZatrudRok_" + firm + ".db");
    const RawTable cards = readRawTable(dir + "/Karta_" + firm + ".db");
    const RawTable measurements = readRawTable(dir + "/Pomiar_" + firm + ".db");
    const auto groups = {descriptions.groupedBy("Id_profil"), employment.groupedBy("Id_Rejestr"),
                         years.groupedBy("Id_Zatr"), cards.groupedBy("Id_Rejestr"), measurements.groupedBy("Id_Karta")};
    const auto byProfile = entries.groupedBy("Id_profil");
    QList<QStringList> names;
    for (const QStringList& profile : profiles.rows)
        names.append({profile.at(profiles.column("Nazwa"))});
    fillTable(addTable(window, 1), names);
    QList<QStringList> shown;
    const QString first = profiles.rows.isEmpty() ? QString() : profiles.rows.first().at(profiles.column("Id_profil"));
    for (int row : byProfile.value(first))
        shown.append({entries.rows.at(row).at(entries.column("Nr_Karty")),
                      entries.rows.at(row).at(entries.column("Data_Zaloz"))});
    fillTable(addTable(window, 2), shown);
    return window;
}

// Companies added to the company table so that the choice lists as many as a consultant keeps,
// taken out again when it goes, so the shared company's folder stays as it was.
class ManyCompanies {
public:
    explicit ManyCompanies(int wanted)
    {
        TFirmSession firms(false);
        TTable* table = firms.Table;
        TableTransaction transaction(*table);
        for (int n = table->RecordCount(); n < wanted; ++n) {
            table->Append();
            table->FieldByName("Nazwa")->SetAsString(
                QStringLiteral("Przedsiębiorstwo %1").arg(n + 1, 3, 10, QLatin1Char('0')));
            table->Post();
            m_added << table->FieldByName("Id_firm")->AsInteger();
        }
        transaction.Commit();
    }
    ~ManyCompanies()
    {
        TFirmSession firms(false);
        TableTransaction transaction(*firms.Table);
        for (int id : m_added)
            SessionRows::deleteEveryMatch(firms.Table, "Id_firm", id);
        transaction.Commit();
    }
    ManyCompanies(const ManyCompanies&) = delete;
    ManyCompanies& operator=(const ManyCompanies&) = delete;

private:
    QList<int> m_added;
};

// "scale" multiplies the companies of the choice; "at" follows each figure's name.
void benchOn(TViewMain& main, const TRiskStore& store, int firmId, int scale, const char* at)
{
    if (!QFileInfo::exists(store.DataDir + "/Rejestr_" + QString::number(firmId) + ".db"))
        addMeasurementRegister(firmId, CompanySizes{}.registers);
    const QString dir = store.CurrentDir;
    const int before = main.CurrentFirmId;

    // What every window below pays before it reads a row: its frame over the main window, the
    // main window's command lock within that, and a table session opened.
    double empty = 1e300;
    for (int i = 0; i < runs; ++i)
        empty = std::min(empty, msToFirstPaint([&] { return new FormBase(&main, FormKind::MdiChild); }));
    const double lock = fastestMs(
        runs, [] { EnableMainCommands(false); }, [] { EnableMainCommands(true); });
    EnableMainCommands(true);
    const double session = fastestMs(runs, [] { TFirmSession firms(true); });
    std::printf("an empty work window%s %.2f ms (the command lock taken %.2f ms), a table session opened %.2f ms\n", at,
                empty, lock, session);

    // After login no company is chosen yet.
    main.CurrentFirmId = -1;
    const ManyCompanies companies(200 * scale);
    report("company_choice", at,
           fastestFirstPaints(
               runs, [&] { return new TViewWyborFirmy(&main); }, [&] { return plainCompanyChoice(&main, dir); }),
           QStringLiteral("a QTableView on a minimal model, %1 companies").arg(200 * scale));

    main.CurrentFirmId = firmId;
    const QString firm = QString::number(firmId);
    report("places_tree", at,
           fastestFirstPaints(
               runs, [&] { return new TViewMOP(&main); }, [&] { return plainPlacesTree(&main, dir, firm); }),
           QStringLiteral("a QTreeView on a QStandardItemModel"));

    report("measurement_register", at,
           fastestFirstPaints(
               runs, [&] { return new TView_Rejestr(&main); }, [&] { return plainRegister(&main, dir, firm); }),
           QStringLiteral("two QTableViews on a minimal model"));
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
        benchOn(main, store, company.firmId(), 1, "");
    }
    // At four times the hazards and the companies too, so that growth faster than the data shows.
    {
        const QTemporaryDir temporary;
        TRiskStore store(company4x(temporary));
        store.AssistantShown = true;
        benchOn(main, store, 1, 4, "_4x");
    }
    RiskStore = previous;
}
