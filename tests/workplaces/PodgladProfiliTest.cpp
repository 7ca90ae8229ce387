/*
 * Checks the window that lists the profiles in which a given work, place and hazard template occur
 * together, with the shares and the risk of each. The fixture stores two matching pairs at one
 * place and a third pair elsewhere; a test opens the window for one combination and compares the
 * grid row by row. Shares and risks are compared as formatted text, so the tests depend on the
 * locale set up here.
 */
#include "tests/hazards/ProfileFixture.h"

#include "components/DrawGridEx.h"
#include "data/MOPSession.h"
#include "tests/data/StoredRows.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowLayout.h"
#include "workplaces/PodgladProfili.h"

#include <gtest/gtest.h>

namespace {

// Two works at one place, each in its own profile, with hazards of one template whose risks
// differ; a third work at the place without hazards.
class PodgladProfiliTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // The expected texts, such as "25,00 %", use the decimal comma. The default locale applies
        // to the whole process, so TearDown sets it back for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        TMOPSession places(Firm, false);
        place = addPlace(places, 0, "Hala");
        other = addPlace(places, 0, "Magazyn");
        halas = addTemplate("Hałas");
        spawacz = addProfile("Spawacz");
        tokarz = addProfile("Tokarz");
        // The work's share comes before the place's share: 0.5 and 0.25 appear as 50,00 % under
        // Udz. Pzp and 25,00 % under Udz. Mop.
        addLink(spawacz, 10, place, 0.5, 0.25);
        addLink(tokarz, 11, place, 1, 1);
        addLink(tokarz, 12, other, 1, 1);
        // The risk is the product of the three factors, 15 * 3 * 1 = 45. The next row has the same
        // factors and an extra one, which makes it 90.
        addHazard({.gzagr = halas, .pzp = 10, .mop = place, .ludz = 15, .eksp = 3, .prawdop = 1});
        addHazard({.gzagr = halas, .pzp = 11, .mop = place, .ludz = 15, .eksp = 3, .prawdop = 1, .extra = 1});
        // The same template at the other place with far higher factors: if the place were ignored,
        // this row would show up in the results for Hala.
        addHazard({.gzagr = halas, .pzp = 12, .mop = other, .ludz = 100, .eksp = 10, .prawdop = 10});
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ProfileFixture::TearDown();
    }

    // The constructor takes the template before the work and the place, unlike this helper. The
    // two names are passed as fixed texts and do not follow the ids.
    TViewPodgladProfili* open(int work, int mop, int gzagr)
    {
        auto* w = new TViewPodgladProfili(&owner, "Spawanie", "Hala", gzagr, work, mop, Firm);
        gui_testing::showWindow(w);
        return w;
    }

    OwnerForm owner;
    int place = 0;
    int other = 0;
    int halas = 0;
    int spawacz = 0;
    int tokarz = 0;
};

TEST_F(PodgladProfiliTest, EachProfileShowsTheRiskOfItsOwnPair)
{
    // Without a work (the neutral activity) every profile at the place; the second pair's
    // extra factor doubles its risk.
    auto* w = open(-5, place, halas);
    EXPECT_EQ(w->GProfile->FGetRows(0),
              (QStringList{"Profile", "Udz. Mop", "Udz. Pzp", "Ryzyko", "Kategoria", "Akceptowalne lokalnie", "Wydruk",
                           "Modyfikacja"}));
    // A risk of 45 is still acceptable and 90 is not, so the two rows cover both verdicts.
    EXPECT_EQ(w->GProfile->FGetRows(1).mid(0, 6),
              (QStringList{"Spawacz", "25,00 %", "50,00 %", "45,0", "małe", "tak"}));
    EXPECT_EQ(w->GProfile->FGetRows(2).mid(0, 6),
              (QStringList{"Tokarz", "100,00 %", "100,00 %", "90,0", "średnie", "nie"}));
    EXPECT_EQ(w->GProfile->FGetRows(1).mid(6), (QStringList{" - ", "Nie"}));
    w->close();
}

TEST_F(PodgladProfiliTest, AHazardNotYetEstimatedShowsNoLevelAndNoVerdict)
{
    const int zar = addTemplate("Żar");
    // No factors are given, so there is nothing to multiply and the row shows dashes with its own
    // wording for the level.
    addHazard({.gzagr = zar, .pzp = 10, .mop = place});
    auto* w = open(10, place, zar);
    EXPECT_EQ(w->GProfile->FGetRows(1).mid(0, 6),
              (QStringList{"Spawacz", "25,00 %", "50,00 %", "-", "nie oszacowano", "-"}));
    w->close();
}

TEST_F(PodgladProfiliTest, APairWithoutHazardsStillListsItsProfiles)
{
    struct Case {
        int work;
        int gzagr;
        QStringList names;
    };
    addLink(spawacz, 13, place, 0.5, 0.5); // a work at the place without any hazard
    // Work 13 has a profile but no hazard, work 10 has hazards but none of template 0, and work 14
    // has no profile at all, which leaves one blank row. In all three the risk columns are empty,
    // not filled with the dash of a hazard that awaits its estimate.
    for (const Case& c : {Case{13, halas, {"Spawacz"}}, Case{10, 0, {"Spawacz"}}, Case{14, halas, {""}}}) {
        SCOPED_TRACE(c.work);
        auto* w = open(c.work, place, c.gzagr);
        EXPECT_EQ(w->GProfile->FGetCols(0).mid(1), c.names);
        EXPECT_EQ(w->GProfile->FGetRows(1).mid(3, 3), (QStringList{"", "", ""}));
        w->close();
        // Lets the closed window finish before the next case opens another one.
        gui_testing::processEvents();
    }
}

TEST_F(PodgladProfiliTest, DrawsTheWorkThePlaceAndTheirProfiles)
{
    auto* w = open(-5, place, halas);
    const QImage picture =
        window_layout::expectDrawn(w, RISK_TEST_OUTPUT "/ViewPodgladProfili.png",
                                   {"Spawanie", "Hala", "Powyższa kombinacja występuje w następujących profilach:"});
    EXPECT_EQ(w->GProfile->FGetCols(0).mid(1), (QStringList{"Spawacz", "Tokarz"}));
    for (int row = 1; row <= 2; ++row) {
        for (int col = 0; col < 5; ++col)
            expectCellDrawn(picture, w, w->GProfile, col, row);
    }
    w->close();
}

} // namespace
