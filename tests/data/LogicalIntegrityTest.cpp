/*
 * Runs the logical integrity check on a small company database whose rows partly refer to things
 * that do not exist, then looks at which rows remain and what the report says. The tests add their
 * faulty rows in an inner block, so that the writing sessions are closed before the check starts,
 * and read the outcome through new sessions. Rows are known by the ids they get in order of
 * adding, so the order of the addRow calls matters.
 */
#include "tests/data/MaintenanceRows.h"
#include "tests/data/ReportFixture.h"

#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/FirmSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/ZagrSession.h"

#include "platform/system/Exception.h"
#include "platform/system/TextFile.h"

#include <QFile>
#include <QLocale>

namespace {

class LogicalIntegrityTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Fixes the default locale, so that numbers formatted through it do not depend on the
        // settings of the machine.
        QLocale::setDefault(QLocale::c());
    }

    // Company 1 with one work, the two seeded root places, one profile; two templates in the
    // catalogue and one neutral group (head 3) that company 1 placed on place 1.
    void makeCompany()
    {
        TFirmSession firms(false);
        addRow(firms, {{"Nazwa", QString("Firma")}});
        TZagrSession catalogue(0, -1, false);
        // A template has -1 in the three reference columns and 0 as its parent, which sets it
        // apart from the group row added after the two templates.
        addRow(catalogue,
               {{"Nazwa", QString("Hałas")}, {"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", -1}, {"Id_parent", 0}});
        addRow(catalogue,
               {{"Nazwa", QString("Pył")}, {"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", -1}, {"Id_parent", 0}});
        // In a group row the columns change their meaning: Id_gzagr is the company, Id_pzp the
        // template and Id_mop the place. Id_parent 3 is the row's own id, as the third row added,
        // which makes it the head of its group.
        addRow(catalogue, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 3}});
        TPzpSession works(1, false);
        addRow(works, {{"Opis", QString("Spawanie")}});
        TMOPSession places(1, false);
        TProfSession profiles(1, false);
        addRow(profiles, {{"Nazwa", QString("Spawacz")}});
        TDorSession actions(false);
        addRow(actions, {{"Opis", QString("Ochronniki słuchu")}});
    }

    // Returns the raw Windows-1250 bytes, so a text searched for here must be plain ASCII or be
    // encoded first.
    QByteArray report() const { return readAll(folder.file("raportL.txt")); }
};

