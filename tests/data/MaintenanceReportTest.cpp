/*
 * Checks how a maintenance report is encoded and saved, and under which names earlier reports are
 * kept when a new one takes their place. Each test runs with a fixed clock, so the time line and
 * the names made from the time are known in advance.
 */
#include "tests/data/ReportFixture.h"

#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class MaintenanceReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setMaintenanceReportClock(fixedReportTime);
        folder = programFolder();
    }
    // The clock is shared by the whole process, so it is reset here to keep the fixed time out of
    // later tests.
    void TearDown() override { setMaintenanceReportClock({}); }
    QString folder;
};

TEST_F(MaintenanceReportTest, TimeLineUsesDayMonthYearAndTwoBlanks)
{
    EXPECT_EQ(reportTimeLine(), "Data/czas utworzenia raportu: 07-03-2026  09:05:04");
}

TEST_F(MaintenanceReportTest, WritesWindows1250WithCrLfAfterEveryLine)
{
    const QString path = saveMaintenanceReport(folder, "raportL", {"Zażółć gęślą jaźń", "", "\tTAB"});
    ASSERT_EQ(path, folder + "/raportL.txt");
    EXPECT_EQ(readAll(path), QByteArray("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1\r\n\r\n\tTAB\r\n"));
}

TEST_F(MaintenanceReportTest, MovesAnEarlierReportAsideUnderMinutesAndSeconds)
{
    writeFile(folder + "/raportF.txt", "old\r\n");
    saveMaintenanceReport(folder, "raportF", {"new"});
    // The fixed time is 09:05:04, and the suffix takes only minutes and seconds, 0504.
    EXPECT_EQ(readAll(folder + "/raportF_0504.txt"), QByteArray("old\r\n"));
    EXPECT_EQ(readAll(folder + "/raportF.txt"), QByteArray("new\r\n"));
}

TEST_F(MaintenanceReportTest, KeepsEveryEarlierReportWhenTheAsideNameIsTaken)
{
    // The hour is not part of the suffix, so the same name can come up again an hour later. The
    // older file must then stay, and the next one gets _2 added.
    writeFile(folder + "/raportL_0504.txt", "hour ago\r\n");
    writeFile(folder + "/raportL.txt", "minute ago\r\n");
    saveMaintenanceReport(folder, "raportL", {"now"});
    EXPECT_EQ(readAll(folder + "/raportL_0504.txt"), QByteArray("hour ago\r\n"));
    EXPECT_EQ(readAll(folder + "/raportL_0504_2.txt"), QByteArray("minute ago\r\n"));
    EXPECT_EQ(readAll(folder + "/raportL.txt"), QByteArray("now\r\n"));
}

TEST_F(MaintenanceReportTest, LineWithItsOwnBreakStaysWhole)
{
    EXPECT_EQ(encodeMaintenanceReport({"\t\t\t\t\ta\r\n\t\t\t\t\tb"}), QByteArray("\t\t\t\t\ta\r\n\t\t\t\t\tb\r\n"));
}

} // namespace
