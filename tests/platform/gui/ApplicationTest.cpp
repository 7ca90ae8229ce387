#include "platform/gui/Application.h"
#include "platform/gui/testing/GuiTesting.h"
#include "platform/system/Exception.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <stdexcept>

using gui_testing::BoxResponder;

TEST(Application, EscapedExceptionsShowTheirTextUnderTheApplicationTitle)
{
    setApplicationTitle("Rovir iravid ozuzudaver");
    struct Case {
        std::function<void()> thrower;
        QString text;
    };
    const QList<Case> cases{
        {[] { throw Exception("Błąd UpdateZagr: Brak dostępu do bazy Firma"); },
         "Błąd UpdateZagr: Brak dostępu do bazy Firma"},
        {[] { throw PlainError("Błąd wczytania drzewa"); }, "Błąd wczytania drzewa"},
        {[] { throw std::runtime_error("disk full"); }, "disk full"},
        {[] { throw 42; }, "Wystąpił nieznany błąd programu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        BoxResponder boxes;
        boxes.expect(c.text, MsgAnswer::Ok, "Rovir iravid ozuzudaver");
        EXPECT_FALSE(runGuarded(c.thrower));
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

TEST(Application, QtDialogsSpeakPolish)
{
    QTranslator translator;
    ASSERT_TRUE(installPolishQtTranslations(translator));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj");
    QCoreApplication::removeTranslator(&translator);
}

TEST(Application, HourglassLastsAsLongAsItsGuard)
{
    {
        HourglassCursor hourglass;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        hourglass.restore();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        HourglassCursor outer;
        {
            HourglassCursor inner;
        }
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
        boxes.expect("Błąd DeleteDor: Rekord nie został odnaleziony Id_dor = 7", MsgAnswer::Ok, "Rovir iravid ozuzudaver");
        QEvent failing(QEvent::User);
        EXPECT_FALSE(deliver(&failing));
        QEvent ordinary(QEvent::None);
        deliver(&ordinary);
    }
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.satisfied());
}
