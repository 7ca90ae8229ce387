/*
 * Exercises the register of company 6, kept as a tree over five tables: entries own employment
 * records with years, and cards with measurements. A tree is built in memory, written with one
 * call on the entry session, which puts the generated keys into the objects, and read back by
 * profile or as a whole. Where a session takes a second constructor argument, it decides whether
 * the session also handles the rows below its own. The other cases pin what happens with missing
 * rows, null elements and tables that cannot be opened.
 */
#include "DataFixture.h"
#include "MaintenanceRows.h"

#include "data/KartaSession.h"
#include "data/PomiarSession.h"
#include "data/RejestrSession.h"
#include "data/ZatrudRokSession.h"
#include "data/ZatrudnienieSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

// Some tests build file names with this number, such as Pomiar_6.db and Karta_6.db, so they have
// to change together.
const int Firm = 6;

class Register : public DataFixture {
protected:
    int rows(TDBSession&& session)
    {
        // A filter left on would hide rows from the count.
        session.Table->SetFiltered(false);
        return session.Table->RecordCount();
    }

    // Goes level by level: entries, employment records, years, cards, measurements. One tree from
    // newTree gives {1, 1, 4, 1, 4}.
    QList<int> tableRows()
    {
        return {rows(TRejestrSession(Firm, false)), rows(TZatrudnienieSession(Firm, false)),
                rows(TZatrudRokSession(Firm)), rows(TKartaSession(Firm, false)), rows(TPomiarSession(Firm))};
    }

    // One entry of a profile with one employment record (four years) and one card (four
    // measurements), all new.
    TSetOfRejestr* newTree(int profile)
    {
        auto* entries = new TSetOfRejestr(1);
        TRejestr* entry = entries->Get(0);
        entry->Id_profil = profile;
        entry->Stanowisko = "Spawalnia";
        entry->Zatrudnienia = new TSetOfZatrudnienie(1);
        // The year and measurement sets come with four elements each. Just the first is filled in
        // here, but all four are stored.
        entry->Zatrudnienia->Get(0)->Lata->Get(0)->Rok = 2005;
        entry->Karty = new TSetOfKarta(1);
        entry->Karty->Get(0)->Kod = "Hałas";
        entry->Karty->Get(0)->Pomiary->Get(0)->Wynik_Pom = "85 dB";
        return entries;
    }

    // Every record of an entry's tree, one line each, depth first.
    static QStringList tree(const TRejestr& entry)
    {
        QStringList lines{
            QString("wpis %1 profil %2 %3").arg(entry.Id_Rejestr).arg(entry.Id_profil).arg(entry.Nr_Karty)};
        // A set that is null gets a line of its own, so it cannot pass for a set that is merely
        // empty.
        if (!entry.Zatrudnienia || !entry.Karty)
            return lines << "bez zbioru";
        for (int i = 0; i < entry.Zatrudnienia->Count; ++i) {
            const TZatrudnienie* employment = entry.Zatrudnienia->Get(i);
            // The number of children is part of the line, so a record without any still shows it.
            lines << QString(" zatr %1 lata %2").arg(employment->Id_Zatr).arg(employment->Lata->Count);
            for (int y = 0; y < employment->Lata->Count; ++y)
                lines << QString("  rok %1").arg(employment->Lata->Get(y)->Rok);
        }
        for (int i = 0; i < entry.Karty->Count; ++i) {
            const TKarta* card = entry.Karty->Get(i);
            lines << QString(" karta %1 %2 pomiary %3").arg(card->Id_Karta).arg(card->Kod).arg(card->Pomiary->Count);
            for (int m = 0; m < card->Pomiary->Count; ++m)
                lines << QString("  pomiar %1").arg(card->Pomiary->Get(m)->Wynik_Pom);
        }
        return lines;
    }
};

// Adds to the entry a card of that code with the first count measurements of its first card.
void AppendCopyOfFirstCard(TRejestr& entry, const QString& code, int count)
{
    TKarta* card = entry.Karty->Add();
    card->Kod = code;
    // A new card brings its own measurements, so they are replaced to get exactly count of them,
    // or none for 0. The first card must have at least count measurements, because the loop reads
    // that many.
    delete card->Pomiary;
    card->Pomiary = new TSetOfPomiar(count);
    for (int m = 0; m < count; ++m)
        card->Pomiary->Get(m)->Wynik_Pom = entry.Karty->Get(0)->Pomiary->Get(m)->Wynik_Pom + " " + code;
}

} // namespace

