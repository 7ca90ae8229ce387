/*
 * Checks how hazard rows are stored, read, copied, updated and deleted, together with the action
 * links, corrective actions and description links that hang on them. Table number 0 is the
 * catalogue, which holds templates and the companies' neutral hazards; other numbers are company
 * tables. A neutral hazard keeps its company in Id_gzagr, its template in Id_pzp and its group in
 * Id_parent, and company rows with the same Id_parent are its inherited copies. Many tests prepare
 * rows through short-lived sessions, run one operation and then count rows through a freshly
 * opened table.
 */
#include "DataFixture.h"
#include "StoredRows.h"
#include "ThrownText.h"

#include "data/Dor.h"
#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"
#include "platform/system/Exception.h"

#include <QFileInfo>

#include <cstring>

namespace {

// Opens its own TTable, so the filter and cursor of a session under test do not affect the count.
// A missing table gives -1, which keeps it apart from an existing empty one, 0.
int rowCount(const QString& folder, const QString& name, const QString& filter = QString())
{
    TTable table;
    table.SetDirectory(folder);
    table.SetTableName(name);
    if (!table.Exists())
        return -1;
    table.Open();
    if (!filter.isEmpty()) {
        table.SetFilter(filter);
        table.SetFiltered(true);
    }
    return table.RecordCount();
}

} // namespace

// The add helpers open a session of their own and close it on return, so a test's later session
// starts from stored rows. AddZagr puts the new row's id into zagr.Id_zagr, and the helpers return
// that. A template passed to addCompanyHazard or addNeutral need not exist.
class ZagrSessionTest : public DataFixture {
protected:
    // A template of the catalogue with its name.
    int addTemplate(const QString& name, int parent = 0)
    {
        TZagrSession catalogue(0, -1, false);
        EXPECT_TRUE(catalogue.Opened);
        TZagr zagr;
        zagr.Id_gzagr = 0;
        zagr.Id_pzp = 0;
        zagr.Id_mop = -1;
        zagr.Id_parent = parent;
        zagr.Nazwa = name;
        zagr.Opis = "opis " + name;
        zagr.DaneRS = new TRiskScore();
        catalogue.AddZagr(zagr);
        return zagr.Id_zagr;
    }

    // A hazard of company firm at a pair, made from a template.
    int addCompanyHazard(int firm, int templateId, int pzp, int mop, int parent = 0)
    {
        TZagrSession company(firm, -1, false);
        EXPECT_TRUE(company.Opened);
        TZagr zagr;
        zagr.Id_gzagr = templateId;
        zagr.Id_pzp = pzp;
        zagr.Id_mop = mop;
        zagr.Id_parent = parent;
        zagr.DaneRS = new TRiskScore();
        company.AddZagr(zagr);
        return zagr.Id_zagr;
    }

    // A neutral hazard of company firm at a place, in the catalogue.
    int addNeutral(int firm, int templateId, int place, int group, const QString& name = "neutralne")
    {
        // The columns change meaning in the catalogue: Id_gzagr takes the company and Id_pzp the
        // template, whereas a company row keeps its template in Id_gzagr and its work in Id_pzp.
        TZagrSession catalogue(0, -1, false);
        TZagr zagr;
        zagr.Id_gzagr = firm;
        zagr.Id_pzp = templateId;
        zagr.Id_mop = place;
        zagr.Id_parent = group;
        zagr.Nazwa = name;
        catalogue.AddZagr(zagr);
        return zagr.Id_zagr;
    }

    // Stan tells the writer what to do with a record: 2 adds it as a new row, 3 rewrites an
    // existing one, and 0 leaves nothing to write.
    void addAction(int firm, int hazard, int gzagr = 0, int profile = 0)
    {
        TDzkorSession actions(firm, false);
        TDzkor record;
        record.Id_zagr = hazard;
        record.Id_gzagr = gzagr;
        record.Id_profil = profile;
        record.Stan = 2;
        TSetOfDzkor set;
        set.Add(&record);
        actions.WriteByZagr(&set);
    }

    // Firm 0 counts in the catalogue. The filter is an ordinary table filter such as "Id_mop = 8
    // and Id_gzagr = 4"; leaving it out counts the whole table.
    int hazards(int firm, const QString& filter = QString()) const
    {
        return rowCount(store->DataDir, "Zagr_" + QString::number(firm) + ".db", filter);
    }
    int links(int firm, const QString& filter = QString()) const
    {
        return rowCount(store->DataDir, "DorZagr_" + QString::number(firm) + ".db", filter);
    }
    int actions(int firm, const QString& filter = QString()) const
    {
        return rowCount(store->DataDir, "Dzkor_" + QString::number(firm) + ".db", filter);
    }
};

TEST_F(ZagrSessionTest, NewCompanyTableEndsWithTheAddedExtraFactor)
{
    // A read-only open must still create the missing table with its extra column, since nothing
    // else in the test makes it.
    TZagrSession session(5, -1, true);
    ASSERT_TRUE(session.Opened);
    const QStringList names = session.Table->FieldNames();
    EXPECT_EQ(names.last(), "CzynnikExtra");
    EXPECT_EQ(names.count("CzynnikExtra"), 1);
    // Company rows store no name; it is looked up from the template when a row is read.
    EXPECT_FALSE(names.contains("Nazwa"));
    EXPECT_TRUE(names.contains("USD"));
    EXPECT_TRUE(session.Table->ReadOnly());
    // The second open finds the column already there and must not append it again.
    TZagrSession again(5, -1, false);
    EXPECT_EQ(again.Table->FieldNames(), names);
}

