/*
 * Reads facts about the machine from Linux text files and from Qt, and turns them into plain
 * structs. The text sources go through two layers: a reader fetches the file, and a parser that
 * touches no file takes its text apart with keyValues, so the parsers can be run on any sample
 * text. A file that cannot be opened reads as an empty text, which the parsers turn into empty
 * fields, an empty list or nullopt. Volumes, screen, printers, user and path facts come from Qt or
 * the C library instead. No state is kept between calls, so each call reads its sources again.
 */
#include "platform/system/SystemInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPrinterInfo>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

QString readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Files under /proc report a size of 0, so the text is read up to its end rather than by size.
    return QString::fromUtf8(file.readAll());
}

QString unquoted(const QString& value)
{
    const QString v = value.trimmed();
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    // "12" in quotes gives 12, while a text opening with one kind of quote and ending with the
    // other stays as it is.
    if (v.size() >= 2 && (v.startsWith('"') || v.startsWith('\'')) && v.endsWith(v[0]))
        return v.mid(1, v.size() - 2);
    return v;
}

// "key<sep>value" lines into a map of trimmed texts.
QHash<QString, QString> keyValues(const QString& block, QChar separator)
{
    QHash<QString, QString> values;
    for (const QString& line : block.split('\n')) {
        const qsizetype at = line.indexOf(separator);
        // Only the first separator splits the line, so a value may hold more of them. A line
        // without a separator, or with nothing before it, is passed over, and of two lines with
        // the same key the later one wins.
        if (at > 0 && !line.trimmed().startsWith('#'))
            values.insert(line.left(at).trimmed(), line.mid(at + 1).trimmed());
    }
    return values;
}

VolumeType volumeTypeOf(const QStorageInfo& volume)
{
    static const QStringList remote{"nfs",        "nfs4", "cifs", "smb3", "smbfs",
                                    "fuse.sshfs", "9p",   "afs",  "ceph", "glusterfs"};
    static const QStringList optical{"iso9660", "udf"};
    // The file system type is judged before the mount point, so a disc mounted under /media counts
    // as CdRom and not as Removable.
    const QString type = QString::fromLatin1(volume.fileSystemType());
    if (remote.contains(type))
        return VolumeType::Remote;
    if (optical.contains(type))
        return VolumeType::CdRom;
    const QString root = volume.rootPath();
    if (root.startsWith("/media/") || root.startsWith("/run/media/"))
        return VolumeType::Removable;
    return VolumeType::Fixed;
}

} // namespace

OperatingSystemInfo parseOsRelease(const QString& text)
{
    const QHash<QString, QString> values = keyValues(text, '=');
    OperatingSystemInfo info;
    info.name = unquoted(values.value("NAME"));
    info.version = unquoted(values.value("VERSION_ID"));
    info.prettyName = unquoted(values.value("PRETTY_NAME"));
    return info;
}

QList<ProcessorInfo> parseCpuInfo(const QString& text)
{
    QList<ProcessorInfo> result;
    QString normal = text;
    normal.replace("\r\n", "\n");
    for (const QString& block : normal.split("\n\n", Qt::SkipEmptyParts)) {
        const QHash<QString, QString> values = keyValues(block, ':');
        // A block that describes no processor, such as the board details some ARM kernels add at
        // the end, has no "processor" key. Keys are case-sensitive, so "Processor" does not match
        // here and serves below as the fallback for the model name.
        if (!values.contains("processor"))
            continue;
        ProcessorInfo cpu;
        cpu.identifier = values.value("model name", values.value("Processor"));
        cpu.vendor = values.value("vendor_id", values.value("CPU implementer"));
        // A missing clock converts to 0, the value by which processors() knows to ask the
        // frequency driver.
        cpu.mhz = values.value("cpu MHz").toDouble();
        result.append(cpu);
    }
    return result;
}

