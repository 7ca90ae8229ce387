#pragma once

#include "platform/db/Table.h"

#include <QString>

#include <functional>

// While one lives, sessions on its folder only read: a missing table leaves the session
// unopened, nothing is created or upgraded there and every table opens read-only. The
// conversion program reads the copy of the old data this way.
class ReadOnlyFolderGuard {
public:
    explicit ReadOnlyFolderGuard(const QString& folder);
    ~ReadOnlyFolderGuard();
    ReadOnlyFolderGuard(const ReadOnlyFolderGuard&) = delete;
    ReadOnlyFolderGuard& operator=(const ReadOnlyFolderGuard&) = delete;

    static bool Covers(const QString& folder);

private:
    QString m_folder;
};

// Base of every table session: one table file in one folder, created with its definition when
// missing, opened, and owned for one operation. Constructors never throw; a failure leaves
// Opened false and the table closed. One session for one operation, tested before use:
//   TPracownikSession employees(firmId);
//   if (!employees.Opened)
//       throw Exception("Błąd GetPracownikList: " + TDBSession::ReasonNotOpened());
//   QList<QPair<QString, int>> names;
//   employees.GetPracownikList(&names);
class TDBSession {
public:
    // folder: the folder of the table files; aliasPrefix: empty for the program alias, else
    // "ClipBoard", "ImpEx" and the like for another data set. The alias is only a name here:
    // the session's table always works in SessionDir.
    TDBSession(const QString& folder, const QString& aliasPrefix);
    virtual ~TDBSession();
    TDBSession(const TDBSession&) = delete;
    TDBSession& operator=(const TDBSession&) = delete;

    bool Opened = false;
    QString SessionDir; // always ends in "/"
    TTable* Table = nullptr;
    QString AliasName;

    // Creates the table of kind code in SessionDir under the name set on Table; firmId decides
    // the hazard table's layout (code 1) only.
    void CreateDB(int code, int firmId);
    // Marks the table just created with the master password verifier.
    void ProtectTable();

    void CreateZagrTable(int firmId);
    void CreateDor_ZagrTable();
    void CreateDorTable();
    void CreatePzpTable();
    void CreateMopTable();
    void CreateProfTable();
    void CreatePzpProfTable();
    void CreateMopPzpProfTable();
    void CreateFirmaTable();
    void CreatePracownikTable();
    void CreateOcenyTable();
    void CreateZadaniaTable();
    void CreateDzkorTable();
    void CreateKatDor_Table();
    void CreateOcenyPlan_Table();
    void CreateUserSugest_Table();
    void CreateRejestr_Table();
    void CreateZatrudnienie_Table();
    void CreateZatrudRok_Table();
    void CreateKarta_Table();
    void CreatePomiar_Table();
    void CreateKatZagrZagr_Table();
    void CreateKatZagr_Table();
    void CreateProfilOpisTable();
    void CreateZagrOpis_Table();
    void CreateZagrOpisZagr_Table();
    void CreateOcenaLabel_Table();

    // The reasons of the session error texts "Błąd " + operation + ": " + reason.
    static QString ReasonNotOpened();                      // "Baza jest uszkodzona ..."
    static QString ReasonBadArguments();                   // "Błędne parametry wejściowe"
    static QString ReasonTableClosed(const QString& kind); // kind: "usuwania", "odczytu", ...
    static QString ReasonNotFound(const QString& keyColumn, int id);
    [[noreturn]] static void Fail(const QString& operation, const QString& reason);

    // The field failure boxes (caption "Informacja") through the message sink.
    static QString FieldReadErrorText();
    static QString FieldWriteErrorText();
    static void ShowFieldReadError();
    static void ShowFieldWriteError();

protected:
    // The usual subclass construction: sets the table name, creates the file with code when
    // it is missing, runs upgrade (may be empty) on the closed table, sets read-only and opens.
    // Never throws: any failure leaves Opened false and the table closed.
    bool OpenSessionTable(const QString& tableName, int code, int firmId, bool readOnly,
                          const std::function<void()>& upgrade = {});
    void MarkFailed() noexcept;

    bool TableActive() const { return Table && Table->Active(); }
    bool HasField(const QString& name) const;
    void CheckOpened(const QString& operation) const;
    void SetFilterOn(const QString& text);
    void SetFilterOff();

    // Reads a text or memo column; an unreadable one gives "?" and the read box (once per
    // call when boxShown is given and already true). ok becomes false on a failure.
    QString ReadTextGuarded(const QString& field, bool& ok, bool* boxShown = nullptr);
    QString ReadTextGuarded(TField* field, bool& ok, bool* boxShown = nullptr); // null: a missing column
    // Writes a text or memo column; a failure shows the write box when showBox and carries on.
    void WriteTextGuarded(const QString& field, const QString& value, bool showBox = true);

private:
    bool TableFileExists() const;
    // A table of a company that the folder's company table no longer lists is neither made
    // again nor written: another program deleted the company. Says so once.
    bool CompanyDeleted(const QString& tableName) const;
    void CreateFromDefinitions(const QString& routine, const QList<TFieldDef>& fields);
};
