/*
 * Checks the dialog for a single task: which inputs OK refuses, how accepted ones are copied into
 * the TZadanie, and how marking a task done is reported. The dialog works on the caller's task and
 * on the fixture's code list, which it can extend. RecordingOwner stands in for the parent window
 * and collects the messages sent to it.
 */
#include "workplaces/EdycjaZadan.h"
#include "data/Pracownik.h"
#include "tests/workplaces/EmployeesFixture.h"
#include "tests/workplaces/PlacesFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

using namespace gui_testing;

namespace {

class TaskEditor : public EmployeesFixture {
protected:
    TViewZadanie* open(TZadanie* t)
    {
        // A refused OK leaves the dialog on screen, so a loop over cases has to close it before
        // opening the next.
        if (editor)
            editor->close();
        editor = new TViewZadanie(&owner, &codes, t);
        showWindow(editor);
        return editor;
    }

    RecordingOwner owner;
    QStringList codes{"BHP", "LEK"};
    // Closing frees the editor.
    QPointer<TViewZadanie> editor;
};

} // namespace

// A refused OK must write nothing: the task keeps the code and date it was made with, even where
// just one input is wrong.
TEST_F(TaskEditor, OkChecksCodeNameAndDate)
{
    struct Case {
        QString code;
        QString name;
        QString date;
        QString box;
    } cases[]{
        {"", "Badanie", "01.03.2009", "Należy wypełnić kod zadania"},
        {"LEK", "", "01.03.2009", "Należy podać nazwę zadania"},
        {"LEK", "Badanie", "31.02.2009", "Niepoprawna data"},
        {"LEK", "Badanie", "jutro", "Niepoprawna data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.box + " " + c.date).toStdString());
        TZadanie t = task(2, QDate(2009, 1, 5));
        TViewZadanie* w = open(&t);
        w->CKod->setEditText(c.code);
        w->ENazwa->setText(c.name);
        // A day that does not exist, such as 31 February, and a word that is no date end in the
        // same box.
        w->EData->setText(c.date);
        boxes.expect(c.box, MsgAnswer::Ok, "Informacja");
        click(w->BOk);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(t.Kod, "BHP");
        EXPECT_DOUBLE_EQ(t.Data, toDateTimeValue(QDate(2009, 1, 5)));
        // A date that cannot be read is replaced in the field by today's.
        if (c.box == "Niepoprawna data") {
            EXPECT_EQ(w->EData->text(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        }
    }
}

TEST_F(TaskEditor, OkTakesTheInputsAndLearnsTheCode)
{
    TZadanie t = task(2, QDate(2009, 1, 5));
    TViewZadanie* w = open(&t);
    EXPECT_EQ(w->EData->text(), QLocale().toString(QDate(2009, 1, 5), QLocale::ShortFormat));
    // Longer than the field allows: 40 characters are cut to 32 here, and the 300 of the remarks
    // to 255.
    w->CKod->setEditText(QString(40, 'K'));
    w->ENazwa->clear();
    typeText(w->ENazwa, "Badanie wzroku – żółć");
    w->EData->setText("31.03.2009");
    w->COkres->setCurrentIndex(5);
    w->RUwagi->setPlainText(QString(300, 'u'));
    w->CStatus->setCurrentIndex(2);
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/EdycjaZadan.png"));
    click(w->BOk);
    EXPECT_EQ(w->modalResult(), mrOk);
    EXPECT_EQ(t.Kod, QString(32, 'K'));
    EXPECT_EQ(t.Nazwa, "Badanie wzroku – żółć");
    EXPECT_EQ(t.Uwagi.size(), 255);
    EXPECT_EQ(t.Okres, 5);
    EXPECT_EQ(t.Status, 2);
    EXPECT_DOUBLE_EQ(t.Data, toDateTimeValue(QDate(2009, 3, 31)));
    // The list learns the code as it was cut, not as it was typed.
    EXPECT_TRUE(codes.contains(QString(32, 'K')));
}

// The message carries the task's kind in code, 1 or 2, which tells the owner which list the task
// is from.
TEST_F(TaskEditor, MarkDoneTellsTheOwnerTheKind)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        owner.received.clear();
        TZadanie t = task(type, QDate(2009, 1, 5));
        TViewZadanie* w = open(&t);
        if (type == 1)
            w->HidePeriod();
        EXPECT_EQ(w->CStatus->itemData(0, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        EXPECT_EQ(w->CStatus->itemData(2, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        click(w->BOdznacz);
        ASSERT_EQ(owner.received.size(), 1);
        EXPECT_EQ(owner.received[0].message, WindowMessage::TaskSaved);
        EXPECT_EQ(owner.received[0].code, type);
        EXPECT_TRUE(w->BOdznacz->isHidden());
        // Going back to status 0 makes the task open again, so the button has to return.
        w->CStatus->setCurrentIndex(0);
        w->CStatusChange();
        EXPECT_FALSE(w->BOdznacz->isHidden());
    }
    // A task that already has status 1 hides the button from the start.
    TZadanie done = task(1, QDate(2009, 1, 5), 0, 1);
    EXPECT_TRUE(open(&done)->BOdznacz->isHidden());
}
