/*
 * Checks how a FormBase window behaves around a main window: caption, placement, locks on its
 * owner, modal results, messages, keys and exceptions. The fixture shows a main window with an MDI
 * area; the tests open small forms on it and drive them through the gui_testing helpers. A form
 * owned by the main window raises a global command lock count when shown and lowers it when
 * closed, while a different owner is disabled instead. TearDown destroys the main window,
 * processes events and expects the count to be zero, so a lock left behind by a test shows up
 * there.
 */
#include "platform/gui/FormBase.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/Exception.h"
#include "tests/support/GuiTesting.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using gui_testing::BoxResponder;
using gui_testing::child;
using gui_testing::click;

namespace {

// A small editor window built the way every work window is.
class TViewProba : public FormBase {
public:
    // Passing false for placed leaves the form without an explicit size or position, so a test can
    // see what showing it does by itself.
    TViewProba(QWidget* owner, int mode, FormKind kind = FormKind::Dialog, bool placed = true) : FormBase(owner, kind)
    {
        setObjectName("ViewProba");
        auto* layout = new QVBoxLayout(this);
        ENazwa = new QLineEdit(this);
        ENazwa->setObjectName("ENazwa");
        BZapisz = new QPushButton("Zapisz", this);
        BZapisz->setObjectName("BZapisz");
        BZamknij = new QPushButton("Zamknij", this);
        BZamknij->setObjectName("BZamknij");
        layout->addWidget(ENazwa);
        layout->addWidget(BZapisz);
        layout->addWidget(createSuggestionButton());
        layout->addWidget(BZamknij);
        connectCommand(BZapisz, &TViewProba::BZapiszClick);
        connectCommand(BZamknij, &TViewProba::BZamknijClick);
        setModeCaption(mode, "Zagrożenie");
        if (!placed)
            return;
        resize(300, 200);
        // Placement has to follow the resize, because the position is worked out from the window's
        // own size.
        placeOnMainWindow();
    }

protected:
    int Perform(int message, int code, void* pointer) override
    {
        // Recorded ahead of the early return below, so a NameCheck counts as received too.
        received.append({message, code});
        // A NameCheck must carry a pointer to the proposed name, which is dereferenced here. The
        // answer 1 stands for a name already taken.
        if (message == WindowMessage::NameCheck)
            return *proposedName(pointer) == "Hałas" ? 1 : 0;
        return FormBase::Perform(message, code, pointer);
    }

public:
    void BZapiszClick()
    {
        // An empty name makes the handler throw, and the connectCommand connection has to turn
        // that into a message box. With a name filled in, the form ends with mrOk.
        if (ENazwa->text().isEmpty())
            throw Exception("Błąd AddZagr: Brak nazwy zagrożenia");
        setModalResult(mrOk);
    }
    void BZamknijClick() { close(); }

    // The close query. Tests set allowClose to false to refuse a close, then back to true to let
    // the window go.
    bool canClose() override { return allowClose; }

    QLineEdit* ENazwa;
    QPushButton* BZapisz;
    QPushButton* BZamknij;
    bool allowClose = true;
    QList<QPair<int, int>> received;
};

// The main window as the shell builds it: its command handler works on its own members.
class TViewMainProba : public QMainWindow {
public:
    // The flag must outlive this window, since the destructor writes to it.
    explicit TViewMainProba(bool* gone) : m_gone(gone)
    {
        setObjectName(mainWindowName);
        // The lambda captures this and stays registered after the window is destroyed; TearDown
        // removes it.
        setMainCommandsHandler([this](bool enable) { commandsEnabled(enable); });
    }
    // This body runs before the base class destroys the child widgets. If closing one of them then
    // called the lock handler, the flag would already be set and commandsEnabled would report a
    // failure.
    ~TViewMainProba() override { *m_gone = true; }

    void commandsEnabled(bool enable)
    {
        EXPECT_FALSE(*m_gone) << "the lock handler ran on a destroyed main window";
        told.append(enable);
    }

