#pragma once

#include <QString>

#include <memory>
#include <vector>

// The captions under which an assessment's three place texts are printed.
class TOcenaLabel {
public:
    void Assign(const TOcenaLabel& other) { *this = other; }

    int Id_OcenaLabel = 0;
    int Id_oceny = 0;
    QString Wydzial = QStringLiteral("Wydział:");
    QString Hala = QStringLiteral("Hala:");
    QString Maszyna = QStringLiteral("Maszyna:");
};

// One assessment made for a job profile.
class TOcena {
public:
    int Id_oceny = 0;
    int Id_profil = 0;
    double Data = 0.0;
    QString Opis;
    QString Wydzial;
    QString Hala;
    QString Maszyna;
    double DataOd = 0.0;
    double DataDo = 0.0;
    TOcenaLabel Labels;
};

// One plan value: Type 1 the assessment made, 2..4 the next ones; Value 0 or less is not set.
class TOcenaPlan {
public:
    int Id_OcenyPlan = 0;
    int Id_profil = 0;
    double Value = 0.0;
    int Type = 0;
};

// The four plan values of one profile.
class TOcenyPlan_4 {
public:
    static constexpr int ValueCount = 4;

    TOcenyPlan_4();

    QString Nazwa;
    int Id_profil = 0;
    std::vector<std::unique_ptr<TOcenaPlan>> Values;
    int Count = ValueCount;
};

class TSetOfOcena {
public:
    explicit TSetOfOcena(int count = 0);

    int Add();
    void Delete(int index);
    TOcena* Get(int index) const;

    std::vector<std::unique_ptr<TOcena>> Items;
    int Count = 0;
};

class TSetOfOcenyPlan {
public:
    explicit TSetOfOcenyPlan(int count = 0);
    TOcenyPlan_4* Get(int index) const;

    std::vector<std::unique_ptr<TOcenyPlan_4>> Items;
    int Count = 0;
};
