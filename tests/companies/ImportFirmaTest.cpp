/*
 * Takes one company through a complete exchange: a program folder with two companies exports
 * company 12, and a second folder, whose catalogues partly overlap, imports it. The fixture does
 * the export in its setup, so each of its tests starts from a finished archive and an importer
 * that has not imported yet. The tests then look at the archive's members and bytes, the ids
 * rewritten in the tables, the syncs asked of the disk, and the data folder after an import that
 * fails. The store is swapped between the two halves, so after the setup it is the importer's. Two
 * tables of cases at the end cover the matching of limit values and the new file names.
 */
#include "companies/ImportFirma.h"
#include "companies/ExportFirma.h"
#include "tests/companies/ExchangeFixture.h"

#include "data/DataSetSwap.h"
#include "data/DorKatSession.h"
#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/FirmSession.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/Nds.h"
#include "data/PasswordVerifier.h"
#include "data/PolskaNorma.h"
#include "data/PzpSession.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"

#include "platform/system/TextFile.h"
#include "platform/zip/Zip.h"

#include <sqlite3.h>

#include <map>

using namespace exchange_testing;

namespace {

// Packs two limit-value ids into the one double that the IdsPN field holds; the casts keep each
// within 16 bits.
double normIds(int a, int b = 0)
{
    TIdsPN ids;
    ids.IdWsk1 = int16_t(a);
    ids.IdWsk2 = int16_t(b);
    return ids.ToDouble();
}

int rowCount(const QList<QVariantList>& rows, const QVariantList& wanted)
{
    return int(std::count(rows.begin(), rows.end(), wanted));
}

} // namespace

