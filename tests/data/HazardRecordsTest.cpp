/*
 * Checks the hazard records and their containers in memory, without any table. It covers the
 * starting values of a risk score, the packing of ids and flags into the eight bytes of a double,
 * the growth of the arrays, and deep copying. Many checks compare addresses as well as values,
 * because a copy that shared storage with its source would change along with it.
 */
#include "data/RiskData.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(RiskScoreRecord, StartsNotSet)
{
    const TRiskScore rs;
    // Here -1 means not set. Skutki, USD and Metoda start with other values, so a test for -1
    // cannot tell whether they were chosen.
    EXPECT_EQ(rs.Skutki_ludz, -1);
    EXPECT_EQ(rs.Skutki_mat, -1);
    EXPECT_EQ(rs.Skutki, 1);
    EXPECT_EQ(rs.Ekspozycja, -1.0);
    EXPECT_EQ(rs.Prawdop, -1.0);
    EXPECT_EQ(rs.WartoscRyzyka, -1.0);
    EXPECT_EQ(rs.KategoriaRyzyka, -1.0);
    EXPECT_EQ(rs.USD, 4.0);
    EXPECT_EQ(rs.Metoda, 2);
}

TEST(IdsPN, PacksLittleEndianBitForBit)
{
    TIdsPN ids;
    ids.IdWsk1 = 3;
    ids.IdWsk2 = 0;
    ids.FlagiMetody = 0x0012;
    ids.FlagiOdpowiedzi = 0x0203;
    const double stored = ids.ToDouble();
    unsigned char bytes[8];
    std::memcpy(bytes, &stored, 8);
    // Each part takes two bytes, low byte first, in the order of assignment above: 0x0203 becomes
    // 0x03, 0x02. The comparison is on bytes because the double only carries them and its numeric
    // value means nothing.
    const unsigned char expected[8] = {3, 0, 0, 0, 0x12, 0, 0x03, 0x02};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    EXPECT_EQ(TIdsPN::FromDouble(stored), ids);
}

TEST(IdsPN, NegativeIdsAndAllFlagsSurvive)
{
    TIdsPN ids;
    // A negative id must come back with its sign, and 32767 is the largest value a signed 16-bit
    // part can hold.
    ids.IdWsk1 = -2;
    ids.IdWsk2 = 32767;
    ids.FlagiMetody = 0x01FF;
    ids.FlagiOdpowiedzi = 0x03FF;
    EXPECT_EQ(TIdsPN::FromDouble(ids.ToDouble()), ids);
}

TEST(PolskaNormaRecord, CopyKeepsItsOwnHeader)
{
    TPolskaNorma first;
    first.IdsPN.FlagiMetody = 1;
    first.Prawdop2PN = 2.0;
    TPolskaNorma copy(first);
    // The pointer refers to a member of the same object. A plain memberwise copy would leave it
    // aimed at the header of first, and the write of 7 below would then change first.
    EXPECT_EQ(copy.pIdsPN, &copy.IdsPN);
    copy.pIdsPN->FlagiMetody = 7;
    EXPECT_EQ(first.IdsPN.FlagiMetody, 1);
    EXPECT_EQ(copy.Prawdop2PN, 2.0);
    TPolskaNorma assigned;
    assigned.Assign(first);
    EXPECT_EQ(assigned.pIdsPN, &assigned.IdsPN);
    EXPECT_EQ(assigned.IdsPN.FlagiMetody, 1);
}

TEST(SetOfDzkor, GrowsTenAtATimeAndZeroFillsTheRest)
{
    // A negative size is accepted and falls back to a capacity of 10.
    TSetOfDzkor set(-5);
    EXPECT_EQ(set.Capacity, 10);
    TDzkor record;
    record.Id_dzkor = 1;
    // Ten records fill the first block, and the eleventh takes the capacity from 10 to 20. Slots
    // 11 to 19 must then read as zero, although no record was ever put there.
    for (int i = 0; i < 11; ++i) {
        record.Id_zagr = i + 1;
        ASSERT_TRUE(set.Add(&record));
    }
    EXPECT_EQ(set.Capacity, 20);
    EXPECT_EQ(set.Count, 11);
    EXPECT_EQ(set.Items, set.Block);
    EXPECT_EQ(set.Items[10].Id_zagr, 11);
    for (int i = 11; i < 20; ++i)
        EXPECT_EQ(set.Items[i].Id_dzkor, 0);
}

TEST(SetOfDzkor, NullAddAndClear)
{
    TSetOfDzkor set;
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_EQ(set.Count, 0);
    TDzkor record;
    record.Id_dzkor = 5;
    ASSERT_TRUE(set.Add(&record));
    EXPECT_EQ(set.Capacity, 10);
    // Copied before Clear, so the copy can show that it has storage of its own. Clear itself
    // zeroes the records but keeps the capacity of 10.
    TSetOfDzkor copy(set);
    set.Clear();
    EXPECT_EQ(set.Count, 0);
    EXPECT_EQ(set.Capacity, 10);
    EXPECT_EQ(set.Items[0].Id_dzkor, 0);
    ASSERT_EQ(copy.Count, 1);
    EXPECT_EQ(copy.Items[0].Id_dzkor, 5);
}

