// The road's card part: the profile's risk estimation and summary, and the workstation card
// from there, previewed, printed to a PDF file and saved as a document.
#include "components/DrawGridEx.h"
#include "tests/app/RoadCard.h"
#include "tests/app/RoadHelp.h"
#include "tests/app/RoadSteps.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QToolButton>

using namespace road_help;

namespace {

// Drives the card's windows through coroutine steps: one only looks at the summary, the other goes
// on through the card wizard to the preview, the PDF and the document. Each step opens the windows
// it needs from the main window and closes them in reverse, so that nothing is left in the way of
// the next. Window pointers travel between the sub-steps through QWidget** parameters, filled once
// the window has appeared. Qt's own file and print dialogs are found here as the active modal
// widget, the program's windows by class name through the driver.
QWidget* activeDialog(const char* className)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->inherits(className) ? modal : nullptr;
}

} // namespace

// Serves saving and opening alike. For a path ending in "/road/karta.rtf" the dialog is moved to
// that "road" folder and "karta.rtf" is typed as the name; with cancel set the path is not used at
// all.
RoadTask answerFileDialog(RoadDriver& road, const QString& path, bool cancel)
{
    QWidget* dialog = nullptr;
    // The condition also stores the dialog it finds, so the pointer is set by the time the wait
    // ends.
    co_await road.until("a file dialog", [&] { return (dialog = activeDialog("QFileDialog")) != nullptr; });
    co_await road.pause(200);
    road.shot(cancel ? "document-dialog-cancelled" : "document-dialog");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    road.check(buttons != nullptr, "the file dialog's buttons");
    if (cancel) {
        co_await road.click(buttons->button(QDialogButtonBox::Cancel));
    } else {
        // The dialog opens in the documents folder; the user gives the file's name there.
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        fileDialog->setDirectory(QFileInfo(path).absolutePath());
        co_await road.pause(200);
        // A path ending in a separator keeps the name the program proposes.
        if (!QFileInfo(path).fileName().isEmpty())
            co_await road.type(dialog->findChild<QLineEdit*>("fileNameEdit"), QFileInfo(path).fileName());
        // QDialogButtonBox::button() returns null for a button the box does not have, so a dialog
        // without Save falls back to Open.
        QAbstractButton* accept = buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)
                                                                          : buttons->button(QDialogButtonBox::Open);
        co_await road.click(accept);
    }
    // The wait ends as soon as the active modal window is no file dialog, which is also the case
    // when a message box has taken its place.
    co_await road.until("the file dialog to close", [] { return activeDialog("QFileDialog") == nullptr; });
}

namespace {

// The print dialog sends the card to a PDF file; cancel gives it up instead.
RoadTask answerPrintDialog(RoadDriver& road, const QString& path, bool cancel)
{
    QWidget* dialog = nullptr;
    co_await road.until("the print dialog", [&] { return (dialog = activeDialog("QPrintDialog")) != nullptr; });
    co_await road.pause(200);
    // The output field is looked up and checked even when the dialog is going to be cancelled;
    // only the typing is skipped then.
    auto* file = dialog->findChild<QLineEdit*>("filename");
    road.check(file != nullptr, "the print dialog's output file");
    if (!cancel)
        co_await road.type(file, path);
    road.shot(cancel ? "print-dialog-cancelled" : "print-dialog");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    road.check(buttons != nullptr, "the print dialog's buttons");
    QAbstractButton* choice =
        cancel ? buttons->button(QDialogButtonBox::Cancel) : buttons->button(QDialogButtonBox::Ok);
    co_await road.click(choice);
    co_await road.until("the print dialog to close", [] { return activeDialog("QPrintDialog") == nullptr; });
}

} // namespace

// The path is captured by value, so the closure stays usable after the caller's string is gone.
// QFileInfo gives size 0 for a missing file, so a missing and an empty file both count as not
// written yet. A fresh QFileInfo on each call keeps the size from being a cached one.
std::function<bool()> written(const QString& path)
{
    return [path] { return QFileInfo(path).size() > 0; };
}

// Both windows are left open and handed to the caller, who ends with closeSummary.
RoadTask openSummary(RoadDriver& road, QWidget** estimation, QWidget** summary)
{
    QWidget* main = road.visibleWindow("TViewMain");
    co_await road.trigger(road.action(main, "SzacowanieRyzyka"));
    co_await road.window("TViewSzacowanieProfil", estimation);
    co_await road.pause(300);
    co_await road.click(*estimation, "BSuma");
    co_await road.window("TViewSumarycznaOcena", summary);
    co_await road.pause(300);
}

