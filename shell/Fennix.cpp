/*
 * Draws, places and runs the assistant's window. On its first show the window takes its opacity
 * and place from the options and calls UpdateSteps, which loads the chosen company's steps into
 * StepSet, fills the list and keeps the next step in m_next. A click on the button or on a row
 * ends in startStep, which may refuse, or counts the launch and calls the step's Command. A timer
 * makes the picture blink, and the mouse handlers let the frameless window be dragged. Closing
 * stores the place and the launch counts and takes the window out of RiskStore.
 */
#include "shell/Fennix.h"

#include "components/DrawGridEx.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/DateTime.h"
#include "shell/Asystent.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace {

const QColor skyBlue(0xA6, 0xCA, 0xF0);
const QColor moneyGreen(0xC0, 0xDC, 0xC0);

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* titleLabel(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    setColour(label, QPalette::WindowText, colour);
    return label;
}

// The free part of the screen holding the point, else of the first screen.
QRect screenArea(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen the result is an empty rectangle, which keptOnScreen takes as "no limits".
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QPixmap fennixPicture(int frame)
{
    QPixmap picture(36, 56);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 0, 0), 1.5));
    painter.setBrush(QColor(220, 20, 20));
    // The exclamation mark: a tapering bar and its dot.
    QPainterPath bar;
    bar.moveTo(6, 2);
    bar.lineTo(30, 2);
    bar.lineTo(22, 40);
    bar.lineTo(14, 40);
    bar.closeSubpath();
    painter.drawPath(bar);
    painter.drawEllipse(QRectF(12, 44, 12, 11));
    const QRectF eyes[] = {QRectF(9, 9, 8, 9), QRectF(19, 9, 8, 9)};
    for (int eye = 0; eye < 2; ++eye) {
        // Frame 1 shuts both eyes and frame 2 only the right-hand one in the picture; other values
        // leave both open.
        const bool shut = frame == 1 || (frame == 2 && eye == 1);
        if (shut) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(QPointF(eyes[eye].left(), eyes[eye].center().y()),
                             QPointF(eyes[eye].right(), eyes[eye].center().y()));
            continue;
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(eyes[eye]);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(eyes[eye].center().x() - 1.5, eyes[eye].center().y() - 1, 3.5, 4));
    }
    return picture;
}

// At 250 ms a tick the eyes shut for one tick at 5, twice in quick succession at 12 and 14, and
// one eye winks at 24. Each of these ticks is followed by one that returns 0, which opens the eyes
// again; a new entry needs such a partner or the face stays as it is.
int fennixFrameAt(int tick)
{
    switch (tick) {
    case 5:
    case 12:
    case 14: return 1;
    case 6:
    case 13:
    case 15:
    case 25: return 0;
    case 24: return 2;
    default: return -1;
    }
}

