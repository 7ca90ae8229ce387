#include "data/RiskStore.h"
#include "data/SystemInfoText.h"

#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The nearest folder of path that exists, so a missing file still names its volume.
QString existingAncestor(const QString& path)
{
    QFileInfo info(path);
    QString current = info.absoluteFilePath();
    while (!current.isEmpty() && !QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    return current;
}

QString accountName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

void appendNote(QString& text, const QString& label, const QString& value)
{
    text += (text.isEmpty() ? " Prawa dostępu(" : ", ") + label + value;
}

// Owner of path: stat stands for the security descriptor and its owner, getpwuid for the
// account lookup; a failed step fails the ones after it.
void appendOwner(QString& text, const QString& path)
{
    struct stat status {};
    const bool statOk = ::stat(QFile::encodeName(path).constData(), &status) == 0;
    const QString account = statOk ? accountName(status.st_uid) : QString();
    if (!statOk)
        appendNote(text, "error = ", "stat");
    if (account.isEmpty())
        appendNote(text, "error = ", "getpwuid");
    appendNote(text, "Owner = ", account.isEmpty() ? "?" : account);
    const QString domain = account.isEmpty() ? QString() : QSysInfo::machineHostName();
    text += ", Domain = " + (domain.isEmpty() ? "?" : domain) + ")";
}

void appendAttributes(QString& text, const QFileInfo& info)
{
    if (!info.exists() && !info.isSymLink())
        return;
    text += text.isEmpty() ? " Atrybuty(" : ", Atrybuty(";
    if (info.isDir())
        text += "katalog, ";
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(info.permissions() & write))
        text += "tylko do odczytu, ";
    if (info.fileName().startsWith('.'))
        text += "ukryty, ";
    text += ")";
}

QString fileSystemName(const QStorageInfo& storage)
{
    return QString::fromLatin1(storage.fileSystemType());
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split('\n');
}

QString valueOf(const QString& line)
{
    const int colon = line.indexOf(':');
    return colon < 0 ? QString() : line.mid(colon + 1).trimmed();
}

SystemFacts::Processor& lastProcessor(QList<SystemFacts::Processor>& processors)
{
    if (processors.isEmpty())
        processors.append(SystemFacts::Processor());
    return processors.last();
}

// Processors as /proc/cpuinfo lists them; only reading, no priority is touched.
void readProcessors(SystemFacts& facts)
{
    for (const QString& line : readLines("/proc/cpuinfo")) {
        if (line.startsWith("processor"))
            facts.processors.append(SystemFacts::Processor());
        else if (line.startsWith("model name"))
            lastProcessor(facts.processors).identifier = valueOf(line);
        else if (line.startsWith("vendor_id"))
            lastProcessor(facts.processors).vendor = valueOf(line);
        else if (line.startsWith("cpu MHz") && facts.frequencyMHz < 0)
            facts.frequencyMHz = int(valueOf(line).toDouble());
    }
    if (facts.frequencyMHz < 0) {
        const QStringList maxFrequency = readLines("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        if (!maxFrequency.isEmpty() && !maxFrequency.first().trimmed().isEmpty())
            facts.frequencyMHz = maxFrequency.first().trimmed().toInt() / 1000;
    }
}

void readMemory(SystemFacts& facts)
{
    double total = -1, available = -1;
    for (const QString& line : readLines("/proc/meminfo")) {
        const double kilobytes = valueOf(line).section(' ', 0, 0).toDouble();
        if (line.startsWith("MemTotal:"))
            total = kilobytes * 1024;
        else if (line.startsWith("MemAvailable:"))
            available = kilobytes * 1024;
    }
    if (total > 0) {
        facts.memoryTotal = total;
        if (available >= 0)
            facts.memoryLoadPercent = int((total - available) * 100 / total);
    }
}

bool isNetworkFileSystem(const QString& type)
{
    static const QStringList network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs"};
    return network.contains(type);
}

QString driveTypeText(const QStorageInfo& volume)
{
    const QString type = fileSystemName(volume);
    if (isNetworkFileSystem(type))
        return "Typ: dysk sieciowy, ";
    if (type == "iso9660" || type == "udf")
        return "Typ: dysk CD-ROM, ";
    if (type == "tmpfs" || type == "ramfs")
        return "Typ: dysk RAM-DISK, ";
    const QString device = QString::fromLocal8Bit(volume.device());
    if (!device.startsWith("/dev/"))
        return {};
    const QString block = QFileInfo(device).fileName();
    const QStringList removable = readLines("/sys/class/block/" + block + "/removable");
    const bool isRemovable = !removable.isEmpty() && removable.first().trimmed() == "1";
    return isRemovable ? "Typ: dysk wymienny, " : "Typ: dysk stały, ";
}

void readDrives(SystemFacts& facts)
{
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        facts.drives.append({volume.name(), volume.rootPath(), double(volume.bytesTotal()),
                             double(volume.bytesAvailable()), driveTypeText(volume),
                             fileSystemName(volume)});
    }
}

void readScreen(SystemFacts& facts)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        facts.screen = screen->size();
}

QString runningProgramFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : programFolder();
}

} // namespace