TEST_F(ZagrSessionTest, OlderTableIsReadAndWrittenWithoutMissingGroups)
{
    {
        // A table built by hand with fewer columns than a new one. The block closes it before the
        // session opens the same file.
        TTable old;
        old.SetDirectory(store->DataDir);
        old.SetTableName("Zagr_2.db");
        old.FieldDefs = {{"Id_zagr", ftAutoInc, 0, true},     {"Id_gzagr", ftInteger, 0, false},
                         {"Id_pzp", ftInteger, 0, false},     {"Id_mop", ftInteger, 0, false},
                         {"Opis", ftMemo, 0, false},          {"Skutki_ludz", ftInteger, 0, false},
                         {"Skutki_mat", ftInteger, 0, false}, {"Skutki", ftInteger, 0, false},
                         {"Ekspozycja", ftFloat, 0, false},   {"Prawdop", ftFloat, 0, false}};
        old.CreateTable();
        old.Open();
        old.Append();
        old.FieldByName("Id_gzagr")->SetAsInteger(9);
        old.FieldByName("Skutki_ludz")->SetAsInteger(15);
        old.FieldByName("Ekspozycja")->SetAsFloat(6);
        old.FieldByName("Prawdop")->SetAsFloat(3);
        old.Post();
    }
    TZagrSession session(2, -1, false);
    ASSERT_TRUE(session.Opened);
    const QStringList names = session.Table->FieldNames();
    // Opening the table appends these six columns at its end, in this order.
    EXPECT_EQ(names.mid(names.size() - 6),
              (QStringList{"CzynnikExtra", "CzynnikExtra1", "CzynnikExtra2", "CzynnikExtraPN1", "CzynnikExtraPN2",
                           "CzynnikExtraPN3"}));
    session.Table->First();
    // The row existed before the columns did, so they must be filled with 0 and not left null.
    EXPECT_EQ(session.Table->FieldByName("CzynnikExtraPN2")->AsInteger(), 0);
    EXPECT_FALSE(session.Table->FieldByName("CzynnikExtra")->IsNull());

    TZagr zagr;
    session.Table->First();
    // With false the current row is read, so the cursor has to be placed first; with true, as
    // further down, the row is looked up by Id_zagr.
    session.QuickGetZagr(zagr, false);
    ASSERT_NE(zagr.DaneRS, nullptr);
    ASSERT_NE(zagr.DanePN, nullptr);
    // The risk value is the product of the three stored inputs: 15 * 6 * 3 = 270.
    EXPECT_EQ(zagr.DaneRS->WartoscRyzyka, 270.0);
    // The hand-made layout has no column for Ekspozycja1 or Id_parent, so both come back as
    // defaults, -1 and 0.
    EXPECT_EQ(zagr.DaneRS->Ekspozycja1, -1.0);
    EXPECT_EQ(zagr.Id_parent, 0);
    EXPECT_EQ(zagr.DanePN->Wynik, 1);

    zagr.DaneRS->Skutki_ludz = 40;
    zagr.DaneRS->Ekspozycja1 = 10;
    zagr.DanePN->Prawdop1PN = 2;
    session.UpdateZagr(zagr, true, false);
    TZagr again;
    again.Id_zagr = zagr.Id_zagr;
    session.QuickGetZagr(again, true);
    EXPECT_EQ(again.DaneRS->Skutki_ludz, 40);
    // The 10 set above had no column to go to. The write skips it without an error, and the next
    // read gives the default again.
    EXPECT_EQ(again.DaneRS->Ekspozycja1, -1.0);
}

TEST_F(ZagrSessionTest, ApostropheInAFileNameDoesNotBreakTheUpgrade)
{
    // The name holds an apostrophe, which would end a quoted literal early if the step adding
    // CzynnikExtra pasted it unescaped into a statement.
    const QString work = folder.makeFolder("import");
    TZagrSession session(work, "Zagr_o'brien.db", 3, -1, "ImpEx");
    ASSERT_TRUE(session.Opened);
    EXPECT_EQ(session.Table->FieldNames().last(), "CzynnikExtra");
    EXPECT_EQ(session.AliasName, "ImpEx_RiskScore6100");
    EXPECT_EQ(session.OpisZagrSession, nullptr);
    TZagr zagr;
    zagr.Id_gzagr = 1;
    zagr.Opis = "x'); DROP TABLE y; --";
    session.AddZagrPlain(zagr);
    // Reopening by the same name shows that the row reached that file and that the description
    // text was stored as plain data.
    TZagrSession again(work, "Zagr_o'brien.db", 3, -1, "ImpEx");
    ASSERT_TRUE(again.Opened);
    EXPECT_EQ(again.Table->RecordCount(), 1);
}

TEST_F(ZagrSessionTest, CompanyHazardIsNamedAfterItsTemplate)
{
    const int tpl = addTemplate("Hałas");
    const int own = addCompanyHazard(1, tpl, 3, 4);
    // No template 999 exists, so this row has nothing to take its name from.
    const int orphan = addCompanyHazard(1, 999, 3, 4);
    TZagrSession company(1, 0, true);
    TZagr zagr;
    zagr.Id_zagr = own;
    EXPECT_TRUE(company.QuickGetZagr(zagr, true));
    EXPECT_EQ(zagr.Nazwa, "Hałas");
    EXPECT_EQ(zagr.DanePN, nullptr);
    TZagr lost;
    lost.Id_zagr = orphan;
    // A missing template is not an error: the call returns false and the name becomes "?", but the
    // row's own fields are still filled.
    EXPECT_FALSE(company.QuickGetZagr(lost, true));
    EXPECT_EQ(lost.Nazwa, "?");
    EXPECT_EQ(lost.Id_gzagr, 999);
    TZagr missing;
    missing.Id_zagr = 77;
    EXPECT_EQ(thrownText([&] { company.GetZagr(missing, true, false, false); }),
              "Błąd GetZagr: Rekord nie został odnaleziony Id_zagr = 77");
    TZagr byTemplate;
    // With Id_zagr 0 the search goes by Id_gzagr instead. No row was made from template 55, so it
    // fails, and the message still quotes Id_zagr.
    byTemplate.Id_zagr = 0;
    byTemplate.Id_gzagr = 55;
    EXPECT_EQ(thrownText([&] { company.QuickGetZagr(byTemplate, true); }),
              "Błąd QuickGetZagr: Rekord nie został odnaleziony Id_zagr = 0");
}

TEST_F(ZagrSessionTest, OneSessionNamesEveryRowFromTheCatalogueAsItStandsNow)
{
    const int tpl = addTemplate("Hałas");
    const int first = addCompanyHazard(1, tpl, 3, 4);
    const int second = addCompanyHazard(1, tpl, 3, 5);
    TZagrSession company(1, 0, true);
    TZagr zagr;
    zagr.Id_zagr = first;
    ASSERT_TRUE(company.QuickGetZagr(zagr, true));
    EXPECT_EQ(zagr.Nazwa, "Hałas");
    {
        // The template is renamed while the company session stays open, so a name kept from the
        // first read would now be stale.
        TZagrSession catalogue(0, -1, false);
        ASSERT_TRUE(catalogue.Table->Locate("Id_zagr", tpl));
        catalogue.Table->Edit();
        catalogue.Table->FieldByName("Nazwa")->SetAsString("Hałas ciągły");
        catalogue.Table->Post();
    }
    // The first row was already read under the old name and the second was not; both must show the
    // new one.
    for (int id : {first, second}) {
        SCOPED_TRACE(id);
        TZagr again;
        again.Id_zagr = id;
        ASSERT_TRUE(company.QuickGetZagr(again, true));
        EXPECT_EQ(again.Nazwa, "Hałas ciągły");
    }
}

