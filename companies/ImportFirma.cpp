/*
 * Merges a company unpacked from an exchange file into the data set in RiskStore->CurrentDir.
 * Import checks the file, then Staged copies the set into a staging folder, points the sessions
 * there, runs the phases and swaps the result in. The phases have a fixed order because later ones
 * read what earlier ones leave behind: first NewFirmId, then the copied company files, then the
 * maps from exported to local ids. Rows of the shared catalogues are matched by their text,
 * unmatched ones are appended under new ids, and references in the company's own tables and in the
 * link tables are rewritten through those maps.
 */
#include "companies/ImportFirma.h"

#include "data/CompanyFiles.h"
#include "data/DataSetSwap.h"
#include "data/DorKatSession.h"
#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/FirmSession.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/Nds.h"
#include "data/PolskaNorma.h"
#include "data/PzpSession.h"
#include "data/RiskStore.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"

#include "platform/db/TableStaging.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// Members that importedCompanyFileName refuses whatever the old id is. They hold data common to
// all companies, so copying one over its local namesake would wipe local rows; the merge phases
// read the ones they need instead.
const QStringList& sharedTables()
{
    static const QStringList names = {
        "Dor_0.DB",    "Dor_0.MB",        "Dor_0.PX",       "DorZagr_0.DB",   "DorZagr_0.PX",   "DzKor_0.DB",
        "DzKor_0.PX",  "KatDor_0.DB",     "KatDor_0.PX",    "Pzp_0.DB",       "Pzp_0.PX",       "Pzp_0.MB",
        "Zagr_0.DB",   "Zagr_0.PX",       "Zagr_0.MB",      "Firma.DB",       "Firma.MB",       "Firma.PX",
        "NDS.txt",     "KatZagr.DB",      "KatZagr.PX",     "KatZagrZagr.DB", "KatZagrZagr.PX", "ZagrOpis.DB",
        "ZagrOpis.PX", "ZagrOpisZagr.DB", "ZagrOpisZagr.PX"};
    return names;
}

// Copied as one group, and only when riskScoreUnset finds no score in the local row, so a score is
// not mixed from two sources.
const QStringList riskScoreColumns = {"Skutki_ludz1",  "Skutki_ludz2", "Skutki_mat1", "Skutki_mat2", "Ekspozycja1",
                                      "Ekspozycja2",   "Prawdop1",     "Prawdop2",    "Metoda",      "Skutki_ludz",
                                      "Skutki_mat",    "Skutki",       "Ekspozycja",  "Prawdop",     "CzynnikExtra1",
                                      "CzynnikExtra2", "CzynnikExtra3"};
const QStringList normColumns = {"IdsPN",      "Prawdop1PN",      "Prawdop2PN",      "Prawdop3PN",
                                 "Skutki1PN",  "Skutki2PN",       "Skutki3PN",       "NDS_Max1PN",
                                 "NDS_Max2PN", "CzynnikExtraPN1", "CzynnikExtraPN2", "CzynnikExtraPN3"};

// Sessions point at the data set in use; the import points them at its staging copy.
class CurrentFolder {
public:
    // Constructed after the staging copy is complete and destroyed before the swap. The destructor
    // also runs when a phase throws, so CurrentDir does not stay on the staging folder after a
    // failed import.
    explicit CurrentFolder(const QString& folder) : m_previous(RiskStore->CurrentDir)
    {
        RiskStore->CurrentDir = folder;
    }
    ~CurrentFolder() { RiskStore->CurrentDir = m_previous; }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_previous;
};

// Throwing is how a phase gives up: Staged catches the Exception and turns its message into the
// reason shown to the user.
void requireOpened(const TDBSession& session, const QString& file)
{
    if (!session.Opened || !session.Table || !session.Table->Active())
        throw Exception("Nie można otworzyć tabeli '" + file + "'.");
}

// The exported table in file, opened; null when the exchange does not carry it.
template <typename Session>
std::unique_ptr<Session> openExported(const QString& file)
{
    if (file.isEmpty())
        return nullptr;
    auto session =
        std::make_unique<Session>(QFileInfo(file).absolutePath(), QStringLiteral("ImpEx"), QFileInfo(file).fileName());
    requireOpened(*session, file);
    return session;
}

// The target's type picks the conversion, so the two tables may declare a column differently. Null
// is carried over as null rather than as 0 or an empty text, and memos travel as bytes instead of
// as a string.
void copyValue(TField* from, TField* to)
{
    if (from->IsNull()) {
        to->Clear();
        return;
    }
    switch (to->DataType()) {
    case ftInteger:
    case ftAutoInc: to->SetAsInteger(from->AsInteger()); break;
    case ftFloat: to->SetAsFloat(from->AsFloat()); break;
    case ftBoolean: to->SetAsBoolean(from->AsBoolean()); break;
    case ftMemo: to->SetAsBytes(from->AsBytes()); break;
    default: to->SetAsString(from->AsString()); break;
    }
}

void copyColumns(TTable* from, TTable* to, const QStringList& columns)
{
    for (const QString& column : columns) {
        // FindField gives null for a column the table lacks, so an exchange with fewer columns
        // leaves the local value as it is.
        TField* source = from->FindField(column);
        TField* target = to->FindField(column);
        if (source && target)
            copyValue(source, target);
    }
}

