#include "hazards/ViewLongOpis.h"

#include "components/DrawGridEx.h"
#include "platform/gui/testing/GuiTesting.h"
#include "tests/hazards/OwnerForm.h"

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class ViewLongOpisTest : public WindowFixture {};

TEST_F(ViewLongOpisTest, ShowsTheSixLevelsInOrderAndLocksTheOwnerWhileOpen)
{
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

} // namespace
