// Pictures of the hazard windows with typical contents, written beside the test program to be
// looked at; each test checks what its picture must show.
#include "hazards/KalkPrawdop.h"
#include "hazards/KalkStratyMat.h"
#include "hazards/ViewLongOpis.h"
#include "hazards/ViewNDS.h"
#include "hazards/ViewNDSEdit.h"

#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "tests/hazards/EditorFixture.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

using gui_testing::child;
using gui_testing::typeText;

namespace {

// RISK_TEST_OUTPUT must expand to a string literal, since QStringLiteral builds the string at
// compile time. It needs no trailing slash, because render() adds one.
const QString outputFolder = QStringLiteral(RISK_TEST_OUTPUT);

class RenderWindowsTest : public OwnerFormFixture {
protected:
    void SetUp() override
    {
        OwnerFormFixture::SetUp();
        // googletest builds a new fixture object for each test, so the calculator inputs filled in
        // by one test do not reach the next.
        zagr.DaneRS = new TRiskScore;
    }

    // The name comes without folder or extension. The texts are the ones the picture must show;
    // with an empty list the caller has to check the returned picture itself, cell by cell or by
    // colour.
    static QImage render(QWidget* window, const QString& name, const QStringList& texts)
    {
        return window_layout::expectDrawn(window, outputFolder + "/" + name + ".png", texts);
    }

