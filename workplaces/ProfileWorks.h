#pragma once

#include <QList>
#include <QString>

// The reads behind the profiles window's two lists, apart from the window.

// A work of a job profile as its link holds it.
struct ProfileWork {
    int linkId = 0; // Id_pzpprofil
    int workId = 0; // Id_pzp
    double share = 0.0;
    QString name; // the work's description; "?" when the works table does not open
};

// The works of the profile in the order of the link table; none when the links do not open.
QList<ProfileWork> profileWorks(int firmId, int profileId);

// A share of one profile work at a place.
struct PlaceShare {
    int linkId = 0; // Id_mpprofil
    int placeId = 0;
    double share = 0.0;
};

// The places of the profile work (by its link id); none when the links do not open.
QList<PlaceShare> workPlaceShares(int firmId, int profileWorkId);
