/*
 * Tests the window for choosing a company, from naming a duplicate to printing the list. The
 * fixture shows the main window, adds companies to the store and opens the choice on them, so they
 * must be added before the window unless a message announces them. Rows are read and selected by
 * company name through the grid, and the buttons then act on the selected row. Results are checked
 * in the grid, in the stored table and in the main window, whose title and menus follow the chosen
 * company.
 */
#include "companies/WyborFirmy.h"

#include <gtest/gtest.h>

TEST(DuplicateName, FirstFreeCopyOfTheBaseName)
{
    // A complete "Kopia (n) " prefix is dropped before counting, so a duplicate of "Kopia (2)
    // Firma" starts from "Firma" and gets the free number 1. "Kopia (x" is no complete prefix and
    // counts as a name of its own. Blanks around the name are cut.
    const struct {
        const char* selected;
        QStringList rows;
        const char* expected;
    } cases[] = {
        {"Firma", {"Firma"}, "Kopia (1) Firma"},
        {"Firma", {"Firma", "Kopia (1) Firma"}, "Kopia (2) Firma"},
        {"Kopia (2) Firma", {"Firma", "Kopia (2) Firma"}, "Kopia (1) Firma"},
        {"Kopia (x", {"Kopia (x"}, "Kopia (1) Kopia (x"},
        {"  Zakład Łódź ", {"  Zakład Łódź "}, "Kopia (1) Zakład Łódź"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(duplicateName(QString::fromUtf8(c.selected), c.rows), QString::fromUtf8(c.expected));
    }
}

#include "components/DrawGridEx.h"
#include "platform/gui/LinkLabel.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "reports/Reportviewer.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QLabel>

#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace gui_testing;

class CompanyChoice : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
    }

    TViewWyborFirmy* openChoice()
    {
        auto* choice = new TViewWyborFirmy(main.get());
        showWindow(choice);
        return choice;
    }

    static QStringList rows(TViewWyborFirmy* choice)
    {
        QStringList names;
        // Row 0 is the heading, so companies start at row 1. An empty list still has one blank row
        // and comes back as a single empty string, not as an empty list.
        for (int row = 1; row < choice->DrawFirma->RowCount(); ++row)
            names.append(choice->DrawFirma->FGetCell(0, row)->Text);
        return names;
    }

    static void select(TViewWyborFirmy* choice, const QString& name)
    {
        // A name that is not in the grid leaves the selection where it was.
        for (int row = 1; row < choice->DrawFirma->RowCount(); ++row) {
            if (choice->DrawFirma->FGetCell(0, row)->Text == name)
                choice->DrawFirma->setRow(row);
        }
    }
};

TEST_F(CompanyChoice, ChoosingSetsCompanyMethodThresholdAndTitle)
{
    addFirm("Żuraw Sp. z o.o.", 0, 70);
    const int id = addFirm("Ąkacja Łódź", 1, 85.5);
    addFirm("Betoniarnia", 0, 70);
    TViewWyborFirmy* choice = openChoice();
    // The order is that of the Polish alphabet and not of adding: "Ą" stands before "B" and "Ż"
    // comes last.
    EXPECT_EQ(rows(choice), QStringList({"Ąkacja Łódź", "Betoniarnia", "Żuraw Sp. z o.o."}));
    // Menus of the main window are switched off while the choice is open; they are checked again
    // after OK and after cancelling.
    EXPECT_FALSE(main->MM[3]->menuAction()->isEnabled());
    select(choice, "Ąkacja Łódź");
    // The window goes away by itself after OK, so the test holds a guarded pointer and does not
    // touch choice again once the events have run.
    QPointer<TViewWyborFirmy> alive(choice);
    click(choice->BOK);
    processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(main->CurrentFirmId, id);
    EXPECT_EQ(main->CurrentFirmName, "Ąkacja Łódź");
    // Threshold and method come from the chosen record, which was added with method 1 and 85.5;
    // the other two have method 0 and 70, so a wrong row would show.
    EXPECT_DOUBLE_EQ(store->Threshold, 85.5);
    EXPECT_EQ(store->Options->Method, 1);
    EXPECT_TRUE(main->PNN180021->isChecked());
    EXPECT_TRUE(main->NDSNDS1->isVisible());
    EXPECT_FALSE(main->Kartypomiarw1->isVisible());
    EXPECT_EQ(main->windowTitle(), "Ruruvavoved ORBEX Rovir iravid ozuzudaver 6.1 - PN-N-18002  - Ąkacja Łódź");
    EXPECT_EQ(main->LActiveZaklad->text(), "Ąkacja Łódź");
    EXPECT_TRUE(main->Uytkownik1->isEnabled());
    EXPECT_TRUE(main->StepLabels["Label7"]->isEnabled());
    EXPECT_TRUE(main->MM[4]->menuAction()->isEnabled());
    EXPECT_TRUE(main->Miara->isVisible());
}