TEST_F(ZagrSessionTest, WritesKeepNamesAndCalculatorsToTheirTables)
{
    const int tpl = addTemplate("Pył");
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = tpl;
    // The company table has no column for this text, so reading the row back gives the template's
    // name instead.
    zagr.Nazwa = "nie zapisywać";
    zagr.DaneRS = new TRiskScore();
    zagr.DaneRS->N = 12;
    zagr.DaneRS->USD = 3.5;
    company.AddZagr(zagr);
    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    company.GetZagr(read, true, true, false);
    EXPECT_EQ(read.Nazwa, "Pył");
    EXPECT_EQ(read.DaneRS->N, 12);
    EXPECT_EQ(read.DaneRS->USD, 3.5);
    TZagrSession catalogue(0, -1, true);
    // The calculator inputs N and USD are kept in company tables; the catalogue has no N column at
    // all.
    EXPECT_EQ(catalogue.Table->FindField("N"), nullptr);
}

TEST_F(ZagrSessionTest, NormHeaderSurvivesTheTableBitForBitAndFindsItsLimitValue)
{
    auto* nds = new TNds();
    nds->Nazwa = "Hałas";
    store->NdsList->Add(nds);
    store->NdsList->Add(new TNds());
    store->NdsList->Add(new TNds()); // ids 1, 2, 3
    const int tpl = addTemplate("Hałas");
    TZagrSession company(1, 1, false);
    TZagr zagr;
    zagr.Id_gzagr = tpl;
    zagr.DanePN = new TPolskaNorma();
    // Ids count from 1 while NdsList->Get counts from 0, so id 3 must resolve to Get(2). Id 0
    // means no limit value and resolves to null.
    zagr.DanePN->IdsPN.IdWsk1 = 3;
    zagr.DanePN->IdsPN.IdWsk2 = 0;
    zagr.DanePN->IdsPN.FlagiMetody = 0x0012;
    zagr.DanePN->IdsPN.FlagiOdpowiedzi = 0x0203;
    zagr.DanePN->CzynnikExtraPN3 = 2;
    company.AddZagr(zagr);
    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    company.QuickGetZagr(read, true);
    ASSERT_NE(read.DanePN, nullptr);
    // Compares the header as 8 raw bytes, so a bit lost from either flag field shows up as well as
    // a wrong id.
    EXPECT_EQ(std::memcmp(&read.DanePN->IdsPN, &zagr.DanePN->IdsPN, 8), 0);
    EXPECT_EQ(read.DanePN->Wsk1, store->NdsList->Get(2));
    EXPECT_EQ(read.DanePN->Wsk2, nullptr);
    EXPECT_EQ(read.DanePN->CzynnikExtraPN3, 2);
    // A session opened with 1 as its second argument reads the DanePN side and leaves DaneRS null.
    // With 0 it is the reverse, and the older-table test gets both with -1.
    EXPECT_EQ(read.DaneRS, nullptr);
}

TEST_F(ZagrSessionTest, FullAddChecksTheLinkTableBeforeWritingTheHazard)
{
    // A folder under the table's name makes opening that table fail, which several tests here use
    // to provoke an access error.
    QDir().mkpath(dataFile("DorZagr_1.db")); // a folder where the table should be
    TZagrSession company(1, -1, false);
    ASSERT_TRUE(company.Opened);
    TZagr zagr;
    zagr.Id_gzagr = 4;
    // The 0 is skipped when links are written, but 5 is a real link, so the link table is needed.
    const int ids[] = {0, 5};
    zagr.SetListaDor(ids, 2);
    EXPECT_EQ(thrownText([&] { company.AddZagr(zagr); }), "Błąd AddZagr: Brak dostępu do bazy DorZagr");
    // The link table is checked before the insert, so a failure leaves no hazard without its
    // links, and the record keeps its id of -1.
    EXPECT_EQ(company.Table->RecordCount(), 0);
    EXPECT_EQ(zagr.Id_zagr, -1);
}

TEST_F(ZagrSessionTest, FullAddChecksTheCorrectiveActionTableBeforeWritingTheHazard)
{
    QDir().mkpath(dataFile("Dzkor_1.db"));
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = 4;
    TDzkor action;
    action.Stan = 2;
    // One record waiting to be written is enough to make the Dzkor table necessary.
    zagr.DzialaniaKor.Add(&action);
    EXPECT_EQ(thrownText([&] { company.AddZagr(zagr); }), "Błąd AddZagr: Brak dostępu do bazy Dzkor");
    EXPECT_EQ(company.Table->RecordCount(), 0);
    TZagr plain;
    plain.Id_gzagr = 4;
    company.AddZagr(plain); // nothing to write there: no table needed
    EXPECT_EQ(company.Table->RecordCount(), 1);
}

TEST_F(ZagrSessionTest, FullAddWritesLinksAndActions)
{
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = 4;
    // The 0 in the middle is dropped and the order of the rest kept: three ids give two links, 5
    // and 9.
    const int ids[] = {5, 0, 9};
    zagr.SetListaDor(ids, 3);
    TDzkor action;
    action.Stan = 2;
    action.OpisDzialania = "Osłony";
    zagr.DzialaniaKor.Add(&action);
    company.AddZagr(zagr);
    EXPECT_GT(zagr.Id_zagr, 0);
    EXPECT_EQ(links(1, "Id_zagr = " + QString::number(zagr.Id_zagr)), 2);
    EXPECT_EQ(actions(1, "Id_zagr = " + QString::number(zagr.Id_zagr)), 1);
    // Writing resets Stan to 0, so saving the same record again does not add the action a second
    // time.
    EXPECT_EQ(zagr.DzialaniaKor.Items[0].Stan, 0);
    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    // The flags after the record ask for lookup by id, for the corrective actions and for the
    // action links, in that order.
    company.GetZagr(read, true, true, true);
    ASSERT_EQ(read.LiczbaDor, 2);
    EXPECT_EQ(read.ListaDor[0], 5);
    EXPECT_EQ(read.ListaDor[1], 9);
    ASSERT_EQ(read.DzialaniaKor.Count, 1);
    EXPECT_EQ(read.DzialaniaKor.Items[0].Tekst, "Osłony");
}

