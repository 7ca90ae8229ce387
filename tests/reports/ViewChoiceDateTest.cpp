/*
 * Checks the two texts a report carries about its printing, the program version and the print
 * date. The date rule either leaves the label off, takes today, or asks in a dialog, depending on
 * the options. That dialog blocks, so its answer is registered before the rule is applied.
 */
#include "ReportsFixture.h"

#include "data/Options.h"
#include "platform/system/DateTime.h"
#include "reports/ViewChoiceDate.h"

#include <QDateEdit>

using gui_testing::click;
using gui_testing::whenModalShown;

TEST(VersionText, PointsFollowTheFirstThreeDigitsThatHaveOneAfterThem)
{
    const QList<QPair<int, QString>> cases{
        {6100, "6.1.0.0"}, {610, "6.1.0"}, {12345, "1.2.3.45"}, {7, "7"}, {61, "6.1"}};
    for (const auto& [number, dotted] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(DottedProgramNumber(number), dotted);
    }
    EXPECT_EQ(PrintVersionText(6100), "Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja 6.1.0.0)");
}

TEST(PrintDate, CaptionCarriesTheDayAndOneTrailingBlank)
{
    EXPECT_EQ(PrintDateCaption(toDateTimeValue(QDate(2024, 3, 5))), "Data wydruku : 2024-03-05 ");
}

// The label starts with a placeholder caption, which shows whether the rule has replaced it. The
// report is declared before the band and the band before the label, as each is built on the one
// before.
class PrintDateRule : public WindowFixture {
protected:
    TOptions options;
    TQuickRep report;
    TQRBand* band = new TQRBand(&report, rbPageHeader);
    TQRLabel* QRData = new TQRLabel(band, QStringLiteral("Data wydruku : yyyy-mm-dd"));
    const QString today = PrintDateCaption(currentDateValue());
};

TEST_F(PrintDateRule, TodayWithoutAskingWhenTheKindIsZero)
{
    options.Date_Kind = 0;
    ApplyPrintDate(QRData, owner.get(), options);
    EXPECT_TRUE(QRData->Enabled);
    EXPECT_EQ(QRData->Caption, today);
}

TEST_F(PrintDateRule, OffLeavesTheCaptionAndDoesNotPrint)
{
    options.WydrukData = false;
    ApplyPrintDate(QRData, owner.get(), options);
    EXPECT_FALSE(QRData->Enabled);
    EXPECT_EQ(QRData->Caption, "Data wydruku : yyyy-mm-dd");
}

TEST_F(PrintDateRule, TheDialogOpensOnTodayAndGivesTheChosenDay)
{
    // With the options left at their defaults the rule asks for the day.
    whenModalShown([](QWidget* dialog) {
        auto* picker = gui_testing::child<QDateEdit>(dialog, "DateTimePicker1");
        EXPECT_EQ(picker->date(), QDate::currentDate());
        EXPECT_EQ(dialog->windowTitle(), "Wybierz datę...");
        picker->setDate(QDate(2024, 3, 5));
        click(dialog, "BitBtn1");
    });
    ApplyPrintDate(QRData, owner.get(), options);
    EXPECT_EQ(QRData->Caption, "Data wydruku : 2024-03-05 ");
}

TEST_F(PrintDateRule, CancellingTheDialogPrintsToday)
{
    whenModalShown([](QWidget* dialog) {
        // Another day is set before cancelling, so today's date in the caption cannot have come
        // from the picker.
        gui_testing::child<QDateEdit>(dialog, "DateTimePicker1")->setDate(QDate(2020, 1, 1));
        click(dialog, "BitBtn2");
    });
    ApplyPrintDate(QRData, owner.get(), options);
    EXPECT_EQ(QRData->Caption, today);
}
