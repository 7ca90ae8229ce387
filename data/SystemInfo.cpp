/*
 * Builds a plain text report in Polish about the computer and the installed program. The work runs
 * in two steps: gatherSystemFacts asks the platform and the store for everything and fills a
 * SystemFacts, then composeSystemInfo turns those facts into lines without querying the system
 * again. GetSystemInfo joins the two steps. The descriptions of the data and program folders are
 * already finished text when they enter the facts, whereas sizes stay numbers until the report is
 * composed.
 */
#include "data/RiskStore.h"
#include "data/SystemInfoText.h"

#include "platform/system/NumberFormat.h"
#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

namespace {

// The first note opens the parenthesis and later ones add a comma, so text must be empty before
// the first call. The caller closes the parenthesis.
void appendNote(QString& text, const QString& note)
{
    text += (text.isEmpty() ? " Prawa dostępu(" : ", ") + note;
}

// Each text brings its own trailing comma and space, so a type outside these four yields nothing
// and the volume line still reads on correctly.
QString volumeTypeText(VolumeType type)
{
    switch (type) {
    case VolumeType::Removable: return "Typ: dysk wymienny, ";
    case VolumeType::Fixed: return "Typ: dysk stały, ";
    case VolumeType::Remote: return "Typ: dysk sieciowy, ";
    case VolumeType::CdRom: return "Typ: dysk CD-ROM, ";
    }
    return {};
}

// Qt can give the application folder only while an application object exists, so without one the
// platform's own lookup is used.
QString runningProgramFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : programFolder();
}

} // namespace

// A missing path with no owner on ext4 gives " Prawa dostępu(error = stat, error = getpwuid, Owner
// = ?, Domain = ?) (ext4)".
QString fileInfoText(const PathInfo& info, const QString& hostName)
{
    // Without a file system name the whole description is dropped, including any owner that was
    // found.
    if (info.fileSystem.isEmpty())
        return {};
    QString text;
    // The owner is looked up on every file system: on Linux each one keeps it.
    if (!info.exists)
        appendNote(text, "error = stat");
    if (info.owner.isEmpty())
        appendNote(text, "error = getpwuid");
    appendNote(text, "Owner = " + (info.owner.isEmpty() ? QString("?") : info.owner));
    // The host name counts as the domain only when an owner is known; otherwise the domain is
    // shown as "?" too.
    const QString domain = info.owner.isEmpty() ? QString() : hostName;
    text += ", Domain = " + (domain.isEmpty() ? QString("?") : domain) + ")";
    if (info.exists) {
        text += ", Atrybuty(";
        if (info.isDirectory)
            text += "katalog, ";
        if (info.isReadOnly)
            text += "tylko do odczytu, ";
        if (info.isHidden)
            text += "ukryty, ";
        text += ")";
    }
    return text + " (" + info.fileSystem + ")";
}

// Divides by 1024 until the value drops below 1024, so 1536 becomes 1.5 with kB and exactly 1024
// already counts as 1 kB. GB is the last unit: two tebibytes come out as 2048 GB.
QString TRiskStore::GetFileSizeText(double value)
{
    if (value < 1024)
        return formatNumber(value, 0, 12) + " B";
    value /= 1024;
    if (value < 1024)
        return formatNumber(value, 2, 12) + " kB";
    value /= 1024;
    if (value < 1024)
        return formatNumber(value, 2, 12) + " MB";
    return formatNumber(value / 1024, 2, 12) + " GB";
}

QString TRiskStore::GetFileInfoText(const QString& path)
{
    return path.isEmpty() ? QString() : fileInfoText(pathInfo(path), QSysInfo::machineHostName());
}

