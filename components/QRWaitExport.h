#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// Remaining time of a progress as "hh:mm:ss": elapsedMs spent on position steps of maximum.
// Hours run on past 24 ("27:00:00"), so a long estimate is never shown wrapped.
QString remainingTimeText(qint64 elapsedMs, int position, int maximum);

// The small window shown while a report is written into a document: the report's title, the
// table or text being written, a progress bar over the table's text pieces and the remaining time.
// It stays on top without window buttons, never locks another window, and frees itself when closed.
class TQRWaitExport : public QWidget {
    Q_OBJECT
public:
    explicit TQRWaitExport(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* L_RaportTitle = nullptr;
    QLabel* L_TableNumer = nullptr;
    QProgressBar* Postep = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LCzas = nullptr;

    // Sets the bar to 0 of maximum and starts the time anew, so the estimate counts this run only.
    void RestartProgress(int maximum);
    // One step: the bar moves on and the remaining time is shown; nothing once the bar is full.
    // The bar's value follows the steps to within a pixel of its width and reaches the maximum.
    void StepProgress();
    // Paints the window at once, without taking any user input meanwhile.
    void Refresh();

private:
    void buildUi();
    void placeCentred();

    QElapsedTimer m_start;
    int m_position = 0;
    qint64 m_shownSeconds = -1;
};
