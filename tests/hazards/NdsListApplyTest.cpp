/*
 * Checks how the marks that an editor leaves on its rows are carried into a list of TNds entries
 * and saved. As the cases show, Stan 2 stands for a new row, 3 for a changed one, 4 for a deleted
 * one and 0 for a mark already applied. Both a failed save and a failed apply must leave rows that
 * can be tried again.
 */
#include "hazards/NdsListApply.h"
#include "platform/system/Exception.h"
#include "tests/data/DataFixture.h"

#include <QFile>

namespace {

NdsRow row(int id, const QString& name, int state)
{
    NdsRow r;
    r.Copy = std::make_unique<TNds>();
    r.Copy->Id = id;
    r.Copy->Nazwa = name;
    r.Copy->Stan = state;
    return r;
}

} // namespace

class NdsListApplyTest : public DataFixture {};

TEST_F(NdsListApplyTest, MarksApplyOnceEvenWhenTheWriteIsRetried)
{
    const QString file = dataFile("lista.txt");
    TSetNds list(file);
    for (const char* name : {"Hałas", "Pył"}) {
        auto* e = new TNds();
        e->Nazwa = name;
        list.Add(e);
    }
    std::vector<NdsRow> rows;
    rows.push_back(row(1, "Hałas ciągły", 3));
    rows.push_back(row(2, "Pył", 4));
    rows.push_back(row(0, "Wibracje", 2));
    // Id 0 makes this a new entry although its state says changed; it receives id 4.
    rows.push_back(row(0, "Zapylenie", 3)); // added and edited again before the save
    QDir().mkpath(file);                    // a folder in the file's place: the write fails
    EXPECT_THROW(SaveNdsList(list, rows), Exception);
    QDir().rmdir(file);
    // Two entries and two new rows make 4. Applying the marks again on the retry would make 6.
    SaveNdsList(list, rows);
    ASSERT_EQ(list.Count, 4);
    EXPECT_EQ(*list.Items[0]->Nazwa, "Hałas ciągły");
    EXPECT_EQ(list.Items[0]->Flaga, 1);
    EXPECT_EQ(list.Items[1]->Flaga, 0);
    EXPECT_EQ(*list.Items[2]->Nazwa, "Wibracje");
    EXPECT_EQ(list.Items[2]->Id, 3);
    EXPECT_EQ(list.Items[3]->Id, 4);
    // The list has taken over the object of the new row, so Copy is empty and Entry() answers the
    // list's item.
    EXPECT_EQ(rows[2].Copy, nullptr);
    EXPECT_EQ(rows[2].Entry(), list.Items[2]);
    for (const NdsRow& r : rows)
        EXPECT_EQ(r.Entry()->Stan, 0);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(NdsListApplyTest, DeletedRowEditedAgainComesBackActive)
{
    TSetNds list(dataFile("lista.txt"));
    auto* e = new TNds();
    e->Nazwa = "Hałas";
    list.Add(e);
    std::vector<NdsRow> rows;
    rows.push_back(row(1, "Hałas", 4));
    ApplyNdsMarks(list, rows);
    EXPECT_EQ(list.Items[0]->Flaga, 0);
    // A row that was already in the list keeps its Copy after the marks are applied, so it can be
    // edited again.
    rows[0].Copy->Stan = 3;
    ApplyNdsMarks(list, rows);
    EXPECT_EQ(list.Items[0]->Flaga, 1);
    EXPECT_EQ(list.Count, 1);
}

TEST_F(NdsListApplyTest, NewRowStaysMarkedWhenTheListHasNoFreeId)
{
    TSetNds list(dataFile("lista.txt"));
    // The list is filled up to the highest id, which leaves none for the new row.
    for (int i = 0; i < TNds::MaxHeaderId; ++i)
        list.Add(new TNds());
    std::vector<NdsRow> rows;
    rows.push_back(row(0, "Wibracje", 2));
    // The second attempt shows that the first changed nothing: the row still owns its Copy and its
    // mark.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW(ApplyNdsMarks(list, rows), Exception);
        ASSERT_NE(rows[0].Copy, nullptr);
        EXPECT_EQ(rows[0].Listed, nullptr);
        EXPECT_EQ(rows[0].Copy->Stan, 2);
        EXPECT_EQ(list.Count, TNds::MaxHeaderId);
    }
}