    TZagr zagr;
};

TEST_F(RenderWindowsTest, ProbabilityCalculator)
{
    zagr.DaneRS->N = 32;
    zagr.DaneRS->R = 2020;
    zagr.DaneRS->W = 2;
    // The expected texts follow from these inputs: 2026 - 2020 gives 6 years, and 2 / (32 * 6) =
    // 0.0104, shown as 1,04 %.
    auto* calc = new TViewKalkPrawdop(&owner, 0, &zagr, "Hałas przy pracy szlifierki kątowej", 2026);
    gui_testing::showWindow(calc);
    render(calc, "KalkPrawdop",
           {"Hałas przy pracy szlifierki kątowej", "32", "2020", "liczba lat 6", "2", "1,04 %",
            "całkiem prawdopodobne - 10 % (1 na 10)"});
    calc->close();
}

TEST_F(RenderWindowsTest, MaterialLossCalculator)
{
    // The amount is in thousands of PLN: 1350 is 1.35 million, which falls in the band from 400
    // thousand to 4 million.
    zagr.DaneRS->SW = 1350;
    auto* calc = new TViewKalkStratyMat(&owner, 0, &zagr, "Pożar magazynu źródeł zapłonu");
    gui_testing::showWindow(calc);
    render(calc, "KalkStratyMat",
           {"Pożar magazynu źródeł zapłonu", "1350", "1350,00 tys. PLN", "400 tys. - 4 mln PLN"});
    calc->close();
}

TEST_F(RenderWindowsTest, LimitValueListWithMarkedRows)
{
    // The list is filled before the window is created, so these five entries are there when it
    // builds its grid.
    TSetNds* list = store->NdsList;
    const QList<QPair<QString, QString>> entries{{"Hałas w środowisku pracy", "db"},
                                                 {"Pył całkowity", "mg/m^3"},
                                                 {"Azbest", "włókien/m^3"},
                                                 {"Mikroklimat gorący", "WBGT w ^oC"},
                                                 {"Promieniowanie", "MW~t/mg"}};
    for (const auto& [name, unit] : entries) {
        auto* entry = new TNds;
        entry->Nazwa = name;
        entry->Jednostka = unit;
        list->Add(entry);
    }
    auto* window = new TView_NDS(&owner);
    gui_testing::showWindow(window);
    // The new entry is not put into the list here; it reaches the window through the message. Its
    // Stan of 2 marks it as added, as 3 and 4 below mark changed and deleted.
    auto* added = new TNds;
    added->Nazwa = "Żelazo - dymy";
    added->Jednostka = "mg/m^3";
    added->Stan = 2;
    sendMessage(window, WindowMessage::LimitValues, WindowMessage::LimitValueEdited, added);
    // Below the heading in row 0 the rows keep the order of the list, so row 2 is "Pył całkowity"
    // and row 3 "Azbest", the names expected further down in blue and red.
    window->DrawNDS->setRow(2);
    // The change is made in the very object the row refers to. The cast is unchecked and relies on
    // the rows keeping TNds entries in Data.
    auto* changed = static_cast<TNds*>(window->DrawNDS->FGetCell(0, 2)->Data);
    changed->Stan = 3;
    sendMessage(window, WindowMessage::LimitValues, WindowMessage::LimitValueEdited, changed);
    window->DrawNDS->setRow(3);
    auto* deleted = static_cast<TNds*>(window->DrawNDS->FGetCell(0, 3)->Data);
    deleted->Stan = 4;
    sendMessage(window, WindowMessage::LimitValues, WindowMessage::LimitValueEdited, deleted);
    // The selection goes to a row whose colours are not tested, away from the marked ones and from
    // "Promieniowanie".
    window->DrawNDS->setRow(1);
    const QImage picture = render(window, "ViewNDS", {});
    // Added green, changed blue, deleted red; the others in the grid's own colour.
    const QList<QPair<QString, QColor>> marks{
        {"Żelazo - dymy", QColor(0, 128, 0)}, {"Pył całkowity", QColor(0, 0, 255)}, {"Azbest", QColor(255, 0, 0)}};
    for (const auto& [name, colour] : marks) {
        SCOPED_TRACE(name.toStdString());
        // indexOf gives -1 for a missing name and 0 for the heading, so the assertion below
        // refuses both before the row is used.
        const int row = int(window->DrawNDS->FGetCols(0).indexOf(name));
        ASSERT_GT(row, 0);
        for (int col = 0; col < 2; ++col) {
            expectCellDrawn(picture, window, window->DrawNDS, col, row);
            EXPECT_TRUE(holdsColour(picture, cellIn(window, window->DrawNDS, col, row), colour)) << col;
        }
    }
    // The counter-check: an entry that was never edited must show none of the three mark colours,
    // or a grid painting all its rows alike would pass.
    const int plain = int(window->DrawNDS->FGetCols(0).indexOf("Promieniowanie"));
    for (const auto& mark : marks)
        EXPECT_FALSE(holdsColour(picture, cellIn(window, window->DrawNDS, 0, plain), mark.second))
            << "Promieniowanie is marked";
    // The three edits are not meant to be stored, so the window is told it has no changes before
    // it is closed.
    window->SetUnchanged(true);
    window->close();
}

TEST_F(RenderWindowsTest, LimitValueEditorWithUnitPreview)
{
    // The editor is given the address of a local, so it has to be closed before the test returns.
    TNds entry;
    entry.Nazwa = "Pył całkowity";
    entry.Opis = "Frakcja wdychalna pyłu";
    entry.Jednostka = "mg/m^3";
    auto* editor = new TView_NDS_Edit(&owner, &entry, 2);
    gui_testing::showWindow(editor);
    const QImage picture =
        render(editor, "ViewNDSEdit", {"Pył całkowity", "Frakcja wdychalna pyłu", "mg/m^3", "Podgląd jednostki"});
    // The preview raises the 3 above the line.
    expectCellDrawn(picture, editor, editor->DrawJednostka, 0, 0);
    // The cell's text keeps the caret form; the raising belongs to the drawing, so the text alone
    // would not prove it and the picture is checked as well.
    EXPECT_EQ(editor->DrawJednostka->FGetCell(0, 0)->Text, "mg/m^3");
    editor->close();
}

TEST_F(RenderWindowsTest, DescriptionsOfThePNLevels)
{
    auto* window = new TView_Long_Opis(&owner);
    gui_testing::showWindow(window);
    const QImage picture = render(window, "ViewLongOpis", {});
    // Every level with its description, each row whole in view without scrolling.
    TDrawGridEx* grid = window->DrawOpis;
    // Seven rows are the heading and six levels, which makes row 6 the last level.
    ASSERT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->FGetCell(0, 6)->Text, "Duża ciężkość następstw");
    for (int row = 1; row < grid->RowCount(); ++row) {
        for (int col = 0; col < 2; ++col)
            expectCellDrawn(picture, window, grid, col, row);
    }
    window->close();
}

// Pictures of the hazard editor, opened on a template or an occurrence by the helpers of
// EditorFixture. Red stands for a result that is not acceptable.
class RenderEditorTest : public EditorFixture {
protected:
    static QImage render(QWidget* window, const QString& name, const QStringList& texts)
    {
        return window_layout::expectDrawn(window, outputFolder + "/" + name + ".png", texts);
    }
    // Looks for pure red inside the label's rectangle, so the picture must have been taken while
    // the label's tab was in front.
    static bool red(const QImage& picture, const QWidget* window, const QLabel* label)
    {
        return holdsColour(picture, placeIn(window, label), QColor(255, 0, 0));
    }
};