using ColumnPairs = std::vector<std::pair<TField*, TField*>>;

// The shared columns of two tables but the key, source and target; the fields stay valid
// while both tables are open.
ColumnPairs columnPairs(TTable* from, TTable* to, const QString& key)
{
    ColumnPairs pairs;
    for (const QString& column : to->FieldNames()) {
        // The key is left out so that an exported id is never written into a local table, where it
        // may already belong to another row.
        if (column.compare(key, Qt::CaseInsensitive) != 0 && from->FindField(column))
            pairs.emplace_back(from->FieldByName(column), to->FieldByName(column));
    }
    return pairs;
}

// Appends a copy of the source's current row to to; the adjustments run before the post.
// Returns the new key.
template <typename Adjust>
int appendCopy(const ColumnPairs& pairs, TTable* to, const QString& key, Adjust adjust)
{
    to->Append();
    for (const auto& [source, target] : pairs)
        copyValue(source, target);
    // Runs after the columns are copied, so what it sets wins over the exported value, and it can
    // read the copied value through the target field.
    adjust(to);
    to->Post();
    // Read only after Post, when the row has its final key; the maps and the later phases depend
    // on this value.
    return to->FieldByName(key)->AsInteger();
}

// Does not look for an earlier entry with the same old id. Duplicates are harmless to lookups
// because findEntry and firstEntries both take the first one.
void addEntry(TSetOfMapId& map, int oldId, int newId, MapKind kind, const QString& text)
{
    TMapId* entry = map.Get(map.Add());
    entry->IdImport = oldId;
    entry->IdCurrent = newId;
    entry->Kind = kind;
    entry->Nazwa = text;
}

bool present(const std::optional<QString>& text)
{
    return text.has_value() && !text->isEmpty();
}

// IdsPN packs several values into one double. Only the two limit ids are mapped; the flags beside
// them pass through unpacking and packing unchanged, so the column must not be treated as a plain
// number.
double repointNorm(double stored, const std::function<int(int)>& map)
{
    TIdsPN ids = TIdsPN::FromDouble(stored);
    ids.IdWsk1 = int16_t(map(ids.IdWsk1) & 0xFFFF);
    ids.IdWsk2 = int16_t(map(ids.IdWsk2) & 0xFFFF);
    return ids.ToDouble();
}

double repointNorm(double stored, const TSetOfMapId* map)
{
    return repointNorm(stored, [map](int id) { return mappedId(map, id); });
}

// A norm counts as unset only when the packed ids and flags are all 0 and so are the first
// probability, the first effect and both NDS maxima. One value other than 0 is enough to keep the
// local norm.
bool normUnset(TTable* table)
{
    const TIdsPN ids = TIdsPN::FromDouble(table->FieldByName("IdsPN")->AsFloat());
    return ids.IdWsk1 == 0 && ids.IdWsk2 == 0 && ids.FlagiMetody == 0 && ids.FlagiOdpowiedzi == 0
        && table->FieldByName("Prawdop1PN")->AsFloat() == 0 && table->FieldByName("Skutki1PN")->AsFloat() == 0
        && table->FieldByName("NDS_Max1PN")->AsFloat() == 0 && table->FieldByName("NDS_Max2PN")->AsFloat() == 0;
}

// All three results must be missing: exposure and probability at 0 or below, and effects below 1.
// A row with Ekspozycja 0 but Skutki 1 counts as scored and is left alone.
bool riskScoreUnset(TTable* table)
{
    return table->FieldByName("Ekspozycja")->AsFloat() <= 0 && table->FieldByName("Prawdop")->AsFloat() <= 0
        && table->FieldByName("Skutki")->AsInteger() < 1;
}

// Rewrites column of every row of table through map; values without an entry stay.
void repointColumn(TTable* table, const QString& column, const std::function<int(int)>& map)
{
    TableTransaction transaction(*table);
    // Rows hidden by a session's filter need new ids too, so the filter is switched off before the
    // walk.
    table->SetFiltered(false);
    for (table->First(); !table->Eof() && !table->IsEmpty(); table->Next()) {
        TField* field = table->FieldByName(column);
        const int value = field->AsInteger();
        // Each value is mapped once, from what the row held on arrival. With 5 to 7 and 7 to 9 in
        // the map, a row with 5 ends at 7 and not at 9; a second run over the same table would
        // break that.
        const int mapped = map(value);
        if (mapped != value) {
            table->Edit();
            field->SetAsInteger(mapped);
            table->Post();
        }
    }
    transaction.Commit();
}

// Takes hidden and system files and subfolders along, because the staging folder replaces the
// whole set and a file missed here would be lost with the old one. Stops at the first failure and
// leaves the partial copy to the caller.
bool copyFolder(const QString& from, const QString& to, QString& reason)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!copyTableFile(source, target)) {
            reason = "Nie można skopiować pliku '" + source + "'.";
            return false;
        }
    }
    return true;
}

// Matches a known table base, the id and one extension of any kind. For id 7, a base Zagr gives
// Zagr_7.db and Zagr_7.px, but neither Zagr_17.db nor Zagr_7.db.bak.
void removeCompanyFiles(const QString& folder, int firmId)
{
    const QRegularExpression pattern(
        QStringLiteral("^(%1)_%2\\.[^.]+$").arg(TFirmSession::CompanyTableBases().join('|')).arg(firmId),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (pattern.match(name).hasMatch())
            QFile::remove(folder + "/" + name);
    }
}

} // namespace