// Two fresh program folders: A exports company 12 "Acme" (beside company 1 "Inna", with a
// telling name, password and neutral rows), B has overlapping catalogues and imports it.
class CompanyExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeExporter();
        exportFile = exporterFolder.file("wyjscie/Acme.zip");
        TExportFirma engine;
        engine.PasswordProtect = true;
        engine.Password = "hasło eksportu";
        engine.Description = "Opis eksportu żółw";
        const int id = 12;
        engine.Export(exportFile, &id);
        exportBoxes = sink.texts();
        store.reset();
        makeImporter();
    }

    void TearDown() override { store.reset(); }

    void makeExporter()
    {
        store = std::make_unique<TRiskStore>(exporterFolder.path());
        QDir().mkpath(store->DataDir);
        // Left-overs of another exchange in the shared folder must not travel.
        writeBytes(store->ProgramDir + "/ImportTmp/Acme_Zagr_1.DB", "obce");
        writeBytes(store->ProgramDir + "/ImportTmp/Acme.rsk", QByteArray(5528, 'z'));
        addRow<TFirmSession>({{"Id_firm", 1}, {"Nazwa", "Inna Tajna"}, {"Haslo", "tajne-inne"}, {"Uzytkownik", "obcy"}},
                             false);
        addRow<TFirmSession>({{"Id_firm", 12}, {"Nazwa", "Acme"}, {"Haslo", "stare"}, {"Nip", "123"}, {"Poziom", 80.0}},
                             false);
        // In the shared catalogue a row with Id_gzagr -1 is a template hazard. The ids 5, 9 and 20
        // are the ones the rows below refer to.
        for (const auto& [id, name, skutki] : {std::tuple{5, "Hałas", 3}, {9, "Pył", 1}, {20, "Wibracje", 2}})
            addRow<TZagrSession>({{"Id_zagr", id},
                                  {"Nazwa", name},
                                  {"Id_gzagr", -1},
                                  {"Id_parent", 0},
                                  {"Skutki", skutki},
                                  {"Ekspozycja", 2.0},
                                  {"Prawdop", 3.0},
                                  {"Opis", QString("Opis ") + name}},
                                 0, -1, false);
        // Neutral rows lie in the same table but belong to a company: Id_gzagr holds the company
        // id, Id_pzp the template hazard concerned and Id_parent the first row of the group, here
        // 40, which points at itself.
        for (const auto& [id, work] : {std::pair{40, 5}, {41, 20}, {42, 9}})
            addRow<TZagrSession>({{"Id_zagr", id},
                                  {"Nazwa", "Czynność obojętna"},
                                  {"Id_gzagr", 12},
                                  {"Id_pzp", work},
                                  {"Id_mop", 3},
                                  {"Id_parent", 40}},
                                 0, -1, false);
        addRow<TZagrSession>(
            {{"Id_zagr", 50}, {"Nazwa", "Obca czynność"}, {"Id_gzagr", 1}, {"Id_pzp", 5}, {"Id_parent", 50}}, 0, -1,
            false);
        // In a company's own table Id_gzagr is the template's id instead, and the Id_parent of 40
        // is the neutral group's.
        addRow<TZagrSession>({{"Id_zagr", 1}, {"Id_gzagr", 5}, {"Id_parent", 40}, {"Id_pzp", 1}, {"Id_mop", 3}}, 12, -1,
                             false);
        addRow<TZagrSession>({{"Id_zagr", 2}, {"Id_gzagr", 9}, {"Id_parent", 0}, {"Id_pzp", 1}, {"Id_mop", 3}}, 12, -1,
                             false);
        addRow<TZagrSession>({{"Id_zagr", 3}, {"Id_gzagr", -1}, {"Id_parent", -1}, {"Id_pzp", 1}, {"Id_mop", 3}}, 12,
                             -1, false);
        addRow<TZagrSession>({{"Id_zagr", 4}, {"Id_gzagr", 20}, {"Id_parent", 0}, {"IdsPN", normIds(7, 8)}}, 12, -1,
                             false);
        addRow<TDzkorSession>({{"Id_zagr", 1}, {"Id_gzagr", 5}}, 12, false);
        addRow<TDzkorSession>({{"Id_zagr", 3}, {"Id_gzagr", -1}}, 12, false);
        addRow<TDorKatSession>({{"Id_katDor", 3}, {"Nazwa", "Środki ochrony"}}, false);
        addRow<TDorKatSession>({{"Id_katDor", 4}, {"Nazwa", "Organizacyjne"}}, false);
        addRow<TDorSession>({{"Id_dor", 7}, {"Opis", "Ochronniki słuchu"}, {"Id_katDor", 3}}, false);
        addRow<TDorSession>({{"Id_dor", 8}, {"Opis", "Przerwy w pracy"}, {"Id_katDor", 4}}, false);
        // Four links for four outcomes: 5 is a template, 50 belongs to the other company, 41 is a
        // neutral row of company 12, and action 99 does not exist.
        for (const auto& [dor, zagr] : {std::pair{7, 5}, {8, 50}, {8, 41}, {99, 9}})
            addRow<TDorZagrSession>({{"Id_dor", dor}, {"Id_zagr", zagr}}, 0, false);
        addRow<TDorZagrSession>({{"Id_dor", 7}, {"Id_zagr", 1}}, 12, false);
        addRow<TKatZagrSession>({{"Id_KatZagr", 2}, {"Nazwa", "Fizyczne"}}, false);
        addRow<TKatZagrZagrSession>({{"Id_KatZagr", 2}, {"Id_Zagr", 9}}, false);
        addRow<TZagrOpisSession>(
            {{"Id_ZagrOpis", 4}, {"Kind", 1}, {"Nazwa", "Karta hałasu"}, {"FileName", "halas.pdf"}}, false);
        addRow<TZagrOpisZagrSession>({{"Id_ZagrOpis", 4}, {"Id_Zagr", 20}}, false);
        addRow<TPzpSession>({{"Opis", "Spawanie"}}, 12, false);
        addRow<TPzpSession>({{"Opis", "Spawanie"}}, 0, false);
        addRow<TPzpSession>({{"Opis", "Malowanie"}}, 0, false);
        addRow<TPzpSession>({{"Opis", "Mop"}}, store->DataDir, QString(), QString("Mop_12.db"));
        addRow<TPzpSession>({{"Opis", "Obca"}}, store->DataDir, QString(), QString("Mop_1.db"));
        writeWindowsTextLines(store->DataDir + "/NDS.txt", {"7;Hałas;;dB;1", "8;Pył;;mg;0"});
        store->NdsList->LoadFromFile();
    }

    void makeImporter()
    {
        store = std::make_unique<TRiskStore>(importerFolder.path());
        QDir().mkpath(store->DataDir);
        // The highest id here is 36, which makes 37 the id of the next company.
        addRow<TFirmSession>({{"Id_firm", 36}, {"Nazwa", "Istniejąca"}, {"Haslo", PasswordVerifier::make("moje")}},
                             false);
        // Ids and names cross: 9 is Hałas here and Pył in the exporter, so a reference copied
        // without translation would still find a row, but the wrong one.
        addRow<TZagrSession>({{"Id_zagr", 9}, {"Nazwa", "Hałas"}, {"Id_gzagr", -1}, {"Id_parent", 0}, {"Skutki", 0}}, 0,
                             -1, false);
        // Its Skutki is set, so the imported value 1 must not replace the 3; the 0 of the row
        // above counts as unset.
        addRow<TZagrSession>({{"Id_zagr", 14},
                              {"Nazwa", "Pył"},
                              {"Id_gzagr", -1},
                              {"Id_parent", 0},
                              {"Skutki", 3},
                              {"Opis", "Nasz opis"}},
                             0, -1, false);
        addRow<TZagrSession>({{"Id_zagr", 100}, {"Nazwa", "Inny"}, {"Id_gzagr", -1}, {"Id_parent", 0}}, 0, -1, false);
        addRow<TDorKatSession>({{"Id_katDor", 3}, {"Nazwa", "Środki ochrony"}}, false);
        addRow<TDorSession>({{"Id_dor", 12}, {"Opis", "Ochronniki słuchu"}, {"Id_katDor", 3}}, false);
        addRow<TKatZagrSession>({{"Id_KatZagr", 2}, {"Nazwa", "Fizyczne"}}, false);
        addRow<TPzpSession>({{"Opis", "Malowanie"}}, 0, false);
        // Shares the name with the exporter's entry 7 and lacks a unit, so nothing contradicts it
        // and 7 becomes 3.
        writeWindowsTextLines(store->DataDir + "/NDS.txt", {"3;Hałas;;;1"});
        store->NdsList->LoadFromFile();
    }

    // The returned code covers the check of the archive. In the tests below a failure in a later
    // phase still returns 0 and shows in a message box instead.
    int importIt(TImportFirma& engine)
    {
        engine.ImportName = "Acme";
        // The import writes Password into the company row as it stands, so it takes a ready
        // verifier, whereas the export makes one from plain text.
        engine.Password = "weryfikator";
        engine.UserName = "jan";
        return engine.Import(exportFile);
    }

    testing_support::TempProgramFolder exporterFolder, importerFolder;
    RecordingMessageSink sink;
    std::unique_ptr<TRiskStore> store;
    QString exportFile;
    QStringList exportBoxes;
};

