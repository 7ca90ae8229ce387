#pragma once

#include "platform/gui/Application.h"
#include "platform/gui/WindowMessages.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>

class QAbstractButton;
class QPushButton;

// How a work window is shown: a window of its own (shown modeless or with ShowModal) or a child
// window inside the main window's MDI area.
enum class FormKind { Dialog, MdiChild };

// The modal results windows report to their callers.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Editing modes given to editor windows when they are created.
enum EditMode { emAdd = 0, emView = 1, emChange = 2 };

// The base of every work window: created with its owner, it keeps the conventions all windows
// share: placement over the main window, the owner lock while open, freeing itself when closed,
// mode captions, the suggestion button, private messages and commands run under the error box.
//
// What a window calls in its constructor:
//   placeOnMainWindow(up)   centred over the main window, moved up (100 unless the window says);
//   fillWorkArea(every)     the work area's top left corner, the size of the main window's panel
//                           "Miara" less 5 each way; with every = true again on each activation;
//   setDefaultButton(b)     Enter presses b (a focused push button is pressed instead);
//   setCancelButton(b)      Escape presses b; without these two both keys do nothing;
//   connectCommand(sender, &Signal::signal, slot)
//                           any signal to a lambda or a member of the window, run under the error
//                           box; guarded(slot) wraps a grid event (std::function) the same way,
//                           connectGuarded(sender, signal, context, slot) serves windows outside
//                           the form base (the main window's menu actions), both in Application.h.
// The owner lock is counted per owner: the first window shown over an owner disables it (its MDI
// frame too; a main-window owner gets EnableMainCommands(false) instead), the last one to close
// enables it; an owner refuses to close while any window holds its lock.
//
// A window: its controls are members whose names are also their object names, which tests use.
//   TViewX::TViewX(QWidget* owner) : FormBase(owner, FormKind::MdiChild) {
//       setObjectName("ViewX");
//       BOk = namedButton(this, "BOk", "OK");   // platform/gui/Controls.h
//       connectCommand(BOk, &TViewX::BOkClick);   // an exception in BOkClick shows the error box
//       placeOnMainWindow(); }
class FormBase : public QDialog, public MessageReceiver {
    Q_OBJECT
public:
    explicit FormBase(QWidget* owner, FormKind kind = FormKind::Dialog);
    ~FormBase() override;

    QWidget* Owner() const { return m_owner; }
    bool ownerIsMainWindow() const;
    FormKind kind() const { return m_kind; }
    // The MDI frame holding this window, or null.
    QMdiSubWindow* subWindow() const { return m_subWindow; }
    // Shown, or minimized: a minimized MDI frame hides its form, a closed one waits hidden for
    // its deletion.
    bool isOpen() const;
    // Restores the window when minimized and makes it the active one, so what it asks is seen.
    void bringToFront();

    // Shows the window modally and answers its modal result. The window is not freed on close:
    // the caller deletes it.
    int ShowModal();
    // Sets the modal result; any result but mrNone closes the window, as the buttons of modal dialogs do.
    void setModalResult(int result);
    int modalResult() const { return result(); }
    // An MDI window shown without a placement first gets a frame of its own size (or size hint).
    void setVisible(bool visible) override;

    // Centres the window over the main window and moves it up (left = main width / 2 - own width / 2,
    // top = main height / 2 - own height / 2 - up, each 0 when below 1). Inside the MDI area the
    // position is in the area's coordinates, otherwise relative to the main window.
    void placeOnMainWindow(int up = 100);
    // Fills the main window's work area (see mainWorkArea), less 5 pixels in width and height; with
    // everyActivation the window takes that place again whenever it is activated.
    void fillWorkArea(bool everyActivation = false);
    // The tool-window border: a caption with the close box only. An MDI window takes it on its
    // frame, since a tool flag on the form itself would tear the form out of the frame.
    void useToolWindowBorder();

    // The owner lock, taken each time the window is shown and released when it closes or is
    // destroyed. Windows whose steps need another moment call these themselves.
    void lockOwner();
    void releaseOwner();
    bool ownerLocked() const { return m_holdsLock; }

    // Enter presses the default button, Escape the cancel button, each only while it is visible
    // and enabled; null takes the button away.
    void setDefaultButton(QAbstractButton* button);
    void setCancelButton(QAbstractButton* button);

    // "Dodaj ", "Tylko podgląd ", "Zmień " for the modes 0, 1 and 2, "" for any other.
    static QString modePrefix(int mode);
    // Sets the window caption with the mode's word before it.
    void setModeCaption(int mode, const QString& caption);

    // Makes the "Dodaj sugestię" button (object name BUserSugest) wired to BUserSugestClick, never
    // narrower than its text.
    QPushButton* createSuggestionButton(QWidget* parent = nullptr);

    // Runs a command; an exception escaping it shows the standard error box. False when it threw.
    bool runCommand(const std::function<void()>& command);
    // Connects a button's click to a member command run under runCommand.
    template <class Form>
    void connectCommand(QAbstractButton* button, void (Form::*command)());
    // Connects any signal to a callable or a member of this window, run under runCommand; the slot
    // takes as many of the signal's arguments as it declares.
    template <class Sender, class Signal, class Slot>
    QMetaObject::Connection connectCommand(const Sender* sender, Signal signal, Slot slot);

public slots:
    // Asks the main window to open the suggestion editor about this window.
    void BUserSugestClick();

protected:
    // Private messages; the base answers 0 to all of them.
    int Perform(int message, int code, void* pointer) override;
    // Asked before the window closes (the close query); false keeps it open.
    virtual bool canClose() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    enum class Placement { Own, Centred, WorkArea };

    void connectButtonClick(QAbstractButton* button, std::function<void()> command);
    void place();
    QSize outerSize() const;
    QSize frameMargins() const;
    void fitSubWindow();
    void centre(int up);
    void fill();
    void activated();
    bool askCanClose();
    void ownerDestroyed();
    // How many windows hold this window's own lock as their owner.
    int lockCount() const;
    QAbstractButton* buttonForKey(const QKeyEvent& event) const;

    QPointer<QWidget> m_owner;
    FormKind m_kind;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_holdsLock = false;
    bool m_inModalLoop = false;
    bool m_inCloseEvent = false;
    bool m_shownOnce = false;
    Placement m_placement = Placement::Own;
    int m_placementUp = 100;
    bool m_fillOnActivation = false;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
};

template <class Form>
void FormBase::connectCommand(QAbstractButton* button, void (Form::*command)())
{
    auto* form = static_cast<Form*>(this);
    connectButtonClick(button, [form, command] { (form->*command)(); });
}

namespace form_detail {
template <class Member>
struct MemberClass;
template <class Class, class Result, class... Args>
struct MemberClass<Result (Class::*)(Args...)> {
    using type = Class;
};
} // namespace form_detail

template <class Sender, class Signal, class Slot>
QMetaObject::Connection FormBase::connectCommand(const Sender* sender, Signal signal, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        auto* form = static_cast<typename form_detail::MemberClass<Slot>::type*>(this);
        return connectGuarded(sender, signal, this, std::bind_front(slot, form));
    } else {
        return connectGuarded(sender, signal, this, std::move(slot));
    }
}
