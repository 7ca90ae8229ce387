/*
 * Holds a set of prepared pages and sends it to a printer, a PDF or a page file. SetPages and Load
 * replace the set and announce it with PagesReady. Printing and PDF output both draw through
 * renderPage and differ in scale: a print is fitted to the paper, a PDF keeps the page's own size.
 * The dialog functions only change the QPrinter settings, and PrintWithDialog prints with them
 * once they are accepted. An output that cannot be started or completed ends in an Exception.
 */
#include "platform/report/QRPrinter.h"

#include "platform/report/PageFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/system/Exception.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>

#include <algorithm>

namespace {

QPageLayout pageLayoutOf(const ReportPages& pages)
{
    const double mmPerDot = 25.4 / kPageDotsPerInch;
    const QSizeF sizeMm = pages.pageSize * mmPerDot;
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    // QPageSize expects portrait measures with the orientation kept apart, so a page of 297 x 210
    // mm goes in as 210 x 297 with Landscape. Fuzzy matching still recognises a standard paper
    // when the conversion from dots is slightly off.
    const QPageSize pageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

bool PrinterAvailable()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void TQRPrinter::SetPages(ReportPages pages)
{
    m_pages = std::move(pages);
    // Emitted after the new pages are in place, so slots can read them at once.
    emit PagesReady(PageCount());
}

const ReportPage* TQRPrinter::Page(int pageNumber) const
{
    if (pageNumber < 1 || pageNumber > PageCount())
        return nullptr;
    // The pointer leads into m_pages and must not be kept across SetPages or Load.
    return &m_pages.pages[std::size_t(pageNumber - 1)];
}

void applyPageSetup(QPrinter& printer, const ReportPages& pages)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(pages));
    printer.setDocName(pages.title);
}

void TQRPrinter::Print(QPrinter& printer) const
{
    int first = 1;
    int last = PageCount();
    // A first page of 0 means no range was given. Of 5 pages, a range of 4 to 9 prints 4 and 5,
    // and a range of 7 to 8 leaves first above last and returns before a job is started. A last
    // page below the first prints the first alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, std::max(printer.toPage(), first));
    }
    if (first > last)
        return;
    // The scale below is taken from the whole paper, so the origin must be the paper's corner and
    // not that of the printable area.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Nie można rozpocząć wydruku na drukarce %1").arg(printer.printerName()));
    const double scale = fitScale(m_pages.pageSize, printer.paperRect(QPrinter::DevicePixel).size());
    // Drivers that cannot make copies themselves get the pages once per copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    bool firstSheet = true;
    // Each turn runs through the whole range: two copies of pages 1 to 3 come out as 1, 2, 3, 1,
    // 2, 3.
    for (int copy = 0; copy < copies; ++copy) {
        for (int number = first; number <= last; ++number) {
            // begin() has already opened the first sheet. Every later page needs a new one, also
            // the first page of a further copy, which would otherwise land on the last sheet of
            // the copy before.
            if (!firstSheet && !printer.newPage())
                throw Exception(QStringLiteral("Drukarka %1 przerwała wydruk na stronie %2")
                                    .arg(printer.printerName())
                                    .arg(number));
            firstSheet = false;
            renderPage(painter, *Page(number), scale);
        }
    }
    painter.end();
}

namespace {

// An empty setupTitle leaves the dialog's own caption and button; a given one turns it into the
// set-up dialog.
bool runDialog(QWidget* parent, QPrinter& settings, int pageCount, const QString& setupTitle)
{
    QPrintDialog dialog(&settings, parent);
    // Options are added to the defaults: without "print to file" the dialog lists no PDF output.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, std::max(1, pageCount));
    if (!setupTitle.isEmpty()) {
        // The set-up only keeps the choice: a button saying "Wydrukuj" would promise a print.
        dialog.setWindowTitle(setupTitle);
        // Where the dialog has no such button box or button, it keeps its wording.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
    }
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool runPrintDialog(QWidget* parent, QPrinter& settings, int pageCount)
{
    return runDialog(parent, settings, pageCount, QString());
}

bool runPrinterSetupDialog(QWidget* parent, QPrinter& settings, int pageCount)
{
    return runDialog(parent, settings, pageCount, QStringLiteral("Ustawienia drukarki"));
}

bool TQRPrinter::PrintWithDialog(QWidget* parent, QPrinter& settings) const
{
    if (!runPrintDialog(parent, settings, PageCount()))
        return false;
    Print(settings);
    return true;
}

void TQRPrinter::WritePdf(const QString& path) const
{
    // QSaveFile collects the output apart from the target, so leaving by an exception before
    // commit() keeps an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Nie można zapisać pliku PDF %1: %2").arg(path, file.errorString()));
    {
        // Writer and painter live in this inner block so that both are finished, and the end of
        // the PDF is in the file, before commit() is reached.
        QPdfWriter writer(&file);
        writer.setResolution(int(kPageDotsPerInch));
        writer.setTitle(m_pages.title);
        writer.setPageLayout(pageLayoutOf(m_pages));
        QPainter painter(&writer);
        for (std::size_t i = 0; i < m_pages.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            // The ratio is 1 unless the conversion to int above cut a fraction off the resolution;
            // then it keeps the page at its true size.
            renderPage(painter, m_pages.pages[i], writer.resolution() / kPageDotsPerInch);
        }
    }
    if (!file.commit())
        throw Exception(QStringLiteral("Nie można zapisać pliku PDF %1: %2").arg(path, file.errorString()));
}

void TQRPrinter::Save(const QString& path) const
{
    savePageFile(m_pages, path);
}

void TQRPrinter::Load(const QString& path)
{
    // The file is read completely before SetPages is entered, so an exception while loading
    // changes no page and emits no signal.
    SetPages(loadPageFile(path));
}
