#pragma once

#include <QString>

// The work-share record that the profiles window hands to the work share dialog and that
// dialog to the works list in pick mode.
class TPzp {
public:
    int Id_pzp = -1;
    double Udzial = 0.0;   // fraction of 1
    // On the way to the dialog the other works' shares; on the way back the profile's new total.
    double Suma = 0.0;
    QString Nazwa;
};