TEST_F(CompanyExchange, TheFileHoldsTheExportedCompanyAlone)
{
    EXPECT_TRUE(exportBoxes.isEmpty()) << exportBoxes.join("\n").toStdString();
    QStringList names;
    for (const ZipEntry& entry : listZip(exportFile))
        names << entry.name;
    names.sort();
    QStringList expected{
        "Acme.rsk",         "Acme_Dor_0.DB",       "Acme_DorZagr_0.DB", "Acme_KatDor_0.DB", "Acme_Pzp_0.DB",
        "Acme_Zagr_0.DB",   "Acme_DorZagr_12.DB",  "Acme_DzKor_12.DB",  "Acme_Pzp_12.DB",   "Acme_Zagr_12.DB",
        "Acme_Mop_12.DB",   "Acme_NDS.txt",        "Acme_Firma.DB",     "Acme_KatZagr.DB",  "Acme_KatZagrZagr.DB",
        "Acme_ZagrOpis.DB", "Acme_ZagrOpisZagr.DB"};
    expected.sort();
    EXPECT_EQ(names, expected);

    TImportFirma reader;
    ASSERT_EQ(reader.CheckImportFile(exportFile), 0) << reader.ErrorText.toStdString();
    EXPECT_EQ(reader.Info.Id_firm, 12);
    // The count leaves out the record itself: 17 entries in the archive, 16 of them data.
    EXPECT_EQ(reader.Info.Count, 16);
    EXPECT_EQ(reader.Info.Opis, "Opis eksportu żółw");
    const QString dir = reader.TempPath();
    const auto firms =
        rowsOf<TFirmSession>({"Id_firm", "Nazwa", "Haslo"}, dir, QString("ImpEx"), QString("Acme_Firma.DB"));
    ASSERT_EQ(firms.size(), 1);
    EXPECT_EQ(firms[0][0].toInt(), 12);
    const QString stored = firms[0][2].toString();
    EXPECT_TRUE(PasswordVerifier::isVerifier(stored));
    EXPECT_TRUE(PasswordVerifier::matches("hasło eksportu", stored));
    const auto templates =
        rowsOf<TZagrSession>({"Id_zagr", "Id_gzagr"}, dir, QString("Acme_Zagr_0.DB"), 0, -1, QString("ImpEx"));
    // Templates 5, 9 and 20 and neutral rows 40, 41 and 42 make six.
    EXPECT_EQ(templates.size(), 6);
    EXPECT_EQ(rowCount(templates, {50, 1}), 0);
    const auto links =
        rowsOf<TDorZagrSession>({"Id_dor", "Id_zagr"}, dir, QString("ImpEx"), QString("Acme_DorZagr_0.DB"));
    EXPECT_EQ(rowCount(links, {8, 50}), 0);
    // Of four links only the one to row 50 goes. The link to the missing action 99 still travels
    // and is dropped at the import.
    EXPECT_EQ(links.size(), 3);
    const QByteArray archive = [&] {
        QFile file(exportFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_FALSE(archive.contains("obce"));
}

// Whatever the engine's compile default, no byte of another company leaves with the file:
// neither its rows deleted from the copies nor what the data's freed space still holds of a
// company deleted by a build that leaves deleted bytes.
TEST_F(CompanyExchange, NoByteOfAnotherCompanyTravelsInFreedSpace)
{
    store = std::make_unique<TRiskStore>(exporterFolder.path());
    // The text is 16 characters 2000 times over, far more than a page of SQLite's default 4096
    // bytes holds, so the row spills into overflow pages that become free pages when it is
    // deleted.
    addRow<TFirmSession>({{"Id_firm", 2}, {"Nazwa", "Usunięta"}, {"Opis", QString("Stara Tajemnica ").repeated(2000)}},
                         false);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(store->DataDir + "/Firma.db").constData(), &db), SQLITE_OK);
        // Turning secure_delete off leaves the freed bytes as they were, even where the library
        // overwrites them by default.
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA secure_delete=OFF; DELETE FROM records WHERE Id_firm=2", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QString file = exporterFolder.file("wyjscie/Drugi.zip");
    TExportFirma engine;
    const int id = 12;
    engine.Export(file, &id);
    TImExBase unpacked;
    ASSERT_EQ(unpacked.CheckImportFile(file), 0) << unpacked.ErrorText.toStdString();
    for (const QString& member : unpacked.MemberNames()) {
        QFile copy(unpacked.UnpackedFile(member));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << member.toStdString();
        const QByteArray bytes = copy.readAll();
        // The neutral row's name is cut before its first non-ASCII letter, so the search does not
        // depend on the encoding.
        for (const char* secret : {"tajne-inne", "Inna Tajna", "Obca czynno", "Stara Tajemnica"})
            EXPECT_FALSE(bytes.contains(secret)) << member.toStdString() << ": " << secret;
    }
}

