// The road's assessment part: a risk-reducing action and a nonconformity planned for a hazard
// whose risk is unacceptable, an employee with tasks, the profile's estimation and summary.
#include "components/DrawGridEx.h"
#include "platform/gui/DrawGrid.h"
#include "tests/app/RoadHelp.h"
#include "tests/app/RoadSteps.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

using namespace road_help;

namespace {

// The profile estimation on the first profile, showing a place where its first work has hazards.
RoadTask openEstimation(RoadDriver& road, QWidget** estimation)
{
    QWidget* main = road.visibleWindow("TViewMain");
    co_await road.trigger(road.action(main, "SzacowanieRyzyka"));
    co_await road.window("TViewSzacowanieProfil", estimation);
    auto* tree = road.named<QTreeView>(*estimation, "ViewMOP");
    auto* model = qobject_cast<QStandardItemModel*>(tree->model());
    // Found by the walk below and kept in this coroutine's frame, so the lambdas capturing it by
    // reference stay valid while the step is suspended.
    QModelIndex marked;
    // A std::function, as the walk calls itself by name. It goes depth first and every loop stops
    // once marked is valid, so the first match in tree order wins.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent) && !marked.isValid(); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (index.data(Qt::UserRole + 2).toInt() == 2)
                marked = index;
            // After a match this call returns at once, because its loop condition sees marked
            // already set.
            walk(index);
        }
    };
    // The condition walks the tree afresh at each check, so nodes added after the window opened
    // are still found.
    co_await road.until("a place marked for the profile's work", [&] {
        walk(QModelIndex());
        return marked.isValid();
    });
    // A plain QModelIndex may go stale when the model changes, so it is used right after the wait
    // that found it.
    co_await road.clickItem(tree, marked);
    auto* hazards = road.named<TDrawGridEx>(*estimation, "DrawZagr");
    // Visibility is asked for as well as text, since the next step clicks into this grid. Row 1 is
    // the first row read, as in gridRow's default start.
    co_await road.until("the pair's hazards",
                        [hazards] { return hazards->isVisible() && cellText(hazards, 0, 1) != ""; });
}

// Picks an action from the catalogue into the hazard; on a fresh program the catalogue may be
// empty, and the user writes the action into it first.
RoadTask pickAction(RoadDriver& road, QWidget* editor)
{
    co_await road.clickTab(road.named<QTabWidget>(editor, "PageControl"), "Środki ochrony");
    co_await road.pause(200);
    road.shot("hazard-actions-empty");
    co_await road.click(editor, "BDodaj");
    QWidget* catalogue = nullptr;
    co_await road.window("TViewGlobalneDOR", &catalogue);
    co_await road.pause(300);
    road.shot("action-catalogue");
    auto* actions = road.named<TDrawGridEx>(catalogue, "DrawDOR");
    // The search starts at row 1 and gives -1 when the text is missing, so a negative row means
    // the action still has to be written.
    int row = RoadDriver::gridRow(actions, 0, "Stosowanie ochronników słuchu");
    if (row < 0) {
        // The editor and the catalogue both have a BDodaj; the root passed to click decides which
        // one is pressed.
        co_await road.click(catalogue, "BDodaj");
        QWidget* action = nullptr;
        co_await road.window("TViewEdycjaDOR", &action);
        // Pressed while the name is still empty, to see the refusal; the same dialog then stays
        // open for the real entry.
        co_await road.click(action, "BZastosuj");
        co_await road.answer("Nazwa DOR musi być wypełniona.", "OK");
        co_await road.type(road.named(action, "BNazwa"), "Stosowanie ochronników słuchu");
        co_await road.type(road.named(action, "BOpis"), "Nauszniki przeciwhałasowe przy spawaniu");
        road.shot("action-editor");
        co_await road.click(action, "BZastosuj");
        co_await road.closed("TViewEdycjaDOR");
        // The row is looked up again by its text, so the code does not depend on where the
        // catalogue places a new action.
        row = RoadDriver::gridRow(actions, 0, "Stosowanie ochronników słuchu");
        road.check(row > 0, "the new action in the catalogue");
    }
    co_await road.clickCell(actions, 0, row);
    co_await road.click(catalogue, "BClose");
    co_await road.closed("TViewGlobalneDOR");
    // Checks row 1 alone, so the hazard must have had no action before this pick; an earlier one
    // standing first would fail the road.
    auto* chosen = road.named<TDrawGridEx>(editor, "SgZagroz");
    road.check(cellText(chosen, 0, 1) == "Stosowanie ochronników słuchu", "the action in the hazard's list");
    road.shot("hazard-action-picked");
}

