/*
 * Drives the report viewer as a user would: paging, zooming, loading and saving report files,
 * exporting to a document and printing. Preview does not return until the viewer closes or loads a
 * file, so the steps of a test are queued first and run inside it. Dialogs and message boxes block
 * in the same way, and their answers are therefore registered before the click that opens them.
 * The last group adds a stored profile and checks when printing leaves a mark on it.
 */
#include "ReportsFixture.h"

#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "platform/db/Table.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QRPrinter.h"
#include "platform/system/Exception.h"
#include "reports/Reportviewer.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::whenModalShown;

TEST(ReportFile, OnlyTheFileNameDecidesTheExtension)
{
    // An extension that is qrp in any letter case is kept as typed, another one is replaced, and a
    // missing one is added. The dot in the folder name kat.alog must not be taken for the start of
    // an extension.
    const QList<QPair<QString, QString>> cases{{"/tmp/lista.txt", "/tmp/lista.QRP"},
                                               {"/tmp/lista.qrp", "/tmp/lista.qrp"},
                                               {"/tmp/lista.QrP", "/tmp/lista.QrP"},
                                               {"/tmp/lista", "/tmp/lista.QRP"},
                                               {"/tmp/kat.alog/lista", "/tmp/kat.alog/lista.QRP"}};
    for (const auto& [given, saved] : cases) {
        SCOPED_TRACE(given.toStdString());
        EXPECT_EQ(ReportFileName(given), saved);
    }
}

namespace {

// Gives each test a viewer belonging to the fixture's owner window. The viewer is held by a
// QPointer because closing can delete it, and the pointer then reads as null instead of dangling.
class Viewer : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        viewer = new TQuickReportViewer(owner.get(), true);
    }
    void TearDown() override
    {
        // The viewer has to go before the base class destroys its owner window. A test may already
        // have closed it, hence the check.
        if (viewer)
            viewer->close();
        WindowFixture::TearDown();
    }

    // Previews the report and runs then, inside the preview, the steps of the test; the
    // viewer closes afterwards unless they closed it or loaded a file.
    void previewing(TQuickRep& report, const std::function<void()>& steps)
    {
        // The zero timer fires only once Preview runs its event loop. With the viewer as context
        // object, the call is dropped if the viewer is gone by then.
        QTimer::singleShot(0, viewer, [this, steps] {
            steps();
            // Closing is what lets Preview return. After a file has been loaded the viewer shows
            // its own printer and the preview is already over, so it is left open for the test to
            // inspect.
            if (viewer && viewer->QRPreview->QRPrinter() != viewer->OwnPrinter.get())
                viewer->close();
        });
        viewer->Preview(&report);
    }

    QToolButton* tool(const char* name) { return gui_testing::child<QToolButton>(viewer, name); }

    QPointer<TQuickReportViewer> viewer;
};

} // namespace