TEST_F(CompanyExchange, ImportMergesCataloguesAndRepointsEveryReference)
{
    TImportFirma engine;
    ASSERT_EQ(importIt(engine), 0);
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join("\n").toStdString();
    ASSERT_EQ(engine.NewFirmId, 37);
    const QString data = store->DataDir;
    EXPECT_TRUE(QFileInfo::exists(data + "/Mop_37.db"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Mop_12.db"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Mop_1.db"));
    EXPECT_FALSE(QFileInfo::exists(DataSetSwap::stagingFolderOf(data)));

    const auto firm = rowsOf<TFirmSession>({"Id_firm", "Nazwa", "Uzytkownik", "Haslo", "Nip"}, true);
    ASSERT_EQ(firm.size(), 2);
    EXPECT_EQ(firm[1], (QVariantList{37, "Acme", "jan", "weryfikator", "123"}));

    // The template catalogue: 5 matched 9, 9 matched 14, 20 appended, three neutral rows appended.
    const auto templates =
        rowsOf<TZagrSession>({"Id_zagr", "Nazwa", "Id_gzagr", "Id_pzp", "Id_parent", "Skutki"}, 0, -1, true);
    ASSERT_EQ(templates.size(), 7);
    const int vibration = templates[3][0].toInt();
    EXPECT_EQ(templates[3][1], "Wibracje");
    EXPECT_EQ(templates[3][2].toInt(), -1);
    const int group = templates[4][0].toInt();
    for (int i = 4; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(templates[i][2].toInt(), 37);
        EXPECT_EQ(templates[i][4].toInt(), group);
    }
    // The exporter's rows 40, 41 and 42 named templates 5, 20 and 9, which are now 9, the appended
    // row and 14.
    EXPECT_EQ(templates[4][3].toInt(), 9);
    EXPECT_EQ(templates[5][3].toInt(), vibration);
    EXPECT_EQ(templates[6][3].toInt(), 14);
    EXPECT_EQ(templates[0][5].toInt(), 3) << "the unset Risk Score of Hałas is filled";
    EXPECT_EQ(templates[1][5].toInt(), 3) << "the set one of Pył stays";

    const auto hazards = rowsOf<TZagrSession>({"Id_zagr", "Id_gzagr", "Id_parent", "IdsPN"}, 37, -1, true);
    ASSERT_EQ(hazards.size(), 4);
    // Each id is translated exactly once. Applying 5 to 9 and then 9 to 14 over the same rows
    // would give 14 here.
    EXPECT_EQ(hazards[0][1].toInt(), 9);
    EXPECT_EQ(hazards[0][2].toInt(), group);
    EXPECT_EQ(hazards[1][1].toInt(), 14);
    EXPECT_EQ(hazards[2][1].toInt(), -1);
    EXPECT_EQ(hazards[2][2].toInt(), -1);
    EXPECT_EQ(hazards[3][1].toInt(), vibration);
    // Both halves of the packed value are translated separately: 7 matched local entry 3, while 8
    // found no match and keeps its number.
    const TIdsPN ids = TIdsPN::FromDouble(hazards[3][3].toDouble());
    EXPECT_EQ(ids.IdWsk1, 3);
    EXPECT_EQ(ids.IdWsk2, 8);
    EXPECT_EQ(rowsOf<TDzkorSession>({"Id_gzagr"}, 37, true), (QList<QVariantList>{{9}, {-1}}));
    EXPECT_EQ(rowsOf<TDorZagrSession>({"Id_dor"}, 37, true), (QList<QVariantList>{{12}}));

    const auto actions = rowsOf<TDorSession>({"Id_dor", "Opis", "Id_katDor"}, true);
    ASSERT_EQ(actions.size(), 2);
    const int breaks = actions[1][0].toInt();
    const auto categories = rowsOf<TDorKatSession>({"Id_katDor", "Nazwa"}, true);
    ASSERT_EQ(categories.size(), 2);
    // The second category had no counterpart and was appended, so the action that came with it has
    // to follow to its new id.
    EXPECT_EQ(actions[1][2].toInt(), categories[1][0].toInt());
    const auto links = rowsOf<TDorZagrSession>({"Id_dor", "Id_zagr"}, 0, true);
    // Link 7-5 becomes 12-9 and 8-41 points at the appended neutral row; 99-9 is gone for want of
    // an action.
    EXPECT_EQ(links, (QList<QVariantList>{{12, 9}, {breaks, templates[5][0].toInt()}}));
    EXPECT_EQ(rowsOf<TKatZagrZagrSession>({"Id_KatZagr", "Id_Zagr"}, true), (QList<QVariantList>{{2, 14}}));
    const auto documents = rowsOf<TZagrOpisSession>({"Id_ZagrOpis"}, true);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(rowsOf<TZagrOpisZagrSession>({"Id_ZagrOpis", "Id_Zagr"}, true),
              (QList<QVariantList>{{documents[0][0].toInt(), vibration}}));
    EXPECT_EQ(rowsOf<TPzpSession>({"Opis"}, 0, true), (QList<QVariantList>{{"Malowanie"}, {"Spawanie"}}));
    ASSERT_EQ(store->NdsList->Count, 1);
    EXPECT_EQ(store->NdsList->Get(0)->Id, 3);
}

