/*
 * Opens the window that describes the method's parameter levels, checks its grid and prints it.
 * The window disables its owner while open and enables it again once closed, and printing must
 * leave the window usable.
 */
#include "hazards/ViewLongOpis.h"

#include "components/DrawGridEx.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"

#include "data/Options.h"
#include "data/RiskStore.h"
#include "reports/Reportviewer.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ViewLongOpisTest : public OwnerFormFixture {};

TEST_F(ViewLongOpisTest, ShowsTheSixLevelsInOrderAndLocksTheOwnerWhileOpen)
{
    // QPointer turns null when the window is destroyed, which is how the test sees that Escape
    // deletes it and not merely hides it.
    QPointer<TView_Long_Opis> window(new TView_Long_Opis(&owner));
    gui_testing::showWindow(window);
    EXPECT_EQ(window->windowTitle(), "Opis wartości parametrów metody PN-N-18002");
    EXPECT_EQ(window->DrawOpis->FGetCols(0),
              (QStringList{"Pojęcie", "Mało prawdopodobne", "Prawdopodobne", "Wysoce prawdopodobne",
                           "Mała ciężkość następstw", "Średnia ciężkość następstw", "Duża ciężkość następstw"}));
    EXPECT_EQ(window->DrawOpis->FGetCell(1, 0)->Text, "Opis");
    for (int row = 1; row < 7; ++row) {
        EXPECT_TRUE(window->DrawOpis->FGetCell(0, row)->Font.bold());
        EXPECT_FALSE(window->DrawOpis->FGetCell(1, row)->Text.isEmpty());
    }
    EXPECT_FALSE(owner.isEnabled());
    gui_testing::pressKey(window, Qt::Key_Escape);
    gui_testing::processEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(ViewLongOpisTest, PrintsTheGridUnderTheWindowsCaption)
{
    store->Options->Date_Kind = 0; // today's date, without asking
    auto* window = new TView_Long_Opis(&owner);
    gui_testing::showWindow(window);
    QString caption;
    QTimer closer;
    // The click on print does not return until the viewer closes, so a timer running inside that
    // wait has to find the viewer, note its title and close it. If no viewer shows up, the caption
    // stays empty and the comparison fails.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<TQuickReportViewer*>(top); viewer && viewer->isVisible()) {
                caption = viewer->windowTitle();
                viewer->close();
            }
        }
    });
    closer.start(10);
    gui_testing::click(window->BDrukuj);
    closer.stop();
    EXPECT_EQ(caption, "Opis wartości parametrów metody PN-N-18002");
    EXPECT_TRUE(window->isEnabled());
    window->close();
}

} // namespace
