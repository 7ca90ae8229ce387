#include "tests/app/RoadDriver.h"
#include "tests/app/RoadSteps.h"

#include "components/DrawGridEx.h"

#include <QLineEdit>
#include <QTreeView>
#include <QWidget>

namespace {

const QString companyName = "Zakład Obróbki Źdźbeł „Łąka” Spółka z o.o.";
const QString companyShort = "Zakład Łąka";
const QString hall = "Hala produkcyjna";
const QString store = "Magazyn wyrobów gotowych";

// A name filling the whole field, Polish letters to the last character.
QString fullWidth(int width)
{
    QString name;
    while (name.size() < width)
        name += "Stanowisko spawania żółtych źdźbeł łąkowych ";
    name.truncate(width - 1);
    return name.trimmed() + QString("ż").repeated(width - name.trimmed().size());
}

const QString longPlace = fullWidth(128);

QWidget* mainWindow(RoadDriver& road)
{
    QWidget* main = RoadDriver::visibleWindow("TViewMain");
    road.check(main != nullptr, "the main window");
    return main;
}

// The what's-new page and the assistant come at the first start; the login accepts the empty
// password of a fresh folder and the company choice opens on an empty list.
RoadTask firstStart(RoadDriver& road)
{
    QWidget* news = nullptr;
    co_await road.window("TView_NewInfo", &news, 60);
    co_await road.pause(500);
    road.shot("whats-new");
    co_await road.click(news, "SpeedButton1");
    QWidget* login = nullptr;
    co_await road.window("TViewLogin", &login);
    co_await road.pause(300);
    road.shot("login");
    auto* user = road.named<QLineEdit>(login, "EUzytkownik");
    road.check(user->text() == "Administrator", "the login to offer the user Administrator");
    co_await road.click(login, "BAccept");
    QWidget* choice = nullptr;
    co_await road.window("TViewWyborFirmy", &choice);
    co_await road.pause(300);
    road.shot("company-choice-empty");
}

// A company added in the company choice, after the empty names were refused; a second one
// cancelled half-way leaves nothing; the new company is chosen.
RoadTask newCompany(RoadDriver& road)
{
    QWidget* choice = nullptr;
    co_await road.window("TViewWyborFirmy", &choice);
    co_await road.click(choice, "BDodaj");
    QWidget* firm = nullptr;
    co_await road.window("TViewFirma", &firm);
    co_await road.click(firm, "BOK");
    co_await road.answer("Pola nazwa firmy i nazwa skrócona muszą być wypełnione!", "OK");
    co_await road.type(road.named(firm, "MNazwa"), companyName);
    co_await road.type(road.named(firm, "ENazwa"), companyShort);
    co_await road.type(road.named(firm, "ECity"), "Łódź");
    road.shot("company-typed");
    co_await road.click(firm, "BOK");
    co_await road.closed("TViewFirma");
    auto* list = road.named<TDrawGridEx>(choice, "DrawFirma");
    int row = -1;
    co_await road.until("the new company in the list", [&] { return (row = RoadDriver::gridRow(list, 0, companyShort)) > 0; });

    co_await road.click(choice, "BDodaj");
    co_await road.window("TViewFirma", &firm);
    co_await road.type(road.named(firm, "ENazwa"), "Porzucona");
    co_await road.click(firm, "BAnuluj");
    co_await road.answer("Czy zapisać zmienione dane?", "Anuluj");
    co_await road.pause(200);
    road.check(firm->isVisible(), "the dialog to stay open after Anuluj");
    co_await road.click(firm, "BAnuluj");
    co_await road.answer("Czy zapisać zmienione dane?", "Nie");
    co_await road.closed("TViewFirma");
    road.check(RoadDriver::gridRow(list, 0, "Porzucona") < 0, "no company left by the cancelled dialog");

    co_await road.clickCell(list, 0, row);
    road.shot("company-choice");
    co_await road.click(choice, "BOK");
    co_await road.closed("TViewWyborFirmy");
    QWidget* main = mainWindow(road);
    co_await road.until("the main window titled with the company", [main] { return main->windowTitle().endsWith(companyShort); });
    co_await road.pause(300);
    road.shot("main-with-company");
}

// Two places under the site, one of them with a sub-place whose name fills the field; a place
// added and left without a name disappears; everything is there again after a reopening.
RoadTask placesAndAreas(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "MiejscaObszary"));
    QWidget* places = nullptr;
    co_await road.window("TViewMOP", &places);
    auto* tree = road.named<QTreeView>(places, "TreeView1");
    auto* name = road.named<QLineEdit>(places, "Nazwa");
    co_await road.clickItem(tree, road.item(tree, "Teren przedsiębiorstwa"));
    co_await road.click(places, "BObszar");
    co_await road.type(name, hall);
    co_await road.click(places, "BObszar");
    co_await road.type(name, longPlace);
    co_await road.clickItem(tree, road.item(tree, hall));
    co_await road.click(places, "BMiejsce");
    co_await road.type(name, store);
    co_await road.click(places, "BMiejsce");
    co_await road.clickItem(tree, road.item(tree, store));
    road.check(tree->model()->rowCount(road.item(tree, "Teren przedsiębiorstwa")) == 2, "the place left without a name gone");
    road.shot("places");
    co_await road.click(places, "BClose");
    co_await road.closed("TViewMOP");

    co_await road.trigger(road.action(mainWindow(road), "MiejscaObszary"));
    co_await road.window("TViewMOP", &places);
    tree = road.named<QTreeView>(places, "TreeView1");
    const QModelIndex deep = road.item(tree, longPlace);
    road.check(deep.data().toString() == longPlace, "the full-width name kept whole");
    road.check(deep.parent().data().toString() == hall, "the sub-place under " + hall);
    tree->expandAll();
    co_await road.pause(200);
    road.shot("places-reopened");
    co_await road.click(places, "BClose");
    co_await road.closed("TViewMOP");
}

} // namespace

void addSetupSteps(RoadDriver& road)
{
    road.add("first start and login", firstStart);
    road.add("a new company", newCompany);
    road.add("places and areas", placesAndAreas);
}
