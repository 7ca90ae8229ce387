/*
 * Prints the register from a copy of its on-screen grid. The constructor lays out the bands and
 * labels, then fills in the options, copies the grid and trims it to the printed columns; the
 * preview and the Word export both use that one table. PrintNonconformityRegister drives it all,
 * and it has to prepare the report before it can set the page total.
 */
#include "registers/RaportNiezgoda.h"

#include "components/DrawGridPro.h"
#include "components/QRGridEx.h"
#include "components/QRMakeWord.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "registers/RaportUniversal.h"
#include "reports/Reportviewer.h"
#include "reports/ViewChoiceDate.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString Title = QStringLiteral("Rejestr niezgodności i działań korygujących");

} // namespace

void KeepPrintedColumns(TQRGridEx& table)
{
    const int widths[] = {70, 310, 80, 310, 70, 90, 80};
    for (int index = 0; index < table.RowCount(); ++index) {
        TQRRowItem* row = table.RowAt(index);
        if (!row)
            continue;
        // Deleting from the right keeps the lower indexes valid. Of items 0 to 13 the first call
        // drops 12, the next 7 to 10, then 5 and 3, which leaves 0, 1, 2, 4, 6, 11 and 13. In
        // another order the same numbers would hit other columns.
        row->DeleteItems(12, 1);
        row->DeleteItems(7, 4);
        row->DeleteItems(5, 1);
        row->DeleteItems(3, 1);
        // The bound protects both sides: a shorter row is not read past its end, and a longer one
        // does not run past the seven widths.
        for (int item = 0; item < std::min(row->ItemCount(), 7); ++item) {
            row->Items[std::size_t(item)]->Width = widths[item];
            // These are the two columns 310 wide, items 1 and 4 before the deletions.
            if (item == 1 || item == 3)
                if (TQRInCell* piece = table.GetQRInCell(index, item, 0, 0))
                    piece->WordWrap = false;
        }
    }
}

TRaport_Niezgoda::TRaport_Niezgoda(QWidget* owner, TDrawGridPro* grid) : QObject(owner), Grid(grid)
{
    // Goes first, because FormCreate writes into the labels and the table created here.
    buildReport();
    FormCreate(owner);
}

TRaport_Niezgoda::~TRaport_Niezgoda() = default;

void TRaport_Niezgoda::buildReport()
{
    QuickRep1 = std::make_unique<TQuickRep>();
    QuickRep1->Font = mappedFont(QStringLiteral("Arial"), 10);
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    QuickRep1->Page.Orientation = QPageLayout::Landscape;
    QuickRep1->ReportTitle = Title;
    PageHeaderBand1 = new TQRBand(QuickRep1.get(), rbPageHeader);
    PageHeaderBand1->Height = 58;
    QRData = AddListLabel(PageHeaderBand1, 850, 16, 158, 17, 10, QStringLiteral("Data wydruku : yyyy-mm-dd"));
    QRData->WordWrap = true;
    QRGridNiezgoda = AddListTable(QuickRep1.get());
    GroupHeaderBand1 = new TQRBand(QuickRep1.get(), rbGroupHeader);
    GroupHeaderBand1->Height = 86;
    QRGridNiezgoda->HeaderBand = GroupHeaderBand1;
    QRLabel2 = AddListLabel(GroupHeaderBand1, 296, 2, 449, 25, 16, Title);
    QRLabel2->Font.setBold(true);
    QRLabel2->WordWrap = true;
    QRLabel28 = AddListLabel(GroupHeaderBand1, 8, 52, 120, 17, 10, QStringLiteral("Metoda szacowania:"));
    QRLabel28->AutoSize = true;
    QRMetoda = AddListLabel(GroupHeaderBand1, 137, 52, 120, 17, 10, QString());
    QRMetoda->Font.setBold(true);
    QRMetoda->AutoSize = true;
    PageFooterBand1 = AddListFooter(QuickRep1.get(), QRLabel1, QRPageCount, QRWersja);
    // The same handler runs before and after the table prints, so the page counter is refreshed at
    // both ends.
    QRGridNiezgoda->BeforePrint = [this](TQRBand*, bool&) { QRGridNiezgodaAfterPrint(); };
    QRGridNiezgoda->AfterPrint = [this](TQRBand*, bool) { QRGridNiezgodaAfterPrint(); };
}

