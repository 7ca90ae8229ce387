/*
 * Checks how failures reach the user as message boxes, and how the program folder, Polish texts
 * and formats and the wait cursor behave. The box tests follow one order: the application title is
 * set, a BoxResponder is told which text, answer and title to expect, the failing code runs, and
 * the recorded boxes are examined. Title, default locale, translators and override cursor belong
 * to the whole process, so tests set what they rely on and several put it back.
 */
#include "platform/gui/Application.h"
#include "platform/system/DateTime.h"
#include "platform/system/Exception.h"
#include "tests/support/GuiTesting.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using gui_testing::BoxResponder;

TEST(Application, EscapedExceptionsShowTheirTextUnderTheApplicationTitle)
{
    setApplicationTitle("Rovir iravid ozuzudaver");
    struct Case {
        std::function<void()> thrower;
        QString text;
    };
    // Exception and PlainError show their text unchanged, while another standard exception gets a
    // prefix. bad_alloc also derives from std::exception, so it has to be told apart before the
    // general case to get its own sentence. The thrown int has no text at all and ends in the last
    // resort.
    const QList<Case> cases{
        {[] { throw Exception("Błąd UpdateZagr: Brak dostępu do bazy Firma"); },
         "Błąd UpdateZagr: Brak dostępu do bazy Firma"},
        {[] { throw PlainError("Błąd wczytania drzewa"); }, "Błąd wczytania drzewa"},
        {[] { throw std::runtime_error("disk full"); }, "Błąd programu: disk full"},
        {[] { throw std::bad_alloc(); }, "Brak pamięci do wykonania operacji."},
        {[] { throw 42; }, "Wystąpił nieznany błąd programu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Made anew for each case, so the count of one box below refers to this case alone.
        BoxResponder boxes;
        boxes.expect(c.text, MsgAnswer::Ok, "Rovir iravid ozuzudaver");
        EXPECT_FALSE(runGuarded(c.thrower));
        // Guards the index on the next line: with no box recorded, boxes()[0] would be out of
        // range.
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].icon, MsgIcon::Error);
    }
}

TEST(Application, CommandThatFinishesShowsNothing)
{
    BoxResponder boxes;
    int runs = 0;
    EXPECT_TRUE(runGuarded([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(Application, ProgramFolderOnANetworkShareIsRefusedWithItsReason)
{
    // The empty name stands for a folder that is accepted: no box is expected then and the call
    // returns true. The two named file systems must give false and one box quoting the name.
    for (const QString& fileSystem : {QString(), QStringLiteral("NFS"), QStringLiteral("CIFS")}) {
        SCOPED_TRACE(fileSystem.toStdString());
        BoxResponder boxes;
        if (!fileSystem.isEmpty())
            boxes.expect("Folder programu /mnt/bhp/Dududu leży w udziale sieciowym (" + fileSystem
                             + ").\nProgram nie pracuje na danych w udziale sieciowym, bo blokady plików bazy danych "
                               "nie są tam pewne. Wskaż folder na dysku lokalnym w zmiennej środowiska RISK_HOME.",
                         MsgAnswer::Ok, "Błąd");
        EXPECT_EQ(acceptProgramFolder("/mnt/bhp/Dududu", fileSystem), fileSystem.isEmpty());
        EXPECT_TRUE(boxes.satisfied());
        EXPECT_EQ(boxes.boxes().size(), fileSystem.isEmpty() ? 0 : 1);
    }
}

TEST(Application, QtDialogsSpeakPolish)
{
    QTranslator translator;
    ASSERT_TRUE(installPolishQtTranslations(translator));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj");
    // Takes the translator out again so that later tests see untranslated Qt texts.
    QCoreApplication::removeTranslator(&translator);
}

TEST(Application, NumbersAndDatesArePolishWhateverTheDesktopsLocale)
{
    // A default-constructed QLocale copies the current default, which is put back at the end
    // because it applies to the whole process.
    const QLocale before;
    for (const QLocale& desktop : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(desktop.name().toStdString());
        // Set before usePolishLocale(), so the Polish results below can't come from a locale that
        // was already Polish.
        QLocale::setDefault(desktop);
        usePolishLocale();
        // The day has no leading zero but the month has two digits: 4 March gives 4.03.2024.
        EXPECT_EQ(shortDateText(QDate(2024, 3, 4)), "4.03.2024");
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1234,5");
        // monthName() gives the form used inside a date, the genitive "marca", where a month
        // standing alone would be "marzec".
        EXPECT_EQ(QLocale().monthName(3), "marca");
    }
    QLocale::setDefault(before);
}

TEST(Application, HourglassLastsAsLongAsItsGuard)
{
    {
        HourglassCursor hourglass;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Ends the wait cursor before the guard goes out of scope; the guard's own end must then
        // leave no override cursor behind either.
        hourglass.restore();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        HourglassCursor outer;
        {
            HourglassCursor inner;
        }
        // Qt keeps override cursors on a stack, so the inner guard takes off its own entry and the
        // outer one's still shows.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// A receiver whose event handler fails, as a slot of a window may.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        // Throws for User events alone; others go on to QObject, which lets the test send an
        // ordinary event to the same receiver afterwards.
        if (event->type() == QEvent::User)
            throw Exception("Błąd DeleteDor: Rekord nie został odnaleziony Id_dor = 7");
        return QObject::event(event);
    }
};

} // namespace

TEST(Application, ExceptionEscapingAnEventHandlerIsShownAndTheProgramGoesOn)
{
    setApplicationTitle("Rovir iravid ozuzudaver");
    BoxResponder boxes;
    FailingReceiver receiver;
    // Directly, and through the test program's application object as the program's events go.
    const QList<std::function<bool(QEvent*)>> deliveries{
        [&](QEvent* event) { return notifyGuarded(&receiver, event); },
        [&](QEvent* event) { return QCoreApplication::sendEvent(&receiver, event); },
    };
    for (const auto& deliver : deliveries) {
        boxes.expect("Błąd DeleteDor: Rekord nie został odnaleziony Id_dor = 7", MsgAnswer::Ok,
                     "Rovir iravid ozuzudaver");
        QEvent failing(QEvent::User);
        // A delivery that ended in an exception reports the event as not handled.
        EXPECT_FALSE(deliver(&failing));
        QEvent ordinary(QEvent::None);
        // Its result doesn't matter; it shows that the receiver can still be reached after the
        // failure and that no further box appears.
        deliver(&ordinary);
    }
    // One responder serves both deliveries, so two boxes mean one for each failing event and none
    // for the ordinary ones.
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.satisfied());
}

namespace {

// A window whose key, paint and slot handlers fail as a window's command may, beside a button
// that still works.
class FailingWindow : public QWidget {
public:
    FailingWindow()
    {
        auto* layout = new QVBoxLayout(this);
        failing = new QPushButton("Zapisz", this);
        working = new QPushButton("Dalej", this);
        layout->addWidget(failing);
        layout->addWidget(working);
        QObject::connect(failing, &QPushButton::clicked, [] { fail(); });
        QObject::connect(working, &QPushButton::clicked, [this] { ++runs; });
    }

    static void fail() { throw Exception("Błąd UpdateProf: Brak dostępu do bazy Prof_3"); }

    void clickWithMouse(QWidget* button)
    {
        // Sent to the native window instead of the button, so Qt's own dispatch has to find the
        // widget under the mouse. That is why the button's centre is converted to the window's
        // coordinates.
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, button->mapTo(this, button->rect().center()));
    }

    QPushButton* failing = nullptr;
    QPushButton* working = nullptr;
    bool failPainting = false;
    int runs = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F2)
            fail();
        QWidget::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (failPainting) {
            // Cleared before the throw so that the next repaint succeeds. Otherwise later paints
            // would fail too and bring more than the one box the test allows.
            failPainting = false;
            fail();
        }
    }
};

} // namespace

