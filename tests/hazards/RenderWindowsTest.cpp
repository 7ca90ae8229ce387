// Pictures of the hazard windows with typical contents, written beside the test program to be
// looked at; each test checks only that its picture was written.
#include "hazards/KalkPrawdop.h"
#include "hazards/KalkStratyMat.h"
#include "platform/gui/testing/GuiTesting.h"
#include "tests/hazards/OwnerForm.h"

#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

using gui_testing::child;
using gui_testing::typeText;

namespace {

const QString outputFolder = QStringLiteral(RISK_TEST_OUTPUT);

class RenderWindowsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        zagr.DaneRS = new TRiskScore;
    }

    void render(QWidget* window, const QString& name)
    {
        gui_testing::processEvents();
        const QString path = gui_testing::saveScreenshot(window, outputFolder + "/" + name + ".png");
        EXPECT_TRUE(QFileInfo::exists(path));
    }

    TZagr zagr;
};

TEST_F(RenderWindowsTest, ProbabilityCalculator)
{
    zagr.DaneRS->N = 32;
    zagr.DaneRS->R = 2020;
    zagr.DaneRS->W = 2;
    auto* calc = new TViewKalkPrawdop(&owner, 0, &zagr, "Hałas przy pracy szlifierki kątowej", 2026);
    gui_testing::showWindow(calc);
    render(calc, "KalkPrawdop");
    calc->close();
}

TEST_F(RenderWindowsTest, MaterialLossCalculator)
{
    zagr.DaneRS->SW = 1350;
    auto* calc = new TViewKalkStratyMat(&owner, 0, &zagr, "Pożar magazynu źródeł zapłonu");
    gui_testing::showWindow(calc);
    render(calc, "KalkStratyMat");
    calc->close();
}

} // namespace
