#include "platform/gui/FormBase.h"

#include "platform/gui/MainWindowLink.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// How many windows hold an owner's lock. It lives as the owner's child, so it goes with the owner;
// while the count is above 0 the owner (its MDI frame with it) is disabled and refuses to close,
// since a handler of the owner may be waiting for the window in a nested loop.
class OwnerLock : public QObject {
public:
    explicit OwnerLock(QWidget* owner) : QObject(owner), m_owner(owner) { owner->installEventFilter(this); }

    static OwnerLock* of(const QWidget* owner)
    {
        for (QObject* child : owner->children()) {
            if (auto* lock = dynamic_cast<OwnerLock*>(child))
                return lock;
        }
        return nullptr;
    }

    int count() const { return m_count; }

    void take()
    {
        if (m_count++ > 0)
            return;
        QWidget* target = frame();
        m_disabledHere = target->isEnabled();
        if (m_disabledHere)
            target->setEnabled(false);
    }

    void release()
    {
        if (m_count == 0 || --m_count > 0)
            return;
        if (m_disabledHere)
            frame()->setEnabled(true);
        m_disabledHere = false;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close || m_count == 0)
            return false;
        event->ignore();
        return true;
    }

private:
    // Disabling the form alone would leave the close box of its MDI frame working.
    QWidget* frame() const
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_owner->parentWidget());
        return sub ? static_cast<QWidget*>(sub) : m_owner;
    }

    QWidget* m_owner;
    int m_count = 0;
    bool m_disabledHere = false;
};

// Layouts and fixed geometries may give a button less than its size hint; this one keeps room for
// its whole text, in whatever font it gets.
class SuggestionButton : public QPushButton {
public:
    SuggestionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { keepTextWhole(); }

protected:
    void changeEvent(QEvent* event) override
    {
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            keepTextWhole();
    }

private:
    // The style's hint leaves the last letter's tail against the frame: half a letter more each side.
    void keepTextWhole() { setMinimumWidth(sizeHint().width() + fontMetrics().averageCharWidth()); }
};

bool plainKey(const QKeyEvent& event)
{
    return !event.modifiers() || (event.modifiers() == Qt::KeypadModifier && event.key() == Qt::Key_Enter);
}

bool canPress(const QAbstractButton* button)
{
    return button && button->isVisible() && button->isEnabled();
}

} // namespace

FormBase::FormBase(QWidget* owner, FormKind kind)
    // Work windows belong to the main window, so they are freed with it at exit. They are not Qt
    // children of their owner: disabling the owner would disable them too.
    : QDialog(findMainWindow()), m_owner(owner), m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (kind == FormKind::MdiChild) {
        if (QMdiArea* area = mainMdiArea()) {
            m_subWindow = area->addSubWindow(this);
            QMdiSubWindow* frame = m_subWindow;
            connect(this, &QObject::destroyed, frame, &QObject::deleteLater);
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
                if (active && active == m_subWindow)
                    activated();
            });
        }
    }
    if (owner) {
        // The owner says so before its children go, while the lock can still be dropped quietly.
        connect(owner, &QObject::destroyed, this, [this] { ownerDestroyed(); });
        // Without a main window the owner frees what it opened.
        if (!parent())
            connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    }
}

FormBase::~FormBase()
{
    releaseOwner();
}

bool FormBase::ownerIsMainWindow() const
{
    return isMainWindow(m_owner);
}

bool FormBase::isOpen() const
{
    return isVisible() || (m_subWindow && m_subWindow->isVisible() && m_subWindow->isMinimized());
}

void FormBase::bringToFront()
{
    if (m_subWindow) {
        if (m_subWindow->isMinimized())
            m_subWindow->showNormal();
        if (QMdiArea* area = m_subWindow->mdiArea())
            area->setActiveSubWindow(m_subWindow);
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

int FormBase::Perform(int, int, void*)
{
    return 0;
}

int FormBase::ShowModal()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setResult(mrNone);
    m_inModalLoop = true;
    const int answer = exec();
    m_inModalLoop = false;
    return answer;
}

void FormBase::setModalResult(int result)
{
    setResult(result);
    if (result != mrNone && m_inModalLoop)
        done(result);
}

bool FormBase::askCanClose()
{
    if (lockCount() > 0)
        return false;
    bool allowed = false;
    runCommand([this, &allowed] { allowed = canClose(); });
    return allowed;
}

void FormBase::done(int result)
{
    if (m_inCloseEvent) {
        QDialog::done(result);
        return;
    }
    if (!m_inModalLoop) {
        // A window shown modeless ends the way its close box ends it.
        setResult(result);
        close();
        return;
    }
    if (!askCanClose())
        return;
    QDialog::done(result);
    releaseOwner();
}

QSize FormBase::frameMargins() const
{
    return frameGeometry().size() - geometry().size();
}

QSize FormBase::outerSize() const
{
    if (m_subWindow)
        return m_subWindow->size();
    const QSize inner = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    return inner + frameMargins();
}

void FormBase::fitSubWindow()
{
    if (!testAttribute(Qt::WA_Resized)) {
        m_subWindow->adjustSize();
        return;
    }
    m_subWindow->ensurePolished();
    const QMargins frame = m_subWindow->contentsMargins();
    // A designed size made for other fonts may be too small for the controls: inside the MDI area
    // nothing else keeps the form from squeezing them over each other.
    m_subWindow->resize(size().expandedTo(minimumSizeHint()).grownBy(frame));
}

void FormBase::placeOnMainWindow(int up)
{
    m_placement = Placement::Centred;
    m_placementUp = up;
    place();
}

void FormBase::fillWorkArea(bool everyActivation)
{
    m_placement = Placement::WorkArea;
    m_fillOnActivation = everyActivation;
    place();
}

void FormBase::useToolWindowBorder()
{
    if (m_subWindow)
        m_subWindow->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                    | Qt::WindowCloseButtonHint);
    else
        setWindowFlag(Qt::Tool);
}