namespace {

// Counts the syncs SQLite asks of the files it opens while installed as its default file system.
// Each file keeps its own methods (a journal's differ from its table's) but for the sync.
class CountedSyncs {
public:
    // Copies the default file system whole, so every call but the open goes straight to the real
    // functions, and the object size SQLite allocates per file stays right. Registering with 1
    // makes the copy the default for databases opened afterwards.
    CountedSyncs()
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.zName = "counted-syncs";
        s_vfs.xOpen = open;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    // The real file system becomes the default again. Files still open keep calling the replaced
    // sync, which goes on working through the static map.
    ~CountedSyncs()
    {
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    CountedSyncs(const CountedSyncs&) = delete;
    CountedSyncs& operator=(const CountedSyncs&) = delete;

    static inline int syncs = 0;

private:
    struct Counted {
        sqlite3_io_methods methods{};
        int (*realSync)(sqlite3_file*, int) = nullptr;
    };

    // The real open fills in the file's method table; it is given s_real, not the copy. The first
    // file with a given table makes a copy with the sync replaced, and later files with that table
    // share it.
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = s_real->xOpen(s_real, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods) {
            Counted& counted = s_counted[file->pMethods];
            if (!counted.realSync) {
                counted.methods = *file->pMethods;
                counted.realSync = counted.methods.xSync;
                counted.methods.xSync = sync;
            }
            file->pMethods = &counted.methods;
        }
        return rc;
    }
    static int sync(sqlite3_file* file, int flags)
    {
        ++syncs;
        // The file now carries the copied table, not the real one that is the key, so the entry is
        // found by the address of the copy.
        for (const auto& [real, counted] : s_counted)
            if (&counted.methods == file->pMethods)
                return counted.realSync(file, flags);
        return SQLITE_IOERR_FSYNC;
    }

    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    // By the real methods; the nodes stay put for files still open when the counting ends.
    static inline std::map<const sqlite3_io_methods*, Counted> s_counted;
};

} // namespace

