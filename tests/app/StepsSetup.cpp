#include "tests/app/RoadDriver.h"
#include "tests/app/RoadSteps.h"

#include <QLineEdit>
#include <QWidget>

namespace {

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
    co_await road.click(choice, "BAnuluj");
    co_await road.closed("TViewWyborFirmy");
}

} // namespace

void addSetupSteps(RoadDriver& road)
{
    road.add("first start and login", firstStart);
}
