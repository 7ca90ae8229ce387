/*
 * Checks the detailed card, which prints under each hazard one row for every pair of a work and a
 * place. Tests choose a method, add hazards, then occurrences that refer to them by id, and
 * prepare the card or call its band handlers directly. Rows are recognised by the order of the
 * texts on the pages, where the cells of one row follow each other. The last tests measure a
 * wrapped value inside its cell and check how long a card without parameters lives.
 */
#include "CardFixture.h"

#include "platform/report/ReportCanvas.h"
#include "tests/platform/report/PageReading.h"

#include "reports/RaportSzczegKarta.h"

#include <QPointer>

namespace {

class SzczegCard : public CardFixture {
protected:
    // Prepares the card once, after all hazards and occurrences have been added by the test.
    std::unique_ptr<TRaportSzczeg> card(const QStringList& names = {})
    {
        auto form = std::make_unique<TRaportSzczeg>(owner.get(), nullptr, employees(names), &params);
        form->QuickRep1->Prepare();
        return form;
    }
};

} // namespace

TEST_F(SzczegCard, EveryOccurrenceGetsItsPairRowUnderItsHazard)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 45).Metoda = 5;
    addRiskScore(7, 2, "Upadek z wysokości", 120).Metoda = 1;
    addOccurrence(1, "Spawanie", "Hala 2 – stanowisko spawalnicze przy suwnicy z długą nazwą obszaru pracy", {1});
    addOccurrence(2, "Montaż", "Rusztowanie", {2});
    // This second pair of hazard 1 is added after one of hazard 2, so the test shows that pairs
    // are grouped by hazard and keep their order within the group.
    addOccurrence(1, "Szlifowanie", "Hala 3", {1});
    TZagrProf& bare = addOccurrence(1, "Cięcie", "Hala 4");
    // A pair with neither a score nor a work must still print its row, with a question mark in
    // place of the work's name.
    bare.RiskScore.reset();
    bare.Pzp = nullptr;
    auto form = card({"Nowak Anna"});
    const QStringList texts = allTexts(*form->QuickRep1);
    const qsizetype first = texts.indexOf("Spawanie");
    const qsizetype second = texts.indexOf("Szlifowanie");
    const qsizetype heading2 = texts.indexOf("2. Upadek z wysokości");
    // indexOf gives -1 for a text that is not there, and -1 would pass as coming before the second
    // pair, so the first is checked on its own.
    ASSERT_GE(first, 0);
    EXPECT_LT(first, second);
    EXPECT_LT(second, heading2) << "the pairs print under their own hazard, in set order";
    EXPECT_TRUE(texts.contains("?"));
    EXPECT_TRUE(texts.contains("innych zagrożeń"));
    EXPECT_TRUE(texts.contains("urazów, awarii, wypadków"));
    EXPECT_TRUE(texts.contains("0,2500"));
    const qsizetype bareRow = texts.indexOf("Hala 4");
    ASSERT_GT(bareRow, 0);
    EXPECT_EQ(texts.at(bareRow - 1), "?");
    EXPECT_NE(texts.at(bareRow + 1), "0,2500") << "the bare pair shows no figures of the row before it";
    // Both full pairs of hazard 1 name action 1, yet it is printed once.
    EXPECT_EQ(texts.count("Środek ochrony A"), 1);
    EXPECT_TRUE(texts.contains("Przyjąłem do wiadomości i zobowiązuję się do stosowania wyżej wymienionych środków "
                               "ochrony:"));
    writeSample(*form->QuickRep1, "karta_szczeg_rs");
    EXPECT_EQ(form->ExportWord(QStringLiteral(RISK_TEST_OUTPUT) + "/karta_szczeg_rs.doc"), 0);
}

TEST_F(SzczegCard, APairRowIsAsHighAsItsTallerName)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 45);
    addOccurrence(1, "Spawanie",
                  "Hala 2 – stanowisko spawalnicze przy suwnicy z długą nazwą obszaru pracy i wielu słów");
    auto form = std::make_unique<TRaportSzczeg>(owner.get(), nullptr, employees({}), &params);
    bool more = false;
    // The hazard has to be fetched first, because the pair handler below goes through the
    // occurrences of the current hazard.
    form->DetailZagrANeedData(more);
    ASSERT_TRUE(more);
    form->DetailPzp1NeedData(more);
    ASSERT_TRUE(more);
    EXPECT_GT(form->QRMMop1->Height, 17);
    EXPECT_EQ(form->QRMPzp1->Height, form->QRMMop1->Height);
    // The short work name takes the height of the wrapped place name, and the band is 7 units
    // higher than both.
    EXPECT_EQ(form->DetailPzp1->Height, form->QRMMop1->Height + 7);
    form->DetailPzp1NeedData(more);
    EXPECT_FALSE(more);
}