// The staged set is made durable whole before the swap, so its tables' commits sync nothing.
TEST_F(CompanyExchange, AnImportSyncsItsStagedSetOnceInsteadOfEveryCommit)
{
    // Installed after the fixture's export, so only the import is counted.
    const CountedSyncs counted;
    CountedSyncs::syncs = 0;
    TImportFirma engine;
    ASSERT_EQ(importIt(engine), 0);
    ASSERT_EQ(engine.NewFirmId, 37);
    // The one sync of the staged set is not made through SQLite, so not even one may show up here.
    // The rows read afterwards prove that tables were written at all.
    EXPECT_EQ(CountedSyncs::syncs, 0);
    EXPECT_EQ(rowsOf<TZagrSession>({"Id_zagr"}, 37, -1, true).size(), 4);
}

TEST_F(CompanyExchange, StaleFilesOfTheNewIdGiveWayToTheCopies)
{
    // No company 37 exists yet, but files with its id lie about. Zagr_37 is replaced by the
    // imported table, Karta_37 has nothing to replace it and must go, and Karta_370 only begins
    // with the same digits and stays.
    writeBytes(store->DataDir + "/Zagr_37.db", "stary");
    writeBytes(store->DataDir + "/Karta_37.db", "stary");
    writeBytes(store->DataDir + "/Karta_370.db", "obcy");
    TImportFirma engine;
    ASSERT_EQ(importIt(engine), 0);
    ASSERT_EQ(engine.NewFirmId, 37);
    EXPECT_FALSE(QFileInfo::exists(store->DataDir + "/Karta_37.db"));
    EXPECT_TRUE(QFileInfo::exists(store->DataDir + "/Karta_370.db"));
    EXPECT_EQ(rowsOf<TZagrSession>({"Id_zagr"}, 37, -1, true).size(), 4);
}

