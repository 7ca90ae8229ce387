#pragma once

#include "data/ProfOpis.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The id, name and description record that the work, place and profile sessions hand out.
class TNazwaOpis {
public:
    TNazwaOpis() = default;
    TNazwaOpis(const TNazwaOpis&) = delete;
    TNazwaOpis& operator=(const TNazwaOpis&) = delete;
    ~TNazwaOpis();

    int Id = -1; // Id_pzp, Id_mop or Id_profil
    QString Nazwa;
    QString Opis;
    // A profile's requirements as rich text, kept byte for byte as stored.
    std::unique_ptr<QByteArray> Wymagania = std::make_unique<QByteArray>();
    QString Zmieniony_opis;
    double Data = 0.0; // a profile's date; for a place its parent id
    bool Zmieniony = false;
    TSetOfProfOpis* Opisy = nullptr; // owned, null until read or built
};
