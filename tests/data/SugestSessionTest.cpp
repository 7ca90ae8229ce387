/*
 * Checks that user remarks survive the way to the table and back. Writing a remark without a key
 * inserts a row and fills in the key; writing it again with that key changes the same row. The
 * sets returned by GetSugestAll belong to the caller.
 */
#include "DataFixture.h"

#include "data/SugestSession.h"
#include "data/UserSugestion.h"

#include <memory>

namespace {

class Suggestions : public DataFixture {};

} // namespace

TEST_F(Suggestions, NewRemarkGetsItsKeyAndIsRewrittenInPlace)
{
    TSugestSession session;
    TUserSugestion remark;
    remark.Title = "Tytuł";
    remark.Opis = "Treść uwagi";
    remark.Mark = 1;
    session.WriteSugest(&remark);
    EXPECT_GT(remark.Id_Sugest, 0);
    remark.Status = 1;
    session.WriteSugest(&remark);
    std::unique_ptr<TSetOfUserSugestion> all(session.GetSugestAll());
    ASSERT_EQ(all->Count, 1);
    EXPECT_EQ(all->Get(0)->Status, 1);
    EXPECT_EQ(all->Get(0)->Opis, "Treść uwagi");
    // Mark was 1 when written but comes back as 0: the table does not keep it, although Assign
    // copies it between objects.
    EXPECT_EQ(all->Get(0)->Mark, 0);
}

TEST_F(Suggestions, WriteAllSkipsARemarkWhoseRowIsGone)
{
    TSugestSession session;
    TSetOfUserSugestion remarks(3);
    for (int i = 0; i < 3; ++i)
        remarks.Get(i)->Title = QString::number(i);
    session.WriteSugestAll(&remarks);
    session.DeleteSugest(remarks.Get(1));
    for (int i = 0; i < 3; ++i)
        remarks.Get(i)->Title += "!";
    // Remark 1 has lost its row and must not be inserted anew, so only 0 and 2 carry the new
    // title.
    session.WriteSugestAll(&remarks);
    std::unique_ptr<TSetOfUserSugestion> all(session.GetSugestAll());
    ASSERT_EQ(all->Count, 2);
    EXPECT_EQ(all->Get(0)->Title, "0!");
    EXPECT_EQ(all->Get(1)->Title, "2!");
}

TEST_F(Suggestions, EmptyTableAndUnstoredRemarks)
{
    TSugestSession session;
    std::unique_ptr<TSetOfUserSugestion> all(session.GetSugestAll());
    EXPECT_EQ(all->Count, 0);
    EXPECT_TRUE(all->Items.empty());
    TUserSugestion unstored;
    // Neither a remark without a key nor a null pointer may disturb the empty table.
    session.DeleteSugest(&unstored);
    session.DeleteSugest(nullptr);
    EXPECT_EQ(session.Table->RecordCount(), 0);
}

TEST(SuggestionRecords, MarkSurvivesAssign)
{
    TUserSugestion source;
    source.Mark = 1;
    source.Kat = "Okno";
    TUserSugestion copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Mark, 1);
    EXPECT_EQ(copy.Kat, "Okno");
}