// Compares name, description and unit where both sides have them. A text missing or empty on one
// side is passed over, one differing pair rules the match out, and at least one equal pair is
// required. Equal names with a description on one side only do match; two entries with nothing to
// compare do not.
bool ndsMatches(const TNds& imported, const TNds& local)
{
    bool shared = false;
    for (const auto& [a, b] : {std::pair{&imported.Nazwa, &local.Nazwa}, std::pair{&imported.Opis, &local.Opis},
                               std::pair{&imported.Jednostka, &local.Jednostka}}) {
        if (!present(*a) || !present(*b))
            continue;
        if (**a != **b)
            return false;
        shared = true;
    }
    return shared;
}

// Null tells "not imported" apart from "imported under the same id". MergeLinks needs that
// difference, while mappedId hides it by giving the old id back.
const TMapId* findEntry(const TSetOfMapId* map, int oldId)
{
    if (!map)
        return nullptr;
    for (const auto& entry : map->Items) {
        if (entry->IdImport == oldId)
            return entry.get();
    }
    return nullptr;
}

// A missing map or entry means the id did not change. This is why maps may leave out rows whose
// local id equals the exported one.
int mappedId(const TSetOfMapId* map, int oldId)
{
    const TMapId* entry = findEntry(map, oldId);
    return entry ? entry->IdCurrent : oldId;
}

namespace {

// The new id of each old one; the first entry of each old id counts, as in every map.
QHash<int, int> firstEntries(const TSetOfMapId* map)
{
    // Gives the same answers as findEntry without walking the list for each row; a null map gives
    // an empty hash, which keeps every id.
    QHash<int, int> first;
    for (int i = 0; map && i < map->Count; ++i) {
        const TMapId* entry = map->Get(i);
        if (!first.contains(entry->IdImport))
            first.insert(entry->IdImport, entry->IdCurrent);
    }
    return first;
}

// Whether the map gives any old key a new one.
bool changesKey(const QHash<int, int>& map)
{
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        if (entry.value() != entry.key())
            return true;
    return false;
}

} // namespace

// Turns a member name, already without the exchange's base name, into the local file name, or into
// an empty text when the file must not be copied. With oldId 5, newId 12 and Zagr among the
// company table bases, "ZAGR_5.DB" becomes "Zagr_12.db".
QString importedCompanyFileName(const QString& name, int oldId, int newId)
{
    for (const QString& shared : sharedTables()) {
        if (name.compare(shared, Qt::CaseInsensitive) == 0)
            return {};
    }
    const QString suffix = "_" + QString::number(oldId);
    const int dot = int(name.lastIndexOf('.'));
    if (dot < 0)
        return {};
    const QString stem = name.left(dot);
    QString extension = name.mid(dot);
    // The id must close the stem. For oldId 5 a stem ending in "_15" fails because the underscore
    // is part of the suffix.
    if (!stem.endsWith(suffix, Qt::CaseInsensitive))
        return {};
    const QString base = stem.left(stem.size() - suffix.size());
    // Only the table extension is brought to lower case, the spelling the phases use when they
    // open the company's tables; others keep the case they came with.
    if (extension.compare(".DB", Qt::CaseInsensitive) == 0)
        extension = ".db";
    for (QString table : TFirmSession::CompanyTableBases()) {
        // The spelling of the base comes from the list and not from the exchange, so the file gets
        // the local name whatever case the exporter used.
        if (table.compare(base, Qt::CaseInsensitive) == 0)
            return table + "_" + QString::number(newId) + extension;
    }
    return {};
}

// The exported tables are only read: nothing of the file is created, upgraded or written to.
TImportFirma::TImportFirma() : m_readOnly(std::make_unique<ReadOnlyFolderGuard>(TempDir))
{
}
TImportFirma::~TImportFirma() = default;

// Progress may be null, as when no window follows the import; the same holds for SetMax and
// SetPosition.
void TImportFirma::SetPhase(int phase)
{
    if (Progress)
        Progress->SetPhase(phase);
}

void TImportFirma::SetMax(double maximum)
{
    if (Progress)
        Progress->SetMax(maximum);
}

void TImportFirma::SetPosition(double position)
{
    if (Progress)
        Progress->SetPosition(position);
}

// Empty when the archive brought no such member. The phases take that as "nothing to merge",
// except CreateFirmRecord, which cannot go on without the company table.
QString TImportFirma::ExportedFile(const QString& name) const
{
    return UnpackedFile(Info.Nazwa + "_" + name);
}

void TImportFirma::ReadHeader(const QString& fileName)
{
    // Cleared before reading, so a file that cannot be read does not leave the values of the file
    // chosen before it.
    ExportDate = 0.0;
    Description.clear();
    ImportName.clear();
    if (ReadInfo(fileName) != 0)
        return;
    ExportDate = Info.Data;
    Description = Info.Opis;
    ImportName = Info.Nazwa;
}

