#pragma once

#include "companies/ImportFirma.h"
#include "platform/gui/FormBase.h"

class QLabel;
class QProgressBar;

// The small window in which the company import shows its phase and progress. It has no close
// button, ignores the user's input while open and repaints at each change, since the import
// runs on the GUI thread.
class TView_Progress : public FormBase, public ImportProgress {
    Q_OBJECT
public:
    explicit TView_Progress(QWidget* owner);

    // The caption of a phase (1-13), empty for any other.
    static QString PhaseCaption(int phase);

    void SetPhase(int phase) override;
    void SetMax(double maximum) override;
    void SetPosition(double position) override;
    // Closes the window for good (the user cannot).
    void Finish();

    QLabel* Label1 = nullptr;
    QProgressBar* CGauge1 = nullptr;
    double Position = 0.0;
    double Maximum = 1.0;
    int Phase = 0;

protected:
    bool canClose() override { return m_closing; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    void refresh();
    bool m_closing = false;
};
