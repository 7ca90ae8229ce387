#include "companies/Firma.h"
#include "companies/WyborFirmy.h"
#include "components/DrawGridEx.h"
#include "shell/InfoKonwersja.h"
#include "shell/Login.h"
#include "shell/Uzytkownik.h"
#include "tests/shell/ShellFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QPushButton>

using namespace gui_testing;

// Every window of the shell drawn once into build/tests/shell/screens, to be looked at.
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
        processEvents();
        const QString path = saveScreenshot(widget, QCoreApplication::applicationDirPath() + "/screens/" + name + ".png");
        EXPECT_FALSE(QImage(path).isNull());
    }
};

TEST_F(Screenshots, ShellWindows)
{
    auto* login = new TViewLogin(main.get());
    showWindow(login);
    save(login, "login");
    auto* notice = new TViewKonwersja(login);
    showWindow(notice);
    save(notice, "notice");
    delete login;

    auto* choice = new TViewWyborFirmy(main.get());
    showWindow(choice);
    save(main.get(), "company-choice");
    const int id = choice->DrawFirma->FGetCell(0, 1)->Tag;
    const int mode = 2;
    auto* record = new TViewFirma(choice, choice->DrawFirma, &id, &mode);
    showWindow(record);
    save(record, "company-record");
    delete record;
    click(choice->BOK);
    processEvents();
    save(main.get(), "start-panel");

    main->CurrentFirmId = id;
    auto* user = new TViewUzytkownik(main.get());
    showWindow(user);
    save(user, "user");
    save(main.get(), "work-window");
    delete user;
    processEvents();

    main->SetDataSet(main->Danewschowku1, false);
    processEvents();
    save(main.get(), "clipboard-set");
}
