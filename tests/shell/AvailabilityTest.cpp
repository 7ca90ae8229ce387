/*
 * Checks which named commands a user can get at in each state of the main window. A case's
 * function drives a fresh window into one state and returns the object names found reachable
 * there, and the single parameterised test compares that set with the expected one in both
 * directions. The expected sets are put together from the named groups with set union and
 * difference, evaluated from left to right. The steps depend on order: start builds the window,
 * logIn runs start and waits for the company choice, and choose and cancelChoice need that choice
 * to be open.
 */
#include "companies/WyborFirmy.h"
#include "components/DrawGridEx.h"
#include "platform/gui/FormBase.h"
#include "platform/gui/LinkLabel.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

using namespace gui_testing;

namespace {

using Names = QSet<QString>;

// Declared ahead because the two functions call each other, climbing one menu level with each
// round.
bool reachable(const QAction* action);

// An item is reachable when it and every menu above it up to the menu bar are enabled and shown.
bool reachableThrough(const QObject* holder, const QAction* action)
{
    // The menu bar ends the climb with success; its own enabled or shown state is not looked at.
    if (qobject_cast<const QMenuBar*>(holder))
        return true;
    const auto* menu = qobject_cast<const QMenu*>(holder);
    // A holder that is neither bar nor menu gives no path, so an action attached only to some
    // other widget is not reachable. The inequality keeps a menu listed as holder of its own menu
    // action from sending the two functions round without end.
    return menu && menu->menuAction() != action && reachable(menu->menuAction());
}

bool reachable(const QAction* action)
{
    if (!action->isEnabled() || !action->isVisible())
        return false;
    // One action may sit in several menus, and a single open path is enough. An action with no
    // holder falls through to false.
    for (const QObject* holder : action->associatedObjects()) {
        if (reachableThrough(holder, action))
            return true;
    }
    return false;
}

QString commandName(const QAction* action)
{
    // An item that opens a submenu goes by the name of the menu object, not of the action that
    // stands for it.
    return action->menu() ? action->menu()->objectName() : action->objectName();
}

// Every named command a user can reach in the main window: menus and their items, tool buttons,
// and the start panel's links while the panel shows.
Names reachableCommands(TViewMain* main)
{
    Names names;
    // QMenu::actions() lists only what is inside a menu, so the top-level entries have to come
    // from the bar itself.
    QList<QAction*> actions = main->menuBar()->actions();
    for (const QMenu* menu : main->menuBar()->findChildren<QMenu*>())
        actions += menu->actions();
    for (const QAction* action : actions) {
        const QString name = commandName(action);
        // Unnamed items are dropped because the expected sets can only speak of names.
        if (!action->isSeparator() && !name.isEmpty() && reachable(action))
            names.insert(name);
    }
    for (const QToolButton* button : main->ToolButtons) {
        // isHidden() asks only whether the button itself was hidden, so a button does not drop out
        // merely because the window around it is not on screen. isEnabled() does take in a
        // disabled parent.
        if (button->isEnabled() && !button->isHidden())
            names.insert(button->objectName());
    }
    if (main->Miara->isVisible()) {
        // The labels are looked up by type under the whole window, so the check on Miara above is
        // what keeps them out when the panel is not showing.
        for (const LinkLabel* label : main->findChildren<LinkLabel*>()) {
            if (label->isEnabled() && !label->isHidden())
                names.insert(label->objectName());
        }
    }
    return names;
}

// The commands by the rule that makes them available.
// Outside the lock: help, presentations and the three tool buttons.
const Names outsideLock = {"Pomoc1",    "Asystent1",    "Spis1",        "ORBEX1",       "Licencja1",
                           "Conowego1", "Prezentacje1", "ToolButton21", "ToolButton30", "ToolButton31"};
// "Plik" while nobody is logged in or no company is chosen, with what a cancelled login leaves.
const Names fileMenu = {"MM1", "Rejestrowaniewskazwek1", "Zakocz1"};
// Enabled by a successful login, disabled by a cancelled one.
const Names afterLogin = {"Uytkownik1", "Archiwizacja1",           "Odtworzenie1", "Odtworzenie2", "OpcjeArchiwizacji1",
                          "Narzdzia1",  "Sprawdintegralnodanych1", "Raport2",      "Raport1",      "RaportStuktury",
                          "Oprogramie1"};
// Expected only when the older data folder exists and a company is chosen; OlderDataBeforeLogin
// shows that the folder alone does not bring them out.
const Names olderData = {"RunOldWersja", "KonwerjaOldData", "Wyslijdane"};
// What puts another set in place of the one in use or repairs its tables in place: unavailable
// while any window holds the lock, since that window works on ids it read from the set.
const Names replacingTheSet = {"Odtworzenie1", "Odtworzenie2", "Sprawdintegralnodanych1"};
// Without a company, after login and unlocked: choosing, adding or importing one.
const Names companyStart = {"MM3",         "WyborFirmy",  "NowaFirma",    "Importprzedsibiorstwa1",
                            "ToolButton1", "ToolButton2", "ToolButton15", "Label5",
                            "L_8",         "Label15",     "Label25"};
// The way between the two data sets stays open without a company, so an empty set traps nobody.
const Names dataSets = {"MM9", "Daneuytkownika1", "Danewschowku1", "ToolButton19", "ToolButton20"};
// Kept apart from dataSets because it drops out once the clipboard set is in use, while the
// commands for switching sets stay.
const Names clearClipboard = {"Wyczyschowek1"};
// What needs a chosen company, whatever the method.
const Names companyWork = {"MM2",
                           "RiskScore1",
                           "PNN180021",
                           "Informacjeoprzedsiebiorstwie1",
                           "MiejscaObszary",
                           "PraceIZadania",
                           "ProfilePracy",
                           "Eksportprzedsibiorstwa1",
                           "MM4",
                           "WystapieniaZagrozen",
                           "SzacowanieRyzyka",
                           "MM5",
                           "Rejestr",
                           "Zestawienia1",
                           "Zagroeniawprofilach1",
                           "MM6",
                           "Opcjeprogramu1",
                           "MM7",
                           "Praceizadaniapracownik1",
                           "Zagroenia1",
                           "ZZZagroeniawzorcowe1",
                           "KatZagr",
                           "Opisyzagroeikartycharakterystyk1",
                           "Kartycharakterystyk1",
                           "Dziaaniaograniczajceryzyko1",
                           "DORDziaaniaograniczajceryzyko1",
                           "Kategoriedziaaograniczajacychryzyko1",
                           "Listapracownik1",
                           "Wykonaneocenyryzyka1",
                           "MM8",
                           "Akty1",
                           "Dyrektywy1",
                           "ToolButton4",
                           "ToolButton5",
                           "ToolButton6",
                           "ToolButton8",
                           "ToolButton9",
                           "ToolButton11",
                           "ToolButton12",
                           "ToolButton13",
                           "ToolButton14",
                           "ToolButton16",
                           "Label7",
                           "Label8",
                           "Label9",
                           "Label11",
                           "Label12",
                           "Label23",
                           "Label13",
                           "Label14",
                           "Label10",
                           "Label18",
                           "Label19",
                           "Label20",
                           "Label21",
                           "Label22"};
// The start panel offers the method that is not in use.
const Names riskScoreMethod = {"Kartypomiarw1", "ToolButton17", "LPN"};
// Takes the place of riskScoreMethod for a company of the other method: PnCompany removes those
// three names and adds these two.
const Names pnMethod = {"NDSNDS1", "LRiskEScore"};

// The fullest set without older data. Four cases use it, either as it is or with one group added,
// removed or exchanged, so a change to a group here reaches all four.
const Names chosenRiskScore =
    outsideLock + fileMenu + afterLogin + companyStart + dataSets + clearClipboard + companyWork + riskScoreMethod;

} // namespace