// Through the card wizard to the preview of the workstation card.
RoadTask openCard(RoadDriver& road, QWidget* summary, QWidget** preview, bool lookAtPages)
{
    co_await road.click(summary, "BStanKarta");
    QWidget* wizard = nullptr;
    co_await road.window("TViewPracownik", &wizard);
    co_await road.type(road.named(wizard, "E_Opracowal"), "Inspektor BHP Łucja Wąż");
    if (lookAtPages)
        road.shot("card-wizard-authors");
    co_await road.click(wizard, "BDalej");
    co_await road.type(road.named<QPlainTextEdit>(wizard, "MOpis"), "Spawanie elementów stalowych metodą MAG");
    co_await road.click(wizard, "BZapiszOpisy");
    co_await road.pause(200);
    if (lookAtPages)
        road.shot("card-wizard-descriptions");
    co_await road.click(wizard, "BDalej");
    // The title shows that the wizard has reached this page; BDalej is looked at only after that,
    // as its state belongs to the page shown.
    co_await road.until("the employees page", [wizard] { return wizard->windowTitle().endsWith("Pracownicy"); });
    if (lookAtPages)
        road.shot("card-wizard-employees");
    auto* next = road.named<QPushButton>(wizard, "BDalej");
    if (next->isEnabled())
        co_await road.click(next);
    co_await road.click(wizard, "BDrukuj");
    // The options ask for the print date first.
    QWidget* date = nullptr;
    // Either window ends the wait. If the preview comes without the date question, date is null
    // and the block below is skipped; if both are visible, the date is answered first.
    co_await road.until(
        "the print date or the preview",
        [&] {
            date = RoadDriver::visibleWindow("TView_ChoiceDate");
            return date || RoadDriver::visibleWindow("TQuickReportViewer");
        },
        60);
    if (date) {
        if (lookAtPages)
            road.shot("card-print-date");
        co_await road.click(date, "BitBtn1");
    }
    co_await road.window("TQuickReportViewer", preview, 60);
    co_await road.pause(500);
}

// The summary was opened from the estimation window, so it goes first, and each window must be
// gone before the next click.
RoadTask closeSummary(RoadDriver& road, QWidget* estimation, QWidget* summary)
{
    co_await road.click(summary, "BZamknij");
    co_await road.closed("TViewSumarycznaOcena");
    co_await road.click(estimation, "BZamknij");
    co_await road.closed("TViewSzacowanieProfil");
}

namespace {

RoadTask estimationAndSummary(RoadDriver& road)
{
    QWidget* estimation = nullptr;
    QWidget* summary = nullptr;
    co_await openSummary(road, &estimation, &summary);
    auto* hazards = road.named<TDrawGridEx>(summary, "DrawZagr");
    road.check(!cellText(hazards, 0, 1).isEmpty(), "the profile's hazards in its summary");
    road.shot("profile-summary");
    co_await closeSummary(road, estimation, summary);
}

// The cancelled attempts have to come before the real ones: the checks that no file exists mean
// something only while neither has been written. A karta.pdf or karta.rtf already in the folder
// would fail them.
RoadTask cardPrintedAndSaved(RoadDriver& road)
{
    QWidget* estimation = nullptr;
    QWidget* summary = nullptr;
    co_await openSummary(road, &estimation, &summary);
    QWidget* preview = nullptr;
    co_await openCard(road, summary, &preview, true);
    road.shot("card-preview");
    const QString folder = roadFolder();
    // Named here, and no closure holding a copy is made inside an awaited expression: GCC's
    // coroutines destroy such temporaries twice.
    const QString pdf = folder + "/karta.pdf";
    const QString document = folder + "/karta.rtf";
    const std::function<bool()> pdfWritten = written(pdf);
    // Printing and saving are each given up once half-way; nothing is written then.
    co_await road.click(preview, "Print");
    co_await answerPrintDialog(road, pdf, true);
    road.check(!QFileInfo::exists(pdf), "no PDF after a cancelled print");
    co_await road.click(preview, "Print");
    co_await answerPrintDialog(road, pdf, false);
    co_await road.until("the PDF file", pdfWritten);
    co_await road.click(preview, "ToolButton3");
    co_await answerFileDialog(road, document, true);
    road.check(!QFileInfo::exists(document), "no document after a cancelled save");
    co_await saveCardDocument(road, preview, document);
    road.shot("card-saved");
    co_await closeCard(road, preview);
    co_await closeSummary(road, estimation, summary);
}

} // namespace

// Only builds the path beside the executable and does not create the folder. The application
// object must exist by then.
QString roadFolder()
{
    return QCoreApplication::applicationDirPath() + "/road";
}

// The confirmation is answered before the file is waited for. The path is held by reference across
// the awaits, so the caller's string must live until this task ends; the closure is a named local
// for the reason given in cardPrintedAndSaved.
RoadTask saveCardDocument(RoadDriver& road, QWidget* preview, const QString& path)
{
    co_await road.click(preview, "ToolButton3");
    co_await answerFileDialog(road, path, false);
    co_await road.answer("Zapisano dokument w pliku", "OK");
    const std::function<bool()> saved = written(path);
    co_await road.until("the document", saved);
}

// Closing the preview brings back the wizard, which openCard did not hand out, so it is looked up
// again here. The summary stays open for closeSummary.
RoadTask closeCard(RoadDriver& road, QWidget* preview)
{
    co_await road.click(preview, "Exit");
    co_await road.closed("TQuickReportViewer");
    QWidget* wizard = RoadDriver::visibleWindow("TViewPracownik");
    road.check(wizard != nullptr, "the card wizard after the preview");
    co_await road.click(wizard, "BZamknij");
    co_await road.closed("TViewPracownik");
}

// The second step opens the estimation and summary anew, so it takes no window over from the
// first.
void addCardSteps(RoadDriver& road)
{
    road.add("the profile's risk estimation and summary", estimationAndSummary);
    road.add("the workstation card previewed, printed and saved", cardPrintedAndSaved);
}
