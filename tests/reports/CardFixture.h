/*
 * Builds by hand the data that a risk card prints and reads the texts of a prepared report back.
 * SetUp makes the profile, three protective actions and a limit value. A test then calls
 * useMethod, which creates the record set, and only after that addRiskScore or addPN;
 * addOccurrence adds the places where a hazard occurs. The parameters point to members of the
 * fixture, so a card must not be used after the fixture is gone.
 */
#pragma once

#include "ReportsFixture.h"

#include "data/Dor.h"
#include "data/NazwaOpis.h"
#include "data/Nds.h"
#include "data/Ocena.h"
#include "data/Options.h"
#include "data/ProfOpis.h"
#include "reports/ReportRecords.h"

#include <QLocale>

// The print parameters of one profile (id 7) as the profile estimation fills them, with a
// second profile's records mixed in that the cards must leave out.
class CardFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The default locale holds for the whole process and gives the decimal commas the tests
        // expect. TearDown sets it to the C locale, so later tests do not inherit the Polish one.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        options = store->Options;
        options->Date_Kind = 0;
        options->QRTytulStan = options->QRTytulSzczegol = false;
        auto profile = std::make_unique<TNazwaOpis>();
        profile->Id = 7;
        profile->Nazwa = "Spawacz konstrukcji stalowych";
        profile->Opis = "Spawanie łukowe elementów nośnych hali, prace na wysokości do 4 m.";
        profile->Opisy = new TSetOfProfOpis(1);
        profile->Opisy->Items[0]->Opis_Lokal = "Hala nr 2, stanowisko przy suwnicy";
        profile->Opisy->Items[0]->Czynnosc_Przed = "Sprawdzenie spawarki i odciągu";
        // Moved last, as the local pointer is empty afterwards.
        hazards.ProfNames.push_back(std::move(profile));
        params.Id_profil = 7;
        params.ZagrProf = &hazards;
        params.Authors = "Jan Kowalski";
        for (int id = 1; id <= 3; ++id) {
            auto action = std::make_unique<TDor>();
            action->Id_dor = id;
            // Ids 1, 2 and 3 give the letters A, B and C.
            action->Opis = QString("Środek ochrony %1").arg(QChar('A' + id - 1));
            hazards.DorList.push_back(std::move(action));
        }
        nds.Nazwa = "Pył spawalniczy";
        nds.Opis = "Frakcja wdychalna";
        nds.Jednostka = "mg/m^3";
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        WindowFixture::TearDown();
    }

    // Call this before adding records, as there is no set until then. A second call replaces the
    // set, and references answered by addRiskScore or addPN for the old one become invalid.
    void useMethod(int method)
    {
        options->SetMethod(method);
        records = std::make_unique<TSetOfRData>(method, 10);
        params.RData = records.get();
    }

    TRDataRScore& addRiskScore(int profile, int gzagr, const QString& name, double value)
    {
        auto record = std::make_unique<TRDataRScore>();
        record->Id_profil = profile;
        record->Id_gzagr = gzagr;
        record->Nazwa = name;
        record->Value = value;
        record->PrawdopMin = record->PrawdopMax = 3.0;
        record->ShareSum = 0.25;
        record->Skutki_ludz = 15;
        record->Skutki_mat = 1;
        records->AddRScore(std::move(record));
        // The set owns the record after the move, so the reference is taken from its last place.
        // Tests use it to change single fields before the card is built.
        return *records->RScore[std::size_t(records->Count - 1)];
    }

    TRDataPLNorma& addPN(int profile, int gzagr, const QString& name, bool measured)
    {
        auto record = std::make_unique<TRDataPLNorma>();
        record->Id_profil = profile;
        record->Id_gzagr = gzagr;
        record->Nazwa = name;
        // With measured the record gets method 2, probability 3.25, effect 5 and the limit value;
        // without it 1, 2, 3 and no limit. Value and Admissible are the same both ways.
        record->Metoda = measured ? 2 : 1;
        record->Prawdop1PN = measured ? 3.25 : 2;
        record->Skutki1PN = measured ? 5 : 3;
        record->Value = 2;
        record->Admissible = true;
        // Measured records share the fixture's one limit value, so a change to it shows in all of
        // them.
        record->Nds = measured ? &nds : nullptr;
        records->AddPLNorma(std::move(record));
        return *records->PLNorma[std::size_t(records->Count - 1)];
    }

    // An occurrence of a template hazard at a work and a place, with the actions of the ids.
    TZagrProf& addOccurrence(int gzagr, const QString& work, const QString& place, const QList<int>& actions = {})
    {
        auto occurrence = std::make_unique<TZagrProf>();
        occurrence->Id_profil = 7;
        occurrence->Id_gzagr = gzagr;
        auto pzp = std::make_unique<TNazwaOpis>();
        pzp->Opis = work;
        auto mop = std::make_unique<TNazwaOpis>();
        mop->Nazwa = place;
        // The occurrence only points to its work and place. The addresses are taken before the
        // move into the lists that own them, and moving a unique_ptr leaves the object where it
        // is.
        occurrence->Pzp = pzp.get();
        occurrence->Mop = mop.get();
        hazards.PzpNames.push_back(std::move(pzp));
        hazards.MopNames.push_back(std::move(mop));
        for (int id : actions)
            occurrence->Dors.push_back(hazards.DorList[std::size_t(id - 1)].get());
        occurrence->DorCount = int(actions.size());
        // Both kinds of estimate are filled, so an occurrence serves either method. A test that
        // needs a pair without an estimate resets it afterwards.
        occurrence->RiskScore = std::make_unique<TZagrProfRiskScore>();
        occurrence->RiskScore->Eksp = 0.25;
        occurrence->RiskScore->Skutki = 15;
        occurrence->RiskScore->Prawdop = 3;
        occurrence->RiskScore->R = 45;
        occurrence->PN = std::make_unique<TPolskaNorma>();
        occurrence->PN->Skutki1PN = 3;
        occurrence->PN->Prawdop1PN = 2;
        occurrence->PN->Wynik = 2;
        hazards.Zagr.push_back(std::move(occurrence));
        // The count is kept beside the list and has to be brought up to date after each addition.
        hazards.ZagrCount = int(hazards.Zagr.size());
        return *hazards.Zagr.back();
    }

    // Only the names are filled in. The list is returned by value and handed straight to a card;
    // an empty one stands for a card without employees.
    std::vector<std::unique_ptr<TNazwaOpis>> employees(const QStringList& names)
    {
        std::vector<std::unique_ptr<TNazwaOpis>> list;
        for (const QString& name : names) {
            list.push_back(std::make_unique<TNazwaOpis>());
            list.back()->Nazwa = name;
        }
        return list;
    }

    // Every text of the prepared report.
    static QStringList allTexts(const TQuickRep& report)
    {
        QStringList texts;
        for (const QStringList& page : pagesOf(report))
            texts += page;
        return texts;
    }

    // Every text of every page of the prepared report, page by page.
    static QList<QStringList> pagesOf(const TQuickRep& report)
    {
        QList<QStringList> pages;
        for (const ReportPage& page : report.QRPrinter()->Pages().pages)
            pages.append(pageTexts(page));
        return pages;
    }

    // The store's own options and not a copy, so a change made by a test is seen by the code that
    // reads the store.
    TOptions* options = nullptr;
    TSetOfZagrProf hazards;
    // Null until useMethod is called.
    std::unique_ptr<TSetOfRData> records;
    TOcenaParams params;
    TNds nds;
};
