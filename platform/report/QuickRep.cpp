/*
 * Lays a report's bands out onto pages of drawing primitives. TQuickRep holds the bands and
 * settings; its Prepare builds one ReportLayout, whose run asks for records and sends bands
 * through printChain. That lets each band's before-print event decide, then works out whether the
 * band fits, needs a new page or must be sliced, and draws it on the last page. Opening a page
 * closes the one before, so headers and footers print from within the placing of ordinary bands.
 * The methods share m_y in page dots, while band heights are in layout pixels and margins in the
 * report's Units.
 */
#include "platform/report/QuickRep.h"

#include "platform/report/BandSlicing.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"

#include <QPrinter>

#include <initializer_list>
#include <set>
#include <utility>

namespace {

// A need-data callback that never answers "no more" would otherwise lay out pages forever,
// or, behind bands of no height or bands their before-print skips, loop without a page at all.
constexpr int kMaxPages = 100000;
constexpr long kMaxSteps = 5000000;

} // namespace

// Walks the bands in print order for one Prepare, placing them on pages.
class ReportLayout {
public:
    // The unit factor and page size are copied here and stay fixed for the whole run, while
    // margins are read from the report each time they are needed.
    ReportLayout(TQuickRep& report, ReportPages& out)
        : m_report(report), m_out(out), m_perUnit(dotsPerUnit(report.Units)), m_pageSize(report.PageSizeDots())
    {
    }

    void run();

private:
    std::vector<TQRBand*> bandsOfType(TQRBandType type) const;
    std::vector<TQRSubDetail*> subDetailsOf(const TQRSubDetail* master) const;
    std::vector<TQRBand*> chain(TQRBand* first) const;

    void countStep();
    void printRecord();
    void printSubDetail(TQRSubDetail* subDetail);
    void printChain(TQRBand* first);
    void printChainFixed(TQRBand* first);
    bool askBand(TQRBand* band);
    void place(TQRBand* band, int height);
    void placeSliced(TQRBand* band, int height);
    double freshPageRoom() const;
    int enabledChainHeight(std::initializer_list<TQRBandType> types) const;
    void printColumnHeaders();

    void ensurePage();
    void newPage();
    void finishPage(bool last);
    double contentBottom() const;
    double footerReserve() const;

    TQuickRep& m_report;
    ReportPages& m_out;
    const double m_perUnit;
    const QSizeF m_pageSize;
    // Draws on the last page in m_out and is null until the first page opens. It refers to an
    // element of a vector, so it has to be replaced as soon as a page is added.
    std::unique_ptr<ReportCanvas> m_canvas;
    double m_y = 0;
    // True until a body band has gone onto the page; headers do not clear it. It keeps printChain
    // from opening page after page for a band that fits on none.
    bool m_atTop = true;
    // Until this is set, new pages get no column headers, because those come below the title.
    bool m_titleDone = false;
    // Page whose column headers are done; 0 matches no page, since numbering starts at 1.
    int m_columnHeaderPage = 0;
    long m_steps = 0; // bands placed and rows answered
};

std::vector<TQRBand*> ReportLayout::bandsOfType(TQRBandType type) const
{
    std::vector<TQRBand*> result;
    for (TQRBand* band : m_report.Bands()) {
        if (band->BandType() == type)
            result.push_back(band);
    }
    return result;
}

std::vector<TQRSubDetail*> ReportLayout::subDetailsOf(const TQRSubDetail* master) const
{
    std::vector<TQRSubDetail*> result;
    for (TQRBand* band : m_report.Bands()) {
        auto* subDetail = dynamic_cast<TQRSubDetail*>(band);
        if (subDetail && subDetail->Master() == master)
            result.push_back(subDetail);
    }
    return result;
}

// A band and the child bands linked behind it; a chain linked into a loop stops where it repeats.
std::vector<TQRBand*> ReportLayout::chain(TQRBand* first) const
{
    std::vector<TQRBand*> result;
    std::set<TQRBand*> seen;
    for (TQRBand* band = first; band && seen.insert(band).second; band = band->ChildBand())
        result.push_back(band);
    return result;
}