    // Values the handler received, in order: false when a lock is added, true when one is
    // released.
    QList<bool> told;

private:
    bool* m_gone;
};

class FormBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<TViewMainProba>(&mainGone);
        area = new QMdiArea;
        // The main window takes ownership of the area, so the raw pointer is no longer valid once
        // main is reset.
        main->setCentralWidget(area);
        main->resize(1000, 700);
        main->move(40, 30);
        gui_testing::showWindow(main.get());
        setSuggestionHandler([this](QWidget* window) { suggestionsFor.append(window); });
    }
    // The window goes first, while the handlers are still registered, so that a late lock change
    // is noticed through mainGone. Processing events completes deferred deletions. The handlers
    // are cleared afterwards because they capture the window and the fixture.
    void TearDown() override
    {
        main.reset();
        gui_testing::processEvents();
        setSuggestionHandler(nullptr);
        setMainCommandsHandler(nullptr);
        EXPECT_EQ(mainCommandLockCount(), 0);
    }

    // Declared before main because members are destroyed in reverse order and the window's
    // destructor still writes to this flag.
    bool mainGone = false;
    std::unique_ptr<TViewMainProba> main;
    QMdiArea* area = nullptr;
    QList<QWidget*> suggestionsFor;
};

} // namespace

TEST_F(FormBaseTest, ModeWordStandsBeforeTheCaption)
{
    // Mode 7 matches none of the three named modes, so the caption stays without a mode word.
    const QList<QPair<int, QString>> cases{{emAdd, "Dodaj Zagrożenie"},
                                           {emView, "Tylko podgląd Zagrożenie"},
                                           {emChange, "Zmień Zagrożenie"},
                                           {7, "Zagrożenie"}};
    for (const auto& [mode, caption] : cases) {
        SCOPED_TRACE(caption.toStdString());
        TViewProba form(main.get(), mode);
        EXPECT_EQ(form.windowTitle(), caption);
    }
}

// The expected position is half the main window less half the form's frame, raised by another 100
// pixels. For a 1000 by 700 main window and a 300 by 200 frame that gives x = 500 - 150 = 350 and
// y = 350 - 100 - 100 = 150.
TEST_F(FormBaseTest, MdiChildIsCentredOnTheMainWindowAndMovedUp)
{
    auto* form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    ASSERT_NE(form->subWindow(), nullptr);
    const QSize own = form->subWindow()->size();
    // The 300 by 200 asked for in the constructor is the form's own area; the MDI frame adds its
    // margins around it.
    EXPECT_EQ(own, QSize(300, 200).grownBy(form->subWindow()->contentsMargins()));
    gui_testing::showWindow(form);
    // The main window's outer size counts, frame included.
    const QSize mainSize = main->frameGeometry().size();
    EXPECT_EQ(form->subWindow()->pos(),
              QPoint(mainSize.width() / 2 - own.width() / 2, mainSize.height() / 2 - own.height() / 2 - 100));
    form->close();
}

// Neither form is placed. The one without a size must get at least its size hint when shown, and
// the one resized to 320 by 240 must keep exactly that, with the frame added outside it.
TEST_F(FormBaseTest, MdiChildShownWithoutPlacementGetsTheFormsOwnSize)
{
    auto* bare = new TViewProba(main.get(), emAdd, FormKind::MdiChild, false);
    auto* sized = new TViewProba(main.get(), emAdd, FormKind::MdiChild, false);
    sized->resize(320, 240);
    gui_testing::showWindow(bare);
    gui_testing::showWindow(sized);
    EXPECT_GE(bare->height(), bare->sizeHint().height());
    EXPECT_GE(bare->width(), bare->sizeHint().width());
    EXPECT_EQ(sized->subWindow()->size(), QSize(320, 240).grownBy(sized->subWindow()->contentsMargins()));
    EXPECT_EQ(sized->size(), QSize(320, 240));
    bare->close();
    sized->close();
}

// Leaving frames aside, a 200 by 150 main window gives x = 100 - 150 = -50 and y = 75 - 100 - 100
// = -125. Both are raised to 0, so the title bar stays reachable.
TEST_F(FormBaseTest, PlacementNeverGoesAboveOrLeftOfZero)
{
    main->resize(200, 150);
    auto* form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    EXPECT_EQ(form->subWindow()->pos(), QPoint(0, 0));
    // The form was never shown and holds no lock, so it can be deleted directly instead of closed.
    delete form;
}

// A dialog is a top-level window with screen coordinates. Subtracting the main window's corner
// makes its position comparable with the formula used for MDI children.
TEST_F(FormBaseTest, DialogIsPlacedRelativeToTheMainWindow)
{
    TViewProba form(main.get(), emAdd);
    const QPoint offset = form.frameGeometry().topLeft() - main->frameGeometry().topLeft();
    const QSize mainSize = main->frameGeometry().size();
    const QSize own = form.frameGeometry().size();
    EXPECT_EQ(offset, QPoint(mainSize.width() / 2 - own.width() / 2, mainSize.height() / 2 - own.height() / 2 - 100));
}