TEST_F(CompanyChoice, EmptyListOffersOnlyAddingAndCancelLeavesTheCompanyCommands)
{
    TViewWyborFirmy* choice = openChoice();
    // Two rows mean the heading and one blank row. Its Tag of -1 marks that no company stands
    // behind it, and the buttons that need a company stay disabled.
    EXPECT_EQ(choice->DrawFirma->RowCount(), 2);
    EXPECT_EQ(choice->DrawFirma->FGetCell(0, 1)->Tag, -1);
    for (QPushButton* button :
         {choice->BOK, choice->BEdit, choice->BUsun, choice->BExport, choice->BCopy, choice->BCopyClipBoard})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(choice->BDodaj->isEnabled());
    click(choice->BAnuluj);
    processEvents();
    // Cancelling gives back the general menus, but whatever needs a chosen company remains
    // disabled because none was chosen.
    EXPECT_TRUE(main->MM[1]->menuAction()->isEnabled());
    EXPECT_TRUE(main->MM[3]->menuAction()->isEnabled());
    EXPECT_TRUE(main->WyborFirmy->isEnabled());
    EXPECT_FALSE(main->Informacjeoprzedsiebiorstwie1->isEnabled());
    EXPECT_FALSE(main->MM[4]->menuAction()->isEnabled());
    EXPECT_FALSE(main->StepLabels["Label7"]->isEnabled());
    EXPECT_TRUE(main->ToolButtons[2]->isEnabled());
}

TEST_F(CompanyChoice, DeletingRefusesTheCurrentCompanyAndLeavesABlankRowAtTheEnd)
{
    const int current = addFirm("Bieżąca");
    addFirm("Inna");
    main->CurrentFirmId = current;
    TViewWyborFirmy* choice = openChoice();
    select(choice, "Bieżąca");
    // The current company is refused at once, without the question whether to delete it.
    boxes.expect("Nie można usunąć firmy która jest obecnie wybrana!", MsgAnswer::Ok, "Informacja");
    click(choice->BUsun);
    select(choice, "Inna");
    const QString question = "Czy na pewno usunąć firmę?\nUsunięcie firmy spowoduje usunięcie wszystkich związanych z "
                             "tą firmą danych.";
    boxes.expect(question, MsgAnswer::No, "Usuwanie firmy");
    click(choice->BUsun);
    EXPECT_EQ(rows(choice), QStringList({"Bieżąca", "Inna"}));
    boxes.expect(question, MsgAnswer::Yes, "Usuwanie firmy");
    click(choice->BUsun);
    EXPECT_EQ(rows(choice), QStringList{"Bieżąca"});

    // With no company current, the one just refused may be deleted. It is the last one, so the
    // grid falls back to the blank row with Tag -1 instead of losing the row.
    main->CurrentFirmId = -1;
    select(choice, "Bieżąca");
    boxes.expect(question, MsgAnswer::Yes, "Usuwanie firmy");
    click(choice->BUsun);
    EXPECT_EQ(rows(choice), QStringList{""});
    EXPECT_EQ(choice->DrawFirma->FGetCell(0, 1)->Tag, -1);
    EXPECT_FALSE(choice->BOK->isEnabled());
}

TEST_F(CompanyChoice, ACompanyWhoseFilesStayedIsNoLongerListed)
{
    addFirm("Zostaje");
    const int id = addFirm("Usuwana");
    const QString file = store->DataDir + "/Zagr_" + QString::number(id) + ".db";
    writeFile(file, "x");
    // The flag keeps the file from being deleted, which is how the failure is brought about. Where
    // the file system does not support it the test is skipped before a window is opened.
    if (!testing_support::setImmutable(file, true))
        GTEST_SKIP() << "no immutable flag on this file system";
    TViewWyborFirmy* choice = openChoice();
    select(choice, "Usuwana");
    boxes.expect("Czy na pewno usunąć firmę?\nUsunięcie firmy spowoduje usunięcie wszystkich związanych z tą firmą "
                 "danych.",
                 MsgAnswer::Yes);
    boxes.expect("Błąd DeleteFirm: Nie można usunąć plików: Zagr_" + QString::number(id) + ".db");
    click(choice->BUsun);
    // Lifted before the check, so that the file can be removed with the test folder even when the
    // check fails.
    testing_support::setImmutable(file, false);
    EXPECT_EQ(rows(choice), QStringList{"Zostaje"});
}

