/*
 * Small helpers for benchmarks: message boxes answered without a user, a screenless default
 * platform, timing and the choice of data folder.
 */
#include "bench/make_company/BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

MsgAnswer PrintingSink::show(const MessageRequest& request)
{
    std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
    return MsgAnswer::Ok;
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// setup runs before the timer starts, so its cost is not counted. Runs of 5, 3 and 4 ms give 3;
// with no runs the result stays 1e300.
double fastestMs(int runs, const std::function<void()>& run, const std::function<void()>& setup)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

// The temporary folder must outlive the use of its path.
QString benchFolder(const QTemporaryDir& temporary, const QString& name)
{
    const QString kept = qEnvironmentVariable("BENCH_DATA");
    return kept.isEmpty() ? temporary.path() : QDir(kept).absoluteFilePath(name);
}