// The corrective action is planned through its dialog; the responsible person cannot be chosen
// before any employee exists, and a wrong date is refused before anything is kept.
RoadTask planCorrection(RoadDriver& road, QWidget* editor)
{
    co_await road.clickTab(road.named<QTabWidget>(editor, "PageControl"), "Szacowanie ryzyka (Risk Score)");
    // The button's enabled state serves as the sign of an unacceptable risk: when it is already
    // on, the estimate is left as it is.
    auto* plan = road.named<QPushButton>(editor, "Dzkor");
    if (!plan->isEnabled()) {
        // The estimate is raised to an unacceptable risk: the gravest item of each list.
        for (const char* name : {"CBLudzie1", "CBEkspo1", "CBPrawdop1"}) {
            auto* list = road.named<QComboBox>(editor, name);
            // Counts on lists ordered from the gravest down. A first item beginning with '-' is
            // passed over: with "---" at 0, item 1 is taken; with a real entry at 0, item 0 is.
            const QString gravest = list->itemText(list->itemText(0).trimmed().startsWith('-') ? 1 : 0);
            co_await road.choose(list, gravest);
        }
    }
    co_await road.pause(200);
    road.shot("hazard-unacceptable");
    // Reads the same button again, now after the three choices, so raising the estimate must have
    // enabled it without the hazard being saved.
    road.check(plan->isEnabled(), "planning to be offered for an unacceptable risk");
    co_await road.click(plan);
    QWidget* entry = nullptr;
    co_await road.window("TViewNiezgodnosc", &entry);
    co_await road.pause(200);
    road.shot("nonconformity-new");
    // This refusal comes just while no employee is stored, so the step has to run before
    // employeeWithTasks.
    co_await road.click(entry, "SpeedButton1");
    co_await road.answer("Brak zdefiniowanych pracowników.", "OK");
    // Taken from the dialog's own date field, so a date in the format the program writes is at
    // hand for the correction below.
    const QString today = road.named<QLineEdit>(entry, "EData")->text();
    co_await road.type(road.named<QPlainTextEdit>(entry, "Opis"), "Wymiana spawarki na cichszą, ekrany akustyczne");
    co_await road.type(road.named(entry, "Przyczyna"), "Przestarzały sprzęt spawalniczy");
    // There is no month 13, while the other fields hold usable values, so the box that follows
    // must be about this date.
    co_await road.type(road.named(entry, "ETermin"), "31.13.2026");
    co_await road.type(road.named(entry, "EBudzet"), "12500");
    road.shot("nonconformity-wrong-date");
    co_await road.click(entry, "BOK");
    co_await road.answer("Pole \"Planowany termin wykonania\" nie zawiera poprawnej daty.", "OK");
    // Only the date is typed again; the texts and the budget have to survive the refusal for the
    // second BOK to close the dialog.
    co_await road.type(road.named(entry, "ETermin"), today);
    co_await road.click(entry, "BOK");
    co_await road.closed("TViewNiezgodnosc");
}