TEST_F(Viewer, PageButtonsFollowThePageShown)
{
    // About forty rows fit on a page, so 100 rows give three pages: a first, a middle and a last
    // one.
    auto report = linesReport(100);
    previewing(*report, [this] {
        ASSERT_EQ(viewer->QRPreview->PageCount(), 3);
        EXPECT_EQ(viewer->windowTitle(), "Lista próbna");
        // The owner is locked while the preview is open and must be usable again once Preview has
        // returned.
        EXPECT_FALSE(owner->isEnabled());
        struct Case {
            QToolButton* press;
            QString status;
            bool back, forward;
        } steps[]{{nullptr, "Strona 1 z 3", false, true},
                  {tool("Next"), "Strona 2 z 3", true, true},
                  {tool("Last"), "Strona 3 z 3", true, false},
                  {tool("First"), "Strona 1 z 3", false, true}};
        // The steps build on each other: Next leads from page 1 to 2, Last to 3 and First back to
        // 1. The entry without a button checks the state right after opening.
        for (const Case& step : steps) {
            SCOPED_TRACE(step.status.toStdString());
            if (step.press)
                click(step.press);
            EXPECT_EQ(viewer->StatusText(), step.status);
            EXPECT_EQ(tool("First")->isEnabled(), step.back);
            EXPECT_EQ(tool("Previous")->isEnabled(), step.back);
            EXPECT_EQ(tool("Next")->isEnabled(), step.forward);
            EXPECT_EQ(tool("Last")->isEnabled(), step.forward);
        }
    });
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(Viewer, OnePageLeavesEveryPageButtonOff)
{
    // With a single page there is nowhere to go in either direction, so both pairs of buttons are
    // off together.
    auto report = linesReport(2);
    previewing(*report, [this] {
        EXPECT_EQ(viewer->StatusText(), "Strona 1 z 1");
        for (const char* name : {"First", "Previous", "Next", "Last"})
            EXPECT_FALSE(tool(name)->isEnabled()) << name;
    });
}

TEST_F(Viewer, EveryToolSaysWhatItDoes)
{
    auto report = linesReport(2);
    previewing(*report, [this] {
        // Searching the tool bar for its buttons, instead of naming them, makes a button added
        // later without a tooltip fail here.
        for (QToolButton* button : viewer->ToolBar->findChildren<QToolButton*>())
            EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_EQ(tool("ToolButton3")->toolTip(), "Zapisz jako dokument edytora tekstu (RTF)");
    });
}

TEST_F(Viewer, FitButtonsAndTheZoomBarExcludeEachOther)
{
    auto report = linesReport(5);
    previewing(*report, [this] {
        EXPECT_TRUE(viewer->FitWidth->isChecked());
        click(viewer->FitAll);
        EXPECT_TRUE(viewer->FitAll->isChecked());
        EXPECT_FALSE(viewer->FitWidth->isChecked());
        // A second click on the pressed button releases it and returns the zoom to 100.
        click(viewer->FitAll);
        EXPECT_FALSE(viewer->FitAll->isChecked());
        EXPECT_EQ(viewer->QRPreview->Zoom(), 100);
        viewer->resize(viewer->width() - 50, viewer->height());
        // With neither fit button pressed, a change of window size must leave the zoom alone. The
        // handler is called directly, so the check does not wait for a resize event.
        viewer->QRPreviewResize();
        EXPECT_EQ(viewer->QRPreview->Zoom(), 100);
        click(viewer->FitWidth);
        // Moving the zoom bar by hand releases the fit button; otherwise the next resize would
        // overwrite the chosen 150.
        viewer->Zoom->setValue(150);
        EXPECT_FALSE(viewer->FitWidth->isChecked());
        EXPECT_FALSE(viewer->FitAll->isChecked());
        EXPECT_EQ(viewer->QRPreview->Zoom(), 150);
        EXPECT_EQ(viewer->Zoom_Label->text(), "150 %");
    });
}

TEST_F(Viewer, LoadingAFileEndsThePreviewAndKeepsTheViewerOpen)
{
    const QString file = folder.path() + "/lista.QRP";
    auto saved = linesReport(100, "Zapisana");
    // The pages have to be prepared before the printer has anything to save.
    saved->Prepare();
    saved->QRPrinter()->Save(file);
    auto report = linesReport(5);
    // The helper previewing is not used, since the load alone has to end the preview. If it did
    // not, the call to Preview below would never return.
    QTimer::singleShot(0, viewer, [&] { viewer->Load(file); });
    viewer->Preview(report.get());
    // Gives a pending deletion of the viewer the chance to run, so that the check after it really
    // proves the viewer stayed.
    gui_testing::processEvents();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->QRPreview->QRPrinter(), viewer->OwnPrinter.get());
    // The previewed report has 5 rows and fits one page; three pages can only come from the file.
    EXPECT_EQ(viewer->StatusText(), "Strona 1 z 3");
}

TEST_F(Viewer, ARefusedFileLeavesThePagesShown)
{
    const QString file = folder.path() + "/obcy.QRP";
    QFile foreign(file);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("to nie jest raport");
    foreign.close();
    auto report = linesReport(100);
    previewing(*report, [&] {
        EXPECT_THROW(viewer->Load(file), Exception);
        // The failed load must not have switched to the viewer's own printer or touched the three
        // pages on show.
        EXPECT_EQ(viewer->QRPreview->QRPrinter(), report->QRPrinter());
        EXPECT_EQ(viewer->QRPreview->PageCount(), 3);
    });
}

TEST_F(Viewer, SavingIntoAMissingFolderFailsWithoutAFile)
{
    auto report = linesReport(5);
    const QString file = folder.path() + "/brak/lista.txt";
    previewing(*report, [&] { EXPECT_THROW(viewer->Save(file, 1), Exception); });
    // The name checked is the one ReportFileName gives for lista.txt.
    EXPECT_FALSE(QFile::exists(folder.path() + "/brak/lista.QRP"));
}

TEST_F(Viewer, WordCommandWithoutAWriterSaysSo)
{
    auto report = linesReport(5);
    previewing(*report, [this] {
        // No OnExportWord is set in this test, so the command can only show the message.
        BoxResponder boxes;
        boxes.expect("Eksport tego typu wydruku w tej wersji programu  nie jest obsługiwany.", MsgAnswer::Ok,
                     "Informacja ...");
        click(viewer->ToolButton3);
    });
}

