/*
 * Checks the sessions that store hazard categories, their links to hazards, and the descriptions
 * attached to hazards, against table files in the fixture's data folder. The cases write rows
 * through a session and then look at the table itself or read the rows back as new records, so
 * they see what was stored and not what a record still holds in memory. The last case uses no
 * table and looks only at how a category record copies its links.
 */
#include "DataFixture.h"

#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

class HazardCategories : public DataFixture {
protected:
    // Nothing here requires the category to exist, so tests can store links to categories that
    // have no row of their own.
    void addLink(int idZagr, int idKat)
    {
        TKatZagrZagrSession links(false);
        TKatZagrZagr link;
        link.Id_Zagr = idZagr;
        link.Id_KatZagr = idKat;
        links.WriteData(&link);
    }

    // Walks the raw table instead of calling GetAllData, so links of every category count and a
    // category appears once per link, in table order.
    QList<int> linkCategories()
    {
        TKatZagrZagrSession links(true);
        QList<int> result;
        for (links.Table->First(); !links.Table->Eof(); links.Table->Next())
            result.append(links.Table->FieldByName("Id_KatZagr")->AsInteger());
        return result;
    }
};

} // namespace

TEST_F(HazardCategories, EmptyDocumentTableGivesAnEmptyArray)
{
    TZagrOpisSession documents(false);
    std::unique_ptr<TZagrOpis_Tab> all(documents.GetAllData());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->Count, 0);
}

TEST_F(HazardCategories, NewCategoryGetsItsKeyAndAMissingOneStillWritesItsLinks)
{
    TKatZagrSession categories(false);
    TKatZagr added;
    added.Nazwa = "Mechaniczne";
    categories.WriteData(&added);
    EXPECT_GT(added.Id_KatZagr, 0);

    // Key 7 is set in advance and has no row in the table. WriteData must not add a category for
    // it, so the count stays 1, while its link from hazard 3 to category 7 is still stored.
    TKatZagr missing;
    missing.Id_KatZagr = 7;
    missing.Nazwa = "Nie ma";
    missing.Zagrozenia = new TSetOfKatZagrZagr(1);
    missing.Zagrozenia->Get(0)->Id_Zagr = 3;
    missing.Zagrozenia->Get(0)->Id_KatZagr = 7;
    categories.WriteData(&missing);
    EXPECT_EQ(categories.Table->RecordCount(), 1);
    EXPECT_EQ(linkCategories(), QList<int>{7});
}

TEST_F(HazardCategories, LinkTakesTheKeyOfItsDocument)
{
    TZagrOpis document;
    document.Id_ZagrOpis = 12;
    TZagrOpisZagr link;
    // The link's own 3 disagrees with the document's 12: when Dokument is set, the document's key
    // is the one that must reach the table.
    link.Id_ZagrOpis = 3;
    link.Id_Zagr = 9;
    link.Dokument = &document;
    TZagrOpisZagrSession links(false);
    links.WriteData(&link);
    std::unique_ptr<TZagrOpisZagr_Tab> read(links.GetAllData(9));
    ASSERT_EQ(read->Count, 1);
    EXPECT_EQ(read->Get(0)->Id_ZagrOpis, 12);
}

TEST_F(HazardCategories, CategoryLinksAreReadPerCategoryAndTheTableIsLeftUnfiltered)
{
    addLink(1, 5);
    addLink(2, 6);
    addLink(3, 5);
    TKatZagrZagrSession links(true);
    std::unique_ptr<TSetOfKatZagrZagr> read(links.GetAllData(5));
    ASSERT_EQ(read->Count, 2);
    EXPECT_EQ(read->Get(0)->Id_Zagr, 1);
    EXPECT_EQ(read->Get(1)->Id_Zagr, 3);
    // A filter left on for category 5 would hide the link of category 6 from whoever uses this
    // session's table next.
    EXPECT_FALSE(links.Table->Filtered());
    EXPECT_EQ(links.Table->RecordCount(), 3);
}

TEST_F(HazardCategories, DeletingACategoryTakesItsLinks)
{
    TKatZagrSession categories(false);
    TKatZagr category;
    category.Nazwa = "Chemiczne";
    categories.WriteData(&category);
    addLink(1, category.Id_KatZagr);
    // The neighbouring key is the control: its link must survive, which shows that the delete is
    // limited to one category.
    addLink(2, category.Id_KatZagr + 1);
    categories.DeleteData(category.Id_KatZagr);
    EXPECT_EQ(categories.Table->RecordCount(), 0);
    EXPECT_EQ(linkCategories(), QList<int>{category.Id_KatZagr + 1});
}

TEST_F(HazardCategories, LinksStayWhenNoCategoryRowWasDeleted)
{
    addLink(1, 40);
    TKatZagrSession categories(false);
    categories.DeleteData(40);
    EXPECT_EQ(linkCategories(), QList<int>{40});
}

TEST_F(HazardCategories, CategoryStaysWhenItsLinksCannotBeReached)
{
    TKatZagrSession categories(false);
    TKatZagr category;
    category.Nazwa = "Fizyczne";
    categories.WriteData(&category);
    // The replacement session is created while a directory occupies the table's file name, so it
    // cannot open. The old session goes first, before its file is removed.
    delete categories.Links;
    QFile::remove(dataFile("KatZagrZagr.db"));
    QDir().mkpath(dataFile("KatZagrZagr.db"));
    categories.Links = new TKatZagrZagrSession(false);
    ASSERT_FALSE(categories.Links->Opened);
    try {
        categories.DeleteData(category.Id_KatZagr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Błąd TKatZagrZagrSession::DeleteDataByKat: Baza jest uszkodzona "
                  "nie można wykonać operacji");
    }
    // The filter is cleared before counting so that the count covers the whole table. The row is
    // still there because a failure on the links must stop the delete before it reaches the
    // category.
    categories.Table->SetFiltered(false);
    EXPECT_EQ(categories.Table->RecordCount(), 1);
}

TEST_F(HazardCategories, ClosedSessionsThrowTheirDeleteTexts)
{
    QDir().mkpath(dataFile("ZagrOpisZagr.db"));
    TZagrOpisZagrSession links(false);
    ASSERT_FALSE(links.Opened);
    try {
        links.DeleteDataByParent(1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Błąd TZagrOpisZagrSession::DeleteDataByParent: Baza jest "
                  "uszkodzona nie można wykonać operacji");
    }
}

TEST(HazardCategoryRecords, AssignFromACategoryWithoutLinksDropsTheOwnLinks)
{
    TKatZagr source;
    source.Nazwa = "Bez";
    TKatZagr target;
    // The test never deletes this set, so the record owns it and Assign has to release it when the
    // source has none.
    target.Zagrozenia = new TSetOfKatZagrZagr(2);
    target.Assign(source);
    EXPECT_EQ(target.Zagrozenia, nullptr);
    EXPECT_EQ(target.Nazwa, "Bez");
    source.Zagrozenia = new TSetOfKatZagrZagr(1);
    source.Zagrozenia->Get(0)->Id_Zagr = 4;
    TKatZagr copy(source);
    ASSERT_NE(copy.Zagrozenia, nullptr);
    EXPECT_NE(copy.Zagrozenia, source.Zagrozenia);
    EXPECT_EQ(copy.Zagrozenia->Get(0)->Id_Zagr, 4);
}
