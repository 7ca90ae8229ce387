// The data grid against a plain QTableWidget doing the same work on 5,000 rows of 8 columns:
// filling every text and tag, rendering every page twice, appending rows one by one, sorting by a
// text column and searching a column, and again at 20,000 rows (the figures ending in "_4x"). Prints "ratio grid_fill
// X", "ratio grid_paint X", "ratio grid_append X", "ratio grid_sort X" and "ratio grid_find X" (our time / the
// reference's), and for the second grid "ratio pro_fill X", "ratio pro_paint X" and "ratio pro_sort X" against the same
// references; the goal is at most 1.5 each.

#include "components/DrawGridEx.h"
#include "components/DrawGridPro.h"
#include "platform/system/Fonts.h"
#include "platform/system/SortKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kBaseRows = 5000;
// The size being timed, and what follows each figure's name at it.
int gRows = kBaseRows;
const char* gAt = "";
constexpr int kCols = 8;
// Repeats of each figure; best() keeps the fastest of them.
constexpr int kRuns = 9;
// Searches within one timed run, the same number on both sides.
constexpr int kSearches = 20;
// Shared by the grids, the reference table and the image they render into, so both sides paint the
// same area.
const QSize kSize(800, 600);

// The text depends on row and column alone, so the grid, the table and the plain lists get equal
// data. For row 1, column 1 the first word is index (7 + 3) % 14 = 10, "środek", and two more
// follow, giving "środek praca łożysko". Within a column the texts repeat every 28 rows, so the
// sorts meet many equal keys.
QString cellText(int row, int col)
{
    static const QStringList words{"praca", "spawanie", "hałas",  "źródło", "żuraw",   "łożysko", "ciężar",
                                   "pył",   "ocena",    "ryzyko", "środek", "ochrony", "gęś",     "stanowisko"};
    QString text = words[(row * 7 + col * 3) % words.size()];
    for (int i = 0; i < (row + col) % 4; ++i)
        text += QLatin1Char(' ') + words[(row * 13 + i * 5 + col) % words.size()];
    return text;
}

// Calls prepare before each run, outside the timer, and returns the fastest work in nanoseconds.
// Taking the minimum keeps a stray pause out of the ratio.
qint64 best(const std::function<void()>& prepare, const std::function<void()>& work)
{
    // Negative means no run has been measured yet.
    qint64 fastest = -1;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        const qint64 elapsed = timer.nsecsElapsed();
        fastest = fastest < 0 ? elapsed : std::min(fastest, elapsed);
    }
    return fastest;
}

// Both times come in nanoseconds. The reference is raised to at least 1 in the division, so a zero
// reading can't divide by zero; 3 ms against 2 ms prints a ratio of 1.50.
void printRatio(const char* name, qint64 ours, qint64 reference)
{
    std::printf("%s%s %.2f ms, reference (QTableWidget) %.2f ms\nratio %s%s %.2f\n", name, gAt, ours / 1e6,
                reference / 1e6, name, gAt, double(ours) / double(std::max<qint64>(1, reference)));
}

void setUpGrid(TDrawGridEx& grid)
{
    grid.resize(kSize);
    grid.FSetColCount(kCols);
    grid.FSetFixedCols(1);
    grid.FSetFixedRows(1);
    grid.Loaded();
}

// Row 0 is the fixed header and stays unfilled, hence gRows + 1 rows with data from 1 to gRows.
// The whole fill sits between Hold and Set, where fillTable turns updates off and on.
void fillGrid(TDrawGridEx& grid)
{
    grid.Hold();
    grid.FSetRowCount(gRows + 1);
    for (int r = 1; r <= gRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            TCell* cell = grid.FGetCell(c, r);
            cell->Text = cellText(r, c);
            cell->Tag = r;
        }
    }
    grid.Set();
}

// Mirrors fillGrid's layout, with the tag kept under Qt::UserRole. The table owns the items once
// setItem takes them, and deletes them when its rows are removed or their places are filled again.
void fillTable(QTableWidget& table)
{
    table.setUpdatesEnabled(false);
    table.setRowCount(gRows + 1);
    table.setColumnCount(kCols);
    for (int r = 1; r <= gRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            auto* item = new QTableWidgetItem(cellText(r, c));
            item->setData(Qt::UserRole, r);
            table.setItem(r, c, item);
        }
    }
    table.setUpdatesEnabled(true);
}

