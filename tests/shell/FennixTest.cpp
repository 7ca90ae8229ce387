#include "components/DrawGridEx.h"
#include "platform/gui/MainWindowLink.h"
#include "shell/Asystent.h"
#include "shell/Fennix.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScreen>

using namespace gui_testing;

class AssistantWindow : public ShellFixture {};

TEST(AssistantAnimation, BlinksAndWinksOnItsTicks)
{
    QList<int> frames;
    for (int tick = 0; tick < 26; ++tick)
        frames.append(fennixFrameAt(tick));
    const QList<int> expected = {-1, -1, -1, -1, -1, 1, 0, -1, -1, -1, -1, -1, 1,
                                 0,  1,  0,  -1, -1, -1, -1, -1, -1, -1, -1, 2, 0};
    EXPECT_EQ(frames, expected);
}

TEST_F(AssistantWindow, TakesItsPlaceAndOpacityFromTheOptionsAndKeepsThemWhenClosed)
{
    showMain();
    store->Options->Asystent_X = 140;
    store->Options->Asystent_Y = 90;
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
        EXPECT_EQ(assistant->pos(), QPoint(140, 90));
        for (int tick = 0; tick <= 5; ++tick)
            assistant->Timer1Timer();
        EXPECT_TRUE(assistant->Image2->isVisibleTo(assistant));
        EXPECT_FALSE(assistant->Image1->isVisibleTo(assistant));
        assistant->move(160, 120);
        assistant->close();
        processEvents();
        EXPECT_EQ(store->Options->Asystent_X, 160);
        store->Options->Asystent_X = 140;
        store->Options->Asystent_Y = 90;
    }
    EXPECT_FALSE(store->AssistantShown);
}

TEST_F(AssistantWindow, ACompanyStepWithoutACompanyIsRefused)
{
    const int id = addFirm("Zakład");
    showMain();
    main->CurrentFirmId = id;
    auto* assistant = new TView_Fennix(main.get());
    showWindow(assistant);
    // The switch forgets the company; the list keeps the rows of the last refresh.
    main->SetDataSet(main->Danewschowku1, false);
    processEvents();
    ASSERT_EQ(main->CurrentFirmId, -1);
    int row = -1;
    for (int r = 0; r < assistant->DrawAction->RowCount(); ++r) {
        const auto* step = static_cast<const TAsystentData*>(assistant->DrawAction->FGetCell(0, r)->Data);
        if (step && step->Name == "Konkretne zagrożenia dla prac w obszarach")
            row = r;
    }
    ASSERT_GE(row, 0);
    boxes.expect("Najpierw wybierz przedsiębiorstwo.", MsgAnswer::Ok, "Asystent...");
    assistant->DrawActionMouseUp(Qt::LeftButton, row);
    processEvents();
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 0);
    for (const QString& set : {store->DataDir, store->ClipBoardDir})
        EXPECT_TRUE(QDir(set).entryList({"*_-1.*"}, QDir::Files).isEmpty()) << set.toStdString();
    assistant->close();
    processEvents();
}

TEST(AssistantPlace, OpensBesideTheWorkAndStaysWholeOnTheScreen)
{
    const QSize size(317, 187);
    const QRect screen(0, 0, 1600, 1000);
    const QRect work(0, 80, 1600, 900);
    const struct {
        const char* name;
        QPoint stored;
        QPoint place;
    } cases[] = {
        {"never moved: the work area's right edge", {100, 100}, {1600 - 317 - 8, 88}},
        {"left where it was", {400, 300}, {400, 300}},
        {"beyond the right and bottom edges", {1500, 950}, {1600 - 317, 1000 - 187}},
        {"above and left of the screen", {-200, -50}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assistantPlace(c.stored, size, work, screen), c.place);
    }
    EXPECT_EQ(keptOnScreen({2000, -10}, size, screen), QPoint(1600 - 317, 0));
}

TEST_F(AssistantWindow, OpensAtTheRightOfTheStartPanelAndIsNotDraggedOffTheScreen)
{
    showMain();
    // Inside the screen, so that the work area's edge is the screen's too.
    main->resize(760, 560);
    processEvents();
    auto* assistant = new TView_Fennix(main.get());
    showWindow(assistant);
    const QRect work = mainWorkArea();
    EXPECT_EQ(assistant->frameGeometry().right(), work.right() - 8);
    EXPECT_EQ(assistant->y(), work.top() + 8);
    const QRect screen = assistant->screen()->availableGeometry();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), assistant->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(assistant, &press);
    const QPointF far = QPointF(screen.right() + 500, screen.bottom() + 500);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), far, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(assistant, &move);
    EXPECT_TRUE(screen.contains(assistant->frameGeometry())) << assistant->x() << "," << assistant->y();
    assistant->close();
    processEvents();
}
