#pragma once

#include <QString>

#include <memory>
#include <vector>

// How an entry of an import map was made. The catalogue maps hold only Catalogue entries; the
// map of hazards holds one kind per kind of imported row.
enum class MapKind : int {
    Catalogue = -1,    // a catalogue row found by its name or copied in
    KnownTemplate = 0, // a template hazard found among the local ones by its name
    NewTemplate = 1,   // a template hazard copied in as a new one
    Group = 2,         // a company's hazard group: the imported parent to its first copied row
};

// One key translation of the company import: imported id, current id, how it was matched.
class TMapId {
public:
    int IdImport = -1;
    int IdCurrent = -1;
    MapKind Kind = MapKind::Catalogue;
    QString Nazwa;
};

class TSetOfMapId {
public:
    explicit TSetOfMapId(int count = 0);

    int Add();
    TMapId* Get(int index) const;

    std::vector<std::unique_ptr<TMapId>> Items;
    int Count = 0;
};
