/*
 * Shows how far a document export has come and how long it may still take. RestartProgress sets
 * the maximum and resets the position and clock, then each StepProgress advances the position and
 * derives the remaining time from the average pace so far. The bar and the time label are touched
 * only when their visible state would change, so m_position, not the bar's value, is the true
 * count. The window is built at a fixed size first and centred afterwards.
 */
#include "components/QRWaitExport.h"

#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/Fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace {

// Assumes the remaining steps take as long on average as those done: 6000 ms for 3 of 10 steps
// gives 6000 * 7 / 3 / 1000 = 14 seconds. Multiplying before dividing keeps the precision, and
// position 0 gives 0 instead of a division by zero.
qint64 remainingSeconds(qint64 elapsedMs, int position, int maximum)
{
    return position > 0 ? elapsedMs * (maximum - position) / position / 1000 : 0;
}

// Hours are not reduced to days, and two digits are only the least width: 3725 seconds give
// "01:02:05".
QString secondsText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QLabel* centredLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& color)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    makeBold(label);
    if (!color.isEmpty())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return label;
}

} // namespace

QString remainingTimeText(qint64 elapsedMs, int position, int maximum)
{
    return secondsText(remainingSeconds(elapsedMs, position, maximum));
}

TQRWaitExport::TQRWaitExport(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("QRWaitExport"));
    // Closing deletes the window, so a pointer kept elsewhere must be able to notice that, as a
    // QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    // placeCentred reads the width and height that buildUi fixes, so this order must stay.
    buildUi();
    placeCentred();
}

void TQRWaitExport::buildUi()
{
    setWindowTitle(QString::fromUtf8("Proszę czekać ...."));
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(414, 128);

    Label1 = centredLabel(this, QStringLiteral("Label1"), QRect(0, 6, 414, 16), QString());
    Label1->setText(QStringLiteral("Trwa tworzenie dokumentu ..."));
    L_RaportTitle = centredLabel(this, QStringLiteral("L_RaportTitle"), QRect(13, 26, 387, 16), QStringLiteral("navy"));
    L_TableNumer = centredLabel(this, QStringLiteral("L_TableNumer"), QRect(13, 44, 387, 16), QStringLiteral("gray"));

    Postep = new QProgressBar(this);
    Postep->setObjectName(QStringLiteral("Postep"));
    Postep->setGeometry(13, 64, 387, 18);
    Postep->setRange(0, 100);
    Postep->setValue(0);
    Postep->setTextVisible(false);

    Label2 = new QLabel(QStringLiteral("Szacowany czas (hh:mm:ss) :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(13, 96, 170, 16);
    LCzas = centredLabel(this, QStringLiteral("LCzas"), QRect(186, 96, 120, 16), QString());
    LCzas->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Centres on the main window, or on the primary screen's free area when there is none; without a
// valid area the window is not moved.
void TQRWaitExport::placeCentred()
{
    QRect area;
    if (QWidget* main = findMainWindow())
        area = main->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TQRWaitExport::RestartProgress(int maximum)
{
    Postep->setRange(0, std::max(0, maximum));
    Postep->setValue(0);
    m_position = 0;
    // No estimate is negative, so -1 makes the first step write its time text.
    m_shownSeconds = -1;
    // The clock starts with the first step, so time spent between the restart and that step does
    // not enter the estimate.
    m_start.invalidate();
}

void TQRWaitExport::StepProgress()
{
    const int maximum = Postep->maximum();
    if (m_position >= maximum)
        return;
    if (!m_start.isValid())
        m_start.start();
    ++m_position;
    // A step costs little next to setting the bar and its time text, so both are set, and painted
    // again on their own, only when they show something new: the bar grown by a pixel or full
    // (it paints itself), the time changed by a second.
    const auto filled = [this, maximum](int position) {
        // Gives the filled width in pixels. With a bar 387 wide and a maximum of 1000, steps 1 and
        // 2 give 0 and step 3 gives 1, so the bar is first set at step 3.
        return qint64(position) * Postep->width() / std::max(1, maximum);
    };
    if (m_position == maximum || filled(m_position) != filled(Postep->value()))
        Postep->setValue(m_position);
    const qint64 seconds = remainingSeconds(m_start.elapsed(), m_position, maximum);
    if (seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        LCzas->setText(secondsText(seconds));
        // repaint draws at once instead of waiting for the event loop.
        if (isVisible())
            LCzas->repaint();
    }
}

void TQRWaitExport::Refresh()
{
    if (isVisible())
        repaint();
}
