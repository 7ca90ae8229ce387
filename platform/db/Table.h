#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// Field types of the table definitions; the stored form keeps each value's own type
// (text stays text, numbers stay numbers).
enum TFieldType { ftUnknown, ftAutoInc, ftInteger, ftFloat, ftString, ftMemo, ftBoolean };

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0; // characters of an ftString field
    bool Required = false;
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TDataSet;

// One column of the current row of a cursor. NULL reads as 0, 0.0, false or "".
class TField {
public:
    QString FieldName() const;
    TFieldType DataType() const;
    int Size() const;
    bool IsNull() const;

    int AsInteger() const;
    double AsFloat() const;
    QString AsString() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const; // memo content byte for byte

    // Setters work while the cursor is in dsEdit or dsInsert; a text longer than an ftString
    // field is cut to the field's width in characters.
    void SetAsInteger(int value);
    void SetAsFloat(double value); // bit for bit, NaN patterns included
    void SetAsString(const QString& value);
    void SetAsBoolean(bool value);
    void SetAsBytes(const QByteArray& value);
    void Clear();

private:
    friend class TDataSet;
    TField(TDataSet* owner, int index);
    TDataSet* m_owner = nullptr;
    int m_index;
};

// The cursor shared by tables and queries: rows in order, First/Next/Eof, fields by name.
// A walk over a table, each file read once under the scope (Open throws naming a missing table):
//   TableReadScope reads;
//   TTable table;
//   table.SetDirectory(folder);
//   table.SetTableName("Firma.db");
//   table.Open();
//   for (table.First(); !table.Eof(); table.Next())
//       names << table.FieldByName("Nazwa")->AsString();
class TDataSet {
public:
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    bool Active() const;
    TDataSetState State() const;
    virtual void Open() = 0;
    virtual void Close() = 0;

    void First();
    void Next(); // on the last row: stays there with Eof set
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty();
    int RecordCount(); // rows the current filter lets through

    TField* FieldByName(const QString& name); // ignores case; throws Exception naming the field
    TField* FindField(const QString& name);   // null when the column is missing
    int FieldCount() const;
    TField* Fields(int index);
    QStringList FieldNames() const;

protected:
    TDataSet();
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class TField;

private:
    TField* fieldObject(int index); // made when first asked for, kept until its column goes
};

// A table file of one folder, found ignoring letter case; the BDE TTable semantics the sessions use.
class TTable : public TDataSet {
public:
    TTable();
    ~TTable() override;

    void SetDirectory(const QString& folder);
    QString Directory() const;
    void SetTableName(const QString& name); // "Zagr_5.db", "Firma.DB"
    QString TableName() const;
    QString FilePath() const; // the existing file matched ignoring case, else the name as given
    bool Exists() const;

    void SetReadOnly(bool value);
    bool ReadOnly() const;
    void SetExclusive(bool value);
    bool Exclusive() const;

    // Definitions for CreateTable; the first ftAutoInc field is the one primary unique key.
    QList<TFieldDef> FieldDefs;
    void CreateTable();                 // atomic: a half-made file never counts as a table
    void ProtectTable();                // marks the table with a verifier of the installation's master password
    QList<TFieldDef> StoredFieldDefs(); // the definitions of the open table as stored
    void AddFields(const QList<TFieldDef>& fields); // adds missing columns

    void Open() override; // a locked, damaged or foreign-password file fails here
    void Close() override;

    void Append();
    void Insert();
    void Edit();
    void Post(); // durable on its own; a required field left empty fails
    void Cancel();
    void Delete(); // leaves the cursor on the next row of the view

    bool Locate(const QString& field, const QVariant& value); // exact, case-sensitive
    bool Locate(const QStringList& fields, const QVariantList& values);
    bool FindKey(const QVariantList& keyValues); // on the current index order

    // Secondary order, columns separated by ";" ("Id_mop;Nazwa"); empty means the primary key.
    void SetIndexFieldNames(const QString& fields);
    QString IndexFieldNames() const;

    void SetRange(const QVariantList& low, const QVariantList& high);
    void CancelRange();

    // The filter is kept as the text it was given, with a separate switch.
    void SetFilter(const QString& text); // throws Exception naming a text the grammar refuses
    QString Filter() const;
    void SetFiltered(bool on);
    bool Filtered() const;
    std::function<bool(TTable&)> OnFilterRecord; // record filter, applied while Filtered

    void Refresh();

private:
    struct Cursor;
    Cursor& cursor() const;
    friend class TableTransaction;
};

// Local SQL over the table files of one folder: table names resolved ignoring case.
class TQuery : public TDataSet {
public:
    TQuery();
    ~TQuery() override;

    void SetDirectory(const QString& folder);
    QString Directory() const;
    QStringList SQL;

    void Open() override; // a statement with a result
    void ExecSQL();       // ALTER TABLE ... ADD, UPDATE ... SET and others without a result
    void Close() override;
    int RowsAffected() const;

private:
    struct Result;
    Result& result() const;
};

// Runs a table's writes in one transaction for bulk work; rolled back unless committed.
class TableTransaction {
public:
    explicit TableTransaction(TTable& table);
    ~TableTransaction();
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;
    // Commits this table, then the tables joined to it.
    void Commit();

    // The transaction open on table, or null.
    static TableTransaction* Of(TTable& table);
    // Writes to other (a table of another file) join this transaction: they commit right after
    // it and roll back with it. keep holds what owns other until then.
    void Join(TTable& other, std::shared_ptr<void> keep);

private:
    struct Joined {
        std::shared_ptr<void> keep;
        std::unique_ptr<TableTransaction> transaction;
    };
    TTable& m_table;
    bool m_done = false;
    std::vector<Joined> m_joined;
};

// Within the scope each table file read in this thread is read in one read transaction, so a
// batch of reads (a window's load) takes the file's shared lock and checks it for other
// programs' changes once rather than at every call. The reads are let go of at the scope's end,
// before any write, when a connection has to wait for a lock and while the thread waits for
// events (a message box's loop), so other programs' writes wait at most for a batch.
class TableReadScope {
public:
    TableReadScope();
    ~TableReadScope();
    TableReadScope(const TableReadScope&) = delete;
    TableReadScope& operator=(const TableReadScope&) = delete;
};
