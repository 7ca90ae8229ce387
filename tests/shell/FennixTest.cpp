#include "components/DrawGridEx.h"
#include "shell/Asystent.h"
#include "shell/Fennix.h"
#include "tests/shell/ShellFixture.h"

#include <QLabel>
#include <QMdiArea>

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
