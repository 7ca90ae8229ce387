/*
 * Keeps typed settings in one INI file, and reads and writes other INI files through a simpler
 * interface. SettingsKey::open finds the stored spelling of a key path and holds it as a group;
 * reads then go through readRaw, which checks and strips a type prefix, and writes through
 * writeRaw, which syncs the file at once. IniFile stores bare text without prefixes, converts
 * fractions with textToFloat and floatToText, and leaves the sync to updateFile. A failed read
 * throws in SettingsKey but gives the fallback in IniFile.
 */
#include "platform/system/Settings.h"

#include "platform/system/Exception.h"
#include "platform/system/NumberFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstring>

namespace {

// Stored texts carry their type as a prefix, as in exported registry files.
const QString integerPrefix = QStringLiteral("dword:");
// An empty text is stored as the bare prefix, which keeps it apart from a missing value.
const QString textPrefix = QStringLiteral("sz:");
const QString binaryPrefix = QStringLiteral("hex:");
// An INI group exists only with a value in it; this value keeps an empty key and is no value of it.
const QString keyMarker = QStringLiteral(".");

// Leading, trailing and doubled separators make no parts, so "\A\\B\" gives A and B.
QStringList keyPathParts(const QString& keyPath)
{
    QString path = keyPath;
    path.replace('\\', '/');
    return path.split('/', Qt::SkipEmptyParts);
}

QString matchIgnoringCase(const QStringList& names, const QString& name)
{
    for (const QString& candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

// The stored spelling of the group path, or the given spelling for parts not yet stored.
QString resolveGroup(QSettings& settings, const QStringList& parts, bool* exists)
{
    *exists = true;
    // Goes down one level at a time, since childGroups lists only the direct children of the
    // current group. With Software/Abc stored, "software\abc\new" gives Software/Abc/new and
    // exists false.
    QStringList resolved;
    for (const QString& part : parts) {
        settings.beginGroup(resolved.join('/'));
        // Below a missing part nothing can be stored, so the remaining parts keep the given
        // spelling.
        const QString stored = *exists ? matchIgnoringCase(settings.childGroups(), part) : QString();
        settings.endGroup();
        if (stored.isEmpty())
            *exists = false;
        resolved.append(stored.isEmpty() ? part : stored);
    }
    return resolved.join('/');
}

// Each call makes a QSettings of its own. A file that does not exist yet is no error and reads as
// empty.
std::unique_ptr<QSettings> openStorage()
{
    const QString file = SettingsKey::storageFile();
    QDir().mkpath(QFileInfo(file).path());
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        throw Exception("Błąd odczytu ustawień z pliku " + file);
    return settings;
}

// setValue and remove return no result; a failed write shows only in status() after sync, so each
// change to a key has to end here.
void syncOrThrow(QSettings& settings, const QString& what)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Exception("Błąd zapisu " + what + " do pliku " + settings.fileName());
}

} // namespace

QString SettingsKey::storageFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Dududu/registry.ini";
}

bool SettingsKey::keyExists(const QString& keyPath)
{
    auto settings = openStorage();
    bool exists = false;
    resolveGroup(*settings, keyPathParts(keyPath), &exists);
    return exists;
}

std::unique_ptr<SettingsKey> SettingsKey::open(const QString& keyPath, Mode mode)
{
    auto settings = openStorage();
    const QStringList parts = keyPathParts(keyPath);
    bool exists = false;
    const QString group = resolveGroup(*settings, parts, &exists);
    if (!exists && mode != Mode::Create)
        return nullptr;
    // The constructor is private, which rules out make_unique. settings is moved from at this
    // point, so the marker below is written through the key.
    std::unique_ptr<SettingsKey> key(new SettingsKey(std::move(settings), group, mode));
    if (!exists) {
        // Written at once, so that keyExists finds the key before it has any value.
        key->m_settings->setValue(group + "/" + keyMarker, QString());
        syncOrThrow(*key->m_settings, "klucza " + keyPath);
    }
    return key;
}

SettingsKey::SettingsKey(std::unique_ptr<QSettings> settings, const QString& group, Mode mode)
    : m_settings(std::move(settings)), m_group(group), m_mode(mode)
{
}

// Defined here because the header only declares QSettings, and unique_ptr needs the full type to
// delete it.
SettingsKey::~SettingsKey() = default;

// The spelling under which the value is stored, empty when there is none. keyMarker is reported as
// missing, so neither valueExists nor the reads show it.
QString SettingsKey::storedName(const QString& name) const
{
    if (name == keyMarker)
        return {};
    m_settings->beginGroup(m_group);
    const QString stored = matchIgnoringCase(m_settings->childKeys(), name);
    m_settings->endGroup();
    return stored;
}

bool SettingsKey::valueExists(const QString& name) const
{
    return !storedName(name).isEmpty();
}

QStringList SettingsKey::valueNames() const
{
    m_settings->beginGroup(m_group);
    QStringList names = m_settings->childKeys();
    m_settings->endGroup();
    names.removeAll(keyMarker);
    return names;
}

