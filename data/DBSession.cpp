/*
 * Opens one table file of a data folder for one operation, creating and upgrading it first where
 * that is allowed. The constructor only prepares a closed table on SessionDir; OpenSessionTable
 * does the rest and leaves the result in Opened. Two things can stop it: a live
 * ReadOnlyFolderGuard, kept in a list that all threads share under a mutex, and the folder's
 * company table when it no longer lists the company. Failures while opening end as Opened = false,
 * whereas the helpers used afterwards throw through Fail or show a message box.
 */
#include "data/DBSession.h"

#include "data/FirmSession.h"
#include "data/RiskStore.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QSet>

#include <mutex>

namespace {

const char* const kDefaultAlias = "RiskScore6100";

QString fieldErrorText(const QString& problem)
{
    return problem
        + " Struktura bazy jest uszkodzona.\n"
          "Jeżeli ten błąd będzie się pojawiał częściej spróbuj naprawić dane uruchamiając\n"
          "'Trasvel', który jest dostępny w katalogu głównym aplikacji.";
}

std::mutex& readOnlyFoldersMutex()
{
    static std::mutex mutex;
    return mutex;
}

// A list and not a set, because guards may overlap: two on one folder add two entries, each
// destructor takes out one, and the folder stays covered until the last guard is gone. Touch it
// only while holding readOnlyFoldersMutex.
QStringList& readOnlyFolders()
{
    static QStringList folders;
    return folders;
}

// Folders are compared as text, so "/data/set" and "/data/set/" must give the same key. The
// closing slash also parts the folder from the company number in tellCompanyDeleted.
QString folderKey(const QString& folder)
{
    QString key = toNativeSeparators(folder);
    return key.endsWith('/') ? key : key + '/';
}

// The data sets the windows edit; another program working on one may delete a company there.
bool editedDataSet(const QString& folder)
{
    // Without a store no folder is known as an edited set, so the deleted-company check does not
    // apply.
    if (!RiskStore)
        return false;
    const QString key = folderKey(folder);
    return key == folderKey(RiskStore->DataDir) || key == folderKey(RiskStore->ClipBoardDir);
}

// Whether the company table of folder is known not to list firmId; an unreadable one tells nothing.
bool companyMissing(const QString& folder, int firmId)
{
    try {
        TTable firms;
        firms.SetDirectory(folder);
        firms.SetTableName(QStringLiteral("Firma.db"));
        // A folder that has no company table yet proves nothing about the company, so its tables
        // may still be created.
        if (!firms.Exists())
            return false;
        firms.SetReadOnly(true);
        firms.Open();
        return !firms.Locate(QStringLiteral("Id_firm"), firmId);
    } catch (...) {
        return false;
    }
}

// Said once per company and folder; the window that wanted the table says its own failure too.
void tellCompanyDeleted(const QString& folder, int firmId)
{
    static std::mutex mutex;
    static QSet<QString> told;
    {
        // The lock covers only the look-up and the insert. It is released before the box appears,
        // so no other thread waits on it while the user reads, and a second session failing
        // meanwhile finds the key and stays silent.
        std::lock_guard lock(mutex);
        const QString key = folderKey(folder) + QString::number(firmId);
        if (told.contains(key))
            return;
        told.insert(key);
    }
    showMessage("Przedsiębiorstwo, w którym pracujesz, zostało usunięte z danych programu.\n"
                "Zmiany w jego danych nie zostaną zapisane. Wybierz inne przedsiębiorstwo.",
                "Informacja", MsgButtons::Ok, MsgIcon::Warning);
}

} // namespace

// The normalised key is stored, so the destructor removes exactly the text that was added here.
ReadOnlyFolderGuard::ReadOnlyFolderGuard(const QString& folder) : m_folder(folderKey(folder))
{
    std::lock_guard lock(readOnlyFoldersMutex());
    readOnlyFolders().append(m_folder);
}

