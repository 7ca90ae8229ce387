#pragma once

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>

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

// The title that message boxes of the default error handler carry ("Rovir iravid ozuzudaver").
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Loads the Polish translations of Qt's own dialogs into the running application; false when the
// translation files are not installed.
bool installPolishQtTranslations(QTranslator& translator);

// Shows the exception being handled in the standard error box: its text, the application title
// as caption, the error icon and "OK". Call only inside a catch block.
void reportCurrentException();

// Delivers the event through the running application; an exception escaping the receiver is
// reported by reportCurrentException and the event counts as not handled.
bool notifyGuarded(QObject* receiver, QEvent* event);

// Runs a command; an exception that escapes it is reported by reportCurrentException.
// Answers false when the command did not finish.
bool runGuarded(const std::function<void()>& command);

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
