#pragma once

#include <QScrollArea>

class TQRPrinter;

// The page view of the preview window: shows one page of a printer's prepared pages at a zoom
// in percent (100 = layout pixels as screen pixels), or fitted to the whole view or its width.
class TQRPreview : public QScrollArea {
    Q_OBJECT

public:
    explicit TQRPreview(QWidget* parent = nullptr);

    // Shows the printer's pages from page 1 and follows them when they are prepared or loaded
    // anew; none detaches, and so does the printer's destruction.
    void SetQRPrinter(const TQRPrinter* printer);
    const TQRPrinter* QRPrinter() const { return m_printer; }

    int PageCount() const;
    int PageNumber() const { return m_pageNumber; }
    void SetPageNumber(int pageNumber); // kept within 1 and the page count

    int Zoom() const { return m_zoom; }
    void SetZoom(int percent); // kept within 10 and 400
    void ZoomToFit();
    void ZoomToWidth();

    // The page's size on screen at the current zoom.
    QSize PageSizeOnScreen() const;

signals:
    void PageAvailable(int pageCount);
    void PageChanged(int pageNumber);
    void ZoomChanged(int percent);
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PreviewPage;
    QSizeF pageSizeAtFullZoom() const;
    void pagesReady(int pageCount);
    void updatePageWidget();

    const TQRPrinter* m_printer = nullptr;
    QMetaObject::Connection m_pagesReady;
    QMetaObject::Connection m_destroyed;
    int m_pageNumber = 1;
    int m_zoom = 100;
};