TEST_F(ZagrSessionTest, ActionTextIsCutAfter124Characters)
{
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = 4;
    // The two lengths sit on either side of the limit. The action is local to the loop and gone
    // before AddZagr runs, so this relies on Add copying it.
    for (int length : {124, 125}) {
        TDzkor action;
        action.Stan = 2;
        action.OpisDzialania = QString(length, 'a');
        zagr.DzialaniaKor.Add(&action);
    }
    company.AddZagr(zagr);
    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    company.GetZagr(read, true, true, false);
    ASSERT_EQ(read.DzialaniaKor.Count, 2);
    EXPECT_EQ(read.DzialaniaKor.Items[0].Tekst, QString(124, 'a'));
    // 125 characters are cut to 124 and three dots follow, so the shown text is 127 long; 124
    // characters pass unchanged.
    EXPECT_EQ(read.DzialaniaKor.Items[1].Tekst, QString(124, 'a') + "...");
}

TEST_F(ZagrSessionTest, UpdateReplacesTheActionLinks)
{
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = 4;
    const int first[] = {1, 2};
    zagr.SetListaDor(first, 2);
    company.AddZagr(zagr);
    const int second[] = {5, 0, 9};
    zagr.SetListaDor(second, 3);
    // The stored links are replaced, not merged: 1 and 2 disappear, and 5 and 9 take their place.
    company.UpdateZagr(zagr, true, false);
    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    company.GetZagr(read, true, false, true);
    ASSERT_EQ(read.LiczbaDor, 2);
    EXPECT_EQ(read.ListaDor[0], 5);
    EXPECT_EQ(read.ListaDor[1], 9);
    // An empty list removes the remaining links. The count is then 0 and not -1, because the table
    // itself stays.
    zagr.SetListaDor(nullptr, 0);
    company.UpdateZagr(zagr, true, false);
    EXPECT_EQ(links(1), 0);
}

TEST_F(ZagrSessionTest, UpdateFailures)
{
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_zagr = 0;
    EXPECT_EQ(thrownText([&] { company.UpdateZagr(zagr, true, false); }),
              "Błąd update rekordu: Błędne parametry wejściowe");
    // Id 0 was refused as a bad parameter. 12 passes that check and fails at the lookup, so the
    // message changes.
    zagr.Id_zagr = 12;
    EXPECT_EQ(thrownText([&] { company.UpdateZagr(zagr, true, false); }),
              "Błąd UpdateZagr: Rekord nie został odnaleziony Id_zagr = 12");
    QDir().mkpath(dataFile("Zagr_8.db"));
    // The constructor does not throw when its table cannot be opened; it leaves Opened false, and
    // the later calls throw.
    TZagrSession broken(8, -1, false);
    EXPECT_FALSE(broken.Opened);
    EXPECT_EQ(thrownText([&] { broken.UpdateZagr(zagr, true, false); }),
              "Błąd UpdateZagr: Baza jest uszkodzona nie można wykonać operacji");
    EXPECT_EQ(thrownText([&] { broken.GetZagr(zagr, true, false, false); }),
              "Błąd GetZagr: Baza jest uszkodzona nie można wykonać operacji");
}

TEST_F(ZagrSessionTest, MethodPropagatesToEveryCompanyUnderRiskScoreOnly)
{
    {
        // Creates the company list with two rows, whose ids 1 and 2 name the company tables the
        // update has to visit.
        TDBSession firms(store->DataDir, QString());
        firms.Table->SetTableName("Firma.db");
        firms.CreateDB(11, 0);
        firms.Table->Open();
        for (int i = 0; i < 2; ++i) {
            firms.Table->Append();
            firms.Table->FieldByName("Nazwa")->SetAsString("Firma");
            firms.Table->Post();
        }
    }
    const int tpl = addTemplate("O'Brien \"cytat\"");
    addCompanyHazard(1, tpl, 1, 1);
    // This row comes from another template, so its method must stay as it is. That is why the
    // final count is 1 and not 2.
    addCompanyHazard(1, tpl + 100, 1, 1);
    TZagrSession catalogue(0, -1, false);
    TZagr zagr;
    zagr.Id_zagr = tpl;
    catalogue.QuickGetZagr(zagr, true);
    zagr.DaneRS->Metoda = 1;
    // While the selected method is 1, the update saves the template but leaves company tables
    // alone, even with the last argument true.
    store->Options->SetMethod(1);
    catalogue.UpdateZagr(zagr, true, true);
    EXPECT_EQ(hazards(1, "Metoda = 1"), 0);
    store->Options->SetMethod(0);
    catalogue.UpdateZagr(zagr, true, true);
    EXPECT_EQ(hazards(1, "Metoda = 1"), 1);
    EXPECT_EQ(hazards(2), 0); // created on the way
}

TEST_F(ZagrSessionTest, FetchZagrFilterTexts)
{
    TZagrSession company(1, -1, false);
    // The arguments are work, place and template. A zero leaves its condition out of the filter,
    // so here the place alone remains.
    company.FetchZagr(0, 12, 0);
    EXPECT_EQ(company.Table->Filter(), "Id_mop = 12");
    EXPECT_TRUE(company.Table->Filtered());
    company.FetchZagr(3, 12, 7);
    EXPECT_EQ(company.Table->Filter(), "Id_pzp = 3 and Id_mop = 12 and Id_gzagr = 7");
    // Leaving out the place is not accepted when a work and a template are given.
    EXPECT_EQ(thrownText([&] { company.FetchZagr(3, 0, 7); }), "Błąd FetchZagr: Błędne parametry wejściowe");
}

TEST_F(ZagrSessionTest, TemplateNamesOfTheCatalogueOnly)
{
    addTemplate("A");
    // Parent 0 and parent -1 both count as templates; the neutral row below has a positive group,
    // 3, and is listed separately.
    addTemplate("B", -1);
    addNeutral(1, 1, 4, 3);
    TZagrSession company(1, -1, true);
    int count = 5;
    // On a company table the call returns null and does not touch the count.
    EXPECT_EQ(company.GetAllZagrNames(count, true), nullptr);
    EXPECT_EQ(count, 5);
    TZagrSession catalogue(0, -1, true);
    TDor** names = catalogue.GetAllZagrNames(count, true);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(names[0]->Opis, "A");
    EXPECT_EQ(names[1]->Id_dor, -1);
    for (int i = 0; i < count; ++i)
        delete names[i];
    delete[] names;
    TDor** neutral = catalogue.GetAllZagrNames(count, false);
    ASSERT_EQ(count, 1);
    // For a neutral hazard Id_dor carries the place, 4, and neither the group nor the row's own
    // id, which are both 3.
    EXPECT_EQ(neutral[0]->Id_dor, 4);
    delete neutral[0];
    delete[] neutral;
}

