#pragma once

#include <QString>

class TSetNds;

// The structure report's text built by a plain program: raw SQLite reads of only the tables and
// columns the report prints, kept in hash maps, walked company by company (places, profiles,
// their works, places and hazards) into the same lines, encoded in the report's code page and
// written to path. The level words come from the same scales; limits is the store's list.
void writePlainStructureReport(const QString& dataDir, const TSetNds* limits, const QString& path);
