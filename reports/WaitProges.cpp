/*
 * Shows how far a long job has come and estimates the time left from the pace so far. The job
 * calls SetProgress or StepProgress as it goes; the first such call starts the clock, and both
 * repaint directly instead of waiting for the event loop, which the job keeps busy. Once the gauge
 * stands at its maximum both calls return at once, so a job of more than 100 steps must raise the
 * maximum before it gets there.
 */
#include "reports/WaitProges.h"

#include "platform/gui/Application.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include <cmath>

TViewWaitRaport::TViewWaitRaport(QWidget* owner) : FormBase(owner)
{
    buildUi();
    m_hourglass = std::make_unique<HourglassCursor>();
    placeOnMainWindow(0);
    show();
    repaint();
}

TViewWaitRaport::~TViewWaitRaport() = default;

void TViewWaitRaport::buildUi()
{
    setObjectName(QStringLiteral("ViewWaitRaport"));
    setWindowTitle(QStringLiteral("Proszę czekać ...."));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(261, 100);
    QFont bold = font();
    bold.setBold(true);
    Label1 = new QLabel(QStringLiteral("Trwa tworzenie dokumentu ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Label1->setGeometry(32, 16, 200, 16);
    Postep = new QProgressBar(this);
    Postep->setObjectName(QStringLiteral("Postep"));
    Postep->setRange(0, 100);
    Postep->setValue(0);
    Postep->setTextVisible(true);
    Postep->setFont(bold);
    Postep->setGeometry(21, 40, 201, 17);
    Label2 = new QLabel(QStringLiteral("Szacowany czas (hh:mm:ss) :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(24, 64, 160, 16);
    LCzas = new QLabel(this);
    LCzas->setObjectName(QStringLiteral("LCzas"));
    LCzas->setFont(bold);
    LCzas->setGeometry(186, 64, 70, 16);
}

bool TViewWaitRaport::full() const
{
    return Postep->value() >= Postep->maximum();
}

void TViewWaitRaport::takeStartTime()
{
    if (!m_started.isValid())
        m_started.start();
}

namespace {

// The remaining whole seconds of the day, as the estimate shows them.
int remainingSeconds(double elapsedDays, int position, int maximum)
{
    // Nothing done yet gives no rate to estimate from.
    const double remaining = position > 0 ? elapsedDays / position * (maximum - position) : 0.0;
    // With 30 seconds spent on 25 of 100 steps the rest is 30 / 25 * 75 = 90 seconds. A position
    // past the maximum would give a negative time, which becomes 0. The fmod wraps 25 hours to 1
    // hour, and the last remainder turns 86399.6, rounded up to 86400, into 0, so clockText never
    // gets a full 24 hours.
    const double seconds = std::fmod(std::max(0.0, remaining) * 86400.0, 86400.0);
    return int(std::llround(seconds)) % 86400;
}

QString clockText(int whole)
{
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TViewWaitRaport::RemainingText(double elapsedDays, int position, int maximum)
{
    return clockText(remainingSeconds(elapsedDays, position, maximum));
}

void TViewWaitRaport::SetProgress(const int& position)
{
    if (full())
        return;
    takeStartTime();
    const int shownPosition = Postep->value();
    const QString shownTime = LCzas->text();
    // QProgressBar ignores a value outside its range, so without the clamp an overshooting
    // position would leave the bar where it was and never fill it.
    Postep->setValue(std::clamp(position, Postep->minimum(), Postep->maximum()));
    const double elapsed = m_started.elapsed() / 86400000.0; // in days, as the estimate takes it
    // The writers report many steps per second: the text is made again only when the second changes.
    const int seconds = remainingSeconds(elapsed, Postep->value(), Postep->maximum());
    if (seconds != m_timeSeconds || m_timeText.isEmpty()) {
        m_timeSeconds = seconds;
        m_timeText = clockText(seconds);
    }
    LCzas->setText(m_timeText);
    // A repaint shows something new only when the bar or the time moved.
    if (Postep->value() != shownPosition || LCzas->text() != shownTime)
        repaint();
}

void TViewWaitRaport::StepProgress()
{
    if (full())
        return;
    takeStartTime();
    Postep->setValue(Postep->value() + 1);
    repaint();
}

void TViewWaitRaport::SetMaximum(int steps)
{
    // A count below the minimum is raised to it. On a fresh gauge a maximum of 0 means full at
    // once, and later progress calls do nothing.
    Postep->setMaximum(std::max(steps, Postep->minimum()));
}

void TViewWaitRaport::SetCaption(const QString& caption)
{
    Label1->setText(caption);
}

void TViewWaitRaport::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // The base class handles the event first and may leave it refused; the window then stays open
    // and keeps its hourglass.
    if (event->isAccepted())
        m_hourglass.reset();
}
