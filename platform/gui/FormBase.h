#pragma once

#include "platform/gui/WindowMessages.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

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

    // Private messages; the base answers 0 to all of them.
    int Perform(int message, int code, void* pointer) override;

    // Shows the window modally and answers its modal result. The window is not freed on close:
    // the caller deletes it.
    int ShowModal();
    // Sets the modal result; any result but mrNone closes the window, as the buttons of modal dialogs do.
    void setModalResult(int result);
    int modalResult() const { return result(); }

    // Centres the window over the main window and moves it up (left = main width / 2 - own width / 2,
    // top = main height / 2 - own height / 2 - up, each 0 when below 1). Inside the MDI area the
    // position is in the area's coordinates, otherwise relative to the main window.
    void placeOnMainWindow(int up = 100);

    // The owner lock: a main-window owner gets EnableMainCommands(false), any other owner is disabled.
    // Taken when the window is first shown unless taken before; released once when the window
    // closes or is destroyed. Windows whose steps need another moment call these themselves.
    void lockOwner();
    void releaseOwner();
    bool ownerLocked() const { return m_lock == LockState::Held; }

    // "Dodaj ", "Tylko podgląd ", "Zmień " for the modes 0, 1 and 2, "" for any other.
    static QString modePrefix(int mode);
    // Sets the window caption with the mode's word before it.
    void setModeCaption(int mode, const QString& caption);

    // Makes the "Dodaj sugestię" button (object name BUserSugest) wired to BUserSugestClick.
    QPushButton* createSuggestionButton(QWidget* parent = nullptr);

    // Runs a command; an exception escaping it shows the standard error box. False when it threw.
    bool runCommand(const std::function<void()>& command);
    // Connects a button's click to a member command run under runCommand.
    template <class Form>
    void connectCommand(QAbstractButton* button, void (Form::*command)());

public slots:
    // Asks the main window to open the suggestion editor about this window.
    void BUserSugestClick();

protected:
    // Asked before the window closes (the close query); false keeps it open.
    virtual bool canClose() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    enum class LockState { NotTaken, Held, Released };

    void connectButtonClick(QAbstractButton* button, std::function<void()> command);
    QSize outerSize() const;
    void fitSubWindow();
    bool askCanClose();

    QPointer<QWidget> m_owner;
    FormKind m_kind;
    QPointer<QMdiSubWindow> m_subWindow;
    LockState m_lock = LockState::NotTaken;
    bool m_ownerDisabled = false;
    bool m_inModalLoop = false;
    bool m_inCloseEvent = false;
    bool m_shownOnce = false;
    std::optional<int> m_placementUp;
};

template <class Form>
void FormBase::connectCommand(QAbstractButton* button, void (Form::*command)())
{
    auto* form = static_cast<Form*>(this);
    connectButtonClick(button, [form, command] { (form->*command)(); });
}