TEST_F(LogicalIntegrityTest, ReportMatchesTheGoldenFile)
{
    makeCompany();
    {
        TZagrSession hazards(1, -1, false);
        // Only the first hazard is valid. The second names template 99, which is not in the
        // catalogue, and the third has a real template but a work 77 and a place 88 that do not
        // exist.
        addRow(hazards, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 0}});
        addRow(hazards, {{"Id_gzagr", 99}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 0}});
        addRow(hazards, {{"Id_gzagr", 2}, {"Id_pzp", 77}, {"Id_mop", 88}, {"Id_parent", 0}});
        // The second link has a valid action but points to hazard 2, which the same run deletes.
        // Hazards therefore have to be checked before their links, or this one would be left
        // behind. The third link fails on its own, through action 9.
        TDorZagrSession links(1, false);
        addRow(links, {{"Id_dor", 1}, {"Id_zagr", 1}});
        addRow(links, {{"Id_dor", 1}, {"Id_zagr", 2}});
        addRow(links, {{"Id_dor", 9}, {"Id_zagr", 1}});
        TPzpProfSession profileLinks(1, false);
        addRow(profileLinks, {{"Id_profil", 1}, {"Id_pzp", 1}, {"Udz_pzp", 0.333333}});
        // Neither profile 5 nor work 6 exists. The second place link below repeats the same pair,
        // so it has to go as well.
        addRow(profileLinks, {{"Id_profil", 5}, {"Id_pzp", 6}, {"Udz_pzp", 0.5}});
        TMOPPzpProfSession placeLinks(1, false);
        addRow(placeLinks,
               {{"Id_pzpprofil", 1}, {"Id_profil", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Udz_pzp", 0.333333}});
        addRow(placeLinks, {{"Id_pzpprofil", 2}, {"Id_profil", 5}, {"Id_pzp", 6}, {"Id_mop", 1}, {"Udz_pzp", 0.5}});
    }
    store->CheckLogicalIntegrity();
    EXPECT_EQ(readAll(folder.file("raportL.txt")), readAll(RISK_TEST_DATA "/raportL.txt"));

    TZagrSession hazards(1, -1, true);
    EXPECT_EQ(columnValues(hazards, "Id_zagr"), QList<int>{1});
    TDorZagrSession links(1, true);
    EXPECT_EQ(columnValues(links, "Id_dorzagr"), QList<int>{1});
    TPzpProfSession profileLinks(1, true);
    EXPECT_EQ(columnValues(profileLinks, "Id_pzpprofil"), QList<int>{1});
    TMOPPzpProfSession placeLinks(1, true);
    placeLinks.Table->First();
    // The share was stored as 0.333333 and the check leaves it with four decimals.
    EXPECT_EQ(placeLinks.Table->FieldByName("Udz_pzp")->AsFloat(), 0.3333);
    EXPECT_EQ(placeLinks.Table->RecordCount(), 1);
}

TEST_F(LogicalIntegrityTest, CatalogueParentLinksThatSayNothingBecomeZero)
{
    {
        // The second and third rows differ only in Id_mop. With -1 there the parent 7 has no
        // meaning and becomes 0, while the row that names place 3 keeps its 7, which gives 0, 0,
        // 7.
        TZagrSession catalogue(0, -1, false);
        addRow(catalogue, {{"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", -1}, {"Id_parent", -1}});
        addRow(catalogue, {{"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", -1}, {"Id_parent", 7}});
        addRow(catalogue, {{"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", 3}, {"Id_parent", 7}});
    }
    store->CheckLogicalIntegrity();
    TZagrSession catalogue(0, -1, true);
    EXPECT_EQ(columnValues(catalogue, "Id_parent"), (QList<int>{0, 0, 7}));
}

// Two lost copies inherited from one neutral group: each goes alone, the group and a valid
// copy stay, and the report is written.
TEST_F(LogicalIntegrityTest, LostInheritedCopiesAreDeletedWithoutTheirGroup)
{
    makeCompany();
    {
        TZagrSession hazards(1, -1, false);
        // All three copies have group 3 as parent. The first is valid, the second names a missing
        // place 55 and the third a missing work 66, so one run meets both kinds of loss within a
        // single group.
        addRow(hazards, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 3}});
        addRow(hazards, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 55}, {"Id_parent", 3}});
        addRow(hazards, {{"Id_gzagr", 1}, {"Id_pzp", 66}, {"Id_mop", 1}, {"Id_parent", 3}});
    }
    store->CheckLogicalIntegrity();
    TZagrSession hazards(1, -1, true);
    EXPECT_EQ(columnValues(hazards, "Id_zagr"), QList<int>{1});
    TZagrSession catalogue(0, -1, true);
    // Deleting a lost copy must not spread to its parent: the templates 1 and 2 and the group head
    // 3 are all still in the catalogue.
    EXPECT_EQ(columnValues(catalogue, "Id_zagr"), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(report().contains("Zagubiony rekord Id_zagr = 2 Id_gzagr = 1 Nie prawid"));
    EXPECT_TRUE(report().contains("Zagubiony rekord Id_zagr = 3 Id_gzagr = 1 Nie prawid"));
}

TEST_F(LogicalIntegrityTest, EmptyHazardTableStillHasItsActionLinksChecked)
{
    makeCompany();
    {
        TDorZagrSession links(1, false);
        // No hazard was added for company 1, so hazard 4 cannot exist. An empty hazard table must
        // not end the company's check early, or this link would stay.
        addRow(links, {{"Id_dor", 1}, {"Id_zagr", 4}});
    }
    store->CheckLogicalIntegrity();
    TDorZagrSession links(1, true);
    EXPECT_EQ(links.Table->RecordCount(), 0);
    EXPECT_TRUE(report().contains("Zagubiony rekord Id_dorzagr = 1 Id_dor = 1 Id_zagr = 4\r\n"));
}

TEST_F(LogicalIntegrityTest, WithoutCompaniesTheReportHoldsTheHeaderAndProgressStays)
{
    {
        // Opening the session and adding nothing leaves a company table without rows.
        TFirmSession firms(false);
    }
    // An arbitrary mark: a run without companies must leave it as it is.
    store->ProgressTotal = 5;
    store->CheckLogicalIntegrity();
    // The literal is split after \x9c because a hex escape takes in every hex digit that follows,
    // and the next letter, c, is one.
    EXPECT_EQ(readAll(folder.file("raportL.txt")),
              QByteArray("Raport logicznej integralno\x9c"
                         "ci danych\r\nData/czas utworzenia raportu: 07-03-2026  09:05:04\r\n\r\n"));
    EXPECT_EQ(store->ProgressTotal, 5);
}

TEST_F(LogicalIntegrityTest, ProgressCountsTheRowsOfEveryCompanyTable)
{
    makeCompany();
    store->CheckLogicalIntegrity();
    // The company's own hazard and link tables have no rows here, so they add nothing to the
    // count.
    EXPECT_EQ(store->ProgressTotal, 1);
    // profile 1, work 1, places 2, actions 1 in the catalogue
    EXPECT_EQ(store->ProgressCount, 5);
}