TEST_F(ZagrSessionTest, IdListFilterText)
{
    EXPECT_EQ(TZagrSession::IdListFilter({4, 9, 12}), "Id_zagr = 4 or Id_zagr = 9 or Id_zagr = 12");
}

TEST_F(ZagrSessionTest, DeleteWithoutLocateDeletesTheCurrentRowWhenItsIdMatches)
{
    const int first = addCompanyHazard(1, 1, 1, 1);
    const int second = addCompanyHazard(1, 2, 1, 1);
    addActionLink(1, first, 5);
    addAction(1, first);
    TZagrSession company(1, -1, false);
    company.Table->First();
    // With false there is no lookup, only a comparison of the current row's id with the argument.
    // The cursor is on the first row, so asking for the second must throw and delete nothing.
    EXPECT_EQ(thrownText([&] { company.DeleteZagr(second, false); }),
              "Błąd DeleteZagr: Rekord nie został odnaleziony Id_zagr = " + QString::number(second));
    EXPECT_EQ(hazards(1), 2);
    company.Table->First();
    // Now the ids match. The row goes together with its action link and its corrective action.
    company.DeleteZagr(first, false);
    EXPECT_EQ(hazards(1), 1);
    EXPECT_EQ(hazards(1, "Id_zagr = " + QString::number(second)), 1);
    EXPECT_EQ(links(1), 0);
    EXPECT_EQ(actions(1), 0);
}

TEST_F(ZagrSessionTest, DeleteOfTheCurrentRowLeavesDescriptionLinks)
{
    const int tpl = addTemplate("A");
    {
        TZagrOpisZagrSession docs(false);
        docs.Table->Append();
        docs.Table->FieldByName("Id_Zagr")->SetAsInteger(tpl);
        docs.Table->FieldByName("Id_ZagrOpis")->SetAsInteger(1);
        docs.Table->Post();
    }
    addActionLink(0, tpl, 3);
    TZagrSession catalogue(0, -1, false);
    catalogue.Table->First();
    // Id 0 without a lookup deletes the current row, whatever its id is.
    catalogue.DeleteZagr(0, false);
    EXPECT_EQ(hazards(0), 0);
    EXPECT_EQ(links(0), 0);
    // This way of deleting removes the action links but leaves the description link in place,
    // unlike deleting a whole group.
    EXPECT_EQ(rowCount(store->DataDir, "ZagrOpisZagr.db"), 1);
}

TEST_F(ZagrSessionTest, DeletingAnInheritedCopyTakesTheWholeGroupOnBothSides)
{
    const int tpl = addTemplate("A");
    const int group = addNeutral(1, tpl, 4, 0);
    {
        TZagrSession catalogue(0, -1, false);
        TZagr head;
        head.Id_zagr = group;
        catalogue.QuickGetZagr(head, true);
        // The group number is the id of its first row, which is known only after the insert, so
        // the row is updated to point at itself.
        head.Id_parent = group;
        catalogue.UpdateZagr(head, true, false);
    }
    addNeutral(1, tpl, 5, group);
    addNeutral(2, tpl, 5, 99);
    const int copy1 = addCompanyHazard(1, tpl, 1, 4, group);
    addCompanyHazard(1, tpl, 2, 5, group);
    // Same template, work and place as the copy above, but with group 0 it is the company's own
    // hazard and must survive.
    const int own = addCompanyHazard(1, tpl, 2, 5, 0);
    addActionLink(1, copy1, 3);
    addAction(1, copy1);
    TZagrSession company(1, -1, false);
    // Deleting one copy by id removes both copies in the company table and both neutral rows of
    // the group in the catalogue.
    company.DeleteZagr(copy1, true);
    EXPECT_EQ(hazards(1), 1);
    EXPECT_EQ(hazards(1, "Id_zagr = " + QString::number(own)), 1);
    EXPECT_EQ(hazards(0, "Id_parent = " + QString::number(group)), 0);
    EXPECT_EQ(hazards(0), 3 - 1); // the template and company 2's neutral hazard stay
    EXPECT_EQ(links(1), 0);
    EXPECT_EQ(actions(1), 0);
    // The session is left filtered by the deleted group, so a caller that goes on using its table
    // has to replace the filter.
    EXPECT_EQ(company.Table->Filter(), "Id_parent = " + QString::number(group));
}

TEST_F(ZagrSessionTest, DeleteByMopOfOneCompanyInTheCatalogue)
{
    addTemplate("A");
    addNeutral(3, 1, 8, 10);
    addNeutral(4, 1, 8, 11);
    addNeutral(3, 1, 9, 12);
    TZagrSession catalogue(0, -1, false);
    // The second argument limits the deletion to one company, so company 4's row at the same place
    // stays.
    catalogue.DeleteByMOP(8, 3);
    EXPECT_EQ(hazards(0, "Id_mop = 8"), 1);
    EXPECT_EQ(hazards(0, "Id_mop = 8 and Id_gzagr = 4"), 1);
    TZagrSession again(0, -1, false);
    // Company 0 means no limit. The template and the row at place 9 are what remains.
    again.DeleteByMOP(8, 0);
    EXPECT_EQ(hazards(0, "Id_mop = 8"), 0);
    EXPECT_EQ(hazards(0), 2);
}

TEST_F(ZagrSessionTest, DeleteByPzpWithCascade)
{
    const int a = addCompanyHazard(1, 1, 6, 1);
    addCompanyHazard(1, 2, 6, 2);
    addCompanyHazard(1, 2, 7, 2);
    addActionLink(1, a, 3);
    addAction(1, a);
    TZagrSession company(1, -1, false);
    // Both hazards of work 6 go, and the link and action of the first go with them; the hazard of
    // work 7 stays.
    company.DeleteByPZP(6);
    EXPECT_EQ(hazards(1), 1);
    EXPECT_EQ(links(1), 0);
    EXPECT_EQ(actions(1), 0);
    TZagrSession none(1, -1, false);
    // A work without hazards is not an error, but the filter stays on the table afterwards.
    none.DeleteByPZP(42);
    EXPECT_EQ(none.Table->Filter(), "Id_pzp = 42");
    EXPECT_TRUE(none.Table->Filtered());
}

TEST_F(ZagrSessionTest, CopyZagrAppendsOrRewrites)
{
    const int tpl = addTemplate("A");
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = tpl;
    zagr.Id_pzp = 2;
    zagr.Id_mop = 3;
    zagr.DaneRS = new TRiskScore();
    // The pair has no hazard from this template yet, so a row is appended. The filter used for the
    // search is cleared before returning.
    const int first = company.CopyZagr(zagr);
    EXPECT_GT(first, 0);
    EXPECT_EQ(company.Table->Filter(), QString());
    TZagr beside(zagr);
    beside.Id_zagr = -1;
    // One own hazard is already there, and a record without an id is added beside it, not written
    // over it.
    const int second = company.CopyZagr(beside);
    EXPECT_NE(second, first);
    EXPECT_EQ(hazards(1), 2);
    TZagr third(zagr);
    third.Id_zagr = -1;
    EXPECT_EQ(company.CopyZagr(third), second); // two own hazards: nothing written
    EXPECT_EQ(hazards(1), 2);
}

