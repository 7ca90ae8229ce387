// The hazard descriptions: the reference documents and their links, matched by hazard name.
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/Zagr.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "platform/system/Paths.h"

#include <QFile>

namespace {

const QString kNewAlias = QStringLiteral("RiskScore");

QString documentKey(OldTable& table)
{
    // The zero character keeps the two parts from running together: "A" with "BC" and "AB" with
    // "C" give different keys.
    return table.text(QStringLiteral("Nazwa")) + QChar(0) + table.text(QStringLiteral("FileName"));
}

// Replaces the staging folder's document table by the reference one; false without it.
bool copyReferenceDocuments(const QString& reference, const QString& staging)
{
    const QString found = findFileIgnoringCase(reference, QStringLiteral("ZagrOpis.db"));
    if (found.isEmpty())
        return false;
    const QString target = staging + QStringLiteral("/ZagrOpis.db");
    const QString existing = findFileIgnoringCase(staging, QStringLiteral("ZagrOpis.db"));
    // QFile::copy refuses to overwrite, so the present table goes first, under the spelling it has
    // on disk; otherwise a file named in other letter case could stay beside the new one.
    if (!existing.isEmpty())
        QFile::remove(staging + '/' + existing);
    return QFile::copy(reference + '/' + found, target);
}

} // namespace

// The old documents onto the reference ones by name and file; the user's own are appended.
TIdMap TKonwersja::MapOldDocuments()
{
    TIdMap map;
    // Filled in a scope of its own, so the reader of the staged table is gone before the session
    // below opens the same table for writing.
    QHash<QString, int> reference;
    {
        OldTable copied(StagingDir, QStringLiteral("ZagrOpis.db"));
        for (; !copied.atEnd(); copied.next())
            reference.insert(documentKey(copied), copied.integer(QStringLiteral("Id_ZagrOpis")));
    }
    OldTable old(SourceDir, QStringLiteral("ZagrOpis.db"));
    if (!old.exists())
        return map;
    StorePair pair(kNewAlias, StagingDir);
    TZagrOpisSession session(false);
    NewTable documents(session, QStringLiteral("ZagrOpisKonwert: Brak dostępu do baz"));
    for (; !old.atEnd(); old.next()) {
        const QString key = documentKey(old);
        auto known = reference.constFind(key);
        if (known == reference.constEnd()) {
            documents.append();
            documents.field(QStringLiteral("Kind"))->SetAsInteger(old.integer(QStringLiteral("Kind")));
            documents.field(QStringLiteral("Nazwa"))->SetAsString(old.text(QStringLiteral("Nazwa")));
            documents.field(QStringLiteral("FileName"))->SetAsString(old.text(QStringLiteral("FileName")));
            // The appended document joins the index at once, so a second old row with the same
            // name and file maps to it instead of being appended again. The iterator is taken from
            // insert because the earlier one pointed at the end.
            known = reference.insert(key, documents.post(QStringLiteral("Id_ZagrOpis")));
        }
        map.insert(old.keyText(QStringLiteral("Id_ZagrOpis")), known.value());
    }
    documents.commit(*this);
    return map;
}

void TKonwersja::ZagrOpisKonwert()
{
    // The order of steps matters: the reference documents are staged first, the old ones are then
    // matched against them, and only the resulting map allows the links to be rewritten. The
    // hazard catalogue has to be filled beforehand, since reference links find their hazard there
    // by name.
    const QString reference = TargetDir + QStringLiteral("_org");
    QHash<int, QString> referenceNames;
    {
        OldTable hazards(reference, QStringLiteral("Zagr_0.db"));
        for (; !hazards.atEnd(); hazards.next())
            referenceNames.insert(hazards.integer(QStringLiteral("Id_zagr")), hazards.text(QStringLiteral("Nazwa")));
    }
    copyReferenceDocuments(reference, StagingDir);
    m_documentMap = MapOldDocuments();
    const TIdMap& documents = m_documentMap;
    StorePair pair(kNewAlias, StagingDir);
    TZagrOpisZagrSession session(false);
    NewTable links(session, QStringLiteral("ZagrOpisKonwert: Brak dostępu do baz"));
    // The links carried over with the old catalogue still name old documents.
    TTable& t = links.table();
    // Runs before the reference links are appended, as those already carry final document ids. If
    // old document 3 became 5, an appended link to reference document 3 would otherwise be turned
    // into 5 as well.
    for (t.First(); !t.Eof(); t.Next()) {
        const auto mapped = documents.constFind(t.FieldByName(QStringLiteral("Id_ZagrOpis"))->AsString());
        // A link whose document is not in the map keeps its number.
        if (mapped == documents.constEnd())
            continue;
        t.Edit();
        t.FieldByName(QStringLiteral("Id_ZagrOpis"))->SetAsInteger(mapped.value());
        t.Post();
    }
    if (CatalogueHazardMap && HazardCatalogue) {
        OldTable referenceLinks(reference, QStringLiteral("ZagrOpisZagr.db"));
        for (; !referenceLinks.atEnd(); referenceLinks.next()) {
            // Hazard ids differ between the reference and the converted catalogue, so the name
            // bridges them: reference hazard 2 gives its name, and the catalogue row of that name,
            // say 14, goes into the link. A hazard unknown on either side gets no link.
            const auto name = referenceNames.constFind(referenceLinks.integer(QStringLiteral("Id_Zagr")));
            if (name == referenceNames.constEnd())
                continue;
            const TZagr* hazard = HazardCatalogue->find(name.value());
            if (!hazard)
                continue;
            links.append();
            links.field(QStringLiteral("Id_ZagrOpis"))
                ->SetAsInteger(referenceLinks.integer(QStringLiteral("Id_ZagrOpis")));
            links.field(QStringLiteral("Id_Zagr"))->SetAsInteger(hazard->Id_zagr);
            links.post(QStringLiteral("Id_ZagrOpisZagr"));
        }
    }
    links.commit(*this);
}
