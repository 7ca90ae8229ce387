#include "shell/ConversionProgram.h"

#include "data/RiskStore.h"
#include "platform/gui/MessageBoxes.h"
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

QString conversionStillRunsText()
{
    return QStringLiteral("Program konwersji danych nadal pracuje.\n"
                          "Z danych można bezpiecznie korzystać dopiero po zakończeniu konwersji.\n\n"
                          "Czy czekać dalej na zakończenie konwersji?");
}

bool RunConversionProgram(const QString& folder, int firstSleep, int pollInterval, int pollLimit,
                          const QList<QWidget*>& repainted, const std::function<void()>& onPoll)
{
    if (!conversionProgramExists())
        return true;
    qint64 id = 0;
    if (!startProgramBeside(programName, folder.isEmpty() ? QStringList() : QStringList{folder}, nullptr, &id))
        return true;
    const QList<QPointer<QWidget>> windows(repainted.begin(), repainted.end());
    QThread::msleep(ulong(firstSleep));
    // The program may still be converting after its window has gone, and the data folder is
    // ours again only when it has ended: the wait lasts to its end unless the user ends it.
    bool ended = true;
    int polls = 0;
    while (processRuns(id) || WindowTitleLock::isWindowOpen(windowTitle)) {
        if (pollLimit > 0 && polls >= pollLimit) {
            QWidget* parent = nullptr;
            for (const QPointer<QWidget>& window : windows) {
                if (window && !parent)
                    parent = window;
            }
            if (messageBox(conversionStillRunsText(), "Konwersja", MsgButtons::YesNo, MsgIcon::Warning, parent)
                != MsgAnswer::Yes) {
                ended = false;
                break;
            }
            polls = 0;
        }
        repaintAll(windows);
        if (onPoll)
            onPoll();
        QThread::msleep(ulong(pollInterval));
        ++polls;
    }
    repaintAll(windows);
    // The conversion writes its own limit-value list: the one in memory is saved over it at exit.
    if (RiskStore && RiskStore->NdsList)
        RiskStore->NdsList->LoadFromFile();
    // Its swap puts other tables in the place of the set it converted.
    if (RiskStore)
        RiskStore->DataSetReplaced();
    return ended;
}
