/*
 * Exercises the assessment and plan sessions by writing records and reading them back, often
 * through a second session so that the stored rows are what gets compared. An assessment is one
 * row plus a caption row in a separate table, tied by the assessment's id, so the tests watch both
 * tables after a write or delete. Plan values are handled per profile in groups of four, where an
 * id of 0 marks a value that has no row yet. The exact counts and ids expected here depend on each
 * test starting with empty tables.
 */
#include "DataFixture.h"

#include "data/NazwaOpis.h"
#include "data/Ocena.h"
#include "data/OcenaLabelSession.h"
#include "data/OcenaSession.h"
#include "data/OcenyPlanSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

const int Firm = 4;

class Assessments : public DataFixture {
protected:
    // Counts through a session of its own, so the result does not depend on any state held by the
    // session under test.
    int labelRows()
    {
        TOcenaLabelSession labels(Firm, true);
        return labels.Table->RecordCount();
    }
};

} // namespace

TEST_F(Assessments, NewAssessmentIsWrittenWithItsCaptionsAndRewrittenInPlace)
{
    TOcenaSession assessments(Firm);
    TOcena assessment;
    assessment.Id_profil = 3;
    assessment.Wydzial = "Produkcja";
    assessment.Labels.Hala = "Budynek:";
    ASSERT_TRUE(assessments.WriteOcena(assessment));
    // The write hands the new key back in the record and its captions. That key turns the second
    // write into an update: with "Montaż" in place of "Produkcja", both tables still hold one row.
    EXPECT_GT(assessment.Id_oceny, 0);
    EXPECT_EQ(assessment.Labels.Id_oceny, assessment.Id_oceny);
    assessment.Wydzial = "Montaż";
    ASSERT_TRUE(assessments.WriteOcena(assessment));
    EXPECT_EQ(assessments.Table->RecordCount(), 1);
    EXPECT_EQ(labelRows(), 1);
    // Carries nothing but the key, so the other values come from the tables. Wydzial is the stored
    // department, while Labels.Wydzial is the caption printed for it, which kept its default.
    TOcena read;
    read.Id_oceny = assessment.Id_oceny;
    ASSERT_TRUE(assessments.GetOcena(read));
    EXPECT_EQ(read.Wydzial, "Montaż");
    EXPECT_EQ(read.Labels.Hala, "Budynek:");
    EXPECT_EQ(read.Labels.Wydzial, "Wydział:");
}

TEST_F(Assessments, AssessmentWithoutCaptionRowKeepsTheDefaults)
{
    TOcenaSession assessments(Firm);
    // Appending directly to the table bypasses WriteOcena, which would have added a caption row as
    // well. GetOcena must still succeed and leave the default captions in the record.
    assessments.Table->Append();
    assessments.Table->FieldByName("Id_profil")->SetAsInteger(1);
    assessments.Table->Post();
    TOcena read;
    read.Id_oceny = assessments.Table->FieldByName("Id_oceny")->AsInteger();
    ASSERT_TRUE(assessments.GetOcena(read));
    EXPECT_EQ(read.Labels.Wydzial, "Wydział:");
    EXPECT_EQ(read.Labels.Hala, "Hala:");
    EXPECT_EQ(read.Labels.Maszyna, "Maszyna:");
}

TEST_F(Assessments, MissingRowIsReportedAndGetsNoCaptions)
{
    TOcenaSession assessments(Firm);
    TOcena gone;
    // A nonzero id asks for an update, not an append. No row has key 17, so the write returns
    // false, and it must not leave a caption row that belongs to no assessment.
    gone.Id_oceny = 17;
    EXPECT_FALSE(assessments.WriteOcena(gone));
    EXPECT_EQ(labelRows(), 0);
}

TEST_F(Assessments, FailedAppendWritesNoCaptions)
{
    TOcenaSession assessments(Firm);
    // The table is reopened around the switch so that it is in read-only mode when the write tries
    // to append. The failure comes back as false, not as an exception.
    assessments.Table->Close();
    assessments.Table->SetReadOnly(true);
    assessments.Table->Open();
    TOcena assessment;
    EXPECT_FALSE(assessments.WriteOcena(assessment));
    EXPECT_EQ(labelRows(), 0);
}

TEST_F(Assessments, DeletingAProfilesAssessmentsTakesOnlyTheirCaptions)
{
    TOcenaSession assessments(Firm);
    QList<int> ids;
    // Keys run from 1 to 5: profile 5 owns assessments 1 and 2, profile 6 owns 3, 4 and 5. A
    // delete that passed the profile id to the caption table would take caption 5 and leave 1 and
    // 2.
    for (int profile : {5, 5, 6, 6, 6}) {
        TOcena assessment;
        assessment.Id_profil = profile;
        assessments.WriteOcena(assessment);
        ids.append(assessment.Id_oceny);
    }
    ASSERT_EQ(ids[4], 5); // an assessment whose own id equals the profile id
    assessments.DeleteOcenaFromProfil(5);
    // The delete leaves its filter switched on. It has to be lifted before counting, because the
    // rows of interest now belong to the other profile.
    EXPECT_TRUE(assessments.Table->Filtered());
    assessments.Table->SetFiltered(false);
    EXPECT_EQ(assessments.Table->RecordCount(), 3);
    TOcenaLabelSession labels(Firm, true);
    QList<int> kept;
    for (labels.Table->First(); !labels.Table->Eof(); labels.Table->Next())
        kept.append(labels.Table->FieldByName("Id_oceny")->AsInteger());
    EXPECT_EQ(kept, (QList<int>{3, 4, 5}));
}

