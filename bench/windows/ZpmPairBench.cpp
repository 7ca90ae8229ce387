// Times the pair hazards window choosing one pair of 1000 hazards until its list is filled,
// beside a QTableView on a minimal model of as many columns in a plain window of the same frame,
// filled with that pair's rows and their template names read by raw SQLite with prepared
// statements, in the same run; then the window's opening on the large generated company to its
// first paint against a plain window of the same size with the same widgets on screen: the places
// tree and the works read the same way, each place with the two marks the window shows for the work
// it chooses at the opening, read from the same link and hazard rows, and the help text, titles,
// notes, buttons and the empty hazard list of the window's other panels, in plain layouts ("ratio
// zpm_open X"); both again at four times the hazards (4000 in the pair, the company of
// BENCH_DATA/company_4x), the figures ending in "_4x".
// Usage: bench_zpm_pair (no arguments); the small companies (one profile, one work at one place,
// 1000 or 4000 hazards) are made in temporary folders, the large one as BenchCompany makes it. Prints
// both times and "ratio zpm_pair X"; the goal is at most 2.

#include "bench/support/BenchSupport.h"
#include "components/DrawGridEx.h"
#include "data/MOPPzpProfSession.h"
#include "data/RiskStore.h"
#include "hazards/ZPM.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include "bench/windows/PlainWindow.h"
#include "platform/gui/FormBase.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The pair's rows with every column and their template names, read through prepared statements
// on kept connections, shown in a QTableView on a minimal model of as many columns as the pair's grid.
long long plainPair(QTableView* table, const QString& dir, int firm, int work, int place)
{
    QHash<int, QString> names;
    QList<QStringList> rows;
    const int columns = table->model()->columnCount();
    int templateColumn = -1;
    rawRows(dir + "/Zagr_" + QString::number(firm) + ".db",
            QStringLiteral("select * from records where Id_pzp = ? and Id_mop = ?"), {work, place},
            [&](sqlite3_stmt* s) {
                for (int c = 0; templateColumn < 0 && c < sqlite3_column_count(s); ++c)
                    if (QByteArray(sqlite3_column_name(s, c)) == "Id_gzagr")
                        templateColumn = c;
                const int templateId = intAt(s, std::max(0, templateColumn));
                auto found = names.find(templateId);
                if (found == names.end()) {
                    QString name;
                    rawRows(dir + "/Zagr_0.db", QStringLiteral("select Nazwa from records where Id_zagr = ?"),
                            {templateId}, [&](sqlite3_stmt* t) { name = textAt(t, 0); });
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

// The two marks every place shows for the work chosen at the opening (the neutral activity, first
// in the list), drawn as the window draws them: a circle, filled where a profile's work is done
// at the place, and a square, filled where the place has the company's neutral hazards; the four
// pictures are drawn once.
const QPixmap& placeMarks(bool linked, bool hazards)
{
    static const std::array<QPixmap, 4> pictures = [] {
        std::array<QPixmap, 4> drawn;
        for (int i = 0; i < 4; ++i) {
            drawn[size_t(i)] = QPixmap(28, 12);
            drawn[size_t(i)].fill(Qt::transparent);
            QPainter p(&drawn[size_t(i)]);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(i & 1 ? QColor(0, 128, 0) : QColor(160, 160, 160), 1.5));
            p.setBrush(i & 1 ? QColor(0, 170, 0) : QColor(Qt::transparent));
            p.drawEllipse(QRectF(2, 1, 10, 10));
            p.setPen(QPen(i & 2 ? QColor(200, 0, 0) : QColor(160, 160, 160), 1.5));
            p.setBrush(i & 2 ? QColor(230, 40, 40) : QColor(Qt::transparent));
            p.drawRect(QRectF(16, 1, 10, 10));
        }
        return drawn;
    }();
    return pictures[size_t((linked ? 1 : 0) | (hazards ? 2 : 0))];
}

// Gives every place its marks from the same rows the window reads: the places the profiles' links
// name, and those of the company's neutral hazards in the catalogue.
void markPlaces(const QString& dir, int firm, const QHash<int, QStandardItem*>& byId)
{
    QSet<int> linked;
    QSet<int> hazards;
    rawRows(dir + "/MopPzpProf_" + QString::number(firm) + ".db", QStringLiteral("select distinct Id_mop from records"),
            {}, [&](sqlite3_stmt* s) { linked.insert(intAt(s, 0)); });
    rawRows(dir + "/Zagr_0.db", QStringLiteral("select distinct Id_mop from records where Id_gzagr = ?"), {firm},
            [&](sqlite3_stmt* s) { hazards.insert(intAt(s, 0)); });
    for (auto place = byId.cbegin(); place != byId.cend(); ++place)
        place.value()->setData(placeMarks(linked.contains(place.key()), hazards.contains(place.key())),
                               Qt::DecorationRole);
}

// A row of plain buttons, and after them the widget given, if any, stretched.
QHBoxLayout* plainRow(QWidget* window, const QStringList& captions, QWidget* last = nullptr)
{
    auto* row = new QHBoxLayout;
    for (const QString& caption : captions)
        row->addWidget(new QPushButton(caption, window));
    if (last)
        row->addWidget(last, 1);
    else
        row->addStretch();
    return row;
}

QLabel* plainNote(QWidget* window, const QString& text)
{
    auto* note = new QLabel(text, window);
    note->setWordWrap(true);
    return note;
}

// The window's opening on the large company in a plain window, with the same widgets on screen:
// the help text above; the works with the neutral activity sorted by their names, with their title
// and buttons, beside the places tree, expanded whole, with the marks of the work chosen at the
// opening; the chosen work's line with its notes, the five clipboard buttons, the empty hazard list
// of four columns with its buttons, and the bottom buttons; in plain layouts.
QWidget* plainOpening(const QString& dir, int firm, long long& rows)
{
    FormBase* window = plainWindow(nullptr, QStringLiteral("Zagrożenia ZPM"));
    auto* layout = static_cast<QVBoxLayout*>(window->layout());
    auto* help = new QPlainTextEdit(window);
    help->setReadOnly(true);
    help->setFocusPolicy(Qt::NoFocus);
    help->setFixedHeight(48);
    help->setPlainText(QStringLiteral(
        "Dla każdej czynności (określonej w lewym panelu) i związanego z nią miejsca (zaznaczonego w prawym "
        "panelu) należy określić zagrożenie poprzez naciśnięcie przycisku 'Dodaj' w dolnym panelu. Wartość, "
        "kategoria i akceptowalność ryzyka dla wybranego zagrożenia mogą zostać ustalone poprzez naciśnięcie "
        "przycisku 'Zmień' lub dwukrotne kliknięcie na nazwę danego zagrożenia."));
    layout->addWidget(help);

    auto* places = new QStandardItemModel(window);
    QHash<int, QStandardItem*> byId;
    rawRows(dir + "/Mop_" + QString::number(firm) + ".db",
            QStringLiteral("select Id_mop, Id_premop, Poziom, Nazwa from records"), {},
            [&](sqlite3_stmt* s) { addPlace(places, byId, s); });
    markPlaces(dir, firm, byId);
    QTreeView* tree = addTree(window, places);
    tree->expandAll();
    QList<QStringList> works{{QStringLiteral("Czynność obojętna")}};
    rawRows(dir + "/Pzp_" + QString::number(firm) + ".db", QStringLiteral("select Opis from records order by Opis"), {},
            [&](sqlite3_stmt* s) { works.append({textAt(s, 0)}); });
    QTableView* workList = addTable(window, 1);
    fillTable(workList, works);
    QTableView* hazardList = addTable(window, 4);
    // The lists' rows as high and as wide as the window's, so that as many show.
    for (QTableView* list : {workList, hazardList}) {
        list->horizontalHeader()->setStretchLastSection(true);
        list->verticalHeader()->setDefaultSectionSize(19);
    }
    for (QWidget* moved :
         {static_cast<QWidget*>(tree), static_cast<QWidget*>(workList), static_cast<QWidget*>(hazardList)})
        layout->removeWidget(moved);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Prace i zadania pracowników (PZP):"), window));
    left->addWidget(workList, 1);
    left->addLayout(plainRow(window, {QStringLiteral("Usuń"), QStringLiteral("Dodaj"), QStringLiteral("Drukuj PZP")}));
    lists->addLayout(left);
    auto* right = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Miejsca i obszary przedsiębiorstwa (MOP):"), window));
    title->addStretch();
    title->addWidget(new QLabel(QStringLiteral("Legenda"), window));
    right->addLayout(title);
    right->addWidget(tree, 1);
    lists->addLayout(right);
    layout->addLayout(lists, 1);

    auto* pair = new QHBoxLayout;
    pair->addWidget(new QLabel(QStringLiteral("Zagrożenia dla czynności : "), window));
    auto* work = new QLabel(QStringLiteral("Czynność obojętna"), window);
    QFont bold = work->font();
    bold.setBold(true);
    work->setFont(bold);
    pair->addWidget(work);
    pair->addWidget(new QLabel(QStringLiteral("  i miejsca  "), window));
    pair->addStretch();
    layout->addLayout(pair);
    layout->addWidget(plainNote(window,
                                QStringLiteral("UWAGA: Zagrożenie definiowane dla pracy w określonym miejscu "
                                               "dziedziczy parametry z zagrożenia wzorcowego. Parametry te "
                                               "można później niezależnie zmieniać.")));
    auto* hazards = new QHBoxLayout;
    auto* tools = new QVBoxLayout;
    for (const QString& caption :
         {QStringLiteral("Kopiuj tylko zaznaczone"), QStringLiteral("Kopiuj wszystkie"), QStringLiteral("Wklej"),
          QStringLiteral("Wklej wszystkie"), QStringLiteral("Podgląd schowka")}) {
        auto* tool = new QToolButton(window);
        tool->setText(caption);
        tool->setEnabled(false);
        tools->addWidget(tool);
    }
    tools->addStretch();
    hazards->addLayout(tools);
    hazards->addWidget(hazardList, 1);
    layout->addLayout(hazards, 1);
    layout->addLayout(plainRow(window, {QStringLiteral("Usuń"), QStringLiteral("Zmień"), QStringLiteral("Dodaj")},
                               plainNote(window,
                                         QStringLiteral("Akceptowalność lokalna konkretnego zagrożenia dla "
                                                        "pary PZP i MOP może różnić się od akceptowalności "
                                                        "zagrożenia w kontekście profilu pracy (ze względu na "
                                                        "udział PZP w profilu i rozkład MOP w danym PZP)."))));
    QHBoxLayout* bottom = plainRow(
        window,
        {QStringLiteral("Dodaj sugestię"), QStringLiteral("Podgląd profili"), QStringLiteral("Drukuj zagrożenia")});
    bottom->addWidget(new QPushButton(QStringLiteral("Zapisz i zamknij"), window));
    layout->addLayout(bottom);
    window->resize(900, 640);
    rows = byId.size() + works.size();
    return window;
}

// The window opened on the company in folder to its first paint, against plainOpening; "at"
// follows the figure's name.
void benchOpening(const QString& folder, int firm, const char* at)
{
    TRiskStore* const previous = RiskStore;
    {
        TRiskStore store(folder);
        long long rows = 0;
        const FirstPaints opened = fastestFirstPaints(
            5, [&] { return new TViewZPM(nullptr, firm); }, [&] { return plainOpening(store.CurrentDir, firm, rows); });
        std::printf("pair window opened on the %s company: %.1f ms, reference (a QTreeView on a QStandardItemModel "
                    "and a QTableView on a minimal model filled by raw SQLite, %lld rows, beside the same plain "
                    "panels) %.1f ms, each to its first paint\n",
                    *at ? "4x" : "large", opened.ours, rows, opened.reference);
        std::printf("ratio zpm_open%s %.2f\n", at, opened.ratio());
    }
    RiskStore = previous;
}

// One pair of that many hazards chosen in the open window, against plainPair; "at" follows the
// figure's name.
void benchPair(int hazardCount, const char* at)
{
    QTemporaryDir folder;
    CompanySizes sizes;
    sizes.profiles = 1;
    sizes.profileWorks = 1;
    sizes.workPlaces = 1;
    sizes.hazards = hazardCount;
    sizes.employees = 0;
    const GeneratedCompany company = generateCompany(folder.path(), sizes);
    TRiskStore* const previous = RiskStore;
    {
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
        QTableView* plainTable = addTable(plain, std::max(1, window->SgZagr->ColCount()));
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
            fillTable(plainTable, {});
            raw = std::min(raw, fastestMs(1, [&] {
                               rawRows = plainPair(plainTable, store.CurrentDir, company.firmId, work, place);
                           }));
        }
        std::printf("pair of %lld hazards listed (%lld rows in the reference): %.1f ms, reference (a QTableView on a "
                    "minimal model filled by raw SQLite) %.1f ms\n",
                    listed, rawRows, ours, raw);
        std::printf("ratio zpm_pair%s %.2f\n", at, ours / raw);
        delete window;
        delete plain;
    }
    RiskStore = previous;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    // At four times the hazards too, so that growth faster than the data shows.
    benchPair(1000, "");
    benchPair(4000, "_4x");
    onBothSizes(benchOpening);
    return 0;
}
