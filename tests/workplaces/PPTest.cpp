/*
 * Exercises the window that ties profiles to works and works to places, from the lists on screen
 * down to the link tables. A test first stores its shares with the fixture's add methods, then
 * opens the window, and then picks a profile, a work and a place in that order, since each choice
 * decides what the next list shows. Results are read twice, from the grids, labels and tree of the
 * window and from the tables by query. The dialogs opened on the way are found as children of the
 * main window.
 */
#include "PlacesFixture.h"

#include "companies/ClipBoard.h"
#include "components/DrawGridEx.h"
#include "data/RiskClipBoard.h"
#include "data/TreeData.h"
#include "workplaces/NazwaPP.h"
#include "workplaces/PP.h"
#include "workplaces/UdzialPZP.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

using namespace gui_testing;

// Helpers that choose rows and nodes by name, so the tests do not depend on the position a list
// gives them.
class PPTest : public PlacesFixture {
protected:
    // The window works on the company that is current in the main window, so a test that needs
    // another company sets CurrentFirmId before this call.
    TViewPP* open()
    {
        auto* window = new TViewPP(main.get());
        showWindow(window);
        return window;
    }
    // Row 0 holds the headings, so the search starts at 1. Moving the row is followed by a direct
    // call of the click handler, which loads the works of the profile. With no match the row stays
    // where it was and the handler runs for that one.
    static void chooseProfile(TViewPP* pp, const QString& name)
    {
        for (int row = 1; row < pp->SgPP->RowCount(); ++row)
            if (pp->SgPP->FGetCell(0, row)->Text == name)
                pp->SgPP->setRow(row);
        pp->SgPPClick();
    }
    static void chooseWork(TViewPP* pp, const QString& name)
    {
        for (int row = 1; row < pp->SgPzp->RowCount(); ++row)
            if (pp->SgPzp->FGetCell(0, row)->Text == name)
                pp->SgPzp->setRow(row);
        pp->SgPzpClick();
    }
    // Compares the name in the node's data and not the node's text, because the text also carries
    // shares, as in "Hala - [30%][90%]". The walk does not stop at a match, so with equal names
    // the last one found would be chosen. A failed ASSERT_TRUE leaves this helper but not the test
    // that called it.
    static void choosePlace(TViewPP* pp, const QString& name)
    {
        QStandardItem* found = nullptr;
        // A std::function is used because the lambda has to call itself for the children.
        std::function<void(QStandardItem*)> walk = [&](QStandardItem* item) {
            for (int r = 0; r < item->rowCount(); ++r) {
                QStandardItem* child = item->child(r);
                if (auto* data = TRiskStore::TreeDataOf(child->index()); data && data->Nazwa == name)
                    found = child;
                walk(child);
            }
        };
        walk(pp->MopModel->invisibleRootItem());
        ASSERT_TRUE(found) << name.toStdString();
        pp->ViewMOP->setCurrentIndex(found->index());
        pp->ViewMOPClick();
    }
    static QStringList column(TDrawGridEx* grid, int col)
    {
        QStringList texts;
        for (int row = 1; row < grid->RowCount(); ++row)
            texts << grid->FGetCell(col, row)->Text;
        return texts;
    }
    // Collects the texts of all nodes, parents before their children, so a test can look for a
    // share label at any depth.
    static QStringList nodeTexts(TViewPP* pp)
    {
        QStringList texts;
        std::function<void(QStandardItem*)> walk = [&](QStandardItem* item) {
            for (int r = 0; r < item->rowCount(); ++r) {
                texts << item->child(r)->text();
                walk(item->child(r));
            }
        };
        walk(pp->MopModel->invisibleRootItem());
        return texts;
    }
    TViewUdzialPZP* shareDialog() { return main->findChild<TViewUdzialPZP*>(); }
    using PlacesFixture::column;
};