void ReportLayout::run()
{
    for (TQRBand* band : m_report.Bands()) {
        for (TQRPrintable* printable : band->Printables())
            printable->Prepare();
    }
    bool anyRecord = false;
    auto title = [this] {
        ensurePage();
        for (TQRBand* band : bandsOfType(rbTitle))
            printChain(band);
        m_titleDone = true;
        printColumnHeaders();
    };
    // With PrintIfEmpty the title goes out before the first record is asked for. Otherwise it
    // waits for that record, so a report without one makes no page.
    if (m_report.PrintIfEmpty)
        title();
    for (;;) {
        // Without a callback this is true on the first pass and false on the second, which gives
        // the single record.
        bool moreData = !anyRecord;
        if (m_report.OnNeedData) {
            moreData = false;
            m_report.OnNeedData(&m_report, moreData);
        }
        if (!moreData)
            break;
        countStep();
        if (!m_titleDone)
            title();
        anyRecord = true;
        printRecord();
    }
    if (!m_titleDone)
        return;
    for (TQRBand* band : bandsOfType(rbSummary))
        printChain(band);
    finishPage(true);
}

void ReportLayout::printRecord()
{
    for (TQRBand* band : bandsOfType(rbDetail))
        printChain(band);
    for (TQRSubDetail* subDetail : subDetailsOf(nullptr))
        printSubDetail(subDetail);
}

// Prints the rows of one sub-detail and, by recursion, the nested sub-details after each row. The
// header waits until a first row is confirmed. With no rows, PrintIfEmpty chooses between header
// and footer alone and nothing.
void ReportLayout::printSubDetail(TQRSubDetail* subDetail)
{
    if (!subDetail->Enabled)
        return;
    int rows = 0;
    for (;;) {
        // Starts false, so a NeedData that leaves it untouched ends the loop.
        bool moreData = false;
        subDetail->NeedData(moreData);
        if (!moreData)
            break;
        countStep();
        if (rows == 0 && subDetail->HeaderBand)
            printChain(subDetail->HeaderBand);
        ++rows;
        printChain(subDetail);
        for (TQRSubDetail* nested : subDetailsOf(subDetail))
            printSubDetail(nested);
    }
    if (rows == 0 && !subDetail->PrintIfEmpty)
        return;
    if (rows == 0 && subDetail->HeaderBand)
        printChain(subDetail->HeaderBand);
    if (subDetail->FooterBand)
        printChain(subDetail->FooterBand);
}

// Prints a band and its child chain in the page body. The before-print event runs ahead of all
// measuring, so the height, link and page-break settings it leaves are the ones used.
void ReportLayout::printChain(TQRBand* first)
{
    for (TQRBand* band : chain(first)) {
        if (!askBand(band))
            continue;
        const int height = band->PrintedHeight();
        // The linked band only adds to the room asked for and is not printed here. With 500 dots
        // left, a band of 40 pixels (250 dots) linked to one of 60 (375 dots) needs 625 and moves
        // to the next page.
        const double linked = band->LinkBand && band->LinkBand->Enabled ? band->LinkBand->Height : 0;
        if (band->ForceNewPage && !m_atTop)
            newPage();
        const double tall = ReportCanvas::FromPixels(height);
        // Slicing is for a band that overflows here and would overflow a fresh page too. If
        // margins, headers and footers leave a fresh page no room, there is no space for slices
        // and the band is placed whole.
        if (m_y + tall > contentBottom() && tall > freshPageRoom() && freshPageRoom() > 0) {
            placeSliced(band, height);
        } else {
            if (m_y + ReportCanvas::FromPixels(height + linked) > contentBottom() && !m_atTop)
                newPage();
            place(band, height);
        }
        m_atTop = false;
        band->DoAfterPrint(true);
    }
}

// Page headers, column headers and footers stand where the page puts them and never break.
void ReportLayout::printChainFixed(TQRBand* first)
{
    // There is no overflow check here because newPage and finishPage call this; breaking the page
    // from it would recurse.
    for (TQRBand* band : chain(first)) {
        if (!askBand(band))
            continue;
        place(band, band->PrintedHeight());
        band->DoAfterPrint(true);
    }
}

// A disabled band is passed over without events, while one refused by its before-print event still
// gets its after-print event, with false. The page is opened first, so the event sees the right
// page number.
bool ReportLayout::askBand(TQRBand* band)
{
    if (!band->Enabled)
        return false;
    ensurePage();
    bool printBand = true;
    band->DoBeforePrint(printBand);
    if (!printBand)
        band->DoAfterPrint(false);
    return printBand;
}

// Step 5000000 still passes and the next one throws, upon which Prepare brings the previous pages
// back.
void ReportLayout::countStep()
{
    if (++m_steps > kMaxSteps)
        throw Exception(
            QStringLiteral("Raport \"%1\" przekroczył %2 wydrukowanych sekcji; przerwano przygotowanie wydruku")
                .arg(m_report.ReportTitle)
                .arg(kMaxSteps));
}

