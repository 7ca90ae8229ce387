#pragma once

#include "data/DorZagrSession.h"

// Links the action dor to the hazard in the action links of company firm (0: the catalogue).
inline void addActionLink(int firm, int hazard, int dor)
{
    TDorZagrSession links(firm, false);
    links.Table->Append();
    links.Table->FieldByName("Id_zagr")->SetAsInteger(hazard);
    links.Table->FieldByName("Id_dor")->SetAsInteger(dor);
    links.Table->Post();
}