TEST_F(PPTest, CompanyWithoutProfilesShowsOneEmptyRowAndACancelledAddLeavesIt)
{
    main->CurrentFirmId = addFirm("Pusta");
    auto* pp = open();
    // An empty list still has two rows, the headings and one blank row whose tag is -1 in place of
    // a profile id.
    EXPECT_EQ(pp->SgPP->RowCount(), 2);
    EXPECT_EQ(pp->LProfil->text(), "Nie znany");
    EXPECT_FALSE(pp->BPzpDodaj->isEnabled());
    EXPECT_FALSE(pp->BPPUsun->isEnabled());
    EXPECT_FALSE(pp->BPPZmien->isEnabled());
    click(pp->BPPDodaj);
    auto* dialog = main->findChild<TViewNazwaPP*>();
    ASSERT_TRUE(dialog);
    click(dialog->BAnuluj);
    processEvents();
    EXPECT_EQ(pp->SgPP->RowCount(), 2);
    EXPECT_EQ(pp->SgPP->FGetCell(0, 1)->Tag, -1);
    EXPECT_FALSE(pp->BPPUsun->isEnabled());
}

TEST_F(PPTest, TheFirstProfileNamedInItsDialogTakesWorks)
{
    main->CurrentFirmId = addFirm("Nowa");
    auto* pp = open();
    click(pp->BPPDodaj);
    auto* dialog = main->findChild<TViewNazwaPP*>();
    ASSERT_TRUE(dialog);
    typeText(dialog->ENazwa, "Spawacz");
    click(dialog->BOk);
    processEvents();
    EXPECT_EQ(column(pp->SgPP, 0), QStringList{"Spawacz"});
    EXPECT_TRUE(pp->BPzpDodaj->isEnabled());
}

// Shares are stored as fractions and kept in the cell tags multiplied by 100000, so 0.3 becomes
// 30000. The value 0.29 is chosen because 0.29 * 100 comes out just under 29 in binary floating
// point: cutting off the fraction would show 28 %.
TEST_F(PPTest, WorksWithSharesAndTheChangeDialogGetsTheOtherWorks)
{
    addShare(elektryk, works[0], 0.3, hala, 0.5);
    addShare(elektryk, works[1], 0.29);
    auto* pp = open();
    chooseProfile(pp, "Elektryk");
    EXPECT_EQ(column(pp->SgPzp, 0), QStringList({"Spawanie", "Szlifowanie"}));
    EXPECT_EQ(column(pp->SgPzp, 1), QStringList({"30 %", "29 %"}));
    EXPECT_EQ(pp->SgPzp->FGetCell(1, 1)->Tag, 30000);
    EXPECT_EQ(pp->SgPzp->FGetCell(1, 2)->Tag, 29000);
    EXPECT_EQ(pp->LPzpRazem->text(), "59%");
    chooseWork(pp, "Spawanie");
    EXPECT_EQ(pp->LUdzialRazem->text(), "50%");
    click(pp->BPzpZmien);
    auto* dialog = shareDialog();
    ASSERT_TRUE(dialog);
    // The dialog is given the sum of the other works, without the one being changed: 59 % less 30
    // % leaves 29 %. The comparison allows for the rounding of the subtraction.
    EXPECT_DOUBLE_EQ(pp->Pzp->Suma, 0.59 - 0.3);
    EXPECT_FALSE(dialog->SpeedButton1->isVisible());
    dialog->EProcent->clear();
    typeText(dialog->EProcent, "40");
    click(dialog->Bok);
    processEvents();
    EXPECT_EQ(column(pp->SgPzp, 1), QStringList({"40 %", "29 %"}));
    EXPECT_EQ(pp->LPzpRazem->text(), "69%");
    EXPECT_EQ(column("select Udz_mop from MopPzpProf_" + QString::number(firm)), QStringList({"0,5"}));
    // The share of the work is repeated in its place links, so changing 30 % to 40 % must rewrite
    // it there too, while the place's own share of 0,5 stays.
    EXPECT_EQ(column("select Udz_pzp from MopPzpProf_" + QString::number(firm)), QStringList({"0,4"}));
}

