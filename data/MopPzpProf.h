#pragma once

// One place of a profile's work (MopPzpProf_<firm>.db); repeats its work link's Udz_pzp.
class TMopPzpProf {
public:
    int Id_mpprofil = -1;
    int Id_pzpprofil = -1;
    int Id_pzp = -1;
    int Id_mop = -1;
    int Id_profil = -1;
    double Udz_pzp = -1.0;
    double Udz_mop = -1.0;
};
