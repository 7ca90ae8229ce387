/*
 * Checks the label, gauge and closing rules of the import progress window without running an
 * import.
 */
#include "companies/Progress.h"
#include "tests/companies/ExchangeFixture.h"

#include <QLabel>
#include <QProgressBar>

class ImportProgressWindow : public ::testing::Test {
protected:
    void SetUp() override { store = std::make_unique<TRiskStore>(folder.path()); }

    testing_support::TempProgramFolder folder;
    RecordingMessageSink sink;
    std::unique_ptr<TRiskStore> store;
};

TEST_F(ImportProgressWindow, ShowsThePhaseAndTheShareDoneAndCannotBeClosedByTheUser)
{
    auto* window = new TView_Progress(nullptr);
    window->show();
    EXPECT_EQ(window->Label1->text(), "Przygotowanie danych do importu przedsiębiorstwa...");
    window->SetPhase(4);
    EXPECT_EQ(window->Label1->text(), "Uzupełnianie globalnej bazy zagrożeń...");
    window->SetPhase(14);
    // Phase 14 is recorded but leaves the label of phase 4 in place.
    EXPECT_EQ(window->Label1->text(), "Uzupełnianie globalnej bazy zagrożeń...");
    EXPECT_EQ(window->Phase, 14);
    window->SetPhase(4);
    window->SetMax(200);
    window->SetPosition(49);
    // The share is cut, not rounded: 49 of 200 is 24.5 percent and shows as 24.
    EXPECT_EQ(window->CGauge1->value(), 24);
    window->SetMax(0);
    // With a maximum of 0 the position itself is the share done, so 0.5 shows as 50.
    window->SetPosition(0.5);
    EXPECT_EQ(window->CGauge1->value(), 50);
    window->SetMax(200);
    window->SetPosition(120);
    const QString png = qEnvironmentVariable("RISK_WINDOW_PNG");
    if (!png.isEmpty())
        window->grab().save(png + "/View_Progress.png");
    // An ordinary close is refused while work goes on; Finish is what takes the window away.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    window->Finish();
    EXPECT_FALSE(window->isVisible());
    delete window;
}
