#include "platform/system/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

UrlOpener& installedOpener()
{
    static UrlOpener opener;
    return opener;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// How long the desktop's opener may take to tell whether a program takes the address. xdg-open
// answers at once when nothing does (exit status 3); one still running by then has started a
// program in the foreground, which counts as opened. The application keeps that opener until it
// ends, or ends it on quitting: xdg-open waits for the program it started, which lives on.
constexpr int OpenerAnswerMs = 3000;

bool openWithDesktop(const QUrl& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QDesktopServices::openUrl(url);
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(OpenerAnswerMs)) {
        process->setParent(QCoreApplication::instance());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

} // namespace

bool startProgram(const QString& folder, const QString& program, const QStringList& arguments, QString* error,
                  qint64* processId)
{
    const QString path = QDir(folder).filePath(program);
    const QFileInfo info(path);
    if (!info.exists() || !info.isExecutable() || info.isDir()) {
        setError(error, "Brak programu " + path);
        return false;
    }
    if (!QProcess::startDetached(path, arguments, folder, processId)) {
        setError(error, "Nie można uruchomić programu " + path);
        return false;
    }
    return true;
}

bool startProgramBeside(const QString& program, const QStringList& arguments, QString* error, qint64* processId)
{
    return startProgram(QCoreApplication::applicationDirPath(), program, arguments, error, processId);
}

bool processRuns(qint64 processId)
{
    if (processId <= 0)
        return false;
    // A detached program is not our child, so it never lingers as a zombie of ours; one that
    // another parent has not reaped yet has ended all the same.
    QFile status("/proc/" + QString::number(processId) + "/stat");
    if (!status.open(QIODevice::ReadOnly))
        return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
    const QByteArray line = status.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'Z';
}

bool openUrl(const QUrl& url, QString* error)
{
    const UrlOpener& opener = installedOpener();
    const bool opened = opener ? opener(url) : openWithDesktop(url);
    if (!opened)
        setError(error, "Nie można otworzyć " + url.toDisplayString());
    return opened;
}

bool openDocument(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path)) {
        setError(error, "Brak pliku " + path);
        return false;
    }
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), error);
}

void installUrlOpener(UrlOpener opener)
{
    installedOpener() = std::move(opener);
}
