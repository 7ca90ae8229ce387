/*
 * Gives access to the rows of a data set and converts field values between their stored form and
 * the type a caller asks for. Cursor calls check the state and pass to Impl. A TField holds no
 * value, only its owner and column index, so it reads whichever row is current at the time of the
 * call. Reads go through cell() and writes through editCell(); during an edit or insert both work
 * on the same edit buffer, so a value just set is read back at once.
 */
#include "platform/db/DataSetImpl.h"

#include "platform/system/Exception.h"
#include "platform/system/NumberFormat.h"


using tablestore::Cell;
using tablestore::RowSet;

// ---- shared state ----

void TDataSet::Impl::requireActive() const
{
    if (state == dsInactive)
        throw Exception(QStringLiteral("Tabela ") + displayName() + QStringLiteral(" jest zamknięta"));
}

// Returns a cell together with the row set that holds it, because the bytes of text and blob cells
// can only be read through their own set. A closed table throws.
std::pair<const RowSet*, const Cell*> TDataSet::Impl::cell(int column)
{
    requireActive();
    // While a record is edited or inserted its buffer stands in for the stored row.
    if (state == dsEdit || state == dsInsert)
        return {&editBuffer, &editBuffer.at(0, column)};
    ensurePositioned();
    // Stands for a field when there is no current row: it reads as null, so AsInteger gives 0 and
    // AsString an empty text. The edit buffer is paired with it only to keep the set pointer
    // valid.
    static const Cell empty;
    if (!current)
        return {&editBuffer, &empty};
    // Notes that this column has been read.
    if (size_t(column) < used.size())
        used[size_t(column)] = 1;
    const Cell* found = &current->at(currentRow, column);
    // Missing differs from Null: the value has not been loaded yet, so it is fetched now.
    if (found->kind == Cell::Missing) {
        loadMissing(column);
        // Loading may leave no current row, hence the second test.
        if (!current)
            return {&editBuffer, &empty};
        // The cell is looked up afresh, as the earlier pointer may no longer belong to the current
        // row.
        found = &current->at(currentRow, column);
        if (found->kind == Cell::Missing)
            return {&editBuffer, &empty};
    }
    return {current, found};
}

// The one way for setters to reach a cell. It throws unless an edit or insert is under way and
// marks the column as changed as soon as it is called, so it must not be used just to read.
Cell& TDataSet::Impl::editCell(int column)
{
    if (state != dsEdit && state != dsInsert)
        throw Exception(QStringLiteral("Tabela ") + displayName()
                        + QStringLiteral(" nie jest w trybie edycji ani dopisywania (pole ")
                        + fields[size_t(column)].name + ')');
    if (size_t(column) < changed.size())
        changed[size_t(column)] = 1;
    return editBuffer.at(0, column);
}

// ---- TDataSet ----

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

// Creates the field object on first request and returns the same one afterwards. The data set owns
// it, so callers must not delete it. The index is not checked here; FindField and Fields do that
// beforehand.
TField* TDataSet::fieldObject(int index)
{
    std::unique_ptr<TField>& field = d->fieldObjects[size_t(index)];
    if (!field)
        field.reset(new TField(this, index));
    return field.get();
}

bool TDataSet::Active() const
{
    return d->state != dsInactive;
}
TDataSetState TDataSet::State() const
{
    return d->state;
}

void TDataSet::First()
{
    d->requireActive();
    d->first();
}

void TDataSet::Next()
{
    d->requireActive();
    d->next();
}

void TDataSet::Prior()
{
    d->requireActive();
    d->prior();
}

void TDataSet::Last()
{
    d->requireActive();
    d->last();
}

// A closed table reports both Eof and Bof, so a loop running until Eof ends at once instead of
// throwing.
bool TDataSet::Eof() const
{
    if (d->state == dsInactive)
        return true;
    // The flag is meaningful only once a pending cursor move has been carried out.
    d->ensurePositioned();
    return d->eof;
}

bool TDataSet::Bof() const
{
    if (d->state == dsInactive)
        return true;
    d->ensurePositioned();
    return d->bof;
}

bool TDataSet::IsEmpty()
{
    if (d->state == dsInactive)
        return true;
    // A record being inserted counts as content even when the table has no rows yet.
    if (d->state == dsInsert)
        return false;
    d->ensurePositioned();
    return d->current == nullptr;
}

// Unlike IsEmpty, this throws on a closed table.
int TDataSet::RecordCount()
{
    d->requireActive();
    return d->recordCount();
}

// Returns null for an unknown name, and also for one whose index has no slot for a field object.
// FieldByName turns that null into an exception.
TField* TDataSet::FindField(const QString& name)
{
    const int index = d->index.find(name);
    return index < 0 || size_t(index) >= d->fieldObjects.size() ? nullptr : fieldObject(index);
}

TField* TDataSet::FieldByName(const QString& name)
{
    TField* field = FindField(name);
    if (!field)
        throw Exception(d->displayName() + QStringLiteral(": nie znaleziono pola '") + name + '\'');
    return field;
}