TEST_F(Viewer, WordCommandHandsTheChosenDocumentToTheWriter)
{
    auto report = linesReport(5);
    QStringList written;
    const QString chosen = folder.path() + "/karta.doc";
    previewing(*report, [&] {
        // Stands in for the document writer: it notes each path it receives and creates a file
        // there, then returns 0.
        viewer->OnExportWord = [&](const QString& path) {
            written.append(path);
            QFile document(path);
            EXPECT_TRUE(document.open(QIODevice::WriteOnly));
            document.write("{\\rtf1 karta}");
            return 0;
        };
        whenModalShown([](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_TRUE(files);
            EXPECT_EQ(files->windowTitle(), "Zapisz raport jako dokument");
            // Cancelling the file dialog must end the command before the writer is called.
            files->reject();
        });
        click(viewer->ToolButton3);
        EXPECT_TRUE(written.isEmpty());
        whenModalShown([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            files->selectFile(chosen);
            // QFileDialog declares accept as protected, so it is called through the public one of
            // QDialog.
            static_cast<QDialog*>(files)->accept();
        });
        BoxResponder boxes;
        boxes.expect("Zapisano dokument w pliku:\n" + folder.path() + "/karta.rtf", MsgAnswer::Ok, "Informacja ...");
        click(viewer->ToolButton3);
    });
    // There is one entry, from the second click, and the extension .doc chosen in the dialog has
    // become .rtf before the writer sees the path.
    EXPECT_EQ(written, QStringList{folder.path() + "/karta.rtf"});
}

TEST_F(Viewer, AFailingWriterShowsItsErrorAndTheViewerStays)
{
    auto report = linesReport(5);
    previewing(*report, [&] {
        // The exception has to be caught within the command and shown in a box; if it escaped from
        // the click, the preview would not survive it.
        viewer->OnExportWord = [](const QString&) -> int { throw Exception("Nie można zapisać pliku /x.rtf"); };
        whenModalShown([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            files->selectFile(folder.path() + "/x.rtf");
            static_cast<QDialog*>(files)->accept();
        });
        BoxResponder boxes;
        boxes.expect("Nie można zapisać pliku /x.rtf", MsgAnswer::Ok, "Błąd");
        click(viewer->ToolButton3);
        EXPECT_TRUE(viewer->isVisible());
    });
}

namespace {

// Adds a firm and one stored profile to the viewer fixture, so that a test can print for that
// profile and then read its record back.
class ProfileMark : public Viewer {
protected:
    void SetUp() override
    {
        Viewer::SetUp();
        FirmLink link;
        link.currentId = [] { return 1; };
        setFirmLink(link);
        TProfSession profiles(1, false);
        TNazwaOpis profile;
        profile.Nazwa = "Spawacz";
        profiles.SetNazwaOpis(profile);
        // SetNazwaOpis fills in the id of the new record, so it can be read only after that call.
        profileId = profile.Id;
    }
    void TearDown() override
    {
        // The link is global state and is cleared so that later tests do not see firm 1 as the
        // current one.
        setFirmLink({});
        Viewer::TearDown();
    }

    // Prints through the print dialog, accepted or cancelled, into a PDF file.
    void print(TQuickRep& report, bool accept)
    {
        // Sending the output to a PDF file makes the test independent of the printers installed.
        report.PrinterSettings().setOutputFormat(QPrinter::PdfFormat);
        report.PrinterSettings().setOutputFileName(folder.path() + "/druk.pdf");
        whenModalShown([accept](QWidget* dialog) {
            if (accept)
                qobject_cast<QDialog*>(dialog)->accept();
            else
                qobject_cast<QDialog*>(dialog)->reject();
        });
        click(viewer->Print);
    }

    // A mark consists of both the description and a date. The fixture stores a single profile, so
    // the first record is the one to look at.
    bool marked()
    {
        TProfSession profiles(1, true);
        profiles.Table->First();
        return profiles.Table->FieldByName("Zmieniony_opis")->AsString() == "Wydruk profilu"
            && !profiles.Table->FieldByName("Data")->IsNull();
    }

    int profileId = 0;
};

} // namespace

TEST_F(ProfileMark, OnlyPrintedPagesOfACheckedProfileMarkIt)
{
    // The order matters: the profile record is shared by all the cases and a mark is not taken
    // back, so the one case that sets it comes last.
    struct Case {
        const char* name;
        bool profile, checked, accept, mark;
    } cases[]{{"cancelled", true, true, false, false},
              {"unchecked", true, false, true, false},
              {"no profile", false, true, true, false},
              {"printed", true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = linesReport(3);
        previewing(*report, [&] {
            // Id 0 stands for no profile, and the check box is then hidden. It is still ticked in
            // that case, to show that the tick alone marks nothing.
            viewer->SetProfilId(c.profile ? profileId : 0);
            EXPECT_EQ(viewer->CB2Ezemp->isVisible(), c.profile);
            viewer->CB2Ezemp->setChecked(c.checked);
            print(*report, c.accept);
        });
        EXPECT_EQ(marked(), c.mark);
        // Lets the closed viewer be deleted, after which the QPointer is null and a fresh viewer
        // can be made for the next case. The final one is closed by TearDown.
        gui_testing::processEvents();
        ASSERT_FALSE(viewer);
        viewer = new TQuickReportViewer(owner.get(), true);
    }
    EXPECT_TRUE(QFile::exists(folder.path() + "/druk.pdf"));
}