ReadOnlyFolderGuard::~ReadOnlyFolderGuard()
{
    std::lock_guard lock(readOnlyFoldersMutex());
    readOnlyFolders().removeOne(m_folder);
}

bool ReadOnlyFolderGuard::Covers(const QString& folder)
{
    const QString key = folderKey(folder);
    std::lock_guard lock(readOnlyFoldersMutex());
    return readOnlyFolders().contains(key);
}

// Opened is true after this only in the sense that a folder was given; the table itself stays
// closed until OpenSessionTable succeeds.
TDBSession::TDBSession(const QString& folder, const QString& aliasPrefix)
{
    SessionDir = toNativeSeparators(folder);
    if (!SessionDir.endsWith('/'))
        SessionDir += '/';
    // AliasName must be usable before the store exists, hence the fallback. With the prefix
    // "ClipBoard" it becomes "ClipBoard_" followed by the program alias.
    const QString programAlias = RiskStore ? RiskStore->AliasName : QString(kDefaultAlias);
    AliasName = aliasPrefix.isEmpty() ? programAlias : aliasPrefix + "_" + programAlias;
    // Without a folder (no store yet) the session must not fall back on the root folder.
    Opened = !folder.isEmpty();
    Table = new TTable();
    Table->SetDirectory(SessionDir);
}

TDBSession::~TDBSession()
{
    Opened = false;
    if (Table) {
        try {
            Table->Close();
        } catch (...) {
            // The file goes away with the table object anyway.
        }
        delete Table;
        Table = nullptr;
    }
}

// The order matters: the guard and the deleted-company check come before CreateDB, so a refused
// session leaves no new file behind, and upgrade comes before Open because it needs the closed,
// writable table.
bool TDBSession::OpenSessionTable(const QString& tableName, int code, int firmId, bool readOnly,
                                  const std::function<void()>& upgrade)
{
    if (!Opened)
        return false;
    const bool onlyRead = ReadOnlyFolderGuard::Covers(SessionDir);
    try {
        Table->SetTableName(tableName);
        const bool exists = TableFileExists();
        if (!exists && onlyRead) {
            MarkFailed();
            return false;
        }
        // The check is needed only where something could be written: a missing table would be
        // created, and a session that is not read-only could change rows. Reading an existing
        // table of a deleted company still works.
        if (!onlyRead && (!exists || !readOnly) && CompanyDeleted(tableName)) {
            MarkFailed();
            return false;
        }
        if (!exists)
            CreateDB(code, firmId);
        // This depends on the folder and not on readOnly: a read-only session also upgrades its
        // table, unless a guard covers the folder.
        if (upgrade && !onlyRead)
            upgrade();
        Table->SetReadOnly(readOnly || onlyRead);
        Table->Open();
    } catch (...) {
        // An exception from any step above, upgrade included, ends here, so subclass constructors
        // need not catch it.
        MarkFailed();
    }
    return Opened;
}

bool TDBSession::CompanyDeleted(const QString& tableName) const
{
    const int firmId = TFirmSession::CompanyOfTable(tableName);
    // The tests run from cheap to costly: Firma.db is opened only for a table with a company
    // number above 0 in a data set that the windows edit.
    if (firmId <= 0 || !editedDataSet(SessionDir) || !companyMissing(SessionDir, firmId))
        return false;
    tellCompanyDeleted(SessionDir, firmId);
    return true;
}

void TDBSession::MarkFailed() noexcept
{
    // Cleared before Close, so the session counts as failed even when closing throws.
    Opened = false;
    try {
        if (Table)
            Table->Close();
    } catch (...) {
        // Closing a table that never opened has nothing left to undo.
    }
}

bool TDBSession::TableFileExists() const
{
    return Table && Table->Exists();
}

bool TDBSession::HasField(const QString& name) const
{
    return Table && Table->FindField(name) != nullptr;
}

void TDBSession::CheckOpened(const QString& operation) const
{
    if (!Opened)
        Fail(operation, ReasonNotOpened());
}

