/*
 * Tests DuplicateFirm, which copies a company's row and tables under a new id and returns that id,
 * or -1 on failure. makeCompany sets up one company whose hazards refer to a neutral group in the
 * shared catalogue, so a copy has to add catalogue rows and point its own hazards at them. The
 * tests follow these ids through the catalogue, the company tables and the description links. They
 * also check that a failed copy leaves nothing behind and that old files under the new id give
 * way.
 */
#include "tests/data/DataFixture.h"
#include "tests/data/MaintenanceRows.h"

#include "data/DzkorSession.h"
#include "data/FirmSession.h"
#include "data/ProfOpisSession.h"
#include "data/PzpSession.h"
#include "data/SessionRows.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"

#include <QDir>
#include <QFile>

namespace {

class CompanyDuplicateTest : public DataFixture {
protected:
    // Company 1 with one work; in the catalogue template 1 and the company's neutral group
    // head 2 with member 3; the company's hazards: its own one and a copy inherited from group 2.
    void makeCompany()
    {
        TFirmSession firms(false);
        addRow(firms, {{"Nazwa", QString("Firma")}, {"City", QString("Łódź")}, {"Poziom", 50.0}, {"Branza", 4}});
        TPzpSession works(1, false);
        addRow(works, {{"Opis", QString("Spawanie")}});
        TZagrSession catalogue(0, -1, false);
        addRow(catalogue,
               {{"Nazwa", QString("Hałas")}, {"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", -1}, {"Id_parent", 0}});
        // The head row gets Id_zagr 2 and names itself in Id_parent; that is how a group head
        // differs from member 3, whose Id_parent is 2 as well.
        addRow(catalogue, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 2}});
        addRow(catalogue, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 3}, {"Id_parent", 2}});
        TZagrSession hazards(1, -1, false);
        addRow(hazards, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 0}});
        addRow(hazards, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Id_parent", 2}});
    }
};