TEST(Application, ExceptionFromAnyHandlerIsShownAndTheProgramGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    // An exception thrown through Qt's mouse and key dispatch skips the destructors of that
    // dispatch's own locals (Qt is built without exception cleanups), so the event copy and the
    // guard pointer it made are never freed. The program's commands catch their exceptions before
    // they reach Qt; only this last resort pays that, and it is not counted as a leak here.
    __lsan::ScopedDisabler thrownThroughQt;
#endif
    setApplicationTitle("Rovir iravid ozuzudaver");
    FailingWindow window;
    window.resize(200, 120);
    window.show();
    // The cases click, type and paint through windowHandle(), which needs a window that is really
    // on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QList<std::pair<const char*, std::function<void()>>> cases{
        {"a button's slot, clicked with the mouse", [&] { window.clickWithMouse(window.failing); }},
        {"a key press", [&] { QTest::keyClick(window.windowHandle(), Qt::Key_F2); }},
        {"painting",
         [&] {
             window.failPainting = true;
             // update() merely schedules a paint; the handler runs, and throws, inside
             // processEvents().
             window.update();
             QCoreApplication::processEvents();
         }},
        {"a timer",
         [&] {
             // A zero timer fires once events are processed, so the exception starts in the event
             // loop and not in this lambda.
             QTimer::singleShot(0, &window, [] { FailingWindow::fail(); });
             QCoreApplication::processEvents();
         }},
        {"a queued call",
         [&] {
             // Queued even though the receiver lives in the same thread, so the call arrives as a
             // posted event instead of running at once.
             QMetaObject::invokeMethod(
                 &window, [] { FailingWindow::fail(); }, Qt::QueuedConnection);
             QCoreApplication::processEvents();
         }},
        {"a modal dialog's own loop",
         [&] {
             QDialog dialog(&window);
             // Both timers run inside exec(). The failing one is started first, so the dialog's
             // loop has to survive the exception for accept() to be reached; without that, exec()
             // would not return Accepted.
             QTimer::singleShot(0, &dialog, [] { FailingWindow::fail(); });
             QTimer::singleShot(0, &dialog, &QDialog::accept);
             EXPECT_EQ(dialog.exec(), QDialog::Accepted);
         }},
    };
    for (const auto& [delivery, deliver] : cases) {
        SCOPED_TRACE(delivery);
        BoxResponder boxes;
        boxes.expect("Błąd UpdateProf: Brak dostępu do bazy Prof_3", MsgAnswer::Ok, "Rovir iravid ozuzudaver");
        // The window and its counter are shared by the cases, so the later click is measured
        // against the count at this point.
        const int runs = window.runs;
        deliver();
        EXPECT_TRUE(boxes.satisfied());
        // The program goes on: the window still takes the user's clicks.
        window.clickWithMouse(window.working);
        EXPECT_EQ(window.runs, runs + 1);
        // Checked after the extra click as well, so a box raised by the working button would be
        // noticed.
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(window.isVisible());
    }
}

TEST(Application, BoxesOfAProgramWithoutTitleCarryItsName)
{
    // With an empty title the boxes fall back to the application name, which the test also
    // requires to be non-empty, as two empty titles would match without proving anything.
    setApplicationTitle(QString());
    BoxResponder boxes;
    boxes.expect("Błąd odczytu", MsgAnswer::Ok, QCoreApplication::applicationName());
    runGuarded([] { throw PlainError("Błąd odczytu"); });
    EXPECT_FALSE(QCoreApplication::applicationName().isEmpty());
    // Puts back the title that the other tests of this program use.
    setApplicationTitle("Rovir iravid ozuzudaver");
}