// Opens the first hazard's editor and hands that one window to pickAction and planCorrection in
// turn, then saves. Both parts need the editor open and leave it open, on the tab they used last.
RoadTask actionAndNonconformity(RoadDriver& road)
{
    QWidget* estimation = nullptr;
    co_await openEstimation(road, &estimation);
    road.shot("estimation");
    auto* hazards = road.named<TDrawGridEx>(estimation, "DrawZagr");
    // Row 1 is sure to hold a hazard here: openEstimation returned only after that cell had text.
    co_await road.clickCell(hazards, 0, 1);
    co_await road.click(estimation, "SBEdit");
    QWidget* editor = nullptr;
    co_await road.window("TViewEdycjaZagr", &editor);
    co_await pickAction(road, editor);
    // Closing with the picked action unsaved asks first; cancelling keeps the editor as it is.
    co_await road.click(editor, "BZamknij");
    co_await road.answer("Czy zapisać zmienione dane?", "Anuluj");
    // The pointer is compared, not just the class, because planCorrection goes on using this very
    // editor.
    road.check(RoadDriver::visibleWindow("TViewEdycjaZagr") == editor,
               "the editor still open after the cancelled close");
    road.check(cellText(road.named<TDrawGridEx>(editor, "SgZagroz"), 0, 1) == "Stosowanie ochronników słuchu",
               "the picked action kept after the cancelled close");
    co_await planCorrection(road, editor);
    co_await road.click(editor, "BZapisz");
    co_await road.pause(300);
    road.shot("hazard-saved");
    // No question is answered this time: after BZapisz nothing should be unsaved. If the box did
    // come up, the wait for closing would run out and fail the road.
    co_await road.click(editor, "BZamknij");
    co_await road.closed("TViewEdycjaZagr");
    co_await road.click(estimation, "BZamknij");
    co_await road.closed("TViewSzacowanieProfil");
}

// Texts as long as their fields hold, Polish letters throughout.
QString fullWidth(const QString& pattern, int width)
{
    // Repeats the pattern until it is long enough, then cuts. The 23-character first-name pattern
    // at width 32 grows to 46 and is cut to 32, ending in "Małgorzat". The pattern must not be
    // empty, or the loop would not end.
    QString text;
    while (text.size() < width)
        text += pattern;
    return text.left(width);
}

// One task through its dialog; a wrong date is refused and the dialog puts today's in its place.
RoadTask addTask(RoadDriver& road, QWidget* employee, int type, const char* code, const char* name)
{
    // type must be 1 (one-time) or 2 (periodic): it picks the tab here and, as the number at the
    // end of the name, the button BDodaj1 or BDodaj2.
    co_await road.clickTab(road.named<QTabWidget>(employee, "PageControl"),
                           type == 1 ? "Zadania jednorazowe" : "Zadania okresowe");
    co_await road.click(employee, "BDodaj" + QString::number(type));
    QWidget* task = nullptr;
    co_await road.window("TViewZadanie", &task);
    co_await road.click(task, "BOk");
    co_await road.answer("Należy wypełnić kod zadania", "OK");
    // The keys go to the combo box's inner line edit, so the code is typed freely and need not be
    // in the list.
    co_await road.type(road.named<QComboBox>(task, "CKod")->lineEdit(), code);
    co_await road.type(road.named(task, "ENazwa"), name);
    auto* date = road.named<QLineEdit>(task, "EData");
    // Read before the wrong date is typed, so that the value the dialog restores can be compared
    // with it.
    const QString today = date->text();
    // February has no 30th, yet day and month are each in range, so this needs a real calendar
    // check to be refused.
    co_await road.type(date, "30.02.2026");
    if (type == 2)
        co_await road.key(road.named(task, "COkres"), Qt::Key_End);
    road.shot(type == 1 ? "task-one-time" : "task-periodic");
    co_await road.click(task, "BOk");
    co_await road.answer("Niepoprawna data", "OK");
    road.check(date->text() == today, "today's date back in the task's date");
    // Nothing is retyped: the restored date must be enough for the same dialog to be accepted now.
    co_await road.click(task, "BOk");
    co_await road.closed("TViewZadanie");
}