QString TRiskStore::GetFileSizeText(double value)
{
    const QLocale locale = QLocale::system();
    if (value < 1024)
        return locale.toString(value, 'f', 0) + " B";
    value /= 1024;
    if (value < 1024)
        return locale.toString(value, 'f', 2) + " kB";
    value /= 1024;
    if (value < 1024)
        return locale.toString(value, 'f', 2) + " MB";
    return locale.toString(value / 1024, 'f', 2) + " GB";
}

QString TRiskStore::GetFileInfoText(const QString& path)
{
    const QStorageInfo storage(existingAncestor(path));
    if (path.isEmpty() || !storage.isValid())
        return {};
    QString text;
    appendOwner(text, path);
    appendAttributes(text, QFileInfo(path));
    return text + " (" + fileSystemName(storage) + ")";
}

SystemFacts gatherSystemFacts(TRiskStore& store)
{
    SystemFacts facts;
    facts.systemName = QSysInfo::prettyProductName();
    facts.kernelVersion = QSysInfo::kernelVersion();
    facts.programNumber = store.ProgramNumber;
    facts.programFolder = runningProgramFolder();
    facts.hasOptions = store.Options != nullptr;
    if (store.Options)
        facts.archivePath = store.Options->ArchPath;
    for (int n = 0; n < 50; ++n) {
        if (!findFileIgnoringCase(facts.programFolder, "Risk_" + QString::number(n)).isEmpty())
            facts.otherEditions.append(n);
    }
    const passwd* user = ::getpwuid(::geteuid());
    facts.userName = user && user->pw_name ? QString::fromLocal8Bit(user->pw_name) : qEnvironmentVariable("USER");
    facts.dataFolderInfo = store.GetFileInfoText(store.CurrentDir);
    facts.programFolderInfo = store.GetFileInfoText(facts.programFolder);
    readDrives(facts);
    readMemory(facts);
    readProcessors(facts);
    readScreen(facts);
    return facts;
}

QString composeSystemInfo(TRiskStore& store, const SystemFacts& facts)
{
    const QString nl = "\r\n";
    QString text;
    const QString release = facts.kernelVersion.section('-', 0, 0);
    text += "System " + facts.systemName + " - Wersja " + release.section('.', 0, 1) + " (Build: "
            + facts.kernelVersion + ")" + nl;
    text += "Program: Rovir iravid ozuzudaver" + nl;
    text += "Wersja programu: " + QString::number(facts.programNumber) + nl;
    text += "Ścieżka programu: " + QDir::toNativeSeparators(facts.programFolder) + nl;
    if (facts.hasOptions)
        text += "Ścieżka archiwum: " + facts.archivePath + nl;
    if (!facts.otherEditions.isEmpty()) {
        QStringList numbers;
        for (int n : facts.otherEditions)
            numbers.append(QString::number(n));
        text += "Inne wersje: " + numbers.join(", ") + nl;
    }
    text += nl;
    text += "Zalogowany użytkownik: " + facts.userName + nl;
    text += "Opis ścieżka danych: " + facts.dataFolderInfo + nl;
    text += "Opis ścieżka programu: " + facts.programFolderInfo + nl;
    // The table engine is linked into the program here; it has no folder of its own.
    text += "Opis ściężka BDE: brak" + nl;
    text += nl;
    for (const SystemFacts::Drive& drive : facts.drives) {
        text += "Dysk: " + drive.label + "(" + drive.root + "), Rozmiar: " + store.GetFileSizeText(drive.size)
                + ", Wolne miejsce: " + store.GetFileSizeText(drive.free) + ", " + drive.typeText
                + "System plików: " + drive.fileSystem + nl;
    }
    text += nl;
    if (facts.memoryTotal >= 0) {
        text += "Rozmiar pamięci RAM: " + store.GetFileSizeText(facts.memoryTotal) + nl;
        text += "Pamięć RAM w użyciu: " + QString::number(facts.memoryLoadPercent) + " %" + nl;
    }
    text += nl;
    text += "Liczba procesorów: " + QString::number(facts.processors.size()) + nl;
    for (int k = 0; k < facts.processors.size(); ++k) {
        const QString number = QString::number(k + 1);
        text += "Identyfikator procesora " + number + ": " + facts.processors[k].identifier + nl;
        text += "Identyfikator sprzedawcy procesora " + number + ": " + facts.processors[k].vendor + nl;
    }
    text += "Częstotliwość procesora(ów): "
            + (facts.frequencyMHz >= 0 ? QString::number(facts.frequencyMHz) + " MHz" : QString("brak")) + nl;
    text += nl;
    // No Internet Explorer exists here; the lines stay so support sees the same layout.
    text += "Internet Explorer wersja: brak" + nl;
    text += "Internet Explorer nazwa: brak" + nl;
    text += nl;
    text += "Rozdzielczość ekranu: "
            + (facts.screen.isValid() ? QString::number(facts.screen.width()) + "x" + QString::number(facts.screen.height())
                                      : QString("brak"))
            + nl;
    text += "Liczba drukarek: " + QString::number(facts.printers.size()) + nl;
    for (int i = 0; i < facts.printers.size(); ++i) {
        const QString& name = facts.printers[i];
        const int cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf(':'));
        text += QString::number(i + 1) + ". " + name.mid(cut + 1)
                + (name == facts.defaultPrinter ? " (domyślna)" : "") + nl;
    }
    return text;
}

QString& TRiskStore::GetSystemInfo(QString& text)
{
    text = composeSystemInfo(*this, gatherSystemFacts(*this));
    return text;
}
