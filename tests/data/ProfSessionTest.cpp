/*
 * Runs the profile session of company 1 against table files in the fixture's folder, covering
 * saving, reading, listing, passing names on and deleting. Most cases store rows through
 * addProfile, which opens its own short-lived session and hands back the generated key, and then
 * open another session to look at what was stored. Within a session the table cursor is shared
 * state, so a test moves to the first row before it reads a field. The deletion cases give two
 * profiles the same dependent rows in eight tables, delete one profile and compare the counts and
 * the keys that remain.
 */
#include "DataFixture.h"
#include "MaintenanceRows.h"
#include "ThrownText.h"

#include "data/Dzkor.h"
#include "data/MOPPzpProfSession.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/Ocena.h"
#include "data/OcenaLabelSession.h"
#include "data/OcenaSession.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/ProfOpisSession.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/ZadaniaSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

// The number is part of the file names some tests use directly, such as Prof_1.db and
// Pracownik_1.db, so the two must change together.
const int Firm = 1;

class ProfSessions : public DataFixture {
protected:
    // A freshly constructed profile counts as new, so the save appends it and writes the generated
    // key back into the object. The session ends with the call, before the caller opens one of its
    // own.
    int addProfile(const QString& name, const QString& opis = QString())
    {
        TProfSession profiles(Firm, false);
        TNazwaOpis profile;
        profile.Nazwa = name;
        profile.Opis = opis;
        profiles.SetNazwaOpis(profile);
        return profile.Id;
    }

    int rows(TDBSession& session) { return session.Table->RecordCount(); }
};

} // namespace

// The return value reports a change to a profile that already existed, so an append answers false
// even though the row and the object are both flagged as changed. The text given in Zmieniony_opis
// does not reach the row: the column reads back empty.
TEST_F(ProfSessions, NewProfileIsStoredChangedAndAnswersFalse)
{
    TProfSession profiles(Firm, false);
    TNazwaOpis profile;
    profile.Nazwa = "Spawacz";
    profile.Zmieniony_opis = "Utworzenie nowego profilu.";
    EXPECT_FALSE(profiles.SetNazwaOpis(profile));
    EXPECT_GT(profile.Id, 0);
    EXPECT_TRUE(profile.Zmieniony);
    profiles.Table->First();
    EXPECT_TRUE(profiles.Table->FieldByName("Zmieniony")->AsBoolean());
    EXPECT_TRUE(profiles.Table->FieldByName("Zmieniony_opis")->AsString().isEmpty());
}

// Saves one stored profile twice. As read, with just the flag cleared, it answers false and the
// row stays unflagged; with the new name it answers true and the row is flagged without the test
// setting the flag itself.
TEST_F(ProfSessions, ChangedFlagFollowsNameAndDescription)
{
    const int id = addProfile("Tokarz", "opis");
    TProfSession profiles(Firm, false);
    TNazwaOpis profile;
    profile.Id = id;
    profiles.GetNazwaOpis(profile);
    // A new profile is stored with the flag on. Clearing it here means that the true found after
    // the renaming can come only from the renaming.
    profile.Zmieniony = false;
    EXPECT_FALSE(profiles.SetNazwaOpis(profile));
    profiles.Table->First();
    EXPECT_FALSE(profiles.Table->FieldByName("Zmieniony")->AsBoolean());
    profile.Nazwa = "Tokarz CNC";
    EXPECT_TRUE(profiles.SetNazwaOpis(profile));
    profiles.Table->First();
    EXPECT_TRUE(profiles.Table->FieldByName("Zmieniony")->AsBoolean());
}

// A key of 0 is looked up like that of a stored profile, not taken as a sign of a new one. The
// table is empty, so the lookup fails with the text below, and the failed save must not leave a
// row behind.
TEST_F(ProfSessions, OnlyMinusOneAppends)
{
    TProfSession profiles(Firm, false);
    TNazwaOpis profile;
    profile.Id = 0;
    EXPECT_EQ(thrownText([&] { profiles.SetNazwaOpis(profile); }),
              "Błąd SetNazwaOpis: Nie można odszukać pola o podanej wartości");
    EXPECT_EQ(rows(profiles), 0);
}

