/*
 * Drives the running program through a queue of scripted steps, from inside its own event loop.
 * Each step is a coroutine: nextStep starts it, an awaited Wait stores a condition and a deadline,
 * and the 40 ms tick polls that condition and resumes the step. Clicks, keys and typing run from
 * zero timers of their own, so the road can go on while a deed sits in a modal loop. A failed
 * check, a missed deadline or an escaped standard exception ends the process with a screenshot,
 * and a separate thread ends it when ticks stop coming.
 */
#include "tests/app/RoadDriver.h"

#include "components/DrawGridEx.h"
#include "platform/gui/DrawGrid.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Every time limit times this factor, for runs under a memory checker (ROAD_TIME_SCALE).
qint64 timeScale()
{
    // An unset or unreadable variable gives 0, which qMax lifts to 1, so limits are never
    // shortened. With a value of 5 the 90 s stall limit becomes 450 s.
    static const qint64 scale = qMax(1, qEnvironmentVariableIntValue("ROAD_TIME_SCALE"));
    return scale;
}

// Longest time the program's thread may go without letting the road's timer run.
const qint64 stallLimit = 90'000 * timeScale();

QString plain(QString text)
{
    return text.remove('&');
}

// A file name from the first words of a text: Polish letters without their marks, dashes between.
QString fileName(const QString& text)
{
    const QString from = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    const QString to = "acelnoszzACELNOSZZ";
    QString name;
    // For example, "Czy zapisać zmiany?" becomes "czy-zapisac-zmiany": ć maps to c, the spaces and
    // the question mark turn into dashes, and the split drops the empty part at the end. At most
    // four words are kept.
    for (QChar ch : text.left(40)) {
        if (const int at = from.indexOf(ch); at >= 0)
            ch = to[at];
        name += ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toLower() : QChar('-');
    }
    return name.split('-', Qt::SkipEmptyParts).mid(0, 4).join('-');
}

// A command a user can reach: enabled and visible, in menus that are enabled all the way up.
bool reachable(QAction* action)
{
    if (!action->isVisible() || !action->isEnabled())
        return false;
    // An action can sit in several menus, and one hidden or disabled menu among them, at any
    // height, makes it unreachable here.
    for (QObject* holder : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder); menu && !reachable(menu->menuAction()))
            return false;
    }
    return true;
}

void say(const QString& line)
{
    std::fprintf(stderr, "road: %s\n", line.toUtf8().constData());
    // The process may end through _Exit right after a message, and that does not promise to flush
    // streams.
    std::fflush(stderr);
}

} // namespace

RoadDriver::RoadDriver(const QString& folder) : m_folder(folder), m_lastTick(now())
{
    // An earlier run's folder is deleted with all it holds, so the folder given must belong to the
    // road alone.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &RoadDriver::tick);
    // The watchdog starts here, not in start(), and goes on counting while the timer is stopped.
    // The time before the first tick and between two runs therefore has to fit into the stall
    // limit as well.
    m_watchdog = std::thread([this] {
        while (!m_stopWatch) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (now() - m_lastTick > stallLimit) {
                say("the program stopped answering; screenshot in " + m_folder + "/stalled.png");
                // The picture is taken by an outside command because the GUI thread, which Qt
                // needs for a screen grab, is the one that hangs.
                const QString command = "import -window root '" + m_folder + "/stalled.png'";
                [[maybe_unused]] const int ignored = std::system(command.toLocal8Bit().constData());
                std::_Exit(1);
            }
        }
    });
}

RoadDriver::~RoadDriver()
{
    m_stopWatch = true;
    // The join is required, since destroying a joinable std::thread terminates the program. It can
    // take about half a second, until the watchdog wakes from its sleep and sees the flag.
    m_watchdog.join();
}

void RoadDriver::add(const QString& name, Step step)
{
    m_steps.append({name, std::move(step)});
}