TEST_F(PPTest, AFullProfileTakesNoMoreWorkAndADuplicateWorkIsRefused)
{
    // Together the two works make exactly 100 %, so the add button answers with the message before
    // any share is asked for.
    addShare(elektryk, works[0], 0.3);
    addShare(elektryk, works[1], 0.7);
    auto* pp = open();
    chooseProfile(pp, "Elektryk");
    {
        BoxResponder boxes;
        boxes.expect("Suma udziałów nie może przekroczyć 100%", MsgAnswer::Ok, "Informacja");
        click(pp->BPzpDodaj);
    }
    chooseProfile(pp, "Spawacz");
    // This row is written behind the window's back, so the click handler is called again to make
    // the list read it.
    addShare(spawacz, works[2], 0.2);
    pp->SgPPClick();
    click(pp->BPzpDodaj);
    auto* dialog = shareDialog();
    ASSERT_TRUE(dialog);
    // Filling the window's Pzp and sending WorkPicked stands in for choosing from the list of
    // works. Montaż is already in the profile with 20 %, so confirming it must be refused even
    // though 10 % more would fit.
    pp->Pzp->Id_pzp = works[2];
    pp->Pzp->Nazwa = "Montaż";
    sendMessage(dialog, WindowMessage::WorkPicked, pp->Pzp.get());
    dialog->EProcent->clear();
    typeText(dialog->EProcent, "10");
    {
        BoxResponder boxes;
        boxes.expect("Na liście prac i zadań istnieje już taka pozycja", MsgAnswer::Ok, "Informacja");
        click(dialog->Bok);
        // Events run while the responder still exists, so a box raised by queued work is answered
        // as well.
        processEvents();
    }
    EXPECT_EQ(column(pp->SgPzp, 0), QStringList({"Montaż"}));
    // A new work is added and chosen.
    click(pp->BPzpDodaj);
    dialog = shareDialog();
    ASSERT_TRUE(dialog);
    pp->Pzp->Id_pzp = works[3];
    pp->Pzp->Nazwa = "Przegląd";
    sendMessage(dialog, WindowMessage::WorkPicked, pp->Pzp.get());
    dialog->EProcent->clear();
    typeText(dialog->EProcent, "29");
    click(dialog->Bok);
    processEvents();
    EXPECT_EQ(column(pp->SgPzp, 0), QStringList({"Montaż", "Przegląd"}));
    EXPECT_EQ(pp->LPzp->text(), "Przegląd");
    // The 20 % of Montaż and the 29 % just added.
    EXPECT_EQ(pp->LPzpRazem->text(), "49%");
    EXPECT_EQ(
        column("select Udz_pzp from PzpProf_" + QString::number(firm) + " where Id_pzp = " + QString::number(works[3])),
        QStringList({"0,29"}));
}

TEST_F(PPTest, PlaceSharesMarkTheTreeAndAFirstShareBringsTheNeutralRows)
{
    addShare(elektryk, works[0], 0.29, stanowisko, 0.6);
    auto* pp = open();
    chooseProfile(pp, "Elektryk");
    chooseWork(pp, "Spawanie");
    // The first bracket is the place's own share, the second the sum for the place and everything
    // below it. The stored 60 % belongs to Stanowisko, which lies under Hala, so Hala shows 0 % of
    // its own and 60 % in total.
    EXPECT_TRUE(nodeTexts(pp).contains("Hala - [0%][60%]"));
    choosePlace(pp, "Spawalnia");
    {
        BoxResponder boxes;
        boxes.expect("Suma udziałów nie może przekroczyć 100%", MsgAnswer::Ok, "Informacja");
        pp->EPzpUdzial->clear();
        // With 60 % already given away, 150 cannot fit. The message comes during typing, before
        // any confirmation, and the button must stay disabled afterwards.
        typeText(pp->EPzpUdzial, "150");
    }
    EXPECT_FALSE(pp->BOk->isEnabled());
    choosePlace(pp, "Hala");
    pp->EPzpUdzial->clear();
    typeText(pp->EPzpUdzial, "30");
    click(pp->BOk);
    EXPECT_TRUE(nodeTexts(pp).contains("Hala - [30%][90%]"));
    EXPECT_EQ(pp->LUdzialRazem->text(), "90%");
    // The link repeats the work's share exactly, and the pair inherits Hala's neutral row.
    EXPECT_EQ(column("select Udz_pzp from MopPzpProf_" + QString::number(firm) + " order by Id_mpprofil"),
              QStringList({"0,29", "0,29"}));
    // Hala had no share of this work until now, so its neutral row is copied into the company's
    // table, with Id_parent pointing to the row it came from.
    EXPECT_EQ(
        column("select Id_parent from Zagr_" + QString::number(firm) + " where Id_mop = " + QString::number(hala)),
        QStringList({QString::number(neutral)}));
    EXPECT_EQ(pp->SgPP->FGetCell(2, pp->SgPP->FindTag(0, elektryk))->FontColor, QColor(Qt::red));
    pp->ViewMOP->expandAll();
    saveScreenshot(pp, RISK_TEST_OUTPUT "/ViewPP.png");
    // Removing the share restores the earlier totals and also takes away the row that the pair had
    // inherited.
    click(pp->BUsun);
    EXPECT_TRUE(nodeTexts(pp).contains("Hala - [0%][60%]"));
    EXPECT_TRUE(column("select Id_zagr from Zagr_" + QString::number(firm)).isEmpty());
}