TEST_F(ZagrSessionTest, CopyZagrOverAnotherGroupMovesTheCopyToTheNewGroup)
{
    const int tpl = addTemplate("A");
    addNeutral(1, tpl, 3, 40);
    addNeutral(1, tpl, 4, 40);
    // An inherited copy of group 40 at the same work and place that the new hazard is meant for.
    const int copy = addCompanyHazard(1, tpl, 2, 3, 40);
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = tpl;
    zagr.Id_pzp = 2;
    zagr.Id_mop = 3;
    zagr.Id_parent = 55;
    zagr.DaneRS = new TRiskScore();
    zagr.DaneRS->Skutki_ludz = 7;
    // The existing row is rewritten in place, so the returned id is the old copy's and no second
    // row appears.
    EXPECT_EQ(company.CopyZagr(zagr), copy);
    // Taking the copy out of group 40 dissolves that group in the catalogue, including its row at
    // place 4.
    EXPECT_EQ(hazards(0, "Id_parent = 40"), 0);
    EXPECT_EQ(hazards(1, "Id_parent = 55 and Skutki_ludz = 7"), 1);
}

TEST_F(ZagrSessionTest, NeutralHazardCarriesToItsGroupAndCopies)
{
    const int tpl = addTemplate("A");
    const int n1 = addNeutral(1, tpl, 3, 30);
    addNeutral(1, tpl, 4, 30);
    addCompanyHazard(1, tpl, 2, 3, 30);
    addCompanyHazard(1, tpl, 5, 4, 30);
    TZagrSession catalogue(0, -1, false);
    TZagr zagr;
    zagr.Id_zagr = n1;
    catalogue.QuickGetZagr(zagr, true);
    zagr.DaneRS->Skutki_ludz = 15;
    // One edited neutral hazard is carried to the other catalogue row of group 30 and to both
    // copies in company 1.
    catalogue.UpdateZagrForMOP(zagr, 1);
    EXPECT_EQ(hazards(0, "Skutki_ludz = 15"), 2);
    EXPECT_EQ(hazards(1, "Skutki_ludz = 15"), 2);
    // The copies receive the values but keep their own work and place; without that, two copies
    // could collapse onto the same pair.
    EXPECT_EQ(hazards(1, "Skutki_ludz = 15 and Id_mop = 4 and Id_pzp = 5"), 1);
}

TEST_F(ZagrSessionTest, NeutralHazardChangesNothingWhenTheCompanyTableFails)
{
    const int tpl = addTemplate("A");
    const int n1 = addNeutral(1, tpl, 3, 30);
    // Blocks company 1's table before the update starts.
    QDir().mkpath(dataFile("Zagr_1.db"));
    TZagrSession catalogue(0, -1, false);
    TZagr zagr;
    zagr.Id_zagr = n1;
    catalogue.QuickGetZagr(zagr, true);
    zagr.DaneRS->Skutki_ludz = 15;
    EXPECT_EQ(thrownText([&] { catalogue.UpdateZagrForMOP(zagr, 1); }),
              "Błąd UpdateZagrForMOP: Brak dostępu do bazy Zagr_1");
    // The company table must be opened before the catalogue is written. In the reverse order the
    // catalogue would hold 15 while the copies kept the old value.
    EXPECT_EQ(hazards(0, "Skutki_ludz = 15"), 0);
}

TEST_F(ZagrSessionTest, FullReadNamesPersonsAndProfiles)
{
    {
        // Creates the person and profile tables that the reader consults for names. The first row
        // in each gets id 1, which the action refers to.
        TDBSession people(store->DataDir, QString());
        people.Table->SetTableName("Pracownik_1.db");
        people.CreateDB(12, 1);
        people.Table->Open();
        people.Table->Append();
        people.Table->FieldByName("Imie")->SetAsString("Jan");
        people.Table->FieldByName("Nazwisko")->SetAsString("Kowalski");
        people.Table->Post();
        TDBSession profiles(store->DataDir, QString());
        profiles.Table->SetTableName("Prof_1.db");
        profiles.CreateDB(6, 1);
        profiles.Table->Open();
        profiles.Table->Append();
        profiles.Table->FieldByName("Nazwa")->SetAsString("Spawacz");
        profiles.Table->Post();
    }
    TZagrSession company(1, -1, false);
    TZagr zagr;
    zagr.Id_gzagr = 4;
    TDzkor action;
    action.Stan = 2;
    action.Id_osoba2 = 1;
    action.Id_profil = 1;
    zagr.DzialaniaKor.Add(&action);
    company.AddZagr(zagr);
    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    company.GetZagr(read, true, true, false);
    ASSERT_EQ(read.DzialaniaKor.Count, 1);
    EXPECT_EQ(read.DzialaniaKor.Items[0].Osoba2, "Jan Kowalski");
    // The action has no description of its own, so its text is the name of the profile.
    EXPECT_EQ(read.DzialaniaKor.Items[0].Tekst, "Spawacz");
}

TEST_F(ZagrSessionTest, MethodUpdateInTheCatalogueComparesTheNameAsAValue)
{
    // Pasted unescaped into a filter, this name would close its literal after O'Brien and add a
    // condition that is true for any row.
    addNeutral(7, 1, 1, 0, "O'Brien' or '1'='1");
    addNeutral(7, 1, 2, 0, "Inne");
    TZagrSession catalogue(0, -1, false);
    // Both rows have Id_gzagr 7, which this id is matched against, so the name alone decides which
    // one changes.
    TZagr templateRecord;
    templateRecord.Id_zagr = 7;
    catalogue.UpdateMetoda(templateRecord, "O'Brien' or '1'='1", 1);
    EXPECT_EQ(hazards(0, "Metoda = 1"), 1);
    EXPECT_EQ(hazards(0, "Metoda = 1 and Id_mop = 1"), 1);
    EXPECT_TRUE(catalogue.Table->Filtered());
    int count = 0;
    // The session is still filtered by the name at this point, so the call has to set its own
    // filter. Both rows have group 0 and are therefore listed.
    TDor** names = catalogue.GetAllZagrNames(count, true); // a later filter sees every row again
    EXPECT_EQ(count, 2);
    for (int i = 0; i < count; ++i)
        delete names[i];
    delete[] names;
}

