/*
 * Runs SQL text through TQuery on table files in a temporary folder and checks how table names are
 * found, which spellings are accepted, how text sorts and what errors say. The query helper only
 * prepares a statement: selects are then started with Open, changing statements with ExecSQL. Some
 * tests keep a TTable on the same file or open it again, to see that both views agree.
 */
#include "tests/platform/db/TableTestSupport.h"

#include "platform/system/Exception.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

class QueryTest : public ::testing::Test, public TableFolder {
protected:
    // The directory is where table names in the text are looked up. The query is returned
    // unopened, so a test can expect the failure of Open itself.
    std::unique_ptr<TQuery> query(const QString& text)
    {
        auto q = std::make_unique<TQuery>();
        q->SetDirectory(folder.path());
        q->SQL << text;
        return q;
    }

    // Starts at First, so it can be called again on the same query, and leaves the query at its
    // end; call First before reading a field afterwards.
    static QStringList column(TQuery& q, const QString& name)
    {
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(name)->AsString();
        return out;
    }
};

TEST_F(QueryTest, JoinsTablesNamedBareWithAliases)
{
    auto dor = create("Dor_5.db", {{"Id_dor", ftAutoInc, 0, true}, {"Opis", ftMemo, 0, false}});
    for (const char* opis : {"pierwsze", "drugie", "trzecie"}) {
        dor->Append();
        dor->FieldByName("Opis")->SetAsString(opis);
        dor->Post();
    }
    auto links =
        create("DorZagr_5.db",
               {{"Id_dorzagr", ftAutoInc, 0, true}, {"Id_zagr", ftInteger, 0, false}, {"Id_dor", ftInteger, 0, false}});
    for (auto [zagr, d] : {std::pair{7, 3}, {2, 1}, {7, 2}}) {
        links->Append();
        links->FieldByName("Id_zagr")->SetAsInteger(zagr);
        links->FieldByName("Id_dor")->SetAsInteger(d);
        links->Post();
    }
    // The names differ in case from the files and lack the extension. The links sort as 2, 7, 7,
    // and the two sevens keep their insertion order, documents 3 and 2, which gives "trzecie"
    // before "drugie".
    auto q = query("select * from dor_5 Dor1, dorZagr_5 Dor2 where Dor1.id_dor = Dor2.id_dor order by id_zagr");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(column(*q, "Id_zagr"), (QStringList{"2", "7", "7"}));
    EXPECT_EQ(column(*q, "opis"), (QStringList{"pierwsze", "trzecie", "drugie"}));
}

TEST_F(QueryTest, NamesWithExtensionAndQuotedNamesResolveIgnoringCase)
{
    auto firma = create("Firma.db");
    add(*firma, "A", 1);
    // Covers a bare name with extension, single quotes, the table name itself as a qualifier, and
    // double quotes with an alias.
    for (const char* text : {"Select * from Firma.DB", "select Nazwa from 'firma.db'", "select Firma.Nazwa from FIRMA",
                             "select f.Nazwa from \"Firma.db\" f"}) {
        SCOPED_TRACE(text);
        auto q = query(text);
        q->Open();
        EXPECT_EQ(column(*q, "Nazwa"), QStringList{"A"});
    }
}

TEST_F(QueryTest, NumberRunIntoKeywordIsAccepted)
{
    auto prof = create("PzpProf_5.db",
                       {{"Id_pzpprofil", ftAutoInc, 0, true},
                        {"Id_profil", ftInteger, 0, false},
                        {"Id_pzp", ftInteger, 0, false},
                        {"Udz_pzp", ftFloat, 0, false}});
    auto pzp = create("Pzp_5.db", {{"Id_pzp", ftAutoInc, 0, true}, {"Opis", ftMemo, 0, false}});
    for (const char* opis : {"spawanie", "cięcie"}) {
        pzp->Append();
        pzp->FieldByName("Opis")->SetAsString(QString::fromUtf8(opis));
        pzp->Post();
    }
    for (auto [work, share] : {std::pair{1, 0.25}, {2, 0.75}}) {
        prof->Append();
        prof->FieldByName("Id_profil")->SetAsInteger(3);
        prof->FieldByName("Id_pzp")->SetAsInteger(work);
        prof->FieldByName("Udz_pzp")->SetAsFloat(share);
        prof->Post();
    }
    // "3order" has no blank between number and keyword. SQLite rejects a number that runs into
    // letters, so the text has to be split before it gets there; the closing semicolon must be
    // accepted too.
    auto q =
        query("select Pzp.Opis, PzpProf.Udz_pzp , PzpProf.Id_pzpprofil from PzpProf_5 as PzpProf ,Pzp_5 as Pzp where "
              "PzpProf.Id_pzp = Pzp.Id_pzp and PzpProf.Id_profil = 3order by PzpProf.Udz_pzp DESC;");
    q->Open();
    EXPECT_EQ(column(*q, "Opis"), (QStringList{QString::fromUtf8("cięcie"), "spawanie"}));
    // The walk above ended past the last row, so the cursor goes back before a value is read. The
    // first row has the larger share, 0.75.
    q->First();
    EXPECT_EQ(q->FieldByName("Udz_pzp")->AsFloat(), 0.75);
}

