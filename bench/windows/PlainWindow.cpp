/*
 * Builds and times plain Qt windows that serve as a yardstick for other windows. Rows come from
 * SQLite files through rawRows, which takes its connection and prepared statement from two static
 * caches, so only the first read of a file or query pays for opening or preparing it. The window
 * helpers stack views in a window's vertical layout, and fillTable expects a table made by
 * addTable. Timing runs through msToFirstPaint, which fastestFirstPaints calls in turn for the two
 * windows compared.
 */
#include "bench/windows/PlainWindow.h"

#include "platform/gui/FormBase.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include <sqlite3.h>

#include <stdexcept>

namespace {

sqlite3* keptConnection(const QString& path)
{
    static QHash<QString, sqlite3*> kept;
    // The reference points into the hash, so a new path starts as null and sqlite3_open_v2 writes
    // the handle straight into its slot.
    sqlite3*& db = kept[path];
    if (!db && sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    return db;
}

sqlite3_stmt* keptStatement(sqlite3* db, const QString& sql)
{
    // Keyed by connection as well as text, because a prepared statement belongs to one connection:
    // the same query on two files needs two statements.
    static QHash<QPair<sqlite3*, QString>, sqlite3_stmt*> kept;
    sqlite3_stmt*& statement = kept[{db, sql}];
    if (!statement && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot prepare " + sql.toStdString() + ": " + sqlite3_errmsg(db));
    return statement;
}

// The least a table model needs: rows of texts, shown as they are.
class RowsModel : public QAbstractTableModel {
public:
    RowsModel(int columns, QObject* parent) : QAbstractTableModel(parent), m_columns(columns) {}

    void setRows(const QList<QStringList>& rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const QStringList& row = m_rows.at(index.row());
        // A row shorter than the column count shows empty cells.
        return index.column() < row.size() ? row.at(index.column()) : QString();
    }

private:
    int m_columns;
    QList<QStringList> m_rows;
};

// Notes the first paint of a window or of anything in it.
class FirstPaint : public QObject {
public:
    // The filter sits on the application because the first paint may reach a child, such as a
    // table's viewport, rather than the window.
    explicit FirstPaint(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted = false;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()
            && (object == m_window || m_window->isAncestorOf(static_cast<QWidget*>(object))))
            painted = true;
        // False lets the event go on to its widget, so watching does not change the painting.
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void rawRows(const QString& path, const QString& sql, const QList<QVariant>& binds,
             const std::function<void(sqlite3_stmt*)>& row)
{
    // The callback may call rawRows itself, but only with another path or sql: the same pair would
    // step this very statement.
    sqlite3_stmt* statement = keptStatement(keptConnection(path), sql);
    for (qsizetype i = 0; i < binds.size(); ++i)
        sqlite3_bind_int64(statement, int(i + 1), binds.at(i).toLongLong());
    while (sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    // Without the reset, the next call could not bind new values to the cached statement.
    sqlite3_reset(statement);
}

QString textAt(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The byte count is asked for after the text, so it measures the UTF-8 form. An SQL NULL
    // becomes a null QString.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

RawTable readRawTable(const QString& path)
{
    RawTable table;
    rawRows(path, QStringLiteral("select * from records"), {}, [&](sqlite3_stmt* statement) {
        const int columns = sqlite3_column_count(statement);
        // Names are taken while handling the first row, so a table without rows has no columns
        // either, and column() then gives -1.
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
    // The groups hold row indexes in table order: values 5, 7, 5 give "5" rows 0 and 2, and "7"
    // row 1. An unknown column gives no groups.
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

QStandardItem* addPlace(QStandardItemModel* places, QHash<int, QStandardItem*>& byId, sqlite3_stmt* row)
{
    // Parents must come before their children: a row whose parent is not yet in byId lands at the
    // top level.
    QStandardItem* parent = intAt(row, 2) != 0 ? byId.value(intAt(row, 1)) : nullptr;
    auto* item = new QStandardItem(textAt(row, 3));
    if (parent)
        parent->appendRow(item);
    else
        places->appendRow(item);
    byId.insert(intAt(row, 0), item);
    return item;
}

QTableView* addTable(FormBase* window, int columns)
{
    auto* table = new QTableView(window);
    table->setModel(new RowsModel(columns, table));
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

void fillTable(QTableView* table, const QList<QStringList>& rows)
{
    // The unchecked cast holds only for tables from addTable.
    static_cast<RowsModel*>(table->model())->setRows(rows);
}

double msToFirstPaint(const std::function<QWidget*()>& open)
{
    QElapsedTimer timer;
    timer.start();
    QWidget* window = open();
    window->show();
    double elapsed = 0;
    {
        // The inner scope removes the filter before the window it points to is deleted.
        FirstPaint first(window);
        // A window that never paints (hidden by its own code) is timed to its show.
        for (int turns = 0; !first.painted && turns < 1000 && window->isVisible(); ++turns)
            QApplication::processEvents();
        elapsed = timer.nsecsElapsed() / 1e6;
    }
    delete window;
    // Events left over from the deletion are handled here, outside both this timing and the next.
    QApplication::processEvents();
    return elapsed;
}

FirstPaints fastestFirstPaints(int runs, const std::function<QWidget*()>& ours,
                               const std::function<QWidget*()>& reference, const std::function<void()>& before)
{
    FirstPaints fastest;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        // Each side keeps its own minimum, perhaps from different rounds: 12 and 9 ms against 5
        // and 6 ms give 9 / 5 = 1.8.
        fastest.ours = std::min(fastest.ours, msToFirstPaint(ours));
        fastest.reference = std::min(fastest.reference, msToFirstPaint(reference));
    }
    return fastest;
}
