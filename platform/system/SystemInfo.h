#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// What the system information text tells about the computer, read from the Linux sources:
// /etc/os-release, /proc/cpuinfo, /proc/meminfo, the mounted volumes, the screen and the
// printers. Each source that cannot be read gives an empty answer, never an error.

struct OperatingSystemInfo {
    QString name;       // NAME, "Debian GNU/Linux"
    QString version;    // VERSION_ID, "12"
    QString prettyName; // PRETTY_NAME
    QString kernel;     // the kernel release, "6.1.0-13-amd64"
};

struct ProcessorInfo {
    QString identifier; // model name
    QString vendor;     // vendor_id
    double mhz = 0;     // current clock as the kernel reports it, 0 when not given
};

struct MemoryInfo {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
    int loadPercent = 0; // share of the memory in use
};

enum class VolumeType { Fixed, Removable, Remote, CdRom };

struct VolumeInfo {
    QString root;       // mount point
    QString label;      // volume name, may be empty
    QString fileSystem; // "ext4"
    VolumeType type = VolumeType::Fixed;
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
};

struct PrinterInfo {
    QString name;
    bool isDefault = false;
};

// A path's owner and attributes.
struct PathInfo {
    bool exists = false;
    bool isDirectory = false;
    bool isReadOnly = false; // the user may not write it
    bool isHidden = false;   // a name starting with "."
    QString owner;
    QString group;
    QString fileSystem; // of the volume holding the path; empty when it cannot be read
};

OperatingSystemInfo operatingSystem();
QList<ProcessorInfo> processors();
std::optional<MemoryInfo> memory();
QList<VolumeInfo> volumes();
// The primary screen's size in pixels; invalid without a screen.
QSize screenSize();
QList<PrinterInfo> printers();
// The name of the user running the program.
QString loggedOnUser();
PathInfo pathInfo(const QString& path);

// The parsers behind the Linux sources, given the files' texts.
OperatingSystemInfo parseOsRelease(const QString& text);
QList<ProcessorInfo> parseCpuInfo(const QString& text);
std::optional<MemoryInfo> parseMemInfo(const QString& text);