// The first save appends the description and writes its key into the object still hanging on the
// profile. Because of that key the second save rewrites the same row, so the read finds one
// description with the old key and the new place.
TEST_F(ProfSessions, DescriptionsAreAppendedUnderTheProfileAndRewrittenByKey)
{
    TProfSession profiles(Firm, false);
    TNazwaOpis profile;
    profile.Nazwa = "Magazynier";
    // The argument is the number of elements made up front, so Get(0) can be filled in at once.
    profile.Opisy = new TSetOfProfOpis(1);
    profile.Opisy->Get(0)->Opis_Lokal = "Hala 2";
    profiles.SetNazwaOpis(profile);
    const int descriptionId = profile.Opisy->Get(0)->Id_ProfOpis;
    EXPECT_GT(descriptionId, 0);
    profile.Opisy->Get(0)->Opis_Lokal = "Hala 3";
    profiles.SetNazwaOpis(profile);
    TProfOpisSession descriptions(Firm, true);
    std::unique_ptr<TSetOfProfOpis> read(descriptions.GetAllData(profile.Id));
    ASSERT_EQ(read->Count, 1);
    EXPECT_EQ(read->Get(0)->Id_ProfOpis, descriptionId);
    EXPECT_EQ(read->Get(0)->Id_profil, profile.Id);
    EXPECT_EQ(read->Get(0)->Opis_Lokal, "Hala 3");
    // A key one above that of the only profile has no descriptions. The answer is then an empty
    // set, not null, and the caller owns it just like a filled one.
    std::unique_ptr<TSetOfProfOpis> none(descriptions.GetAllData(profile.Id + 1));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count, 0);
}

TEST_F(ProfSessions, RequirementsKeepTheirRichTextByteForByte)
{
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg1250 Wymagania: \\'b3\\'9c \xb3\xe6\x00\x01}", 40);
    TProfSession profiles(Firm, false);
    TNazwaOpis profile;
    profile.Nazwa = "Elektryk";
    *profile.Wymagania = rtf;
    profiles.SetNazwaOpis(profile);
    // Given a key, GetNazwaOpis returns a new profile that the caller has to delete; given a
    // profile object, it fills that object in.
    std::unique_ptr<TNazwaOpis> read(profiles.GetNazwaOpis(profile.Id));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read->Wymagania, rtf);
}

// The table is laid down by hand with three columns before a session touches it, so the sessions
// below meet an existing file. From that start, setting the flag must not throw, and the second
// save must rewrite the row: the count stays 1 and the description survives the new name.
TEST_F(ProfSessions, OlderTableWithoutRequirementsAndFlagStillReadsAndSaves)
{
    {
        // The inner block closes this table before addProfile opens the same file through a
        // session.
        TTable older;
        older.SetDirectory(store->CurrentDir);
        older.SetTableName("Prof_1.db");
        older.FieldDefs = {
            {"Id_profil", ftAutoInc, 0, true}, {"Nazwa", ftString, 128, false}, {"Opis", ftMemo, 0, false}};
        older.CreateTable();
    }
    const int id = addProfile("Stary", "opis");
    ASSERT_GT(id, 0);
    TProfSession profiles(Firm, false);
    std::unique_ptr<TNazwaOpis> read(profiles.GetNazwaOpis(id));
    EXPECT_EQ(read->Nazwa, "Stary");
    EXPECT_EQ(read->Opis, "opis");
    EXPECT_NO_THROW(profiles.SetFieldZmieniony(id, true, "nic"));
    read->Nazwa = "Nowy";
    profiles.SetNazwaOpis(*read);
    std::unique_ptr<TNazwaOpis> again(profiles.GetNazwaOpis(id));
    EXPECT_EQ(again->Nazwa, "Nowy");
    EXPECT_EQ(again->Opis, "opis");
    EXPECT_EQ(rows(profiles), 1);
}