TEST(SetOfDzkor, AddCutsLongTexts)
{
    TSetOfDzkor set;
    TDzkor record;
    // The record accepts texts of any length; the cut to the two widths shows in the stored copy
    // after Add.
    record.Przyczyna = QString(100, 'p');
    record.OpisDzialania = QString(600, 'o');
    set.Add(&record);
    EXPECT_EQ(set.Items[0].Przyczyna.size(), TDzkor::PrzyczynaWidth);
    EXPECT_EQ(set.Items[0].OpisDzialania.size(), TDzkor::OpisDzialaniaWidth);
}

TEST(ZagrRecord, AssignCopiesDeepAndKeepsOwnValuesWhereTheSourceHasNone)
{
    TZagr source;
    source.Id_zagr = 4;
    source.Nazwa = "Hałas";
    const int ids[] = {5, 9};
    source.SetListaDor(ids, 2);
    source.Opisy = new TZagrOpisZagr_Tab(2);
    source.Opisy->Get(0)->Id_ZagrOpis = 7;

    TZagr target;
    // The source has no risk score, so the target's own must survive Assign. ListaDor and Opisy
    // follow the other rule: the empty source further down sets both to null.
    target.DaneRS = new TRiskScore();
    target.DaneRS->Skutki_ludz = 40;
    target.Assign(source);
    ASSERT_NE(target.DaneRS, nullptr);
    EXPECT_EQ(target.DaneRS->Skutki_ludz, 40);
    EXPECT_EQ(target.Nazwa, "Hałas");
    ASSERT_EQ(target.LiczbaDor, 2);
    EXPECT_NE(target.ListaDor, source.ListaDor);
    EXPECT_EQ(target.ListaDor[1], 9);
    ASSERT_NE(target.Opisy, nullptr);
    EXPECT_NE(target.Opisy, source.Opisy);
    EXPECT_EQ(target.Opisy->Get(0)->Id_ZagrOpis, 7);

    TZagr empty;
    target.Assign(empty);
    EXPECT_EQ(target.ListaDor, nullptr);
    EXPECT_EQ(target.Opisy, nullptr);
    EXPECT_EQ(target.DaneRS->Skutki_ludz, 40);
}

TEST(ZagrRecord, CopyTakesRiskScoreAndNorm)
{
    TZagr source;
    source.DaneRS = new TRiskScore();
    source.DaneRS->Prawdop = 3;
    source.DanePN = new TPolskaNorma();
    source.DanePN->Skutki1PN = 2;
    const TZagr copy(source);
    ASSERT_NE(copy.DaneRS, nullptr);
    ASSERT_NE(copy.DanePN, nullptr);
    EXPECT_NE(copy.DaneRS, source.DaneRS);
    EXPECT_EQ(copy.DaneRS->Prawdop, 3);
    EXPECT_EQ(copy.DanePN->Skutki1PN, 2);
    // The header pointer must be right in a nested copy too, and point into the copied norm rather
    // than the source's.
    EXPECT_EQ(copy.DanePN->pIdsPN, &copy.DanePN->IdsPN);
}

struct Element {
    int value = 0;
};

TEST(Tablica, GetOutsideTheRangeIsNull)
{
    TTablica<Element> empty(0);
    EXPECT_EQ(empty.Count, 0);
    EXPECT_EQ(empty.Get(0), nullptr);
    EXPECT_EQ(empty.Get(-1), nullptr);
    Element* added = empty.Add();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(empty.Get(0), added);
    EXPECT_EQ(empty.Count, 1);
}

TEST(Tablica, DeepCopyKeepsNullElements)
{
    TTablica<Element> source(3);
    source.Items[0]->value = 1;
    // The slot is set to null right after the delete, since the copy and the destructor would
    // otherwise work on a dangling pointer. Copying must keep the gap, so that the element with
    // value 3 stays at index 2.
    delete source.Items[1];
    source.Items[1] = nullptr;
    source.Items[2]->value = 3;
    const TTablica<Element> copy(source);
    ASSERT_EQ(copy.Count, 3);
    EXPECT_EQ(copy.Get(1), nullptr);
    ASSERT_NE(copy.Get(2), nullptr);
    EXPECT_NE(copy.Get(2), source.Get(2));
    EXPECT_EQ(copy.Get(2)->value, 3);
}

TEST(SetOfZagr, AddReturnsTheNewIndex)
{
    TSetOfZagr set;
    // Add gives an index here, whereas the plain array above returns the new element. A hazard
    // created this way has the id -1 until it gets a real one.
    EXPECT_EQ(set.Add(), 0);
    EXPECT_EQ(set.Add(), 1);
    EXPECT_EQ(set.Get(1)->Id_zagr, -1);
    TSetOfZagr three(3);
    EXPECT_EQ(three.Count, 3);
}