// AvailabilityCase mentions the fixture and the fixture's base class takes AvailabilityCase as
// parameter, so one of them has to be declared first.
class Availability;

struct AvailabilityCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    // Brings a freshly started main window into the state and answers what is reachable there.
    std::function<Names(Availability&)> reach;
    // The complete set, not a minimum: a surplus name fails the test just as a missing one does.
    Names expected;
};

// Each case gets its own instance, and with it a new window and login count, so no state carries
// over from one case to the next.
class Availability : public ShellFixture, public ::testing::WithParamInterface<AvailabilityCase> {
public:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The second argument settles the method: the company added with 0 is expected to offer
        // the riskScoreMethod names, the one added with 1 the pnMethod names.
        addFirm("Zakład Łódź", 0);
        addFirm("Huta Żelazna", 1);
        // Mode 1 is the set that Danewschowku1 switches to, since ClipboardCompany finds this
        // company there. Mode 2 has to be restored afterwards so that the window starts on the set
        // with the first two companies.
        store->SetDataMode(1);
        addFirm("Kopia w schowku", 0);
        store->SetDataMode(2);
    }

    void TearDown() override
    {
        // The timer goes first, because its handler reaches into the fixture and could otherwise
        // still answer a login while the base class tears down.
        loginAnswers.reset();
        ShellFixture::TearDown();
    }

    // Starts the main window as the program does. Every login it offers (once more at each
    // activation while nobody is logged in) is answered by the button named; beforeFirst runs
    // while the first one shows.
    void start(const QString& loginButton, std::function<void()> beforeFirst = {})
    {
        // Both options are cleared before the window is built, so it finds them off from its first
        // moment.
        store->Options->WhatsNew = false;
        store->Options->Asystent = false;
        main = std::make_unique<TViewMain>();
        main->resize(1000, 700);
        loginAnswers = std::make_unique<QTimer>();
        // The handler keeps copies of the button name and the callback, because the timer goes on
        // firing after start has returned. It is mutable so that it can empty its copy of the
        // callback.
        QObject::connect(loginAnswers.get(), &QTimer::timeout, [this, loginButton, beforeFirst]() mutable {
            QWidget* login = QApplication::activeModalWidget();
            if (!login || login->objectName() != "ViewLogin")
                return;
            // The callback is emptied before it runs, so it runs once at most, even if it lets the
            // timer fire again. This also matters to LoginShowing, whose callback refers to a
            // local variable of the case.
            if (beforeFirst)
                std::exchange(beforeFirst, {})();
            ++loginsAnswered;
            click(login, loginButton);
        });
        // Started before the window is shown: a modal login can keep showWindow from returning,
        // and only something driven by the event loop can then press its button.
        loginAnswers->start(10);
        showWindow(main.get());
        EXPECT_TRUE(QTest::qWaitFor([this] { return loginsAnswered > 0; }, 10000)) << "No login was shown";
        processEvents();
    }

    // Started and logged in: the company choice is open.
    void logIn()
    {
        start("BAccept");
        // A failed assertion leaves only this helper. The case goes on and still collects names,
        // so a set mismatch may follow as a consequence.
        ASSERT_TRUE(QTest::qWaitFor([&] { return choice() != nullptr; }, 10000));
    }

    TViewWyborFirmy* choice() { return main->findChild<TViewWyborFirmy*>(); }

    void choose(const QString& name)
    {
        TViewWyborFirmy* open = choice();
        ASSERT_NE(open, nullptr);
        for (int row = 1; row < open->DrawFirma->RowCount(); ++row) {
            // The loop does not stop at a match, so among equal names the last row wins. With no
            // match the row that was current stays selected, and the assertion on CurrentFirmName
            // below reports it.
            if (open->DrawFirma->FGetCell(0, row)->Text == name)
                open->DrawFirma->setRow(row);
        }
        click(open->BOK);
        processEvents();
        ASSERT_EQ(main->CurrentFirmName, name);
    }

    void cancelChoice()
    {
        ASSERT_NE(choice(), nullptr);
        click(choice()->BAnuluj);
        processEvents();
    }

    void switchToClipboard()
    {
        // trigger() does nothing on a disabled action, so the company choice must be closed first;
        // the data set commands are not among those expected while it is open.
        main->Danewschowku1->trigger();
        processEvents();
    }

    void openWorkWindow()
    {
        // A bare child window is enough to stand for any work window, so the case does not depend
        // on what a particular one loads.
        auto* window = new FormBase(main.get(), FormKind::MdiChild);
        window->show();
        processEvents();
    }

    // Both cases that use it call it before start or logIn, so the folder is there when the main
    // window is built.
    void makeOlderDataFolder() { folder.makeFolder("Data_60"); }

    Names reach() { return reachableCommands(main.get()); }

    std::unique_ptr<QTimer> loginAnswers;
    // start waits only for this to rise above zero, so a second start in the same test would not
    // wait for a login of its own.
    int loginsAnswered = 0;
};