TEST_F(CompanyChoice, DuplicateIsAddedUnderTheFirstFreeCopyName)
{
    addFirm("Firma", 1, 90);
    addFirm("Kopia (1) Firma");
    TViewWyborFirmy* choice = openChoice();
    select(choice, "Firma");
    click(choice->BCopy);
    EXPECT_EQ(rows(choice), QStringList({"Firma", "Kopia (1) Firma", "Kopia (2) Firma"}));
    // The copy is selected after it is added: with the heading as row 0, the third company stands
    // in row 3.
    EXPECT_EQ(choice->DrawFirma->row(), 3);
    EXPECT_EQ(firmColumn("Nazwa").last(), "Kopia (2) Firma");
    EXPECT_TRUE(choice->isEnabled());
}

TEST_F(CompanyChoice, ASavedCompanyTakesTheBlankRow)
{
    TViewWyborFirmy* choice = openChoice();
    const int id = addFirm("Nowa Świętokrzyska");
    // Stands in for the company editor, which reports a saved record by sending its id inside the
    // pointer. The new company must fill the blank row, so the count stays at 2 and does not grow
    // to 3.
    sendMessage(choice, WindowMessage::CompanyChanged, WindowMessage::CompanySaved, numberAsPointer(id));
    EXPECT_EQ(choice->DrawFirma->RowCount(), 2);
    EXPECT_EQ(rows(choice), QStringList{"Nowa Świętokrzyska"});
    EXPECT_TRUE(choice->BOK->isEnabled());
}

// A code that is not the message's own does not reach the choice: it takes messages only through
// the typed senders.
template <class Window>
concept TakesRawMessages = requires(Window* window)
{
    window->Perform(0, 0, nullptr);
};
// Access is part of what the concept tests: if the window made Perform public, the expression
// would become valid and the build would stop here.
static_assert(!TakesRawMessages<TViewWyborFirmy>);

TEST_F(CompanyChoice, ClipboardSetMarksTheTitleAndHidesTheCopy)
{
    main->SetDataSet(main->Danewschowku1, false);
    addFirm("W schowku");
    TViewWyborFirmy* choice = openChoice();
    EXPECT_TRUE(choice->BCopyClipBoard->isHidden());
    // The single company is already the selected row, so OK works without selecting it first.
    click(choice->BOK);
    processEvents();
    EXPECT_TRUE(main->windowTitle().endsWith(" - W schowku (SCHOWEK)"));
}

TEST_F(CompanyChoice, SampleDataAreAnnouncedWhileNoCompanyIsChosen)
{
    addFirm("STOP");
    boxes.expect(QString::fromUtf8("Szanowni Państwo! W programie wprowadzono przykładową analizę ryzyka\n"
                                   "przeprowadzoną na przykładowych stanowiskach w przykładowych firmach.\n"
                                   "Analiza zamieszczonych przypadków może być dodatkowym wsparciem dla\n"
                                   "Użytkowników rozpoczynających prace w programie 'Rovir iravid ozuzudaver'.\n"
                                   "Po zapoznaniu się z jego działaniem należy usunąć przykładowe dane."),
                 MsgAnswer::Ok, "Informacja");
    openChoice()->close();
    processEvents();
    // Once a company is chosen the notice must stay away, so no box is announced for the second
    // opening.
    main->CurrentFirmId = 1;
    openChoice();
}

TEST_F(CompanyChoice, PrintPreviewsTheListOfCompanies)
{
    addFirm("Żuraw Sp. z o.o.", 0, 70);
    addFirm("Betoniarnia", 0, 70);
    store->Options->Date_Kind = 0;
    TViewWyborFirmy* choice = openChoice();
    QString caption;
    QStringList printed;
    // Queued before the click, because the preview runs its own event loop inside it. The handler
    // finds the viewer, collects the text of page 1 and closes it; without that close the click
    // would not return.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* viewer = qobject_cast<TQuickReportViewer*>(widget);
            if (!viewer || !viewer->Report)
                continue;
            caption = viewer->windowTitle();
            for (const PagePrimitive& primitive : viewer->Report->QRPrinter()->Page(1)->primitives) {
                if (const auto* text = std::get_if<TextPrimitive>(&primitive))
                    printed.append(text->text);
            }
            viewer->close();
        }
    });
    click(choice->BDrukuj);
    EXPECT_EQ(caption, "Lista przedsiębiorstw");
    EXPECT_TRUE(printed.contains("Lista przedsiębiorstw"));
    EXPECT_TRUE(printed.contains("Betoniarnia"));
    EXPECT_TRUE(printed.contains("Żuraw Sp. z o.o."));
}