void RoadDriver::addRestart()
{
    // An entry without a step function marks a restart; nextStep ends the run when it reaches one.
    m_steps.append({QString(), Step()});
}

void RoadDriver::start()
{
    m_runDone = false;
    m_timer.start();
    // The first step waits for the event loop, so start() returns before any step runs. After a
    // restart, nextStep moves past the marker on which the last run stopped.
    QTimer::singleShot(0, this, [this] { nextStep(); });
}

void RoadDriver::nextStep()
{
    m_task.reset();
    // m_runDone tells that this run is over, while m_finished is set only when the whole queue has
    // passed.
    if (++m_current >= m_steps.size()) {
        m_finished = true;
        m_runDone = true;
        m_timer.stop();
        say("every step passed");
        return;
    }
    if (!m_steps[m_current].step) {
        // The program is ending; the road goes on at its next start.
        m_runDone = true;
        m_timer.stop();
        return;
    }
    say("step " + m_steps[m_current].name);
    m_task.emplace(m_steps[m_current].step(*this));
    // Runs the step up to its first wait or to its end. A step that never waits is finished here,
    // and the next one starts at once without a tick.
    m_task->resume();
    if (m_task->done()) {
        try {
            m_task->rethrow();
        } catch (const std::exception& error) {
            fail(QString("exception: ") + error.what());
        }
        nextStep();
    }
}

void RoadDriver::tick()
{
    // Noted before anything else, so that ticks with nothing to wait for also show the watchdog
    // that the thread is alive.
    m_lastTick = now();
    if (!m_waiting)
        return;
    // The condition is asked before the deadline, so something that came late but is there at this
    // tick still passes.
    if (!m_condition()) {
        if (now() > m_deadline)
            fail(m_waitingFor + " did not come in time");
        return;
    }
    // The stored wait is cleared before the resume because the step usually sets its next wait
    // during that call; clearing afterwards would erase the new one.
    const auto waiting = std::exchange(m_waiting, {});
    m_condition = {};
    waiting.resume();
    if (m_task && m_task->done()) {
        try {
            m_task->rethrow();
        } catch (const std::exception& error) {
            fail(QString("exception: ") + error.what());
        }
        nextStep();
    }
}

void RoadDriver::Wait::await_suspend(std::coroutine_handle<> waiting)
{
    // There is room for one wait only, so a step has to await its waits one after another.
    driver->m_waiting = waiting;
    driver->m_waitingFor = what;
    driver->m_condition = condition;
    // With 20 seconds and a time scale of 5 the step gets 100,000 ms. The time runs from the
    // moment of suspension.
    driver->m_deadline = now() + qint64(seconds) * 1000 * timeScale();
}

RoadDriver::Wait RoadDriver::until(const QString& what, std::function<bool()> condition, int seconds)
{
    return Wait{this, what, std::move(condition), seconds};
}

RoadDriver::Wait RoadDriver::pause(int milliseconds)
{
    // The pause itself is not scaled and counts from this call. Its limit leaves spare time: 1500
    // ms gives 1 + 5 = 6 seconds.
    const qint64 end = now() + milliseconds;
    return until(
        "a pause", [end] { return now() >= end; }, milliseconds / 1000 + 5);
}

QWidget* RoadDriver::visibleWindow(const char* className)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        // inherits also accepts derived classes, and the search covers child widgets as well as
        // top-level windows.
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    }
    return nullptr;
}

RoadDriver::Wait RoadDriver::window(const char* className, QWidget** found, int seconds)
{
    // found is written at every poll and stays null until the window shows, so the caller's
    // pointer must outlive the wait.
    return until(
        QString("window %1").arg(className),
        [className, found] { return (*found = visibleWindow(className)) != nullptr; }, seconds);
}

RoadDriver::Wait RoadDriver::closed(const char* className, int seconds)
{
    // A window that is merely hidden counts as closed.
    return until(
        QString("the close of %1").arg(className), [className] { return !visibleWindow(className); }, seconds);
}

