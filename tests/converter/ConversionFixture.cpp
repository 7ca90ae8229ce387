/*
 * Reads staged rows back and builds the old company table for the converter tests.
 */
#include "tests/converter/ConversionFixture.h"


QStringList ConversionFixture::written(const QString& table, const QStringList& columns) const
{
    return tableRows(conversion->StagingDir, table, columns);
}

void ConversionFixture::oldCompanies(const QList<int>& versions)
{
    // The first version decides for the whole table, since a column is there for all rows or for
    // none. An empty list keeps the column.
    const bool withVersion = versions.isEmpty() || versions.front() >= 0;
    old->create("Firma.db", 11, 0, withVersion ? QStringList{} : QStringList{"Wersja"});
    int n = 0;
    for (int version : versions) {
        ++n;
        if (withVersion)
            old->row("Firma.db", {{"Nazwa", QString("Firma %1").arg(n)}, {"Wersja", version}});
        else
            old->row("Firma.db", {{"Nazwa", QString("Firma %1").arg(n)}});
    }
}
