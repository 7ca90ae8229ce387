/*
 * Drives the probability and material loss calculators through their widgets, the way a user
 * would. Typed text is filtered by the edits, stored in the risk score data of the hazard and
 * shown at once as a percentage or a total. Closing with BClose writes the result into the chosen
 * variant and tells the owner by a ParamPicked message, while BAnuluj does neither. The hazard
 * outlives the window in each test, so it can be inspected after the window has gone.
 */
#include "hazards/KalkPrawdop.h"
#include "hazards/KalkStratyMat.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using gui_testing::child;
using gui_testing::click;
using gui_testing::typeText;

namespace {

constexpr int Year = 2026;

class CalculatorsTest : public OwnerFormFixture {
protected:
    // The base fixture is set up first, then the hazard gets both data objects, because the tests
    // dereference DaneRS directly.
    void SetUp() override
    {
        OwnerFormFixture::SetUp();
        zagr.DaneRS = new TRiskScore;
        zagr.DanePN = new TPolskaNorma;
    }

    template <class Window>
    Window* open(Window* window)
    {
        gui_testing::showWindow(window);
        return window;
    }

    // Clearing first keeps the old text from mixing with the new. The window therefore also sees
    // an emptied edit between two values.
    void retype(QWidget* root, const QString& edit, const QString& text)
    {
        auto* e = child<QLineEdit>(root, edit);
        e->clear();
        typeText(e, text);
    }

