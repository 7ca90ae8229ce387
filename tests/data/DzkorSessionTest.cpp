/*
 * Tests the table of corrective actions that each company has, whose rows are tied to a hazard by
 * Id_zagr. A write walks through a set of records and lets the state of each decide between
 * adding, changing, deleting and skipping its row; a read filters the table by hazard and appends
 * what it finds. Other tests cover the list of causes and the descriptions composed for actions,
 * which also draw on the hazards table. The helpers open and close their own sessions, so checks
 * see stored rows and not those held in memory.
 */
#include "DataFixture.h"

#include "data/Dzkor.h"
#include "data/DzkorSession.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

// State 2 marks a record to be added as a new row. In the tests below, 3 changes the row, 4
// deletes it and 0 means there is nothing to write.
TDzkor actionFor(int hazard, const QString& opis = QString(), int stan = 2)
{
    TDzkor record;
    record.Id_zagr = hazard;
    record.OpisDzialania = opis;
    record.Stan = stan;
    return record;
}

} // namespace

class DzkorSessionTest : public DataFixture {
protected:
    // Writes the records as new rows of company firm and returns them with their keys.
    TSetOfDzkor store_(int firm, std::initializer_list<TDzkor> records)
    {
        TSetOfDzkor set;
        for (const TDzkor& r : records)
            set.Add(&r);
        TDzkorSession session(firm, false);
        session.WriteByZagr(&set);
        return set;
    }

    // Opens a fresh session for reading, so a filter left on another session's table does not
    // affect the result.
    TSetOfDzkor readHazard(int firm, int hazard)
    {
        TDzkorSession session(firm, true);
        TZagr zagr;
        zagr.Id_zagr = hazard;
        session.GetByZagr(&zagr);
        return zagr.DzialaniaKor;
    }

    // The meaning of gzagr depends on the row: a company's hazard holds the id of its catalogue
    // template there, a neutral hazard in the catalogue holds the id of its company.
    int addHazard(int firm, int gzagr, int pzp, int mop, int parent, const QString& name = QString())
    {
        TZagrSession session(firm, -1, false);
        TZagr zagr;
        zagr.Id_gzagr = gzagr;
        zagr.Id_pzp = pzp;
        zagr.Id_mop = mop;
        zagr.Id_parent = parent;
        zagr.Nazwa = name;
        session.AddZagrPlain(zagr);
        return zagr.Id_zagr;
    }
};

TEST_F(DzkorSessionTest, LongDescriptionIsSplitOverTwoColumnsAndReadBack)
{
    // The cut at 254 falls inside the run of non-ASCII letters: the first column gets 250 plus 4
    // characters, the second the other 46. A cut counted in bytes would land elsewhere.
    const QString text300 = QString(250, 'a') + QString(50, QChar(0x0105));
    const QString text254(254, 'b');
    store_(1, {actionFor(7, text300), actionFor(8, text254), actionFor(9, QString(600, 'c'))});
    TDzkorSession session(1, true);
    session.Table->First();
    EXPECT_EQ(session.Table->FieldByName("Opis1")->AsString(), text300.left(254));
    EXPECT_EQ(session.Table->FieldByName("Opis2")->AsString(), text300.mid(254));
    session.Table->Next();
    EXPECT_EQ(session.Table->FieldByName("Opis1")->AsString(), text254);
    EXPECT_EQ(session.Table->FieldByName("Opis2")->AsString(), QString());
    EXPECT_EQ(readHazard(1, 7).Items[0].OpisDzialania, text300);
    EXPECT_EQ(readHazard(1, 8).Items[0].OpisDzialania, text254);
    // Two columns hold 254 + 255 = 509 characters, so the last 91 of 600 are lost without an
    // error.
    EXPECT_EQ(readHazard(1, 9).Items[0].OpisDzialania, QString(509, 'c'));
}