TEST_F(PPTest, PasteNamesTheCopyAfterTheNamesTaken)
{
    // With the first copy's name already taken, pasting has to move on to number 2. The profile
    // held by the clipboard keeps its plain name, so the numbering affects the pasted copy alone.
    addProfile("Kopia 1 Elektryk");
    addShare(elektryk, works[0], 0.5);
    auto* pp = open();
    chooseProfile(pp, "Elektryk");
    click(pp->SBKopiuj);
    EXPECT_TRUE(pp->SBWklej->isEnabled());
    click(pp->SBPodglad);
    auto* preview = main->findChild<TView_ClipBoard*>();
    ASSERT_TRUE(preview);
    preview->close();
    processEvents();
    click(pp->SBWklej);
    EXPECT_TRUE(column(pp->SgPP, 0).contains("Kopia 2 Elektryk"));
    EXPECT_EQ(RiskStore->ClipBoard->Profil->Nazwa, "Elektryk");
    EXPECT_EQ(column("select Nazwa from Prof_" + QString::number(firm) + " order by Id_profil").last(),
              "Kopia 2 Elektryk");
    click(pp->SBWyczysc);
    EXPECT_FALSE(pp->SBWklej->isEnabled());
}

TEST_F(PPTest, ACommandThatFailsLeavesTheWindowWorking)
{
    // Puts a text where the program reads a number. It runs once the window is open, so the first
    // failure comes from the copy command and the second from loading the list in a new window.
    const auto spoilProfile = [this] {
        TQuery update;
        update.SetDirectory(store->CurrentDir);
        update.SQL << "update Prof_" + QString::number(firm)
                + " set Data = 'x' where Id_profil = " + QString::number(elektryk);
        update.ExecSQL();
    };
    auto* pp = open();
    chooseProfile(pp, "Elektryk");
    spoilProfile();
    const QString bad = "'x' nie jest poprawną wartością liczbową dla pola Data";
    boxes.expect(bad);
    click(pp->SBKopiuj);
    // The window must be usable again after the error, not left disabled by the command that was
    // interrupted.
    EXPECT_TRUE(pp->isEnabled());
    pp->close();
    processEvents();
    // A list that cannot be read whole is not left held.
    boxes.expect(bad);
    auto* again = open();
    EXPECT_TRUE(again->SgPP->isEnabled());
}

TEST_F(PPTest, DeletingWorksAndProfiles)
{
    addShare(elektryk, works[0], 0.5, hala, 1.0);
    auto* pp = open();
    chooseProfile(pp, "Elektryk");
    {
        BoxResponder boxes;
        boxes.expect("Czy na pewno usunąć pozycję? \nUsunięcie pracy lub zadania spowoduje utratę informacji o\n"
                     "udziałach poszczególnych miejsc i obszarów pracy (MOP)",
                     MsgAnswer::Yes, "Usuwanie prac i zadań pracowników (PZP)");
        click(pp->BPzpUsun);
    }
    // The headings and one blank row remain, as in a profile that has had no work. The place link
    // of the removed work must be gone from its table too.
    EXPECT_EQ(pp->SgPzp->RowCount(), 2);
    EXPECT_FALSE(pp->BPzpUsun->isEnabled());
    EXPECT_EQ(pp->LPzpRazem->text(), "0%");
    EXPECT_TRUE(column("select Id_mpprofil from MopPzpProf_" + QString::number(firm)).isEmpty());
    {
        BoxResponder boxes;
        boxes.expect("Czy na pewno usunąć profil? \nUsunięcie profilu spowoduje utratę informacji o udziale "
                     "poszczególnych PZP i MOP w profilu",
                     MsgAnswer::Yes, "Usuwanie Profilu Pracy (PP)");
        click(pp->BPPUsun);
    }
    EXPECT_EQ(column(pp->SgPP, 0), QStringList({"Spawacz"}));
    // After the deletion the remaining profile becomes the chosen one without a click.
    EXPECT_EQ(pp->LProfil->text(), "Spawacz");
}