void TRaport_Niezgoda::FormCreate(QWidget* owner)
{
    Wersja = PrintVersionText(RiskStore ? RiskStore->ProgramNumber : 6100);
    QRWersja->Caption = Wersja;
    // Null both without a store and with a store that has no options. The method is then unknown,
    // so its label and value are switched off together.
    if (const TOptions* options = RiskStore ? RiskStore->Options : nullptr) {
        ApplyPrintDate(QRData, owner, *options);
        QRWersja->Enabled = options->QRFooter;
        QRMetoda->Caption = options->Method == 1 ? QStringLiteral("PN-N-18002") : QStringLiteral("Risk Score");
    } else {
        QRLabel28->Enabled = false;
        QRMetoda->Enabled = false;
    }
    if (Grid) {
        *QRGridNiezgoda = *Grid;
        // Needs the grid's full set of columns, so it follows the copy directly; PrepareData comes
        // after it to work on the trimmed table.
        KeepPrintedColumns(*QRGridNiezgoda);
    }
    QRGridNiezgoda->PrepareData();
}

void TRaport_Niezgoda::QRGridNiezgodaAfterPrint()
{
    const int page = QuickRep1->PageNumber();
    // The total never falls behind the current page. With PageTotal 2, page 3 shows as 3/3; once
    // the total is set to 5, it shows as 3/5.
    PageTotal = std::max(PageTotal, page);
    QRPageCount->Caption = QStringLiteral("%1/%2").arg(page).arg(PageTotal);
}

int TRaport_Niezgoda::ExportWord(const QString& path)
{
    return ExportListDocument(QRGridNiezgoda, QRData, QRWersja, path, [this](TQRMakeWord& exporter) {
        // The texts are added in reading order. The method's label ends in two spaces and no line
        // break, so the method follows it on the same line.
        exporter.AddText(QRLabel2->Caption + QStringLiteral("\n\n"), 2, TQRTextFont::of(*QRLabel2), Qt::white);
        exporter.AddText(QRLabel28->Caption + QStringLiteral("  "), 0, TQRTextFont::of(*QRLabel28), Qt::white);
        exporter.AddText(QRMetoda->Caption + QStringLiteral("\n\n"), 0, TQRTextFont::of(*QRMetoda), Qt::white);
        // A table that is not ready is left out, and the document then has just the title and
        // method here.
        if (QRGridNiezgoda->GetReady()) {
            exporter.ExportGrid(QRGridNiezgoda);
            exporter.AddText(QStringLiteral("\n\n"), 0, std::nullopt, Qt::white);
        }
    });
}

void PrintNonconformityRegister(QWidget* window, TDrawGridPro* grid)
{
    HourglassCursor hourglass;
    if (!SystemHasPrinter()) {
        // The normal cursor returns before the message box waits for the user; the same is done
        // before the preview and in the error branch.
        hourglass.restore();
        messageBox(QStringLiteral("Brak drukarki w systemie !!!"), QStringLiteral("Błąd Drukarki"), MsgButtons::Ok,
                   MsgIcon::Error, window);
        return;
    }
    // Declared outside the try so the handler can reach it. A QPointer turns null when its object
    // is deleted, so a viewer that is already gone is not closed again.
    QPointer<TQuickReportViewer> viewer;
    try {
        auto form = std::make_unique<TRaport_Niezgoda>(window, grid);
        form->QuickRep1->Prepare();
        // The page count is known only after Prepare, so pages drawn from here on show the full
        // total.
        form->PageTotal = form->QuickRep1->PageCount();
        hourglass.restore();
        viewer = new TQuickReportViewer(window, true);
        // The callback holds a bare pointer to form, which lives to the end of this block, so it
        // may be called only until then.
        viewer->OnExportWord = [raw = form.get()](const QString& path) { return raw->ExportWord(path); };
        viewer->setWindowTitle(Title);
        viewer->Preview(form->QuickRep1.get());
    } catch (...) {
        hourglass.restore();
        if (viewer)
            viewer->close();
        messageBox(QStringLiteral("Drukarka nie odpowiada !!!"), QStringLiteral("Błąd Drukarki ..."), MsgButtons::Ok,
                   MsgIcon::Error, window);
    }
}