int TDataSet::FieldCount() const
{
    return int(d->fieldObjects.size());
}

TField* TDataSet::Fields(int index)
{
    // Indexes start at 0: with 5 fields, 4 is the last one accepted and 5 throws.
    if (index < 0 || size_t(index) >= d->fieldObjects.size())
        throw Exception(d->displayName() + QStringLiteral(": nie ma pola o numerze ") + QString::number(index));
    return fieldObject(index);
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const auto& field : d->fields)
        names << field.name;
    return names;
}

// ---- TField ----

namespace {

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Takes true, t or 1 and false, f or 0, in either letter case and with spaces around them. Other
// text, the empty one included, returns false and leaves value untouched; the result tells whether
// parsing worked, not what was read.
bool parseBoolean(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

// Adds the field's name to the error. It never returns, so callers need no branch after it.
[[noreturn]] void conversionFailed(const TField& field, const QString& text, const char* kind)
{
    tablestore::conversionFailed(field.FieldName(), text, kind);
}

// A float read or written as an integer field must fit it.
int wholeFor(const TField& field, double value)
{
    int whole = 0;
    if (!tablestore::wholeInFieldRange(value, whole))
        conversionFailed(field, floatToText(value), "całkowitą");
    return whole;
}

} // namespace

TField::TField(TDataSet* owner, int index) : m_owner(owner), m_index(index)
{
}

QString TField::FieldName() const
{
    return m_owner->d->fields[size_t(m_index)].name;
}
TFieldType TField::DataType() const
{
    return m_owner->d->fields[size_t(m_index)].type;
}
int TField::Size() const
{
    return m_owner->d->fields[size_t(m_index)].size;
}

bool TField::IsNull() const
{
    return m_owner->d->cell(m_index).second->kind == Cell::Null;
}

// The conversion follows the kind of the stored cell, not the declared type of the field. Null
// gives 0, so a caller who must tell the two apart has to ask IsNull.
int TField::AsInteger() const
{
    const auto [set, cell] = m_owner->d->cell(m_index);
    switch (cell->kind) {
    case Cell::Null:
    case Cell::Missing: return 0;
    case Cell::Int: return int(cell->i);
    case Cell::Real: return wholeFor(*this, cell->r);
    case Cell::Blob: return wholeFor(*this, tablestore::cellFloat(*set, *cell));
    case Cell::Text: {
        // Text is trimmed before parsing: " 42 " gives 42, while "4.5" throws.
        const QString text = QString::fromUtf8(set->view(*cell)).trimmed();
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok)
            conversionFailed(*this, text, "całkowitą");
        return value;
    }
    }
    return 0;
}

double TField::AsFloat() const
{
    const auto [set, cell] = m_owner->d->cell(m_index);
    // Only text is parsed here; the other kinds are left to cellFloat.
    if (cell->kind == Cell::Text) {
        const QString text = QString::fromUtf8(set->view(*cell));
        double value = 0;
        if (!textToFloat(text, value))
            conversionFailed(*this, text, "liczbową");
        return value;
    }
    return tablestore::cellFloat(*set, *cell);
}

QString TField::AsString() const
{
    const auto [set, cell] = m_owner->d->cell(m_index);
    switch (cell->kind) {
    case Cell::Null:
    // Built from a literal so that the result is empty but not a null QString.
    case Cell::Missing: return QString(QLatin1String(""));
    // Booleans are kept as integers, so the declared type decides between True and 1.
    case Cell::Int: return DataType() == ftBoolean ? booleanText(cell->i != 0) : QString::number(cell->i);
    case Cell::Real: return floatToText(cell->r);
    case Cell::Blob:
        // In a float field a blob holds a number and must be decoded; in other fields its bytes
        // are read as UTF-8 text.
        if (DataType() == ftFloat)
            return floatToText(tablestore::cellFloat(*set, *cell));
        return QString::fromUtf8(set->view(*cell));
    case Cell::Text: return QString::fromUtf8(set->view(*cell));
    }
    return QString();
}

bool TField::AsBoolean() const
{
    const auto [set, cell] = m_owner->d->cell(m_index);
    switch (cell->kind) {
    case Cell::Null:
    case Cell::Missing: return false;
    case Cell::Int: return cell->i != 0;
    case Cell::Real: return cell->r != 0.0;
    // Both are parsed as text, so " T " gives true and "yes" throws. For numbers any value but
    // zero is true.
    case Cell::Blob:
    case Cell::Text: {
        const QString text = QString::fromUtf8(set->view(*cell));
        bool value = false;
        if (!parseBoolean(text, value))
            conversionFailed(*this, text, "logiczną");
        return value;
    }
    }
    return false;
}

QByteArray TField::AsBytes() const
{
    const auto [set, cell] = m_owner->d->cell(m_index);
    // Text and binary data are returned byte for byte, as a detour through QString could alter
    // bytes that are not valid UTF-8. Numbers come back as their text: 42 as the two bytes of
    // "42".
    if (cell->kind == Cell::Text || (cell->kind == Cell::Blob && DataType() != ftFloat))
        return set->cellBytes(*cell);
    if (cell->kind == Cell::Null)
        return QByteArray();
    return AsString().toUtf8();
}