void FormBase::place()
{
    if (!findMainWindow())
        return;
    if (m_placement == Placement::Centred)
        centre(m_placementUp);
    else if (m_placement == Placement::WorkArea)
        fill();
}

void FormBase::centre(int up)
{
    QWidget* main = findMainWindow();
    if (m_subWindow)
        fitSubWindow();
    const QSize own = outerSize();
    const QSize mainSize = main->frameGeometry().size();
    int left = mainSize.width() / 2 - own.width() / 2;
    int top = mainSize.height() / 2 - own.height() / 2 - up;
    if (left < 1)
        left = 0;
    if (top < 1)
        top = 0;
    if (m_subWindow)
        m_subWindow->move(left, top);
    else
        move(main->frameGeometry().topLeft() + QPoint(left, top));
}

void FormBase::fill()
{
    const QRect area = mainWorkArea();
    const QSize outer = area.size() - QSize(5, 5);
    if (m_subWindow) {
        m_subWindow->setGeometry(QRect(QPoint(0, 0), outer));
        return;
    }
    resize(outer - frameMargins());
    move(area.topLeft());
}

void FormBase::activated()
{
    if (m_fillOnActivation && m_placement == Placement::WorkArea)
        fill();
}

void FormBase::lockOwner()
{
    if (m_holdsLock)
        return;
    m_holdsLock = true;
    if (!m_owner)
        return;
    if (ownerIsMainWindow()) {
        EnableMainCommands(false);
        return;
    }
    OwnerLock* lock = OwnerLock::of(m_owner);
    if (!lock)
        lock = new OwnerLock(m_owner);
    lock->take();
}

void FormBase::releaseOwner()
{
    if (!m_holdsLock)
        return;
    m_holdsLock = false;
    if (!m_owner)
        return;
    if (ownerIsMainWindow()) {
        EnableMainCommands(true);
    } else if (OwnerLock* lock = OwnerLock::of(m_owner)) {
        lock->release();
    }
}

void FormBase::ownerDestroyed()
{
    // The owner is half destroyed: a main window's handler would run on a gone window.
    if (m_holdsLock && ownerIsMainWindow())
        dropMainCommandLock();
    m_holdsLock = false;
}

int FormBase::lockCount() const
{
    const OwnerLock* lock = OwnerLock::of(this);
    return lock ? lock->count() : 0;
}

void FormBase::setDefaultButton(QAbstractButton* button)
{
    if (auto* push = qobject_cast<QPushButton*>(m_defaultButton.data()))
        push->setDefault(false);
    m_defaultButton = button;
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true);
}

void FormBase::setCancelButton(QAbstractButton* button)
{
    m_cancelButton = button;
}

QString FormBase::modePrefix(int mode)
{
    switch (mode) {
    case emAdd: return QStringLiteral("Dodaj ");
    case emView: return QStringLiteral("Tylko podgląd ");
    case emChange: return QStringLiteral("Zmień ");
    default: return {};
    }
}

void FormBase::setModeCaption(int mode, const QString& caption)
{
    setWindowTitle(modePrefix(mode) + caption);
}

QPushButton* FormBase::createSuggestionButton(QWidget* parent)
{
    auto* button = new SuggestionButton(QStringLiteral("Dodaj sugestię"), parent ? parent : this);
    button->setObjectName(QStringLiteral("BUserSugest"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &FormBase::BUserSugestClick);
    return button;
}

void FormBase::BUserSugestClick()
{
    requestSuggestion(this);
}

bool FormBase::runCommand(const std::function<void()>& command)
{
    return runGuarded(command);
}

void FormBase::connectButtonClick(QAbstractButton* button, std::function<void()> command)
{
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    connect(button, &QAbstractButton::clicked, this, [this, command = std::move(command)] { runCommand(command); });
}

void FormBase::setVisible(bool visible)
{
    // The area sized the frame while the form had no content yet, and the frame hands its size
    // to the form as it is shown, so a window left where it stands gets its own size first.
    if (visible && !m_shownOnce && m_subWindow && m_placement == Placement::Own)
        fitSubWindow();
    QDialog::setVisible(visible);
}

void FormBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Frames get their final size when first shown, so a placement asked for before is made again.
    if (!m_shownOnce)
        place();
    m_shownOnce = true;
    lockOwner();
}

void FormBase::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !m_subWindow && isActiveWindow())
        activated();
}

void FormBase::closeEvent(QCloseEvent* event)
{
    if (!askCanClose()) {
        event->ignore();
        return;
    }
    m_inCloseEvent = true;
    QDialog::closeEvent(event);
    m_inCloseEvent = false;
    if (event->isAccepted())
        releaseOwner();
}

QAbstractButton* FormBase::buttonForKey(const QKeyEvent& event) const
{
    if (!plainKey(event))
        return nullptr;
    if (event.key() == Qt::Key_Escape)
        return m_cancelButton;
    // A focused push button answers Enter itself, as the default one does otherwise.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
        return focused;
    return m_defaultButton;
}

void FormBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: break;
    default: QDialog::keyPressEvent(event); return;
    }
    // Unlike a plain dialog, Escape never closes the window by itself: only a cancel button does.
    QAbstractButton* button = buttonForKey(*event);
    if (canPress(button))
        button->click();
    else
        event->ignore();
}

void FormBase::reject()
{
    // Closing a modal dialog with its close box reports "Anuluj".
    done(mrCancel);
}
