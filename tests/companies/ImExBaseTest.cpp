/*
 * Checks the lower half of the company exchange: the 5528-byte record an archive carries, the
 * limits on its texts, the names allowed for its members, and the engine that unpacks and checks
 * an archive. The first tests call plain functions. The fixture tests build a zip from a packed
 * record and small dummy members, hand it to a TImExBase and judge the returned code, ErrorText
 * and the captured message boxes. The store has to exist before an engine is made, because the
 * engine's private folder lies under the store's program folder.
 */
#include "companies/ImExBase.h"
#include "tests/companies/ExchangeFixture.h"

#include "data/CompanyFiles.h"
#include "platform/system/TextFile.h"
#include "platform/zip/Zip.h"

#include <QtEndian>

#include <cstdlib>
#include <cstring>

using namespace exchange_testing;

TEST(ImExInfoRecord, PacksEveryFieldAtItsOffset)
{
    TImExInfo info;
    info.Nazwa = "Zakład Łódź";
    info.Id_firm = 12;
    info.ProgramNumber = 6100;
    info.Count = 2;
    info.Data = 45000.5;
    info.Opis = "Opis żółć";
    info.Pliki = "Zakład Łódź_Zagr_12.DB\r\nZakład Łódź_Firma.DB\r\n";
    const QByteArray record = packImExInfo(info);
    // The size is the sum of the layout: 128 bytes of name, three 4-byte integers at 128, 132 and
    // 136, 4 bytes of padding, an 8-byte double at 144, 255 bytes of description at 152 and 5121
    // bytes of file list at 407, so 407 + 5121 = 5528.
    ASSERT_EQ(record.size(), 5528);
    const QByteArray name = toWindows1250(info.Nazwa);
    EXPECT_EQ(record.left(name.size()), name);
    EXPECT_EQ(record.at(name.size()), '\0');
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 128), 12);
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 132), 6100);
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 136), 2);
    EXPECT_EQ(record.mid(140, 4), QByteArray(4, '\0'));
    const quint64 bits = qFromLittleEndian<quint64>(record.constData() + 144);
    double date = 0;
    std::memcpy(&date, &bits, sizeof date);
    EXPECT_EQ(date, 45000.5);
    EXPECT_EQ(record.mid(152, toWindows1250(info.Opis).size()), toWindows1250(info.Opis));
    EXPECT_EQ(record.mid(407, toWindows1250(info.Pliki).size()), toWindows1250(info.Pliki));
    // The unused tail is zero to the last byte, so nothing else from memory ends up in the
    // archive.
    EXPECT_EQ(record.mid(407 + toWindows1250(info.Pliki).size()),
              QByteArray(5121 - toWindows1250(info.Pliki).size(), '\0'));

    const TImExInfo back = unpackImExInfo(record);
    EXPECT_EQ(back.Nazwa, info.Nazwa);
    EXPECT_EQ(back.Opis, info.Opis);
    EXPECT_EQ(back.Pliki, info.Pliki);
    EXPECT_EQ(back.Data, info.Data);
}

TEST(ImExInfoRecord, ReadsEachFieldOnlyToItsEndAndAShortRecordAsFarAsItGoes)
{
    // No text here has a terminator, so a reader that looks for the zero byte alone would run on
    // into the next field; each text has to stop at its full width.
    QByteArray record(5528, 'A');
    qToLittleEndian<qint32>(7, record.data() + 128);
    const TImExInfo unterminated = unpackImExInfo(record);
    EXPECT_EQ(unterminated.Nazwa.size(), 128);
    EXPECT_EQ(unterminated.Opis.size(), 255);
    EXPECT_EQ(unterminated.Pliki.size(), 5121);
    EXPECT_EQ(unterminated.Id_firm, 7);

    // Five and 125 bytes put the 0x0c at offset 130, the third byte of Id_firm, and end the record
    // at 131. An integer cut off like this reads as 0, not as the 786432 its present bytes would
    // give.
    const TImExInfo shortRecord =
        unpackImExInfo(QByteArray("Acme\0", 5) + QByteArray(125, '\0') + QByteArray("\x0c", 1));
    EXPECT_EQ(shortRecord.Nazwa, "Acme");
    EXPECT_EQ(shortRecord.Id_firm, 0);
    EXPECT_EQ(shortRecord.Count, 0);
}

