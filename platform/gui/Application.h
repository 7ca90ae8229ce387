#pragma once

#include <QApplication>
#include <QObject>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QTranslator;
class GuiMessageSink;

// The application object of both programs. An exception that escapes an event handler or a slot
// is shown in the standard error box instead of ending the program.
class RiskApplication : public QApplication {
    Q_OBJECT
public:
    RiskApplication(int& argc, char** argv);
    ~RiskApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<GuiMessageSink> m_sink;
};

// The title that message boxes of the default error handler carry ("Rovir iravid ozuzudaver");
// the program's name while none is set.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Makes Polish the locale of every number and date the program shows, whatever the desktop's.
void usePolishLocale();

// Loads the Polish translations of Qt's own dialogs into the running application; false when the
// translation files are not installed.
bool installPolishQtTranslations(QTranslator& translator);

// True when the program may keep its data in folder. False, after a box saying why, when
// fileSystem (networkFileSystem's answer for the folder) names a network share: SQLite's file
// locks do not keep programs on different computers apart there.
bool acceptProgramFolder(const QString& folder, const QString& fileSystem);

// Shows the exception being handled in the standard error box: its text, the application title
// as caption, the error icon and "OK". Call only inside a catch block.
void reportCurrentException();

// Delivers the event through the running application; an exception escaping the receiver is
// reported by reportCurrentException and the event counts as not handled.
bool notifyGuarded(QObject* receiver, QEvent* event);

// Runs a command; an exception that escapes it is reported by reportCurrentException.
// Answers false when the command did not finish.
bool runGuarded(const std::function<void()>& command);

// A callable that runs its slot under runGuarded, so an exception shows the error box instead of
// crossing Qt's signal dispatch or the grid's event call. It takes the leading arguments the slot
// declares, so it connects to any signal and fills any grid event (std::function).
template <class Slot>
class GuardedSlot {
public:
    explicit GuardedSlot(Slot slot) : m_slot(std::move(slot)) {}

    template <class... Args>
    requires std::invocable<Slot&, Args&&...>
    void operator()(Args&&... args)
    {
        runGuarded([&] { std::invoke(m_slot, std::forward<Args>(args)...); });
    }

private:
    Slot m_slot;
};

template <class Slot>
GuardedSlot<std::decay_t<Slot>> guarded(Slot&& slot)
{
    return GuardedSlot<std::decay_t<Slot>>(std::forward<Slot>(slot));
}

// Connects the signal to the slot run under runGuarded; the connection ends with context.
template <class Sender, class Signal, class Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context, Slot&& slot)
{
    return QObject::connect(sender, signal, context, guarded(std::forward<Slot>(slot)));
}

// The hourglass cursor for as long as the guard lives (or until restore()).
class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
    void restore();

private:
    bool m_active = true;
};