// Print takes its position in report units, hence the division of m_y. Callers have already
// settled the page; the bottom is not checked here.
void ReportLayout::place(TQRBand* band, int height)
{
    countStep();
    band->Print(*m_canvas, m_report.Page.LeftMargin, m_y / m_perUnit);
    m_y += ReportCanvas::FromPixels(height);
}

// A band taller than a whole page runs on from where it starts over as many pages as it needs,
// each page showing the next slice, cut between text lines so no line is split.
void ReportLayout::placeSliced(TQRBand* band, int height)
{
    // The band is printed once, in full, onto a scratch page, and the slices are copied from
    // there.
    ReportPage whole;
    ReportCanvas canvas(whole, m_report.Units);
    band->Print(canvas, m_report.Page.LeftMargin, m_y / m_perUnit);
    const auto spans = textLineSpans(whole);
    const double bandBottom = m_y + ReportCanvas::FromPixels(height);
    double sliceTop = m_y;
    // Added to a scratch position, shift gives the position on the current page. Say content ends
    // at 6000 and the band runs from 5000 to 17000. If the first cut falls at 5950 and the next
    // page's content starts at 400, shift is -5550 and that page reaches scratch position 11550. A
    // cut there makes shift -11150, the third page reaches 17150, the rest fits, and m_y ends at
    // 5850.
    double shift = 0;
    for (;;) {
        const double wanted = contentBottom() - shift;
        if (wanted >= bandBottom) {
            copySlice(whole, m_canvas->Page(), sliceTop, bandBottom, shift, m_pageSize.width());
            m_y = bandBottom + shift;
            return;
        }
        const double cut = cutBetweenLines(spans, wanted, sliceTop);
        copySlice(whole, m_canvas->Page(), sliceTop, cut, shift, m_pageSize.width());
        // Has to come before shift is worked out, as it moves m_y below the new page's headers and
        // points m_canvas at that page.
        newPage();
        shift = m_y - cut;
        sliceTop = cut;
    }
}

// Room below the page header and column headers of a page still to come.
double ReportLayout::freshPageRoom() const
{
    const int headers = enabledChainHeight({rbPageHeader, rbColumnHeader});
    return contentBottom() - m_report.Page.TopMargin * m_perUnit - ReportCanvas::FromPixels(headers);
}

// Layout pixels the enabled bands in the chains of these types take on every page.
int ReportLayout::enabledChainHeight(std::initializer_list<TQRBandType> types) const
{
    // Uses the set Height, since no band event is asked here; a footer that its event skips still
    // keeps its space.
    int height = 0;
    for (TQRBandType type : types) {
        for (TQRBand* first : bandsOfType(type)) {
            for (TQRBand* band : chain(first))
                height += band->Enabled ? band->Height : 0;
        }
    }
    return height;
}

void ReportLayout::printColumnHeaders()
{
    // Both newPage and the title step call this, and the page number check keeps the headers to
    // one printing per page.
    if (m_columnHeaderPage == m_report.m_pageNumber)
        return;
    m_columnHeaderPage = m_report.m_pageNumber;
    for (TQRBand* band : bandsOfType(rbColumnHeader))
        printChainFixed(band);
}

void ReportLayout::ensurePage()
{
    if (!m_canvas)
        newPage();
}

// The old page must be finished before emplace_back, which may move the pages and leave the old
// canvas with a dangling reference. The new canvas must be in place before the header bands print,
// or ensurePage in askBand would open yet another page.
void ReportLayout::newPage()
{
    if (m_canvas)
        finishPage(false);
    if (m_report.m_pageNumber >= kMaxPages)
        throw Exception(QStringLiteral("Raport \"%1\" przekroczył %2 stron; przerwano przygotowanie wydruku")
                            .arg(m_report.ReportTitle)
                            .arg(kMaxPages));
    ReportPage& page = m_out.pages.emplace_back();
    m_canvas = std::make_unique<ReportCanvas>(page, m_report.Units);
    ++m_report.m_pageNumber;
    m_y = m_report.Page.TopMargin * m_perUnit;
    if (m_report.OnStartPage)
        m_report.OnStartPage(&m_report);
    if (m_report.m_pageNumber > 1 || m_report.Options.FirstPageHeader) {
        for (TQRBand* band : bandsOfType(rbPageHeader))
            printChainFixed(band);
    }
    if (m_titleDone)
        printColumnHeaders();
    m_atTop = true;
}

