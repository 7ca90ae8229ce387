#include "bench/windows/PlainWindow.h"

#include "platform/gui/FormBase.h"

#include <QHash>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <stdexcept>

namespace {

sqlite3* keptConnection(const QString& path)
{
    static QHash<QString, sqlite3*> kept;
    sqlite3*& db = kept[path];
    if (!db && sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    return db;
}

sqlite3_stmt* keptStatement(sqlite3* db, const QString& sql)
{
    static QHash<QPair<sqlite3*, QString>, sqlite3_stmt*> kept;
    sqlite3_stmt*& statement = kept[{db, sql}];
    if (!statement && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot prepare " + sql.toStdString() + ": " + sqlite3_errmsg(db));
    return statement;
}

} // namespace

void rawRows(const QString& path, const QString& sql, const QList<QVariant>& binds,
             const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* statement = keptStatement(keptConnection(path), sql);
    for (qsizetype i = 0; i < binds.size(); ++i)
        sqlite3_bind_int64(statement, int(i + 1), binds.at(i).toLongLong());
    while (sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    sqlite3_reset(statement);
}

QString textAt(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

RawTable readRawTable(const QString& path)
{
    RawTable table;
    rawRows(path, QStringLiteral("select * from records"), {}, [&](sqlite3_stmt* statement) {
        const int columns = sqlite3_column_count(statement);
        if (table.columns.isEmpty())
            for (int c = 0; c < columns; ++c)
                table.columns << QString::fromUtf8(sqlite3_column_name(statement, c));
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << textAt(statement, c);
        table.rows << row;
    });
    return table;
}

QHash<QString, QList<int>> RawTable::groupedBy(const QString& name) const
{
    QHash<QString, QList<int>> groups;
    const int c = column(name);
    for (qsizetype r = 0; c >= 0 && r < rows.size(); ++r)
        groups[rows.at(r).at(c)].append(int(r));
    return groups;
}

int intAt(sqlite3_stmt* statement, int column)
{
    return sqlite3_column_int(statement, column);
}

FormBase* plainWindow(QWidget* main, const QString& title)
{
    auto* window = new FormBase(main, FormKind::MdiChild);
    window->setWindowTitle(title);
    window->resize(669, 456);
    new QVBoxLayout(window);
    return window;
}

QTableWidget* addTable(FormBase* window, int columns)
{
    auto* table = new QTableWidget(0, columns, window);
    table->verticalHeader()->hide();
    window->layout()->addWidget(table);
    return table;
}

QTreeView* addTree(FormBase* window, QStandardItemModel* model)
{
    auto* tree = new QTreeView(window);
    tree->setHeaderHidden(true);
    tree->setModel(model);
    window->layout()->addWidget(tree);
    return tree;
}

void fillTable(QTableWidget* table, const QList<QStringList>& rows)
{
    table->setRowCount(int(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows.at(r).size() && c < table->columnCount(); ++c)
            table->setItem(int(r), int(c), new QTableWidgetItem(rows.at(r).at(c)));
}
