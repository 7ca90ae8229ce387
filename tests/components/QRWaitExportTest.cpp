/*
 * Checks the export wait window, first the pure remaining-time text and then one real window taken
 * through several runs. RestartProgress begins a run with its maximum, and StepProgress moves the
 * bar on by one. The steps on the window build on one another until it closes, so their order
 * matters.
 */
#include "components/QRWaitExport.h"

#include "tests/support/GuiTesting.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <gtest/gtest.h>

TEST(QRWaitExport, ShowsTheRemainingTimeWithItsFullHours)
{
    // The expected texts fit elapsed * (maximum - position) / position: 1000 ms at 1 of 4 leaves
    // 3000 ms. Ten hours at 1 of 4 leave 30, so hours must not wrap at 24. Position 0 gives no
    // rate to divide by and must read as zero.
    const struct {
        qint64 elapsedMs;
        int position;
        int maximum;
        const char* expected;
    } cases[] = {
        {1000, 1, 4, "00:00:03"}, {61000, 1, 2, "00:01:01"}, {10 * 3600 * 1000LL, 1, 4, "30:00:00"},
        {5000, 4, 4, "00:00:00"}, {0, 0, 4, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(remainingTimeText(c.elapsedMs, c.position, c.maximum).toStdString(), c.expected);
    }
}

TEST(QRWaitExport, StepsUpToItsMaximumAndTimesEachRunAfresh)
{
    auto* wait = new TQRWaitExport;
    EXPECT_EQ(wait->windowTitle(), QString::fromUtf8("Proszę czekać ...."));
    EXPECT_EQ(wait->size(), QSize(414, 128));
    EXPECT_TRUE(wait->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(wait->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(wait->LCzas->text().isEmpty());
    gui_testing::showWindow(wait);

    wait->RestartProgress(4);
    wait->StepProgress();
    EXPECT_EQ(wait->Postep->value(), 1);
    // Six steps in all against a maximum of 4: the bar has to stop there.
    for (int i = 0; i < 5; ++i)
        wait->StepProgress();
    EXPECT_EQ(wait->Postep->value(), 4);

    // The next table starts its own time: what the first took does not count.
    wait->RestartProgress(1000);
    wait->StepProgress();
    // At least 30 ms at step 2 of 1000 leaves about 15 seconds, enough to show in whole seconds.
    QThread::msleep(30);
    wait->StepProgress();
    EXPECT_NE(wait->LCzas->text(), "00:00:00");
    wait->RestartProgress(1000);
    wait->StepProgress();
    EXPECT_EQ(wait->LCzas->text(), "00:00:00");

    wait->L_RaportTitle->setText("Sugestie do programu");
    wait->L_TableNumer->setText("Eksport tabeli nr 1");
    wait->RestartProgress(4);
    wait->StepProgress();
    // A fixed time keeps the picture independent of how fast the steps ran.
    wait->LCzas->setText("00:00:03");
    gui_testing::saveScreenshot(wait, QString(RISK_TEST_OUTPUT) + "/QRWaitExport.png");

    // Nothing here deletes the window: closing it must. The events are processed first because the
    // deletion may be deferred.
    QPointer<TQRWaitExport> watched = wait;
    wait->close();
    gui_testing::processEvents();
    EXPECT_TRUE(watched.isNull());
}
