/*
 * Tests the window that lists a company's profiles with a check box each and prints a summary of
 * the chosen ones. Profile works and hazards are written straight to the tables before the window
 * opens. Clicks on grid cells then change the choice, SelectionText gives it as profile ids each
 * followed by a semicolon, and the texts of the preview pages show which profiles were printed. A
 * profile without hazards can be chosen and still gets no block.
 */
#include "registers/ViewZestawProfil.h"
#include "components/DrawGridEx.h"
#include "data/MOPPzpProfSession.h"
#include "data/Options.h"
#include "data/ZagrSession.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "reports/Reportviewer.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/reports/ReportsFixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace gui_testing;

namespace {

class ProfileSummaryWindow : public RegistersFixture {
protected:
    void SetUp() override
    {
        // Must come first, as the next line already uses the store.
        RegistersFixture::SetUp();
        store->Options->Date_Kind = 0;
    }

    int addTemplate(const QString& name)
    {
        TZagrSession catalogue(0, -1, false);
        TTable& t = *catalogue.Table;
        t.Append();
        t.FieldByName("Id_mop")->SetAsInteger(-1);
        t.FieldByName("Nazwa")->SetAsString(name);
        t.Post();
        // The id is read from the current record after Post, as this method never sets it. Hazards
        // refer to the template by this id.
        return t.FieldByName("Id_zagr")->AsInteger();
    }

    // One work at one place of the profile, full time, with one hazard of the template.
    void addHazard(int profil, int gzagr, int pzp, double skutki, int metoda)
    {
        // Writes two records that meet in the same Id_pzp and Id_mop: the first ties the pair to
        // the profile, the second puts the hazard on the pair. The hazard has no profile id of its
        // own, so tests give each profile another pzp, 10 or 11, to keep their hazards apart.
        TMOPPzpProfSession links(firm);
        links.Table->Append();
        links.Table->FieldByName("Id_profil")->SetAsInteger(profil);
        links.Table->FieldByName("Id_pzp")->SetAsInteger(pzp);
        links.Table->FieldByName("Id_mop")->SetAsInteger(20);
        links.Table->FieldByName("Udz_pzp")->SetAsFloat(1);
        links.Table->FieldByName("Udz_mop")->SetAsFloat(1);
        links.Table->Post();
        TZagrSession hazards(firm, -1, false);
        TTable& t = *hazards.Table;
        t.Append();
        t.FieldByName("Id_gzagr")->SetAsInteger(gzagr);
        t.FieldByName("Id_pzp")->SetAsInteger(pzp);
        t.FieldByName("Id_mop")->SetAsInteger(20);
        t.FieldByName("Skutki")->SetAsInteger(int(skutki));
        t.FieldByName("Ekspozycja")->SetAsFloat(1);
        t.FieldByName("Prawdop")->SetAsFloat(1);
        t.FieldByName("Metoda")->SetAsInteger(metoda);
        t.Post();
    }

    TView_ZestawProfil* open()
    {
        auto* w = new TView_ZestawProfil(main.get());
        showWindow(w);
        return w;
    }

    void pressCell(TView_ZestawProfil* w, int col, int row)
    {
        const QRect cell = w->DrawProfil->cellRect(col, row);
        // The click goes to the viewport, because that is the widget of a scroll area that
        // receives mouse events over the cells.
        QTest::mouseClick(w->DrawProfil->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Prints and answers the texts of the report's pages once the preview shows.
    QStringList printTexts(TView_ZestawProfil* w)
    {
        QStringList texts;
        // Set before the click, as the preview is expected to run its own event loop inside it.
        // The timer fires there, collects the pages and closes the viewer, which lets the click
        // return with the list filled. The lambda refers to the local list, so it has to run
        // before this method returns.
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::allWidgets())
                if (auto* viewer = qobject_cast<TQuickReportViewer*>(window); viewer && viewer->isVisible()) {
                    EXPECT_EQ(viewer->windowTitle(), "Zestawienie profili");
                    // Pages are numbered from 1.
                    for (int page = 1; page <= viewer->Report->PageCount(); ++page)
                        texts += pageTexts(*viewer->Report->QRPrinter()->Page(page));
                    viewer->close();
                }
        });
        click(w->BSzczegolKarta);
        return texts;
    }

    BoxResponder boxes;
};

} // namespace