TEST_F(RenderEditorTest, NewTemplate)
{
    auto* w = openTemplate(0);
    render(w, "EdycjaZagrNowy",
           {"Charakterystyka", "Środki ochrony", "Szacowanie ryzyka (Risk Score)", "Metoda liczenia ryzyka globalnego",
            "Opis zagrożenia", "Wariant A", "Wariant B", "Wariant C", "- wybierz -", "70,00"});
    // With no variant estimated the overall risk stays blank instead of showing a zero.
    EXPECT_TRUE(w->LWartoscRyzyka0->text().isEmpty());
}

TEST_F(RenderEditorTest, OccurrenceByRiskScoreWithTheWorstVariantB)
{
    // A 15 * 6 * 1 = 90 (green under 100), B 40 * 6 * 3 doubled = 1440 (red), C empty.
    const int t = addTemplate("Hałas przy szlifowaniu");
    // The second number of RsInputs is not a factor of the product. The fifth, given for B alone,
    // doubles it: 40 * 6 * 3 = 720, then 1440.
    const int o = addOccurrence(t, {RsInputs{15, 3, 6, 1}, RsInputs{40, 7, 6, 3, 1}});
    auto* w = openOccurrence(o);
    // The names are written straight into the labels, so the picture must show exactly these
    // texts.
    w->LPzp->setText("Szlifowanie elementów stalowych");
    w->LMop->setText("Hala produkcyjna nr 2 — stanowisko ślusarskie");
    const QImage a =
        render(w, "EdycjaZagrRiskScoreA",
               {"Szlifowanie elementów stalowych", "Hala produkcyjna nr 2 — stanowisko ślusarskie",
                "Hałas przy szlifowaniu", "90,00", "AKCEPTOWALNE", "Największe ryzyko występuje dla wariantu B"});
    EXPECT_FALSE(red(a, w, w->RS[0].LWartoscRyzyka));
    // Variant B's controls are drawn only when its tab is in front, so a second picture is taken
    // after the switch.
    w->PWariantControl->setCurrentIndex(1);
    const QImage b =
        render(w, "EdycjaZagrRiskScoreB", {"1440,00", "bardzo wysokie", "Rozważ wstrzymanie prac", "NIEAKCEPTOWALNE"});
    // RS[1] is variant B; the two labels ending in 0 carry the overall result, which follows the
    // worst variant and so must be red too.
    for (const QLabel* label : {w->RS[1].LWartoscRyzyka, w->RS[1].LAkccept, w->LWartoscRyzyka0, w->LAkccept0})
        EXPECT_TRUE(red(b, w, label)) << label->objectName().toStdString();
}

TEST_F(RenderEditorTest, PNTabWithAnIndicatorInMilligramsPerCubicMetre)
{
    // The method is chosen before the editor is opened, so that it comes up with the PN estimate
    // instead of Risk Score.
    store->Options->SetMethod(1);
    auto* entry = new TNds;
    entry->Nazwa = "Benzen - frakcja wdychalna";
    entry->Jednostka = "mg/m^3";
    store->NdsList->Add(entry);
    TZagr z;
    z.Id_gzagr = 0;
    z.Id_pzp = 0;
    z.Id_mop = -1;
    z.Nazwa = "Narażenie na benzen";
    z.DanePN = new TPolskaNorma;
    z.DanePN->IdsPN.IdWsk1 = 1;
    // The flags pack small numbers at steps of three bits: 1 at bit 0, 2 at bit 3 and 1 at bit 6,
    // together 1 + 16 + 64 = 81.
    z.DanePN->IdsPN.FlagiMetody = 1 | (2 << 3) | (1 << 6);
    z.DanePN->IdsPN.FlagiOdpowiedzi = 0x40 | 0x200;
    z.DanePN->NDS_Max1PN = 1.6;
    z.DanePN->Prawdop1PN = 1;
    z.DanePN->Skutki1PN = 1;
    z.DanePN->Prawdop2PN = 2.25;
    z.DanePN->Skutki2PN = 1.6;
    auto* w = openTemplate(2, addHazard(0, z));
    w->PageControl1->setCurrentIndex(1);
    render(w, "EdycjaZagrPN",
           {"Narażenie na benzen", "Wg NDS / NDN", "Benzen - frakcja wdychalna", "2,25", "1,6", "średnie",
            "dopuszczalne", "Nazwa wskaźnika: Benzen - frakcja wdychalna"});
    // This is the outer tab control, while PageControl1 above is another one; the indicator page
    // must be in front to be drawn.
    w->PageControl->setCurrentIndex(5);
    render(w, "EdycjaZagrWskazniki", {"Wskaźnik 1", "Benzen - frakcja wdychalna", "1,6", "szacowanie wg NDS / NDN"});
}

} // namespace