// Takes the password from the first row of the exported company table. It stays empty when the
// record, the table or the row cannot be had.
void TImportFirma::ReadPassword(const QString& fileName, QString& password)
{
    password.clear();
    if (ReadInfo(fileName) != 0)
        return;
    const QString file = ExportedFile("Firma.DB");
    if (file.isEmpty())
        return;
    TFirmSession firms(TempDir, "ImpEx", QFileInfo(file).fileName());
    if (firms.Opened && firms.Table && firms.Table->Active() && !firms.Table->IsEmpty()) {
        firms.Table->First();
        password = firms.Table->FieldByName("Haslo")->AsString();
    }
}

// The result tells only whether the file passed the check: 1 when it did not, 0 otherwise, even
// after a failed merge. Callers learn from NewFirmId whether a company was added: it is -1 after
// either failure and the new id after success.
int TImportFirma::Import(const QString& fileName)
{
    ImportFileName = fileName;
    NewFirmId = -1;
    if (CheckImportFile(fileName) != 0)
        return 1;
    QString reason;
    if (!Staged(reason)) {
        // CreateFirmRecord may have set an id before a later phase failed; that id exists only in
        // the abandoned staging copy.
        NewFirmId = -1;
        ErrorText = "Import przedsiębiorstwa nie powiódł się; dane pozostały bez zmian.\r\n" + reason;
        showMessage(ErrorText, "Błąd...", MsgButtons::Ok, MsgIcon::Information);
        return 0;
    }
    // The swap has replaced the files underneath, so what was cached from the old set is dropped
    // and the limits list is read again from the new NDS.txt.
    RiskStore->FreeCaches();
    if (RiskStore->NdsList)
        RiskStore->NdsList->LoadFromFile();
    return 0;
}

bool TImportFirma::Staged(QString& reason)
{
    // Kept before CurrentFolder changes CurrentDir: this is the set in use, the source of the copy
    // and the place the swap writes to.
    const QString target = RiskStore->CurrentDir;
    DataSetSwap swap(target);
    if (!swap.ready(&reason))
        return false;
    SetPhase(0);
    if (!copyFolder(target, swap.stagingFolder(), reason))
        return false;
    // Nothing relies on the staged set until it is synced whole and swapped in: its phases commit
    // without syncing, and a failure or a kill leaves the old set as it was.
    const TableStagingFolder staged(swap.stagingFolder());
    try {
        // Lives only inside the try block, so CurrentDir names the real folder again before the
        // sync and the swap, and in the handler too.
        CurrentFolder staging(swap.stagingFolder());
        RunPhases();
    } catch (const Exception& e) {
        reason = e.Message();
        return false;
    }
    if (NewFirmId <= 0) {
        reason = "Nie można dopisać przedsiębiorstwa do tabeli przedsiębiorstw.";
        return false;
    }
    // The old set is removed by the swap: the staged set must be on disk before it.
    return staged.Sync(&reason) && swap.commit(&reason);
}

void TImportFirma::RunPhases()
{
    // Must come first: the id it obtains names the company's files and marks its rows in the
    // shared hazards table.
    CreateFirmRecord();
    if (NewFirmId <= 0)
        return;
    MergePzp();
    // Has to precede the merging of the shared bases, whose RelinkFirmData step opens and rewrites
    // the files copied here.
    CopyFirmFiles();
    MergeGlobalBases();
}

// The order follows the maps. Limits come before hazards, which point at them in IdsPN; categories
// before actions; hazards and actions before RelinkFirmData; and each link table after both tables
// it joins. The numbers given to SetPhase name the step for the progress window and do not follow
// this order.
void TImportFirma::MergeGlobalBases()
{
    MergeNds();
    MergeKatDor();
    MergeDor();
    MergeKatZagr();
    MergeZagrOpis();
    MergeZagr();
    RelinkFirmData();
    MergeDorZagr();
    MergeKatZagrZagr();
    MergeZagrOpisZagr();
}

// Always appends a row, even when a company of that name exists. Only the first exported row is
// used. Name, login data and password come from this object's fields, which Import does not fill
// itself; ReadHeader sets ImportName.
void TImportFirma::CreateFirmRecord()
{
    SetPhase(1);
    const QString file = ExportedFile("Firma.DB");
    const auto exported = openExported<TFirmSession>(file);
    if (!exported)
        throw Exception("Brak tabeli przedsiębiorstw w pliku importowanym.");
    TFirmSession local(false);
    requireOpened(local, RiskStore->CurrentDir + "/Firma.db");
    TTable* from = exported->Table;
    if (from->IsEmpty())
        throw Exception("Brak przedsiębiorstwa w pliku '" + file + "'.");
    from->First();
    NewFirmId = appendCopy(columnPairs(from, local.Table, "Id_firm"), local.Table, "Id_firm", [&](TTable* to) {
        to->FieldByName("Nazwa")->SetAsString(ImportName);
        to->FieldByName("Uzytkownik")->SetAsString(UserName);
        to->FieldByName("Imie")->SetAsString(FirstName);
        to->FieldByName("Nazwisko")->SetAsString(Surname);
        to->FieldByName("Haslo")->SetAsString(Password);
    });
}

void TImportFirma::MergePzp()
{
    SetPhase(3);
    TPzpSession local(0, false);
    requireOpened(local, RiskStore->CurrentDir + "/Pzp_0.db");
    // The company's own list and the shared one both go into the local Pzp_0. The second call
    // reads the known texts anew, so it sees what the first one added.
    MergePzpFile(local.Table, "Pzp_" + QString::number(Info.Id_firm) + ".DB");
    MergePzpFile(local.Table, "Pzp_0.DB");
}

