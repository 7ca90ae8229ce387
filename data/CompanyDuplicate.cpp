#include "data/RiskStore.h"

#include "data/CompanyFiles.h"
#include "data/FirmSession.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"

#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

const QStringList CopiedTexts = {"Opis", "Ulica", "Nr_domu", "Nr_lokalu",  "Kod",  "City",     "Tel",  "Fax",
                                 "Nip",  "Email", "Www",     "Uzytkownik", "Imie", "Nazwisko", "Haslo"};
const QStringList CopiedIntegers = {"Branza", "Wersja", "Konwersja"};

// The tables a duplicate takes over, as base and extension; profile descriptions and
// assessment labels start empty.
QList<QPair<QString, QString>> companyFileNames()
{
    const QList<QPair<QString, QStringList>> entries = {
        {"DorZagr_", {".DB", ".PX"}},        {"DzKor_", {".DB", ".PX"}},        {"KatDor_", {".DB", ".PX"}},
        {"Pzp_", {".DB", ".PX", ".MB"}},     {"Zagr_", {".DB", ".PX", ".MB"}},  {"Mop_", {".DB", ".PX", ".MB"}},
        {"MopPzpProf_", {".DB", ".PX"}},     {"Ocena_", {".DB", ".PX"}},        {"Pracownik_", {".DB", ".PX"}},
        {"Prof_", {".DB", ".PX", ".MB"}},    {"PzpProf_", {".DB", ".PX"}},      {"Zadania_", {".DB", ".PX"}},
        {"OcenyPlan_", {".DB", ".PX"}},      {"Karta_", {".DB", ".PX"}},        {"Pomiar_", {".DB", ".PX"}},
        {"Rejestr_", {".DB", ".PX", ".MB"}}, {"Zatrudnienie_", {".DB", ".PX"}}, {"ZatrudRok_", {".DB", ".PX"}},
    };
    QList<QPair<QString, QString>> names;
    for (const auto& [base, extensions] : entries) {
        for (const QString& extension : extensions)
            names.append({base, extension});
    }
    return names;
}

// The copy's name is the found file's with "_<old>." made "_<new>.", so the copy keeps the
// spelling the sessions find it by.
QString copyName(const QString& source, int firmId, int newId)
{
    const QString oldPart = "_" + QString::number(firmId) + ".";
    const qsizetype at = source.lastIndexOf(oldPart);
    return source.left(at) + "_" + QString::number(newId) + "." + source.mid(at + oldPart.size());
}

// A stale file of another spelling of target would be found before the copy, or stay beside it.
void removeOtherSpellings(const QString& target)
{
    const QFileInfo info(target);
    for (const QString& name : QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name != info.fileName() && name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            QFile::remove(info.dir().filePath(name));
    }
}

// Links read with a neutral row keep their keys; written with those keys they would move from
// the old row to the copy.
void makeLinksNew(TZagr& zagr)
{
    for (int i = 0; zagr.Opisy && i < zagr.Opisy->Count; ++i) {
        if (TZagrOpisZagr* link = zagr.Opisy->Get(i))
            link->Id_ZagrOpisZagr = 0;
    }
}

// What a duplication has made so far, undone when it cannot finish.
struct DuplicateUndo {
    int firmId = -1;
    QStringList files;
    QList<int> catalogueRows;

    void run() noexcept;
};

void DuplicateUndo::run() noexcept
{
    try {
        if (!catalogueRows.isEmpty()) {
            TZagrSession catalogue(0, -1, false);
            if (catalogue.Opened && catalogue.Table && catalogue.Table->Active()) {
                for (int id : catalogueRows) {
                    catalogue.Table->SetFiltered(false);
                    if (SessionRows::locateFromFirst(catalogue.Table, "Id_zagr", id))
                        catalogue.DeleteZagr(0, false);
                }
            }
        }
    } catch (...) {
    }
    for (const QString& file : files)
        QFile::remove(file);
    try {
        TFirmSession firms(false);
        if (firms.Opened && firms.Table && firms.Table->Active()
            && SessionRows::locateFromFirst(firms.Table, "Id_firm", firmId))
            firms.Table->Delete();
    } catch (...) {
    }
}

