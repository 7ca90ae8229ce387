#pragma once

#include <QString>

#include <vector>

// One task of an employee; Stan: 0 as read, 2 new, 3 changed, 4 deleted.
class TZadanie {
public:
    static constexpr int KodWidth = 32;
    static constexpr int NazwaWidth = 255;
    static constexpr int UwagiWidth = 255;

    int Id_zad = 0;
    int Id_prac = 0;
    QString Kod;
    QString Nazwa;
    double Data = 0.0;
    int Okres = 0;
    int Status = 0;
    int TypZadania = 0;
    QString Uwagi;
    int Stan = 0;

    // Cuts the texts to the widths of their table columns.
    void CutTexts();
};

// One employee with the block of its tasks. The block is measured in pages of 4096 bytes of
// task records, as the employee editor's capacity figures expect.
class TPracownik {
public:
    static constexpr int PageBytes = 4096;
    static constexpr int TaskRecordBytes = 288;

    TPracownik();
    explicit TPracownik(int count);
    TPracownik(const TPracownik&) = delete;
    TPracownik& operator=(const TPracownik&) = delete;

    void AddZadanie(const TZadanie* task);
    const TZadanie* Zadanie(int index) const;
    TZadanie* Zadanie(int index);
    void CutTexts();

    int Id_prac = 0;
    QString Imie;     // 32
    QString Nazwisko; // 64
    int Id_profil = 0;
    int Plec = 0;
    int Woj = 0;
    double DataUr = 0.0;
    double DataZatr = 0.0;
    double DataStan = 0.0;
    QString MiejsceUr;  // 64
    QString MiejsceZam; // 64
    QString KodPoczt;   // 8
    QString Ulica;      // 32
    QString Dom;        // 8
    QString Lokal;      // 8
    int BlockSize = 0;
    int Count = 0;
    int Capacity = 0;
    std::vector<TZadanie> Zadania; // Capacity slots, the first Count in use
};
