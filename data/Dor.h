#pragma once

#include <QString>

#include <memory>
#include <vector>

// One risk-reducing action of the catalogue Dor_0.db.
class TDor {
public:
    int Id_dor = 0;
    int Id_zagr = 0;   // the hazard the action was read for through a link, else 0
    int Id_katDor = 0; // 0: no category
    QString Opis;
    QString Opis_2;
    int LinkCount = 0;
    std::unique_ptr<int[]> LinkList;
};

// Owning set of actions; Add returns the new index, Delete frees one record and closes the gap.
class TSetOfDor {
public:
    explicit TSetOfDor(int count = 0);
    TSetOfDor(const TSetOfDor& other);
    TSetOfDor& operator=(const TSetOfDor& other);

    int Add();
    void Delete(int index);
    TDor* Get(int index) const;

    std::vector<std::unique_ptr<TDor>> Items;
    int Count = 0;
};
