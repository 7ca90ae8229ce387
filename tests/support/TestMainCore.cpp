/*
 * Runs the linked Google Test cases under a QCoreApplication, calling isolateEnvironment before
 * the application object exists.
 */
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::isolateEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::isolateEveryTest();
    return RUN_ALL_TESTS();
}