SystemFacts gatherSystemFacts(TRiskStore& store)
{
    SystemFacts facts;
    facts.system = operatingSystem();
    facts.programNumber = store.ProgramNumber;
    // Set before the search below and before programFolderInfo, as both read it.
    facts.programFolder = runningProgramFolder();
    // Kept apart from archivePath so that an empty path still gets its line, while absent options
    // leave the line out.
    facts.hasOptions = store.Options != nullptr;
    if (store.Options)
        facts.archivePath = store.Options->ArchPath;
    // Tries Risk_0 to Risk_49 in the program folder; the numbers found are therefore in ascending
    // order.
    for (int n = 0; n < 50; ++n) {
        if (!findFileIgnoringCase(facts.programFolder, "Risk_" + QString::number(n)).isEmpty())
            facts.otherEditions.append(n);
    }
    facts.userName = loggedOnUser();
    facts.dataFolderInfo = store.GetFileInfoText(store.CurrentDir);
    facts.programFolderInfo = store.GetFileInfoText(facts.programFolder);
    facts.volumes = volumes();
    facts.memory = memory();
    facts.processors = processors();
    facts.screen = screenSize();
    facts.printers = printers();
    return facts;
}

QString composeSystemInfo(TRiskStore& store, const SystemFacts& facts)
{
    const QString nl = "\r\n";
    // A kernel "6.1.0-18-amd64" is cut to "6.1.0" here and to "6.1" for Wersja, while Build shows
    // it whole.
    const QString release = facts.system.kernel.section('-', 0, 0);
    QString text = "System " + facts.system.prettyName + " - Wersja " + release.section('.', 0, 1)
        + " (Build: " + facts.system.kernel + ")" + nl;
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
    text += "Opis ścieżki BDE: brak" + nl;
    text += nl;
    for (const VolumeInfo& volume : facts.volumes) {
        text += "Dysk: " + volume.label + "(" + volume.root
            + "), Rozmiar: " + store.GetFileSizeText(double(volume.totalBytes))
            + ", Wolne miejsce: " + store.GetFileSizeText(double(volume.freeBytes)) + ", " + volumeTypeText(volume.type)
            + "System plików: " + volume.fileSystem + nl;
    }
    text += nl;
    // Memory is optional; when it is absent both lines go, but the blank lines around them stay.
    if (facts.memory) {
        text += "Rozmiar pamięci RAM: " + store.GetFileSizeText(double(facts.memory->totalBytes)) + nl;
        text += "Pamięć RAM w użyciu: " + QString::number(facts.memory->loadPercent) + " %" + nl;
    }
    text += nl;
    text += "Liczba procesorów: " + QString::number(facts.processors.size()) + nl;
    for (int k = 0; k < facts.processors.size(); ++k) {
        const QString number = QString::number(k + 1);
        text += "Identyfikator procesora " + number + ": " + facts.processors[k].identifier + nl;
        text += "Identyfikator sprzedawcy procesora " + number + ": " + facts.processors[k].vendor + nl;
    }
    // The clock the kernel reports; nothing is measured, so no priority is raised.
    const double mhz = facts.processors.isEmpty() ? 0 : facts.processors.first().mhz;
    // The first processor's clock stands for all of them. Fractions are cut off, so 2399.9 shows
    // as 2399; no processors or a clock of 0 shows "brak".
    text += "Częstotliwość procesora(ów): " + (mhz > 0 ? QString::number(qint64(mhz)) + " MHz" : QString("brak")) + nl;
    text += nl;
    // There is no Internet Explorer here; the lines stay so support sees the usual layout.
    text += "Internet Explorer wersja: brak" + nl;
    text += "Internet Explorer nazwa: brak" + nl;
    text += nl;
    text += "Rozdzielczość ekranu: "
        + (facts.screen.isValid() ? QString::number(facts.screen.width()) + "x" + QString::number(facts.screen.height())
                                  : QString("brak"))
        + nl;
    text += "Liczba drukarek: " + QString::number(facts.printers.size()) + nl;
    for (int i = 0; i < facts.printers.size(); ++i) {
        const QString& name = facts.printers[i].name;
        // Keeps what follows the last backslash or colon, so "\\srv\Laser" becomes "Laser". With
        // neither present cut is -1, and mid(0) returns the full name.
        const int cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf(':'));
        text +=
            QString::number(i + 1) + ". " + name.mid(cut + 1) + (facts.printers[i].isDefault ? " (domyślna)" : "") + nl;
    }
    return text;
}

QString& TRiskStore::GetSystemInfo(QString& text)
{
    // The previous content of text is replaced, and the same string is returned so the call can be
    // used in an expression.
    text = composeSystemInfo(*this, gatherSystemFacts(*this));
    return text;
}
