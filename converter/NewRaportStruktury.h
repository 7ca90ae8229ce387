#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// The worker that runs the logical integrity check of the store's current data set while the
// window polls Done. Done is set on every way out; an exception's text is kept for the run.
class TNewRaportStruktury {
public:
    // Starts the worker at once on check, the store's logical check when empty.
    explicit TNewRaportStruktury(std::function<void()> check = {});
    // Waits for the worker's end.
    ~TNewRaportStruktury();
    TNewRaportStruktury(const TNewRaportStruktury&) = delete;
    TNewRaportStruktury& operator=(const TNewRaportStruktury&) = delete;

    std::atomic<bool> Done{false};
    // Read only after Done: empty when the check returned.
    QString Failure;

private:
    void Execute();
    std::function<void()> m_check;
    std::thread m_thread;
};
