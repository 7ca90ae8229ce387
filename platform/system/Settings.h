#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// Typed settings in place of the per-user registry. A key path such as
// "Software\QUELTOR\ORBEX_Doruza\ver_61" names nested groups of one INI file in the user's
// config folder; each value keeps its type (integer, text or binary) so that reading it as
// another type fails as the registry did. Key and value names ignore letter case.
// Every write reaches the disk before it returns, replacing the file atomically.
class SettingsKey {
public:
    enum class Mode {
        ReadOnly, // open an existing key for reading
        Existing, // open an existing key for reading and writing
        Create,   // open for reading and writing, creating the key when missing
    };

    // The key, or null when it does not exist and mode is not Create.
    // Throws Exception when the settings file cannot be read or written.
    static std::unique_ptr<SettingsKey> open(const QString& keyPath, Mode mode);
    static bool keyExists(const QString& keyPath);
    // The INI file holding all keys.
    static QString storageFile();

    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    bool valueExists(const QString& name) const;
    QStringList valueNames() const;

    // Each read throws Exception naming the value when it is missing or of another type.
    int readInteger(const QString& name) const;
    bool readBool(const QString& name) const; // an integer, true when nonzero
    QString readString(const QString& name) const;
    QByteArray readBinary(const QString& name) const;
    double readDateTime(const QString& name) const; // 8-byte binary day number

    // Each write throws Exception when the key was opened read-only or the file can't be written.
    void writeInteger(const QString& name, int value);
    void writeBool(const QString& name, bool value); // stored as integer 0/1
    void writeString(const QString& name, const QString& value);
    void writeBinary(const QString& name, const QByteArray& value);
    void writeDateTime(const QString& name, double value);
    void deleteValue(const QString& name);

private:
    SettingsKey(std::unique_ptr<QSettings> settings, const QString& group, Mode mode);
    QString storedName(const QString& name) const;
    QString readRaw(const QString& name, const QString& prefix) const;
    void writeRaw(const QString& name, const QString& text);

    std::unique_ptr<QSettings> m_settings;
    QString m_group;
    Mode m_mode;
};

// An ini file with sections, read and written as the program's own small files are.
// A missing file, section or value, or a text that does not convert, reads as the fallback.
// Reading never creates the file; writes are kept until updateFile() or destruction.
class IniFile {
public:
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString path() const { return m_path; }
    bool valueExists(const QString& section, const QString& name) const;

    int readInteger(const QString& section, const QString& name, int fallback) const;
    double readFloat(const QString& section, const QString& name, double fallback) const;
    QString readString(const QString& section, const QString& name, const QString& fallback) const;

    void writeInteger(const QString& section, const QString& name, int value);
    void writeFloat(const QString& section, const QString& name, double value); // floatToText
    void writeString(const QString& section, const QString& name, const QString& value);

    // Writes pending changes to disk atomically; throws Exception naming the file on failure.
    void updateFile();

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_path;
};