QMessageBox* RoadDriver::shownBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

RoadDriver::Wait RoadDriver::answer(const QString& part, const QString& buttonText, int seconds)
{
    return answerBox(part, buttonText, seconds, true);
}

RoadDriver::Wait RoadDriver::answerLast(const QString& part, const QString& buttonText)
{
    return answerBox(part, buttonText, 20, false);
}

RoadDriver::Wait RoadDriver::answerBox(const QString& part, const QString& buttonText, int seconds, bool waitForReturn)
{
    // The box is answered from its own timer, and the step goes on only once the box's loop has
    // returned: until then the code that asked still waits for its answer, as a user's clicks do.
    auto loopOfBox = std::make_shared<int>(0);
    // The condition works in two phases. While loopOfBox is 0 it looks for the box, then checks
    // its text, takes a picture and queues the click. From then on it only compares loop levels:
    // if the box was met at level 2, the wait ends once a tick runs at level 1.
    return until(
        "a box saying \"" + part + "\"",
        [this, part, buttonText, loopOfBox, waitForReturn] {
            const int level = int(QThread::currentThread()->loopLevel());
            if (*loopOfBox > 0)
                return level < *loopOfBox;
            QMessageBox* box = shownBox();
            if (!box || !box->isVisible())
                return false;
            // A box with other text fails at once instead of waiting for the deadline, since it
            // would block the expected one anyway.
            if (!box->text().contains(part))
                fail("the box says \"" + box->text() + "\", not \"" + part + "\"");
            shot("box-" + fileName(part));
            QPointer<QAbstractButton> target = button(box, buttonText);
            *loopOfBox = level;
            QTimer::singleShot(0, this, [target] {
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            });
            // Without waiting for the return, the step resumes as soon as the click is queued,
            // while the box may still be open.
            return !waitForReturn;
        },
        seconds);
}

RoadDriver::Wait RoadDriver::act(const QString& what, std::function<void()> deed)
{
    // The flag is set before the deed because a deed that opens a modal dialog does not return
    // until the dialog closes. Set afterwards, it would leave the road waiting for a dialog that
    // only its own next steps can close.
    auto started = std::make_shared<bool>(false);
    QTimer::singleShot(0, this, [started, deed = std::move(deed)] {
        *started = true;
        deed();
    });
    return until(what, [started] { return *started; });
}

RoadDriver::Wait RoadDriver::click(QAbstractButton* button)
{
    // fail ends the process, so the lines after a check can rely on what it tested. The widget may
    // still be destroyed before the queued click, hence the QPointer and the second test.
    check(button != nullptr, "a button to click");
    if (!button->isVisible() || !button->isEnabled())
        fail("button \"" + plain(button->text()) + "\" (" + button->objectName() + ") cannot be clicked");
    QPointer<QAbstractButton> target = button;
    return act("a click on " + button->objectName(), [this, target] {
        if (!target)
            fail("the button went away before its click");
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    });
}

RoadDriver::Wait RoadDriver::click(QWidget* root, const QString& name)
{
    return click(named<QAbstractButton>(root, name));
}

RoadDriver::Wait RoadDriver::trigger(QAction* action)
{
    check(action != nullptr, "a command to choose");
    // trigger() opens no menu, so this test stands in for the user's way through the menus.
    if (!reachable(action))
        fail("command \"" + plain(action->text()) + "\" cannot be chosen");
    QPointer<QAction> target = action;
    return act("the command " + plain(action->text()), [this, target] {
        if (!target)
            fail("the command went away before it was chosen");
        target->trigger();
    });
}

