#pragma once

#include "platform/system/MessageSink.h"

#include <QApplication>
#include <QString>

#include <functional>

class QTemporaryDir;
struct sqlite3;

// Writes every message box to stderr and answers it with OK, so a timed run never waits on a user.
class PrintingSink : public MessageSink {
public:
    MsgAnswer show(const MessageRequest& request) override;
};

// Windows are drawn offscreen unless QT_QPA_PLATFORM names a platform; call before the application.
void preferOffscreen();

// The application a benchmark runs in: offscreen as preferOffscreen says, every message box
// printed and answered by a PrintingSink.
class BenchApplication : public QApplication {
public:
    BenchApplication(int& argc, char** argv);

private:
    PrintingSink m_sink;
};

// The fastest of runs runs of run, in milliseconds; setup, when given, runs untimed before each.
double fastestMs(int runs, const std::function<void()>& run, const std::function<void()>& setup = {});

// The fastest of runs runs of ours and of reference, in milliseconds, taken in turn so that a busy
// moment of the machine falls on both.
struct FastestPair {
    double ours;
    double reference;
    double ratio() const { return ours / reference; }
};
FastestPair fastestPairMs(int runs, const std::function<void()>& ours, const std::function<void()>& reference);

// The program folder a benchmark keeps its own company in: BENCH_DATA/name, or temporary's path
// when BENCH_DATA is not set.
QString benchFolder(const QTemporaryDir& temporary, const QString& name);

// The program folder of the generated company at four times BenchCompany's hazards, kept in
// BENCH_DATA/company_4x and made there when missing (in temporary when BENCH_DATA is not set),
// for the figures ending in "_4x".
QString company4x(const QTemporaryDir& temporary);

// Runs bench on the generated company (at "") and then on the one at four times its hazards (at
// "_4x", company 1), so that growth faster than the data shows.
void onBothSizes(const std::function<void(const QString& folder, int firmId, const char* at)>& bench);

// A table file opened read-only straight through SQLite.
sqlite3* openTable(const QString& path);
// Steps the statement to its end reading every column as text, as a reader of the rows would;
// the rows read.
long long stepAll(sqlite3* db, const QString& sql);