TEST_F(DzkorSessionTest, SecondPartWithoutAFullFirstPartIsNotRead)
{
    TDzkorSession session(1, false);
    // The row is built by hand because a write fills Opis2 only after Opis1 is full. Here Opis1 is
    // empty, so the reader must not take Opis2 for a continuation.
    session.Table->Append();
    session.Table->FieldByName("Id_zagr")->SetAsInteger(3);
    session.Table->FieldByName("Opis2")->SetAsString("reszta");
    session.Table->Post();
    EXPECT_EQ(readHazard(1, 3).Items[0].OpisDzialania, QString());
}

TEST_F(DzkorSessionTest, CauseKeeps63Characters)
{
    TDzkor record = actionFor(4);
    // These letters take two bytes each in UTF-8, 126 in all, so the test fails if the width is
    // counted in bytes.
    record.Przyczyna = QString(63, QChar(0x017C));
    store_(1, {record});
    EXPECT_EQ(readHazard(1, 4).Items[0].Przyczyna, record.Przyczyna);
}

TEST_F(DzkorSessionTest, WriteFollowsTheRowStates)
{
    TSetOfDzkor set = store_(1, {actionFor(5, "a"), actionFor(5, "b"), actionFor(5, "c")});
    for (int i = 0; i < set.Count; ++i) {
        EXPECT_GT(set.Items[i].Id_dzkor, 0);
        EXPECT_EQ(set.Items[i].Stan, 0);
    }
    // The first record is changed, the second deleted, and the third keeps state 0 and is skipped.
    set.Items[0].Stan = 3;
    set.Items[0].OpisDzialania = "zmienione";
    set.Items[1].Stan = 4;
    TDzkor ghost = actionFor(5, "x", 4);
    // No row has this key. The deletion finds nothing and the state stays 4, whereas a deletion
    // that worked resets it to 0, as for the second record.
    ghost.Id_dzkor = 99;
    set.Add(&ghost);
    TZagr zagr;
    zagr.Id_zagr = 6; // the hazard's id is written, not the records' own
    zagr.DzialaniaKor = set;
    {
        TDzkorSession session(1, false);
        session.WriteByZagr(&zagr);
    }
    EXPECT_EQ(zagr.DzialaniaKor.Items[0].Stan, 0);
    EXPECT_EQ(zagr.DzialaniaKor.Items[1].Stan, 0);
    EXPECT_EQ(zagr.DzialaniaKor.Items[3].Stan, 4);
    const TSetOfDzkor moved = readHazard(1, 6);
    ASSERT_EQ(moved.Count, 1);
    EXPECT_EQ(moved.Items[0].OpisDzialania, "zmienione");
    // The skipped third record still has hazard 5 in its row; only the row that was written moved
    // to hazard 6.
    EXPECT_EQ(readHazard(1, 5).Count, 1);
}

TEST_F(DzkorSessionTest, UnchangedSetTouchesNoRow)
{
    TSetOfDzkor set = store_(1, {actionFor(5, "a")});
    // The text changes but the state stays 0, and the state alone decides whether a row is
    // written.
    set.Items[0].OpisDzialania = "nie zapisane";
    TDzkorSession session(1, false);
    session.WriteByZagr(&set);
    EXPECT_EQ(readHazard(1, 5).Items[0].OpisDzialania, "a");
}

TEST_F(DzkorSessionTest, HazardWithoutIdGetsNothing)
{
    // A row with hazard 0 does exist, so a search for 0 would find it. The read has to return
    // before it sets a filter, which the last check confirms.
    store_(1, {actionFor(0, "a")});
    TDzkorSession session(1, true);
    TZagr zagr;
    zagr.Id_zagr = 0;
    session.GetByZagr(&zagr);
    EXPECT_EQ(zagr.DzialaniaKor.Count, 0);
    EXPECT_FALSE(session.Table->Filtered());
}

