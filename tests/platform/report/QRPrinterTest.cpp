/*
 * Takes a prepared sample report through the ways out of its printer: straight to a PDF file,
 * through a QPrinter and through the print dialogs. Files are written to a temporary folder and
 * judged by the number of pages found in them. Dialogs are modal and would block the test, so a
 * timer is set up beforehand to read and cancel them.
 */
#include "platform/report/QRPrinter.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/SampleReport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Counts page objects in the raw bytes. The trailing [^s] keeps the /Pages tree node out of the
// count. A file that cannot be opened or lacks the PDF header gives -1, which matches no real page
// count.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray content = file.readAll();
    if (!content.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(content).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

class QRPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        ASSERT_TRUE(folder.isValid());
        report = sampleReport(120);
        report->Prepare();
        // The range test prints pages 2 to 3, so they have to exist.
        ASSERT_GE(report->PageCount(), 3);
    }

    QTemporaryDir folder;
    std::unique_ptr<TQuickRep> report;
};

TEST_F(QRPrinterTest, PdfHoldsEveryPreparedPage)
{
    const QString path = folder.filePath("raport.pdf");
    report->QRPrinter()->WritePdf(path);
    EXPECT_EQ(pdfPageCount(path), report->PageCount());
}

TEST_F(QRPrinterTest, PdfIntoAMissingFolderIsReported)
{
    // The subfolder is not created, so the file cannot be opened for writing.
    EXPECT_THROW(report->QRPrinter()->WritePdf(folder.filePath("brak/raport.pdf")), Exception);
}

TEST_F(QRPrinterTest, PrinterPrintsTheChosenRange)
{
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(printer, report->QRPrinter()->Pages());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("zakres.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    // Both ends belong to the range, so two pages are expected.
    printer.setFromTo(2, 3);
    report->QRPrinter()->Print(printer);
    EXPECT_EQ(pdfPageCount(folder.filePath("zakres.pdf")), 2);
}

TEST_F(QRPrinterTest, CopiesArePrintedWhereTheDriverCannotMakeThem)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("kopie.pdf"));
    // The printer states that it cannot multiply copies itself, which leaves the repeating to
    // Print: 2 copies of pages 1 to 2 make 4 pages.
    ASSERT_FALSE(printer.supportsMultipleCopies());
    printer.setCopyCount(2);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(1, 2);
    report->QRPrinter()->Print(printer);
    EXPECT_EQ(pdfPageCount(folder.filePath("kopie.pdf")), 4);
}

TEST_F(QRPrinterTest, PageSetupFollowsTheReportsPaperAndOrientation)
{
    report->Page.Orientation = QPageLayout::Landscape;
    // The page setup is read from the prepared pages, so the new orientation counts after another
    // Prepare.
    report->Prepare();
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(printer, report->QRPrinter()->Pages());
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The document name travels with the pages as well; applyPageSetup gets nothing else to take
    // it from.
    EXPECT_EQ(printer.docName(), "Zażółć gęślą jaźń");
}

// Closes the next modal dialog with Cancel and tells which class it was and, for the print
// dialog, which printers it offered.
void cancelNextDialog(QString& seen, QStringList* printers = nullptr)
{
    // Has to be called before the dialog opens: the dialog's own event loop then runs the timer,
    // which looks every 10 ms until a modal dialog is active. The lambda keeps a reference to seen
    // and the printers pointer, so both must outlive the dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, printers] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            const auto* buttons = dialog->findChild<QDialogButtonBox*>();
            const QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            // Joins class, title and the OK button's text; the last part is empty when there is no
            // such button.
            seen = QStringLiteral("%1 | %2 | %3")
                       .arg(dialog->metaObject()->className(), dialog->windowTitle(), ok ? ok->text() : QString());
            if (auto* list = dialog->findChild<QComboBox*>("printers"); list && printers) {
                for (int i = 0; i < list->count(); ++i)
                    printers->append(list->itemText(i));
            }
            dialog->reject();
            // Deleted later because the timer is still in the middle of emitting timeout.
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// Qt's dialog prints to a PDF file as well, so it opens on a desktop without printers too; the
// printer set-up offers the same printers as printing, but is confirmed with OK, as it prints nothing.
TEST_F(QRPrinterTest, PrintingAndPrinterSetupOpenThePrintDialogWithTheSamePrinters)
{
    QString seen;
    QStringList printing;
    cancelNextDialog(seen, &printing);
    // False tells that the dialog was cancelled.
    EXPECT_FALSE(report->QRPrinter()->PrintWithDialog(nullptr, report->PrinterSettings()));
    EXPECT_TRUE(seen.startsWith("QPrintDialog | ")) << seen.toStdString();
    EXPECT_FALSE(seen.endsWith(" | OK")) << seen.toStdString();
    seen.clear();
    QStringList setup;
    cancelNextDialog(seen, &setup);
    EXPECT_FALSE(report->PrinterSetup(nullptr));
    EXPECT_EQ(seen, "QPrintDialog | Ustawienia drukarki | OK");
    // Two empty lists would be equal as well, so the comparison below needs at least one printer.
    EXPECT_FALSE(printing.isEmpty());
    EXPECT_EQ(setup, printing);
}

TEST_F(QRPrinterTest, PagesAreCountedFromOne)
{
    const TQRPrinter& printer = *report->QRPrinter();
    // Numbers outside 1 to PageCount give a null pointer instead of failing.
    EXPECT_EQ(printer.Page(0), nullptr);
    EXPECT_NE(printer.Page(1), nullptr);
    EXPECT_NE(printer.Page(printer.PageCount()), nullptr);
    EXPECT_EQ(printer.Page(printer.PageCount() + 1), nullptr);
}

} // namespace
