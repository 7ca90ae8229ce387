#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class FormBase;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTreeView;
class QWidget;
struct sqlite3_stmt;

// The reference work of the window benchmarks: a plain window in the same MDI frame as the
// program's windows, the strongest plain widget of the kind (a QTableView on a minimal table
// model, a QTreeView on a QStandardItemModel), filled with the same rows read by raw SQLite
// through prepared statements, on connections kept open between runs as the table layer keeps
// its own.

// Steps sql over the table file (binds in order), handing every row to row.
void rawRows(const QString& path, const QString& sql, const QList<QVariant>& binds,
             const std::function<void(sqlite3_stmt*)>& row);
QString textAt(sqlite3_stmt* statement, int column);
// Every row of a table file, every column as text, and the rows grouped by one column.
struct RawTable {
    QStringList columns;
    QList<QStringList> rows;
    int column(const QString& name) const { return int(columns.indexOf(name)); }
    QHash<QString, QList<int>> groupedBy(const QString& name) const;
};
RawTable readRawTable(const QString& path);
int intAt(sqlite3_stmt* statement, int column);

// An MDI child of main with a vertical layout, not shown yet.
FormBase* plainWindow(QWidget* main, const QString& title);
// Puts a place row (Id_mop, Id_premop, Poziom, Nazwa first) under its parent in the tree of
// places, which byId indexes.
QStandardItem* addPlace(QStandardItemModel* places, QHash<int, QStandardItem*>& byId, sqlite3_stmt* row);
// A table view of as many columns, on a model of no rows yet.
QTableView* addTable(FormBase* window, int columns);
QTreeView* addTree(FormBase* window, QStandardItemModel* model);
// Puts rows of texts into the table's model.
void fillTable(QTableView* table, const QList<QStringList>& rows);

// What the user waits for: from the window's command (open) until the window, shown, has been
// painted for the first time; the window is deleted afterwards, untimed.
double msToFirstPaint(const std::function<QWidget*()>& open);
// The fastest of runs openings of ours and of reference to their first paint, taken in turn so
// that a busy moment of the machine falls on both.
struct FirstPaints {
    double ours = 1e300;
    double reference = 1e300;
    double ratio() const { return ours / reference; }
};
FirstPaints fastestFirstPaints(int runs, const std::function<QWidget*()>& ours,
                               const std::function<QWidget*()>& reference, const std::function<void()>& before = {});
