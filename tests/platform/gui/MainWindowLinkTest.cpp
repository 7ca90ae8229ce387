/*
 * Checks how code finds the main window and its work area without being handed a pointer. The
 * window is known by its object name and must also be a top-level window that still exists, so
 * each test builds one with makeMain() and then takes one of these conditions away.
 */
#include "platform/gui/MainWindowLink.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QMainWindow> makeMain()
{
    auto main = std::make_unique<QMainWindow>();
    main->setObjectName(mainWindowName);
    main->setCentralWidget(new QMdiArea);
    return main;
}

} // namespace

TEST(MainWindowLink, TheMainWindowIsFoundOnlyWhileItIsOne)
{
    EXPECT_EQ(findMainWindow(), nullptr);
    auto first = makeMain();
    EXPECT_EQ(findMainWindow(), first.get());
    EXPECT_EQ(mainMdiArea(), first->centralWidget());

    first->setObjectName("Inne");
    EXPECT_EQ(findMainWindow(), nullptr) << "renamed";
    first->setObjectName(mainWindowName);
    EXPECT_EQ(findMainWindow(), first.get());

    QWidget holder;
    // The one-argument setParent() clears the window flag, so the main window becomes an embedded
    // child although its name still matches.
    first->setParent(&holder);
    EXPECT_EQ(findMainWindow(), nullptr) << "no longer a window";
    first->setParent(nullptr);

    first.reset();
    EXPECT_EQ(findMainWindow(), nullptr) << "destroyed";
    auto second = makeMain();
    EXPECT_EQ(findMainWindow(), second.get());
}

TEST(MainWindowLink, WorkAreaIsTheStartPanelElseTheMdiArea)
{
    auto main = makeMain();
    main->resize(400, 300);
    auto* area = static_cast<QMdiArea*>(main->centralWidget());
    EXPECT_EQ(mainWorkArea().size(), area->viewport()->size());
    auto* panel = new QWidget(area->viewport());
    panel->setObjectName(mainWorkPanelName);
    panel->setGeometry(0, 0, 120, 80);
    // The panel lies at the viewport's origin, and the result is in screen coordinates, hence
    // mapToGlobal().
    EXPECT_EQ(mainWorkArea(), QRect(panel->mapToGlobal(QPoint(0, 0)), QSize(120, 80)));
}

TEST(MainWindowLink, WithoutAMainWindowThereIsNoCompany)
{
    // -1 stands for no company, before and after the calls below.
    EXPECT_EQ(currentFirmId(), -1);
    // Nobody to tell: the calls of the company windows do nothing.
    firmChosen(3, QStringLiteral("Zakład"), 1);
    firmRenamed(QStringLiteral("Zakład Łódź"));
    firmChoiceClosed();
    EXPECT_EQ(currentFirmId(), -1);
}