void TField::SetAsInteger(int value)
{
    Cell& cell = m_owner->d->editCell(m_index);
    // Setters go by the declared type, so the value is stored in the form its column uses: 42
    // becomes text in a string field and a float in a float field.
    switch (DataType()) {
    case ftString:
    case ftMemo: m_owner->d->editBuffer.setBytes(cell, Cell::Text, QByteArray::number(value)); break;
    case ftFloat: tablestore::storeFloat(m_owner->d->editBuffer, cell, double(value)); break;
    case ftBoolean:
        // Starting from a fresh cell clears what a former value of another kind left in it.
        cell = Cell();
        cell.kind = Cell::Int;
        // Any number but zero is stored as 1, so 5 becomes 1.
        cell.i = value != 0;
        break;
    default:
        cell = Cell();
        cell.kind = Cell::Int;
        cell.i = value;
        break;
    }
}

void TField::SetAsFloat(double value)
{
    Cell& cell = m_owner->d->editCell(m_index);
    switch (DataType()) {
    case ftString:
    // Going through SetAsString applies the field's width limit to the number's text as well.
    case ftMemo: SetAsString(floatToText(value)); break;
    case ftAutoInc:
    // A value that does not fit an integer field throws before the cell is written.
    case ftInteger: SetAsInteger(wholeFor(*this, value)); break;
    case ftBoolean: SetAsBoolean(value != 0.0); break;
    default: tablestore::storeFloat(m_owner->d->editBuffer, cell, value); break;
    }
}

void TField::SetAsString(const QString& value)
{
    Cell& cell = m_owner->d->editCell(m_index);
    switch (DataType()) {
    case ftString:
    case ftMemo:
    case ftUnknown: {
        // As in the original tables an empty text is a blank (null) field.
        const QString stored = DataType() == ftString ? tablestore::cutToWidth(value, Size()) : value;
        if (stored.isEmpty())
            cell = Cell();
        else
            m_owner->d->editBuffer.setBytes(cell, Cell::Text, stored.toUtf8());
        break;
    }
    case ftFloat: {
        // Text of spaces alone also blanks a numeric field.
        if (value.trimmed().isEmpty()) {
            cell = Cell();
            break;
        }
        double number = 0;
        // Parsing comes before storing, so text that is not a number leaves the old value in the
        // buffer.
        if (!textToFloat(value, number))
            conversionFailed(*this, value, "liczbową");
        tablestore::storeFloat(m_owner->d->editBuffer, cell, number);
        break;
    }
    case ftBoolean: {
        bool flag = false;
        // Empty text does not blank a boolean field: it fails to parse and throws. Clear sets it
        // to null.
        if (!parseBoolean(value, flag))
            conversionFailed(*this, value, "logiczną");
        SetAsBoolean(flag);
        break;
    }
    case ftAutoInc:
    case ftInteger: {
        if (value.trimmed().isEmpty()) {
            cell = Cell();
            break;
        }
        bool ok = false;
        // " 12 " is stored as 12, while "12,5" throws.
        const int number = value.trimmed().toInt(&ok);
        if (!ok)
            conversionFailed(*this, value, "całkowitą");
        SetAsInteger(number);
        break;
    }
    }
}

void TField::SetAsBoolean(bool value)
{
    Cell& cell = m_owner->d->editCell(m_index);
    if (DataType() == ftString || DataType() == ftMemo) {
        m_owner->d->editBuffer.setBytes(cell, Cell::Text, booleanText(value).toUtf8());
        return;
    }
    if (DataType() == ftFloat) {
        tablestore::storeFloat(m_owner->d->editBuffer, cell, value ? 1.0 : 0.0);
        return;
    }
    // Boolean and integer fields alike receive 1 or 0 as an integer cell.
    cell = Cell();
    cell.kind = Cell::Int;
    cell.i = value ? 1 : 0;
}

void TField::SetAsBytes(const QByteArray& value)
{
    Cell& cell = m_owner->d->editCell(m_index);
    if (DataType() == ftString) {
        // Decoding to text first gives bytes the same width limit and blank rule as SetAsString.
        SetAsString(QString::fromUtf8(value));
        return;
    }
    // Beyond strings only memo and unknown fields take raw bytes; they are kept as a blob, with
    // empty input stored as null.
    if (DataType() != ftMemo && DataType() != ftUnknown)
        throw Exception(QStringLiteral("Pole ") + FieldName() + QStringLiteral(" nie przyjmuje danych binarnych"));
    if (value.isEmpty())
        cell = Cell();
    else
        m_owner->d->editBuffer.setBytes(cell, Cell::Blob, value);
}

void TField::Clear()
{
    // A default cell is null. As with the setters, this needs an edit or insert under way.
    m_owner->d->editCell(m_index) = Cell();
}
