#pragma once

#include "converter/Unit1.h"
#include "data/DBSession.h"
#include "data/RiskStore.h"
#include "tests/converter/OldDataBuilder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A program folder with a store, an old data folder (the copy the converters read), a staging
// folder they write and the conversion on them.
class ConversionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<TRiskStore>(folder.path());
        old.emplace(folder.path() + "/old");
        QDir().mkpath(folder.path() + "/staging");
        conversion = std::make_unique<TKonwersja>();
        conversion->SourceDir = folder.path() + "/old";
        conversion->StagingDir = folder.path() + "/staging";
        conversion->TargetDir = store->DataDir;
    }

    void TearDown() override
    {
        conversion.reset();
        store.reset();
    }

    // Rows of a table of the staging folder in key order, the columns joined by "|".
    QStringList written(const QString& table, const QStringList& columns) const;
    QStringList errorLines() const { return conversion->ErrorList ? *conversion->ErrorList : QStringList(); }
    // The old company table with the companies given (id order), without Wersja when version < 0.
    void oldCompanies(const QList<int>& versions);

    testing_support::TempProgramFolder folder;
    RecordingMessageSink sink;
    std::unique_ptr<TRiskStore> store;
    std::optional<OldDataBuilder> old;
    std::unique_ptr<TKonwersja> conversion;
};