// Adds the descriptions that the local table lacks, compared exactly, letter case included. Only
// the text is taken and no id map is kept.
void TImportFirma::MergePzpFile(TTable* local, const QString& member)
{
    const auto exported = openExported<TPzpSession>(ExportedFile(member));
    if (!exported)
        return;
    QSet<QString> known;
    for (local->First(); !local->Eof() && !local->IsEmpty(); local->Next())
        known.insert(local->FieldByName("Opis")->AsString());
    TTable* from = exported->Table;
    SetMax(from->RecordCount());
    int row = 0;
    TableTransaction transaction(*local);
    for (from->First(); !from->Eof() && !from->IsEmpty(); from->Next()) {
        SetPosition(row++);
        const QString text = from->FieldByName("Opis")->AsString();
        if (known.contains(text))
            continue;
        local->Append();
        local->FieldByName("Opis")->SetAsString(text);
        local->Post();
        // Keeps a text repeated inside the exported table from being added twice.
        known.insert(text);
    }
    transaction.Commit();
}

int TImportFirma::CopyFirmFiles()
{
    SetPhase(2);
    if (NewFirmId <= 0)
        return 0;
    Names = MemberNames();
    SetMax(Names.size());
    const QString folder = RiskStore->CurrentDir;
    // Files already bearing the new id would otherwise stay beside the imported ones wherever the
    // exchange brings no file of that name, and be read as this company's data.
    removeCompanyFiles(folder, NewFirmId);
    const QString prefix = Info.Nazwa + "_";
    for (int i = 0; i < Names.size(); ++i) {
        SetPosition(i);
        // Cuts by length alone, relying on the check at the start of Import for the prefix. With
        // the base Alfa, "Alfa_Zagr_5.DB" leaves "Zagr_5.DB".
        const QString name = Names[i].mid(prefix.size());
        const QString target = importedCompanyFileName(name, Info.Id_firm, NewFirmId);
        if (target.isEmpty())
            continue;
        const QString source = ExportedFile(name);
        // A listed file that cannot be copied ends the import, since a company with a missing
        // table would be incomplete.
        if (!copyTableFile(source, folder + "/" + target))
            throw Exception("Nie można skopiować pliku '" + source + "' do '" + folder + "'.");
    }
    return 1;
}

// Matches limits by their texts through ndsMatches and fills NdsMap. Without an NDS.txt in the
// exchange the map stays null and limit ids are kept as they are.
void TImportFirma::MergeNds()
{
    SetPhase(8);
    const QString file = ExportedFile("NDS.txt");
    if (file.isEmpty())
        return;
    TSetNds local(RiskStore->CurrentDir + "/NDS.txt");
    TSetNds imported(file);
    NdsMap = std::make_unique<TSetOfMapId>();
    SetMax(imported.Count);
    for (int i = 0; i < imported.Count; ++i) {
        SetPosition(i);
        const TNds* entry = imported.Get(i);
        // Entries with Flaga 0 are neither matched nor added, so an id pointing at one gets no new
        // value.
        if (!entry || entry->Flaga == 0)
            continue;
        const TNds* match = nullptr;
        // The count is read anew for each imported entry, so copies added earlier in this loop are
        // candidates too and a repeated entry is not added again.
        for (int j = 0; j < local.Count && !match; ++j) {
            if (local.Get(j) && ndsMatches(*entry, *local.Get(j)))
                match = local.Get(j);
        }
        if (match) {
            if (match->Id != entry->Id)
                addEntry(*NdsMap, entry->Id, match->Id, MapKind::Catalogue, match->Nazwa.value_or(QString()));
            continue;
        }
        auto* copy = new TNds(*entry);
        local.Add(copy);
        // The id is taken from the copy after Add, so an id assigned while adding is the one that
        // enters the map.
        addEntry(*NdsMap, entry->Id, copy->Id, MapKind::Catalogue, copy->Nazwa.value_or(QString()));
    }
    local.SaveToFile();
}