// The card is written as constructed, so its four measurements are empty; they are stored all the
// same, each under the key the card has just been given.
TEST_F(Register, NewCardWithChildrenIsStoredWithItsFourMeasurements)
{
    TKartaSession cards(Firm, true);
    TKarta card;
    card.Id_Rejestr = 3;
    ASSERT_TRUE(cards.WriteData(card));
    EXPECT_GT(card.Id_Karta, 0);
    TPomiarSession measurements(Firm);
    ASSERT_EQ(measurements.Table->RecordCount(), 4);
    for (measurements.Table->First(); !measurements.Table->Eof(); measurements.Table->Next())
        EXPECT_EQ(measurements.Table->FieldByName("Id_Karta")->AsInteger(), card.Id_Karta);
}

// Slots without a year are passed over, and the span runs from the lowest to the highest year
// wherever they stand: 2003 in slot 0 and 2001 in slot 2 give "2001 - 2003".
TEST_F(Register, YearsTextSpansTheYearsSet)
{
    TZatrudnienie record;
    EXPECT_EQ(record.YearsText(), "brak danych");
    record.Lata->Get(0)->Rok = 2003;
    record.Lata->Get(2)->Rok = 2001;
    EXPECT_EQ(record.YearsText(), "2001 - 2003");
    TZatrudnienie single;
    single.Lata->Get(1)->Rok = 2005;
    EXPECT_EQ(single.YearsText(), "2005 - 2005");
    delete single.Lata;
    // With no set at all the text is empty, unlike the "brak danych" given for a set without
    // years.
    single.Lata = nullptr;
    EXPECT_EQ(single.YearsText(), "");
}

// An entry without a key gets null, while a stored entry that has no cards gets an empty set.
TEST_F(Register, CardsOfAnEntry)
{
    TKartaSession cards(Firm, true);
    TRejestr unstored;
    EXPECT_EQ(cards.GetAllData(unstored), nullptr);
    TRejestr stored;
    stored.Id_Rejestr = 9;
    std::unique_ptr<TSetOfKarta> none(cards.GetAllData(stored));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count, 0);
}

TEST_F(Register, MissingCardWritesNeitherItNorItsMeasurements)
{
    TKartaSession cards(Firm, true);
    TKarta card;
    // A key that is set means an existing row. There is no card 40, so the write answers false,
    // and it must not store the measurements on their own either.
    card.Id_Karta = 40;
    EXPECT_FALSE(cards.WriteData(card));
    EXPECT_EQ(tableRows(), (QList<int>{0, 0, 0, 0, 0}));
    // Deleting with a key of 0, or one that is not there, must pass without an exception.
    cards.DeleteData(0);
    cards.DeleteData(40);
}

// A null element is skipped and does not count as a failure, so three slots with the middle one
// empty store two rows and the answer is true. A null array answers false.
TEST_F(Register, WriteAllSkipsNullElementsAndRefusesANullArray)
{
    TPomiarSession measurements(Firm);
    EXPECT_FALSE(measurements.WriteAllData(nullptr));
    TSetOfPomiar all(3);
    all.Items[0]->Miejsce = "Hala";
    delete all.Items[1];
    all.Items[1] = nullptr;
    all.Items[2]->Miejsce = "Magazyn";
    EXPECT_TRUE(measurements.WriteAllData(&all));
    QStringList places;
    for (measurements.Table->First(); !measurements.Table->Eof(); measurements.Table->Next())
        places << measurements.Table->FieldByName("Miejsce")->AsString();
    EXPECT_EQ(places, (QStringList{"Hala", "Magazyn"}));
}

// The first card is new and gets stored; the second fails. The answer covers the whole set, so it
// is false, yet the row already written stays.
TEST_F(Register, WriteAllReportsASingleFailedWrite)
{
    TKartaSession cards(Firm, false);
    TSetOfKarta all(2);
    all.Get(1)->Id_Karta = 77; // a card whose row is not there
    EXPECT_FALSE(cards.WriteAllData(&all));
    EXPECT_EQ(cards.Table->RecordCount(), 1);
}