void TDBSession::SetFilterOn(const QString& text)
{
    // The text is set before filtering is switched on, so the table is not filtered by an earlier
    // text in between; SetFilterOff goes the other way round for the same reason.
    Table->SetFilter(text);
    Table->SetFiltered(true);
}

void TDBSession::SetFilterOff()
{
    Table->SetFiltered(false);
    Table->SetFilter(QString());
}

QString TDBSession::ReasonNotOpened()
{
    return "Baza jest uszkodzona nie można wykonać operacji";
}

QString TDBSession::ReasonBadArguments()
{
    return "Błędne parametry wejściowe";
}

QString TDBSession::ReasonTableClosed(const QString& kind)
{
    return "Tablica jest zamknięta, nie można wykonać operacji " + kind;
}

QString TDBSession::ReasonNotFound(const QString& keyColumn, int id)
{
    return "Rekord nie został odnaleziony " + keyColumn + " = " + QString::number(id);
}

void TDBSession::Fail(const QString& operation, const QString& reason)
{
    throw Exception("Błąd " + operation + ": " + reason);
}

QString TDBSession::FieldReadErrorText()
{
    return fieldErrorText("Problem z odczytem pola.");
}

QString TDBSession::FieldWriteErrorText()
{
    return fieldErrorText("Problem z zapisem pola.");
}

void TDBSession::ShowFieldReadError()
{
    showMessage(FieldReadErrorText(), "Informacja", MsgButtons::Ok, MsgIcon::Information);
}

void TDBSession::ShowFieldWriteError()
{
    showMessage(FieldWriteErrorText(), "Informacja", MsgButtons::Ok, MsgIcon::Information);
}

QString TDBSession::ReadTextGuarded(const QString& field, bool& ok, bool* boxShown)
{
    // FindField gives null for a missing column, which the other overload treats as a failed read.
    return ReadTextGuarded(Table->FindField(field), ok, boxShown);
}

QString TDBSession::ReadTextGuarded(TField* field, bool& ok, bool* boxShown)
{
    try {
        if (field)
            return field->AsString();
    } catch (const std::exception&) {
        // An unreadable value fails as a missing column does.
    }
    // ok is only ever lowered here, so one flag can gather the result of several reads; the caller
    // has to start it as true.
    ok = false;
    // Passing the same boxShown to the reads of a whole row gives one box however many columns
    // fail; without it each failure shows its own.
    if (!boxShown || !*boxShown)
        ShowFieldReadError();
    if (boxShown)
        *boxShown = true;
    return "?";
}

void TDBSession::WriteTextGuarded(const QString& field, const QString& value, bool showBox)
{
    try {
        Table->FieldByName(field)->SetAsString(value);
    } catch (const std::exception&) {
        if (showBox)
            ShowFieldWriteError();
    }
}

// Exclusive use is chosen when a table opens, so an open table is closed first and opened again.
// The protection itself is applied to the closed table, once the exclusive open has shown that
// nobody else is using it.
void TDBSession::ProtectTable()
{
    if (Table->Active())
        Table->Close();
    Table->SetExclusive(true);
    // The destructor switches exclusive use off on every way out, an exception included, so that
    // the session's later Open is a shared one.
    struct ExclusiveOff {
        TTable* table;
        ~ExclusiveOff() { table->SetExclusive(false); }
    } exclusiveOff{Table};
    Table->Open();
    if (Table->Active() && Table->Exclusive()) {
        Table->Close();
        Table->ProtectTable();
    }
}

void TDBSession::CreateFromDefinitions(const QString& routine, const QList<TFieldDef>& fields)
{
    // Fail throws, so nothing below runs without a table name to create the file under.
    if (!Table || Table->TableName().isEmpty())
        Fail(routine, "Nazwa tabeli jest niepoprawna");
    Table->FieldDefs = fields;
    Table->CreateTable();
    Table->Close();
    ProtectTable();
}
