#include "platform/system/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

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

bool openWithDesktop(const QUrl& url)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(url);
    // Without a GUI application Qt has no desktop services; the desktop's opener does the same.
    return QProcess::startDetached("xdg-open", {url.toString()});
}

} // namespace

bool startProgram(const QString& folder, const QString& program, const QStringList& arguments, QString* error)
{
    const QString path = QDir(folder).filePath(program);
    const QFileInfo info(path);
    if (!info.exists() || !info.isExecutable() || info.isDir()) {
        setError(error, "Brak programu " + path);
        return false;
    }
    if (!QProcess::startDetached(path, arguments, folder)) {
        setError(error, "Nie można uruchomić programu " + path);
        return false;
    }
    return true;
}

bool startProgramBeside(const QString& program, const QStringList& arguments, QString* error)
{
    return startProgram(QCoreApplication::applicationDirPath(), program, arguments, error);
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