TEST_F(QueryTest, TextIsOrderedInPolishCollation)
{
    auto mop = create("Mop_5.db");
    // Sorted by bytes, "cyna" would follow "Zenon" and the names starting with accented letters
    // would all come last. Polish order puts each accented letter right after its plain one and
    // does not separate capitals from small letters.
    for (const char* name : {"Żaba", "Zenon", "Łukasz", "Lena", "ćma", "Ania", "Ąbc", "cyna"})
        add(*mop, QString::fromUtf8(name), 1);
    auto q = query("select Nazwa from Mop_5 order by Nazwa");
    q->Open();
    EXPECT_EQ(column(*q, "Nazwa").join(' '), QString::fromUtf8("Ania Ąbc cyna ćma Lena Łukasz Zenon Żaba"));
    // Every row has Id_mop 1, so the second key decides, and the limit must apply after the Polish
    // ordering: "Żaba", then "Zenon".
    auto desc = query("select Nazwa, Id_mop from Mop_5 order by Id_mop, Nazwa desc limit 2");
    desc->Open();
    EXPECT_EQ(column(*desc, "Nazwa").join(' '), QString::fromUtf8("Żaba Zenon"));
}

TEST_F(QueryTest, AlterAddAndUpdateSetUpgradeATable)
{
    auto zagr = create("Zagr_5.db");
    add(*zagr, "a", 1);
    add(*zagr, "b", 2);
    // The table is closed while its structure changes and opened again below, where it must show
    // the new column.
    zagr->Close();
    auto alter = query("ALTER TABLE 'Zagr_5.db' ADD CzynnikExtra INT ");
    alter->ExecSQL();
    auto update = query("update 'Zagr_5.db' SET CzynnikExtra = 0");
    update->ExecSQL();
    EXPECT_EQ(update->RowsAffected(), 2);
    zagr->Open();
    TField* added = zagr->FindField("CzynnikExtra");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->DataType(), ftInteger);
    EXPECT_EQ(zagr->FieldNames().last(), "CzynnikExtra");
    // ALTER leaves the new column null in existing rows, so a value here proves that the update
    // reached them.
    EXPECT_FALSE(added->IsNull());
    zagr->Edit();
    added->SetAsInteger(2);
    zagr->Post();
    EXPECT_EQ(zagr->FieldByName("CzynnikExtra")->AsInteger(), 2);
}

TEST_F(QueryTest, UpdateIsSeenByAnOpenTable)
{
    auto zagr = create("Zagr_5.db");
    add(*zagr, "a", 1);
    zagr->First();
    EXPECT_EQ(zagr->FieldByName("Id_mop")->AsInteger(), 1);
    // zagr stays open throughout; the following First must bring the new value without the table
    // being reopened.
    query("update Zagr_5 set Id_mop = 4")->ExecSQL();
    zagr->First();
    EXPECT_EQ(zagr->FieldByName("Id_mop")->AsInteger(), 4);
}

TEST_F(QueryTest, FloatBitsSurviveAQuery)
{
    auto zagr = create("Zagr_5.db");
    // All exponent bits are set and the fraction is not zero, so this is a NaN. SQLite turns a NaN
    // bound as a number into NULL, so storing it plainly would lose the pattern. The bits are
    // compared as integers because a NaN never equals itself.
    const quint64 bits = 0xfff0000500060007ull;
    double packed;
    std::memcpy(&packed, &bits, 8);
    zagr->Append();
    zagr->FieldByName("Waga")->SetAsFloat(packed);
    zagr->Post();
    auto q = query("select zagr.Waga from Zagr_5 zagr");
    q->Open();
    const double read = q->FieldByName("Waga")->AsFloat();
    quint64 readBits;
    std::memcpy(&readBits, &read, 8);
    EXPECT_EQ(readBits, bits);
}

TEST_F(QueryTest, MissingTableIsNamed)
{
    auto q = query("select * from Zagr_99");
    try {
        q->Open();
        FAIL();
    } catch (const Exception& e) {
        // The message has to name the table, so that the user learns which one is missing; after
        // the failure the query counts as closed.
        EXPECT_TRUE(e.Message().contains("Zagr_99"));
    }
    EXPECT_FALSE(q->Active());
}

TEST_F(QueryTest, ForeignTableFileIsNamedInPolish)
{
    writeForeign("Zagr_5.db");
    auto q = query("select * from Zagr_5");
    try {
        q->Open();
        FAIL();
    } catch (const Exception& e) {
        // The whole message is compared, which fixes the full path as part of it.
        EXPECT_EQ(e.Message(),
                  "Nie można otworzyć tabeli " + folder.file("Zagr_5.db") + ": plik nie jest tabelą bazy danych");
    }
}

TEST_F(QueryTest, EmptyResultIsAtItsEnd)
{
    create("Zagr_5.db")->Close();
    auto q = query("select * from Zagr_5 where Id_mop = 1");
    q->Open();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecordCount(), 0);
    // A result without rows still knows its columns, so callers can look up fields before testing
    // Eof.
    EXPECT_NE(q->FindField("Nazwa"), nullptr);
}

TEST_F(QueryTest, StatementsLeaveNoJournalBehind)
{
    create("Zagr_5.db")->Close();
    query("ALTER TABLE 'Zagr_5.db' ADD CzynnikExtra INT ")->ExecSQL();
    query("update 'Zagr_5.db' SET CzynnikExtra = 0")->ExecSQL();
    // Hidden files are listed too, so a leftover whose name begins with a dot would also fail the
    // comparison.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zagr_5.db"});
}

TEST_F(QueryTest, TableNamesCannotLeaveTheFolder)
{
    create("Zagr_5.db")->Close();
    const QString sub = folder.makeFolder("inny");
    // The absolute form names the table created above, so its refusal cannot be put down to a
    // missing file.
    for (const QString& text : {QString("select * from '../%1/Zagr_5.db'").arg(QFileInfo(folder.path()).fileName()),
                                QString("select * from '%1/Zagr_5.db'").arg(folder.path())}) {
        SCOPED_TRACE(text.toStdString());
        auto q = std::make_unique<TQuery>();
        q->SetDirectory(sub);
        q->SQL << text;
        EXPECT_THROW(q->Open(), Exception);
    }
}
