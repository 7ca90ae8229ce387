/*
 * Turns the bytes of an employee list into new employee records, with notes on lines that were
 * rejected or lost their date. ParseEmployeeFile decodes the bytes, splits them into lines and
 * passes each non-empty one to ParseEmployeeLine, which cuts texts to their field widths. Nothing
 * is stored here; the caller receives the records.
 */
#include "workplaces/EmployeeImport.h"

#include "platform/system/DateTime.h"
#include "platform/system/TextFile.h"

#include <QStringConverter>

namespace {

// The text fields after the date, with their widths.
struct TextField {
    QString TPracownik::*field;
    int width;
};
// The order is the column order: entry i is read from fields[i + 3], so fields[3] goes to
// MiejsceZam and fields[7] to Lokal.
const TextField LaterFields[] = {{&TPracownik::MiejsceZam, 64},
                                 {&TPracownik::KodPoczt, 8},
                                 {&TPracownik::Ulica, 32},
                                 {&TPracownik::Dom, 8},
                                 {&TPracownik::Lokal, 8}};

double birthDate(const QString& text)
{
    const QDate date = readShortDate(text);
    return date.isValid() ? toDateTimeValue(date) : 0.0;
}

} // namespace

QString DecodeImportText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // The conversion to QString is what runs the decoder, so its error state may be read only
    // afterwards.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return fromWindows1250(bytes);
}

std::unique_ptr<TPracownik> ParseEmployeeLine(const QString& line, bool& dateDropped)
{
    dateDropped = false;
    const QStringList fields = line.split(';');
    if (fields[0].isEmpty())
        return nullptr;
    auto employee = std::make_unique<TPracownik>();
    employee->Nazwisko = fields[0].left(64);
    if (fields.size() > 1)
        employee->Imie = fields[1].left(32);
    // 0.0 stands for no date. "A;B;1980-05-02" splits into three fields and loses its date; with a
    // closing ";" there are four and birthDate reads it.
    if (fields.size() > 2 && !fields[2].isEmpty()) {
        // The date counts only when the ";" after it was met.
        employee->DataUr = fields.size() > 3 ? birthDate(fields[2]) : 0.0;
        dateDropped = employee->DataUr == 0.0;
    }
    for (int i = 0; i < int(std::size(LaterFields)) && i + 3 < fields.size(); ++i)
        (*employee).*LaterFields[i].field = fields[i + 3].left(LaterFields[i].width);
    return employee;
}

EmployeeImport ParseEmployeeFile(const QByteArray& bytes)
{
    EmployeeImport result;
    const QStringList lines = DecodeImportText(bytes).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        bool dateDropped = false;
        auto employee = ParseEmployeeLine(line, dateDropped);
        if (!employee) {
            // i + 1 counts the skipped empty lines too, so it matches the line's place in the
            // file.
            result.notes.push_back({i + 1, ImportNote::NoSurname});
            continue;
        }
        if (dateDropped)
            result.notes.push_back({i + 1, ImportNote::DateDropped});
        result.employees.push_back(std::move(employee));
    }
    return result;
}