QPoint keptOnScreen(const QPoint& wanted, const QSize& size, const QRect& screen)
{
    if (screen.isEmpty())
        return wanted;
    // right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a window 317
    // wide goes no further than x = 1603. The outer max wins when the window is larger than the
    // screen, so its top left corner stays in view.
    const int x = std::max(screen.left(), std::min(wanted.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(wanted.y(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

int assistantTopLimit(const QRect& workArea)
{
    // Above it: the main window's menu and tool bar, the frame buttons of a filled or maximised
    // work window and the print preview's tool bar with its "Zamknij".
    constexpr int frameBand = 64;
    return workArea.top() + frameBand;
}

QPoint assistantPlace(const QPoint& stored, const QSize& size, const QRect& workArea, const QRect& screen)
{
    const TOptions defaults;
    // An empty work area, as when there is no main window to measure, is replaced by the whole
    // screen.
    const QRect area = workArea.isEmpty() ? screen : workArea;
    const int top = assistantTopLimit(area);
    // The default coordinates of TOptions stand for "never moved", so they are not taken as a
    // place.
    if (stored != QPoint(defaults.Asystent_X, defaults.Asystent_Y)) {
        const QPoint kept = keptOnScreen(stored, size, screen);
        // The test is made on the corrected place. With the area's top at 0, a window left at y =
        // 20 is above the limit of 64 and opens at the lower right instead; one left at y = 500
        // stays there.
        if (kept.y() >= top)
            return kept;
    }
    // At the lower right, above a work window's two bottom rows of buttons and left of a grid's
    // scroll bar; the start panel's steps are at the left.
    constexpr int rightMargin = 40;
    constexpr int buttonRows = 96;
    // For a work area of 1920 x 1040 at 0, 0 and a window of 317 x 187 this gives y = 1040 - 187 -
    // 96 = 757 and x = 1920 - 317 - 40 = 1563. In a low work area the max keeps the window below
    // the top band.
    const int y = std::max(top, area.bottom() + 1 - size.height() - buttonRows);
    return keptOnScreen(QPoint(area.right() + 1 - size.width() - rightMargin, y), size, screen);
}

TView_Fennix::TView_Fennix(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("View_Fennix");
    setAttribute(Qt::WA_DeleteOnClose);
    // RiskStore must exist before the window is made. The registration here is undone by
    // closeEvent, or by the destructor when the window is destroyed without being closed.
    RiskStore->AssistantShown = true;
    RiskStore->Assistant = this;
    StepSet = std::make_unique<TAsystent_Tab>();
    buildUi();
}

TView_Fennix::~TView_Fennix()
{
    // Deletion follows the close later, so another assistant may have registered itself by now;
    // only this window's own registration may be cleared.
    if (RiskStore && RiskStore->Assistant == this) {
        RiskStore->AssistantShown = false;
        RiskStore->Assistant = nullptr;
    }
}

void TView_Fennix::buildUi()
{
    setWindowTitle("Asystent...");
    setFixedSize(317, 187);
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, skyBlue);

    Label1 = titleLabel("Kolejny krok", Qt::red, this);
    Label1->setGeometry(12, 8, 200, 16);
    SP_First = namedButton(this, "SP_First", "brak kolejnego kroku");
    SP_First->setFlat(true);
    SP_First->setCursor(Qt::PointingHandCursor);
    QFont bold = SP_First->font();
    bold.setBold(true);
    SP_First->setFont(bold);
    SP_First->setGeometry(9, 27, 263, 19);
    SP_First->setStyleSheet("QPushButton { border: 1px solid red; text-align: left; padding-left: 3px; }");
    connect(SP_First, &QPushButton::clicked, this, [this] { runGuarded([this] { SP_FirstClick(); }); });

    Label2 = titleLabel("Inne możliwości:", colours::green, this);
    Label2->setGeometry(12, 52, 200, 16);
    DrawAction = new TDrawGridEx(this);
    DrawAction->setObjectName("DrawAction");
    DrawAction->FSetColCount(1);
    DrawAction->FSetFixedCols(0);
    DrawAction->FSetFixedRows(0);
    DrawAction->FSetRowCount(1);
    DrawAction->FSetAutoNumber(false);
    DrawAction->setOptions(goVertLine | goHorzLine | goRowSelect);
    DrawAction->setDefaultRowHeight(16);
    DrawAction->FSetSelectedColor(moneyGreen);
    DrawAction->Loaded();
    DrawAction->setGeometry(5, 70, 308, 91);
    DrawAction->setColWidth(0, 288);
    DrawAction->setCursor(Qt::PointingHandCursor);
    DrawAction->setMouseTracking(true);
    DrawAction->viewport()->setMouseTracking(true);
    // The grid's mouse events arrive at its viewport, so the filter sits there and not on the
    // grid. Tracking is needed for moves without a pressed button, which drive the highlight and
    // the hint.
    DrawAction->viewport()->installEventFilter(this);

    SpeedButton1 = namedButton(this, "SpeedButton1", "Zamknij");
    SpeedButton1->setFlat(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setGeometry(8, 163, 301, 20);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);

    Image1 = new QLabel(this);
    Image2 = new QLabel(this);
    Image3 = new QLabel(this);
    int frame = 0;
    for (QLabel* image : {Image1, Image2, Image3}) {
        image->setObjectName("Image" + QString::number(frame + 1));
        // The name above has already used frame, so the increment here gives Image1 to Image3 the
        // frames 0 to 2, the order on which Timer1Timer relies.
        image->setPixmap(fennixPicture(frame++));
        image->setGeometry(272, 11, 36, 56);
        // A press on the picture passes through to the window, so the window can be dragged by it
        // as well.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Image2->hide();
    Image3->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 20, 20);
    // The mask cuts the corners off with the same radius of 20 that paintEvent uses for the
    // border; change both together.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TView_Fennix::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours::navy, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 20, 20);
}

void TView_Fennix::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show sets the place and loads the steps; a window hidden and shown again
    // stays where the user put it.
    if (m_shown)
        return;
    m_shown = true;
    HourglassCursor hourglass;
    if (const TOptions* options = RiskStore->Options) {
        // The stored value runs from 0 to 255 and is clamped to that: 128 gives an opacity of
        // about 0.5. With blending off the window is opaque.
        setWindowOpacity(options->AsystentBlend ? qBound(0, options->AsystentBlendValue, 255) / 255.0 : 1.0);
        // The limits are those of the screen the window is on now, so a place stored on another
        // screen is pulled onto this one.
        move(assistantPlace(QPoint(options->Asystent_X, options->Asystent_Y), size(), mainWorkArea(),
                            screenArea(geometry().center())));
    }
    runGuarded([this] { UpdateSteps(); });
}

TAsystentData* TView_Fennix::RefreshSteps(TAsystent_Tab& steps, TDrawGridEx* list, int firmId)
{
    // The set must be loaded first: both the list and the next step are taken from it.
    steps.Load(firmId);
    steps.FillGrid(list);
    return steps.GetNextStep();
}

void TView_Fennix::UpdateSteps()
{
    const int id = ViewMain ? ViewMain->CurrentFirmId : -1;
    // Cleared first, so that without a chosen company the button starts nothing. The list is not
    // touched in that case and keeps its old rows, which startStep has to allow for.
    m_next = nullptr;
    if (id > 0)
        m_next = RefreshSteps(*StepSet, DrawAction, id);
    SP_First->setText(m_next ? m_next->Name : QString("brak kolejnego kroku"));
    SP_First->setToolTip(StepSet->GetHint(m_next));
}

// The common end of the button and the list. While ViewMain's Miara exists but is hidden, the user
// is told to close the current window first, even if there is no step to start; a null step is
// then ignored without a message.
void TView_Fennix::startStep(TAsystentData* step, QObject* sender)
{
    if (ViewMain && ViewMain->Miara && !ViewMain->Miara->isVisible()) {
        messageBox("Najpierw zamknij bieżące okno.", "Asystent...", MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    if (!step)
        return;
    // After a switch of the data set the list keeps its rows while no company is chosen.
    if (step->NeedsCompany && (!ViewMain || ViewMain->CurrentFirmId <= 0)) {
        messageBox("Najpierw wybierz przedsiębiorstwo.", "Asystent...", MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    // The launch is counted before the command runs, so it counts even if the command fails with
    // an exception.
    ++step->CountLaunch;
    step->LastLaunch = currentDateTimeValue();
    if (step->Command)
        step->Command(sender);
}

void TView_Fennix::SP_FirstClick()
{
    startStep(m_next, SP_First);
}

void TView_Fennix::DrawActionMouseUp(Qt::MouseButton button, int row)
{
    if (button != Qt::LeftButton || row < 0 || row >= DrawAction->RowCount())
        return;
    TCell* cell = DrawAction->FGetCell(0, row);
    // The cell carries the step as an untyped pointer, so the grid's Data must hold nothing but
    // TAsystentData. A cell that is missing or has no data gives null, which startStep ignores.
    startStep(cell ? static_cast<TAsystentData*>(cell->Data) : nullptr, DrawAction);
}

void TView_Fennix::DrawActionMouseMove(const QPoint& position)
{
    int col = -1;
    int row = -1;
    DrawAction->mouseToCell(position, col, row);
    if (row < 0 || row >= DrawAction->RowCount()) {
        DrawAction->setCursor(Qt::ArrowCursor);
        return;
    }
    // Selecting the row under the pointer makes the highlight follow the mouse without a click.
    DrawAction->setRow(row);
    DrawAction->setCursor(Qt::PointingHandCursor);
    TCell* cell = DrawAction->FGetCell(0, row);
    const auto* step = cell ? static_cast<const TAsystentData*>(cell->Data) : nullptr;
    DrawAction->setToolTip(step ? StepSet->GetHint(step) : QString());
}

bool TView_Fennix::eventFilter(QObject* watched, QEvent* event)
{
    // The events are only observed: the base class's result lets them go on to the grid. The row
    // is worked out at the release, so pressing on one row and releasing on another starts the
    // second.
    if (watched == DrawAction->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            runGuarded([this, mouse] { DrawActionMouseMove(mouse->position().toPoint()); });
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            int col = -1;
            int row = -1;
            DrawAction->mouseToCell(mouse->position().toPoint(), col, row);
            runGuarded([this, mouse, row] { DrawActionMouseUp(mouse->button(), row); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TView_Fennix::Timer1Timer()
{
    // AnimFrame runs from 0 to 25, so the animation repeats after 26 ticks, or 6.5 seconds.
    if (AnimFrame == 26)
        AnimFrame = 0;
    const int frame = fennixFrameAt(AnimFrame);
    // A tick without an entry gives -1 and must leave the pictures alone; otherwise all three
    // would be hidden.
    if (frame >= 0) {
        Image1->setVisible(frame == 0);
        Image2->setVisible(frame == 1);
        Image3->setVisible(frame == 2);
    }
    ++AnimFrame;
}

void TView_Fennix::mousePressEvent(QMouseEvent* event)
{
    const QPoint cursor = event->globalPosition().toPoint();
    // The distance from the window's corner to the pointer is kept for the whole drag: grabbed at
    // 500 with the window at 420 it is 80, and a pointer moved to 530 puts the window at 450.
    DragOffsetX = cursor.x() - x();
    DragOffsetY = cursor.y() - y();
    Dragging = true;
}

void TView_Fennix::mouseMoveEvent(QMouseEvent* event)
{
    if (!Dragging)
        return;
    // The limits come from the screen under the pointer, which lets the window be dragged from one
    // screen to another.
    const QPoint cursor = event->globalPosition().toPoint();
    const QPoint wanted =
        keptOnScreen(QPoint(cursor.x() - DragOffsetX, cursor.y() - DragOffsetY), size(), screenArea(cursor));
    move(wanted);
    // Where the window system refuses moves by the program, it moves the window itself.
    if (pos() != wanted && windowHandle() && windowHandle()->startSystemMove())
        Dragging = false;
}

void TView_Fennix::mouseReleaseEvent(QMouseEvent*)
{
    Dragging = false;
}

void TView_Fennix::closeEvent(QCloseEvent* event)
{
    if (TOptions* options = RiskStore->Options) {
        options->Asystent_X = x();
        options->Asystent_Y = y();
        runGuarded([options] { options->SaveToRegistry(); });
    }
    // The counts in memory are those of the company loaded last, whichever is chosen now.
    if (ViewMain && ViewMain->CurrentFirmId > 0 && StepSet->LoadedFirmId() > 0)
        runGuarded([this] { StepSet->Save(StepSet->LoadedFirmId()); });
    // Done here and not left to the destructor, since the object outlives the close for a while
    // and must not be found through RiskStore in that time.
    RiskStore->AssistantShown = false;
    RiskStore->Assistant = nullptr;
    event->accept();
}
