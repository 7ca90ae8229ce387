#include "converter/KonwersjaWindow.h"
#include "data/DataSetSwap.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Paths.h"

#include <QIcon>
#include <QScreen>

int main(int argc, char** argv)
{
    usePolishLocale();
    RiskApplication application(argc, argv);
    QApplication::setApplicationName("Trasvel");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/dududu.svg")));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    int result = 0;
    runGuarded([&] {
        const QString folder = programFolder();
        if (!acceptProgramFolder(folder, networkFileSystem(folder)))
            return;
        // No single-instance lock here: a second copy starts normally.
        TRiskStore store(folder);
        // A swap that a crash cut short is finished or undone before anything reads the data.
        DataSetSwap::recover(store.DataDir);
        if (!arguments.isEmpty())
            DataSetSwap::recover(arguments.join(' '));
        store.NdsList->LoadFromFile();
        // Held from the window's creation until the swap and the error list are done: the
        // main program waits on it.
        WindowTitleLock windowOpen(QStringLiteral("Konwersja danych"));
        ConversionWindow window(arguments);
        QObject::connect(&window, &ConversionWindow::Closed, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
        result = application.exec();
    });
    return result;
}
