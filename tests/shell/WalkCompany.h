/*
 * Builds one linked set of rows for window tests, working through the table sessions and not
 * through the windows. makeWalkCompany goes from the independent rows to the dependent ones and
 * hands each returned key to the rows that refer to it, so the blocks cannot be freely reordered.
 * Each block's sessions are destroyed at its end, before the next block opens its own. The keys
 * that tests need later come back in WalkCompany.
 */
#pragma once

#include "data/DorKatSession.h"
#include "data/DorSession.h"
#include "data/DzkorSession.h"
#include "data/KatZagrSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/PracownikSession.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/RejestrSession.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <utility>

// A small company with one of everything a work window lists, so that each window has a row to
// change, a pair with a hazard and a profile to estimate.
struct WalkCompany {
    int firm = 0;
    int place = 0;
    int work = 0;
    int profile = 0;
    // Key of the catalogue hazard that the company's own hazard refers to through Id_gzagr.
    int hazardTemplate = 0;
    int hazard = 0;
    int employee = 0;
};

using WalkFields = QList<std::pair<const char*, QVariant>>;

// Appends one row to the session's table; answers the row's key.
inline int appendWalkRow(TDBSession& session, const char* key, const WalkFields& fields)
{
    // A fatal assertion cannot be used in a function that returns a value, so a session that
    // failed to open is reported and the code goes on.
    EXPECT_TRUE(session.Opened) << key;
    TTable* table = session.Table;
    table->Append();
    for (const auto& [name, value] : fields) {
        TField* field = table->FieldByName(name);
        // The C++ type of the value picks the setter: 40 is stored as an integer, 0.5 as a float,
        // and everything else as text. A whole number meant for a float field must therefore be
        // written as 1.0, not 1.
        if (value.typeId() == QMetaType::Int)
            field->SetAsInteger(value.toInt());
        else if (value.typeId() == QMetaType::Double)
            field->SetAsFloat(value.toDouble());
        else
            field->SetAsString(value.toString());
    }
    // The key is read after Post, while the table still stands on the new row; callers do not pass
    // it among the fields.
    table->Post();
    return table->FieldByName(key)->AsInteger();
}

// Fills company firm (already in the company table) and the shared catalogues.
inline WalkCompany makeWalkCompany(int firm)
{
    WalkCompany c;
    c.firm = firm;
    {
        TMOPSession places(firm, false);
        c.place = appendWalkRow(places, "Id_mop", {{"Id_premop", 1}, {"Nazwa", "Hala"}, {"Poziom", 1}});
    }
    {
        TPzpSession works(firm, false);
        c.work = appendWalkRow(works, "Id_pzp", {{"Opis", "Spawanie"}});
    }
    {
        // Company 0 stands for the shared catalogue. Its work has another name than the company's,
        // so a search for "Spawanie" cannot be met by this row, and its key is not kept.
        TPzpSession catalogue(0, false);
        appendWalkRow(catalogue, "Id_pzp", {{"Opis", "Szlifowanie"}});
    }
    {
        TProfSession profiles(firm, false);
        c.profile = appendWalkRow(profiles, "Id_profil", {{"Nazwa", "Spawacz"}, {"Opis", "Spawacz"}});
    }
    // Declared outside the blocks because the next one needs the key after this session is gone.
    int link = 0;
    {
        TPzpProfSession links(firm, false);
        link = appendWalkRow(links, "Id_pzpprofil", {{"Id_profil", c.profile}, {"Id_pzp", c.work}, {"Udz_pzp", 0.5}});
    }
    {
        // Ties the place to the profile's work. The row repeats the work and profile keys beside
        // the link's key, and all of them must agree with the link made above.
        TMOPPzpProfSession links(firm, false);
        appendWalkRow(links, "Id_mpprofil",
                      {{"Id_pzpprofil", link},
                       {"Id_pzp", c.work},
                       {"Id_mop", c.place},
                       {"Id_profil", c.profile},
                       {"Udz_pzp", 0.5},
                       {"Udz_mop", 1.0}});
    }
    {
        // The template belongs to no work or place, hence Id_pzp 0 and Id_mop -1. The name "Hałas"
        // is stored here.
        TZagrSession catalogue(0, -1, false);
        c.hazardTemplate =
            appendWalkRow(catalogue, "Id_zagr",
                          {{"Id_gzagr", 0}, {"Id_pzp", 0}, {"Id_mop", -1}, {"Id_parent", 0}, {"Nazwa", "Hałas"}});
    }
    {
        // The company's hazard carries no name of its own; it points to the template and to the
        // real work and place, which makes the pair that the windows show.
        TZagrSession hazards(firm, -1, false);
        c.hazard = appendWalkRow(hazards, "Id_zagr",
                                 {{"Id_gzagr", c.hazardTemplate},
                                  {"Id_pzp", c.work},
                                  {"Id_mop", c.place},
                                  {"Id_parent", 0},
                                  {"Skutki", 40},
                                  {"Skutki_ludz", 40},
                                  {"Ekspozycja", 6.0},
                                  {"Prawdop", 1.0},
                                  {"Metoda", 0}});
    }
    {
        TPracownikSession employees(firm);
        c.employee =
            appendWalkRow(employees, "Id_prac", {{"Imie", "Jan"}, {"Nazwisko", "Kowalski"}, {"Id_profil", c.profile}});
    }
    {
        // Both sessions stay open together here, and the category comes first because the action
        // stores its key.
        TDorKatSession categories(false);
        const int category = appendWalkRow(categories, "Id_katDor", {{"Nazwa", "Techniczne"}});
        TDorSession actions(false);
        appendWalkRow(actions, "Id_dor", {{"Opis", "Osłona spawalnicza"}, {"Id_katDor", category}});
    }
    {
        TKatZagrSession categories(false);
        appendWalkRow(categories, "Id_KatZagr", {{"Nazwa", "Fizyczne"}});
        TZagrOpisSession documents(false);
        appendWalkRow(documents, "Id_ZagrOpis",
                      {{"Kind", 1}, {"Nazwa", "Hałas w spawalni"}, {"FileName", "halas.pdf"}});
    }
    {
        // The entry names both the hazard and its template, so it must come after both. Its
        // profile is 0, unlike the register row below.
        TDzkorSession entries(firm, false);
        appendWalkRow(entries, "Id_dzkor",
                      {{"Id_zagr", c.hazard},
                       {"Id_gzagr", c.hazardTemplate},
                       {"Id_profil", 0},
                       {"TypNiezgodnosci", 1},
                       {"Data", 45000.0},
                       {"Przyczyna", "Brak osłony"},
                       {"Opis1", "Założyć osłonę"}});
    }
    {
        // The trailing underscore is needed because register is a reserved word in C++.
        TRejestrSession register_(firm, false);
        appendWalkRow(register_, "Id_Rejestr",
                      {{"Id_profil", c.profile}, {"Stanowisko", "Spawacz"}, {"Nr_Karty", "1"}});
    }
    return c;
}