// Finds each exported row's local twin by the exact text in the column called name, or appends the
// row, and notes old and new id in map. If the text is local id 4 and exported id 9, the entry is
// 9 to 4. With identity, a twin under the same id is noted as well, as MergeLinks drops links
// whose id has no entry.
void TImportFirma::MergeCatalogue(TDBSession& exported, TDBSession& local, const QString& key, const QString& name,
                                  std::unique_ptr<TSetOfMapId>& map, bool identity)
{
    requireOpened(local, local.SessionDir + name);
    map = std::make_unique<TSetOfMapId>();
    TTable* to = local.Table;
    QHash<QString, int> known;
    SetMax(to->RecordCount());
    int row = 0;
    for (to->First(); !to->Eof() && !to->IsEmpty(); to->Next()) {
        SetPosition(row++);
        const QString text = to->FieldByName(name)->AsString();
        // When several local rows share a text, the first one stands for all of them.
        if (!known.contains(text))
            known.insert(text, to->FieldByName(key)->AsInteger());
    }
    TTable* from = exported.Table;
    SetPosition(0);
    SetMax(from->RecordCount());
    row = 0;
    const ColumnPairs pairs = columnPairs(from, to, key);
    TableTransaction transaction(*to);
    for (from->First(); !from->Eof() && !from->IsEmpty(); from->Next()) {
        SetPosition(row++);
        const QString text = from->FieldByName(name)->AsString();
        const int oldId = from->FieldByName(key)->AsInteger();
        const auto found = known.constFind(text);
        if (found != known.constEnd()) {
            if (identity || found.value() != oldId)
                addEntry(*map, oldId, found.value(), MapKind::Catalogue, text);
            continue;
        }
        const int newId = appendCopy(pairs, to, key, [&](TTable* target) {
            // Actions point at their category, which phase 6 may have given a new id.
            if (key == "Id_dor") {
                TField* category = target->FieldByName("Id_katDor");
                // Needs KatDorMap, so MergeKatDor has to run before MergeDor. If the exchange has
                // no category table the map is null and the category id stays.
                category->SetAsInteger(mappedId(KatDorMap.get(), category->AsInteger()));
            }
        });
        // A later exported row with the same text then maps to this new row instead of adding a
        // second one.
        known.insert(text, newId);
        addEntry(*map, oldId, newId, MapKind::Catalogue, text);
    }
    transaction.Commit();
}

void TImportFirma::MergeKatDor()
{
    SetPhase(6);
    const auto exported = openExported<TDorKatSession>(ExportedFile("KatDor_0.DB"));
    if (!exported)
        return;
    TDorKatSession local(false);
    // No identity entries: this map is read only through mappedId, which keeps an id it does not
    // find.
    MergeCatalogue(*exported, local, "Id_katDor", "Nazwa", KatDorMap, false);
}

void TImportFirma::MergeDor()
{
    SetPhase(5);
    const auto exported = openExported<TDorSession>(ExportedFile("Dor_0.DB"));
    if (!exported)
        return;
    TDorSession local(false);
    // Identity entries are wanted because DorMap later decides which links of DorZagr_0 are kept.
    MergeCatalogue(*exported, local, "Id_dor", "Opis", DorMap, true);
}

void TImportFirma::MergeKatZagr()
{
    SetPhase(10);
    const auto exported = openExported<TKatZagrSession>(ExportedFile("KatZagr.DB"));
    if (!exported)
        return;
    TKatZagrSession local(false);
    MergeCatalogue(*exported, local, "Id_KatZagr", "Nazwa", KatZagrMap, true);
}

void TImportFirma::MergeZagrOpis()
{
    SetPhase(11);
    const auto exported = openExported<TZagrOpisSession>(ExportedFile("ZagrOpis.DB"));
    if (!exported)
        return;
    TZagrOpisSession local(false);
    MergeCatalogue(*exported, local, "Id_ZagrOpis", "Nazwa", ZagrOpisMap, true);
}

