#pragma once

#include "data/MOPPzpProfSession.h"
#include "data/PolskaNorma.h"
#include "data/ProfSession.h"
#include "data/ZagrSession.h"
#include "tests/data/DataFixture.h"

// The tests name only the columns of a hazard they need; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// A company 1 with profiles, their work-and-place links, hazards and the template catalogue,
// written straight into the tables so that every column holds what a test needs.
class ProfileFixture : public DataFixture {
protected:
    static constexpr int Firm = 1;

    struct Hazard {
        int gzagr = 0;
        int pzp = 0;
        int mop = 0;
        int parent = 0;
        int skutki = 0;
        int ludz = 0;
        int mat = 0;
        double eksp = 1.0; // the hazard's own exposure factor
        double prawdop = 0.0;
        int extra = 0;
        int metoda = 2;
        QString opis;
        double p1 = 0.0; // PN-N-18002 variant A
        double s1 = 0.0;
        TIdsPN ids;
        int extraPN = 0;
    };

    // A template of the catalogue; answers is the answer word of its header (its priority).
    int addTemplate(const QString& name, uint16_t answers = 0)
    {
        TZagrSession catalogue(0, -1, false);
        TTable& t = *catalogue.Table;
        t.Append();
        t.FieldByName("Id_gzagr")->SetAsInteger(0);
        t.FieldByName("Id_pzp")->SetAsInteger(0);
        t.FieldByName("Id_mop")->SetAsInteger(-1);
        t.FieldByName("Id_parent")->SetAsInteger(0);
        t.FieldByName("Nazwa")->SetAsString(name);
        TIdsPN ids;
        ids.FlagiOdpowiedzi = answers;
        t.FieldByName("IdsPN")->SetAsFloat(ids.ToDouble());
        t.Post();
        return t.FieldByName("Id_zagr")->AsInteger();
    }

    int addProfile(const QString& name)
    {
        TProfSession profiles(Firm, false);
        profiles.Table->Append();
        profiles.Table->FieldByName("Nazwa")->SetAsString(name);
        profiles.Table->Post();
        return profiles.Table->FieldByName("Id_profil")->AsInteger();
    }

    void addLink(int profil, int pzp, int mop, double udzPzp, double udzMop)
    {
        TMOPPzpProfSession links(Firm);
        TTable& t = *links.Table;
        t.Append();
        t.FieldByName("Id_profil")->SetAsInteger(profil);
        t.FieldByName("Id_pzp")->SetAsInteger(pzp);
        t.FieldByName("Id_mop")->SetAsInteger(mop);
        t.FieldByName("Udz_pzp")->SetAsFloat(udzPzp);
        t.FieldByName("Udz_mop")->SetAsFloat(udzMop);
        t.Post();
    }

    int addHazard(const Hazard& h)
    {
        TZagrSession hazards(Firm, -1, false);
        TTable& t = *hazards.Table;
        t.Append();
        t.FieldByName("Id_gzagr")->SetAsInteger(h.gzagr);
        t.FieldByName("Id_pzp")->SetAsInteger(h.pzp);
        t.FieldByName("Id_mop")->SetAsInteger(h.mop);
        t.FieldByName("Id_parent")->SetAsInteger(h.parent);
        t.FieldByName("Skutki")->SetAsInteger(h.skutki);
        t.FieldByName("Skutki_ludz")->SetAsInteger(h.ludz);
        t.FieldByName("Skutki_mat")->SetAsInteger(h.mat);
        t.FieldByName("Ekspozycja")->SetAsFloat(h.eksp);
        t.FieldByName("Prawdop")->SetAsFloat(h.prawdop);
        t.FieldByName("CzynnikExtra")->SetAsInteger(h.extra);
        t.FieldByName("Metoda")->SetAsInteger(h.metoda);
        t.FieldByName("Opis")->SetAsString(h.opis);
        t.FieldByName("Prawdop1PN")->SetAsFloat(h.p1);
        t.FieldByName("Skutki1PN")->SetAsFloat(h.s1);
        t.FieldByName("IdsPN")->SetAsFloat(h.ids.ToDouble());
        t.FieldByName("CzynnikExtraPN1")->SetAsInteger(h.extraPN);
        t.Post();
        return t.FieldByName("Id_zagr")->AsInteger();
    }

    // One profile of the estimation and the summary alike: two pairs whose shares differ from
    // the hazards' own exposure, an extra factor, an "other" group with two consequence scores,
    // and a PN-N-18002 tie between a limit-value estimate and a later severity estimate.
    struct SharedProfile {
        int profil = 0;
        int disease = 0;  // group 0 template
        int accident = 0; // group 1 template
        int other = 0;    // group 2 template
    };
    SharedProfile makeSharedProfile()
    {
        SharedProfile p;
        p.disease = addTemplate("Hałas");
        p.accident = addTemplate("Upadek", 0x100);
        p.other = addTemplate("Pożar", 0x100);
        p.profil = addProfile("Spawacz");
        addLink(p.profil, 10, 20, 0.5, 0.5); // 25 %: share factor 6
        addLink(p.profil, 11, 21, 0.5, 0.1); // 5 %: share factor 3
        TIdsPN byLimit;
        byLimit.FlagiMetody = 2;
        TIdsPN bySeverity;
        bySeverity.FlagiMetody = 1;
        // Hałas: own exposure 10 at both pairs, 5 (measurement 15 of 20 on the five-level scale, 3)
        addHazard({.gzagr = p.disease,
                   .pzp = 10,
                   .mop = 20,
                   .skutki = 15,
                   .eksp = 10,
                   .prawdop = 3,
                   .metoda = 0,
                   .p1 = 15,
                   .s1 = 20,
                   .ids = byLimit});
        addHazard({.gzagr = p.disease,
                   .pzp = 11,
                   .mop = 21,
                   .skutki = 7,
                   .eksp = 10,
                   .prawdop = 1,
                   .extra = 1,
                   .metoda = 0,
                   .p1 = 0,
                   .s1 = 2,
                   .ids = bySeverity});
        // Upadek: group 1 with an extra factor at the second pair
        addHazard({.gzagr = p.accident, .pzp = 10, .mop = 20, .skutki = 15, .eksp = 6, .prawdop = 1, .metoda = 1});
        addHazard({.gzagr = p.accident,
                   .pzp = 11,
                   .mop = 21,
                   .skutki = 15,
                   .eksp = 6,
                   .prawdop = 1,
                   .extra = 1,
                   .metoda = 1});
        // Pożar: group 2, consequence scores 40 and 15
        addHazard({.gzagr = p.other, .pzp = 10, .mop = 20, .skutki = 40, .eksp = 2, .prawdop = 1, .metoda = 2});
        addHazard({.gzagr = p.other, .pzp = 11, .mop = 21, .skutki = 15, .eksp = 10, .prawdop = 3, .metoda = 2});
        return p;
    }
};
