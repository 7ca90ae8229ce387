/*
 * Shows one page of a printer's pages in a scroll area. The inner sheet widget holds no state of
 * its own: at each repaint it reads printer, page number, zoom and size back from the TQRPreview.
 * Attaching a printer, new pages, a new zoom and a resize all pass through updatePageWidget, which
 * sizes the sheet and schedules the repaint, while a page change just repaints and scrolls to the
 * top. The printer is observed through two connections and is not owned here.
 */
#include "platform/report/QRPreview.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/QRPrinter.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;
constexpr int kPageMargin = 10;

} // namespace

// The white sheet inside the scroll area.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(TQRPreview* preview) : QWidget(preview), m_preview(preview) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        const TQRPrinter* printer = m_preview->QRPrinter();
        const ReportPage* page = printer ? printer->Page(m_preview->PageNumber()) : nullptr;
        if (!page)
            return;
        const QSize size = m_preview->PageSizeOnScreen();
        const QPoint corner((width() - size.width()) / 2, kPageMargin);
        // The shadow goes down first, so the sheet covers all of it but a strip of 3 pixels at the
        // right and bottom.
        painter.fillRect(QRect(corner + QPoint(3, 3), size), Qt::darkGray);
        painter.fillRect(QRect(corner, size), Qt::white);
        painter.translate(corner);
        painter.setClipRect(QRect(QPoint(0, 0), size));
        // Page content is in dots, so the zoom is also divided by the dots in a layout pixel: at
        // 100 one layout pixel covers one screen pixel.
        renderPage(painter, *page, m_preview->Zoom() / 100.0 / kDotsPerLayoutPixel);
    }

private:
    TQRPreview* m_preview;
};

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent)
{
    // The scroll area takes ownership of the sheet. It has to be set before updatePageWidget,
    // which uses widget() unchecked.
    setWidget(new PreviewPage(this));
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Mid);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    updatePageWidget();
}

void TQRPreview::SetQRPrinter(const TQRPrinter* printer)
{
    // The old connections go first, or a printer shown earlier would still drive this view. On the
    // first call the handles are empty and disconnecting them does nothing.
    disconnect(m_pagesReady);
    disconnect(m_destroyed);
    m_printer = printer;
    m_pageNumber = 1;
    if (m_printer) {
        m_pagesReady = connect(m_printer, &TQRPrinter::PagesReady, this, &TQRPreview::pagesReady);
        m_destroyed = connect(m_printer, &QObject::destroyed, this, [this] { SetQRPrinter(nullptr); });
    }
    updatePageWidget();
    emit PageChanged(m_pageNumber);
    if (m_printer)
        emit PageAvailable(PageCount());
}

void TQRPreview::pagesReady(int pageCount)
{
    updatePageWidget();
    // A new set can be shorter: from page 7 of a set that now has 3 the view moves to page 3, and
    // an empty set gives page 1. The repaint scheduled above comes later and already uses the
    // corrected number.
    if (m_pageNumber > std::max(1, pageCount)) {
        m_pageNumber = std::max(1, pageCount);
        emit PageChanged(m_pageNumber);
    }
    emit PageAvailable(pageCount);
}

int TQRPreview::PageCount() const
{
    return m_printer ? m_printer->PageCount() : 0;
}

void TQRPreview::SetPageNumber(int pageNumber)
{
    // The upper bound is at least 1 because std::clamp needs its bounds in order; with no pages
    // the number stays 1.
    const int clamped = std::clamp(pageNumber, 1, std::max(1, PageCount()));
    if (clamped == m_pageNumber)
        return;
    m_pageNumber = clamped;
    widget()->update();
    verticalScrollBar()->setValue(0);
    emit PageChanged(m_pageNumber);
}

void TQRPreview::SetZoom(int percent)
{
    const int clamped = std::clamp(percent, kMinZoom, kMaxZoom);
    if (clamped == m_zoom)
        return;
    m_zoom = clamped;
    updatePageWidget();
    emit ZoomChanged(m_zoom);
}

QSizeF TQRPreview::pageSizeAtFullZoom() const
{
    // Without a printer an A4 sheet, 210 by 297 mm, gives the size.
    if (!m_printer)
        return QSizeF(210.0 / 25.4 * kLayoutPixelsPerInch, 297.0 / 25.4 * kLayoutPixelsPerInch);
    return m_printer->Pages().pageSize / kDotsPerLayoutPixel;
}

void TQRPreview::ZoomToFit()
{
    const QSizeF page = pageSizeAtFullZoom();
    const QSize room = viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
    // The tighter direction decides: room of 600 x 800 for a page of 800 x 1000 gives 0.75 and
    // 0.8, so 75 percent. Rounding down keeps the page from outgrowing the view.
    SetZoom(int(std::floor(100 * std::min(room.width() / page.width(), room.height() / page.height()))));
}

void TQRPreview::ZoomToWidth()
{
    const QSizeF page = pageSizeAtFullZoom();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A visible scroll bar is already missing from the viewport's width. A hidden one is
    // subtracted here, since the new zoom may bring it up and narrow the view.
    const int room = viewport()->width() - 2 * kPageMargin - (verticalScrollBar()->isVisible() ? 0 : scrollBar);
    SetZoom(int(std::floor(100 * room / page.width())));
}

QSize TQRPreview::PageSizeOnScreen() const
{
    return (pageSizeAtFullZoom() * m_zoom / 100.0).toSize();
}

// Has to run after every change of printer, pages, zoom or view size, because the sheet is not
// resized by the scroll area.
void TQRPreview::updatePageWidget()
{
    const QSize size = PageSizeOnScreen();
    // The backdrop fills the view also where a fitted page leaves room.
    widget()->resize(std::max(size.width() + 2 * kPageMargin, viewport()->width()),
                     std::max(size.height() + 2 * kPageMargin, viewport()->height()));
    widget()->update();
}

void TQRPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updatePageWidget();
    emit Resized();
}
