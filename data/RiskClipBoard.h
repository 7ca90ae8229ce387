#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TSetOfDor;
class TSetOfZagr;
class TZagr;

// One place of a work of the copied profile.
class TClipBoardMop {
public:
    int Id_mop = -1;
    int Id_premop = -1;
    QString Nazwa;
    QString Opis;
    int Poziom = -1;
    double Udz_mop = 0.0;
};

// One work of the copied profile with the places where it is done.
class TClipBoardPzp {
public:
    int Id_pzp = -1;
    QString Opis;
    double Udz_pzp = 0.0;
    std::vector<TClipBoardMop> Places;
    int PlaceCount = 0;
};

// The copied job profile.
class TClipBoardProfil {
public:
    int Id_profil = -1;
    QString Nazwa;
    QString Opis;
    double Data = 0.0;
    bool Zmieniony = false;
    QString Zmieniony_opis;
    QByteArray Wymagania; // rich text, byte for byte
    std::vector<TClipBoardPzp> Works;
    int WorkCount = 0;
};

// The program clipboard: a profile, risk-reducing actions and hazards carried from one company
// to another within one run. It outlives a change of company.
class TRiskClipBoard {
public:
    TRiskClipBoard();
    ~TRiskClipBoard();
    TRiskClipBoard(const TRiskClipBoard&) = delete;
    TRiskClipBoard& operator=(const TRiskClipBoard&) = delete;

    void AddDor(int idDor, const QString& text);
    void AddZagr(const TZagr* zagr);
    // Replaces the profile by the one stored in the company; a company that cannot be opened
    // leaves the clipboard as it was, a profile that is not there leaves it without one.
    void CopyProfil(int idProfil, int firmId);
    // The new profile's Id_profil, or -1 (no profile, a name the company has, a table that
    // cannot be opened).
    int PasteProfil(int firmId);
    void ClearProfil();

    TClipBoardProfil* Profil = nullptr;
    TSetOfDor* Dor = nullptr;
    TSetOfZagr* Zagr = nullptr;
};
