#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

class DrawGrid;
class QAbstractButton;
class QAbstractItemView;
class QAction;
class QComboBox;
class QTabWidget;
class QModelIndex;
class TDrawGridEx;
class QMessageBox;
class QWidget;

// One step of the road, written as a coroutine. The driver resumes it from its own timer, and
// every click or key is delivered by a timer of its own, so a click that opens a modal window
// never blocks the road: the road goes on inside the modal's loop. A step never runs an event
// loop itself, and never passes a temporary of class type to another coroutine: this compiler
// destroys such arguments twice.
class RoadTask {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        RoadTask get_return_object() { return RoadTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct Resume {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept
                {
                    const auto next = self.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resume{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    explicit RoadTask(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    RoadTask(RoadTask&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    RoadTask(const RoadTask&) = delete;
    RoadTask& operator=(const RoadTask&) = delete;
    RoadTask& operator=(RoadTask&&) = delete;
    ~RoadTask()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool done() const { return !m_handle || m_handle.done(); }
    void resume() { m_handle.resume(); }
    void rethrow() const
    {
        if (m_handle && m_handle.promise().error)
            std::rethrow_exception(m_handle.promise().error);
    }

    // Awaiting a task runs it to its end (a part of a step shared by several steps).
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> waiting) noexcept
    {
        m_handle.promise().continuation = waiting;
        return m_handle;
    }
    void await_resume() const { rethrow(); }

private:
    std::coroutine_handle<promise_type> m_handle;
};

// Drives the program's real windows through their controls: finds windows and controls, clicks,
// types, answers boxes, takes screenshots of the whole screen, and fails the road with a
// screenshot when something does not come in time. A failure ends the process at once, since the
// program's modal loops cannot be unwound from inside.
class RoadDriver : public QObject {
    Q_OBJECT
public:
    using Step = std::function<RoadTask(RoadDriver&)>;

    // Screenshots go to folder (made when missing).
    explicit RoadDriver(const QString& folder);
    ~RoadDriver() override;

    void add(const QString& name, Step step);
    // The program ends here and is started again: the steps after it wait for the next start.
    void addRestart();
    // Starts the next step once the program's loop runs: the first one, or the one after a restart.
    void start();
    // True once every step before the next restart (or the last step) ended well.
    bool runDone() const { return m_runDone; }
    // True once every step ended well.
    bool finished() const { return m_finished; }

    // --- waiting ---
    struct Wait {
        RoadDriver* driver;
        QString what;
        std::function<bool()> condition;
        int seconds;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const {}
    };
    // Suspends the step until condition holds; fails the road after seconds.
    Wait until(const QString& what, std::function<bool()> condition, int seconds = 20);
    // Lets the program run a moment (repaints, deferred steps).
    Wait pause(int milliseconds);
    // The visible window of that class (a window of its own or inside the main window's work area).
    Wait window(const char* className, QWidget** found, int seconds = 20);
    // Until no visible window of that class is left.
    Wait closed(const char* className, int seconds = 20);
    // The message box shown now whose text holds part; answered with the button of that text. The
    // step goes on once the box's loop has returned, unless the answer ends the program.
    Wait answer(const QString& part, const QString& buttonText, int seconds = 20);
    Wait answerLast(const QString& part, const QString& buttonText);

    // --- acting: each delivered from a timer of its own, the step goes on once it started ---
    Wait click(QAbstractButton* button);
    Wait click(QWidget* root, const QString& name);
    Wait trigger(QAction* action);
    // Replaces the text of an edit by typing it key by key, as a user would.
    Wait type(QWidget* edit, const QString& text);
    Wait key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click (or double click) in the middle of a grid cell or of a tree or list item.
    Wait clickCell(DrawGrid* grid, int col, int row, bool twice = false);
    Wait clickItem(QAbstractItemView* view, const QModelIndex& index, bool twice = false);
    // Chooses the first item beginning with text with the arrow keys, as a user on a closed list does.
    Wait choose(QComboBox* combo, const QString& text);
    // A click on the tab of that text.
    Wait clickTab(QTabWidget* tabs, const QString& text);

    // --- finding (the road fails when nothing is found) ---
    static QWidget* visibleWindow(const char* className);
    QWidget* named(QWidget* root, const QString& name);
    template <class T>
    T* named(QWidget* root, const QString& name)
    {
        T* found = qobject_cast<T*>(named(root, name));
        if (!found)
            fail("\"" + name + "\" is not a " + T::staticMetaObject.className());
        return found;
    }
    QAbstractButton* button(QWidget* root, const QString& text);
    // A command by its object name or its text.
    QAction* action(QWidget* root, const QString& text);
    static QMessageBox* shownBox();
    // The first row at or below from whose cell in col reads text; -1 when none.
    static int gridRow(TDrawGridEx* grid, int col, const QString& text, int from = 1);
    // The item of the view's model whose text begins with text, searched through the whole tree.
    QModelIndex item(QAbstractItemView* view, const QString& text);

    // --- results ---
    // A picture of the whole screen, numbered in the road's order; answers its path.
    QString shot(const QString& name);
    void checkLayouts();
    void check(bool condition, const QString& what);
    [[noreturn]] void fail(const QString& what);

private:
    struct Named {
        QString name;
        Step step;
    };

    Wait act(const QString& what, std::function<void()> deed);
    Wait answerBox(const QString& part, const QString& buttonText, int seconds, bool waitForReturn);
    Wait clickAt(QWidget* surface, QPoint point, bool twice, const QString& what);
    void tick();
    void nextStep();

    QString m_folder;
    QList<Named> m_steps;
    int m_current = -1;
    int m_shots = 0;
    // Layout faults of the windows on screen, each said once.
    QSet<QString> m_layoutFaults;
    std::optional<RoadTask> m_task;
    std::coroutine_handle<> m_waiting;
    QString m_waitingFor;
    std::function<bool()> m_condition;
    qint64 m_deadline = 0;
    bool m_finished = false;
    bool m_runDone = false;
    QTimer m_timer;
    // Ends the process when the program's thread stops answering (a loop that never returns).
    std::atomic<qint64> m_lastTick;
    std::atomic<bool> m_stopWatch = false;
    std::thread m_watchdog;
};
