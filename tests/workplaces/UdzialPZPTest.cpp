/*
 * Drives the dialog that gives a work its share in a profile, from picking the work to the answer
 * its owner receives. The dialog works on the fixture's pzp record, where the tests set the
 * starting sum and read the result, while RecordingOwner collects the messages sent back. A work
 * is either handed over as a message by pick or chosen in the real list window. Message boxes are
 * announced to a BoxResponder before the action that raises them.
 */
#include "PlacesFixture.h"

#include "components/DrawGridEx.h"
#include "hazards/LokalnePZP.h"
#include "workplaces/PP.h"
#include "workplaces/UdzialPZP.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace gui_testing;

class UdzialPZPTest : public PlacesFixture {
protected:
    TViewUdzialPZP* open(int mode)
    {
        auto* dialog = new TViewUdzialPZP(&owner, &pzp, mode);
        showWindow(dialog);
        return dialog;
    }
    // The works list answers with the picked work.
    void pick(TViewUdzialPZP* dialog, const QString& name)
    {
        pzp.Id_pzp = works[0];
        pzp.Nazwa = name;
        sendMessage(dialog, WindowMessage::WorkPicked, &pzp);
    }
    static void retype(TViewUdzialPZP* dialog, const QString& text)
    {
        dialog->EProcent->clear();
        typeText(dialog->EProcent, text);
    }
    // Keeps just the codes of ProfileWorkChanged, so other messages the owner gets do not disturb
    // the comparison.
    QList<int> answers() const
    {
        QList<int> codes;
        for (const auto& r : owner.received)
            if (r.message == WindowMessage::ProfileWorkChanged)
                codes << r.code;
        return codes;
    }

    RecordingOwner owner;
    TPzp pzp;
};

TEST_F(UdzialPZPTest, AddModeKeepsTheProfileAtMostFull)
{
    pzp.Suma = 0.7;
    auto* dialog = open(0);
    EXPECT_EQ(dialog->windowTitle(), "Dodaj udział PZP w profilu pracy");
    EXPECT_EQ(dialog->EProcent->text(), "0");
    pick(dialog, "Spawanie");
    EXPECT_EQ(dialog->ENazwa->text(), "Spawanie");
    EXPECT_FALSE(dialog->Bok->isEnabled());
    {
        BoxResponder boxes;
        boxes.expect("Suma udziałów nie może przekroczyć 100%", MsgAnswer::Ok, "Informacja");
        // With 0.7 already taken, 40 would make 1.1 and raises the box; 30 below fills the profile
        // to exactly 1.0 and is accepted.
        retype(dialog, "40");
    }
    EXPECT_FALSE(dialog->Bok->isEnabled());
    retype(dialog, "30");
    EXPECT_TRUE(dialog->Bok->isEnabled());
    click(dialog->Bok);
    processEvents();
    EXPECT_EQ(answers(), QList<int>({WindowMessage::WorkShareAdded}));
    EXPECT_DOUBLE_EQ(pzp.Udzial, 0.3);
    EXPECT_DOUBLE_EQ(pzp.Suma, 1.0);
}

TEST_F(UdzialPZPTest, TypedTextPassesTheFilter)
{
    // Refused keys are dropped one by one while typing goes on: "1a2.,5" loses the letter and the
    // dot and ends as "12,5", and the fourth decimal of "12,3456" never appears.
    const struct {
        const char* typed;
        const char* shown;
        bool ok;
    } cases[] = {{"12,34", "12,34", true}, {"1a2.,5", "12,5", true}, {"0", "0", false}, {"12,3456", "12,345", true}};
    pzp.Suma = 0.0;
    auto* dialog = open(0);
    pick(dialog, "Spawanie");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(dialog, QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog->EProcent->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(dialog->Bok->isEnabled(), c.ok);
    }
    for (const TypedNumber& number : typedNumbers) {
        SCOPED_TRACE(number.typed.toStdString());
        dialog->EProcent->clear();
        typeNumber(dialog->EProcent, number);
        EXPECT_EQ(dialog->EProcent->text(), number.shown);
    }
    // Pasted text that is no number counts as 0.
    dialog->EProcent->setText("x1");
    EXPECT_FALSE(dialog->Bok->isEnabled());
    retype(dialog, "12,34");
    click(dialog->Bok);
    EXPECT_DOUBLE_EQ(pzp.Udzial, 0.1234);
}

TEST_F(UdzialPZPTest, ChangeModeCountsTheOtherWorksOnly)
{
    // Suma stands for the other works here, without this one's 0.5. So 60 makes 1.1 and is
    // refused, while 45 makes 0.95.
    pzp.Suma = 0.5;
    pzp.Udzial = 0.5;
    pzp.Nazwa = "Montaż";
    auto* dialog = open(2);
    EXPECT_EQ(dialog->EProcent->text(), "50");
    {
        BoxResponder boxes;
        boxes.expect("Suma udziałów nie może przekroczyć 100%", MsgAnswer::Ok, "Informacja");
        retype(dialog, "60");
    }
    EXPECT_FALSE(dialog->Bok->isEnabled());
    retype(dialog, "45");
    // Return in the share field has to store and answer just as the OK button does.
    pressKey(dialog->EProcent, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(answers(), QList<int>({WindowMessage::WorkShareChanged}));
    EXPECT_DOUBLE_EQ(pzp.Suma, 0.95);
}

TEST_F(UdzialPZPTest, WorkIsPickedFromTheCompanyListAndCancelAnswersZero)
{
    auto* dialog = open(0);
    click(dialog->SpeedButton1);
    auto* list = main->findChild<TViewLokalnePZP*>();
    ASSERT_TRUE(list);
    EXPECT_FALSE(dialog->isEnabled());
    // Row 1 shows the work stored as works[2], so the list does not follow the order of the works
    // array.
    list->SgPzpCustom->setRow(1);
    click(list->BWybierz);
    processEvents();
    EXPECT_EQ(dialog->ENazwa->text(), "Montaż");
    EXPECT_EQ(pzp.Id_pzp, works[2]);
    // A picked work is not enough: the share is still 0, and OK waits for a share above it.
    EXPECT_FALSE(dialog->Bok->isEnabled());
    retype(dialog, "5");
    EXPECT_TRUE(dialog->Bok->isEnabled());
    // Without a picker the button can only report an error; the dialog must stay usable and still
    // answer 0 on cancel.
    SetWorksPicker({});
    {
        BoxResponder boxes;
        boxes.expect("Błąd", MsgAnswer::Ok, "Błąd");
        click(dialog->SpeedButton1);
    }
    click(dialog->BAnuluj);
    processEvents();
    EXPECT_EQ(answers(), QList<int>({0}));
    EXPECT_TRUE(owner.isEnabled());
}
