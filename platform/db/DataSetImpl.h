#pragma once

#include "platform/db/Table.h"
#include "platform/db/TableStorage.h"

#include <memory>
#include <vector>

// State shared by tables and queries: the columns, the current row and the edit buffer.
struct TDataSet::Impl {
    virtual ~Impl() = default;

    std::vector<tablestore::FieldInfo> fields;
    std::vector<std::unique_ptr<TField>> fieldObjects;
    tablestore::FieldIndex index;
    TDataSetState state = dsInactive;
    bool eof = true;
    bool bof = true;
    // The current row: a row of a page or of the single-row copy; null when the view is empty.
    const tablestore::RowSet* current = nullptr;
    int currentRow = 0;
    tablestore::RowSet editBuffer;
    // Columns set since Edit or Append: an edit's post writes only these.
    std::vector<char> changed;
    // Columns the program has read, so a table walk can fetch only those.
    std::vector<char> used;

    virtual QString displayName() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual void last() = 0;
    virtual int recordCount() = 0;
    // Tables read their first row only when something asks for it.
    virtual void ensurePositioned() {}
    // Reads the whole current row when a column left out of its page is asked for.
    virtual void loadMissing(int) {}

    void requireActive() const;
    // The row and set the fields read from: the edit buffer while editing.
    std::pair<const tablestore::RowSet*, const tablestore::Cell*> cell(int column);
    tablestore::Cell& editCell(int column);
    // The columns of the open set, with the lookup of their names (taken from built when given,
    // built over the same columns); the field objects are made when first asked for.
    void setColumns(std::vector<tablestore::FieldInfo> columns, const tablestore::FieldIndex* built = nullptr)
    {
        fields = std::move(columns);
        if (built)
            index.adopt(*built, fields);
        else
            index.build(fields);
        fieldObjects.resize(fields.size());
    }
};
