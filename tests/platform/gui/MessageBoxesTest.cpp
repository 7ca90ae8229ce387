/*
 * Covers message boxes in two modes. RealBoxes takes the responder away so that real QMessageBox
 * windows open, and a queued click answers them; BoxResponder answers from a script without a
 * window and keeps a record of what was asked. The last tests check that a box off the script, or
 * a scripted box that never came, fails the test with its text.
 */
#include "platform/gui/MessageBoxes.h"
#include "tests/support/GuiTesting.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using gui_testing::BoxResponder;

namespace {

// One kind of box: the labels it must show, the label to click and the answer that click must
// give.
struct ButtonCase {
    MsgButtons buttons;
    QStringList labels;
    QString clicked;
    MsgAnswer answer;
};

// Clicks the button with the label on the next message box that opens.
void clickOnNextBox(const QString& label, QStringList* seenLabels, QString* seenCaption, QString* seenText)
{
    // The box blocks its caller, so the click is queued first and runs inside the box's own event
    // loop. The lambda copies the pointers, so the caller's variables must live until the box has
    // closed.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Leaves only the lambda when no message box is active; the calling test goes on.
        ASSERT_NE(box, nullptr);
        *seenCaption = box->windowTitle();
        *seenText = box->text();
        // All labels are read before any click, since a click closes the box.
        for (QAbstractButton* button : box->buttons())
            seenLabels->append(button->text());
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == label)
                button->click();
        }
    });
}

// Shows real boxes in place of the test program's responder while it lives.
class RealBoxes {
public:
    // The earlier responder is kept and put back by the destructor, so a failed assertion cannot
    // leave later tests with real boxes that wait for a user.
    RealBoxes() : m_previous(installedMessageResponder()) { installMessageResponder(nullptr); }
    ~RealBoxes() { installMessageResponder(m_previous); }

private:
    MessageResponder* m_previous;
};

} // namespace

TEST(MessageBoxes, RealBoxesCarryPolishButtonsAndGiveTheClickedAnswer)
{
    RealBoxes real;
    const QList<ButtonCase> cases{
        {MsgButtons::Ok, {"OK"}, "OK", MsgAnswer::Ok},
        {MsgButtons::YesNo, {"Tak", "Nie"}, "Nie", MsgAnswer::No},
        {MsgButtons::YesNoCancel, {"Tak", "Nie", "Anuluj"}, "Anuluj", MsgAnswer::Cancel},
        {MsgButtons::YesNoCancel, {"Tak", "Nie", "Anuluj"}, "Tak", MsgAnswer::Yes},
        {MsgButtons::OkCancel, {"OK", "Anuluj"}, "Anuluj", MsgAnswer::Cancel},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.labels.join('/').toStdString() + " clicking " + c.clicked.toStdString());
        QStringList labels;
        QString caption, text;
        // Must come before messageBox(), which does not return until a button is pressed.
        clickOnNextBox(c.clicked, &labels, &caption, &text);
        const MsgAnswer answer =
            messageBox("Czy zapisać zmienione dane?", "Zapis danych", c.buttons, MsgIcon::Question);
        EXPECT_EQ(answer, c.answer);
        // Button order depends on the platform's style, so both lists are sorted and only their
        // content is compared.
        labels.sort();
        QStringList expected = c.labels;
        expected.sort();
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(caption, "Zapis danych");
        EXPECT_EQ(text, "Czy zapisać zmienione dane?");
    }
}

TEST(MessageBoxes, TextIsShownAsPlainText)
{
    RealBoxes real;
    QStringList labels;
    QString caption, text;
    clickOnNextBox("OK", &labels, &caption, &text);
    informationBox("<b>Brak drukarki w systemie!</b>");
    // No caption was passed, so this is the default one. The tags in the text must come through
    // unchanged.
    EXPECT_EQ(caption, "Informacja");
    EXPECT_EQ(text, "<b>Brak drukarki w systemie!</b>");
}

TEST(MessageBoxes, ResponderAnswersFromItsScriptAndRecordsEveryBox)
{
    BoxResponder boxes;
    boxes.expect("Czy na pewno chcesz zamknąć program?", MsgAnswer::No, "Zamknięcie programu");
    // Answer and caption may be left out; the box below has a caption and still matches.
    boxes.expect("Brak drukarki w systemie!");
    EXPECT_FALSE(askYesNo("Czy na pewno chcesz zamknąć program?", "Zamknięcie programu"));
    errorBox("Brak drukarki w systemie!", "Błąd Drukarki");
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.boxes()[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.boxes()[1].caption, "Błąd Drukarki");
    EXPECT_EQ(boxes.boxes()[1].icon, MsgIcon::Error);
    EXPECT_TRUE(boxes.satisfied());
}

TEST(MessageBoxes, ResponderSeesBoxesOfCodeWithoutWindows)
{
    BoxResponder boxes;
    boxes.expect("Problem z odczytem pola. Struktura bazy jest uszkodzona.", MsgAnswer::Ok, "Informacja");
    EXPECT_EQ(showMessage("Problem z odczytem pola. Struktura bazy jest uszkodzona.", "Informacja"), MsgAnswer::Ok);
    EXPECT_TRUE(boxes.satisfied());
}

TEST(MessageBoxes, UnexpectedBoxFailsTheTestWithItsText)
{
    // The inner check must pass as well, because only one failure is allowed: an unscripted box
    // with Yes, No and Cancel is answered with Cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            BoxResponder boxes;
            EXPECT_EQ(askYesNoCancel("Czy zapisać zmienione dane?", "Zapis danych"), MsgAnswer::Cancel);
        },
        "[Zapis danych] Czy zapisać zmienione dane?");
    // The wrong text and the script entry left over must together give a single failure.
    EXPECT_NONFATAL_FAILURE(
        {
            BoxResponder boxes;
            boxes.expect("Inny tekst");
            EXPECT_FALSE(askYesNo("Usunąć?", "Pytanie"));
        },
        "Usunąć?");
}

TEST(MessageBoxes, ExpectedBoxThatNeverCameFailsTheTest)
{
    // No box is opened, so the complaint comes when the responder is destroyed at the end of the
    // block.
    EXPECT_NONFATAL_FAILURE(
        {
            BoxResponder boxes;
            boxes.expect("Dane zapisano.");
        },
        "Dane zapisano.");
}
