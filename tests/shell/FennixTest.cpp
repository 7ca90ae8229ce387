/*
 * Checks the assistant window: which frame falls on which tick, where the window opens, and what
 * it does when a step needs a company and none is chosen. The plain tests feed fixed numbers to
 * fennixFrameAt, assistantPlace and keptOnScreen, with no window involved. The fixture tests open
 * a real TView_Fennix on the main window and compare its geometry with the options, the work area
 * and the frame of a report preview. The options in the store are shared state: the window reads
 * its place from them when it opens and writes it back when it closes.
 */
#include "shell/Fennix.h"
#include "components/DrawGridEx.h"
#include "platform/gui/MainWindowLink.h"
#include "reports/Reportviewer.h"
#include "shell/Asystent.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace gui_testing;

class AssistantWindow : public ShellFixture {};

TEST(AssistantAnimation, BlinksAndWinksOnItsTicks)
{
    // Written out by tick: frame 1 comes at 5, 12 and 14, frame 2 at 24, and a 0 follows each of
    // them one tick later. The other ticks give -1.
    QList<int> frames;
    for (int tick = 0; tick < 26; ++tick)
        frames.append(fennixFrameAt(tick));
    const QList<int> expected = {-1, -1, -1, -1, -1, 1,  0,  -1, -1, -1, -1, -1, 1,
                                 0,  1,  0,  -1, -1, -1, -1, -1, -1, -1, -1, 2,  0};
    EXPECT_EQ(frames, expected);
}

TEST_F(AssistantWindow, TakesItsPlaceAndOpacityFromTheOptionsAndKeepsThemWhenClosed)
{
    showMain();
    store->Options->Asystent_X = 140;
    store->Options->Asystent_Y = 300;
    // With blending off the value is ignored, so 100 still gives an opaque window. With it on the
    // value is a share of 255: 51 / 255 = 0.2.
    const struct {
        bool blend;
        int value;
        double opacity;
    } cases[] = {{false, 100, 1.0}, {true, 255, 1.0}, {true, 51, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        store->Options->AsystentBlend = c.blend;
        store->Options->AsystentBlendValue = c.value;
        auto* assistant = new TView_Fennix(main.get());
        showWindow(assistant);
        EXPECT_NEAR(assistant->windowOpacity(), c.opacity, 0.01);
        EXPECT_EQ(assistant->pos(), QPoint(140, 300));
        // Six calls run ticks 0 to 5, and tick 5 is the first to give frame 1, so Image2 must have
        // taken the place of Image1.
        for (int tick = 0; tick <= 5; ++tick)
            assistant->Timer1Timer();
        EXPECT_TRUE(assistant->Image2->isVisibleTo(assistant));
        EXPECT_FALSE(assistant->Image1->isVisibleTo(assistant));
        assistant->move(160, 320);
        assistant->close();
        processEvents();
        EXPECT_EQ(store->Options->Asystent_X, 160);
        // Closing has just stored the moved place in the options. Both coordinates are put back,
        // or the next case would not open at (140, 300).
        store->Options->Asystent_X = 140;
        store->Options->Asystent_Y = 300;
    }
    EXPECT_FALSE(store->AssistantShown);
}

TEST_F(AssistantWindow, ACompanyStepWithoutACompanyIsRefused)
{
    const int id = addFirm("Zakład");
    showMain();
    // The company is set before the assistant is made, so that its list is built while a company
    // is chosen.
    main->CurrentFirmId = id;
    auto* assistant = new TView_Fennix(main.get());
    showWindow(assistant);
    // The switch forgets the company; the list keeps the rows of the last refresh.
    main->SetDataSet(main->Danewschowku1, false);
    processEvents();
    ASSERT_EQ(main->CurrentFirmId, -1);
    // Looks the step up by its name, skipping cells that carry no data. A row left at -1 means the
    // step is not listed, and the test stops before it clicks on nothing.
    int row = -1;
    for (int r = 0; r < assistant->DrawAction->RowCount(); ++r) {
        const auto* step = static_cast<const TAsystentData*>(assistant->DrawAction->FGetCell(0, r)->Data);
        if (step && step->Name == "Konkretne zagrożenia dla prac w obszarach")
            row = r;
    }
    ASSERT_GE(row, 0);
    // The answer has to be queued first, because the message box comes up while the click is being
    // handled.
    boxes.expect("Najpierw wybierz przedsiębiorstwo.", MsgAnswer::Ok, "Asystent...");
    assistant->DrawActionMouseUp(Qt::LeftButton, row);
    processEvents();
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 0);
    // Company tables carry the company's number in their names, as Zagr_1.db does. A file ending
    // in _-1 would show that the step had gone on with no company.
    for (const QString& set : {store->DataDir, store->ClipBoardDir})
        EXPECT_TRUE(QDir(set).entryList({"*_-1.*"}, QDir::Files).isEmpty()) << set.toStdString();
    assistant->close();
    processEvents();
}

