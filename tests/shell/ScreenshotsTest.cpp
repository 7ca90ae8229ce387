/*
 * Opens the shell's windows one after another on three sample companies, saves a picture of each
 * and checks captions, named controls and some texts. The steps form one session and depend on
 * their order: the company picked in the choice window is the one the main window shows
 * afterwards, and its id is reused for the user window. The last step switches to the clipboard
 * set to show its warning.
 */
#include "companies/Firma.h"
#include "companies/WyborFirmy.h"
#include "components/DrawGridEx.h"
#include "shell/InfoKonwersja.h"
#include "shell/Login.h"
#include "shell/Uzytkownik.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/DrawnWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gui_testing;

// Every window of the shell drawn once into build/tests/shell/screens, to be looked at; each is
// checked for its caption and its controls as it is drawn.
class Screenshots : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        addFirm("Zakład Energetyczny Łódź-Śródmieście");
        addFirm("Przedsiębiorstwo Żeglugi Gdańskiej");
        addFirm("Huta Częstochowa");
        showMain();
        main->resize(1100, 760);
        processEvents();
    }

    void save(QWidget* widget, const QString& name)
    {
        // Pending layout and paint events are run first, so the picture shows the finished window.
        processEvents();
        expectPicture(widget, QCoreApplication::applicationDirPath() + "/screens/" + name + ".png");
    }
};

TEST_F(Screenshots, ShellWindows)
{
    auto* login = new TViewLogin(main.get());
    showWindow(login);
    save(login, "login");
    expectShown(login, "Logowanie do systemu...", {"Label1", "EUzytkownik", "EHaslo", "BAccept", "BAnuluj"});
    auto* notice = new TViewKonwersja(login);
    showWindow(notice);
    save(notice, "notice");
    expectShown(notice, "Konwersja_danych", {"Button1", "Button2"});
    // The notice was opened on top of the login window and is not deleted separately; neither
    // pointer may be used after this.
    delete login;

    auto* choice = new TViewWyborFirmy(main.get());
    showWindow(choice);
    save(main.get(), "company-choice");
    expectShown(choice, "Wybór przedsiębiorstwa", {"DrawFirma", "BDodaj", "BEdit", "BUsun", "BOK", "BAnuluj"});
    // Three companies and the heading row make 4.
    ASSERT_EQ(choice->DrawFirma->RowCount(), 4);
    // This company was added last but stands first, so the list is ordered by name and not by when
    // a record was made. The cell's Tag carries the company's id.
    EXPECT_EQ(choice->DrawFirma->FGetCell(0, 1)->Text, "Huta Częstochowa");
    const int id = choice->DrawFirma->FGetCell(0, 1)->Tag;
    const int mode = 2;
    // The record window is given the addresses of id and mode, so both locals must outlive it; it
    // is deleted while they are still in scope.
    auto* record = new TViewFirma(choice, choice->DrawFirma, &id, &mode);
    showWindow(record);
    save(record, "company-record");
    expectShown(record, "Informacje o przedsiębiorstwie.", {"MNazwa", "ERisk", "BOK", "BAnuluj"});
    EXPECT_EQ(record->MNazwa->toPlainText(), "Huta Częstochowa");
    delete record;
    // The test selects no row itself, so OK takes the one the window starts on, and the checks
    // below expect the first company in the list.
    click(choice->BOK);
    processEvents();
    save(main.get(), "start-panel");
    EXPECT_TRUE(main->Miara->isVisible());
    EXPECT_EQ(main->LActiveZaklad->text(), "Huta Częstochowa");
    EXPECT_TRUE(main->windowTitle().endsWith("  - Huta Częstochowa"));

    main->CurrentFirmId = id;
    auto* user = new TViewUzytkownik(main.get());
    showWindow(user);
    save(user, "user");
    expectShown(user, "Użytkownik",
                {"ENazwa", "EImie", "ENazwisko", "EHasloOld", "EHasloNew", "EHasloNew2", "BZamknij", "BAnuluj"});
    save(main.get(), "work-window");
    // A work window hides the start panel.
    EXPECT_FALSE(main->Miara->isVisible());
    delete user;
    processEvents();

    // The user window is gone by now, so the picture shows the main window alone with the warning
    // that clipboard data are in use.
    main->SetDataSet(main->Danewschowku1, false);
    processEvents();
    save(main.get(), "clipboard-set");
    EXPECT_TRUE(main->LKatalog->isVisible());
    EXPECT_EQ(main->LKatalog->text(), "UWAGA! Pracujesz na danych w schowku");
}