// pageRows must be at least 1, or the loop would never advance. With 5,000 rows and 30 to a page
// it stops at 1, 31, 61 and so on, 167 stops and 334 renders.
void renderPages(QWidget& widget, const std::function<void(int)>& scrollTo, int pageRows)
{
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (int top = 1; top <= gRows; top += pageRows) {
        scrollTo(top);
        for (int pass = 0; pass < 2; ++pass)
            widget.render(&image);
    }
}

// Both sides are shrunk outside the timer before each run, so growing back to full size counts as
// part of the fill.
void benchFill()
{
    TDrawGridEx grid;
    setUpGrid(grid);
    QTableWidget table;
    const qint64 ours = best([&] { grid.FSetRowCount(2); }, [&] { fillGrid(grid); });
    const qint64 reference = best([&] { table.setRowCount(0); }, [&] { fillTable(table); });
    printRatio("grid_fill", ours, reference);
}

// A QTableWidget of the same items at the same size, every page rendered twice.
qint64 paintReference(int pageRows)
{
    QTableWidget table;
    table.resize(kSize);
    table.verticalHeader()->setDefaultSectionSize(18);
    table.horizontalHeader()->setDefaultSectionSize(64);
    table.setWordWrap(true);
    fillTable(table);
    table.show();
    // Nothing to prepare: the table is filled and shown once beforehand, and each run scrolls from
    // the first data row again. The scroll bar's value serves as a row index, which holds while
    // the table scrolls by item.
    return best([] {},
                [&] {
                    renderPages(
                        table, [&](int top) { table.verticalScrollBar()->setValue(top); }, pageRows);
                });
}

void benchPaint()
{
    TDrawGridEx grid;
    setUpGrid(grid);
    fillGrid(grid);
    grid.show();
    // The grid's own page height also drives the reference, so both sides stop at the same rows.
    // The lower bound of 1 keeps renderPages moving.
    const int pageRows = std::max(1, grid.visibleRowCount());
    const qint64 ours = best([] {},
                             [&] {
                                 renderPages(
                                     grid, [&](int top) { grid.setTopRow(top); }, pageRows);
                             });
    printRatio("grid_paint", ours, paintReference(pageRows));
}

// Both sides start from two rows and gain gRows more, with no texts set. The table gets its
// columns here because fillTable is not called.
void benchAppend()
{
    TDrawGridEx grid;
    setUpGrid(grid);
    QTableWidget table;
    table.setColumnCount(kCols);
    const qint64 ours = best([&] { grid.FSetRowCount(2); },
                             [&] {
                                 for (int i = 0; i < gRows; ++i)
                                     grid.AddRow();
                             });
    const qint64 reference = best([&] { table.setRowCount(2); },
                                  [&] {
                                      for (int i = 0; i < gRows; ++i)
                                          table.insertRow(table.rowCount());
                                  });
    printRatio("grid_append", ours, reference);
}

