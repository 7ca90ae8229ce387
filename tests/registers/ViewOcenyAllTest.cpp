/*
 * Exercises the window that lists each profile with its four assessment dates, together with the
 * rules for taking over and showing a date. The fixture stores one profile with an assessment but
 * no plan, and one with a full plan and an earlier assessment, so the same button changes the
 * first and leaves the second alone. Tests change dates in the window, save, and read the plan
 * table back through a session. Unsaved rows are blue and the save button is enabled with them.
 */
#include "registers/ViewOcenyAll.h"
#include "components/DrawGridPro.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/OcenyPlanSession.h"
#include "platform/system/DateTime.h"
#include "registers/ViewOcenyAllEdit.h"
#include "tests/registers/RegistersFixture.h"

#include "platform/gui/MainWindowLink.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace gui_testing;

namespace {

// Gives expected dates in the same double form as the stored ones; 0 stands for a date not set.
double day(int y, int m, int d)
{
    return toDateTimeValue(QDate(y, m, d));
}

} // namespace

TEST(AssessmentDateRule, TakesOnlyALaterEndDate)
{
    // A date is replaced only by a strictly later one. An equal date is not reported as a change,
    // an unset one (0) takes any real date, and 0 against 0 changes nothing.
    const struct {
        double held;
        double dataDo;
        bool changed;
        double after;
    } cases[] = {{day(2024, 6, 1), day(2024, 5, 10), false, day(2024, 6, 1)},
                 {day(2024, 4, 1), day(2024, 5, 10), true, day(2024, 5, 10)},
                 {0, day(2024, 5, 10), true, day(2024, 5, 10)},
                 {day(2024, 5, 10), day(2024, 5, 10), false, day(2024, 5, 10)},
                 {0, 0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        TOcenyPlan_4 plan;
        plan.Values[0]->Value = c.held;
        EXPECT_EQ(TakeAssessmentDate(plan, c.dataDo), c.changed);
        EXPECT_DOUBLE_EQ(plan.Values[0]->Value, c.after);
    }
    EXPECT_EQ(PlanDateText(day(2024, 5, 10)), "2024-05-10");
    // Zero and negative values both count as not set.
    EXPECT_EQ(PlanDateText(0), "nie ustalono");
    EXPECT_EQ(PlanDateText(-3), "nie ustalono");
}

class AssessmentDates : public RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        first = addProfile("Spawacz");
        second = addProfile("Ślusarz");
        TOcenyPlanSession plans(firm);
        // For types 2 to 4 the month equals the type, so a date in the wrong column shows at once:
        // type 3 is 2025-03-01.
        for (int type = 1; type <= 4; ++type) {
            TOcenaPlan value;
            value.Id_profil = second;
            value.Type = type;
            value.Value = type == 1 ? day(2024, 6, 1) : day(2025, type, 1);
            plans.WriteOcenyPlan(value);
        }
        // The first profile gets no plan rows, so all its dates start unset. The second profile's
        // assessment of 10 May is earlier than its planned 1 June and must not replace it.
        addAssessment(first, day(2024, 4, 1));
        addAssessment(second, day(2024, 5, 10));
    }

    void addAssessment(int profil, double dataDo)
    {
        TOcenaSession session(firm);
        TOcena assessment;
        assessment.Id_profil = profil;
        assessment.DataDo = dataDo;
        session.WriteOcena(assessment);
    }

    TView_OcenyAll* open()
    {
        auto* window = new TView_OcenyAll(main.get());
        showWindow(window);
        return window;
    }

    QString cell(TView_OcenyAll* w, int col, int row) { return w->DrawOceny->FGetCellEx(col, row)->Text; }
    QColor colour(TView_OcenyAll* w, int row) { return w->DrawOceny->FGetCellEx(1, row)->FontColor; }

    // Type and value of every stored plan row of the profile, in table order.
    QList<QPair<int, double>> storedPlan(int profil)
    {
        // Reads through a session of its own and keeps only rows of the given profile, because the
        // table holds the plans of all profiles of the company.
        TOcenyPlanSession plans(firm);
        QList<QPair<int, double>> rows;
        for (plans.Table->First(); !plans.Table->Eof(); plans.Table->Next())
            if (plans.Table->FieldByName("Id_profil")->AsInteger() == profil)
                rows.append(
                    {plans.Table->FieldByName("Type")->AsInteger(), plans.Table->FieldByName("Value")->AsFloat()});
        return rows;
    }

    int first = 0;
    int second = 0;
};

