#include "tests/converter/ConversionFixture.h"

#include "platform/db/Table.h"

QStringList ConversionFixture::written(const QString& table, const QStringList& columns) const
{
    TTable t;
    t.SetDirectory(conversion->StagingDir);
    t.SetTableName(table);
    if (!t.Exists())
        return {"<missing>"};
    t.SetReadOnly(true);
    t.Open();
    QStringList rows;
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList values;
        for (const QString& column : columns)
            values << t.FieldByName(column)->AsString();
        rows << values.join('|');
    }
    return rows;
}

void ConversionFixture::oldCompanies(const QList<int>& versions)
{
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