// A new row of Firma.db with the old company's values under the new name: its Id_firm or -1.
int copyCompanyRow(int firmId, const QString& newName)
{
    TFirmSession firms(false);
    if (!firms.Opened || !firms.Table || !firms.Table->Active())
        return -1;
    TTable* table = firms.Table;
    table->SetFiltered(false);
    if (!SessionRows::locateFromFirst(table, "Id_firm", firmId))
        return -1;
    QStringList texts;
    for (const QString& column : CopiedTexts)
        texts.append(table->FieldByName(column)->AsString());
    QList<int> integers;
    for (const QString& column : CopiedIntegers)
        integers.append(table->FindField(column) ? table->FindField(column)->AsInteger() : 0);
    const double level = table->FieldByName("Poziom")->AsFloat();
    table->Append();
    table->FieldByName("Nazwa")->SetAsString(newName);
    for (int i = 0; i < CopiedTexts.size(); ++i)
        table->FieldByName(CopiedTexts[i])->SetAsString(texts[i]);
    for (int i = 0; i < CopiedIntegers.size(); ++i) {
        if (TField* field = table->FindField(CopiedIntegers[i]))
            field->SetAsInteger(integers[i]);
    }
    table->FieldByName("Poziom")->SetAsFloat(level);
    table->Post();
    return table->FieldByName("Id_firm")->AsInteger();
}

// The neutral rows that firmId placed in the catalogue, read in one walk: heads
// (Id_zagr = Id_parent) and members.
struct NeutralRows {
    std::vector<TZagr> heads;
    std::vector<TZagr> members;
};

NeutralRows readNeutralRows(TZagrSession& catalogue)
{
    NeutralRows rows;
    TTable* table = catalogue.Table;
    TField* id = table->FieldByName("Id_zagr");
    TField* parent = table->FieldByName("Id_parent");
    const int count = table->RecordCount();
    table->First();
    for (int i = 0; i < count && !table->Eof(); ++i) {
        std::vector<TZagr>& target = id->AsInteger() == parent->AsInteger() ? rows.heads : rows.members;
        target.emplace_back();
        catalogue.QuickGetZagr(target.back(), false);
    }
    return rows;
}

// Appends the company's neutral groups again for newId and points the new company's
// inherited hazards and the copied members at the copied heads.
void copyNeutralGroups(TZagrSession& catalogue, TZagrSession& hazards, int firmId, int newId, DuplicateUndo& undo)
{
    TTable* table = catalogue.Table;
    table->SetFiltered(false);
    table->SetFilter("Id_gzagr = " + QString::number(firmId));
    table->SetFiltered(true);
    auto [heads, members] = readNeutralRows(catalogue);
    table->SetFiltered(false);
    if (heads.empty())
        return;
    QHash<int, int> newGroup;
    for (TZagr& head : heads) {
        const int oldGroup = head.Id_parent;
        head.Id_gzagr = newId;
        makeLinksNew(head);
        catalogue.AddZagr(head);
        undo.catalogueRows.append(head.Id_zagr);
        table->Edit();
        table->FieldByName("Id_parent")->SetAsInteger(head.Id_zagr);
        table->Post();
        newGroup.insert(oldGroup, head.Id_zagr);
    }
    TTable* own = hazards.Table;
    own->SetFiltered(false);
    TField* parent = own->FieldByName("Id_parent");
    TableTransaction transaction(*own);
    own->First();
    while (!own->Eof()) {
        const auto found = newGroup.constFind(parent->AsInteger());
        if (found != newGroup.constEnd()) {
            own->Edit();
            parent->SetAsInteger(*found);
            own->Post();
        }
        own->Next();
    }
    transaction.Commit();
    for (TZagr& member : members) {
        member.Id_parent = newGroup.value(member.Id_parent, member.Id_parent);
        member.Id_gzagr = newId;
        makeLinksNew(member);
        catalogue.AddZagr(member);
        undo.catalogueRows.append(member.Id_zagr);
    }
}

} // namespace

int TRiskStore::DuplicateFirm(const int& firmId, const QString& newName)
{
    if (firmId < 0 || newName.isEmpty())
        return -1;
    const int newId = copyCompanyRow(firmId, newName);
    if (newId < 1)
        return -1;
    // A duplicate that cannot be finished is taken away again: no half company stays behind.
    DuplicateUndo undo{newId, {}, {}};
    try {
        for (const auto& [base, extension] : companyFileNames()) {
            const QString source = findFileIgnoringCase(CurrentDir, base + QString::number(firmId) + extension);
            if (source.isEmpty())
                continue;
            const QString target = joinPath(CurrentDir, copyName(source, firmId, newId));
            removeOtherSpellings(target);
            undo.files.append(target);
            if (!copyTableFile(joinPath(CurrentDir, source), target)) {
                undo.run();
                return -1;
            }
        }
        TZagrSession catalogue(0, -1, false);
        TZagrSession hazards(newId, -1, false);
        const bool opened = catalogue.Opened && catalogue.Table && catalogue.Table->Active() && hazards.Opened
            && hazards.Table && hazards.Table->Active();
        if (!opened) {
            undo.files.append(joinPath(CurrentDir, "Zagr_" + QString::number(newId) + ".db"));
            undo.run();
            return -1;
        }
        copyNeutralGroups(catalogue, hazards, firmId, newId, undo);
    } catch (...) {
        undo.run();
        throw;
    }
    return newId;
}
