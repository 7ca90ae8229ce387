#include "data/MaintenanceReport.h"

#include "platform/system/Exception.h"
#include "platform/system/TextFile.h"

#include <QFile>

#include <mutex>

namespace {

struct ClockSlot {
    std::mutex mutex;
    std::function<QDateTime()> clock;
};

ClockSlot& clockSlot()
{
    static ClockSlot slot;
    return slot;
}

// The first name under which an earlier report can be kept without replacing another one.
QString freeAsideName(const QString& folder, const QString& stem, const QString& minutesSeconds)
{
    const QString base = folder + "/" + stem + "_" + minutesSeconds;
    QString candidate = base + ".txt";
    for (int n = 2; QFile::exists(candidate); ++n)
        candidate = base + "_" + QString::number(n) + ".txt";
    return candidate;
}

} // namespace

void setMaintenanceReportClock(std::function<QDateTime()> clock)
{
    std::lock_guard lock(clockSlot().mutex);
    clockSlot().clock = std::move(clock);
}

QDateTime maintenanceReportTime()
{
    std::lock_guard lock(clockSlot().mutex);
    return clockSlot().clock ? clockSlot().clock() : QDateTime::currentDateTime();
}

QString reportTimeLine()
{
    return "Data/czas utworzenia raportu: " + maintenanceReportTime().toString("dd-MM-yyyy  HH:mm:ss");
}

QByteArray encodeMaintenanceReport(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    // One conversion for the whole text, built in one pass: opening the code page per line
    // costs more than the text, and a report can run to many megabytes.
    qsizetype length = 0;
    for (const QString& line : lines)
        length += line.size() + 2;
    QString text;
    text.reserve(length);
    for (const QString& line : lines)
        text.append(line).append(QLatin1String("\r\n"));
    return toWindows1250(text);
}

QString saveMaintenanceReport(const QString& folder, const QString& stem, const QStringList& lines)
{
    const QString path = folder + "/" + stem + ".txt";
    if (QFile::exists(path)) {
        const QString aside = freeAsideName(folder, stem, maintenanceReportTime().toString("mmss"));
        QFile::rename(path, aside);
    }
    try {
        writeFileAtomically(path, encodeMaintenanceReport(lines));
    } catch (const Exception&) {
        return {};
    }
    return path;
}