// The prefix is the type check: "sz:5" read as an integer throws here, before any conversion.
QString SettingsKey::readRaw(const QString& name, const QString& prefix) const
{
    const QString stored = storedName(name);
    if (stored.isEmpty())
        throw Exception("Brak wartości '" + name + "' w kluczu " + m_group);
    const QString text = m_settings->value(m_group + "/" + stored).toString();
    if (!text.startsWith(prefix))
        throw Exception("Błędny typ danych wartości '" + name + "' w kluczu " + m_group);
    return text.mid(prefix.size());
}

int SettingsKey::readInteger(const QString& name) const
{
    bool ok = false;
    // The digits are decimal, so "dword:10" is ten; text that is no number or does not fit an int
    // throws.
    const int value = readRaw(name, integerPrefix).toInt(&ok);
    if (!ok)
        throw Exception("Błędny typ danych wartości '" + name + "' w kluczu " + m_group);
    return value;
}

bool SettingsKey::readBool(const QString& name) const
{
    return readInteger(name) != 0;
}

QString SettingsKey::readString(const QString& name) const
{
    return readRaw(name, textPrefix);
}

QByteArray SettingsKey::readBinary(const QString& name) const
{
    return QByteArray::fromHex(readRaw(name, binaryPrefix).toLatin1());
}

double SettingsKey::readDateTime(const QString& name) const
{
    const QByteArray bytes = readBinary(name);
    // Without this check memcpy would read past the end of shorter data.
    if (bytes.size() != sizeof(double))
        throw Exception("Błędny typ danych wartości '" + name + "' w kluczu " + m_group);
    double value = 0;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

void SettingsKey::writeRaw(const QString& name, const QString& text)
{
    if (m_mode == Mode::ReadOnly)
        throw Exception("Klucz " + m_group + " jest otwarty tylko do odczytu");
    // Reusing the stored spelling keeps one value per name: writing "width" when "Width" is stored
    // changes "Width" instead of adding a second entry.
    const QString stored = storedName(name);
    m_settings->setValue(m_group + "/" + (stored.isEmpty() ? name : stored), text);
    syncOrThrow(*m_settings, "wartości '" + name + "'");
}

void SettingsKey::writeInteger(const QString& name, int value)
{
    writeRaw(name, integerPrefix + QString::number(value));
}

void SettingsKey::writeBool(const QString& name, bool value)
{
    writeInteger(name, value ? 1 : 0);
}

void SettingsKey::writeString(const QString& name, const QString& value)
{
    writeRaw(name, textPrefix + value);
}

void SettingsKey::writeBinary(const QString& name, const QByteArray& value)
{
    writeRaw(name, binaryPrefix + QString::fromLatin1(value.toHex()));
}

void SettingsKey::writeDateTime(const QString& name, double value)
{
    // The day number's IEEE bytes in the machine's order, as the registry kept them.
    QByteArray bytes(sizeof value, '\0');
    // On a little-endian machine 1.0 ends up in the file as hex:000000000000f03f. The file
    // therefore holds the exact value, with no rounding to decimal digits.
    std::memcpy(bytes.data(), &value, sizeof value);
    writeBinary(name, bytes);
}

void SettingsKey::deleteValue(const QString& name)
{
    if (m_mode == Mode::ReadOnly)
        throw Exception("Klucz " + m_group + " jest otwarty tylko do odczytu");
    // Deleting a missing value is no error, though a read-only key has already thrown by now.
    const QString stored = storedName(name);
    if (stored.isEmpty())
        return;
    // A key made by open() still exists after its last value is gone, because its marker stays in
    // the group.
    m_settings->remove(m_group + "/" + stored);
    syncOrThrow(*m_settings, "klucza " + m_group);
}

IniFile::IniFile(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)), m_path(path)
{
}

IniFile::~IniFile() = default;

bool IniFile::valueExists(const QString& section, const QString& name) const
{
    return m_settings->contains(section + "/" + name);
}

QString IniFile::readString(const QString& section, const QString& name, const QString& fallback) const
{
    const QVariant value = m_settings->value(section + "/" + name, fallback);
    // An unquoted text with commas ("45000,5") is read by the ini format as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(',');
    return value.toString();
}

int IniFile::readInteger(const QString& section, const QString& name, int fallback) const
{
    bool ok = false;
    // The empty text passed as fallback does not convert, so a missing value and an unreadable one
    // both end in the caller's fallback.
    const int value = readString(section, name, QString()).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

double IniFile::readFloat(const QString& section, const QString& name, double fallback) const
{
    double value = fallback;
    // textToFloat follows the locale, so "45000,5" is a number only where "," is the decimal
    // separator; elsewhere the fallback is returned.
    return textToFloat(readString(section, name, QString()), value) ? value : fallback;
}

void IniFile::writeString(const QString& section, const QString& name, const QString& value)
{
    m_settings->setValue(section + "/" + name, value);
}

void IniFile::writeInteger(const QString& section, const QString& name, int value)
{
    writeString(section, name, QString::number(value));
}

// The text has the locale's decimal separator and at most 15 significant digits, so the last
// binary digits can be lost: 0.1 + 0.2 is stored as 0.3 and reads back as that.
void IniFile::writeFloat(const QString& section, const QString& name, double value)
{
    writeString(section, name, floatToText(value));
}

void IniFile::updateFile()
{
    // Reading does not make the folder, so it may still be missing at the first save.
    QDir().mkpath(QFileInfo(m_path).path());
    syncOrThrow(*m_settings, "ustawień");
}
