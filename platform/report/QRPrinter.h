#pragma once

#include "platform/report/ReportPage.h"

#include <QObject>
#include <QString>

class QPrinter;
class QWidget;

// True when the system knows at least one printer; callers show "Brak drukarki w systemie!"
// when it does not.
bool PrinterAvailable();

// Prepared pages and what can be done with them: count, print, write to PDF, save to and load
// from a page file. A report fills its own; the preview window keeps one for loaded files.
class TQRPrinter : public QObject {
    Q_OBJECT

public:
    int PageCount() const { return int(m_pages.pages.size()); }
    const ReportPages& Pages() const { return m_pages; }
    void SetPages(ReportPages pages);
    const ReportPage* Page(int pageNumber) const; // 1-based; none outside the range

    // Prints the pages that printer's range selects, each scaled to fit the paper.
    void Print(QPrinter& printer) const;
    // Asks for printer, copies, range and orientation in the system's print dialog, starting
    // from settings, and prints; false when the user cancels. The dialog opens without any
    // printer too: it can print to a PDF file.
    bool PrintWithDialog(QWidget* parent, QPrinter& settings) const;
    // Writes every page to a PDF file, replacing it only when the whole file was written.
    void WritePdf(const QString& path) const;

    void Save(const QString& path) const;
    // Replaces the pages by a page file's; on failure the pages stay as they were.
    void Load(const QString& path);

signals:
    // The pages were replaced: prepared anew, loaded or set.
    void PagesReady(int pageCount);

private:
    friend class TQuickRep;
    friend class ReportLayout;
    ReportPages m_pages;
};

// The system's print dialog over the settings, the same for printing and for the printer set-up:
// every printer and the PDF file, a range of the pages and collated copies. False on cancel.
bool runPrintDialog(QWidget* parent, QPrinter& settings, int pageCount);
// The same dialog for the printer set-up, captioned so and confirmed with OK: it prints nothing.
bool runPrinterSetupDialog(QWidget* parent, QPrinter& settings, int pageCount);

// The printer settings a report starts with: high resolution, its paper and orientation.
void applyPageSetup(QPrinter& printer, const ReportPages& pages);