TEST_F(CompanyDuplicateTest, BadArgumentsOrUnknownCompanyChangeNothing)
{
    makeCompany();
    // Each case has a single fault: a negative id, an empty name, id 0 (the catalogue's number)
    // and an id without a company.
    const struct {
        int id;
        QString name;
    } cases[] = {{-1, "Kopia"}, {1, ""}, {0, "Kopia"}, {9, "Kopia"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(store->DuplicateFirm(c.id, c.name), -1);
        TFirmSession firms(true);
        EXPECT_EQ(firms.Table->RecordCount(), 1);
    }
}

TEST_F(CompanyDuplicateTest, CopyGetsTheRowTablesAndItsOwnNeutralGroup)
{
    makeCompany();
    const int newId = store->DuplicateFirm(1, "Kopia");
    ASSERT_EQ(newId, 2);
    TFirmSession firms(true);
    ASSERT_TRUE(SessionRows::locateFromFirst(firms.Table, "Id_firm", 2));
    EXPECT_EQ(firms.Table->FieldByName("Nazwa")->AsString(), "Kopia");
    EXPECT_EQ(firms.Table->FieldByName("City")->AsString(), "Łódź");
    EXPECT_EQ(firms.Table->FieldByName("Poziom")->AsFloat(), 50.0);
    EXPECT_TRUE(QFile::exists(dataFile("Pzp_2.db")));

    TZagrSession catalogue(0, -1, true);
    // Rows 2 and 3 are copied as 4 and 5. Head 4 names itself and member 5 follows it, so the
    // parents 2, 2 become 4, 4, and Id_gzagr turns from 1 to 2. Template 1 is shared by the
    // companies and isn't copied.
    EXPECT_EQ(columnValues(catalogue, "Id_zagr"), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(columnValues(catalogue, "Id_parent"), (QList<int>{0, 2, 2, 4, 4}));
    EXPECT_EQ(columnValues(catalogue, "Id_gzagr"), (QList<int>{-1, 1, 1, 2, 2}));
    TZagrSession copy(2, -1, true);
    // The own hazard keeps parent 0, while the inherited one moves from group 2 to the copy's
    // group 4; the original company must still point at 2.
    EXPECT_EQ(columnValues(copy, "Id_parent"), (QList<int>{0, 4}));
    TZagrSession original(1, -1, true);
    EXPECT_EQ(columnValues(original, "Id_parent"), (QList<int>{0, 2}));
}

TEST_F(CompanyDuplicateTest, TwoDuplicatesAreIndependent)
{
    makeCompany();
    EXPECT_EQ(store->DuplicateFirm(1, "Kopia 1"), 2);
    EXPECT_EQ(store->DuplicateFirm(1, "Kopia 2"), 3);
    TZagrSession second(3, -1, true);
    // The first copy took catalogue ids 4 and 5, so the second one's head is 6. Only rows of
    // company 1 are copied, not those of the first duplicate.
    EXPECT_EQ(columnValues(second, "Id_parent"), (QList<int>{0, 6}));
}

TEST_F(CompanyDuplicateTest, CompanyWithoutNeutralHazardsLeavesTheCatalogue)
{
    TFirmSession firms(false);
    addRow(firms, {{"Nazwa", QString("Firma")}});
    {
        // Opened for writing only so that an empty catalogue exists, and closed again before the
        // duplication needs it.
        TZagrSession catalogue(0, -1, false);
    }
    EXPECT_EQ(store->DuplicateFirm(1, "Kopia"), 2);
    TZagrSession catalogue(0, -1, true);
    EXPECT_EQ(catalogue.Table->RecordCount(), 0);
}

// A hazard table that cannot be opened for the copy: nothing of the copy stays.
TEST_F(CompanyDuplicateTest, FailedDuplicationLeavesNoHalfCompany)
{
    makeCompany();
    QFile::remove(dataFile("Zagr_1.db"));
    QFile damaged(dataFile("Zagr_1.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("to nie jest tabela");
    // Closed here so that the bytes are on disk before the duplication tries to open the file as a
    // table.
    damaged.close();
    EXPECT_EQ(store->DuplicateFirm(1, "Kopia"), -1);
    TFirmSession firms(true);
    // The new company row is gone again, and so are the tables under id 2, including the works
    // table, whose source was sound.
    EXPECT_EQ(columnValues(firms, "Id_firm"), QList<int>{1});
    EXPECT_FALSE(QFile::exists(dataFile("Pzp_2.db")));
    EXPECT_FALSE(QFile::exists(dataFile("Zagr_2.db")));
}

TEST_F(CompanyDuplicateTest, ProfileDescriptionsDoNotCarryOver)
{
    makeCompany();
    {
        TProfOpisSession descriptions(1, false);
        addRow(descriptions, {{"Id_profil", 1}});
    }
    ASSERT_EQ(store->DuplicateFirm(1, "Kopia"), 2);
    EXPECT_FALSE(QFile::exists(dataFile("ProfOpis_2.db")));
}

// The copied neutral rows get description links of their own; the old rows keep theirs.
TEST_F(CompanyDuplicateTest, DescriptionLinksAreCopiedNotMoved)
{
    makeCompany();
    {
        TZagrOpisZagrSession docs(false);
        for (int row : {2, 3}) {
            TZagrOpisZagr link;
            link.Id_Zagr = row;
            // Row 2 gets description 12 and row 3 gets 13, so the expected lists show which copy
            // took which link: 4 has 12 and 5 has 13.
            link.Id_ZagrOpis = 10 + row;
            docs.WriteData(&link);
        }
    }
    ASSERT_EQ(store->DuplicateFirm(1, "Kopia"), 2);
    TZagrOpisZagrSession docs(true);
    EXPECT_EQ(columnValues(docs, "Id_Zagr"), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(columnValues(docs, "Id_ZagrOpis"), (QList<int>{12, 13, 12, 13}));
}

// A table left under the new id by an earlier company, in any spelling, gives way to the copy.
TEST_F(CompanyDuplicateTest, StaleTablesOfTheNewIdAreReplaced)
{
    makeCompany();
    // The session ends with the call, so the table is closed before its file is copied below.
    const auto addActions = [](int firm, int count) {
        TDzkorSession actions(firm, false);
        for (int i = 0; i < count; ++i)
            addRow(actions, {{"Id_zagr", 1}});
    };
    // Tables of the copy's id left behind, in two spellings: no session writes them, as they
    // belong to no company.
    addActions(1, 3);
    ASSERT_TRUE(QFile::copy(dataFile("Dzkor_1.db"), dataFile("Dzkor_2.db")));
    // Needs a file system that tells upper from lower case, because QFile::copy refuses to
    // overwrite an existing file.
    ASSERT_TRUE(QFile::copy(dataFile("Dzkor_1.db"), dataFile("DzKor_2.db")));
    {
        TDzkorSession actions(1, false);
        actions.Table->First();
        // Delete leaves the cursor on the following row, so two calls in a row remove two rows.
        // The source now has 1 row and the stale files 3, which lets the final count tell them
        // apart.
        actions.Table->Delete();
        actions.Table->Delete();
    }
    ASSERT_EQ(store->DuplicateFirm(1, "Kopia"), 2);
    QStringList spellings;
    for (const QString& name : QDir(store->CurrentDir).entryList(QDir::Files)) {
        // Ignoring case finds any leftover spelling; a joined list with one name proves that the
        // other file was removed.
        if (name.compare("Dzkor_2.db", Qt::CaseInsensitive) == 0)
            spellings << name;
    }
    EXPECT_EQ(spellings.join(", "), "Dzkor_2.db");
    TDzkorSession copied(2, true);
    EXPECT_EQ(copied.Table->RecordCount(), 1);
}

// A member whose head is gone keeps its old group in the copy.
TEST_F(CompanyDuplicateTest, MemberWithoutItsHeadKeepsItsGroup)
{
    makeCompany();
    {
        TZagrSession catalogue(0, -1, false);
        addRow(catalogue, {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 4}, {"Id_parent", 9}});
    }
    ASSERT_EQ(store->DuplicateFirm(1, "Kopia"), 2);
    TZagrSession catalogue(0, -1, true);
    // The extra member is row 4, so the copies are rows 5, 6 and 7. Head 5 gives its group to
    // member 6, but group 9 has no head to map from and row 7 keeps 9.
    EXPECT_EQ(columnValues(catalogue, "Id_parent"), (QList<int>{0, 2, 2, 9, 5, 5, 9}));
    EXPECT_EQ(columnValues(catalogue, "Id_gzagr"), (QList<int>{-1, 1, 1, 1, 2, 2, 2}));
}

} // namespace