TEST_F(LogicalIntegrityTest, UnreadableTableEndsTheRunWithItsTextAndKeepsWhatWasDone)
{
    makeCompany();
    // The profile table is replaced by a file of plain text, so it exists but cannot be read as a
    // table.
    QFile::remove(dataFile("Prof_1.db"));
    QFile damaged(dataFile("Prof_1.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("to nie jest tabela");
    damaged.close();
    try {
        store->CheckLogicalIntegrity();
        FAIL() << "no error";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.Text(), "GetProfList: Brak dostępu do bazy Prof");
    }
    // The error leaves the check as an exception, yet the report is still written and ends with
    // the same text. The expected line is encoded because it has letters outside ASCII.
    EXPECT_TRUE(report().endsWith(toWindows1250("GetProfList: Brak dostępu do bazy Prof\r\n")));
}

TEST_F(LogicalIntegrityTest, CatalogueRowOfNoCompanyGroupDoesNotCountAsTemplate)
{
    makeCompany();
    {
        TZagrSession catalogue(0, -1, false);
        // No company 77 exists, so this row, number 4, is not a valid group row even though its
        // template 1 and its own id as parent look right. The hazard below names 4 as its template
        // and is therefore lost.
        addRow(catalogue, {{"Id_gzagr", 77}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 4}});
        TZagrSession hazards(1, -1, false);
        addRow(hazards, {{"Id_gzagr", 4}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 0}});
    }
    QSet<int> list;
    store->GetZagr0List(&list);
    EXPECT_EQ(list, (QSet<int>{1, 2, 3}));
    store->CheckLogicalIntegrity();
    TZagrSession hazards(1, -1, true);
    EXPECT_EQ(hazards.Table->RecordCount(), 0);
    TZagrSession catalogue(0, -1, true);
    // Only the company's hazard is deleted; the catalogue row that misled it stays.
    EXPECT_EQ(catalogue.Table->RecordCount(), 4);
}

TEST_F(LogicalIntegrityTest, ActionLinkCheckWithoutItsListsRaisesItsText)
{
    makeCompany();
    QStringList lines;
    const QSet<int> actions{1};
    try {
        // The hazard list is null here, which is an error. That differs from an empty list, which
        // simply means that there are no hazards.
        store->CleanDorZagrList(&lines, nullptr, 1, &actions);
        FAIL() << "no error";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.Text(), "CleanDorZagrList: Pusta lista zagrożeń!");
    }
}

// A neutral row names its company and its template; once no catalogue row has the company's
// id (a template deleted), the company's valid copies still stand.
TEST_F(LogicalIntegrityTest, InheritedCopiesStayWhenNoCatalogueRowHasTheCompanysId)
{
    makeCompany();
    {
        TZagrSession catalogue(0, -1, false);
        // These become rows 4 and 5, one group of template 2 with row 4 as head, placed on places
        // 1 and 2. The two hazards added below are its copies, with Id_gzagr 2 for the template
        // and 4 for the parent.
        addRow(catalogue, {{"Id_gzagr", 1}, {"Id_pzp", 2}, {"Id_mop", 1}, {"Id_parent", 4}});
        addRow(catalogue, {{"Id_gzagr", 1}, {"Id_pzp", 2}, {"Id_mop", 2}, {"Id_parent", 4}});
        catalogue.Table->First();
        catalogue.Table->Delete(); // template 1, whose id is the company's
        TZagrSession hazards(1, -1, false);
        addRow(hazards, {{"Id_gzagr", 2}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 4}});
        addRow(hazards, {{"Id_gzagr", 2}, {"Id_pzp", 1}, {"Id_mop", 2}, {"Id_parent", 4}});
        TDorZagrSession links(1, false);
        addRow(links, {{"Id_dor", 1}, {"Id_zagr", 1}});
    }
    QSet<int> list;
    store->GetZagr0List(&list);
    // Rows 4 and 5 count because company 1 exists and template 2 is still there. Looking up their
    // Id_gzagr 1 among the catalogue ids would wrongly drop both, and the valid copies would be
    // deleted with them.
    EXPECT_EQ(list, (QSet<int>{2, 4, 5})); // row 3 is of template 1, which is gone
    store->CheckLogicalIntegrity();
    TZagrSession hazards(1, -1, true);
    EXPECT_EQ(columnValues(hazards, "Id_zagr"), (QList<int>{1, 2}));
    TDorZagrSession links(1, true);
    EXPECT_EQ(links.Table->RecordCount(), 1);
    TZagrSession catalogue(0, -1, true);
    // Row 3 no longer counts as a source for hazards, but the check does not remove it from the
    // catalogue.
    EXPECT_EQ(columnValues(catalogue, "Id_zagr"), (QList<int>{2, 3, 4, 5}));
    EXPECT_FALSE(report().contains("Zagubiony rekord Id_zagr"));
}

} // namespace
