// Stands in for the conversion program: holds the "Konwersja danych" window lock for the time
// named by TRASVEL_HOLD_MS, then goes on running TRASVEL_AFTER_MS after releasing it, and
// writes its arguments into trasvel_args.txt of RISK_HOME when it ends. As the conversion
// rewrites the limit-value list, it writes TRASVEL_NDS_TEXT into the file TRASVEL_NDS_FILE names.
#include "platform/system/InstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    {
        WindowTitleLock window("Konwersja danych");
        QThread::msleep(qEnvironmentVariableIntValue("TRASVEL_HOLD_MS"));
        if (const QString limits = qEnvironmentVariable("TRASVEL_NDS_FILE"); !limits.isEmpty()) {
            QFile list(limits);
            if (list.open(QIODevice::WriteOnly))
                list.write(qgetenv("TRASVEL_NDS_TEXT"));
        }
    }
    QThread::msleep(qEnvironmentVariableIntValue("TRASVEL_AFTER_MS"));
    QFile out(qEnvironmentVariable("RISK_HOME") + "/trasvel_args.txt");
    if (out.open(QIODevice::WriteOnly))
        out.write(QCoreApplication::arguments().mid(1).join('|').toUtf8());
    return 0;
}