RoadDriver::Wait RoadDriver::type(QWidget* edit, const QString& text)
{
    check(edit != nullptr && edit->isVisible() && edit->isEnabled(), "an edit to type into");
    QPointer<QWidget> target = edit;
    return act("typing into " + edit->objectName(), [this, target, text] {
        if (!target)
            fail("the edit went away before typing");
        target->setFocus(Qt::OtherFocusReason);
        // A user selects what stands there (as with the mouse: key filters let no shortcut in) and
        // types over it.
        if (auto* line = qobject_cast<QLineEdit*>(target.data()))
            line->selectAll();
        else
            gui_testing::pressKey(target, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text would leave the selected content in place, so it is deleted with a
        // key.
        if (text.isEmpty())
            gui_testing::pressKey(target, Qt::Key_Backspace);
        gui_testing::typeText(target, text);
    });
}

RoadDriver::Wait RoadDriver::key(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    check(target != nullptr, "a control for a key");
    QPointer<QWidget> receiver = target;
    return act("a key on " + target->objectName(), [this, receiver, key, modifiers] {
        if (!receiver)
            fail("the control went away before its key");
        QTest::keyClick(receiver, Qt::Key(key), modifiers);
    });
}

RoadDriver::Wait RoadDriver::clickAt(QWidget* surface, QPoint point, bool twice, const QString& what)
{
    QPointer<QWidget> target = surface;
    return act(what, [this, target, point, twice] {
        if (!target)
            fail("the control went away before its click");
        if (twice)
            QTest::mouseDClick(target, Qt::LeftButton, {}, point);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, point);
    });
}

RoadDriver::Wait RoadDriver::clickCell(DrawGrid* grid, int col, int row, bool twice)
{
    check(grid != nullptr, "a grid to click in");
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the grid itself.
    const QRect cell = grid->cellRect(col, row);
    if (cell.isEmpty())
        fail(QString("cell %1,%2 of %3 is out of view").arg(col).arg(row).arg(grid->objectName()));
    return clickAt(grid->viewport(), cell.center(), twice,
                   QString("a click on %1 row %2").arg(grid->objectName()).arg(row));
}

RoadDriver::Wait RoadDriver::clickItem(QAbstractItemView* view, const QModelIndex& index, bool twice)
{
    check(view != nullptr && index.isValid(), "an item to click");
    // Scrolling has to come before visualRect, whose result depends on the scroll position. In a
    // QTreeView it also opens collapsed parents of the item.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    if (rect.isEmpty())
        fail("item \"" + index.data().toString() + "\" is out of view");
    return clickAt(view->viewport(), rect.center(), twice, "a click on \"" + index.data().toString() + "\"");
}

RoadDriver::Wait RoadDriver::choose(QComboBox* combo, const QString& text)
{
    check(combo != nullptr && combo->isVisible() && combo->isEnabled(), "a list to choose from");
    // The first item that begins with the text wins, so a short text may match an earlier item
    // than intended.
    const int wanted = combo->findText(text, Qt::MatchStartsWith);
    if (wanted < 0)
        fail("no item \"" + text + "\" in " + combo->objectName());
    QPointer<QComboBox> target = combo;
    return act("choosing \"" + text + "\" in " + combo->objectName(), [this, target, wanted] {
        if (!target)
            fail("the list went away before the choice");
        target->setFocus(Qt::OtherFocusReason);
        // The list is walked by keys, one change at a time: from index 1 to 3 it takes two presses
        // of Down. The pointer is tested again after each key because a change handler may destroy
        // the list.
        while (target && target->currentIndex() != wanted) {
            const int before = target->currentIndex();
            QTest::keyClick(target, target->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            // A key that moves nothing would otherwise keep this loop running forever.
            if (target && target->currentIndex() == before)
                fail("the list " + target->objectName() + " does not move to its item");
        }
    });
}

RoadDriver::Wait RoadDriver::clickTab(QTabWidget* tabs, const QString& text)
{
    check(tabs != nullptr, "tabs to click");
    for (int index = 0; index < tabs->count(); ++index) {
        if (plain(tabs->tabText(index)) == text) {
            if (!tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
                fail("the tab \"" + text + "\" cannot be clicked");
            // tabRect is given in the tab bar's coordinates, so the bar receives the click, not
            // the tab widget.
            return clickAt(tabs->tabBar(), tabs->tabBar()->tabRect(index).center(), false,
                           "a click on the tab " + text);
        }
    }
    fail("no tab \"" + text + "\" in " + tabs->objectName());
}

int RoadDriver::gridRow(TDrawGridEx* grid, int col, const QString& text, int from)
{
    // Needs the cell's whole text, unlike item(), and returns -1 instead of failing. A caller can
    // pass the row after a hit as from to find the next duplicate.
    for (int row = from; row < grid->rowCount(); ++row) {
        if (grid->FGetCell(col, row)->Text == text)
            return row;
    }
    return -1;
}

QModelIndex RoadDriver::item(QAbstractItemView* view, const QString& text)
{
    check(view != nullptr && view->model() != nullptr, "a tree or list to look in");
    const QAbstractItemModel* model = view->model();
    // Parents are taken from the front and children added at the back, so the search goes level by
    // level and the match nearest the root wins. Only column 0 is read.
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (index.data().toString().startsWith(text))
                return index;
            pending.append(index);
        }
    }
    fail("no item \"" + text + "\" in " + view->objectName());
}