TEST_F(Register, WholeTreeIsWrittenInOneCallAndReadBackDepthFirst)
{
    std::unique_ptr<TSetOfRejestr> entries(newTree(2));
    TRejestrSession session(Firm, true);
    ASSERT_TRUE(session.WriteAllData(entries.get()));
    EXPECT_EQ(tableRows(), (QList<int>{1, 1, 4, 1, 4}));
    // A tree of another profile, there to show that reading profile 2 leaves it out and reading
    // with -1 takes it in.
    std::unique_ptr<TSetOfRejestr> other(newTree(3));
    session.WriteAllData(other.get());

    std::unique_ptr<TSetOfRejestr> read(session.GetAllData(2));
    // Reading one profile must not leave a filter behind that would narrow later use of the
    // session.
    EXPECT_FALSE(session.Table->Filtered());
    ASSERT_EQ(read->Count, 1);
    const TRejestr* entry = read->Get(0);
    EXPECT_EQ(entry->Stanowisko, "Spawalnia");
    ASSERT_EQ(entry->Zatrudnienia->Count, 1);
    EXPECT_EQ(entry->Zatrudnienia->Get(0)->YearsText(), "2005 - 2005");
    ASSERT_EQ(entry->Karty->Count, 1);
    EXPECT_EQ(entry->Karty->Get(0)->Kod, "Hałas");
    ASSERT_EQ(entry->Karty->Get(0)->Pomiary->Count, 4);
    EXPECT_EQ(entry->Karty->Get(0)->Pomiary->Get(0)->Wynik_Pom, "85 dB");
    std::unique_ptr<TSetOfRejestr> every(session.GetAllData(-1));
    EXPECT_EQ(every->Count, 2);
}

TEST_F(Register, WholeRegisterReadsTheSameTreesAsTheReadOfEachProfile)
{
    // Children of different entries lie mixed in the tables, one entry has neither employment
    // nor cards, and one card has no measurements.
    std::unique_ptr<TSetOfRejestr> first(newTree(2));
    std::unique_ptr<TSetOfRejestr> second(newTree(3));
    auto* bare = new TSetOfRejestr(1);
    bare->Get(0)->Id_profil = 2;
    bare->Get(0)->Nr_Karty = "pusta";
    // Empty sets are given on purpose, so the entry is stored with nothing below it.
    bare->Get(0)->Zatrudnienia = new TSetOfZatrudnienie();
    bare->Get(0)->Karty = new TSetOfKarta();
    std::unique_ptr<TSetOfRejestr> third(bare);
    TRejestrSession session(Firm, true);
    session.WriteAllData(first.get());
    session.WriteAllData(second.get());
    session.WriteAllData(third.get());
    AppendCopyOfFirstCard(*first->Get(0), "Pył", 0);
    AppendCopyOfFirstCard(*second->Get(0), "Drgania", 2);
    // The entries now have keys, so this round rewrites them and adds just the new cards. The
    // first round used card keys 1 and 2, so these get 3 and 4, and their rows lie after those of
    // both entries.
    session.WriteAllData(first.get());
    session.WriteAllData(second.get());

    QStringList byProfile;
    for (int profile : {2, 3}) {
        std::unique_ptr<TSetOfRejestr> read(session.GetAllData(profile));
        for (int i = 0; i < read->Count; ++i)
            byProfile << tree(*read->Get(i));
    }
    std::unique_ptr<TSetOfRejestr> whole(session.GetAllData(-1));
    ASSERT_EQ(whole->Count, 3);
    QStringList all;
    // The whole register comes in the order the entries were stored: profile 2, profile 3, then
    // the bare entry of profile 2. Reading by profile puts both entries of profile 2 first, hence
    // 0, 2, 1.
    for (int i : {0, 2, 1})
        all << tree(*whole->Get(i));
    EXPECT_EQ(all, byProfile);
    // Equal lists alone would not show an error common to both ways of reading, so two lines are
    // checked against fixed values.
    EXPECT_TRUE(all.contains(" karta 4 Drgania pomiary 2"));
    EXPECT_TRUE(all.contains(" karta 3 Pył pomiary 0"));
}

