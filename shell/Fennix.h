#pragma once

#include <QPixmap>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class TAsystent_Tab;
struct TAsystentData;
class TDrawGridEx;

// The character's three pictures: eyes open, eyes shut, one eye winking.
QPixmap fennixPicture(int frame);
// The picture a tick of the animation shows (0 open, 1 shut, 2 wink), or -1 for no change.
int fennixFrameAt(int tick);

// Where the assistant opens: where it was left, kept whole on the screen, unless that covers the
// band along the top of the work area where work windows and the print preview have their frame
// buttons and tool bars; else (and when never moved) at the lower right of the main window's work area.
QPoint assistantPlace(const QPoint& stored, const QSize& size, const QRect& workArea, const QRect& screen);
// The highest top at which the assistant opens clear of the band along the top of the work area.
int assistantTopLimit(const QRect& workArea);
// The nearest place to the wanted one that keeps a window of that size whole on the screen.
QPoint keptOnScreen(const QPoint& wanted, const QSize& size, const QRect& screen);

// The assistant: a small frameless window on top that proposes the next step for the chosen
// company, lists the others and starts the one clicked.
class TView_Fennix : public QWidget {
    Q_OBJECT
public:
    explicit TView_Fennix(QWidget* owner);
    ~TView_Fennix() override;

    bool Dragging = false;
    int DragOffsetX = 0;
    int DragOffsetY = 0;
    int AnimFrame = 0;
    std::unique_ptr<TAsystent_Tab> StepSet;

    void UpdateSteps();
    // What a refresh does for a company: load its steps, test and list them; the next step.
    static TAsystentData* RefreshSteps(TAsystent_Tab& steps, TDrawGridEx* list, int firmId);
    void SP_FirstClick();
    // Starts the step of a list row (a left button released over it).
    void DrawActionMouseUp(Qt::MouseButton button, int row);
    void DrawActionMouseMove(const QPoint& position);
    void Timer1Timer();
    // The step the next-step button starts, or null.
    TAsystentData* NextStep() const { return m_next; }

    QLabel* Label1 = nullptr;
    QPushButton* SP_First = nullptr;
    QLabel* Label2 = nullptr;
    TDrawGridEx* DrawAction = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void startStep(TAsystentData* step, QObject* sender);
    TAsystentData* m_next = nullptr;
    bool m_shown = false;
};