QWidget* RoadDriver::named(QWidget* root, const QString& name)
{
    check(root != nullptr, "a window to look for " + name + " in");
    // findChild looks at descendants only, so root itself is never found by its own name.
    auto* found = root->findChild<QWidget*>(name);
    if (!found)
        fail("no control " + name + " in " + root->objectName());
    return found;
}

QAbstractButton* RoadDriver::button(QWidget* root, const QString& text)
{
    check(root != nullptr, "a window to look for \"" + text + "\" in");
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
        // Hidden buttons are passed over, so a visible one with the same caption can still be
        // found.
        if (candidate->isVisible() && plain(candidate->text()) == text)
            return candidate;
    }
    fail("no button \"" + text + "\" in " + root->objectName());
}

QAction* RoadDriver::action(QWidget* root, const QString& text)
{
    check(root != nullptr, "a window to look for the command \"" + text + "\" in");
    for (QAction* candidate : root->findChildren<QAction*>()) {
        // Hidden and disabled commands are returned too; trigger() is what refuses them.
        if (candidate->objectName() == text || plain(candidate->text()) == text)
            return candidate;
    }
    fail("no command \"" + text + "\" in " + root->objectName());
}

QString RoadDriver::shot(const QString& name)
{
    // The running number keeps the pictures in the order they were taken, as in "03-failure.png"
    // for the third.
    const QString path = QString("%1/%2-%3.png").arg(m_folder).arg(++m_shots, 2, 10, QChar('0')).arg(name);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(path);
    checkLayouts();
    return path;
}

void RoadDriver::checkLayouts()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!qobject_cast<FormBase*>(widget) || !widget->isVisible())
            continue;
        // A layout fault is reported once per road and does not stop it, though the same window is
        // checked again at every shot.
        for (const QString& fault : window_layout::layoutFaults(widget))
            if (!m_layoutFaults.contains(fault)) {
                m_layoutFaults.insert(fault);
                say("layout: " + fault);
            }
    }
}

void RoadDriver::check(bool condition, const QString& what)
{
    if (!condition)
        fail("expected " + what);
}

void RoadDriver::fail(const QString& what)
{
    const QString step = m_current >= 0 && m_current < m_steps.size() ? m_steps[m_current].name : QString("start");
    say("FAILED in step " + step + ": " + what);
    say("screenshot " + shot("failure"));
    // _Exit leaves without unwinding, so no nested dialog loop, suspended step or watchdog join
    // can hold up the end. Functions with a result may therefore finish on a call to fail.
    std::_Exit(1);
}
