#include "tests/support/TestEnvironment.h"

#include "platform/gui/Application.h"
#include "tests/support/GuiTesting.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::isolateEnvironment();
    // The program's own application object, so an escaping exception takes the error box's path.
    RiskApplication app(argc, argv);
    // A box no test scripted fails that test instead of waiting for an answer.
    gui_testing::UnscriptedBoxesFail unscripted;
    installMessageResponder(&unscripted);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::isolateEveryTest();
    const int result = RUN_ALL_TESTS();
    installMessageResponder(nullptr);
    return result;
}