TEST_F(ZagrSessionTest, ReadersWalkTheTableRowByRow)
{
    const int first = addCompanyHazard(1, 1, 1, 1);
    const int last = addCompanyHazard(1, 2, 1, 1);
    TZagrSession company(1, 0, true);
    TZagr zagr;
    zagr.Id_zagr = 0;
    zagr.Id_gzagr = 0;
    company.QuickGetZagr(zagr, true); // no ids: the first row
    EXPECT_EQ(zagr.Id_zagr, first);
    company.Table->Last();
    TZagr tail;
    tail.Id_zagr = 0;
    // Reads the current row without a lookup and then moves the cursor on, so reading the last row
    // ends at Eof. A caller can loop over the table this way.
    company.GetZagr(tail, false, false, false);
    EXPECT_EQ(tail.Id_zagr, last);
    EXPECT_TRUE(company.Table->Eof());
}

TEST_F(ZagrSessionTest, UnreadableAndUnwritableDescriptionAreReportedAndPassedOver)
{
    {
        // Built without the Opis column, so both writing and reading a description fail while the
        // other fields still work.
        TTable damaged; // a table whose description column is gone
        damaged.SetDirectory(store->DataDir);
        damaged.SetTableName("Zagr_4.db");
        damaged.FieldDefs = {
            {"Id_zagr", ftAutoInc, 0, true}, {"Id_gzagr", ftInteger, 0, false},    {"Id_pzp", ftInteger, 0, false},
            {"Id_mop", ftInteger, 0, false}, {"Skutki_ludz", ftInteger, 0, false}, {"Skutki_mat", ftInteger, 0, false},
            {"Skutki", ftInteger, 0, false}, {"Ekspozycja", ftFloat, 0, false},    {"Prawdop", ftFloat, 0, false}};
        damaged.CreateTable();
    }
    TZagrSession company(4, 0, false);
    ASSERT_TRUE(company.Opened);
    TZagr zagr;
    zagr.Id_gzagr = 1;
    zagr.Opis = "opis";
    company.AddZagr(zagr);
    // The failed description is reported in one message box, but the row itself is still added.
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(sink.boxes()[0].text, TDBSession::FieldWriteErrorText());
    EXPECT_EQ(company.Table->RecordCount(), 1);
    // The plain variant passes over the same failure without a message, so the box count stays at
    // 1.
    company.AddZagrPlain(zagr);
    EXPECT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(company.Table->RecordCount(), 2);

    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    EXPECT_FALSE(company.QuickGetZagr(read, true));
    // An unreadable description becomes "?", and the second box reports the read error.
    EXPECT_EQ(read.Opis, "?");
    ASSERT_EQ(sink.boxes().size(), 2);
    EXPECT_EQ(sink.boxes()[1].text, TDBSession::FieldReadErrorText());
    EXPECT_EQ(sink.boxes()[1].caption, "Informacja");
}

// Each row of the group keeps its own description links and corrective actions; only the
// edited row's are written.
TEST_F(ZagrSessionTest, NeutralGroupRowsKeepTheirOwnLinksAndActions)
{
    const int tpl = addTemplate("A");
    QList<int> rows;
    for (int place : {3, 4, 5})
        rows << addNeutral(1, tpl, place, 30);
    addCompanyHazard(1, tpl, 2, 3, 30);
    QList<int> documents;
    {
        // Gives each neutral row a description link of its own and remembers the link ids, so that
        // they can be read back one by one later.
        TZagrOpisZagrSession docs(false);
        for (int row : rows) {
            TZagrOpisZagr link;
            link.Id_Zagr = row;
            link.Id_ZagrOpis = 7;
            docs.WriteData(&link);
            documents << link.Id_ZagrOpisZagr;
        }
    }
    // Edits the middle row, so that there are unedited rows of the group both before and after it.
    const int edited = rows[1];
    addAction(0, edited);
    TZagrSession catalogue(0, -1, false);
    TZagr zagr;
    zagr.Id_zagr = edited;
    catalogue.GetZagr(zagr, true, true, false);
    ASSERT_NE(zagr.Opisy, nullptr);
    ASSERT_EQ(zagr.Opisy->Count, 1);
    ASSERT_EQ(zagr.DzialaniaKor.Count, 1);
    // 3 marks the stored action as changed, while the one added below carries 2 for a new row.
    zagr.DzialaniaKor.Items[0].Stan = 3;
    zagr.DzialaniaKor.Items[0].OpisDzialania = "zmienione";
    TDzkor added;
    added.Stan = 2;
    zagr.DzialaniaKor.Add(&added);
    catalogue.UpdateZagrForMOP(zagr, 1);

    TZagrOpisZagrSession docs(true);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        TZagrOpisZagr link;
        link.Id_ZagrOpisZagr = documents[i];
        docs.GetData(&link);
        // Had the update written the edited record's links for the whole group, the links would
        // now point at a different row.
        EXPECT_EQ(link.Id_Zagr, rows[i]);
    }
    const QString own = "Id_zagr = " + QString::number(edited);
    // One changed and one added action make two, and both belong to the edited row. The other
    // group rows and the company's copy receive none.
    EXPECT_EQ(actions(0), 2);
    EXPECT_EQ(actions(0, own), 2);
    EXPECT_EQ(actions(0, own + " and Opis1 = 'zmienione'"), 1);
    EXPECT_EQ(actions(1), 0);
}

TEST_F(ZagrSessionTest, NeutralHazardWithoutGroupRowsChangesNothing)
{
    const int tpl = addTemplate("A");
    const int n1 = addNeutral(1, tpl, 3, 30);
    addCompanyHazard(1, tpl, 2, 3, 31);
    TZagrSession catalogue(0, -1, false);
    TZagr zagr;
    zagr.Id_zagr = n1;
    catalogue.QuickGetZagr(zagr, true);
    // Moves the record to group 31 in memory only: the catalogue has no row of that group,
    // although the company has a copy in it.
    zagr.Id_parent = 31;
    zagr.DaneRS->Skutki_ludz = 15;
    // Without group rows in the catalogue the call returns quietly, and the company's copy of
    // group 31 is left alone too.
    catalogue.UpdateZagrForMOP(zagr, 1);
    EXPECT_EQ(hazards(0, "Skutki_ludz = 15"), 0);
    EXPECT_EQ(hazards(1, "Skutki_ludz = 15"), 0);
}