TEST_F(DzkorSessionTest, ReadingAppendsAfterRecordsAlreadyHeld)
{
    store_(1, {actionFor(5, "zapisane")});
    TDzkorSession session(1, true);
    TZagr zagr;
    zagr.Id_zagr = 5;
    // Reading does not clear the set, so a caller that wants only stored rows must pass an empty
    // one.
    const TDzkor held = actionFor(5, "w pamięci", 0);
    zagr.DzialaniaKor.Add(&held);
    session.GetByZagr(&zagr);
    ASSERT_EQ(zagr.DzialaniaKor.Count, 2);
    EXPECT_EQ(zagr.DzialaniaKor.Items[1].OpisDzialania, "zapisane");
    EXPECT_EQ(session.Table->Filter(), "Id_zagr = 5");
}

TEST_F(DzkorSessionTest, DeleteByHazardAndByFilter)
{
    store_(1, {actionFor(4), actionFor(4), actionFor(9), actionFor(12), actionFor(13)});
    TDzkorSession session(1, false);
    session.DeleteByZagr(4);
    EXPECT_EQ(session.Table->Filter(), "Id_zagr = 4");
    // The second call replaces the filter the first one left. The count of 0 is taken under that
    // new filter; the fifth row, of hazard 13, shows only in a session without one.
    session.DeleteByZagr(TZagrSession::IdListFilter({9, 12}));
    EXPECT_EQ(session.Table->RecordCount(), 0);
    TDzkorSession fresh(1, true);
    EXPECT_EQ(fresh.Table->RecordCount(), 1);
}

TEST_F(DzkorSessionTest, CausesAreAddedOnce)
{
    TDzkor a = actionFor(1);
    a.Przyczyna = "Brak osłon";
    TDzkor b = actionFor(2);
    b.Przyczyna = "Hałas";
    TDzkor c = actionFor(3);
    c.Przyczyna = "Brak osłon";
    store_(1, {a, b, c, actionFor(4)});
    // The list already has one of the causes. The result is sorted, holds each cause once and
    // includes the empty cause of the fourth row.
    QStringList causes{"Hałas"};
    TDzkorSession session(1, true);
    session.GetListaPrzyczyn(&causes);
    EXPECT_EQ(causes, (QStringList{"", "Brak osłon", "Hałas"}));
}

TEST_F(DzkorSessionTest, CausesTakenWithTheRowsAreTheCausesListed)
{
    TDzkor a = actionFor(1);
    a.Przyczyna = "Hałas";
    TDzkor b = actionFor(2);
    b.Przyczyna = QString(70, QChar(0x0142));
    TDzkor c = actionFor(3);
    c.Przyczyna = "Brak osłon";
    store_(1, {a, b, c, a, actionFor(4)});
    TDzkorSession session(1, true);
    QStringList listed{"Zmęczenie", "Brak osłon"};
    session.GetListaPrzyczyn(&listed);
    QStringList taken{"Zmęczenie", "Brak osłon"};
    TDzInfoList info;
    // The third argument collects causes during the same pass that reads the rows, and must end up
    // equal to the separate listing. The returned set belongs to the caller.
    const std::unique_ptr<TSetOfDzkor> rows(session.GetByZagr(&info, 0, &taken));
    EXPECT_EQ(taken, listed);
    ASSERT_EQ(rows->Count, 5);
    EXPECT_EQ(rows->Items[1].Przyczyna, b.Przyczyna.left(TDzkor::PrzyczynaWidth));
}

