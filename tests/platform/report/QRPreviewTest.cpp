/*
 * Runs the preview widget against a prepared sample report. Each test attaches the report's
 * printer, then changes page, zoom or the report itself and compares the preview's state, its
 * recorded signals or a grabbed image. The preview follows the printer it was given: preparing the
 * pages again reaches it without attaching again, and a destroyed printer leaves it empty.
 */
#include "platform/report/QRPreview.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/SampleReport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The report is declared before the preview, so the preview is destroyed first, while the printer
// it is attached to still exists.
class QRPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        report = sampleReport(120);
        report->Prepare();
        preview.resize(800, 600);
        preview.show();
        // Lets the shown window take its size before a test reads the viewport, on which the fit
        // modes depend.
        QApplication::processEvents();
        // Connected before a printer is attached, so the announcement made on attaching is
        // recorded too.
        QObject::connect(&preview, &TQRPreview::PageAvailable, [this](int count) { available.push_back(count); });
        QObject::connect(&preview, &TQRPreview::PageChanged, [this](int page) { shown.push_back(page); });
    }

    std::unique_ptr<TQuickRep> report;
    TQRPreview preview;
    std::vector<int> available;
    std::vector<int> shown;
};

TEST_F(QRPreviewTest, AttachedPagesAreAnnouncedAndShownFromPageOne)
{
    EXPECT_EQ(preview.PageCount(), 0);
    preview.SetQRPrinter(report->QRPrinter());
    EXPECT_EQ(available, std::vector<int>{report->PageCount()});
    EXPECT_EQ(preview.PageCount(), report->PageCount());
    EXPECT_EQ(preview.PageNumber(), 1);
}

TEST_F(QRPreviewTest, PageNumberStaysWithinThePages)
{
    preview.SetQRPrinter(report->QRPrinter());
    // Drops what attaching may have reported, leaving the changes asked for below.
    shown.clear();
    const int last = report->PageCount();
    // Requests are held to 1 up to the last page: 0 gives 1 and last + 5 gives last. The final
    // request asks for the page already shown and must not signal again, hence three entries in
    // shown for four requests.
    for (auto [asked, expected] : std::vector<std::pair<int, int>>{{2, 2}, {0, 1}, {last + 5, last}, {last, last}}) {
        SCOPED_TRACE(asked);
        preview.SetPageNumber(asked);
        EXPECT_EQ(preview.PageNumber(), expected);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1, last}));
}

TEST_F(QRPreviewTest, ZoomInPercentSizesThePage)
{
    preview.SetQRPrinter(report->QRPrinter());
    EXPECT_EQ(preview.Zoom(), 100);
    // A4 at 96 pixels per inch: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, rounded.
    EXPECT_EQ(preview.PageSizeOnScreen(), QSize(794, 1123));
    preview.SetZoom(50);
    // Halved from the unrounded size: 1122.5 / 2 = 561.3 gives 561, where half of 1123 would round
    // to 562.
    EXPECT_EQ(preview.PageSizeOnScreen(), QSize(397, 561));
    preview.SetZoom(5);
    // Zoom has a floor of 10 percent.
    EXPECT_EQ(preview.Zoom(), 10);
}

TEST_F(QRPreviewTest, FitModesFollowTheViewSize)
{
    preview.SetQRPrinter(report->QRPrinter());
    preview.ZoomToWidth();
    EXPECT_LE(preview.PageSizeOnScreen().width(), preview.viewport()->width());
    // The lower bound rules out a page that fits merely because it is far too small.
    EXPECT_GT(preview.PageSizeOnScreen().width(), preview.viewport()->width() - 60);
    preview.ZoomToFit();
    EXPECT_LE(preview.PageSizeOnScreen().height(), preview.viewport()->height());
    // A page 1123 pixels high at 100 percent needs 674 at 60, more than the 600 of the window.
    EXPECT_LT(preview.Zoom(), 60);
}

TEST_F(QRPreviewTest, ShownPageIsDrawn)
{
    preview.SetQRPrinter(report->QRPrinter());
    preview.SetZoom(50);
    const QImage image = preview.widget()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2) {
        // Every second pixel in both directions is enough to find print on the page.
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
}

} // namespace

namespace {

// Fitted pages leave room below them; the dark backdrop fills it to the view's bottom edge.
TEST_F(QRPreviewTest, BackdropCoversTheWholeViewInEveryFitMode)
{
    for (bool landscape : {false, true}) {
        report->Page.Orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        report->Prepare();
        // Attached again after each Prepare, on the same preview, so state left from the previous
        // orientation must not show.
        preview.SetQRPrinter(report->QRPrinter());
        for (bool fitWidth : {false, true}) {
            SCOPED_TRACE(testing::Message() << "landscape " << landscape << " width " << fitWidth);
            if (fitWidth)
                preview.ZoomToWidth();
            else
                preview.ZoomToFit();
            QApplication::processEvents();
            const QImage view = preview.viewport()->grab().toImage();
            const QColor backdrop = preview.palette().color(QPalette::Mid);
            const int pageBottom = preview.PageSizeOnScreen().height() + 10;
            for (int y : {pageBottom + 20, view.height() - 2}) {
                // A portrait page fitted to the width is taller than the view, so there is no
                // backdrop below it to probe.
                if (y >= view.height() || y <= pageBottom)
                    continue;
                SCOPED_TRACE(y);
                EXPECT_EQ(view.pixelColor(4, y).name(), backdrop.name());
                EXPECT_EQ(view.pixelColor(view.width() / 2, y).name(), backdrop.name());
            }
        }
    }
}

TEST_F(QRPreviewTest, PagesPreparedOrLoadedAnewAreFollowed)
{
    preview.SetQRPrinter(report->QRPrinter());
    // Standing on the last page makes the later drop to a single page force a move.
    preview.SetPageNumber(report->PageCount());
    available.clear();
    report->Prepare();
    EXPECT_EQ(available, std::vector<int>{report->PageCount()});

    // Without its sub-detail bands the report shrinks to one page; the preview must come back to
    // page 1 by itself.
    for (TQRBand* band : report->Bands()) {
        if (band->BandType() == rbSubDetail)
            band->Enabled = false;
    }
    report->Prepare();
    EXPECT_EQ(report->PageCount(), 1);
    EXPECT_EQ(preview.PageNumber(), 1);
}

TEST_F(QRPreviewTest, DestroyedPrinterIsLetGo)
{
    auto own = std::make_unique<TQRPrinter>();
    own->SetPages(report->QRPrinter()->Pages());
    preview.SetQRPrinter(own.get());
    // The printer goes away while still attached; the preview has to forget it rather than keep a
    // dangling pointer.
    own.reset();
    EXPECT_EQ(preview.QRPrinter(), nullptr);
    EXPECT_EQ(preview.PageCount(), 0);
}

} // namespace