// Reading the list goes through the session's own table and respects a filter the caller has
// switched on. Of the two stored profiles just B passes, so the count is 1, not 2.
TEST_F(ProfSessions, ListOfProfilesKeepsAFilterThatIsOn)
{
    addProfile("A");
    const int b = addProfile("B");
    TProfSession profiles(Firm, true);
    profiles.Table->SetFilter("Id_profil = " + QString::number(b));
    profiles.Table->SetFiltered(true);
    int count = 0;
    TNazwaOpis** all = profiles.GetNazwaOpis(&count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(all[0]->Nazwa, "B");
    // The list is an array of pointers to separately allocated profiles, so the elements are
    // deleted first and the array after them.
    delete all[0];
    delete[] all;
}

TEST_F(ProfSessions, ListOfProfilesGivesEachItsOwnDescriptions)
{
    // Rows of two profiles lie mixed in the description table; the third profile has none.
    const int welder = addProfile("Spawacz");
    const int turner = addProfile("Tokarz");
    addProfile("Magazynier");
    {
        // The rows go in as welder, turner, welder. A reader that collected just neighbouring rows
        // would lose "Hala 2" or give it to the wrong profile.
        TProfOpisSession descriptions(Firm, false);
        for (const auto& [profile, place] :
             {std::pair{welder, "Spawalnia"}, {turner, "Tokarnia"}, {welder, "Hala 2"}}) {
            // A new object for each row, so nothing from the previous write is carried into the
            // next one.
            TProfOpis description;
            description.Id_profil = profile;
            description.Opis_Lokal = place;
            descriptions.WriteData(&description);
        }
    }
    TProfSession profiles(Firm, true);
    int count = 0;
    // This pointer frees the array alone; the loop below takes over the profiles one at a time.
    std::unique_ptr<TNazwaOpis*[]> all(profiles.GetNazwaOpis(&count));
    ASSERT_EQ(count, 3);
    // Matched by position, so the list has to come in the order the profiles were added. The empty
    // last entry stands for a set that exists but holds nothing, since null is refused below.
    const QList<QStringList> expected = {{"Spawalnia", "Hala 2"}, {"Tokarnia"}, {}};
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TNazwaOpis> profile(all[i]);
        SCOPED_TRACE(profile->Nazwa.toStdString());
        ASSERT_NE(profile->Opisy, nullptr);
        QStringList places;
        for (int d = 0; d < profile->Opisy->Count; ++d)
            places << profile->Opisy->Get(d)->Opis_Lokal;
        EXPECT_EQ(places, expected[i]);
    }
}

// Each action's text is replaced by the name of the profile it refers to, cut to TekstWidth
// characters. The key b occurs twice because one profile may have several actions and each of them
// needs the name.
TEST_F(ProfSessions, ProfileNamesReachTheirCorrectiveActionsWithoutOverrun)
{
    const QString longName = QString(128, QChar(0x0142)); // 128 letters ł, the column's width
    const int a = addProfile(longName);
    const int b = addProfile("Krótki");
    // Here the 3 is room and not a number of ready elements: the first action added lands in
    // Items[0]. The fourth one, added below, goes beyond that room.
    TSetOfDzkor actions(3);
    for (int profile : {a, b, b}) {
        TDzkor action;
        action.Id_profil = profile;
        action.Tekst = "przed";
        actions.Add(&action);
    }
    // No profile has the key 99, so this action must keep the text it came with.
    TDzkor unrelated;
    unrelated.Id_profil = 99;
    unrelated.Tekst = "bez zmian";
    actions.Add(&unrelated);
    TProfSession profiles(Firm, true);
    profiles.LoadDzkorProfil(&actions);
    EXPECT_EQ(actions.Items[0].Tekst, longName.left(TDzkor::TekstWidth));
    EXPECT_EQ(actions.Items[1].Tekst, "Krótki");
    EXPECT_EQ(actions.Items[2].Tekst, "Krótki");
    EXPECT_EQ(actions.Items[3].Tekst, "bez zmian");
}

// Two profiles with matching dependents: profile is the one deleted, and other is the control that
// must keep its rows.
class ProfileDeletion : public ProfSessions {
protected:
    void SetUp() override
    {
        // Runs before anything else because addProfile already writes to the tables.
        ProfSessions::SetUp();
        profile = addProfile("Usuwany");
        other = addProfile("Zostaje");
        for (int id : {profile, other}) {
            TPzpProfSession works(Firm);
            TPzpProf link;
            link.Id_profil = id;
            link.Id_pzp = 7;
            link.Udz_pzp = 0.5;
            // Adding the link fills in its key, which the place row below needs in order to refer
            // to it.
            works.AddPzpProf(link);
            TMOPPzpProfSession places(Firm);
            TMopPzpProf place;
            place.Id_pzpprofil = link.Id_pzpprofil;
            place.Id_pzp = 7;
            place.Id_mop = 1;
            place.Id_profil = id;
            place.Udz_pzp = 0.5;
            place.Udz_mop = 1.0;
            // Appending to the table directly stores the link row alone. AddMOPPzpProf would also
            // mark the profile as changed and copy neutral hazards of the place.
            places.Table->Append();
            places.Table->FieldByName("Id_pzpprofil")->SetAsInteger(place.Id_pzpprofil);
            places.Table->FieldByName("Id_profil")->SetAsInteger(id);
            places.Table->FieldByName("Id_pzp")->SetAsInteger(7);
            places.Table->FieldByName("Id_mop")->SetAsInteger(1);
            places.Table->Post();
            TPracownikSession employees(Firm);
            TPracownik employee;
            employee.Id_profil = id;
            employee.Imie = "Jan";
            TZadanie task;
            task.Kod = "BHP";
            task.Stan = 2;
            // The task is stored along with the employee; nothing here writes to the task table
            // directly, yet counts() expects one row there for each employee.
            employee.AddZadanie(&task);
            employees.WritePracownik(&employee, true);
            TOcenaSession assessments(Firm);
            TOcena assessment;
            assessment.Id_profil = id;
            // Storing an assessment also stores a label row, which is where the seventh number of
            // counts() comes from.
            assessments.WriteOcena(assessment);
            TProfOpisSession descriptions(Firm, false);
            TProfOpis description;
            description.Id_profil = id;
            descriptions.WriteData(&description);
        }
    }