TEST_F(Assessments, DeleteStopsWhenTheCaptionTableIsNotOpen)
{
    {
        // This session ends with its block, before the caption file is replaced on disk.
        TOcenaSession assessments(Firm);
        TOcena assessment;
        assessment.Id_profil = 2;
        assessments.WriteOcena(assessment);
    }
    QFile::remove(dataFile("OcenaLabel_4.db"));
    // A directory under the table's file name keeps the caption table from opening. Constructing
    // the session still succeeds, so the error first shows when a delete needs the captions.
    QDir().mkpath(dataFile("OcenaLabel_4.db"));
    TOcenaSession assessments(Firm);
    TOcena assessment;
    assessment.Id_oceny = 1;
    for (const auto& action : {std::function<void()>([&] { assessments.DeleteOcena(assessment); }),
                               std::function<void()>([&] { assessments.DeleteOcenaFromProfil(2); })}) {
        try {
            action();
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      "Błąd TOcenaLabelSession::DeleteOcenaFromParent: Baza jest "
                      "uszkodzona nie można wykonać operacji");
        }
    }
    // The assessment row must outlive both failed deletes, which holds only if the captions are
    // dealt with before the row itself is removed.
    assessments.Table->SetFiltered(false);
    EXPECT_EQ(assessments.Table->RecordCount(), 1);
}

class Plans : public DataFixture {
protected:
    // The caller owns the returned set. The profile and the pointer list end with this call, so
    // the set has to hold its own copy of the name.
    std::unique_ptr<TSetOfOcenyPlan> readPlans(int profileId)
    {
        TNazwaOpis profile;
        profile.Id = profileId;
        profile.Nazwa = "Profil";
        TNazwaOpis* list[] = {&profile};
        TOcenyPlanSession plans(Firm);
        return std::unique_ptr<TSetOfOcenyPlan>(plans.GetOcenyPlanAll(list, 1));
    }
};

TEST_F(Plans, ProfileWithoutRowsGetsFourPresetValuesAndSavingAppendsFour)
{
    auto all = readPlans(8);
    ASSERT_EQ(all->Count, 1);
    TOcenyPlan_4* group = all->Get(0);
    EXPECT_EQ(group->Nazwa, "Profil");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(group->Values[k]->Id_OcenyPlan, 0);
        EXPECT_EQ(group->Values[k]->Type, k + 1);
        EXPECT_EQ(group->Values[k]->Value, 0.0);
    }
    TOcenyPlanSession plans(Firm);
    plans.WriteOcenyPlanAll(all.get());
    EXPECT_EQ(plans.Table->RecordCount(), 4);
    // The first save must have put the new keys into the same set; otherwise this one would append
    // again and leave eight rows.
    plans.WriteOcenyPlanAll(all.get());
    EXPECT_EQ(plans.Table->RecordCount(), 4);
}

TEST_F(Plans, FewerThanFourRowsFillTheFirstValuesAndLeaveThePresets)
{
    {
        TOcenyPlanSession plans(Firm);
        // Both rows have type 1, yet they land in Values[0] and Values[1]: places are filled in
        // row order, not by type. The two places left over keep their presets, with types 3 and 4.
        for (double value : {45000.0, 45100.0}) {
            TOcenaPlan row;
            row.Id_profil = 8;
            row.Value = value;
            row.Type = 1;
            plans.WriteOcenyPlan(row);
        }
    }
    auto all = readPlans(8);
    TOcenyPlan_4* group = all->Get(0);
    EXPECT_EQ(group->Values[0]->Value, 45000.0);
    EXPECT_EQ(group->Values[1]->Value, 45100.0);
    EXPECT_NE(group->Values[0]->Id_OcenyPlan, group->Values[1]->Id_OcenyPlan);
    for (int k = 2; k < 4; ++k) {
        EXPECT_EQ(group->Values[k]->Id_OcenyPlan, 0);
        EXPECT_EQ(group->Values[k]->Type, k + 1);
        EXPECT_EQ(group->Values[k]->Value, 0.0);
    }
    // Saving updates two rows and appends two, including the untouched third preset. Without that
    // zero row, 46000 would come back in third place instead of fourth.
    group->Values[3]->Value = 46000.0;
    TOcenyPlanSession plans(Firm);
    plans.WriteOcenyPlanAll(all.get());
    auto again = readPlans(8);
    QList<double> values;
    for (const auto& v : again->Get(0)->Values)
        values.append(v->Value);
    EXPECT_EQ(values, (QList<double>{45000.0, 45100.0, 0.0, 46000.0}));
}

TEST_F(Plans, ValueIsFoundByItsKey)
{
    TOcenyPlanSession plans(Firm);
    TOcenaPlan first;
    first.Value = 1.0;
    plans.WriteOcenyPlan(first);
    TOcenaPlan second;
    second.Value = 2.0;
    plans.WriteOcenyPlan(second);
    TOcenaPlan read;
    // Looks up the second row, since a read that ignored the key and took the first would return
    // 1.0.
    read.Id_OcenyPlan = second.Id_OcenyPlan;
    EXPECT_TRUE(plans.GetOcenyPlan(read));
    EXPECT_EQ(read.Value, 2.0);
}

TEST(AssessmentSets, DeleteOutsideTheSetChangesNothing)
{
    TSetOfOcena set(2);
    // Valid positions in a set of two are 0 and 1, so these calls probe just outside either end.
    set.Delete(-1);
    set.Delete(2);
    EXPECT_EQ(set.Count, 2);
    TOcenaLabel copy(set.Get(0)->Labels);
    EXPECT_EQ(copy.Maszyna, "Maszyna:");
}
