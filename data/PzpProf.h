#pragma once

// One work of a job profile (PzpProf_<firm>.db) with its share of the profile's working time.
class TPzpProf {
public:
    int Id_pzpprofil = -1;
    int Id_profil = -1;
    int Id_pzp = -1;
    double Udz_pzp = -1.0;
};
