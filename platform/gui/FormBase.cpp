#include "platform/gui/FormBase.h"

#include "platform/gui/Application.h"
#include "platform/gui/MainWindowLink.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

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
        }
    }
    // Without a main window the owner frees what it opened.
    if (owner && !parent())
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
}

FormBase::~FormBase()
{
    releaseOwner();
}

bool FormBase::ownerIsMainWindow() const
{
    return isMainWindow(m_owner);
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

QSize FormBase::outerSize() const
{
    if (m_subWindow)
        return m_subWindow->size();
    const QSize inner = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    return inner + (frameGeometry().size() - geometry().size());
}

void FormBase::fitSubWindow()
{
    if (!testAttribute(Qt::WA_Resized)) {
        m_subWindow->adjustSize();
        return;
    }
    m_subWindow->ensurePolished();
    const QMargins frame = m_subWindow->contentsMargins();
    m_subWindow->resize(size().grownBy(frame));
}

void FormBase::placeOnMainWindow(int up)
{
    m_placementUp = up;
    QWidget* main = findMainWindow();
    if (!main)
        return;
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

void FormBase::lockOwner()
{
    if (m_lock != LockState::NotTaken)
        return;
    m_lock = LockState::Held;
    if (!m_owner)
        return;
    if (ownerIsMainWindow()) {
        EnableMainCommands(false);
    } else if (m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_ownerDisabled = true;
    }
}

void FormBase::releaseOwner()
{
    if (m_lock != LockState::Held)
        return;
    m_lock = LockState::Released;
    if (!m_owner)
        return;
    if (ownerIsMainWindow()) {
        EnableMainCommands(true);
    } else if (m_ownerDisabled) {
        m_owner->setEnabled(true);
        m_ownerDisabled = false;
    }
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
    auto* button = new QPushButton(QStringLiteral("Dodaj sugestię"), parent ? parent : this);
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

void FormBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Frames get their final size when first shown, so a placement asked for before is made again.
    if (!m_shownOnce && m_placementUp)
        placeOnMainWindow(*m_placementUp);
    m_shownOnce = true;
    lockOwner();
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

void FormBase::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape do nothing by themselves, as on the forms of the original: a window that
    // wants a default or a cancel button wires it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: QWidget::keyPressEvent(event); return;
    default: QDialog::keyPressEvent(event);
    }
}

void FormBase::reject()
{
    // Closing a modal dialog with its close box reports "Anuluj".
    done(mrCancel);
}