TEST(ImExInfoRecord, RefusesTextsThatDoNotFitTheirFields)
{
    // Each limit leaves one byte for the terminator: 127 of 128, 254 of 255 and 5120 of 5121
    // characters fit, one more is refused. Characters that Windows-1250 lacks and a blank base
    // name are refused as well.
    const struct {
        QString base, opis, pliki;
        bool accepted;
    } cases[] = {
        {"Acme", "opis", "Acme_Firma.DB\r\n", true},
        {QString(127, 'a'), QString(254, 'b'), QString(5120, 'c'), true},
        {QString(128, 'a'), "", "", false},
        {"Acme", QString(255, 'b'), "", false},
        {"Acme", "", QString(5121, 'c'), false},
        {"Firma 😀", "", "", false},
        {"Acme", "日本", "", false},
        {"   ", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.base.left(20) + " / " + c.opis.left(20)).toStdString());
        const QString message = checkImExTexts(c.base, c.opis, c.pliki);
        EXPECT_EQ(message.isEmpty(), c.accepted) << message.toStdString();
    }
}

TEST(ImExMembers, AcceptsOnlyTheBasePrefixAndACandidateOfTheRecordsCompany)
{
    // The prefix is compared without regard to case, and what follows it must be one of the names
    // known for company 12, its own tables or the shared ones. Another company's id, a path
    // separator or an extra extension therefore fails.
    const struct {
        const char* member;
        bool accepted;
    } cases[] = {
        {"Acme_Zagr_12.DB", true},      {"acme_zagr_12.db", true},
        {"Acme_DzKor_12.PX", true},     {"Acme_NDS.txt", true},
        {"Acme_Firma.DB", true},        {"Acme_Zagr_0.DB", true},
        {"Acme_Zagr_13.DB", false},     {"Acme_../Firma.DB", false},
        {"Acme_sub/Zagr_12.DB", false}, {"Inna_Zagr_12.DB", false},
        {"Acme_Zagr_12.DB.exe", false}, {"/etc/passwd", false},
        {"Acme_Sugest.db", false},      {"Acme_", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(isExchangeMember(QString::fromUtf8(c.member), "Acme", 12), c.accepted);
    }
    EXPECT_EQ(companyTableFiles(12).size(), 71);
    EXPECT_EQ(exchangeBaseName("/x/Acme.zip"), "Acme");
    EXPECT_EQ(withZipSuffix("/x/Acme.rsk"), "/x/Acme.rsk.zip");
    EXPECT_EQ(withZipSuffix("/x/Acme.ZIP"), "/x/Acme.ZIP");
}

class ImExCheck : public ::testing::Test {
protected:
    void SetUp() override { store = std::make_unique<TRiskStore>(folder.path()); }
    void TearDown() override { store.reset(); }

    // An archive with the record and the named members (each a few bytes).
    QString archive(const TImExInfo& info, const QStringList& members, const QString& name = "Acme.zip")
    {
        const QString work = folder.makeFolder("budowa");
        // The record is stored under the archive's own base name, because the engine looks it up
        // by that name.
        QStringList files{work + "/" + exchangeBaseName(name) + ".rsk"};
        writeBytes(files[0], packImExInfo(info));
        for (const QString& member : members) {
            files << work + "/" + member;
            writeBytes(files.last(), "x");
        }
        // A new folder for each archive lets several files named Acme.zip exist side by side, as
        // in the table of refusals, which builds them all before checking the first.
        const QString sub = "wymiana/" + QString::number(++made);
        const QString path = folder.file(sub + "/" + name);
        QDir().mkpath(folder.file(sub));
        writeNewZip(path, files);
        QDir(work).removeRecursively();
        return path;
    }

    static TImExInfo record(int count, int id = 12, int program = 6100)
    {
        TImExInfo info;
        info.Nazwa = "Acme";
        info.Id_firm = id;
        info.ProgramNumber = program;
        info.Count = count;
        info.Pliki = "Acme_Zagr_12.DB\r\nAcme_Firma.DB\r\n";
        return info;
    }

    testing_support::TempProgramFolder folder;
    RecordingMessageSink sink;
    std::unique_ptr<TRiskStore> store;
    int made = 0;
};

TEST_F(ImExCheck, GivesEachRefusalItsCode)
{
    const QStringList both{"Acme_Zagr_12.DB", "Acme_Firma.DB"};
    QString notZip = folder.file("wymiana/Zly.zip");
    writeBytes(notZip, "to nie jest archiwum");
    // Half the file lacks the zip directory, which stands at the end, so the archive cannot even
    // be listed.
    QString truncated = archive(record(2), both, "Urwany.zip");
    {
        QFile file(truncated);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(file.size() / 2);
    }
    // The archive need not hold the bad name: the list in the record is judged by itself, and
    // gives code 3 with a text other than that for a missing member.
    TImExInfo unsafe = record(2);
    unsafe.Pliki = "Acme_../Firma.DB\r\nAcme_Firma.DB\r\n";
    const struct {
        const char* label;
        QString file;
        int code;
        const char* text;
    } cases[] = {
        {"good", archive(record(2), both), 0, ""},
        {"missing file", folder.file("wymiana/Brak.zip"), 1, "Brak pliku importowanego."},
        {"not a zip", notZip, 2, "Błąd przy rozpakowywaniu pliku danych importowanych."},
        {"truncated", truncated, 2, "Błąd przy rozpakowywaniu pliku danych importowanych."},
        {"member missing", archive(record(2), {"Acme_Firma.DB"}), 3, "Brak plików:"},
        {"unsafe member", archive(unsafe, {"Acme_Firma.DB"}), 3, "Niedozwolone nazwy plików"},
        {"wrong count", archive(record(3), both), 4, "Błąd sumy kontrolnej pliku"},
        {"no program number", archive(record(2, 12, 0), both), 5, "Błąd odczytu pliku."},
        {"company id 0", archive(record(2, 0), both), 5, "Błąd odczytu pliku."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sink.clear();
        TImExBase engine;
        EXPECT_EQ(engine.CheckImportFile(c.file), c.code);
        EXPECT_TRUE(engine.ErrorText.contains(QString::fromUtf8(c.text))) << engine.ErrorText.toStdString();
        if (c.code >= 2) {
            ASSERT_EQ(sink.boxes().size(), 1);
            EXPECT_EQ(sink.boxes()[0].caption, "Błąd...");
        }
    }
}

// A record whose base name leads out of the private folder is refused, though a table lies at
// the spot it leads to.
TEST_F(ImExCheck, ABaseNameReachingOutsideIsRefused)
{
    // From the private folder under ImportTmp, two steps up lead to the program folder and one
    // step up to ImportTmp. Both targets exist, so a code 3 here comes from the name and not from
    // an absent file.
    writeBytes(folder.file("outside/Evil_Firma.DB"), "obca tabela");
    writeBytes(folder.file("ImportTmp/Evil_Firma.DB"), "obca tabela");
    const char* bases[] = {"../../outside/Evil", "..\\..\\outside\\Evil", "../Evil", "sub/Evil", "C:Evil", "Evil\x01"};
    for (const char* base : bases) {
        SCOPED_TRACE(base);
        sink.clear();
        TImExInfo info = record(1);
        info.Nazwa = QString::fromUtf8(base);
        info.Pliki = info.Nazwa + "_Firma.DB\r\n";
        const QString file = archive(info, {});
        TImExBase engine;
        EXPECT_EQ(engine.CheckImportFile(file), 3);
        EXPECT_TRUE(engine.ErrorText.contains("Niedozwolona nazwa w pliku importowanym"))
            << engine.ErrorText.toStdString();
    }
}

TEST_F(ImExCheck, AnArchiveIsUnpackedOnceAndOnlyWithinTheBound)
{
    const QStringList both{"Acme_Zagr_12.DB", "Acme_Firma.DB"};
    const QString file = archive(record(2), both);
    TImExBase engine;
    ASSERT_EQ(engine.CheckImportFile(file), 0);
    // The marker would be lost if the folder were emptied for a second unpacking.
    writeBytes(engine.TempPath() + "znacznik", "");
    EXPECT_EQ(engine.CheckImportFile(file), 0);
    EXPECT_EQ(engine.ReadInfo(file), 0);
    EXPECT_TRUE(QFileInfo::exists(engine.TempPath() + "znacznik")) << "unpacked again";

    const QString work = folder.makeFolder("duzy");
    writeBytes(work + "/Acme.rsk", packImExInfo(record(2)));
    writeBytes(work + "/Acme_Zagr_12.DB", "x");
    // 3 << 19 is 1572864 bytes, half as much again as the limit of 1 << 20 set below, while the
    // other members stay tiny.
    writeBytes(work + "/Acme_Firma.DB", QByteArray(3 << 19, '\0'));
    writeNewZip(file, {work + "/Acme.rsk", work + "/Acme_Zagr_12.DB", work + "/Acme_Firma.DB"});
    sink.clear();
    engine.UnpackLimit = 1 << 20;
    EXPECT_EQ(engine.CheckImportFile(file), 2);
    EXPECT_TRUE(engine.ErrorText.startsWith("Błąd przy rozpakowywaniu pliku danych importowanych.\r\n'" + file + "'"))
        << engine.ErrorText.toStdString();
    EXPECT_TRUE(engine.ErrorText.contains("ponad 1 MB")) << engine.ErrorText.toStdString();
    EXPECT_EQ(sink.boxes().size(), 1);
    // The marker and whatever was unpacked before the limit was hit are gone too.
    EXPECT_TRUE(QDir(engine.TempPath()).isEmpty());
}

TEST_F(ImExCheck, AnArchiveWithoutItsRecordReportsTheMissingInfoFile)
{
    const QString path = archive(record(2), {"Acme_Zagr_12.DB", "Acme_Firma.DB"});
    const QString renamed = QFileInfo(path).absolutePath() + "/Inna.zip";
    // The engine now expects Inna.rsk, while the archive still holds Acme.rsk.
    ASSERT_TRUE(QFile::rename(path, renamed));
    TImExBase engine;
    EXPECT_EQ(engine.CheckImportFile(renamed), 5);
    EXPECT_TRUE(engine.ErrorText.startsWith("Brak pliku informacyjnego.\r\n'")) << engine.ErrorText.toStdString();
    EXPECT_TRUE(engine.ErrorText.endsWith("'.\r\nBłąd odczytu pliku.\r\n")) << engine.ErrorText.toStdString();
}

TEST_F(ImExCheck, EveryEngineWorksInItsOwnFolderRemovedWithIt)
{
    QString first;
    {
        TImExBase a;
        TImExBase b;
        first = a.TempPath();
        EXPECT_NE(a.TempPath(), b.TempPath());
        EXPECT_TRUE(first.startsWith(store->ProgramDir + "/ImportTmp/"));
        EXPECT_TRUE(QFileInfo(first).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(first));
}

// A killed export or import leaves its folder with unreduced copies: the next engine (and the
// program's start) removes it, but never the folder of an engine still at work.
TEST_F(ImExCheck, FoldersOfKilledExchangesAreRemovedButNotThoseAtWork)
{
    // With the fast style the child is a plain fork that shares this test's store and folder, so
    // what it leaves behind lies where the parent looks for it.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QDir shared(store->ProgramDir + "/ImportTmp");
    // _Exit runs no destructors, which leaves the folder in place as a kill would.
    EXPECT_EXIT(
        {
            TImExBase killed;
            writeBytes(killed.TempPath() + "Acme_Firma.DB", "obie firmy");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    writeBytes(shared.filePath("wymiana-stary/Acme_Firma.DB"), "obie firmy");
    ASSERT_EQ(shared.entryList({"wymiana-*"}, QDir::Dirs).size(), 2);
    // Making an engine does the sweep: both stale folders are gone before the explicit call below.
    TImExBase working;
    // TempPath ends in a slash, and without cutting it off fileName would be empty.
    const QString own = QFileInfo(working.TempPath().chopped(1)).fileName();
    const QStringList left{own, own + ".lock"};
    EXPECT_EQ(shared.entryList({"wymiana-*"}, QDir::AllEntries | QDir::Hidden | QDir::System), left);
    removeStaleExchangeFolders(store->ProgramDir);
    EXPECT_EQ(shared.entryList({"wymiana-*"}, QDir::AllEntries | QDir::Hidden | QDir::System), left);
}