TEST(AssistantPlace, OpensClearOfTheFramesAndStaysWholeOnTheScreen)
{
    const QSize size(317, 187);
    const QRect screen(0, 0, 1600, 1000);
    const QRect work(0, 80, 1600, 900);
    // The window stands 40 from the right edge of the work area and 96 from its bottom, which
    // gives (1243, 697).
    const QPoint lowerRight(1600 - 317 - 40, 80 + 900 - 187 - 96);
    // The top 64 pixels of the work area are kept free, so y = 144 (80 + 64) is the first stored
    // height accepted, while y = 88 sends the window to the lower right. A place too far right or
    // down is pulled back just enough, (1500, 950) to (1283, 813), but one above and left of the
    // screen is given up for the lower right.
    const struct {
        const char* name;
        QPoint stored;
        QPoint place;
    } cases[] = {
        {"never moved: the work area's lower right", {100, 100}, lowerRight},
        {"left where it was", {400, 300}, {400, 300}},
        {"left just below the frames' band", {900, 144}, {900, 144}},
        {"left over the frame buttons of a maximised window", {1600 - 317 - 8, 88}, lowerRight},
        {"beyond the right and bottom edges", {1500, 950}, {1600 - 317, 1000 - 187}},
        {"above and left of the screen", {-200, -50}, lowerRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assistantPlace(c.stored, size, work, screen), c.place);
    }
    // The usual rule would give 80 + 200 - 187 - 96 = -3, above the work area, so the lower limit
    // of 144 wins.
    EXPECT_EQ(assistantPlace({100, 100}, size, QRect(0, 80, 1600, 200), screen).y(), 80 + 64)
        << "a low work area still keeps the band free";
    // This only clamps: x goes from 2000 back to 1283 and y from -10 up to 0, with no regard to
    // the free band.
    EXPECT_EQ(keptOnScreen({2000, -10}, size, screen), QPoint(1600 - 317, 0));
}

namespace {

// The frame buttons of a work window's frame: its title bar, or the menu bar's corner when it is
// maximised there.
QRect frameButtons(QMdiSubWindow* frame, QMainWindow& main)
{
    // Qt moves the buttons of a maximised subwindow into the corner of the menu bar. If no corner
    // widget is visible, the title bar's strip is measured instead.
    if (frame->isMaximized()) {
        if (QWidget* corner = main.menuBar()->cornerWidget(Qt::TopRightCorner); corner && corner->isVisible())
            return QRect(corner->mapToGlobal(QPoint(0, 0)), corner->size());
    }
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    return QRect(frame->mapToGlobal(QPoint(0, 0)), QSize(frame->width(), title));
}

// The assistant is a window of its own with a frame in screen coordinates, so the preview's child
// widgets must be mapped to the screen before the two can be compared.
QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// Filled or maximised, neither a work window's frame buttons nor the preview's tool bar and its
// "Zamknij" lie under the assistant, on a small main window and on a large one.
TEST_F(AssistantWindow, CoversNoFrameButtonNorTheToolBarOfTheWorkWindowsOrThePreview)
{
    showMain();
    for (const QSize mainSize : {QSize(760, 560), QSize(1000, 700)}) {
        SCOPED_TRACE(mainSize.width());
        main->resize(mainSize);
        processEvents();
        auto* assistant = new TView_Fennix(main.get());
        showWindow(assistant);
        // One assistant stays open through both states, while the preview is made anew for each.
        for (const bool maximised : {false, true}) {
            SCOPED_TRACE(maximised ? "maximised" : "filling the work area");
            auto* preview = new TQuickReportViewer(main.get(), true);
            showWindow(preview);
            QMdiSubWindow* frame = preview->subWindow();
            ASSERT_TRUE(frame);
            if (maximised)
                frame->showMaximized();
            // Lets the new frame state and layout take effect before the geometry is read.
            processEvents();
            const QRect covered = assistant->frameGeometry();
            EXPECT_FALSE(covered.intersects(frameButtons(frame, *main))) << "frame buttons";
            EXPECT_FALSE(covered.intersects(globalRect(preview->ToolBar))) << "tool bar";
            EXPECT_FALSE(covered.intersects(globalRect(preview->Exit))) << "Zamknij";
            preview->close();
            processEvents();
        }
        assistant->close();
        processEvents();
    }
}

TEST_F(AssistantWindow, OpensAtTheLowerRightOfTheStartPanelAndIsNotDraggedOffTheScreen)
{
    showMain();
    // Inside the screen, so that the work area's edge is the screen's too.
    main->resize(760, 560);
    processEvents();
    auto* assistant = new TView_Fennix(main.get());
    showWindow(assistant);
    const QRect work = mainWorkArea();
    // QRect's right() and bottom() name the last pixel inside, on both sides of the comparison, so
    // the margins of 40 and 96 hold without a correction of one.
    EXPECT_EQ(assistant->frameGeometry().right(), work.right() - 40);
    EXPECT_EQ(assistant->frameGeometry().bottom(), work.bottom() - 96);
    const QRect screen = assistant->screen()->availableGeometry();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), assistant->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(assistant, &press);
    const QPointF far = QPointF(screen.right() + 500, screen.bottom() + 500);
    // A move event has no button of its own, hence NoButton; the held left button is passed
    // separately and is what makes this a drag. The pointer ends 500 pixels past the screen's
    // lower right corner.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), far, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(assistant, &move);
    EXPECT_TRUE(screen.contains(assistant->frameGeometry())) << assistant->x() << "," << assistant->y();
    assistant->close();
    processEvents();
}
