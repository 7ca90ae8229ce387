/*
 * Converts small old action and hazard catalogues and compares the staged tables, the id maps and
 * the error lines with what is expected. Each test fills the old folder first, then calls
 * convertCatalogues once per conversion and reads the results back. New ids follow the order of
 * the written rows, so links can be checked only through the new position of the row they name.
 * The last test needs no conversion and splits a limit line directly.
 */
#include "tests/converter/ConversionFixture.h"

#include "converter/StorePair.h"
#include "data/FirmSession.h"
#include "data/Nds.h"
#include "data/PolskaNorma.h"
#include "data/Zagr.h"

namespace {

class CatalogueConverters : public ConversionFixture {
protected:
    // Runs the catalogue steps as the flow does, reading the old folder only.
    void convertCatalogues()
    {
        // The locals go in reverse order: the firm session ends before the store pair, and the
        // folder guard is the last to be released.
        ReadOnlyFolderGuard readOnly(conversion->SourceDir);
        StorePair pair("RiskScore0", conversion->SourceDir);
        TFirmSession firms(true);
        conversion->ReadDorCatalogue(&firms);
        conversion->ReadHazardCatalogue(&firms);
        conversion->Zagr0Konwert();
    }

    // Old categories and actions, with ids given in the order of insertion. Ten categories are
    // needed because only from 10 on does the text order of ids ("1", "10", "2") differ from their
    // numeric order.
    void oldActions()
    {
        old->create("KatDor_0.db", 16, 0);
        for (const char* name : {"Kat 1", "Kat 2"})
            old->row("KatDor_0.db", {{"Nazwa", QString(name)}});
        for (int id = 3; id <= 10; ++id)
            old->row("KatDor_0.db", {{"Nazwa", QString("Kat %1").arg(id)}});
        old->create("Dor_0.db", 3, 0, {"Opis_2"});
        old->row("Dor_0.db", {{"Opis", QString("Zmiana organizacji")}, {"Id_katDor", 10}});
        old->row("Dor_0.db", {{"Opis", QString("Ochronniki słuchu")}, {"Id_katDor", 2}});
        // No category has id 77, so the converted action must carry 0.
        old->row("Dor_0.db", {{"Opis", QString("Bez kategorii")}, {"Id_katDor", 77}});
        old->create("Dor_1.db", 3, 1);
        // Equal to an action of Dor_0.db but for its case: the row is dropped, and its second
        // description is not carried over.
        old->row("Dor_1.db", {{"Opis", QString("OCHRONNIKI SŁUCHU")}, {"Opis_2", QString("x")}});
        old->row("Dor_1.db", {{"Opis", QString("Aspiracja")}, {"Opis_2", QString("drugi opis")}, {"Id_katDor", 1}});
    }
};

TEST_F(CatalogueConverters, ActionsFollowTheOrderOfTheirTextsAndOldCompaniesJoinByText)
{
    // 1100 lies below 1200, so the company's own Dor_1.db is read as well.
    oldCompanies({1100});
    oldActions();
    convertCatalogues();
    // Old ids 1, 10 and 2 come first in text order of the ids: they get 1, 2 and 3.
    EXPECT_EQ(written("KatDor_0.db", {"Id_katDor", "Nazwa"}).mid(0, 3),
              QStringList({"1|Kat 1", "2|Kat 10", "3|Kat 2"}));
    // Category links follow the renumbering: old 2 is now 3 for "Ochronniki słuchu", and old 10 is
    // now 2 for "Zmiana organizacji".
    EXPECT_EQ(written("Dor_0.db", {"Id_dor", "Opis", "Opis_2", "Id_katDor"}),
              QStringList({"1|Aspiracja|drugi opis|1", "2|Bez kategorii||0", "3|Ochronniki słuchu||3",
                           "4|Zmiana organizacji||2"}));
    EXPECT_EQ(errorLines(),
              QStringList({"Błąd: Pominięto działanie 'OCHRONNIKI SŁUCHU' z Dor_1.db, różni się od "
                           "'Ochronniki słuchu' tylko wielkością liter"}));
}

// Each company's own program number counts: a company table may mix editions.
TEST_F(CatalogueConverters, CompanyActionsAreReadOnlyForCompaniesBeforeProgram1200)
{
    // The flags tell whether the actions of company 1 ("Aspiracja") and company 2 ("Wentylacja")
    // are to appear. A version of -1 builds the company table without the Wersja column, which
    // counts as before 1200.
    const struct {
        QList<int> versions;
        bool first, second;
    } cases[] = {{{1200, 1200}, false, false}, {{-1, -1}, true, true}, {{1900, 1100}, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versions.front());
        // The cases share one temporary folder, so the conversion and store are released and both
        // data folders emptied before each; otherwise rows of the case before would remain.
        TearDown();
        QDir(folder.path() + "/old").removeRecursively();
        QDir(folder.path() + "/staging").removeRecursively();
        SetUp();
        oldCompanies(c.versions);
        oldActions();
        old->create("Dor_2.db", 3, 2);
        old->row("Dor_2.db", {{"Opis", QString("Wentylacja")}});
        convertCatalogues();
        const QStringList actions = written("Dor_0.db", {"Opis"});
        EXPECT_EQ(actions.contains("Aspiracja"), c.first);
        EXPECT_EQ(actions.contains("Wentylacja"), c.second);
    }
}

TEST_F(CatalogueConverters, HazardCatalogueMergesByNameKeepsNeutralRowsOutAndMapsOldIds)
{
    // At 1900 no company actions are read, so the actions come from Dor_0.db alone.
    oldCompanies({1900});
    oldActions();
    // The listed columns are left out of the table, as in an older layout.
    old->create("Zagr_0.db", 1, 0,
                {"IdsPN", "CzynnikExtraPN1", "CzynnikExtraPN2", "CzynnikExtraPN3", "CzynnikExtra1", "CzynnikExtra2",
                 "CzynnikExtra3"});
    const int hałas = old->row("Zagr_0.db", {{"Nazwa", QString("Hałas")}, {"Opis", QString("stary")}, {"Skutki", 3}});
    const int wariant = old->row("Zagr_0.db", {{"Nazwa", QString("HAŁAS")}});
    const int aceton = old->row("Zagr_0.db", {{"Nazwa", QString("Substancje chemiczne - ACETON")}, {"Skutki", 7}});
    // Shares its name with a template but has a group, a work and a place of its own. It must
    // neither merge into "Hałas" nor get an entry in the map.
    const int neutral =
        old->row("Zagr_0.db",
                 {{"Nazwa", QString("Hałas")}, {"Id_gzagr", 1}, {"Id_pzp", hałas}, {"Id_mop", 5}, {"Id_parent", 4}});
    old->create("DorZagr_0.db", 2, 0);
    old->row("DorZagr_0.db", {{"Id_zagr", hałas}, {"Id_dor", 2}}); // "Ochronniki słuchu"
    old->row("DorZagr_0.db", {{"Id_zagr", hałas}, {"Id_dor", 2}});
    old->row("DorZagr_0.db", {{"Id_zagr", hałas}, {"Id_dor", 99}}); // no such action
    // Dropped as a case variant of "Zmiana organizacji": it links nothing.
    const int variant = old->row("Dor_0.db", {{"Opis", QString("ZMIANA ORGANIZACJI")}});
    old->row("DorZagr_0.db", {{"Id_zagr", hałas}, {"Id_dor", variant}});
    // Taken after the last old row is added, so a difference later can only come from the
    // conversion.
    const auto before = folderSnapshot(conversion->SourceDir);

    convertCatalogues();

    EXPECT_EQ(folderSnapshot(conversion->SourceDir), before);
    const QStringList hazards = written("Zagr_0.db", {"Nazwa"});
    // Two old names and the 507 names of the built-in lines less the old Aceton.
    EXPECT_EQ(hazards.size(), 508);
    EXPECT_EQ(hazards.indexOf("Hałas"), hazards.lastIndexOf("Hałas"));
    EXPECT_FALSE(hazards.contains("HAŁAS"));
    EXPECT_EQ(hazards.count("Substancje chemiczne - Aceton"), 0);
    // Rows are read back in key order with ids from 1, so the index plus one is the new id.
    const int newHałas = hazards.indexOf("Hałas") + 1;
    const TIdMap& map = *conversion->CatalogueHazardMap;
    EXPECT_EQ(map.value(QString::number(hałas)), newHałas);
    // The dropped variant still maps to the row it joined, so old links to it keep their hazard.
    EXPECT_EQ(map.value(QString::number(wariant)), newHałas);
    EXPECT_EQ(map.value(QString::number(aceton)), hazards.indexOf("Substancje chemiczne - ACETON") + 1);
    EXPECT_FALSE(map.contains(QString::number(neutral)));
    EXPECT_FALSE(map.contains("-1"));
    // Two links to the same action give two rows; the unknown action adds none.
    const int hearing = written("Dor_0.db", {"Opis"}).indexOf("Ochronniki słuchu") + 1;
    EXPECT_EQ(written("DorZagr_0.db", {"Id_zagr", "Id_dor"}),
              QStringList({QString("%1|%2").arg(newHałas).arg(hearing), QString("%1|%2").arg(newHałas).arg(hearing)}));
    // The links to action 99 and to the dropped variant are passed over without a line of their
    // own.
    EXPECT_EQ(
        errorLines(),
        QStringList({"Błąd: Pominięto działanie 'ZMIANA ORGANIZACJI' z Dor_0.db, różni się od 'Zmiana organizacji' "
                     "tylko wielkością liter",
                     "Błąd: Zagrożenie wzorcowe 'HAŁAS' połączono z 'Hałas', nazwy różnią się tylko wielkością "
                     "liter"}));
}

TEST_F(CatalogueConverters, BuiltInLinesLinkOneLimitRecordPerKindAndUnit)
{
    // No old catalogue tables are created here, so the hazards and limits come from the built-in
    // lines.
    oldCompanies({6000});
    convertCatalogues();
    const TSetNds& limits = *store->NdsList;
    QStringList keys;
    for (int i = 0; i < limits.Count; ++i)
        keys << TKonwersja::NdsKey(*limits.Items[i]);
    keys.sort();
    // The 509 lines share seven limit records; the values themselves stay with each hazard.
    EXPECT_EQ(keys,
              QStringList({";NDN40;dB;", ";NDNmax;dB;", ";NDS;mg/m^3;", ";NDS;włókien/m^3;", ";NDSCh;mg/m^3;",
                           ";NDSP;mg/m^3;", ";WBGT;°C;"}));
    // Finds a record's id by its key, as ids depend on the order of creation. 0 means not found,
    // but the keys asked for below are in the list just checked.
    const auto idOf = [&](const QString& key) {
        for (int i = 0; i < limits.Count; ++i)
            if (TKonwersja::NdsKey(*limits.Items[i]) == key)
                return limits.Items[i]->Id;
        return 0;
    };
    struct Case {
        QString name;
        QString first, second;
        double max1, max2;
        quint16 methods, flags;
    };
    // Aceton has two limits, 600,00 and 1.800, read as 600 and 1800. A hazard with one limit has 0
    // as its second id and value, and its answer flags lack the bit 0x80 that the cases with two
    // limits have.
    const Case cases[] = {
        {"Substancje chemiczne - Aceton", ";NDS;mg/m^3;", ";NDSCh;mg/m^3;", 600.0, 1800.0, 0x0092, 0x00C0},
        {"Substancje chemiczne - Cyjanowodór", ";NDSP;mg/m^3;", QString(), 5.0, 0.0, 0x0092, 0x0040},
        {"Mikroklimat gorący, spoczynek, osoba niezaaklimatyzowana", ";WBGT;°C;", QString(), 32.0, 0.0, 0x0092, 0x0040},
        {"Hałas o częstotliwości środkowej pasm tercjowych (kHz): 10 / 12,5 / 16", ";NDN40;dB;", ";NDNmax;dB;", 80.0,
         100.0, 0x0092, 0x00C0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const TZagr* zagr = conversion->HazardCatalogue->find(c.name);
        // Must stop the test on failure, since the pointer is dereferenced next.
        ASSERT_NE(zagr, nullptr);
        const TPolskaNorma& pn = *zagr->DanePN;
        EXPECT_EQ(pn.pIdsPN->IdWsk1, idOf(c.first));
        EXPECT_EQ(pn.pIdsPN->IdWsk2, c.second.isEmpty() ? 0 : idOf(c.second));
        EXPECT_DOUBLE_EQ(pn.NDS_Max1PN, c.max1);
        EXPECT_DOUBLE_EQ(pn.NDS_Max2PN, c.max2);
        EXPECT_DOUBLE_EQ(pn.Skutki3PN, c.max1);
        EXPECT_EQ(pn.pIdsPN->FlagiMetody, c.methods);
        EXPECT_EQ(pn.pIdsPN->FlagiOdpowiedzi, c.flags);
        EXPECT_EQ(zagr->Id_parent, 0);
    }
}

TEST_F(CatalogueConverters, SplitNdsFillsOnlyThePresentParts)
{
    TNds first, second;
    // Fields one to three fill the first limit and four to six the second. The seventh is beyond
    // both and is ignored.
    TKonwersja::SplitNds("NDS;mg/m^3;0,50;;;;ignored", first, second);
    EXPECT_EQ(first.Nazwa, "NDS");
    EXPECT_EQ(first.Jednostka, "mg/m^3");
    EXPECT_EQ(first.Opis, "0,50");
    EXPECT_FALSE(second.Nazwa || second.Jednostka || second.Opis);
}

} // namespace