// Splits the exported shared hazards by Id_parent. Rows with a parent belong to the company and
// are always appended; rows without one are templates, matched by name against local templates or
// appended. It fills ZagrMap for references to templates and groups, m_rowIds from each handled
// row to its local row for MergeLinks, and m_neutralRows for RelinkFirmData.
void TImportFirma::MergeZagr()
{
    SetPhase(4);
    const QString file = ExportedFile("Zagr_0.DB");
    if (file.isEmpty())
        return;
    ZagrMap = std::make_unique<TSetOfMapId>();
    TZagrSession local(0, -1, false);
    requireOpened(local, RiskStore->CurrentDir + "/Zagr_0.db");
    TZagrSession exported(TempDir, QFileInfo(file).fileName(), 0, -1, "ImpEx");
    requireOpened(exported, file);
    TTable* to = local.Table;
    QHash<QString, int> templates;
    SetMax(to->RecordCount());
    int row = 0;
    for (to->First(); !to->Eof() && !to->IsEmpty(); to->Next()) {
        SetPosition(row++);
        // Rows with a parent are no templates; matching against their names would tie an imported
        // template to some company's own row.
        if (to->FieldByName("Id_parent")->AsInteger() > 0)
            continue;
        const QString name = to->FieldByName("Nazwa")->AsString();
        if (!templates.contains(name))
            templates.insert(name, to->FieldByName("Id_zagr")->AsInteger());
    }
    TTable* from = exported.Table;
    SetPosition(0);
    SetMax(from->RecordCount());
    row = 0;
    QHash<int, int> groups;
    const ColumnPairs pairs = columnPairs(from, to, "Id_zagr");
    TableTransaction transaction(*to);
    for (from->First(); !from->Eof() && !from->IsEmpty(); from->Next()) {
        SetPosition(row++);
        const int owner = from->FieldByName("Id_gzagr")->AsInteger();
        // A positive owner other than the exported company marks a row of another company on the
        // exporting installation, which is not brought along.
        if (owner > 0 && owner != Info.Id_firm)
            continue;
        const int oldId = from->FieldByName("Id_zagr")->AsInteger();
        const int parent = from->FieldByName("Id_parent")->AsInteger();
        const QString name = from->FieldByName("Nazwa")->AsString();
        if (parent >= 1) {
            const int newId = appendCopy(pairs, to, "Id_zagr", [&](TTable* target) {
                target->FieldByName("Id_gzagr")->SetAsInteger(NewFirmId);
                TField* ids = target->FieldByName("IdsPN");
                ids->SetAsFloat(repointNorm(ids->AsFloat(), NdsMap.get()));
            });
            // The new id of a group's first row becomes the group's number. If rows 40 and 41 both
            // have parent 40 and get ids 210 and 211, both are noted under 210.
            const int group = groups.value(parent, newId);
            groups.insert(parent, group);
            addEntry(*ZagrMap, parent, group, MapKind::Group, name);
            m_rowIds.insert(oldId, newId);
            // The copied Id_parent and Id_pzp still hold exported ids. They are corrected once the
            // whole table is read, because a template they refer to may stand further down.
            m_neutralRows.append(newId);
            continue;
        }
        const auto match = templates.constFind(name);
        if (match == templates.constEnd()) {
            const int newId = appendCopy(pairs, to, "Id_zagr", [&](TTable* target) {
                target->FieldByName("Id_gzagr")->SetAsInteger(-1);
                TField* ids = target->FieldByName("IdsPN");
                ids->SetAsFloat(repointNorm(ids->AsFloat(), NdsMap.get()));
            });
            // Makes a second exported template of this name a match for the new row rather than
            // another copy.
            templates.insert(name, newId);
            addEntry(*ZagrMap, oldId, newId, MapKind::NewTemplate, name);
            m_rowIds.insert(oldId, newId);
            continue;
        }
        const int localId = match.value();
        if (localId != oldId)
            addEntry(*ZagrMap, oldId, localId, MapKind::KnownTemplate, name);
        // Noted even when the id is unchanged, unlike in ZagrMap, because MergeLinks skips a
        // hazard that is absent from m_rowIds.
        m_rowIds.insert(oldId, localId);
        if (!to->Locate("Id_zagr", localId))
            continue;
        // Local data wins: a known template only gets what it lacks. The risk score and the norm
        // are filled only when their switches are on, and each is taken as a whole.
        const bool fillOpis = to->FieldByName("Opis")->AsString().isEmpty();
        const bool fillRiskScore = RiskScoreUpdate && riskScoreUnset(to);
        const bool fillNorm = PolskaNormaUpdate && normUnset(to);
        if (!fillOpis && !fillRiskScore && !fillNorm)
            continue;
        to->Edit();
        if (fillOpis)
            copyColumns(from, to, {"Opis"});
        if (fillRiskScore)
            copyColumns(from, to, riskScoreColumns);
        if (fillNorm) {
            copyColumns(from, to, normColumns);
            TField* ids = to->FieldByName("IdsPN");
            // The norm just copied holds limit ids of the exporting installation, so they are
            // mapped now, before the post.
            ids->SetAsFloat(repointNorm(ids->AsFloat(), NdsMap.get()));
        }
        to->Post();
    }
    transaction.Commit();
}

// Rewrites the ids that the company's copied files and its rows in Zagr_0 still carry from the
// exporting installation. It needs the finished maps of limits, actions and hazards, and must run
// once only, since a rewritten id could be taken for an old one and mapped again.
void TImportFirma::RelinkFirmData()
{
    SetPhase(9);
    const TSetOfMapId* map = ZagrMap.get();
    // The first entry of each old id counts, as in every map.
    QHash<int, int> templates, groups;
    for (int i = 0; map && i < map->Count; ++i) {
        const TMapId* entry = map->Get(i);
        // Group numbers and template ids are kept apart because the same old number can occur as
        // both. With 40 to 210 as a group and 40 to 12 as a template, Id_parent 40 must become 210
        // and a template reference 40 must become 12.
        QHash<int, int>& kind = entry->Kind == MapKind::Group ? groups : templates;
        if (!kind.contains(entry->IdImport))
            kind.insert(entry->IdImport, entry->IdCurrent);
    }
    auto templateOf = [&templates](int id) { return templates.value(id, id); };
    auto groupOf = [&groups](int id) { return groups.value(id, id); };
    {
        TDorZagrSession links(NewFirmId, false);
        requireOpened(links, RiskStore->CurrentDir + "/DorZagr_" + QString::number(NewFirmId) + ".db");
        const QHash<int, int> actions = firstEntries(DorMap.get());
        // Only Id_dor is changed in this table.
        if (changesKey(actions))
            repointColumn(links.Table, "Id_dor", [&actions](int id) { return actions.value(id, id); });
    }
    if (!map)
        return;
    if (!m_neutralRows.isEmpty()) {
        TZagrSession local(0, -1, false);
        requireOpened(local, RiskStore->CurrentDir + "/Zagr_0.db");
        TableTransaction transaction(*local.Table);
        for (const int id : m_neutralRows) {
            if (!local.Table->Locate("Id_zagr", id))
                continue;
            local.Table->Edit();
            TField* work = local.Table->FieldByName("Id_pzp");
            // In the company's rows of Zagr_0 the template is referred to by Id_pzp, since
            // Id_gzagr holds the owning company there.
            work->SetAsInteger(templateOf(work->AsInteger()));
            TField* parent = local.Table->FieldByName("Id_parent");
            parent->SetAsInteger(groupOf(parent->AsInteger()));
            local.Table->Post();
        }
        transaction.Commit();
    }
    const QHash<int, int> limits = firstEntries(NdsMap.get());
    auto limitOf = [&limits](int id) { return limits.value(id, id); };
    // Maps that keep every key leave the company's hazards and actions as they are.
    if (!changesKey(templates) && !changesKey(groups) && !changesKey(limits))
        return;
    TZagrSession hazards(NewFirmId, -1, false);
    requireOpened(hazards, RiskStore->CurrentDir + "/Zagr_" + QString::number(NewFirmId) + ".db");
    TTable* table = hazards.Table;
    SetMax(table->RecordCount());
    // In the company's own table Id_gzagr refers to a template, not to an owner as in Zagr_0, so
    // it goes through the template map.
    TField* work = table->FieldByName("Id_gzagr");
    TField* parent = table->FieldByName("Id_parent");
    TField* norm = table->FieldByName("IdsPN");
    TableTransaction transaction(*table);
    int row = 0;
    for (table->First(); !table->Eof() && !table->IsEmpty(); table->Next()) {
        SetPosition(row++);
        const int oldWork = work->AsInteger(), oldParent = parent->AsInteger();
        const TIdsPN oldIds = TIdsPN::FromDouble(norm->AsFloat());
        const int newWork = templateOf(oldWork), newParent = groupOf(oldParent);
        const TIdsPN newIds = TIdsPN::FromDouble(repointNorm(norm->AsFloat(), limitOf));
        // Compared as unpacked ids; a row whose three references keep their meaning is not
        // written.
        if (newWork == oldWork && newParent == oldParent && newIds == oldIds)
            continue;
        table->Edit();
        work->SetAsInteger(newWork);
        parent->SetAsInteger(newParent);
        if (!(newIds == oldIds))
            norm->SetAsFloat(newIds.ToDouble());
        table->Post();
    }
    transaction.Commit();
    if (!changesKey(templates))
        return;
    TDzkorSession actions(NewFirmId, false);
    requireOpened(actions, RiskStore->CurrentDir + "/Dzkor_" + QString::number(NewFirmId) + ".db");
    // These rows refer to hazards only by template, so the step is needed only when a template id
    // has changed.
    repointColumn(actions.Table, "Id_gzagr", templateOf);
}