void ReportLayout::finishPage(bool last)
{
    if (!m_canvas)
        return;
    if (m_report.OnEndPage)
        m_report.OnEndPage(&m_report);
    if (!last || m_report.Options.LastPageFooter) {
        // The footer's height is already left free below this position, so the footers go into the
        // reserved space wherever the body stopped.
        m_y = contentBottom();
        for (TQRBand* band : bandsOfType(rbPageFooter))
            printChainFixed(band);
    }
}

// Lowest position for body bands. The footer's space stays reserved even on a last page whose
// footer is switched off.
double ReportLayout::contentBottom() const
{
    return m_pageSize.height() - m_report.Page.BottomMargin * m_perUnit - footerReserve();
}

double ReportLayout::footerReserve() const
{
    return ReportCanvas::FromPixels(enabledChainHeight({rbPageFooter}));
}

TQuickRep::TQuickRep() : Font(mappedFont(QStringLiteral("Arial"), 10))
{
}

TQuickRep::~TQuickRep()
{
    // The report owns its bands. The loop relies on each deleted band taking itself out of
    // m_bands, and reads the vector afresh every time round.
    while (!m_bands.empty())
        delete m_bands.back();
}

void TQuickRep::addBand(TQRBand* band)
{
    m_bands.push_back(band);
}

// Nothing keeps pointing at a band that is gone.
void TQuickRep::removeBand(TQRBand* band)
{
    // Erased first so the loop does not visit it. After that band is only compared by address, not
    // dereferenced.
    std::erase(m_bands, band);
    for (TQRBand* other : m_bands) {
        if (other->LinkBand == band)
            other->LinkBand = nullptr;
        if (auto* child = dynamic_cast<TQRChildBand*>(other); child && child->ParentBand() == band)
            child->SetParentBand(nullptr);
        if (auto* subDetail = dynamic_cast<TQRSubDetail*>(other)) {
            if (subDetail->HeaderBand == band)
                subDetail->HeaderBand = nullptr;
            if (subDetail->FooterBand == band)
                subDetail->FooterBand = nullptr;
            if (subDetail->Master() == band)
                subDetail->SetMaster(nullptr);
        }
    }
}

QSizeF TQuickRep::PageSizeDots() const
{
    // Millimetres to dots: A4 is 210 by 297 mm, about 4961 by 7016 dots, and landscape swaps the
    // two.
    const QSizeF portrait = QPageSize(Page.PaperSize).size(QPageSize::Millimeter) / 25.4 * kPageDotsPerInch;
    return Page.Orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

int TQuickRep::BandWidth() const
{
    // For portrait A4 with 15 mm margins, about 4252 dots remain, which is 680.3 layout pixels,
    // cut to 680.
    const double margins = (Page.LeftMargin + Page.RightMargin) * dotsPerUnit(Units);
    return int(ReportCanvas::ToPixels(PageSizeDots().width() - margins));
}

// Pages go straight into the printer, so events see the count of pages laid out so far; a
// prepare that fails part-way leaves the pages of the last one, never a truncated report.
void TQuickRep::Prepare()
{
    // Size and title are taken before any event runs, so changes that events make to them show
    // only in the next Prepare.
    ReportPages previous = std::exchange(m_printer.m_pages, ReportPages{PageSizeDots(), ReportTitle, {}});
    const int previousPageNumber = std::exchange(m_pageNumber, 0);
    try {
        ReportLayout(*this, m_printer.m_pages).run();
    } catch (...) {
        m_printer.m_pages = std::move(previous);
        m_pageNumber = previousPageNumber;
        emit m_printer.PagesReady(m_printer.PageCount());
        throw;
    }
    emit m_printer.PagesReady(m_printer.PageCount());
}

// The page set-up is applied again on each call until a set-up dialog is accepted; from then on,
// changes to Page no longer reach these settings.
QPrinter& TQuickRep::PrinterSettings()
{
    if (!m_printerSettings)
        m_printerSettings = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Until the user chooses otherwise, the paper follows the report's page set-up.
    if (!m_userPrinterSetup) {
        ReportPages shape;
        shape.pageSize = PageSizeDots();
        shape.title = ReportTitle;
        applyPageSetup(*m_printerSettings, shape);
    }
    return *m_printerSettings;
}

bool TQuickRep::PrinterSetup(QWidget* parent)
{
    if (!runPrinterSetupDialog(parent, PrinterSettings(), m_printer.PageCount()))
        return false;
    m_userPrinterSetup = true;
    return true;
}

bool TQuickRep::Print(QWidget* parent)
{
    // Pages already prepared are printed as they are; later changes to the bands need a new
    // Prepare.
    if (m_printer.PageCount() == 0)
        Prepare();
    return m_printer.PrintWithDialog(parent, PrinterSettings());
}
