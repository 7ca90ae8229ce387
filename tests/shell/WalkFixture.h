#pragma once

#include "companies/WyborFirmy.h"
#include "platform/gui/LinkLabel.h"
#include "platform/system/Desktop.h"
#include "reports/Reportviewer.h"
#include "tests/shell/ShellFixture.h"
#include "tests/shell/WalkCompany.h"
#include "tests/shell/WindowWalk.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>

// The main window logged in on the walk's company, chosen through the company choice; previews
// open without a printer and addresses handed to the desktop are recorded.
class WalkFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        SetPdfOutputCountsAsPrinter(true);
        installUrlOpener([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
        firm = addFirm("Zakład Spawalniczy Łódź");
        company = makeWalkCompany(firm);
        store->Options->ArchPath = folder.makeFolder("Archiwum") + "/";
        // Prints go straight to their preview, without the print-date question.
        store->Options->WydrukData = false;
        // Older data beside the program shows the tools that serve it.
        QDir().mkpath(store->ProgramDir + "/Data_60");
        showMain();
        chooseFirm();
    }

    void TearDown() override
    {
        installUrlOpener({});
        SetPdfOutputCountsAsPrinter(false);
        ShellFixture::TearDown();
    }

    // The company chosen through the company choice, as after a login.
    void chooseFirm()
    {
        main->WyborFirmyExecute();
        auto* choice = main->findChild<TViewWyborFirmy*>();
        ASSERT_NE(choice, nullptr);
        gui_testing::click(choice->BOK);
        gui_testing::processEvents();
        ASSERT_EQ(main->CurrentFirmId, firm);
    }

    // Reaches the control as a user would; fails when it is hidden or disabled.
    void press(const QString& control)
    {
        if (control.startsWith("ToolButton")) {
            gui_testing::click(main->ToolButtons.value(control.mid(10).toInt()));
        } else if (LinkLabel* label = main->findChild<LinkLabel*>(control)) {
            ASSERT_TRUE(label->isVisible() && label->isEnabled()) << control.toStdString();
            QTest::mouseClick(label, Qt::LeftButton);
        } else {
            QAction* action = main->findChild<QAction*>(control);
            ASSERT_NE(action, nullptr) << control.toStdString();
            ASSERT_TRUE(action->isVisible() && action->isEnabled()) << control.toStdString();
            action->trigger();
        }
    }

    int firm = 0;
    WalkCompany company;
    QStringList opened;
};
