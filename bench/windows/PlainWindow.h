#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>

class FormBase;
class QStandardItemModel;
class QTableWidget;
class QTreeView;
class QWidget;
struct sqlite3_stmt;

// The reference work of the window benchmarks: a plain window in the same MDI frame as the
// program's windows, Qt's own item widgets or the same model class, filled with the same rows
// read by raw SQLite through prepared statements, on connections kept open between runs as
// the table layer keeps its own.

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
QTableWidget* addTable(FormBase* window, int columns);
QTreeView* addTree(FormBase* window, QStandardItemModel* model);
// Fills table with rows of texts.
void fillTable(QTableWidget* table, const QList<QStringList>& rows);
