#pragma once

#include "data/RiskStore.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

// A fresh program folder with a store on it (main data folder created, as the main window
// does) and a sink that records every message box. Sessions made in a test work in
// store->CurrentDir.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<TRiskStore>(folder.path());
        QDir().mkpath(store->DataDir);
    }

    void TearDown() override { store.reset(); }

    // A file of the data set in use.
    QString dataFile(const QString& name) const { return store->CurrentDir + "/" + name; }

    testing_support::TempProgramFolder folder;
    RecordingMessageSink sink;
    std::unique_ptr<TRiskStore> store;
};
