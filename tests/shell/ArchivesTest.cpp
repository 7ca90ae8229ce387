/*
 * Checks that restoring a data archive is all or nothing. Each case packs one valid table with one
 * unacceptable member and compares the data folder byte for byte before and after.
 */
#include "shell/Archives.h"
#include "tests/companies/ExchangeFixture.h"

#include "data/FirmSession.h"
#include "platform/zip/Zip.h"

using namespace exchange_testing;

// An archive holding a file the program never archives, or one no data folder can hold as its
// own, is refused before anything is restored.
TEST(DataArchiveRestore, OddMembersRestoreNothing)
{
    const struct {
        const char* label;
        QString member;
    } cases[] = {
        {"another kind", "skrypt.sh"},
        {"line break in the name", "Zagr_1\n.db"},
        {"dots and an extension", "..db"},
        {"letter-case twin", "FIRMA.DB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TempProgramFolder folder;
        TRiskStore store(folder.path());
        QDir().mkpath(store.DataDir);
        addRow<TFirmSession>({{"Id_firm", 1}, {"Nazwa", "Bieżąca"}}, false);
        const QString source = folder.makeFolder("zrodlo");
        // A copy of a real table goes along, so that the refusal can only be due to the odd
        // member.
        ASSERT_TRUE(QFile::copy(store.DataDir + "/Firma.db", source + "/Firma.db"));
        // The letter-case twin needs a file system that tells FIRMA.DB from Firma.db; elsewhere it
        // would overwrite the copy.
        writeBytes(source + "/" + c.member, "obce");
        const QString archive = folder.file("Archiwum/obce.zip");
        QDir().mkpath(folder.file("Archiwum"));
        writeNewZip(archive, {source + "/Firma.db", source + "/" + c.member});
        const auto before = folderBytes(store.DataDir);
        const QString reason = restoreDataArchive(archive, store.DataDir);
        EXPECT_TRUE(reason.startsWith("Nie udało się odtworzyć danych: ")) << reason.toStdString();
        // The message has to name the member that caused the refusal.
        EXPECT_TRUE(reason.contains(c.member)) << reason.toStdString();
        EXPECT_EQ(folderBytes(store.DataDir), before);
    }
}
