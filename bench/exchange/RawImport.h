#pragma once

#include <QString>

// The company import's file and row work done straight through SQLite, as the reference of the
// exchange benchmark: unzip of file, the data set copied to a staging folder, the company row
// appended, the works list merged by its text, the company's table files copied whole under the
// new company's names, the catalogues and template hazards merged by their text (only new texts
// appended, the keys of matching rows mapped), the key columns the maps change re-pointed by
// UPDATE, the links merged, every staged file synced once and the folder swapped in atomically.
// The generated company carries no limit values, so none are merged (a file that carries them is
// named on stderr). The exchange's members are "<base>_<name>" of company oldId. The milliseconds
// spent.
double rawImport(const QString& file, const QString& base, int oldId, const QString& data, const QString& scratch);
