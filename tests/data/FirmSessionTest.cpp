/*
 * Tests the companies table and what hangs on a company: its files, its neutral hazards in the
 * catalogue, its method and the program password. Deleting a company has to find its row first,
 * then remove the files that carry its number and its catalogue rows, and nothing of another
 * company. The last test runs two stores on one folder to see how sessions behave once their
 * company is gone. Keys start at 1 in a fresh folder, and the file names written in the tests rely
 * on that.
 */
#include "DataFixture.h"

#include "data/FirmSession.h"
#include "data/MOPSession.h"
#include "data/Options.h"
#include "data/PasswordVerifier.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/system/Exception.h"

#include <QFile>

#include <functional>

namespace {

class Firms : public DataFixture {
protected:
    // After Post the cursor stays on the new row, so the key generated for it can be read straight
    // away.
    int addFirm(const QString& name)
    {
        TFirmSession firms(false);
        firms.Table->Append();
        firms.Table->FieldByName("Nazwa")->SetAsString(name);
        firms.Table->Post();
        return firms.Table->FieldByName("Id_firm")->AsInteger();
    }

    // The content is a single byte and no valid table, so what happens to such a file depends on
    // its name.
    void touch(const QString& name)
    {
        QFile file(dataFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
};

} // namespace

TEST_F(Firms, DeleteFirmRemovesExactlyTheCompanysFiles)
{
    const int id = addFirm("Pierwsza");
    ASSERT_EQ(id, 1);
    // The names cover the table extensions in both cases, a journal, and backups with or without a
    // number after .bak.
    const QStringList own = {"Zagr_1.db",      "Zagr_1.PX",       "Pracownik_1.MB",
                             "Asystent_1.dat", "mopPZPprof_1.db", "Dzkor_1.db-journal",
                             "Zagr_1.db.bak",  "Zagr_1.db.bak2",  "Pzp_1.db.BAK17"};
    // These come close to a match but differ in one detail, such as number 11 or 21, an unknown
    // extension, a prefix or extra letters after .bak. Matching on "_1" or on the start of the
    // name would delete some of them.
    const QStringList others = {"Zagr_11.db", "Zagr_21.db",      "Notatki_1.txt",  "Zagr_1",         "x_Zagr_1.db",
                                ".Zagr_1.db", "Zagr_1.db.kopia", "Asystent_1.txt", "Zagr_11.db.bak", "Zagr_1.db.bakx"};
    for (const QString& name : own + others)
        touch(name);
    TFirmSession firms(false);
    firms.DeleteFirm(id);
    for (const QString& name : own)
        EXPECT_FALSE(QFile::exists(dataFile(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(dataFile(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(dataFile("Firma.db")));
    EXPECT_EQ(firms.Table->RecordCount(), 0);
}

TEST_F(Firms, DeleteFirmNamesTheFilesItCouldNotDelete)
{
    const int id = addFirm("Zablokowana");
    touch("Zagr_1.db");
    touch("Pzp_1.db");
    // The flag makes the deletion of this one file fail while Pzp_1.db can still go: a failure
    // must not stop the rest, and the message names only what was left.
    if (!testing_support::setImmutable(dataFile("Zagr_1.db"), true))
        GTEST_SKIP() << "this file system has no immutable flag";
    TFirmSession firms(false);
    QString message;
    try {
        firms.DeleteFirm(id);
    } catch (const Exception& e) {
        message = e.Message();
    }
    // Cleared before the checks, since the file cannot be removed while the flag is set.
    testing_support::setImmutable(dataFile("Zagr_1.db"), false);
    EXPECT_EQ(message, "Błąd DeleteFirm: Nie można usunąć plików: Zagr_1.db");
    EXPECT_TRUE(QFile::exists(dataFile("Zagr_1.db")));
    EXPECT_FALSE(QFile::exists(dataFile("Pzp_1.db")));
}

TEST_F(Firms, DeleteFirmOfAMissingCompanyDeletesNoFile)
{
    addFirm("Jedyna");
    // A file with number 7 exists although no company has that key. It survives only if the row is
    // looked up before files are deleted.
    touch("Zagr_7.db");
    TFirmSession firms(false);
    try {
        firms.DeleteFirm(7);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Błąd DeleteFirm: Rekord nie został odnaleziony Id_firm = 7");
    }
    EXPECT_TRUE(QFile::exists(dataFile("Zagr_7.db")));
}

TEST_F(Firms, DeleteFirmRemovesTheCompanysNeutralHazardsFromTheCatalogue)
{
    const int id = addFirm("Z neutralnymi");
    {
        TZagrSession catalogue(0, -1, false);
        // Two neutral hazards belong to the company being deleted and one to the next company,
        // which must stay.
        for (int firm : {id, id, id + 1}) {
            TZagr neutral;
            neutral.Id_gzagr = firm;
            neutral.Id_pzp = 100;
            neutral.Id_mop = 3;
            neutral.Id_parent = 0;
            neutral.Nazwa = "Neutralne";
            catalogue.AddZagr(neutral);
        }
        TZagr templ;
        // A template with the same number in Id_gzagr. Its Id_mop of -1 tells it apart from a
        // neutral hazard, so a deletion by Id_gzagr alone would wrongly take it.
        templ.Id_gzagr = id;
        templ.Id_mop = -1;
        templ.Nazwa = "Wzorzec";
        catalogue.AddZagr(templ);
    }
    TFirmSession firms(false);
    firms.DeleteFirm(id);
    TZagrSession catalogue(0, -1, true);
    QList<int> companies;
    for (catalogue.Table->First(); !catalogue.Table->Eof(); catalogue.Table->Next())
        companies.append(catalogue.Table->FieldByName("Id_gzagr")->AsInteger());
    EXPECT_EQ(companies, (QList<int>{id + 1, id}));
}

TEST_F(Firms, SetBranzaStoresTheMethodAndIgnoresUnknownCompanies)
{
    const int id = addFirm("Metoda");
    TOptions options;
    options.SetMethod(1);
    TFirmSession firms(false);
    firms.SetBranza(id, options);
    options.SetMethod(0);
    // No company has this key, so the method 0 in options must not reach the existing row, which
    // still reads 1.
    firms.SetBranza(id + 5, options);
    firms.Table->First();
    EXPECT_EQ(firms.Table->FieldByName("Branza")->AsInteger(), 1);
    firms.SetBranza(id, options);
    firms.Table->First();
    EXPECT_EQ(firms.Table->FieldByName("Branza")->AsInteger(), 0);
    TFirmSession empty(false);
    empty.Table->First();
    // Removes the only company, so SetBranza meets an empty table. It must neither throw nor start
    // a new row.
    empty.Table->Delete();
    EXPECT_NO_THROW(empty.SetBranza(id, options));
    EXPECT_EQ(empty.Table->RecordCount(), 0);
    EXPECT_NE(empty.Table->State(), dsInsert);
}

TEST_F(Firms, PasswordIsStoredAsAVerifierInEveryCompany)
{
    addFirm("A");
    addFirm("B");
    TFirmSession firms(false);
    firms.WriteHaslo("Tajne hasło");
    for (firms.Table->First(); !firms.Table->Eof(); firms.Table->Next()) {
        const QString stored = firms.Table->FieldByName("Haslo")->AsString();
        EXPECT_NE(stored, "Tajne hasło");
        EXPECT_TRUE(PasswordVerifier::isVerifier(stored));
        EXPECT_TRUE(PasswordVerifier::matches("Tajne hasło", stored));
        EXPECT_FALSE(PasswordVerifier::matches("tajne hasło", stored));
    }
    // An empty password clears the column; no verifier is made from it.
    firms.WriteHaslo(QString());
    firms.Table->First();
    EXPECT_TRUE(firms.Table->FieldByName("Haslo")->AsString().isEmpty());
}

// Another copy of the program on the same folder deleted a company this one still works in:
// its tables are neither made again nor written, only read, and the user is told once.
TEST_F(Firms, TablesOfACompanyDeletedByAnotherCopyAreNeitherMadeNorWritten)
{
    const int gone = addFirm("Alfa");
    const int kept = addFirm("Beta");
    {
        TZagrSession hazards(gone, -1, false);
        ASSERT_TRUE(hazards.Opened);
    }
    {
        TMOPSession places(gone, false);
        ASSERT_TRUE(places.Opened);
    }
    {
        // Creating a second store makes it the current one, so the deletion below runs as another
        // copy of the program would. RiskStore is set back afterwards because this store ends with
        // the block.
        TRiskStore other(folder.path());
        TFirmSession firms(false);
        firms.DeleteFirm(gone);
    }
    RiskStore = store.get();
    // A table that the deletion could not remove stays readable.
    {
        // Opening for writing creates Zagr_2.db, a valid table to copy.
        TZagrSession hazards(kept, -1, false);
    }
    // QFile::copy does not overwrite, so its success also shows that the deletion had removed
    // Zagr_1.db.
    ASSERT_TRUE(QFile::copy(dataFile("Zagr_2.db"), dataFile("Zagr_1.db")));

    struct Case {
        const char* name;
        std::function<bool()> opened;
        const char* file;
        bool exists;
    };
    const Case cases[] = {
        {"places for writing", [&] { return TMOPSession(gone, false).Opened; }, "Mop_1.db", false},
        {"places for reading", [&] { return TMOPSession(gone, true).Opened; }, "Mop_1.db", false},
        {"a left table for writing", [&] { return TZagrSession(gone, -1, false).Opened; }, "Zagr_1.db", true},
    };
    // The missing table must not be created even by a session that writes, and the leftover one
    // must stay on disk though it is refused for writing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.opened());
        EXPECT_EQ(QFile::exists(dataFile(c.file)), c.exists);
    }
    EXPECT_TRUE(TZagrSession(gone, -1, true).Opened);
    // Four sessions were opened on the deleted company, yet only one message was shown.
    EXPECT_EQ(sink.texts(),
              QStringList({"Przedsiębiorstwo, w którym pracujesz, zostało usunięte z danych programu.\n"
                           "Zmiany w jego danych nie zostaną zapisane. Wybierz inne przedsiębiorstwo."}));
    // The refusal concerns the deleted company alone: the other one still gets its table created.
    EXPECT_TRUE(TMOPSession(kept, false).Opened);
    EXPECT_TRUE(QFile::exists(dataFile("Mop_2.db")));
}
