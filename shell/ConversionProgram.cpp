#include "shell/ConversionProgram.h"

#include "platform/system/Desktop.h"
#include "platform/system/InstanceLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace {

const QString programName = QStringLiteral("Trasvel");
const QString windowTitle = QStringLiteral("Konwersja danych");

void repaintAll(const QList<QPointer<QWidget>>& windows)
{
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->repaint();
    }
}

} // namespace

QString conversionProgramPath()
{
    return QCoreApplication::applicationDirPath() + "/" + programName;
}

bool conversionProgramExists()
{
    const QFileInfo program(conversionProgramPath());
    return program.isFile() && program.isExecutable();
}

void RunConversionProgram(const QString& folder, int firstSleep, int pollInterval,
                          const QList<QWidget*>& repainted, const std::function<void()>& onPoll)
{
    if (!conversionProgramExists())
        return;
    qint64 id = 0;
    if (!startProgramBeside(programName, folder.isEmpty() ? QStringList() : QStringList{folder}, nullptr, &id))
        return;
    const QList<QPointer<QWidget>> windows(repainted.begin(), repainted.end());
    QThread::msleep(ulong(firstSleep));
    // The program may still be converting after its window has gone, and the data folder is
    // ours again only when it has ended.
    while (processRuns(id) || WindowTitleLock::isWindowOpen(windowTitle)) {
        repaintAll(windows);
        if (onPoll)
            onPoll();
        QThread::msleep(ulong(pollInterval));
    }
    repaintAll(windows);
}