// The same keys sorting row indexes in a plain loop.
qint64 sortReference(const QStringList& texts, const std::function<void()>& prepare)
{
    // Declared outside the lambdas because prepare clears it and work fills it; its capacity
    // survives from run to run.
    std::vector<int> order;
    return best(
        [&] {
            prepare();
            order.clear();
        },
        [&] {
            // Building the keys is timed along with the sort.
            std::vector<SortKey> keys;
            keys.reserve(texts.size());
            for (const QString& text : texts)
                keys.push_back(polishSortKey(text));
            order.resize(keys.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = static_cast<int>(i);
            // Moves only indexes and looks the keys up through them, so the keys stay in place;
            // rows with equal keys may end in any order.
            std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        });
}

void benchSort()
{
    TDrawGridEx grid;
    setUpGrid(grid);
    QStringList texts;
    for (int r = 1; r <= gRows; ++r)
        texts.append(cellText(r, 1));
    // Refilled before every run, since the previous one left the rows sorted.
    const qint64 ours = best([&] { fillGrid(grid); }, [&] { grid.SortCol(1, cstTextUp, -2); });
    // The same preparation on both sides, so that both start from the same state of the caches.
    const qint64 reference = sortReference(texts, [&] { fillGrid(grid); });
    printRatio("grid_sort", ours, reference);
}

void benchFind()
{
    TDrawGridEx grid;
    setUpGrid(grid);
    fillGrid(grid);
    QStringList texts;
    for (int r = 1; r <= gRows; ++r)
        texts.append(cellText(r, 2));
    // None of the generated texts contains this word, so the reference loop goes through the whole
    // column on every search.
    const QString missing = QStringLiteral("nieobecny");
    // Counts hits from both sides; anything but zero is reported at the end, as the timing assumes
    // full scans.
    int found = 0;
    const qint64 ours = best([] {},
                             [&] {
                                 for (int i = 0; i < kSearches; ++i)
                                     found += grid.FindValue(2, missing, true, true, pfAnywhere, 1, false);
                             });
    const qint64 reference = best([] {},
                                  [&] {
                                      for (int i = 0; i < kSearches; ++i) {
                                          // The wanted text is normalised once per search, each
                                          // cell's text again on every comparison.
                                          const QString wanted = missing.trimmed().toUpper();
                                          for (const QString& text : texts)
                                              if (text.trimmed().toUpper().contains(wanted)) {
                                                  ++found;
                                                  break;
                                              }
                                      }
                                  });
    printRatio("grid_find", ours, reference);
    if (found)
        std::printf("unexpected match\n");
}

// ---- the second grid: filled cell by cell through the cells' setters, as its windows fill it

void setUpPro(TDrawGridPro& grid)
{
    grid.resize(kSize);
    grid.FSetColCount(kCols);
    grid.FSetFixedRows(1);
    grid.FSetFixedCols(1);
    grid.Loaded();
    grid.show();
}

// Unlike fillGrid, sets each text through FSetText and has no Hold and Set around the loop.
void fillPro(TDrawGridPro& grid)
{
    grid.FSetRowCount(gRows + 1);
    for (int r = 1; r <= gRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            PDrawGridPro::TCellEx* cell = grid.FGetCellEx(c, r);
            cell->FSetText(cellText(r, c));
            cell->Tag = r;
        }
    }
}

void benchProFill()
{
    TDrawGridPro grid;
    setUpPro(grid);
    QTableWidget table;
    const qint64 ours = best([&] { grid.FSetRowCount(2); }, [&] { fillPro(grid); });
    const qint64 reference = best([&] { table.setRowCount(0); }, [&] { fillTable(table); });
    printRatio("pro_fill", ours, reference);
}

void benchProPaint()
{
    TDrawGridPro grid;
    setUpPro(grid);
    fillPro(grid);
    // Taken from this grid, so the reference is timed anew with its page height.
    const int pageRows = std::max(1, grid.visibleRowCount());
    const qint64 ours = best([] {},
                             [&] {
                                 renderPages(
                                     grid, [&](int top) { grid.setTopRow(top); }, pageRows);
                             });
    printRatio("pro_paint", ours, paintReference(pageRows));
}

void benchProSort()
{
    TDrawGridPro grid;
    setUpPro(grid);
    QStringList texts;
    for (int r = 1; r <= gRows; ++r)
        texts.append(cellText(r, 1));
    const qint64 ours = best([&] { fillPro(grid); }, [&] { grid.SortCol(1, cstTextUpPro, -1); });
    // The reference is prepared with fillPro here, to match the grid being timed.
    printRatio("pro_sort", ours, sortReference(texts, [&] { fillPro(grid); }));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set is kept; otherwise the run needs no display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    installFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Optional arguments name the figures to run ("grid_sort"); none runs them all.
    const QStringList wanted = app.arguments().mid(1);
    // Names are matched without the size suffix: "grid_sort" runs at both sizes, while
    // "grid_sort_4x" matches nothing.
    const std::vector<std::pair<QString, void (*)()>> figures{
        {"grid_fill", benchFill}, {"grid_paint", benchPaint}, {"grid_append", benchAppend}, {"grid_sort", benchSort},
        {"grid_find", benchFind}, {"pro_fill", benchProFill}, {"pro_paint", benchProPaint}, {"pro_sort", benchProSort}};
    // At four times the rows too, so that growth faster than the data shows.
    for (int scale : {1, 4}) {
        // The figures read both globals, so they are set before any of them runs.
        gRows = scale * kBaseRows;
        gAt = scale == 1 ? "" : "_4x";
        for (const auto& [name, run] : figures)
            if (wanted.isEmpty() || wanted.contains(name))
                run();
    }
    // The exit code is 0 whatever the ratios, so the goal has to be checked in the printed output.
    return 0;
}
