// The works and tasks (also the catalogue of works) and the tree of places.
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/MOPSession.h"
#include "data/PzpSession.h"

namespace {

const QString kNewAlias = QStringLiteral("RiskScore");

} // namespace

// Merges the old works into the rows the new table already holds: those are indexed by description
// first, then each old row either reuses a match or is appended.
void TKonwersja::PzpKonwert(int& oldId, int& newId)
{
    const bool catalogue = oldId == 0 && newId == 0;
    OldTable old(SourceDir, QStringLiteral("Pzp_%1.db").arg(oldId));
    StorePair pair(kNewAlias, StagingDir);
    TPzpSession session(newId, false);
    NewTable works(session, QStringLiteral("PzpKonwert: Brak dostępu do baz"));
    // Equal descriptions (letter case included) make one work.
    QHash<QString, int> byDescription;
    TTable& t = works.table();
    for (t.First(); !t.Eof(); t.Next())
        byDescription.insert(t.FieldByName(QStringLiteral("Opis"))->AsString(),
                             t.FieldByName(QStringLiteral("Id_pzp"))->AsInteger());
    for (; !old.atEnd(); old.next()) {
        const QString oldKey = old.keyText(QStringLiteral("Id_pzp"));
        const std::optional<QString> opis = old.guardedText(QStringLiteral("Opis"));
        int id = 0;
        // Old works 3 and 8 with the same description share one new row: 3 is appended and gets,
        // say, id 1, then 8 finds that id, and WorkMap sends both to 1.
        if (opis && byDescription.contains(*opis)) {
            id = byDescription.value(*opis);
        } else {
            if (!opis)
                ReportError(QString(),
                            QStringLiteral("Pole opis dla pracy: 'Id_pzp = ") + oldKey
                                + QStringLiteral("' jest uszkodzone."));
            works.append();
            works.field(QStringLiteral("Opis"))->SetAsString(opis.value_or(QStringLiteral("?")));
            id = works.post(QStringLiteral("Id_pzp"));
            // A damaged description is written as "?" but stays out of the index, so two damaged
            // works remain two separate rows.
            if (opis)
                byDescription.insert(*opis, id);
        }
        // Keys of the catalogue would collide with those of a company's works, so only a company
        // run fills WorkMap.
        if (!catalogue && WorkMap)
            WorkMap->insert(oldKey, id);
    }
    works.commit(*this);
}

// Works in two passes, because a place's new id is known only after its post and a parent may come
// later in the old table than its children.
void TKonwersja::MopKonwert(int& oldId, int& newId)
{
    OldTable old(SourceDir, QStringLiteral("Mop_%1.db").arg(oldId));
    StorePair pair(kNewAlias, StagingDir);
    TMOPSession session(newId, false);
    NewTable places(session, QStringLiteral("MopKonwert: Brak dostępu do baz"));
    struct Written {
        int id;
        int oldParent;
    };
    std::vector<Written> written;
    for (; !old.atEnd(); old.next()) {
        const int parent = old.integer(QStringLiteral("Id_premop"));
        // Rows with parent -1 are not copied; places below 1 and 2 keep those numbers as their
        // parent.
        if (parent == -1)
            continue;
        const QString name = old.text(QStringLiteral("Nazwa"));
        const std::optional<QString> opis = old.guardedText(QStringLiteral("Opis"));
        if (!opis)
            ReportError(QString(),
                        QStringLiteral("Pole opis dla profilu: '") + name + QStringLiteral("' jest uszkodzone."));
        places.append();
        // Still the old parent number; the second pass replaces it when it is above 2.
        places.field(QStringLiteral("Id_premop"))->SetAsInteger(parent);
        places.field(QStringLiteral("Nazwa"))->SetAsString(name);
        places.field(QStringLiteral("Opis"))->SetAsString(opis.value_or(QStringLiteral("?")));
        places.field(QStringLiteral("Poziom"))->SetAsInteger(old.integer(QStringLiteral("Poziom")));
        const int id = places.post(QStringLiteral("Id_mop"));
        if (PlaceMap)
            PlaceMap->insert(old.keyText(QStringLiteral("Id_mop")), id);
        written.push_back({id, parent});
    }
    if (PlaceMap) {
        // Set after the loop, so that these two entries win over anything a copied row stored
        // under the same key.
        PlaceMap->insert(QStringLiteral("1"), 1);
        PlaceMap->insert(QStringLiteral("2"), 2);
    }
    TTable& t = places.table();
    for (const Written& place : written) {
        if (place.oldParent <= 2)
            continue;
        const QString oldParent = QString::number(place.oldParent);
        // If old place 3 was posted as 7, a place whose old parent is 3 gets Id_premop 7 here.
        // Without a PlaceMap each parent above 2 counts as not found.
        int parent = PlaceMap ? PlaceMap->value(oldParent, 0) : 0;
        if (parent == 0) {
            ReportError(QString(), QStringLiteral("Błąd: Konwersja mopów - nie znaleziono Id_premop = ") + oldParent);
            // Its old number may be another place's now; the root keeps the place in the tree.
            parent = 1;
        }
        t.First();
        if (!t.Locate(QStringLiteral("Id_mop"), place.id))
            continue;
        t.Edit();
        t.FieldByName(QStringLiteral("Id_premop"))->SetAsInteger(parent);
        t.Post();
    }
    places.commit(*this);
}
