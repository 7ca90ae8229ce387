#pragma once

#include "platform/gui/FormBase.h"
#include "reports/Progress.h"

#include <QElapsedTimer>

class HourglassCursor;
class QLabel;
class QProgressBar;

// The "Proszę czekać ...." window of long work on the GUI thread: a gauge, a heading and the
// estimated remaining time. While it is open its owner is locked and the cursor is the
// hourglass; closing it undoes both and frees it.
class TViewWaitRaport : public FormBase, public ProgressReport {
    Q_OBJECT

public:
    explicit TViewWaitRaport(QWidget* owner);
    ~TViewWaitRaport() override;

    QLabel* Label1 = nullptr;
    QProgressBar* Postep = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LCzas = nullptr;

    // Sets the gauge (kept within its range) and the remaining time; ignored once the gauge is full.
    void SetProgress(const int& position);
    // One more on the gauge, the time label untouched; ignored once the gauge is full.
    void StepProgress() override;

    // For the computations that drive the window through their own steps.
    void SetMaximum(int steps) override;
    void SetCaption(const QString& caption) override;

    // The remaining time of position out of maximum after elapsed days, as "hh:mm:ss" of the day.
    static QString RemainingText(double elapsedDays, int position, int maximum);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    bool full() const;
    void takeStartTime();

    // The start of the work, on a steady clock: reading the calendar time at every step cost a
    // look-up of the time zone each time.
    QElapsedTimer m_started;
    int m_timeSeconds = -1;
    QString m_timeText;
    std::unique_ptr<HourglassCursor> m_hourglass;
};