TEST_F(DzkorSessionTest, NotOpenedSessionNamesTheOperation)
{
    // A folder with the table's file name keeps the session from opening.
    QDir().mkpath(dataFile("Dzkor_2.db"));
    TDzkorSession session(2, true);
    EXPECT_FALSE(session.Opened);
    // The null arguments are never used: each method checks first that the session is open and
    // throws with its own name. The cast only picks the overload that takes a set.
    const struct {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { session.DeleteByZagr(1); },
         "Błąd TDzkorSession::DeleteByZagr: Baza jest uszkodzona nie można wykonać operacji"},
        {[&] { session.GetListaPrzyczyn(nullptr); },
         "Błąd GetListaPrzyczyn: Baza jest uszkodzona nie można wykonać operacji"},
        {[&] { session.GetByZagr(nullptr, 0); }, "Błąd GetByZagr: Baza jest uszkodzona nie można wykonać operacji"},
        {[&] { session.WriteByZagr(static_cast<TSetOfDzkor*>(nullptr)); },
         "Błąd WriteByZagr: Baza jest uszkodzona nie można wykonać operacji"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), QString(c.text));
        }
    }
}

TEST_F(DzkorSessionTest, EmptyTableGivesAnEmptySetAndLeavesTheList)
{
    TDzkorSession session(1, true);
    TDzInfoList list;
    // With no rows the result is an empty set, not null, so callers can read Count without a test.
    std::unique_ptr<TSetOfDzkor> set(session.GetByZagr(&list, 0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Count, 0);
    EXPECT_TRUE(list.empty());
}

// The catalogue's actions of neutral hazards are listed for the company that placed them
// only, even where another company has a place with the same id.
TEST_F(DzkorSessionTest, NeutralEntriesBelongToTheirCompanyOnly)
{
    // Both hazards have the same Id_pzp and Id_mop and differ in company, 1 and 2, so a match by
    // place alone would list them both.
    const int mine = addHazard(0, 1, 50, 1, 10, "Hałas");
    const int theirs = addHazard(0, 2, 50, 1, 11, "Pył");
    store_(0, {actionFor(mine), actionFor(theirs)});
    TDzkorSession session(0, true);
    TDzInfoList list;
    // The second argument is the company asked for. It limits the list only: the set still returns
    // both rows.
    std::unique_ptr<TSetOfDzkor> set(session.GetByZagr(&list, 1));
    ASSERT_EQ(set->Count, 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first,
              "Nieakceptowalne ryzyko lokalne dla zagrożenia Hałas w obszarze Teren przedsiębiorstwa"
              " dla czynności obojętnej");
    EXPECT_EQ(list[0].second->Id_zagr, mine);
    EXPECT_EQ(list[0].second->Id_mop, 1);
    EXPECT_EQ(list[0].second->OpisPzp, "czynność obojętna");
}

TEST_F(DzkorSessionTest, CompanyEntriesNeedTheirTemplateAndProfile)
{
    // The template is a catalogue row with Id_mop -1; the company's hazard and its actions refer
    // to it through Id_gzagr, and the entry's text takes the name "Hałas" from it.
    const int tpl = addHazard(0, 0, 0, -1, 0, "Hałas");
    const int hazard = addHazard(1, tpl, 3, 2, 0);
    TDzkor local = actionFor(hazard);
    local.Id_gzagr = tpl;
    TDzkor unknownTemplate = actionFor(hazard);
    unknownTemplate.Id_gzagr = 999;
    TDzkor global = actionFor(hazard);
    global.Id_gzagr = tpl;
    // The record is not dropped for this: it is listed as a local entry like the first one, which
    // makes two entries from three rows.
    global.Id_profil = 77; // no such profile
    store_(1, {local, unknownTemplate, global});
    TDzkorSession session(1, true);
    TDzInfoList list;
    std::unique_ptr<TSetOfDzkor> set(session.GetByZagr(&list, 0));
    ASSERT_EQ(set->Count, 3);
    ASSERT_EQ(list.size(), 2u); // the unknown template gives nothing, the missing profile no global entry
    for (const auto& entry : list) {
        EXPECT_TRUE(entry.first.startsWith("Nieakceptowalne ryzyko lokalne dla zagrożenia Hałas w obszarze "
                                           "Poza terenem przedsiębiorstwa dla czynności "));
        EXPECT_EQ(entry.second->Id_mop, 2);
    }
}
