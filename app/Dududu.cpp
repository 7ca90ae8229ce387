/*
 * Starts the main program: locale first, then application object, window icon and shell.
 */
#include "platform/gui/Application.h"
#include "shell/Program.h"

#include <QIcon>

int main(int argc, char** argv)
{
    usePolishLocale();
    RiskApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/dududu.svg")));
    return runDududu(application);
}