TEST_F(AssessmentDates, ListsEveryProfileWithItsFourDates)
{
    TView_OcenyAll* w = open();
    // Two header rows and two profiles, so profiles start at row 2. A date of type t stands in
    // column t + 1.
    ASSERT_EQ(w->DrawOceny->RowCount(), 4);
    EXPECT_EQ(cell(w, 0, 0), "Lp.");
    EXPECT_EQ(cell(w, 2, 1), "wykonania oceny");
    EXPECT_EQ(cell(w, 5, 1), "następnej oceny");
    EXPECT_EQ(cell(w, 0, 2), "1");
    EXPECT_EQ(cell(w, 1, 2), "Spawacz");
    for (int col = 2; col <= 5; ++col)
        EXPECT_EQ(cell(w, col, 2), "nie ustalono");
    EXPECT_EQ(cell(w, 2, 3), "2024-06-01");
    EXPECT_EQ(cell(w, 4, 3), "2025-03-01");
    EXPECT_FALSE(w->BSave->isEnabled());
    EXPECT_EQ(mainCommandLockCount(), 1);
    w->close();
    processEvents();
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(AssessmentDates, EveryDateColumnShowsWithoutScrolling)
{
    TView_OcenyAll* w = open();
    int columns = 0;
    for (int col = 0; col < w->DrawOceny->colCount(); ++col)
        columns += w->DrawOceny->colWidth(col);
    EXPECT_GE(w->DrawOceny->viewport()->width(), columns);
    w->close();
    processEvents();
}

TEST_F(AssessmentDates, TakeOverNeverLowersADateAndSavesNewProfilesWholly)
{
    TView_OcenyAll* w = open();
    // With this choice the button acts on all profiles, not just on the selected row.
    click(w->RBWszystkie);
    click(w->BGet);
    EXPECT_EQ(cell(w, 2, 2), "2024-04-01");
    EXPECT_EQ(colour(w, 2), QColor(0, 0, 255));
    // The held date is later than the assessment, so the row keeps both its date and its black
    // font.
    EXPECT_EQ(cell(w, 2, 3), "2024-06-01");
    EXPECT_EQ(colour(w, 3), QColor(0, 0, 0));
    ASSERT_TRUE(w->BSave->isEnabled());
    w->DrawOceny->setRow(3);
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/ViewOcenyAll.png"));
    click(w->BSave);
    EXPECT_EQ(colour(w, 2), QColor(0, 0, 0));
    EXPECT_FALSE(w->BSave->isEnabled());
    // The profile had no plan rows before; saving writes all four types, with 0 for those still
    // unset.
    const QList<QPair<int, double>> expected{{1, day(2024, 4, 1)}, {2, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(storedPlan(first), expected);
}

TEST_F(AssessmentDates, OnlyTheSelectedRowIsTakenOver)
{
    TView_OcenyAll* w = open();
    // The selected row has nothing later to take, so no change arises, and the first profile must
    // stay untouched although it would have one.
    w->DrawOceny->setRow(3);
    click(w->BGet);
    EXPECT_EQ(cell(w, 2, 2), "nie ustalono");
    EXPECT_FALSE(w->BSave->isEnabled());
    w->DrawOceny->setRow(2);
    click(w->BGet);
    EXPECT_EQ(cell(w, 2, 2), "2024-04-01");
}

TEST_F(AssessmentDates, EditorKeepsUntouchedDatesAndCancelChangesNothing)
{
    TView_OcenyAll* w = open();
    w->DrawOceny->setRow(3);
    click(w->BEdit);
    // The click returns while the editor is still open, so the test finds it among the children of
    // the main window.
    auto* editor = main->findChild<TView_OcenyAllEdit*>();
    ASSERT_TRUE(editor);
    processEvents();
    EXPECT_EQ(editor->LProfil->text(), "Ślusarz");
    saveScreenshot(editor, QStringLiteral(RISK_TEST_OUTPUT "/ViewOcenyAllEdit.png"));
    click(editor->BCancel);
    processEvents();
    EXPECT_EQ(colour(w, 3), QColor(0, 0, 0));
    EXPECT_FALSE(w->BSave->isEnabled());

    click(w->BEdit);
    // The editor is looked up anew after each click on the edit button; the earlier pointer is not
    // used again once that editor was closed.
    editor = main->findChild<TView_OcenyAllEdit*>();
    processEvents();
    // Data_3 is the date of type 3, shown in column 4. The other dates were not touched and must
    // come back as they were.
    editor->Data_3->setDate(QDate(2026, 1, 15));
    click(editor->BSave);
    processEvents();
    EXPECT_EQ(cell(w, 2, 3), "2024-06-01");
    EXPECT_EQ(cell(w, 4, 3), "2026-01-15");
    EXPECT_EQ(colour(w, 3), QColor(0, 0, 255));
    EXPECT_TRUE(w->BSave->isEnabled());

    w->DrawOceny->setRow(2);
    click(w->BEdit);
    editor = main->findChild<TView_OcenyAllEdit*>();
    processEvents();
    click(editor->BSave);
    processEvents();
    EXPECT_EQ(cell(w, 2, 2), "nie ustalono"); // an unset day stays unset
}

TEST(UnsetDayPicker, TypingSetsTheDayAndTheCalendarOpensAtToday)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QWidget form;
    QDateEdit* picker = MakeDayPicker(&form, "Data_2");
    SetPickerDay(picker, 0);
    showWindow(&form);
    picker->setFocus();
    // The day can be typed with dots or as bare digits. The picker is reset before each attempt so
    // that the first can't make the second pass.
    for (const char* typed : {"15.06.2027", "15062027"}) {
        SCOPED_TRACE(typed);
        SetPickerDay(picker, 0);
        ASSERT_EQ(picker->text(), "nie ustalono");
        typeText(picker, typed);
        EXPECT_EQ(PickerDay(picker), day(2027, 6, 15));
    }

    SetPickerDay(picker, 0);
    // Clicks 4 pixels from the right edge, on the button that opens the calendar.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    processEvents();
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    calendar->window()->hide();
    // Opening the calendar at today must not by itself set the day.
    EXPECT_EQ(PickerDay(picker), 0.0);
    // The default locale applies to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(AssessmentDates, ClosingAsksAndCancelKeepsTheRows)
{
    TView_OcenyAll* w = open();
    click(w->RBWszystkie);
    click(w->BGet);
    // Cancel keeps the window open with the change still pending; the later Yes saves it and
    // closes.
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Cancel, "Zapis danych...");
    click(w->BClose);
    processEvents();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(colour(w, 2), QColor(0, 0, 255));
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Yes, "Zapis danych...");
    click(w->BClose);
    processEvents();
    // value(0) gives a default pair when nothing was stored, so a failed save shows as a wrong
    // date and not as an access out of range.
    EXPECT_EQ(storedPlan(first).value(0).second, day(2024, 4, 1));
}

TEST_F(AssessmentDates, AFailedSaveSaysSoAndKeepsTheWindowOpen)
{
    TView_OcenyAll* w = open();
    click(w->RBWszystkie);
    click(w->BGet);
    // Broken only after the window has loaded its rows, so that just the saving fails.
    breakTable(QString("OcenyPlan_%1.db").arg(firm));
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    click(w->BSave);
    EXPECT_TRUE(w->BSave->isEnabled());
    EXPECT_EQ(colour(w, 2), QColor(0, 0, 255));
    // Two boxes follow one click: the question, then the error once saving fails. The window must
    // stay open, and only No closes it without saving.
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Yes, "Zapis danych...");
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    click(w->BClose);
    processEvents();
    EXPECT_TRUE(w->isVisible());
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::No, "Zapis danych...");
    click(w->BClose);
    processEvents();
}