TEST_F(CompanyExchange, AnImportIntoTheSameCataloguesAddsNoCatalogueRows)
{
    {
        TImportFirma first;
        ASSERT_EQ(importIt(first), 0);
    }
    // The first import brought in the missing catalogue rows, so the second one finds a match for
    // each. Neutral rows belong to a company and are added again: three more.
    const auto before = rowsOf<TZagrSession>({"Id_zagr"}, 0, -1, true).size();
    TImportFirma second;
    ASSERT_EQ(importIt(second), 0);
    EXPECT_EQ(second.NewFirmId, 38);
    EXPECT_EQ(rowsOf<TZagrSession>({"Id_zagr"}, 0, -1, true).size(), before + 3)
        << "only the new company's neutral rows";
    EXPECT_EQ(rowsOf<TDorSession>({"Id_dor"}, true).size(), 2u);
    EXPECT_TRUE(second.KatDorMap->Items.empty());
}

TEST_F(CompanyExchange, AnImportFailingInItsLastPhaseLeavesTheDataFolderByteForByte)
{
    // A member that is no table of ours: the import stops in its last phase.
    {
        TImExBase unpack;
        ASSERT_EQ(unpack.ReadInfo(exportFile), 0);
        // The name stays in the list and the count stays right, so the archive passes its check
        // and the damage shows only when the table is read.
        writeBytes(unpack.TempPath() + "Acme_ZagrOpisZagr.DB", "to nie jest tabela");
        QStringList files{unpack.TempPath() + "Acme.rsk"};
        for (const QString& member : unpack.MemberNames())
            files << unpack.TempPath() + member;
        writeNewZip(exportFile, files);
    }
    const auto before = folderBytes(store->DataDir);
    TImportFirma engine;
    EXPECT_EQ(importIt(engine), 0);
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_TRUE(sink.texts()[0].contains("Acme_ZagrOpisZagr.DB")) << sink.texts()[0].toStdString();
    EXPECT_EQ(folderBytes(store->DataDir), before);
    EXPECT_FALSE(QFileInfo::exists(DataSetSwap::stagingFolderOf(store->DataDir)));
}

