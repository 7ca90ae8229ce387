/*
 * Helpers for preparing and comparing company data: they write and read table rows through a
 * session type chosen by the caller, and write and read files as raw bytes. The row helpers open a
 * session of their own from the forwarded arguments and let it go on return, so no table stays
 * open between calls.
 */
#pragma once

#include "data/DBSession.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace exchange_testing {

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// The type of the value, not of the column, picks the setter: 70 is written as an integer, 70.0 as
// a float, and other types go through their text form.
inline void setValues(TTable* table, Values values)
{
    for (const auto& [name, value] : values) {
        TField* field = table->FieldByName(name);
        if (value.typeId() == QMetaType::Double)
            field->SetAsFloat(value.toDouble());
        else if (value.typeId() == QMetaType::Int)
            field->SetAsInteger(value.toInt());
        else
            field->SetAsString(value.toString());
    }
}

// Appends one row through a session made with args (its constructor creates the table).
template <typename Session, typename... Args>
void addRow(Values values, Args&&... args)
{
    // The session must outlive the use of its table. A failed assertion below leaves only this
    // function, so the calling test runs on.
    Session session(std::forward<Args>(args)...);
    ASSERT_TRUE(session.Opened);
    session.Table->Append();
    setValues(session.Table, values);
    session.Table->Post();
}

// Every row of a table as the values of the named columns, in table order.
template <typename Session, typename... Args>
QList<QVariantList> rowsOf(const QStringList& columns, Args&&... args)
{
    Session session(std::forward<Args>(args)...);
    QList<QVariantList> rows;
    // A session that fails to open gives an empty list, the same result as a table without rows.
    if (!session.Opened)
        return rows;
    TTable* table = session.Table;
    for (table->First(); !table->Eof() && !table->IsEmpty(); table->Next()) {
        QVariantList row;
        for (const QString& column : columns) {
            TField* field = table->FieldByName(column);
            // Numbers keep their numeric type, auto-increment ids included, so expected rows must
            // hold int, double or text to match.
            if (field->DataType() == ftFloat)
                row << field->AsFloat();
            else if (field->DataType() == ftInteger || field->DataType() == ftAutoInc)
                row << field->AsInteger();
            else
                row << field->AsString();
        }
        rows << row;
    }
    return rows;
}

// Every file of a folder with its bytes, by relative path.
inline QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    // Relative paths as keys let two folders in different places be compared directly. A file that
    // cannot be opened is left out.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Missing parent folders are created first, because opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace exchange_testing
