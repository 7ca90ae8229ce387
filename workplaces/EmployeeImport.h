#pragma once

#include "data/Pracownik.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The employee import file: one employee a line, the fields "Nazwisko;Imię;Data urodzenia;
// Miejsce zamieszkania;Kod pocztowy;Ulica;Nr domu;Nr mieszkania" separated by ";" without
// quoting or trimming, the surname required, the date in the system's short date format.

// A line left out or imported without its birth date, by its number (from 1).
struct ImportNote {
    enum Kind { NoSurname, DateDropped };
    int line = 0;
    Kind kind = NoSurname;
};

struct EmployeeImport {
    std::vector<std::unique_ptr<TPracownik>> employees;
    std::vector<ImportNote> notes;
};

// The text of the file: UTF-8 when the bytes are valid UTF-8 (a byte-order mark dropped), else
// Windows-1250.
QString DecodeImportText(const QByteArray& bytes);

// One line as a new employee with no profile, or null when its surname is empty. dateDropped
// tells whether a birth date was given but not taken (not a date, or not ended by its ";").
std::unique_ptr<TPracownik> ParseEmployeeLine(const QString& line, bool& dateDropped);

// Every line of the file (CR LF or LF); empty lines are passed over without a note.
EmployeeImport ParseEmployeeFile(const QByteArray& bytes);
