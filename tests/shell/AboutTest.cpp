/*
 * Checks the About box and the system information window, together with the formatting of sizes
 * and versions they show. The About box compares the version stored with the firm's data against
 * the program's own and warns about older data. The system information is shown in a memo, from
 * which the printed report takes its text.
 */
#include "shell/About.h"
#include "platform/gui/MainWindowLink.h"
#include "shell/SystemInfo.h"
#include "tests/shell/ShellFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gui_testing;

class AboutBox : public ShellFixture {};

TEST(FormatBytes, UnitsAndTwoDecimalsInTheLocalesNotation)
{
    // The expected texts use a decimal comma, so the locale is fixed here and does not depend on
    // the machine.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Units change at each factor of 1024: 1023 is still shown in bytes, and 1536 / 1024 gives
    // 1,50 kB. Zero and negative sizes give an empty text.
    const struct {
        double bytes;
        const char* text;
    } cases[] = {{0, ""},
                 {-5, ""},
                 {1, "1,00 B"},
                 {1023, "1023,00 B"},
                 {1024, "1,00 kB"},
                 {1536, "1,50 kB"},
                 {1048576, "1,00 MB"},
                 {1073741824.0, "1,00 GB"},
                 {5.5 * 1073741824.0, "5,50 GB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FormatBytes(c.bytes), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(dottedVersion(6100), "6.1.0.0");
    EXPECT_EQ(programFooter(6100), "Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja 6.1.0.0)");
}

TEST_F(AboutBox, WarningFollowsTheDataVersion)
{
    showMain();
    const struct {
        int wersja;
        // Only data older than the program's 6100 brings the warning; equal or newer data does
        // not.
        bool warning;
    } cases[] = {{5200, true}, {6100, false}, {6150, false}};
    addFirm("Zakład");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wersja);
        {
            // The session lives in a block of its own, so it has ended before the About box reads
            // the version.
            TFirmSession firms(false);
            firms.Table->First();
            firms.Table->Edit();
            firms.Table->FieldByName("Wersja")->SetAsInteger(c.wersja);
            firms.Table->Post();
        }
        auto* about = new TAbout(main.get());
        showWindow(about);
        EXPECT_EQ(about->Panel4->isVisible(), c.warning);
        EXPECT_EQ(about->LDBWersja->text(), dottedVersion(c.wersja));
        EXPECT_EQ(about->Wersja->text(), "6.1.0.0");
        EXPECT_FALSE(about->SystemNazwa->text().isEmpty());
        EXPECT_FALSE(about->DyskPoj->text().isEmpty());
        EXPECT_TRUE(about->RamFree->text().endsWith(" %"));
        about->close();
        processEvents();
    }
    // Each of the three boxes must have released its lock on the main window's commands.
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(AboutBox, SystemInformationShowsTheStoresTextAndPrintsIt)
{
    showMain();
    auto* info = new TSystem_Info(main.get());
    showWindow(info);
    QString text;
    // The store is asked a second time here, so only the first line of the two texts is compared.
    EXPECT_EQ(info->Memo1->toPlainText().section('\n', 0, 0),
              withLineFeeds(store->GetSystemInfo(text)).section('\n', 0, 0));
    EXPECT_FALSE(info->Memo1->toPlainText().isEmpty());
    TReport_SystemInfo report(info, info->Memo1);
    // Carriage returns must be gone before the text is laid out for printing.
    EXPECT_FALSE(report.Text.contains('\r'));
    report.QuickRep1.Prepare();
    EXPECT_GE(report.QuickRep1.PageCount(), 1);
    info->close();
}