// Adds the exported pairs under local ids, each pair once. Both ends must have been imported: a
// hazard absent from m_rowIds or an other id without an entry in otherMap drops the link. With
// hazard 40 to 210 and action 9 to 4, the exported pair of 9 and 40 is stored as 4 and 210.
void TImportFirma::MergeLinks(TDBSession& exported, TDBSession& local, const QString& hazard, const QString& other,
                              const TSetOfMapId* otherMap)
{
    requireOpened(local, local.SessionDir + other);
    TTable* to = local.Table;
    QSet<QPair<int, int>> known;
    // Pairs are kept as other id first, hazard second, the same order as the pair built below;
    // swapping one side only would let duplicates in.
    for (to->First(); !to->Eof() && !to->IsEmpty(); to->Next())
        known.insert({to->FieldByName(other)->AsInteger(), to->FieldByName(hazard)->AsInteger()});
    TTable* from = exported.Table;
    SetMax(from->RecordCount());
    int row = 0;
    TableTransaction transaction(*to);
    for (from->First(); !from->Eof() && !from->IsEmpty(); from->Next()) {
        SetPosition(row++);
        const auto target = m_rowIds.constFind(from->FieldByName(hazard)->AsInteger());
        const int otherOld = from->FieldByName(other)->AsInteger();
        const TMapId* entry = findEntry(otherMap, otherOld);
        if (target == m_rowIds.constEnd() || !entry)
            continue;
        const QPair<int, int> pair{entry->IdCurrent, target.value()};
        if (known.contains(pair))
            continue;
        to->Append();
        to->FieldByName(other)->SetAsInteger(pair.first);
        to->FieldByName(hazard)->SetAsInteger(pair.second);
        to->Post();
        // Two exported links can fall on the same local pair once their ids are mapped, for
        // example after two templates of one name were joined.
        known.insert(pair);
    }
    transaction.Commit();
}

void TImportFirma::MergeDorZagr()
{
    SetPhase(7);
    const auto exported = openExported<TDorZagrSession>(ExportedFile("DorZagr_0.DB"));
    if (!exported)
        return;
    // Id 0 opens the shared link table; the company's own links were copied as a file and
    // rewritten by RelinkFirmData.
    TDorZagrSession local(0, false);
    MergeLinks(*exported, local, "Id_zagr", "Id_dor", DorMap.get());
}

void TImportFirma::MergeKatZagrZagr()
{
    SetPhase(12);
    const auto exported = openExported<TKatZagrZagrSession>(ExportedFile("KatZagrZagr.DB"));
    if (!exported)
        return;
    TKatZagrZagrSession local(false);
    MergeLinks(*exported, local, "Id_Zagr", "Id_KatZagr", KatZagrMap.get());
}

void TImportFirma::MergeZagrOpisZagr()
{
    SetPhase(13);
    const auto exported = openExported<TZagrOpisZagrSession>(ExportedFile("ZagrOpisZagr.DB"));
    if (!exported)
        return;
    TZagrOpisZagrSession local(false);
    // Depends on MergeZagr for m_rowIds and on MergeZagrOpis for the map. When the exchange lacked
    // either table, nothing is added here.
    MergeLinks(*exported, local, "Id_Zagr", "Id_ZagrOpis", ZagrOpisMap.get());
}
