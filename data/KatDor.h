#pragma once

#include <QString>

#include <memory>
#include <vector>

// One category of risk-reducing actions (KatDor_0.db).
class TKatDor {
public:
    int Id_katDor = 0;
    QString Nazwa;
};

// Owning set of categories; Add returns the new index, Delete frees one record and closes the gap.
class TSetOfKatDor {
public:
    explicit TSetOfKatDor(int count = 0);

    int Add();
    void Delete(int index);
    TKatDor* Get(int index) const;

    std::vector<std::unique_ptr<TKatDor>> Items;
    int Count = 0;
};
