/*
 * Checks the window shown while a report is being made: the estimate of the time left, the lock on
 * the owner window and the limits of the gauge. SetProgress updates both the gauge and the time
 * label, StepProgress the gauge alone.
 */
#include "ReportsFixture.h"

#include "platform/gui/MainWindowLink.h"
#include "reports/WaitProges.h"

#include <QLabel>
#include <QProgressBar>

// The time left is the elapsed time scaled by the work still to do: one hour for 1 of 26 parts
// leaves 25 hours, shown as 01:00:00.
TEST(RemainingTime, EstimatesFromTheRateSoFarWithinOneDay)
{
    const double hour = 1.0 / 24;
    struct Case {
        double elapsed;
        int position;
        int maximum;
        QString text;
    } cases[]{
        {0.0, 10, 100, "00:00:00"},                              // the first call has no elapsed time yet
        {hour, 50, 100, "01:00:00"},  {hour, 1, 26, "01:00:00"}, // 25 hours: whole days are not shown
        {hour, 0, 100, "00:00:00"},                              // nothing done: no division by zero
        {hour, 100, 100, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(TViewWaitRaport::RemainingText(c.elapsed, c.position, c.maximum), c.text);
    }
}

class WaitWindow : public WindowFixture {};

TEST_F(WaitWindow, LocksItsOwnerWhileOpen)
{
    auto* wait = new TViewWaitRaport(owner.get());
    gui_testing::processEvents();
    EXPECT_FALSE(owner->isEnabled());
    EXPECT_EQ(wait->windowTitle(), "Proszę czekać ....");
    EXPECT_TRUE(wait->LCzas->text().isEmpty());
    wait->close();
    gui_testing::processEvents();
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(WaitWindow, KeepsTheGaugeInRangeAndIgnoresCallsOnceFull)
{
    auto* wait = new TViewWaitRaport(owner.get());
    wait->SetProgress(10);
    EXPECT_EQ(wait->Postep->value(), 10);
    EXPECT_EQ(wait->LCzas->text(), "00:00:00");
    wait->StepProgress();
    EXPECT_EQ(wait->Postep->value(), 11);
    // A value above the maximum is cut to 100. From then on the gauge is full, and neither a lower
    // value nor a further step changes it.
    wait->SetProgress(500);
    EXPECT_EQ(wait->Postep->value(), 100);
    EXPECT_EQ(wait->LCzas->text(), "00:00:00");
    wait->SetProgress(5);
    wait->StepProgress();
    EXPECT_EQ(wait->Postep->value(), 100);
    wait->close();
}

TEST_F(WaitWindow, SteppingLeavesTheTimeLabelAlone)
{
    auto* wait = new TViewWaitRaport(owner.get());
    // The marker text would be overwritten if stepping touched the label.
    wait->LCzas->setText("x");
    wait->StepProgress();
    wait->StepProgress();
    EXPECT_EQ(wait->Postep->value(), 2);
    EXPECT_EQ(wait->LCzas->text(), "x");
    wait->close();
}