TEST_F(SzczegCard, PNPairsShowTheirKindOfEstimate)
{
    useMethod(1);
    addPN(7, 1, "Pył spawalniczy", true);
    TZagrProf& measured = addOccurrence(1, "Spawanie", "Hala 2");
    measured.PN->IdsPN.FlagiMetody = 2;
    measured.PN->Prawdop1PN = 3.25;
    addOccurrence(1, "Szlifowanie", "Hala 3");
    auto form = card();
    const QStringList texts = allTexts(*form->QuickRep1);
    const qsizetype row1 = texts.indexOf("Spawanie");
    ASSERT_GE(row1, 0);
    // With this flag the two word columns show dashes and the number 3.25 is printed as 3,25. The
    // row has six texts.
    EXPECT_EQ(texts.mid(row1, 6), (QStringList{"Spawanie", "Hala 2", "-", "-", "3,25", "małe"}));
    const qsizetype row2 = texts.indexOf("Szlifowanie");
    EXPECT_EQ(texts.mid(row2, 7),
              (QStringList{"Szlifowanie", "Hala 3", "duże", "wysoce", "prawdopodobne", "-", "małe"}))
        << "a matrix estimate has no measured value; the long word wraps in its cell";
    EXPECT_TRUE(texts.contains("dopuszczalne"));
    writeSample(*form->QuickRep1, "karta_szczeg_pn");
}

TEST_F(SzczegCard, ALongPNWordWrapsWithinItsCell)
{
    useMethod(1);
    addPN(7, 1, "Hałas ciągły", false);
    addOccurrence(1, "Spawanie", "Hala 2").PN->Prawdop1PN = 2;
    auto form = card();
    const ReportPage& page = *form->QuickRep1->QRPrinter()->Page(1);
    std::vector<TextPrimitive> lines;
    for (const TextPrimitive& text : page_reading::texts(page)) {
        if (text.text == "wysoce" || text.text == "prawdopodobne")
            lines.push_back(text);
    }
    ASSERT_EQ(lines.size(), 2u) << "the value takes two lines";
    const QRectF* cell = nullptr;
    // The frames are kept in a named vector because cell points into it and is used until the end
    // of the test.
    const std::vector<RectPrimitive> cells = page_reading::primitivesOf<RectPrimitive>(page);
    for (const RectPrimitive& frame : cells) {
        if (frame.rect.contains(lines.front().origin))
            cell = &frame.rect;
    }
    ASSERT_NE(cell, nullptr);
    for (const TextPrimitive& line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        // The width is measured with the font the line was printed in, so the right edge can be
        // compared with that of the frame.
        const double width = ReportCanvas::Metrics(line.font.toFont()).horizontalAdvance(line.text);
        EXPECT_GE(line.origin.x(), cell->left());
        EXPECT_LE(line.origin.x() + width, cell->right());
        EXPECT_LT(line.origin.y(), cell->bottom()) << "the row is as high as the wrapped value";
    }
}

TEST_F(SzczegCard, WithoutPrintParametersItPrintsNothingAndStaysWithItsCreator)
{
    auto form = std::make_unique<TRaportSzczeg>(owner.get(), nullptr, employees({}), nullptr);
    // The guarded pointer turns null when the card is destroyed, so it can be tested without
    // touching a freed object.
    QPointer<TRaportSzczeg> watched = form.get();
    form->QuickRep1->Prepare();
    EXPECT_TRUE(pageTexts(*form->QuickRep1->QRPrinter()->Page(1)).isEmpty());
    // Anything the card has queued gets its turn here, before the check that it still exists.
    gui_testing::processEvents();
    ASSERT_TRUE(watched) << "the card freed itself under its owner";
    form.reset();
    EXPECT_FALSE(watched);
}