TEST_F(ProfileSummaryWindow, ListsProfilesChosenAndPrintsTheirBlocks)
{
    const int noise = addTemplate("Hałas");
    const int fall = addTemplate("Upadek");
    const int welder = addProfile("Spawacz");
    const int turner = addProfile("Tokarz");
    addProfile("Magazynier");
    addHazard(welder, noise, 10, 40, 0);
    addHazard(turner, fall, 11, 15, 1);
    TView_ZestawProfil* w = open();
    ASSERT_EQ(w->DrawProfil->RowCount(), 4);
    EXPECT_EQ(w->DrawProfil->FGetCell(1, 0)->Text, "Profil/Stanowisko");
    EXPECT_EQ(w->DrawProfil->FGetCell(1, 1)->Text, "Spawacz");
    EXPECT_EQ(w->DrawProfil->FGetCell(1, 2)->Tag, turner);
    // Every profile is chosen when the window opens. The id of the third one was not kept, so the
    // test counts on ids given one after another: turner + 1.
    EXPECT_EQ(w->SelectionText(), QString("%1;%2;%3;").arg(welder).arg(turner).arg(turner + 1));
    ASSERT_NE(w->RData, nullptr);
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/ViewZestawProfil.png"));
    const QStringList texts = printTexts(w);
    EXPECT_TRUE(texts.contains("Profil: Spawacz"));
    EXPECT_TRUE(texts.contains("Profil: Tokarz"));
    // Magazynier is chosen but has no hazards, so it gets no block.
    EXPECT_FALSE(texts.contains("Profil: Magazynier"));
    EXPECT_LT(texts.indexOf("Profil: Spawacz"), texts.indexOf("Profil: Tokarz"));
    w->close();
}

TEST_F(ProfileSummaryWindow, OnlyAPressInTheBoxColumnToggles)
{
    const int noise = addTemplate("Hałas");
    const int welder = addProfile("Spawacz");
    const int turner = addProfile("Tokarz");
    addHazard(welder, noise, 10, 40, 0);
    addHazard(turner, noise, 11, 40, 0);
    TView_ZestawProfil* w = open();
    // -1 means that no press is waiting for its click event. A click event in this state must
    // leave the choice as it is.
    EXPECT_EQ(w->MouseCol, -1);
    w->DrawProfil->setRow(2);
    w->DrawProfilClick(); // a click event no press preceded, as a keyboard move gives
    EXPECT_EQ(w->SelectionText(), QString("%1;%2;").arg(welder).arg(turner));
    // A press on the name moves the current row from 2 to 1 and toggles nothing.
    pressCell(w, 1, 1);
    EXPECT_EQ(w->DrawProfil->row(), 1);
    EXPECT_EQ(w->SelectionText(), QString("%1;%2;").arg(welder).arg(turner));
    pressCell(w, 0, 1);
    EXPECT_EQ(w->SelectionText(), QString("%1;").arg(turner));
    // The column is forgotten once the click is handled, so a later keyboard move cannot toggle
    // the box again.
    EXPECT_EQ(w->MouseCol, -1);
    const QStringList texts = printTexts(w);
    EXPECT_FALSE(texts.contains("Profil: Spawacz"));
    EXPECT_TRUE(texts.contains("Profil: Tokarz"));
    pressCell(w, 0, 1);
    // The profile chosen again comes back in front of the other one: the text follows the order of
    // the list, not the order of the clicks.
    EXPECT_EQ(w->SelectionText(), QString("%1;%2;").arg(welder).arg(turner));
    w->close();
}

TEST_F(ProfileSummaryWindow, ACompanyWithoutProfilesShowsOneEmptyRow)
{
    // A new company has no table of profile works yet; one whose profiles were all removed has.
    for (const bool tablesMade : {false, true}) {
        SCOPED_TRACE(tablesMade ? "tables made" : "a new company");
        if (tablesMade) {
            // Temporary sessions, gone at the end of each statement. Constructing them is enough
            // to make the tables, and no record is added.
            TMOPPzpProfSession{firm};
            TZagrSession{firm, -1, false};
        }
        TView_ZestawProfil* w = open();
        ASSERT_EQ(w->DrawProfil->RowCount(), 2);
        // The blank row has a box column too, but a press there must neither show a box nor add an
        // id to the choice.
        pressCell(w, 0, 1);
        EXPECT_EQ(w->DrawProfil->FGetCell(0, 1)->ImageIndex, -1);
        EXPECT_EQ(w->SelectionText(), "");
        const QStringList texts = printTexts(w);
        EXPECT_TRUE(texts.filter("Profil: ").isEmpty());
        w->close();
    }
}

TEST_F(ProfileSummaryWindow, TheMainCommandOpensIt)
{
    // Triggered without enabling it first, so the command must be available in the main window as
    // it starts.
    main->findChild<QAction*>("Zagroeniawprofilach1")->trigger();
    processEvents();
    auto* w = main->findChild<TView_ZestawProfil*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Zastawienie profili...");
    w->close();
}
