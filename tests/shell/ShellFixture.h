#pragma once

#include "data/FirmSession.h"
#include "data/RiskStore.h"
#include "shell/Main.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <memory>

// A store on a fresh program folder (main data folder made), Polish number notation, a box
// responder that fails the test on any box it was not told of, and the main window on demand.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        store = std::make_unique<TRiskStore>(folder.path());
        QDir().mkpath(store->DataDir);
    }

    void TearDown() override
    {
        main.reset();
        gui_testing::processEvents();
        store.reset();
    }

    // The main window with a user logged in (so showing it opens no login), shown.
    TViewMain* showMain()
    {
        // The start's what's-new page and assistant stay shut unless a test asks for them.
        store->Options->WhatsNew = false;
        store->Options->Asystent = false;
        main = std::make_unique<TViewMain>();
        main->LoggedIn = true;
        main->resize(1000, 700);
        gui_testing::showWindow(main.get());
        // As after a login: the lock taken and released once puts the commands in order.
        main->EnableMainCommands(false);
        main->EnableMainCommands(true);
        return main.get();
    }

    // A company made through the data layer; answers its id.
    int addFirm(const QString& name, int branza = 0, double poziom = 70.0, const QString& haslo = QString(),
                const QString& user = QString())
    {
        TFirmSession firms(false);
        EXPECT_TRUE(firms.Opened);
        TTable* table = firms.Table;
        table->Append();
        table->FieldByName("Nazwa")->SetAsString(name);
        table->FieldByName("Opis")->SetAsString(name);
        table->FieldByName("Branza")->SetAsInteger(branza);
        table->FieldByName("Poziom")->SetAsFloat(poziom);
        table->FieldByName("Haslo")->SetAsString(haslo);
        table->FieldByName("Uzytkownik")->SetAsString(user);
        table->FieldByName("Wersja")->SetAsInteger(6100);
        table->FieldByName("Konwersja")->SetAsInteger(1);
        table->Post();
        return table->FieldByName("Id_firm")->AsInteger();
    }

    // A column of every company record, in table order.
    QStringList firmColumn(const QString& column)
    {
        TFirmSession firms(true);
        QStringList values;
        for (firms.Table->First(); !firms.Table->Eof(); firms.Table->Next())
            values.append(firms.Table->FieldByName(column)->AsString());
        return values;
    }

    // Makes the stand-in conversion program end at once; the file it writes its arguments to, removed.
    static QString instantConversion()
    {
        qputenv("TRASVEL_HOLD_MS", "0");
        qputenv("TRASVEL_AFTER_MS", "0");
        const QString arguments = qEnvironmentVariable("RISK_HOME") + "/trasvel_args.txt";
        QFile::remove(arguments);
        return arguments;
    }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    testing_support::TempProgramFolder folder;
    gui_testing::BoxResponder boxes;
    std::unique_ptr<TRiskStore> store;
    std::unique_ptr<TViewMain> main;
};
