/*
 * Checks the helpers for register records on objects built in memory: the texts of card kinds,
 * copying and removing records, comparing whole registers, and input of yearly figures. The
 * comparison test relies on copies being deep, since it changes a copy and expects the stored
 * original to differ from it.
 */
#include "registers/RegisterRecords.h"

#include <gtest/gtest.h>

TEST(RegisterRecords, CardKindsHaveTheirTextsAndOnlyThreePrint)
{
    const struct {
        int kind;
        const char* text;
        bool printable;
    } cases[] = {{0, "brak danych", false},
                 {1, "Czynniki chemiczne", true},
                 {2, "Pyły", true},
                 {3, "Czynniki fizyczne", true},
                 {4, "Czynniki biologiczne", false},
                 {5, "Czynniki uciążliwe", false},
                 {6, "", false},
                 {-1, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CardKindText(c.kind), QString::fromUtf8(c.text));
        EXPECT_EQ(PrintableCardKind(c.kind), c.printable);
    }
}

TEST(RegisterRecords, AppendingCopiesDeepAndMakesTheSetWhenMissing)
{
    TKarta card;
    card.Kod = "Hałas";
    // Starts as null so that the first AppendCopy has to create the set; the test owns it and
    // deletes it at the end.
    TSetOfKarta* set = nullptr;
    TKarta* first = AppendCopy(set, card);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Count, 1);
    EXPECT_EQ(first->Kod, "Hałas");
    // Changing the source between two copies shows their depth: the first copy keeps an empty
    // result, the second carries "85 dB".
    card.Pomiary->Get(0)->Wynik_Pom = "85 dB";
    AppendCopy(set, card);
    EXPECT_EQ(set->Count, 2);
    EXPECT_NE(set->Get(1)->Pomiary, card.Pomiary);
    EXPECT_EQ(set->Get(1)->Pomiary->Get(0)->Wynik_Pom, "85 dB");
    EXPECT_TRUE(first->Pomiary->Get(0)->Wynik_Pom.isEmpty());

    // Removal goes by identity and not by content, so the source card is refused although an equal
    // copy is in the set.
    EXPECT_FALSE(RemoveRecord(set, &card));
    EXPECT_TRUE(RemoveRecord(set, first));
    EXPECT_EQ(set->Count, 1);
    EXPECT_EQ(set->Get(0)->Pomiary->Get(0)->Wynik_Pom, "85 dB");
    EXPECT_TRUE(RemoveRecord(set, set->Get(0)));
    EXPECT_EQ(set->Count, 0);
    delete set;
}

TEST(RegisterRecords, AChangeAnywhereInTheTreeMakesTheRegisterDiffer)
{
    TSetOfRejestr stored(1);
    stored.Get(0)->Karty = new TSetOfKarta(1);
    stored.Get(0)->Zatrudnienia = new TSetOfZatrudnienie(1);
    const TSetOfRejestr empty;
    EXPECT_TRUE(SameRegister(&stored, &stored));
    EXPECT_FALSE(SameRegister(&stored, &empty));
    // Each change touches a different depth, from a plain field of the register down to a single
    // measurement or year, and the last one adds a card.
    const std::function<void(TRejestr&)> changes[] = {
        [](TRejestr& e) { e.Regon = "123"; },
        [](TRejestr& e) { e.Karty->Get(0)->Pomiary->Get(3)->Inter_wyniku = "x"; },
        [](TRejestr& e) { e.Zatrudnienia->Get(0)->Lata->Get(2)->Zatr_Nocna = 1; },
        [](TRejestr& e) { AppendCopy(e.Karty, TKarta()); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy for each change keeps the changes from adding up. If copying shared the
        // nested sets, both sides would change together and still compare equal.
        TSetOfRejestr copy(stored);
        EXPECT_TRUE(SameRegister(&stored, &copy));
        changes[i](*copy.Get(0));
        EXPECT_FALSE(SameRegister(&stored, &copy));
    }
}

TEST(RegisterRecords, YearFiguresTakeDigitsUpToTheIntegerRange)
{
    YearFigureValidator validator;
    // The limit is the largest 32-bit signed integer, 2147483647; one more is refused, so accepted
    // text fits an int. Empty text is accepted and reads as 0.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"", true},           {"0", true},           {"2024", true},
                 {"2147483647", true}, {"2147483648", false}, {"9999999999", false},
                 {"-1", false},        {"1,5", false},        {"12a", false},
                 {" 1", false},        {"+3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = c.text;
        int position = text.size();
        // Only Acceptable counts as accepted; an Intermediate verdict is treated like a refusal.
        EXPECT_EQ(validator.validate(text, position) == QValidator::Acceptable, c.accepted);
    }
    EXPECT_EQ(YearFigure("2147483647"), 2147483647);
    EXPECT_EQ(YearFigure(""), 0);
}
