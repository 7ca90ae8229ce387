/*
 * Prepares a company with places, works, profiles and a neutral row for the window tests, and
 * offers the means to add more data and to read the tables back. The add methods write through the
 * program's own table sessions and return the id of the new row, which the tests pass on as links
 * between tables. SetUp fills the ids in an order that matters, since later rows refer to earlier
 * ones. Reading goes through column, which runs a separate query and returns text.
 */
#pragma once

#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/NeutralActivity.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"
#include "platform/gui/FormBase.h"
#include "tests/data/StoredRows.h"
#include "tests/shell/ShellFixture.h"

#include <QList>

// The window that opens the dialogs: records every private message it receives.
class RecordingOwner : public FormBase {
public:
    struct Received {
        int message;
        int code;
        // Not always an address: the name dialog sends its row number in this place, so the tests
        // convert it back to a number.
        void* pointer;
    };
    RecordingOwner() : FormBase(nullptr) { setObjectName("RecordingOwner"); }

protected:
    // Messages are kept in the order they arrive and not passed on to FormBase, so receiving one
    // has no other effect. The answer is 0 for all of them.
    int Perform(int message, int code, void* pointer) override
    {
        received.append({message, code, pointer});
        return 0;
    }

public:
    QList<Received> received;
};

// A company chosen in the main window: a branch Hala > Stanowisko > Spawalnia under the site,
// four works, the profiles Elektryk and Spawacz, and a neutral-activity row at Hala.
class PlacesFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        firm = addFirm("Zakład Łódź");
        main->CurrentFirmId = firm;
        TMOPSession places(firm, false);
        // Each place is created under the id returned for the one before it, which builds the
        // branch. Hala itself hangs under id 1, the site.
        hala = addPlace(places, 1, "Hala");
        stanowisko = addPlace(places, hala, "Stanowisko", 2);
        spawalnia = addPlace(places, stanowisko, "Spawalnia", 3);
        for (const char* name : {"Spawanie", "Szlifowanie", "Montaż", "Przegląd"})
            works.append(addWork(QString::fromUtf8(name)));
        elektryk = addProfile("Elektryk");
        spawacz = addProfile("Spawacz");
        // The template has to exist before the neutral row, which stores its id.
        template_ = addTemplate("Hałas");
        neutral = addNeutralRow(hala);
    }

    int addWork(const QString& name)
    {
        TPzpSession pzp(firm);
        pzp.Table->Append();
        pzp.Table->FieldByName("Opis")->SetAsString(name);
        pzp.Table->Post();
        // The id is read after Post, while the new record is still the current one.
        return pzp.Table->FieldByName("Id_pzp")->AsInteger();
    }

    int addProfile(const QString& name)
    {
        TProfSession profiles(firm, false);
        profiles.Table->Append();
        profiles.Table->FieldByName("Nazwa")->SetAsString(name);
        profiles.Table->Post();
        return profiles.Table->FieldByName("Id_profil")->AsInteger();
    }

    // A template is marked by group 0, work 0 and place -1, which sets it apart from rows that
    // belong to a company and a place.
    int addTemplate(const QString& name)
    {
        TZagrSession catalogue(0, -1, false);
        TTable& t = *catalogue.Table;
        t.Append();
        t.FieldByName("Id_gzagr")->SetAsInteger(0);
        t.FieldByName("Id_pzp")->SetAsInteger(0);
        t.FieldByName("Id_mop")->SetAsInteger(-1);
        t.FieldByName("Nazwa")->SetAsString(name);
        t.Post();
        return t.FieldByName("Id_zagr")->AsInteger();
    }

    // A neutral-activity row of the company at the place, a group of its own.
    int addNeutralRow(int place)
    {
        TZagrSession catalogue(0, -1, false);
        TTable& t = *catalogue.Table;
        t.Append();
        t.FieldByName("Id_gzagr")->SetAsInteger(firm);
        // In a neutral row Id_pzp holds the id of the template, not of a work.
        t.FieldByName("Id_pzp")->SetAsInteger(template_);
        t.FieldByName("Id_mop")->SetAsInteger(place);
        t.Post();
        const int id = t.FieldByName("Id_zagr")->AsInteger();
        // The row's own id is known only after the first Post, so a second edit is needed to make
        // the row its own parent.
        t.Edit();
        t.FieldByName("Id_parent")->SetAsInteger(id);
        t.Post();
        return id;
    }

    // A work of a profile with its share and, when place > 0, the work's share at the place.
    int addShare(int profil, int work, double share, int place = 0, double placeShare = 0.0)
    {
        TPzpProfSession links(firm);
        links.Table->Append();
        links.Table->FieldByName("Id_profil")->SetAsInteger(profil);
        links.Table->FieldByName("Id_pzp")->SetAsInteger(work);
        links.Table->FieldByName("Udz_pzp")->SetAsFloat(share);
        links.Table->Post();
        const int id = links.Table->FieldByName("Id_pzpprofil")->AsInteger();
        if (place > 0) {
            TMOPPzpProfSession places(firm);
            TTable& t = *places.Table;
            t.Append();
            t.FieldByName("Id_pzpprofil")->SetAsInteger(id);
            t.FieldByName("Id_profil")->SetAsInteger(profil);
            t.FieldByName("Id_pzp")->SetAsInteger(work);
            t.FieldByName("Id_mop")->SetAsInteger(place);
            t.FieldByName("Udz_pzp")->SetAsFloat(share);
            t.FieldByName("Udz_mop")->SetAsFloat(placeShare);
            t.Post();
        }
        return id;
    }

    // The values of the first column of a query on the data set in use.
    QStringList column(const QString& select)
    {
        TQuery query;
        query.SetDirectory(store->CurrentDir);
        query.SQL << select;
        query.Open();
        QStringList values;
        for (query.First(); !query.Eof(); query.Next())
            values << query.Fields(0)->AsString();
        return values;
    }

    int firm = 0;
    int hala = 0;
    int stanowisko = 0;
    int spawalnia = 0;
    // In the order of SetUp: 0 Spawanie, 1 Szlifowanie, 2 Montaż, 3 Przegląd.
    QList<int> works;
    int elektryk = 0;
    int spawacz = 0;
    int template_ = 0;
    int neutral = 0;
};