TEST_F(FormBaseTest, MainWindowLockIsCountedUpWhileOpenAndDownWhenClosed)
{
    auto* first = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    auto* second = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    // Creating forms takes no lock; showing them does.
    EXPECT_EQ(mainCommandLockCount(), 0);
    gui_testing::showWindow(first);
    gui_testing::showWindow(second);
    EXPECT_EQ(mainCommandLockCount(), 2);
    // The lock covers the main window's commands. The window itself stays enabled, otherwise the
    // MDI children inside it would be disabled too.
    EXPECT_TRUE(main->isEnabled());
    click(first, "BZamknij");
    EXPECT_EQ(mainCommandLockCount(), 1);
    second->close();
    EXPECT_EQ(mainCommandLockCount(), 0);
    // The handler is told of each step and not just the first lock and last release: two forms
    // shown and two closed give two false and two true.
    EXPECT_EQ(main->told, (QList<bool>{false, false, true, true}));
}

TEST_F(FormBaseTest, ClosingFreesTheWindowAndItsMdiFrame)
{
    QPointer<TViewProba> form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    gui_testing::showWindow(form);
    ASSERT_EQ(area->subWindowList().size(), 1);
    click(form, "BZamknij");
    // The form may be deleted later than the click that closes it, so events are processed first.
    // QPointer turns null by itself when its object is destroyed.
    gui_testing::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// Closing the outer MDI frame must ask the form's canClose. A refusal keeps the form, its frame
// and its lock; once allowed, the same call removes them.
TEST_F(FormBaseTest, ClosingTheMdiFrameClosesTheWindowThroughItsCloseQuery)
{
    QPointer<TViewProba> form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    gui_testing::showWindow(form);
    form->allowClose = false;
    form->subWindow()->close();
    gui_testing::processEvents();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(mainCommandLockCount(), 1);
    form->allowClose = true;
    form->subWindow()->close();
    gui_testing::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(FormBaseTest, OtherOwnerIsDisabledWhileOpenAndEnabledAfter)
{
    auto* list = new TViewProba(main.get(), emView, FormKind::MdiChild);
    gui_testing::showWindow(list);
    QPointer<TViewProba> editor = new TViewProba(list, emChange, FormKind::MdiChild);
    gui_testing::showWindow(editor);
    EXPECT_FALSE(list->isEnabled());
    // Qt disables child widgets together with their parent, so these checks show that the editor
    // does not go down with the list that owns it.
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(editor->BZapisz->isEnabled());
    // This one lock comes from the list. The editor locks its owner, the list, and adds nothing to
    // the main window's count.
    EXPECT_EQ(mainCommandLockCount(), 1);
    click(editor, "BZamknij");
    gui_testing::processEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(list->isEnabled());
    list->close();
}

// While an editor is open, its owner must refuse a close both from the frame and from a direct
// call. The list is checked for being alive and visible after events ran, so a delayed deletion
// would be seen as well.
TEST_F(FormBaseTest, LockedOwnerRefusesToCloseThroughItsFrameAndFromCode)
{
    QPointer<TViewProba> list = new TViewProba(main.get(), emView, FormKind::MdiChild);
    gui_testing::showWindow(list);
    auto* editor = new TViewProba(list, emChange, FormKind::MdiChild);
    gui_testing::showWindow(editor);
    EXPECT_FALSE(list->subWindow()->isEnabled());
    list->subWindow()->close();
    EXPECT_FALSE(list->close());
    gui_testing::processEvents();
    ASSERT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    editor->close();
    EXPECT_TRUE(list->subWindow()->isEnabled());
    EXPECT_TRUE(list->close());
}

// Two windows share one owner, an MDI child and a dialog. Closing the first must not enable the
// list, as the second still needs it locked.
TEST_F(FormBaseTest, OwnerStaysLockedUntilItsLastWindowCloses)
{
    auto* list = new TViewProba(main.get(), emView, FormKind::MdiChild);
    gui_testing::showWindow(list);
    auto* progress = new TViewProba(list, emView, FormKind::MdiChild);
    auto* viewer = new TViewProba(list, emView);
    gui_testing::showWindow(progress);
    gui_testing::showWindow(viewer);
    progress->close();
    EXPECT_FALSE(list->isEnabled());
    viewer->close();
    EXPECT_TRUE(list->isEnabled());
    list->close();
}

// The same form object is shown twice, so the lock must be taken anew by each ShowModal and not
// once per object.
TEST_F(FormBaseTest, DialogShownModallyAgainLocksItsOwnerAgain)
{
    auto* list = new TViewProba(main.get(), emView, FormKind::MdiChild);
    gui_testing::showWindow(list);
    TViewProba editor(list, emChange);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The callback has to be registered before ShowModal, which does not return until the form
        // gets a result or is closed.
        gui_testing::whenModalShown([&](QWidget*) {
            EXPECT_FALSE(list->isEnabled());
            editor.setModalResult(mrOk);
        });
        EXPECT_EQ(editor.ShowModal(), mrOk);
        EXPECT_TRUE(list->isEnabled());
    }
    list->close();
}

TEST_F(FormBaseTest, ExitWithWorkWindowsOpenLowersTheLockWithoutTheGoneMainWindow)
{
    auto* child = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    auto* dialog = new TViewProba(main.get(), emAdd);
    gui_testing::showWindow(child);
    gui_testing::showWindow(dialog);
    ASSERT_EQ(mainCommandLockCount(), 2);
    // Destroying the main window takes both open forms with it. Their locks must be released
    // without calling the handler, whose window is already being destroyed. The reset in TearDown
    // then finds nothing to do.
    main.reset();
    EXPECT_EQ(mainCommandLockCount(), 0);
}

// A click on the close button goes through the same close query. Refused, it must leave the lock
// at 1, since the window is still open.
TEST_F(FormBaseTest, RefusedCloseKeepsTheWindowAndTheLock)
{
    auto* form = new TViewProba(main.get(), emAdd);
    gui_testing::showWindow(form);
    form->allowClose = false;
    click(form, "BZamknij");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(mainCommandLockCount(), 1);
    form->allowClose = true;
    click(form, "BZamknij");
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(FormBaseTest, SuggestionButtonAsksTheMainWindowAboutThisWindow)
{
    TViewProba form(main.get(), emAdd);
    gui_testing::showWindow(&form);
    auto* button = child<QPushButton>(&form, "BUserSugest");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Dodaj sugestię");
    click(button);
    // The handler set in SetUp must receive the form itself, exactly once, and not the button or
    // the main window.
    EXPECT_EQ(suggestionsFor, (QList<QWidget*>{&form}));
}

TEST_F(FormBaseTest, SuggestionButtonKeepsItsWholeTextWhateverWidthItIsGiven)
{
    auto* form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    gui_testing::showWindow(form);
    auto* button = child<QPushButton>(form, "BUserSugest");
    const int needed = button->sizeHint().width();
    // The hint must be wider than the bare text. Only then does a button at least that wide prove
    // that the text fits with its margins.
    ASSERT_GT(needed, button->fontMetrics().horizontalAdvance(button->text()));
    // Both squeezes act on the same form in turn: the first narrows the window and leaves the
    // button to the layout, the second sets the button's geometry directly, past the layout.
    const QList<std::pair<const char*, std::function<void()>>> cases{
        {"layout squeezed", [form] { form->setFixedWidth(40); }},
        {"fixed geometry", [button] { button->setGeometry(8, 8, 40, 23); }},
    };
    for (const auto& [name, squeeze] : cases) {
        SCOPED_TRACE(name);
        squeeze();
        gui_testing::processEvents();
        EXPECT_GE(button->width(), needed);
    }
    form->close();
}

TEST_F(FormBaseTest, ExceptionInsideACommandBecomesABoxAndTheWindowStays)
{
    BoxResponder boxes;
    // The name is left empty, so the click on BZapisz throws. The expected box is registered
    // beforehand, because it appears while the click is being handled.
    boxes.expect("Błąd AddZagr: Brak nazwy zagrożenia");
    auto* form = new TViewProba(main.get(), emAdd);
    gui_testing::showWindow(form);
    click(form, "BZapisz");
    EXPECT_TRUE(boxes.satisfied());
    EXPECT_TRUE(form->isVisible());
    form->close();
}

// One form on the stack is run modally three times. It must survive each run, so that the caller
// can still read its fields after ShowModal returns.
TEST_F(FormBaseTest, ModalWindowReportsItsResultAndStaysForItsCaller)
{
    TViewProba form(main.get(), emAdd);
    gui_testing::whenModalShown([&](QWidget* modal) {
        EXPECT_EQ(modal, &form);
        EXPECT_EQ(mainCommandLockCount(), 1);
        gui_testing::typeText(form.ENazwa, "Hałas");
        click(&form, "BZapisz");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.ENazwa->text(), "Hałas");
    EXPECT_EQ(mainCommandLockCount(), 0);

    // Closing without setting a result counts as cancelling, and the mrOk of the run before must
    // not come back.
    gui_testing::whenModalShown([&](QWidget*) { form.close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);

    // A refused close keeps the modal window open until the close query allows it.
    gui_testing::whenModalShown([&](QWidget*) {
        form.allowClose = false;
        form.setModalResult(mrOk);
        EXPECT_TRUE(form.isVisible());
        form.allowClose = true;
        // The refused mrOk must not be kept: the result set after the query allows closing is the
        // one returned.
        form.setModalResult(mrYes);
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
}

TEST_F(FormBaseTest, PerformAnswersAtOnceAndThePostedMessageComesLater)
{
    TViewProba form(main.get(), emAdd);
    QString taken = "Hałas";
    // The call returns the answer of Perform directly, so a pointer to a local string is enough
    // here.
    EXPECT_GT(sendMessage(&form, WindowMessage::NameCheck, &taken), 0);
    EXPECT_EQ(sendMessage(&form, WindowMessage::HazardChanged, WindowMessage::HazardEdited), 0);
    postMessage(&form, WindowMessage::RunConversion, WindowMessage::ConvertNow);
    // Just the two sent messages have arrived. The posted one waits in the queue until events are
    // processed, which makes it the third.
    EXPECT_EQ(form.received.size(), 2);
    gui_testing::processEvents();
    ASSERT_EQ(form.received.size(), 3);
    EXPECT_EQ(form.received.last(), qMakePair(int(WindowMessage::RunConversion), int(WindowMessage::ConvertNow)));
}

// With no default or cancel button set, neither key may close the form, unlike a plain QDialog,
// where Escape rejects.
TEST_F(FormBaseTest, EnterAndEscapeDoNotCloseTheWindow)
{
    auto* form = new TViewProba(main.get(), emAdd);
    gui_testing::showWindow(form);
    gui_testing::pressKey(form->ENazwa, Qt::Key_Return);
    gui_testing::pressKey(form->ENazwa, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    form->close();
}

TEST_F(FormBaseTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    // The result tells which button was pressed: mrOk comes from BZapisz, mrCancel from closing
    // through BZamknij.
    struct Case {
        const char* name;
        int key;
        bool defaultEnabled;
        int result;
    };
    const QList<Case> cases{
        {"Enter", Qt::Key_Return, true, mrOk},
        {"keypad Enter", Qt::Key_Enter, true, mrOk},
        {"Escape", Qt::Key_Escape, true, mrCancel},
        {"Enter on a disabled default, then Escape", Qt::Key_Return, false, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TViewProba form(main.get(), emAdd);
        form.setDefaultButton(form.BZapisz);
        form.setCancelButton(form.BZamknij);
        form.BZapisz->setEnabled(c.defaultEnabled);
        gui_testing::whenModalShown([&](QWidget*) {
            // BZapisz throws on an empty name, so one is typed before Enter is pressed.
            gui_testing::typeText(form.ENazwa, "Hałas");
            const auto modifiers = c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            gui_testing::pressKey(form.ENazwa, c.key, modifiers);
            // With the default button disabled, Enter leaves the form open. Escape then ends it
            // with mrCancel; without this press ShowModal would not return.
            if (form.isVisible())
                gui_testing::pressKey(form.ENazwa, Qt::Key_Escape);
        });
        EXPECT_EQ(form.ShowModal(), c.result);
    }
}

TEST_F(FormBaseTest, EnterPressesTheFocusedButtonBeforeTheDefault)
{
    TViewProba form(main.get(), emAdd);
    form.setDefaultButton(form.BZapisz);
    gui_testing::whenModalShown([&](QWidget*) {
        form.BZamknij->setFocus();
        gui_testing::pressKey(form.BZamknij, Qt::Key_Return);
    });
    // mrCancel shows that Enter went to the focused BZamknij, as the default BZapisz cannot give
    // that result.
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

namespace {

// A window whose change, key and grid handlers fail, as the handlers of a hazard editor may.
class TViewZmiany : public FormBase {
public:
    explicit TViewZmiany(QWidget* owner) : FormBase(owner)
    {
        ENazwa = new QLineEdit(this);
        // Three ways to protect a handler are covered: a signal bound to a method, a signal bound
        // to a lambda, and a plain callback wrapped by guarded.
        connectCommand(ENazwa, &QLineEdit::textChanged, &TViewZmiany::ENazwaChange);
        connectCommand(ENazwa, &QLineEdit::returnPressed, [] { throw Exception("Błąd zapisu nazwy"); });
        OnSelectCell = guarded([this](int col, int row, bool& canSelect) {
            // Both outputs are set before the throw, so the test can check that they survive the
            // exception.
            canSelect = false;
            selected = {col, row};
            throw Exception("Błąd GetZagr: Brak rekordu");
        });
    }

    void ENazwaChange(const QString& text)
    {
        // "Hał" has three characters and passes; "Hała" has four and throws.
        if (text.size() > 3)
            throw Exception("Nazwa jest za długa: " + text);
    }

    QLineEdit* ENazwa;
    std::function<void(int, int, bool&)> OnSelectCell;
    QPoint selected;
};

} // namespace

TEST_F(FormBaseTest, ExceptionsOfSignalsAndGridEventsBecomeBoxes)
{
    BoxResponder boxes;
    TViewZmiany form(main.get());
    gui_testing::showWindow(&form);
    boxes.expect("Nazwa jest za długa: Hała");
    boxes.expect("Błąd zapisu nazwy");
    gui_testing::typeText(form.ENazwa, "Hała");
    gui_testing::pressKey(form.ENazwa, Qt::Key_Return);
    // The exception from the change handler does not undo the typing.
    EXPECT_EQ(form.ENazwa->text(), "Hała");

    boxes.expect("Błąd GetZagr: Brak rekordu");
    bool canSelect = true;
    // Called directly, the way a grid would call it. The exception must stop inside the guarded
    // wrapper and not reach this test.
    form.OnSelectCell(2, 5, canSelect);
    EXPECT_FALSE(canSelect);
    EXPECT_EQ(form.selected, QPoint(2, 5));
    EXPECT_TRUE(boxes.satisfied());
}

TEST_F(FormBaseTest, WorkAreaWindowTakesThePanelLessFive)
{
    auto* panel = new QWidget(area->viewport());
    // fillWorkArea takes its size from the panel with this object name: 900 by 600 less 5 each way
    // gives 895 by 595.
    panel->setObjectName(mainWorkPanelName);
    panel->setGeometry(0, 0, 900, 600);
    auto* editor = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    auto* preview = new TViewProba(main.get(), emView, FormKind::MdiChild);
    editor->fillWorkArea();
    preview->fillWorkArea(true);
    gui_testing::showWindow(editor);
    gui_testing::showWindow(preview);
    EXPECT_EQ(editor->subWindow()->geometry(), QRect(0, 0, 895, 595));
    EXPECT_EQ(preview->subWindow()->geometry(), QRect(0, 0, 895, 595));

    // The preview follows the work area whenever it comes to the front again.
    panel->resize(700, 500);
    // The editor is activated first so that activating the preview is a real change. Only the
    // preview was filled with true, so it alone shrinks to 695 by 495.
    area->setActiveSubWindow(editor->subWindow());
    area->setActiveSubWindow(preview->subWindow());
    EXPECT_EQ(preview->subWindow()->geometry(), QRect(0, 0, 695, 495));
    EXPECT_EQ(editor->subWindow()->geometry(), QRect(0, 0, 895, 595));

    TViewProba dialog(main.get(), emAdd);
    dialog.fillWorkArea();
    gui_testing::showWindow(&dialog);
    // A dialog is placed in screen coordinates, so the panel's corner is mapped to the screen. It
    // was filled after the panel shrank and gets the new size.
    EXPECT_EQ(dialog.frameGeometry(), QRect(panel->mapToGlobal(QPoint(0, 0)), QSize(695, 495)));
    editor->close();
    preview->close();
}

TEST_F(FormBaseTest, TypedPolishTextArrivesWhole)
{
    TViewProba form(main.get(), emAdd);
    gui_testing::showWindow(&form);
    gui_testing::typeText(form.ENazwa, "Źródło hałasu: żółć, ĄĘŁŃÓŚŹŻ");
    EXPECT_EQ(form.ENazwa->text(), "Źródło hałasu: żółć, ĄĘŁŃÓŚŹŻ");
}
