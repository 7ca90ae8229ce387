// The copy of the old data that the conversion works on: the user's folder is only read.
#include "converter/OldTable.h"
#include "converter/Unit1.h"
#include "platform/system/Exception.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The per-company tables an earlier edition could keep, in the order they are copied.
const char* const kCompanyBases[] = {"Zagr",         "ZagrProf",  "Prof",      "PzpProf",   "MopPzpProf", "GroupProf",
                                     "DorZagr",      "Dor",       "Mop",       "Pzp",       "Pracownik",  "DzKor",
                                     "Zadania",      "Ocena",     "OcenyPlan", "Karta",     "Pomiar",     "Rejestr",
                                     "Zatrudnienie", "ZatrudRok", "ProfOpis",  "OcenaLabel"};

// The two switches act on a failure: required makes the result false, onlyWhenPresent passes over
// an absent file without a line.
struct SharedTable {
    const char* name;
    bool required;
    bool onlyWhenPresent;
};

// With KatDor_0.db absent nothing is reported; present but not copyable, it makes the result
// false. An absent Zagr_0.db is reported and makes the result false. An absent KatZagr.db is
// reported but leaves the result alone.
const SharedTable kSharedTables[] = {
    {"Firma.db", true, false},         {"DorZagr_0.db", true, true},     {"Dor_0.db", true, false},
    {"KatDor_0.db", true, true},       {"Zagr_0.db", true, false},       {"Pzp_0.db", true, false},
    {"KatZagr.db", false, false},      {"KatZagrZagr.db", false, false}, {"ZagrOpis.db", false, false},
    {"ZagrOpisZagr.db", false, false},
};

// Copies name (found ignoring case) from one folder to the other under the name given.
bool copyTableFile(const QString& from, const QString& to, const QString& name)
{
    // The copy takes the spelling of name, not that of the file found: firma.DB arrives as
    // Firma.db. QFile::copy does not overwrite, so a file already at the destination gives false.
    const QString found = findFileIgnoringCase(from, name);
    return !found.isEmpty() && QFile::copy(from + '/' + found, to + '/' + name);
}

} // namespace

// Reads the company ids from Firma.db in TargetDir and copies the companies' files, then the
// shared ones, into SourceDir. Failures among the company files are reported but do not change the
// result; the shared tables marked required decide it. Without Firma.db it returns false before
// copying.
bool TKonwersja::MoveOldTables()
{
    // A table the older edition never had is no failure of the copy; the line says which it was.
    const auto failed = [this](const QString& name) {
        if (findFileIgnoringCase(TargetDir, name).isEmpty())
            ReportError(QString(),
                        QStringLiteral("Tabela ") + name
                            + QStringLiteral(" nie istniała w danych wcześniejszej wersji programu."));
        else
            ReportError(QString(),
                        QStringLiteral("Błąd: Przenoszenie pliku ") + name
                            + QStringLiteral(" zakończone niepowodzeniem"));
    };
    std::vector<int> ids;
    {
        // The inner block ends this table's life before Firma.db is copied with the shared tables.
        OldTable firms(TargetDir, QStringLiteral("Firma.db"));
        if (!firms.exists())
            return false;
        for (; !firms.atEnd(); firms.next())
            ids.push_back(firms.integer(QStringLiteral("Id_firm")));
    }
    for (int id : ids) {
        for (const char* base : kCompanyBases) {
            const QString name = CompanyTable(QString::fromLatin1(base), id);
            if (!copyTableFile(TargetDir, SourceDir, name))
                failed(name);
        }
        // The assistant's file goes with its company's tables.
        const QString assistant = QStringLiteral("Asystent_%1.dat").arg(id);
        // An absent assistant file is no failure, so its presence is tested first.
        if (!findFileIgnoringCase(TargetDir, assistant).isEmpty() && !copyTableFile(TargetDir, SourceDir, assistant))
            failed(assistant);
    }
    bool result = true;
    for (const SharedTable& table : kSharedTables) {
        const QString name = QString::fromLatin1(table.name);
        if (table.onlyWhenPresent && findFileIgnoringCase(TargetDir, name).isEmpty())
            continue;
        if (copyTableFile(TargetDir, SourceDir, name))
            continue;
        failed(name);
        if (table.required)
            result = false;
    }
    return result;
}

// Copies recursively, hidden entries included. The folder to must already exist; subfolders are
// made before the recursion enters them. The first failure ends the copy with false and leaves in
// place what was copied so far.
bool TKonwersja::CopyWholeFolder(const QString& from, const QString& to)
{
    QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + '/' + entry.fileName();
        if (entry.isDir()) {
            if (!QDir().mkpath(target) || !CopyWholeFolder(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// Takes the files lying directly in TargetDir to StagingDir, without tables and assistant files;
// subfolders are not listed. The first failed copy throws.
void TKonwersja::CarryOtherFiles()
{
    QDir named(TargetDir);
    // The pattern is anchored at the end: FIRMA.DB is left out, while Firma.db.bak is carried.
    const QRegularExpression table(QStringLiteral("\\.db$"), QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo& entry : named.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (table.match(entry.fileName()).hasMatch()
            || entry.fileName().startsWith(QStringLiteral("Asystent_"), Qt::CaseInsensitive))
            continue;
        const QString target = StagingDir + '/' + entry.fileName();
        // A file already in staging is kept, and QFile::copy would fail on it.
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(entry.filePath(), target))
            throw PlainError(QStringLiteral("Błąd: Kopiowanie pliku ") + entry.fileName()
                             + QStringLiteral(" zakończone niepowodzeniem"));
    }
}