std::optional<MemoryInfo> parseMemInfo(const QString& text)
{
    const QHash<QString, QString> values = keyValues(text, ':');
    // A value such as "16384 kB" is cut at the space and its number multiplied by 1024. A missing
    // key gives an empty text, for which toLongLong sets ok to false.
    const auto kilobytes = [&](const char* key, bool* ok) {
        return values.value(key).split(' ', Qt::SkipEmptyParts).value(0).toLongLong(ok) * 1024;
    };
    bool hasTotal = false;
    bool hasAvailable = false;
    MemoryInfo memory;
    memory.totalBytes = kilobytes("MemTotal", &hasTotal);
    memory.availableBytes = kilobytes("MemAvailable", &hasAvailable);
    // Kernels that give no MemAvailable still give MemFree, which leaves out memory that could be
    // reclaimed from caches.
    if (!hasAvailable)
        memory.availableBytes = kilobytes("MemFree", &hasAvailable);
    if (!hasTotal || !hasAvailable || memory.totalBytes <= 0)
        return std::nullopt;
    const qint64 used = memory.totalBytes - memory.availableBytes;
    // Adding half the total before dividing rounds to the nearest percent: 2 used of 3 gives (200
    // + 1) / 3 = 67. The check above has already ruled out a total of zero.
    memory.loadPercent = static_cast<int>((used * 100 + memory.totalBytes / 2) / memory.totalBytes);
    return memory;
}

OperatingSystemInfo operatingSystem()
{
    QString text = readTextFile("/etc/os-release");
    if (text.isEmpty())
        text = readTextFile("/usr/lib/os-release");
    OperatingSystemInfo info = parseOsRelease(text);
    info.kernel = QSysInfo::kernelVersion();
    return info;
}

QList<ProcessorInfo> processors()
{
    QList<ProcessorInfo> cpus = parseCpuInfo(readTextFile("/proc/cpuinfo"));
    // Some processors (ARM) give no clock in cpuinfo; the frequency driver knows it in kHz.
    for (qsizetype i = 0; i < cpus.size(); ++i) {
        if (cpus[i].mhz == 0) {
            const QString base = "/sys/devices/system/cpu/cpu" + QString::number(i) + "/cpufreq/";
            QString kilohertz = readTextFile(base + "scaling_cur_freq").trimmed();
            if (kilohertz.isEmpty())
                kilohertz = readTextFile(base + "cpuinfo_max_freq").trimmed();
            cpus[i].mhz = kilohertz.toDouble() / 1000.0;
        }
    }
    return cpus;
}

std::optional<MemoryInfo> memory()
{
    return parseMemInfo(readTextFile("/proc/meminfo"));
}

QList<VolumeInfo> volumes()
{
    QList<VolumeInfo> result;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        // The type is needed before the filter, because a network volume's device reads like
        // "server:/export" and would fail the /dev/ test.
        const VolumeType type = volumeTypeOf(volume);
        // Pseudo file systems (proc, tmpfs) hold no user data and are left out; the root stays
        // even where it is an overlay, as in containers.
        if (type != VolumeType::Remote && !volume.device().startsWith("/dev/") && !volume.isRoot())
            continue;
        VolumeInfo info;
        info.root = volume.rootPath();
        info.label = volume.name();
        info.fileSystem = QString::fromLatin1(volume.fileSystemType());
        info.type = type;
        info.totalBytes = volume.bytesTotal();
        // This is the space open to the current user, which can be less than all free blocks where
        // some are reserved for root.
        info.freeBytes = volume.bytesAvailable();
        result.append(info);
    }
    return result;
}

QSize screenSize()
{
    // Screens exist only under a QGuiApplication. In a console program, or before the application
    // object is made, the cast gives null and the size stays invalid.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

QList<PrinterInfo> printers()
{
    QList<PrinterInfo> result;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        result.append({name, name == defaultName});
    return result;
}

QString loggedOnUser()
{
    // getpwuid returns storage that a later call may overwrite, so the name is copied at once. A
    // user id without a passwd entry falls back to the environment.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

PathInfo pathInfo(const QString& path)
{
    const QFileInfo file(path);
    PathInfo info;
    // A missing path still lies on the volume of its nearest existing folder.
    QFileInfo existing(file.absoluteFilePath());
    // With only /home/a existing, /home/a/x/y climbs to /home/a/x and stops at /home/a. The last
    // condition ends the loop where a path is its own parent.
    while (!existing.exists() && !existing.isRoot() && existing.absoluteFilePath() != existing.absolutePath())
        existing.setFile(existing.absolutePath());
    const QStorageInfo volume(existing.absoluteFilePath());
    if (volume.isValid())
        info.fileSystem = QString::fromLatin1(volume.fileSystemType());
    // The file system is filled in before this point, so a missing path still reports it while its
    // other fields keep their defaults.
    info.exists = file.exists();
    if (!info.exists)
        return info;
    info.isDirectory = file.isDir();
    info.isReadOnly = !file.isWritable();
    info.isHidden = file.fileName().startsWith('.');
    info.owner = file.owner();
    info.group = file.group();
    return info;
}
