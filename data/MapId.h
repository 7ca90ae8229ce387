#pragma once

#include <QString>

#include <memory>
#include <vector>

// One key translation of the company import: imported id, current id, how it was matched.
class TMapId {
public:
    int IdImport = -1;
    int IdCurrent = -1;
    int Kind = -1;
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
