#pragma once

#include "data/DorZagrSession.h"
#include "data/MOPSession.h"

#include <QString>

// Rows the tests store straight into the session tables.

// Links the action dor to the hazard in the action links of company firm (0: the catalogue).
inline void addActionLink(int firm, int hazard, int dor)
{
    TDorZagrSession links(firm, false);
    links.Table->Append();
    links.Table->FieldByName("Id_zagr")->SetAsInteger(hazard);
    links.Table->FieldByName("Id_dor")->SetAsInteger(dor);
    links.Table->Post();
}

// A place under parent at the level; answers its key.
inline int addPlace(TMOPSession& places, int parent, const QString& name, int level = 1)
{
    places.Table->Append();
    places.Table->FieldByName("Id_premop")->SetAsInteger(parent);
    places.Table->FieldByName("Nazwa")->SetAsString(name);
    places.Table->FieldByName("Poziom")->SetAsInteger(level);
    places.Table->Post();
    return places.Table->FieldByName("Id_mop")->AsInteger();
}