// The swap removes the old set, so a staged file that cannot be made durable before it keeps
// the data as they were.
TEST_F(CompanyExchange, AStagedFileThatCannotBeSyncedLeavesTheDataFolderAsItWas)
{
    struct Planting : ImportProgress {
        QString planted;
        void SetPhase(int phase) override
        {
            if (phase != 13)
                return;
            planted = RiskStore->CurrentDir + "/Zniknal.db";
            // The link points at a file that does not exist: the folder lists it, but it cannot be
            // opened and hence not synced.
            QFile::link(RiskStore->CurrentDir + "/brak", planted);
        }
        void SetMax(double) override {}
        void SetPosition(double) override {}
    } progress;
    const auto before = folderBytes(store->DataDir);
    TImportFirma engine;
    engine.Progress = &progress;
    EXPECT_EQ(importIt(engine), 0);
    EXPECT_EQ(engine.NewFirmId, -1);
    // An empty path would mean the phase never came and the test proved nothing.
    ASSERT_FALSE(progress.planted.isEmpty());
    ASSERT_EQ(sink.texts().size(), 1);
    EXPECT_TRUE(sink.texts()[0].contains("Nie można zapisać na dysku " + progress.planted))
        << sink.texts()[0].toStdString();
    EXPECT_EQ(folderBytes(store->DataDir), before);
    // A call to exists would follow the dangling link and say no in any case, so the link itself
    // is asked for.
    EXPECT_FALSE(QFileInfo(store->DataDir + "/Zniknal.db").isSymLink());
}

TEST(ExportRefusal, ACompanyTableThatCannotBeReducedStopsTheExport)
{
    testing_support::TempProgramFolder folder;
    RecordingMessageSink sink;
    TRiskStore store(folder.path());
    QDir().mkpath(store.DataDir);
    addRow<TZagrSession>({{"Id_gzagr", 5}}, 3, -1, false);
    // The company table holds the rows of all companies, so it may not go out before the others'
    // rows are removed. Here it is no database, and the export has to give up rather than pack it
    // as it is.
    writeBytes(store.DataDir + "/Firma.db", "to nie jest tabela");
    TExportFirma engine;
    const int id = 3;
    const QString target = folder.file("wyjscie/Firma.zip");
    engine.Export(target, &id);
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(sink.boxes()[0].caption, "Błąd...");
    EXPECT_TRUE(sink.texts()[0].contains("tabeli przedsiębiorstw")) << sink.texts()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    // The copies made up to that point are cleared as well, while the engine is still alive.
    EXPECT_TRUE(QDir(engine.TempPath()).entryList(QDir::Files).isEmpty());
}

TEST(LimitValueMatch, SharesOneFieldAndDiffersInNone)
{
    auto nds = [](std::optional<QString> name, std::optional<QString> opis, std::optional<QString> unit) {
        TNds entry;
        entry.Nazwa = name;
        entry.Opis = opis;
        entry.Jednostka = unit;
        return entry;
    };
    // A match needs a field that is set on both sides and equal, and no field set on both sides
    // with different values. In the first case the name agrees and dB meets no unit; in the second
    // dB meets Pa, which outweighs the equal name.
    const struct {
        const char* label;
        TNds imported, local;
        bool match;
    } cases[] = {
        {"same name, unit missing here", nds("Hałas", {}, "dB"), nds("Hałas", {}, {}), true},
        {"same name, other unit", nds("Hałas", {}, "dB"), nds("Hałas", {}, "Pa"), false},
        {"nothing shared", nds("Hałas", {}, {}), nds({}, "opis", {}), false},
        {"all equal", nds("Pył", "całkowity", "mg"), nds("Pył", "całkowity", "mg"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ndsMatches(c.imported, c.local), c.match);
    }
}

TEST(CompanyFileNames, TakeTheNewIdAndTheTableDefinitionsSpelling)
{
    // The id is compared whole, so Zagr_1 is not taken for a table of company 12. Tables take the
    // spelling of their definition, as DzKor_12.DB becomes Dzkor_37.db, while Mop_12.MB keeps its
    // extension.
    const struct {
        const char* member;
        const char* expected;
    } cases[] = {{"Zagr_12.DB", "Zagr_37.db"},
                 {"DzKor_12.DB", "Dzkor_37.db"},
                 {"Zagr_0.DB", ""},
                 {"Firma.DB", ""},
                 {"NDS.txt", ""},
                 {"Zagr_1.DB", ""},
                 {"Mop_12.MB", "Mop_37.MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(importedCompanyFileName(c.member, 12, 37), QString(c.expected));
    }
}
