#pragma once

#include <QString>

#include <memory>
#include <vector>

// One remark of the user about the program (Sugest.db). Mark is the list window's selection, not stored.
class TUserSugestion {
public:
    void Assign(const TUserSugestion& other) { *this = other; }

    int Id_Sugest = 0;
    double Date = 0.0;
    double Date_2 = 0.0;
    int Typ = 0;
    int Status = 0;
    QString Title;
    QString Opis;
    QString Kat;
    int Mark = 0;
};

class TSetOfUserSugestion {
public:
    explicit TSetOfUserSugestion(int count = 0);

    int Add();
    void Delete(int index);
    TUserSugestion* Get(int index) const;

    std::vector<std::unique_ptr<TUserSugestion>> Items;
    int Count = 0;
};