TEST_P(Availability, CommandsFollowTheState)
{
    const AvailabilityCase& c = GetParam();
    const Names reached = c.reach(*this);
    // The two differences name exactly what is wrong on either side. They are sorted because a
    // QSet has no fixed order and the messages should read the same from run to run.
    QStringList missing = (c.expected - reached).values();
    QStringList extra = (reached - c.expected).values();
    missing.sort();
    extra.sort();
    EXPECT_TRUE(missing.isEmpty()) << "not reachable: " << missing.join(" ").toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "reachable: " << extra.join(" ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MainWindowStates, Availability,
    ::testing::Values(AvailabilityCase{"LoginShowing",
                                       [](Availability& a) {
                                           Names reached;
                                           // The names must be gathered inside the callback: when
                                           // start returns, the login has been cancelled and the
                                           // state is that of LoginCancelled. The afterLogin names
                                           // count here although nobody is logged in yet, less the
                                           // three in replacingTheSet, which gives 10 + 3 + 8 + 1
                                           // = 22 names.
                                           a.start("BAnuluj", [&] { reached = a.reach(); });
                                           return reached;
                                       },
                                       outsideLock + fileMenu + afterLogin - replacingTheSet + Names{"Logowanie"}},
                      AvailabilityCase{"LoginCancelled",
                                       [](Availability& a) {
                                           a.start("BAnuluj");
                                           return a.reach();
                                       },
                                       outsideLock + fileMenu + Names{"Logowanie"}},
                      AvailabilityCase{"CompanyChoiceOpen",
                                       [](Availability& a) {
                                           a.logIn();
                                           return a.reach();
                                       },
                                       outsideLock + fileMenu + afterLogin - replacingTheSet},
                      AvailabilityCase{"NoCompanyChosen",
                                       [](Availability& a) {
                                           a.logIn();
                                           // Closing the choice brings back the three
                                           // replacingTheSet commands. Of the Risk Score group
                                           // only LPN is expected without a company.
                                           a.cancelChoice();
                                           return a.reach();
                                       },
                                       outsideLock + fileMenu + afterLogin + companyStart + dataSets + clearClipboard
                                           + Names{"LPN"}},
                      AvailabilityCase{"RiskScoreCompany",
                                       [](Availability& a) {
                                           a.logIn();
                                           a.choose("Zakład Łódź");
                                           return a.reach();
                                       },
                                       chosenRiskScore},
                      AvailabilityCase{"PnCompany",
                                       [](Availability& a) {
                                           a.logIn();
                                           a.choose("Huta Żelazna");
                                           return a.reach();
                                       },
                                       chosenRiskScore - riskScoreMethod + pnMethod},
                      AvailabilityCase{"WorkWindowOpen",
                                       [](Availability& a) {
                                           a.logIn();
                                           a.choose("Zakład Łódź");
                                           // The window takes away nearly everything the chosen
                                           // company had opened: 11 names remain, the ten of
                                           // outsideLock and Oprogramie1.
                                           a.openWorkWindow();
                                           return a.reach();
                                       },
                                       outsideLock + Names{"Oprogramie1"}},
                      AvailabilityCase{"ClipboardChoiceOpen",
                                       [](Availability& a) {
                                           a.logIn();
                                           a.choose("Zakład Łódź");
                                           // The switch opens the company choice again, so the
                                           // expected set is the same as in CompanyChoiceOpen
                                           // although a company had been chosen before.
                                           a.switchToClipboard();
                                           return a.reach();
                                       },
                                       outsideLock + fileMenu + afterLogin - replacingTheSet},
                      AvailabilityCase{"ClipboardNoCompany",
                                       [](Availability& a) {
                                           a.logIn();
                                           a.cancelChoice();
                                           // The first choice is cancelled to make the switch
                                           // available, and the switch opens another, which the
                                           // next line cancels in turn.
                                           a.switchToClipboard();
                                           a.cancelChoice();
                                           return a.reach();
                                       },
                                       outsideLock + fileMenu + afterLogin + companyStart + dataSets + Names{"LPN"}},
                      AvailabilityCase{"ClipboardCompany",
                                       [](Availability& a) {
                                           a.logIn();
                                           a.cancelChoice();
                                           a.switchToClipboard();
                                           a.choose("Kopia w schowku");
                                           return a.reach();
                                       },
                                       chosenRiskScore - clearClipboard},
                      AvailabilityCase{"OlderDataPresent",
                                       [](Availability& a) {
                                           a.makeOlderDataFolder();
                                           a.logIn();
                                           a.choose("Zakład Łódź");
                                           return a.reach();
                                       },
                                       chosenRiskScore + olderData},
                      AvailabilityCase{"OlderDataBeforeLogin",
                                       [](Availability& a) {
                                           a.makeOlderDataFolder();
                                           a.start("BAnuluj");
                                           return a.reach();
                                       },
                                       outsideLock + fileMenu + Names{"Logowanie"}}),
    [](const ::testing::TestParamInfo<AvailabilityCase>& info) { return std::string(info.param.name); });