// The calculator inputs of a neutral hazard come from the company's inherited copy of its
// template and group, not from another group's copy or the pair's own hazard.
TEST_F(ZagrSessionTest, NeutralHazardTakesTheCalculatorInputsOfItsInheritedCopy)
{
    const int tpl = addTemplate("A");
    const auto addWithN = [&](int parent, int n) {
        TZagrSession company(1, -1, false);
        TZagr zagr;
        zagr.Id_gzagr = tpl;
        zagr.Id_pzp = 2;
        zagr.Id_mop = 3;
        zagr.Id_parent = parent;
        zagr.DaneRS = new TRiskScore();
        zagr.DaneRS->N = n;
        // USD is derived from N, so each copy can be recognised by either value: N = 3 goes with
        // 1.5.
        zagr.DaneRS->USD = n / 2.0;
        company.AddZagr(zagr);
    };
    // The wanted copy, group 30, is stored last, so taking the first row of the template would
    // return N = 1.
    addWithN(0, 1);
    addWithN(31, 2);
    addWithN(30, 3);
    TZagr neutral;
    // A neutral record holds its template in Id_pzp, while the company rows it is matched against
    // hold theirs in Id_gzagr.
    neutral.Id_pzp = tpl;
    neutral.Id_parent = 30;
    neutral.Opis = "bez zmian";
    TZagrSession company(1, -1, true);
    company.GetZagrForMOP(neutral);
    ASSERT_NE(neutral.DaneRS, nullptr);
    EXPECT_EQ(neutral.DaneRS->N, 3);
    EXPECT_EQ(neutral.DaneRS->USD, 1.5);
    // Only the inputs are filled in; the description set beforehand must survive.
    EXPECT_EQ(neutral.Opis, "bez zmian");
    TZagr other;
    other.Id_pzp = tpl;
    // No copy belongs to group 77, so DaneRS is not even created.
    other.Id_parent = 77;
    company.GetZagrForMOP(other);
    EXPECT_EQ(other.DaneRS, nullptr);
    TZagrSession catalogue(0, -1, true);
    catalogue.GetZagrForMOP(neutral); // the catalogue holds no inputs: nothing changes
    EXPECT_EQ(neutral.DaneRS->N, 3);
}

// Deleting a neutral hazard in the catalogue takes its whole group there, with description
// links, and every copy of the group in the company named by the group's first row.
TEST_F(ZagrSessionTest, DeletingANeutralHazardTakesItsGroupAndTheCompanysCopies)
{
    const int tpl = addTemplate("A");
    const int head = addNeutral(1, tpl, 3, 30);
    const int member = addNeutral(1, tpl, 4, 30);
    const int otherGroup = addNeutral(1, tpl, 5, 31);
    const int copy = addCompanyHazard(1, tpl, 2, 3, 30);
    addCompanyHazard(1, tpl, 2, 4, 30);
    const int kept = addCompanyHazard(1, tpl, 2, 5, 31);
    addCompanyHazard(2, tpl, 2, 3, 30); // another company's table is not the group's
    {
        TZagrOpisZagrSession docs(false);
        for (int row : {head, member, otherGroup}) {
            TZagrOpisZagr link;
            link.Id_Zagr = row;
            link.Id_ZagrOpis = 7;
            docs.WriteData(&link);
        }
    }
    addActionLink(0, member, 3);
    addAction(0, member);
    addActionLink(1, copy, 3);
    addAction(1, copy);
    TZagrSession catalogue(0, -1, false);
    // The deletion starts from the second row of the group, so the group has to be found through
    // Id_parent and not by the id passed in.
    catalogue.DeleteZagr(member, true);
    EXPECT_EQ(hazards(0, "Id_parent = 30"), 0);
    // Of the four catalogue rows, the template and the neutral hazard of group 31 remain.
    EXPECT_EQ(hazards(0), 2);
    EXPECT_EQ(hazards(1), 1);
    EXPECT_EQ(hazards(1, "Id_zagr = " + QString::number(kept)), 1);
    EXPECT_EQ(hazards(2), 1);
    // Three description links were written, one per neutral row; the one of group 31 is left.
    EXPECT_EQ(rowCount(store->DataDir, "ZagrOpisZagr.db"), 1);
    EXPECT_EQ(rowCount(store->DataDir, "ZagrOpisZagr.db", "Id_Zagr = " + QString::number(otherGroup)), 1);
    EXPECT_EQ(links(0), 0);
    EXPECT_EQ(actions(0), 0);
    EXPECT_EQ(links(1), 0);
    EXPECT_EQ(actions(1), 0);
}

// A bulk write of full hazards in the caller's transaction: the action links and corrective
// actions go with the hazards, kept on a commit and gone on a rollback.
TEST_F(ZagrSessionTest, FullAddsInTheCallersTransactionCommitOrRollBackWithIt)
{
    const int tpl = addTemplate("Hałas");
    // The rolled-back round runs first, so anything it left behind would already show in its own
    // counts.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        // The tables may not exist yet in the first round, and rowCount then gives -1, which would
        // spoil the sums below.
        const int hazardsBefore = std::max(0, hazards(1));
        const int linksBefore = std::max(0, links(1));
        const int actionsBefore = std::max(0, actions(1));
        {
            TZagrSession company(1, -1, false);
            ASSERT_TRUE(company.Opened);
            // Declared after the session, so it is destroyed first, while the table is still
            // there. Leaving the block without Commit rolls the work back.
            TableTransaction transaction(*company.Table);
            for (int i = 0; i < 3; ++i) {
                TZagr zagr;
                zagr.Id_gzagr = tpl;
                zagr.DaneRS = new TRiskScore();
                const int actionIds[] = {4, 7};
                zagr.SetListaDor(actionIds, 2);
                TDzkor action;
                action.OpisDzialania = QString::fromUtf8("Wymiana osłon");
                action.Stan = 2;
                zagr.DzialaniaKor.Add(&action);
                company.AddZagr(zagr);
                if (i == 1) {
                    // The action was already stored by AddZagr. Stan 0 keeps the update from
                    // writing it again, so there is still one action per hazard.
                    zagr.DzialaniaKor.Items[0].Stan = 0;
                    company.UpdateZagr(zagr, true, false); // the links are written again in the same transaction
                }
            }
            if (commit)
                transaction.Commit();
        }
        const int added = commit ? 3 : 0;
        EXPECT_EQ(hazards(1), hazardsBefore + added);
        // Each hazard has two links, and the repeated write of the second hazard replaces its
        // pair: three hazards give 6 links, not 8.
        EXPECT_EQ(links(1), linksBefore + 2 * added);
        EXPECT_EQ(actions(1), actionsBefore + added);
    }
}