// Adds one employee with a profile and two tasks, then finds it in the employee file by its
// surname. The file window stays open from start to end, while the employee dialog is opened
// twice: once to save, once to cancel.
RoadTask employeeWithTasks(RoadDriver& road)
{
    QWidget* main = road.visibleWindow("TViewMain");
    co_await road.trigger(road.action(main, "Listapracownik1"));
    QWidget* file = nullptr;
    co_await road.window("TViewPracownik", &file);
    co_await road.click(file, "BDodaj");
    QWidget* employee = nullptr;
    co_await road.window("TViewEdycjaPracownik", &employee);
    co_await road.click(employee, "BZapisz");
    co_await road.answer("Należy wypełnić imię pracownika", "OK");
    // The 48-character pattern is doubled to 96 and cut to 64, so the surname ends in
    // "Żółkiewska-Łęczy".
    const QString surname = fullWidth("Żółkiewska-Łęczycka-Ćwiąkalska-Źdźbło-Gęślańska-", 64);
    const QString name = fullWidth("Małgorzata-Zofia-Ślęża-", 32);
    // A user types on past the field's end; the field keeps what it holds.
    co_await road.type(road.named(employee, "ENazwisko"), surname + "ńść");
    // 34 characters are typed here, two more than the 32 built above.
    co_await road.type(road.named(employee, "EImie"), name + "ąę");
    // 67 characters were typed and 64 must remain. The surname has to match exactly, as it is the
    // key for finding the employee's row later.
    road.check(road.named<QLineEdit>(employee, "ENazwisko")->text() == surname, "the surname cut at its field's width");
    co_await road.click(employee, "BWybor");
    QWidget* profiles = nullptr;
    co_await road.window("TViewListaProfili", &profiles);
    co_await road.clickCell(road.named<DrawGrid>(profiles, "Lista"), 0, 1);
    co_await road.click(profiles, "BWybierz");
    co_await road.closed("TViewListaProfili");
    road.check(!road.named<QLineEdit>(employee, "EProfil")->text().isEmpty(), "the chosen profile in the employee");
    road.shot("employee-basic");
    // The texts are passed as const char* literals, which keeps to the rule in RoadDriver.h: a
    // QString temporary must not be an argument of a coroutine.
    co_await addTask(road, employee, 1, "BHP", "Szkolenie okresowe BHP na stanowisku spawacza");
    // A task begun and cancelled adds nothing.
    co_await road.click(employee, "BDodaj1");
    QWidget* task = nullptr;
    co_await road.window("TViewZadanie", &task);
    co_await road.type(road.named(task, "ENazwa"), "Porzucone zadanie");
    co_await road.click(task, "BAnuluj");
    co_await road.closed("TViewZadanie");
    co_await addTask(road, employee, 2, "BAD", "Badania lekarskie okresowe");
    road.shot("employee-tasks");
    co_await road.click(employee, "BZapisz");
    co_await road.closed("TViewEdycjaPracownik");
    auto* list = road.named<TDrawGridEx>(file, "DrawPrac");
    // Column 1 is searched for the full 64 characters, so a surname shortened on saving would give
    // -1 and fail the check.
    const int row = RoadDriver::gridRow(list, 1, surname);
    road.check(row > 0, "the employee in the employee file under the whole surname");
    road.shot("employee-file");
    // A change given up leaves the stored employee as it was.
    co_await road.clickCell(list, 1, row);
    co_await road.click(file, "BZmien");
    // The first dialog is closed by now, so employee is pointed at the newly opened one before it
    // is used again.
    co_await road.window("TViewEdycjaPracownik", &employee);
    co_await road.type(road.named(employee, "ENazwisko"), "Zmieniona");
    co_await road.click(employee, "BAnuluj");
    co_await road.closed("TViewEdycjaPracownik");
    // The same row number is expected, so this covers both the surname and its place in the list.
    road.check(RoadDriver::gridRow(list, 1, surname) == row, "the surname kept after a cancelled change");
    co_await road.click(file, "BZamknij");
    co_await road.closed("TViewPracownik");
}

} // namespace

void addAssessSteps(RoadDriver& road)
{
    // The order matters: planning the correction expects that no employees exist, and the step
    // after it creates one.
    road.add("a risk-reducing action and a planned corrective action", actionAndNonconformity);
    road.add("an employee with tasks", employeeWithTasks);
}
