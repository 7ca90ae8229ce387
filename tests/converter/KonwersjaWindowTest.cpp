/*
 * Drives ConversionWindow through its own widgets on a temporary program folder that belongs to
 * one test at a time. The cases follow the window's life: it opens and refuses to close, a click
 * on OK runs the conversion, and the window then goes away. Old tables come from
 * writeOlderEdition, message boxes are collected by the recording sink, and results are checked in
 * the folder and the error list.
 */
#include "converter/KonwersjaWindow.h"

#include "data/RiskStore.h"
#include "platform/system/TextFile.h"
#include "tests/converter/OldDataBuilder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class KonwersjaWindowTest : public ::testing::Test {
protected:
    void SetUp() override { store = std::make_unique<TRiskStore>(folder.path()); }

    // The window's picture once, for looking at it; RISK_WINDOW_PNG names the folder.
    static void render(QWidget& window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("RISK_WINDOW_PNG");
        if (!folder.isEmpty())
            window.grab().save(folder + "/" + name + ".png");
    }

    // Declared before store so that it outlives it: members are destroyed in reverse order, and
    // store is built on this folder's path.
    testing_support::TempProgramFolder folder;
    RecordingMessageSink sink;
    std::unique_ptr<TRiskStore> store;
};

TEST_F(KonwersjaWindowTest, StaysOpenUntilOkAndPrintsItsInformation)
{
    ConversionWindow window({});
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "Konwersja danych");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.size(), QSize(382, 404));
    EXPECT_FALSE(window.Panel1->isVisible());
    EXPECT_FALSE(window.Anuluj->isVisible());
    EXPECT_TRUE(window.OK->isEnabled());
    EXPECT_TRUE(sink.boxes().isEmpty());
    render(window, "konwersja-start");

    // Before OK is pressed the window turns down the close request, so close() returns false and
    // the window stays on screen.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file("informacja.pdf"));
    window.PrintInformation(printer);
    EXPECT_EQ(printer.docName(), "Konwersja danych - informacja");
    EXPECT_GT(QFile(folder.file("informacja.pdf")).size(), 1000);
    EXPECT_EQ(window.RichEdit1->toPlainText().split('\n').size(), 14);
}

TEST_F(KonwersjaWindowTest, OkShowsTheStatusStripAndClosesAtTheEnd)
{
    writeOlderEdition(folder.file("data_60"));
    ConversionWindow window({});
    window.show();
    QApplication::processEvents();
    QString statusSeen;
    // Runs in the middle of the click on OK, the one moment when the status strip can be observed,
    // since the window is hidden once click() returns. If Zagr_1.db were not written, statusSeen
    // would stay empty and the comparison below would fail.
    window.Conversion().OnTableWritten = [&](const QString& table) {
        if (table != "Zagr_1.db")
            return;
        statusSeen = window.Label2->text();
        EXPECT_TRUE(window.Panel1->isVisible());
        EXPECT_FALSE(window.Panel3->isVisible());
        EXPECT_EQ(window.height(), 55);
        EXPECT_GT(window.ProgressBar1->value(), 0);
        render(window, "konwersja-status");
    };
    window.OK->click();
    EXPECT_EQ(statusSeen, "Konwersja danych - Zagrożenia w Zakład Łódź");
    EXPECT_FALSE(window.isVisible());
    // ASSERT rather than EXPECT, because front() on an empty list is undefined.
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(sink.boxes().front().caption, "Informacja...");
    EXPECT_TRUE(QFile::exists(store->DataDir + "/Zagr_1.db"));
}

// Trasvel given a folder on a program folder without data of its own: the run ends, the window
// goes and the list names the limits it could not keep.
TEST_F(KonwersjaWindowTest, ARunOnANamedFolderWithoutTheProgramsDataEndsTheWindow)
{
    const QString named = folder.file("Dane firmy");
    writeOlderEdition(named);
    // The folder name holds a space, so the path reaches the window in pieces, the last one being
    // "firmy". The window has to join them again to find the folder.
    ConversionWindow window(named.split(' '));
    bool closed = false;
    QObject::connect(&window, &ConversionWindow::Closed, [&closed] { closed = true; });
    window.show();
    QApplication::processEvents();
    window.OK->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(sink.texts(), QStringList({TKonwersja::FinalText(0)}));
    // The run must not create the data folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(store->DataDir));
    EXPECT_TRUE(readWindowsTextLines(TKonwersja::ErrorListFile())
                    .contains("Błąd: Nie zapisano wartości NDS w pliku " + store->DataDir
                              + "/NDS.txt, folder danych programu nie istnieje"));
}

} // namespace