// Both trees belong to the same profile, so the deletion has to go by the key of the entry and the
// keys below it, not by the profile.
TEST_F(Register, DeletingAnEntryLeavesNothingOfItsTree)
{
    std::unique_ptr<TSetOfRejestr> first(newTree(2));
    std::unique_ptr<TSetOfRejestr> second(newTree(2));
    {
        TRejestrSession session(Firm, true);
        session.WriteAllData(first.get());
        session.WriteAllData(second.get());
    }
    TRejestrSession session(Firm, true);
    session.DeleteData(first->Get(0)->Id_Rejestr);
    EXPECT_EQ(tableRows(), (QList<int>{1, 1, 4, 1, 4}));
    // What is left is the second tree.
    const TRejestr* kept = second->Get(0);
    const int entry = kept->Id_Rejestr;
    const int employment = kept->Zatrudnienia->Get(0)->Id_Zatr;
    const int card = kept->Karty->Get(0)->Id_Karta;
    ASSERT_GT(employment, 0);
    ASSERT_GT(card, 0);
    TZatrudnienieSession employments(Firm, false);
    TZatrudRokSession years(Firm);
    TKartaSession cards(Firm, false);
    TPomiarSession measurements(Firm);
    EXPECT_EQ(columnValues(session, "Id_Rejestr"), QList<int>{entry});
    EXPECT_EQ(columnValues(employments, "Id_Rejestr"), QList<int>{entry});
    // Expects four rows, each with the key of the kept employment record.
    EXPECT_EQ(columnValues(years, "Id_Zatr"), QList<int>(4, employment));
    EXPECT_EQ(columnValues(cards, "Id_Rejestr"), QList<int>{entry});
    EXPECT_EQ(columnValues(measurements, "Id_Karta"), QList<int>(4, card));
}

// The blocked table lies at the lowest level, under the cards. Its failure must come up through
// the deletion of the entry before a row at any level has gone, so the counts at the end are those
// of a complete tree.
TEST_F(Register, DeleteStopsWhenALowerTableCannotBeOpened)
{
    std::unique_ptr<TSetOfRejestr> tree(newTree(2));
    {
        TRejestrSession session(Firm, true);
        session.WriteAllData(tree.get());
    }
    const QString measurements = dataFile("Pomiar_6.db");
    ASSERT_TRUE(QFile::rename(measurements, measurements + ".aside"));
    // A folder in place of the file makes the table impossible to open or to create anew.
    QDir().mkpath(measurements);
    {
        TRejestrSession session(Firm, true);
        try {
            session.DeleteData(tree->Get(0)->Id_Rejestr);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      "Błąd TPomiarSession->DeleteDataByParent: Baza jest "
                      "uszkodzona nie można wykonać operacji");
        }
    }
    QDir().rmdir(measurements);
    ASSERT_TRUE(QFile::rename(measurements + ".aside", measurements));
    EXPECT_EQ(tableRows(), (QList<int>{1, 1, 4, 1, 4}));
}

// Opened without children, the card session does not read measurements: the card shows the four
// empty ones it is constructed with, not the stored "Hala".
TEST_F(Register, CardsWithoutChildrenKeepTheirFourEmptyMeasurements)
{
    {
        TKartaSession cards(Firm, true);
        TKarta card;
        card.Id_Rejestr = 5;
        card.Pomiary->Get(0)->Miejsce = "Hala";
        cards.WriteData(card);
    }
    TKartaSession cards(Firm, false);
    TRejestr entry;
    entry.Id_Rejestr = 5;
    std::unique_ptr<TSetOfKarta> read(cards.GetAllData(entry));
    ASSERT_EQ(read->Count, 1);
    ASSERT_EQ(read->Get(0)->Pomiary->Count, 4);
    EXPECT_TRUE(read->Get(0)->Pomiary->Get(0)->Miejsce.isEmpty());
    // Deleting through this session removes the card alone, so its four measurement rows remain.
    cards.DeleteData(read->Get(0)->Id_Karta);
    EXPECT_EQ(tableRows(), (QList<int>{0, 0, 0, 0, 4}));
}

TEST_F(Register, ClosedSessionNamesItsClassAndOperation)
{
    // The folder is there before the session is constructed, so the card table never opens and the
    // write must throw.
    QDir().mkpath(dataFile("Karta_6.db"));
    TKartaSession cards(Firm, false);
    TKarta card;
    try {
        cards.WriteData(card);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Błąd TKartaSession->WriteData: Baza jest uszkodzona nie można wykonać operacji");
    }
}
