// The main road: the whole program started in this process exactly as Dududu starts, on a fresh
// program folder, its real windows driven through their controls as a new user goes.
#include "platform/gui/Application.h"
#include "shell/Program.h"
#include "tests/app/RoadDriver.h"
#include "tests/app/RoadSteps.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The program ends as a user ends it: "Zakończ" and the closing question answered "Tak".
RoadTask closeProgram(RoadDriver& road)
{
    QWidget* main = road.visibleWindow("TViewMain");
    road.check(main != nullptr, "the main window");
    co_await road.trigger(road.action(main, "Zakocz1"));
    co_await road.answerLast("Czy na pewno chcesz zamknąć program?", "Tak");
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::isolateEnvironment();
    // Real X windows: the road runs under a virtual X server, never on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The user of the road works in Polish: numbers with a decimal comma, as on such a desktop.
    qputenv("LANG", "pl_PL.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    RiskApplication application(argc, argv);
    RoadDriver road(QCoreApplication::applicationDirPath() + "/road");
    addSetupSteps(road);
    addAssessSteps(road);
    addCardSteps(road);
    addArchiveSteps(road);
    road.add("closing the program", closeProgram);
    road.addRestart();
    addRestartSteps(road);
    road.add("closing the program again", closeProgram);
    addSecondFolderSteps(road);
    while (!road.finished()) {
        road.start();
        const int code = runDududu(application);
        if (!road.runDone()) {
            std::fprintf(stderr, "road: the program ended before the road did\n");
            return 1;
        }
        if (code != 0)
            return code;
    }
    return 0;
}