    // Opens the tables anew on each call, so the numbers show what is stored and not what an
    // earlier session held. Expected lists are compared by position, so a table added here needs a
    // number in each of them.
    QList<int> counts()
    {
        TProfSession profiles(Firm, true);
        TPzpProfSession works(Firm, true);
        TMOPPzpProfSession places(Firm, true);
        TPracownikSession employees(Firm);
        TZadaniaSession tasks(Firm);
        TOcenaSession assessments(Firm);
        TProfOpisSession descriptions(Firm, true);
        return {rows(profiles),
                rows(works),
                rows(places),
                rows(employees),
                rows(tasks),
                rows(assessments),
                rows(*assessments.Labels),
                rows(descriptions)};
    }

    int profile = 0;
    int other = 0;
};

// Each table starts with one row per profile, so every count must fall from 2 to 1. The keys are
// checked as well, because the counts would look the same if the rows of the wrong profile had
// gone.
TEST_F(ProfileDeletion, RemovesEverythingOfTheProfileAndNothingElse)
{
    ASSERT_EQ(counts(), (QList<int>{2, 2, 2, 2, 2, 2, 2, 2}));
    TProfSession profiles(Firm, false);
    profiles.DeleteProf(profile);
    EXPECT_EQ(counts(), (QList<int>{1, 1, 1, 1, 1, 1, 1, 1}));
    std::unique_ptr<TNazwaOpis> kept(profiles.GetNazwaOpis(other));
    EXPECT_EQ(kept->Nazwa, "Zostaje");
    // What is left belongs to the other profile.
    TPzpProfSession works(Firm, true);
    TMOPPzpProfSession places(Firm, true);
    TPracownikSession employees(Firm);
    TOcenaSession assessments(Firm);
    TProfOpisSession descriptions(Firm, true);
    for (TDBSession* session :
         std::initializer_list<TDBSession*>{&works, &places, &employees, &assessments, &descriptions})
        EXPECT_EQ(columnValues(*session, "Id_profil"), QList<int>{other}) << session->Table->TableName().toStdString();
    TZadaniaSession tasks(Firm);
    // Tasks and labels are checked through the key of their parent row: the one left must belong
    // to the employee or the assessment that was kept.
    EXPECT_EQ(columnValues(tasks, "Id_prac"), columnValues(employees, "Id_prac"));
    EXPECT_EQ(columnValues(*assessments.Labels, "Id_oceny"), columnValues(assessments, "Id_oceny"));
}

// Blocks one dependent table at a time and expects the deletion to fail with the message of the
// operation that needs it. Deletion therefore has to find out that the tables open before it
// removes the first row.
TEST_F(ProfileDeletion, AnUnreadableTableStopsItBeforeAnythingGoes)
{
    const QList<QPair<QString, QString>> cases = {
        {"Pracownik_1.db", "Błąd DeletePracownik: Baza jest uszkodzona nie można wykonać operacji"},
        {"Zadania_1.db", "Błąd DeleteZadania: Baza jest uszkodzona nie można wykonać operacji"},
        {"OcenaLabel_1.db",
         "Błąd TOcenaLabelSession::DeleteOcenaFromParent: Baza jest "
         "uszkodzona nie można wykonać operacji"},
        {"MopPzpProf_1.db", "Błąd DeleteByProf: Baza jest uszkodzona nie można wykonać operacji"},
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file.toStdString());
        const QString path = dataFile(file);
        ASSERT_TRUE(QFile::rename(path, path + ".aside"));
        // A folder under the table's name keeps the session from opening the file and also from
        // creating a new one in its place.
        QDir().mkpath(path);
        TProfSession profiles(Firm, false);
        EXPECT_EQ(thrownText([&] { profiles.DeleteProf(profile); }), text);
        // The folder has to go first, since the table cannot get its name back while the name is
        // taken.
        QDir().rmdir(path);
        ASSERT_TRUE(QFile::rename(path + ".aside", path));
        // With the table back, each count must still be 2; a table emptied before the failure
        // would show 1. This also leaves the data whole for the next case.
        EXPECT_EQ(counts(), (QList<int>{2, 2, 2, 2, 2, 2, 2, 2}));
    }
}