    TZagr zagr;
};

TEST_F(CalculatorsTest, ProbabilityFollowsTheTypedStatistics)
{
    struct Case {
        QString n, r, w;
        QString percent;
        double probability;
    } cases[] = {
        {"32", "2020", "2", "1,04 %", 6.0},             // 2 * 100 / (6 * 32)
        {"0", "2020", "2", "0,00 %", 0.1},              // no employees
        {"32", "2026", "2", "0,00 %", 0.1},             // statistics from this year
        {"32", "2030", "2", "-1,56 %", 0.1},            // a year still to come
        {"", "", "", "0,00 %", 0.1},                    // emptied edits count as 0
        {"999999999", "1", "999999999", "0,05 %", 1.0}, // the longest inputs stay in range
    };
    // One window serves all the cases, so each case retypes all three edits and nothing carries
    // over from the row before. The last row gives 100 / 2025, about 0.049 percent, which is at
    // least 0.01 and so scores 1.
    auto* calc = open(new TViewKalkPrawdop(&owner, 1, &zagr, "Hałas", Year));
    for (const Case& c : cases) {
        SCOPED_TRACE((c.n + " " + c.r + " " + c.w).toStdString());
        retype(calc, "EN", c.n);
        retype(calc, "ER", c.r);
        retype(calc, "EW", c.w);
        EXPECT_EQ(calc->LP->text(), c.percent);
        EXPECT_DOUBLE_EQ(calc->Result(), c.probability);
    }
    calc->close();
}

TEST_F(CalculatorsTest, ProbabilityEditsTakeDigitsOnlyAndSaveIntoTheVariant)
{
    zagr.DaneRS->Prawdop1 = 0.5;
    auto* calc = open(new TViewKalkPrawdop(&owner, 1, &zagr, "Hałas", Year));
    EXPECT_EQ(calc->ER->text(), "2000"); // a stored year 0 reads as 2000
    EXPECT_EQ(zagr.DaneRS->R, 2000);
    // The count runs from the year in the edit to the year handed to the window: 2026 - 2000 = 26.
    EXPECT_EQ(calc->LLiczbaLat->text(), "liczba lat 26");
    EXPECT_FALSE(owner.isEnabled());
    retype(calc, "EN", "3a2,");
    EXPECT_EQ(calc->EN->text(), "32");
    // With the whole text selected, insert replaces it, so only the digits of the pasted text
    // remain.
    calc->EN->selectAll();
    calc->EN->insert("1 2x"); // pasted text is filtered the same way
    EXPECT_EQ(calc->EN->text(), "12");
    retype(calc, "EN", "32");
    retype(calc, "ER", "2020");
    retype(calc, "EW", "2");
    EXPECT_EQ(calc->LDoruza->text().isEmpty(), false);
    // The guard turns null when the window is destroyed, which shows that closing also deletes it
    // once the pending events have run.
    QPointer<TViewKalkPrawdop> guard(calc);
    click(calc, "BClose");
    gui_testing::processEvents();
    EXPECT_TRUE(guard.isNull());
    EXPECT_DOUBLE_EQ(zagr.DaneRS->Prawdop1, 6.0);
    // Only the field of variant 1 is written; Prawdop of variant 0 still holds its unset value of
    // -1.
    EXPECT_DOUBLE_EQ(zagr.DaneRS->Prawdop, -1.0);
    // A fatal check, because last() in the next line needs a list that is not empty. The message
    // carries the variant number in its pointer.
    ASSERT_EQ(owner.codes(WindowMessage::ParamPicked), QList<int>{WindowMessage::CalculatorResult});
    EXPECT_EQ(pointerAsNumber(owner.received.last().pointer), 1);
    EXPECT_TRUE(owner.isEnabled());
}

// The inputs go into the hazard as they are typed, so N and SL survive a cancel, and so does the
// year 2000 filled in on opening. The variant fields are written only on BClose and keep 3.0 and
// 7.
TEST_F(CalculatorsTest, CancelKeepsTheVariantButNotTheInputs)
{
    zagr.DaneRS->Prawdop = 3.0;
    zagr.DaneRS->Skutki_mat2 = 7;
    auto* prob = open(new TViewKalkPrawdop(&owner, 0, &zagr, "Hałas", Year));
    retype(prob, "EN", "40");
    click(prob, "BAnuluj");
    auto* mat = open(new TViewKalkStratyMat(&owner, 2, &zagr, "Hałas"));
    retype(mat, "ESL", "5000");
    click(mat, "BAnuluj");
    gui_testing::processEvents();
    EXPECT_DOUBLE_EQ(zagr.DaneRS->Prawdop, 3.0);
    EXPECT_EQ(zagr.DaneRS->Skutki_mat2, 7);
    EXPECT_EQ(zagr.DaneRS->N, 40);
    EXPECT_EQ(zagr.DaneRS->R, 2000);
    EXPECT_DOUBLE_EQ(zagr.DaneRS->SL, 5000.0);
    EXPECT_TRUE(owner.codes(WindowMessage::ParamPicked).isEmpty());
}

TEST_F(CalculatorsTest, MaterialLossesAreRoundedSummedAndScored)
{
    // The score is taken from the rounded total: 3,999 becomes 4,00 and scores 3, although the raw
    // number lies below the step at 4.
    struct Case {
        QString field, text;
        QString total;
        int score;
    } cases[] = {
        {"ESL", "1350", "1350,00 tys. PLN", 15},
        {"ESL", "4", "4,00 tys. PLN", 3},
        {"ESL", "3,99", "3,99 tys. PLN", 1},
        {"ESL", "1,125", "1,12 tys. PLN", 1}, // a tie goes to the even hundredth
        {"ESL", "3,999", "4,00 tys. PLN", 3},
        {"ESL", "40000", "40000,00 tys. PLN", 100},
        {"ESL", "99999999999", "99999999999,00 tys. PLN", 100},
    };
    auto* mat = open(new TViewKalkStratyMat(&owner, 0, &zagr, "Pożar"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        retype(mat, c.field, c.text);
        EXPECT_EQ(mat->LStraty->text(), c.total);
        EXPECT_EQ(mat->Result(), c.score);
    }
    mat->close();
}

TEST_F(CalculatorsTest, MaterialEditsTakeThePointAndTheKeypadsKeyAsTheSeparator)
{
    auto* mat = open(new TViewKalkStratyMat(&owner, 0, &zagr, "Pożar"));
    for (QLineEdit* edit : {mat->ESL, mat->ESW, mat->ESP, mat->ESC, mat->EKA, mat->EUK, mat->EIS}) {
        for (const gui_testing::TypedNumber& number : gui_testing::typedNumbers) {
            SCOPED_TRACE(edit->objectName().toStdString() + " " + number.typed.toStdString());
            gui_testing::typeNumber(edit, number);
            EXPECT_EQ(edit->text(), number.shown);
        }
        // An emptied edit keeps its last number, so the next total starts from zeros.
        gui_testing::typeNumber(edit, {"0", false, "0"});
    }
    // Each amount is rounded before the sum. Adding first would give 4,01 instead of 4,00.
    gui_testing::typeNumber(mat->ESL, {"1.505", false, "1,505"});
    gui_testing::typeNumber(mat->ESW, {"2.505", true, "2,505"});
    EXPECT_EQ(mat->LStraty->text(), "4,00 tys. PLN"); // 1,50 + 2,50 (ties to the even hundredth)
    EXPECT_EQ(mat->Result(), 3);
    mat->close();
}

TEST_F(CalculatorsTest, MaterialEditsTakeOneSeparatorAndSaveTheScore)
{
    zagr.DaneRS->SW = 2.5;
    auto* mat = open(new TViewKalkStratyMat(&owner, 5, &zagr, "Pożar"));
    EXPECT_EQ(mat->ESW->text(), "2,5");
    // The second comma and the letter are dropped, and the digits around them stay.
    retype(mat, "ESL", "1,3,5x0");
    EXPECT_EQ(mat->ESL->text(), "1,350");
    retype(mat, "ESL", "400");
    // The 2,5 stored before opening still counts: 400 + 2,5 = 402,50, which lies in the range from
    // 400 to 4000 and scores 15.
    EXPECT_EQ(mat->LStraty->text(), "402,50 tys. PLN");
    EXPECT_EQ(mat->EParametr->text(), "400 tys. - 4 mln PLN");
    // An emptied edit keeps the last number read from it.
    mat->ESW->clear();
    EXPECT_DOUBLE_EQ(zagr.DaneRS->SW, 2.5);
    click(mat, "BClose");
    EXPECT_EQ(zagr.DaneRS->Skutki_mat, 15); // a variant beyond C writes A
    EXPECT_EQ(owner.codes(WindowMessage::ParamPicked), QList<int>{WindowMessage::CalculatorResult});
}

TEST_F(CalculatorsTest, WithoutRiskScoreDataTheLossesShowAQuestionMark)
{
    delete zagr.DaneRS;
    // The pointer is cleared after the delete, so the window meets a null and not a freed object.
    zagr.DaneRS = nullptr;
    auto* mat = open(new TViewKalkStratyMat(&owner, 0, &zagr, "Pożar"));
    EXPECT_EQ(mat->ESL->text(), "?");
    click(mat, "BClose");
    EXPECT_TRUE(owner.codes(WindowMessage::ParamPicked).isEmpty());
}

} // namespace
