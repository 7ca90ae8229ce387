/*
 * Checks the hazard editor under the risk score method, from the first display to the stored row.
 * A test opens a template or a company's occurrence, picks items in the combos, and reads the
 * labels, the table and the messages the owner received. The risk of a variant is consequence x
 * exposure x probability x extra factor, judged by the level set for templates or for the company.
 * The last two groups cover a neutral activity, whose rows stand in the shared table and in a
 * company's, and the grid of actions linked to a hazard.
 */
#include "hazards/EdycjaZagr.h"

#include "components/DrawGridEx.h"
#include "data/DorSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/NeutralActivity.h"
#include "data/RiskScoreScale.h"
#include "data/RiskStore.h"
#include "hazards/KalkPrawdop.h"
#include "platform/db/Table.h"
#include "tests/data/StoredRows.h"
#include "tests/hazards/EditorFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::child;
using gui_testing::click;
using gui_testing::typeText;

namespace {

enum Tab { TabRiskScore = 2, TabMetoda = 3, TabPN = 4, TabWskazniki = 5 };

const QColor red(255, 0, 0);
const QColor green(0, 128, 0);

QColor colourOf(const QLabel* label)
{
    // QLabel draws its text in the WindowText colour of its palette, so this finds a colour the
    // editor sets there.
    return label->palette().color(QPalette::WindowText);
}

// Picks an item as the user does.
void choose(QComboBox* combo, int item)
{
    // The index alone would not reach the editor's handler: Qt emits activated for a user's
    // choice, not for one made in code.
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

class EdycjaZagrTest : public EditorFixture {};

TEST_F(EdycjaZagrTest, ANewTemplateStartsEmptyOnEveryFirstItem)
{
    auto* w = openTemplate(0);
    EXPECT_EQ(w->windowTitle(), "Nowe zagrożenie wzorcowe");
    EXPECT_TRUE(w->PageControl->isTabVisible(TabRiskScore));
    EXPECT_TRUE(w->PageControl->isTabVisible(TabMetoda));
    EXPECT_FALSE(w->PageControl->isTabVisible(TabPN));
    EXPECT_TRUE(w->RBMetoda2->isChecked());
    EXPECT_FALSE(w->PanelView1->isVisible());
    EXPECT_TRUE(w->PanelView3->isVisible());
    for (const auto& c : w->RS) {
        EXPECT_FALSE(c.BSzacujP->isVisible());
        EXPECT_FALSE(c.BSzacujS->isVisible());
        for (QComboBox* combo : {c.CBLudzie, c.CBMoney, c.CBEkspo, c.CBPrawdop, c.CBCzynnikExtra}) {
            SCOPED_TRACE(combo->objectName().toStdString());
            EXPECT_EQ(combo->currentIndex(), 0);
            EXPECT_TRUE(combo->currentText().startsWith(" - wybierz -"));
        }
        EXPECT_TRUE(c.LWartoscRyzyka->text().isEmpty());
        EXPECT_TRUE(c.LAkccept->text().isEmpty());
    }
    EXPECT_TRUE(w->LWariant->text().isEmpty()) << "no variant is named before one is estimated";
    EXPECT_FALSE(w->Dzkor->isEnabled());
    EXPECT_TRUE(w->Unchanged());
}

// Every variant lists the method's own steps: the words the cards print, the stored factors.
TEST_F(EdycjaZagrTest, EveryVariantListsTheScalesStepsAndWords)
{
    auto* w = openTemplate(0);
    for (std::size_t v = 0; v < w->RS.size(); ++v) {
        SCOPED_TRACE(v);
        const auto& c = w->RS[v];
        const auto consequences = RiskScoreScale::consequences();
        // One more than the scale, since item 0 is the prompt; step i of the scale is item i + 1.
        ASSERT_EQ(c.CBLudzie->count(), int(consequences.size()) + 1);
        for (std::size_t i = 0; i < consequences.size(); ++i) {
            const int item = int(i) + 1;
            EXPECT_EQ(c.CBLudzie->itemText(item), RiskScoreScale::listedWord(consequences[i].people));
            EXPECT_EQ(c.CBMoney->itemText(item), RiskScoreScale::listedWord(consequences[i].money));
            EXPECT_EQ(c.CBLudzie->itemData(item).toInt(), consequences[i].score);
        }
        const auto probabilities = RiskScoreScale::probabilities();
        ASSERT_EQ(c.CBPrawdop->count(), int(probabilities.size()) + 1);
        for (std::size_t i = 0; i < probabilities.size(); ++i) {
            QString printed;
            store->GetPrawdopText(&probabilities[i].factor, printed);
            EXPECT_EQ(c.CBPrawdop->itemText(int(i) + 1), printed) << "the word the card prints";
            // The item data is a whole number, so factors are kept ten times larger: 0.1 is stored
            // as 1. Rounding is needed because a product of floating-point numbers need not come
            // out exact.
            EXPECT_EQ(c.CBPrawdop->itemData(int(i) + 1).toInt(), qRound(probabilities[i].factor * 10));
        }
        const auto exposures = RiskScoreScale::exposures();
        ASSERT_EQ(c.CBEkspo->count(), int(exposures.size()) + 1);
        // Just the word before the dash is compared; the range after it depends on the
        // ObliczanieEkspozycji option.
        for (std::size_t i = 0; i < exposures.size(); ++i)
            EXPECT_TRUE(c.CBEkspo->itemText(int(i) + 1).startsWith(QString::fromUtf8(exposures[i].word) + " - "));
    }
}

TEST_F(EdycjaZagrTest, ExposureOptionsDecideTheRangesAndTheStartingFactor)
{
    // The options are set before the window opens, as they shape its combos and the starting
    // factor. Without exposure editing the combo is locked and the variants start at the constant
    // exposure, item 1 with factor 10.
    store->Options->EdycjaEkspozycji = false;
    store->Options->ObliczanieEkspozycji = 2;
    auto* w = openTemplate(0);
    EXPECT_FALSE(w->RS[0].CBEkspo->isEnabled());
    EXPECT_EQ(w->RS[1].CBEkspo->itemText(1), "stała - 100 %");
    EXPECT_DOUBLE_EQ(w->WorkingZagr()->DaneRS->Ekspozycja2, 10.0);
    EXPECT_EQ(w->RS[2].CBEkspo->currentIndex(), 1);
    EXPECT_TRUE(w->Unchanged());
    discard();
    // An existing hazard without exposure shows the constant one, unchanged.
    w = openTemplate(2, addTemplate("Hałas", {RsInputs{15, -1, -1, 1}}));
    // RsInputs lists people, money, exposure and probability, and -1 means not chosen; so the
    // stored exposure is missing here and 10 is filled in without marking a change.
    EXPECT_EQ(w->RS[0].CBEkspo->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(w->WorkingZagr()->DaneRS->Ekspozycja, 10.0);
    EXPECT_TRUE(w->Unchanged());
    discard();
    store->Options->EdycjaEkspozycji = true;
    store->Options->ObliczanieEkspozycji = 1;
    w = openTemplate(0);
    EXPECT_TRUE(w->RS[0].CBEkspo->isEnabled());
    EXPECT_EQ(w->RS[0].CBEkspo->itemText(1), "stała - >80 %");
    EXPECT_DOUBLE_EQ(w->WorkingZagr()->DaneRS->Ekspozycja, -1.0);
}

TEST_F(EdycjaZagrTest, CombosComputeTheVariantAgainstTheKindsLevel)
{
    // R = 90: acceptable under the company's level 100, not under the templates' 70.
    const int t = addTemplate("Hałas", {RsInputs{15, -1, 6, 1}});
    const int o = addOccurrence(t, {RsInputs{15, -1, 6, 1}});
    struct Case {
        bool occurrence;
        QString verdict;
        QColor colour;
    } cases[] = {{true, "AKCEPTOWALNE", green}, {false, "NIEAKCEPTOWALNE", red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.occurrence ? "occurrence" : "template");
        auto* w = c.occurrence ? openOccurrence(o) : openTemplate(2, t);
        const auto& a = w->RS[0];
        EXPECT_EQ(a.LWartoscRyzyka->text(), "90,00");
        EXPECT_EQ(a.LAkccept->text(), c.verdict);
        EXPECT_EQ(colourOf(a.LWartoscRyzyka), c.colour);
        EXPECT_EQ(a.CBLudzie->currentText(), "ofiara śmiertelna");
        EXPECT_EQ(a.LEkspo->text(), "6");
        // Dzkor follows the verdict, not the kind of row: open for the template, whose 90 exceeds
        // 70, closed for the occurrence.
        EXPECT_EQ(w->Dzkor->isEnabled(), !c.occurrence);
        discard();
    }
    // The extra factor doubles the risk; a variant without probability is not judged.
    auto* w = openTemplate(2, t);
    choose(w->RS[0].CBCzynnikExtra, 1);
    EXPECT_EQ(w->RS[0].LDodatkoweCzynniki->text(), "2");
    EXPECT_EQ(w->RS[0].LWartoscRyzyka->text(), "180,00");
    EXPECT_FALSE(w->Unchanged());
    choose(w->RS[1].CBLudzie, 3);
    choose(w->RS[1].CBEkspo, 2);
    EXPECT_EQ(w->RS[1].LPotencjalne->text(), "15");
    EXPECT_EQ(w->RS[1].LEkspo->text(), "6");
    EXPECT_TRUE(w->RS[1].LWartoscRyzyka->text().isEmpty());
    EXPECT_TRUE(w->RS[1].LAkccept->text().isEmpty());
    // Item 7 is the factor 0.1: 15 x 6 x 0.1 = 9. Until now B had no probability, hence no value
    // and no verdict.
    choose(w->RS[1].CBPrawdop, 7);
    EXPECT_EQ(w->RS[1].LOcenaPrawdo->text(), "0,1");
    EXPECT_EQ(w->RS[1].LWartoscRyzyka->text(), "9,00");
}

TEST_F(EdycjaZagrTest, TheHeadingNamesTheHighestEstimatedVariant)
{
    struct Case {
        // Exposure and probability are 1 wherever they are set, so the people score is the risk
        // and the cases can be read directly.
        std::array<RsInputs, 3> variants;
        QString heading;
    } cases[] = {
        {{RsInputs{20, -1, 1, 1}, RsInputs{45, -1, 1, 1}, RsInputs{30, -1, 1, 1}},
         "Największe ryzyko występuje dla wariantu B"},
        // On a tie the first of the highest is named.
        {{RsInputs{50, -1, 1, 1}, RsInputs{120, -1, 1, 1}, RsInputs{120, -1, 1, 1}},
         "Największe ryzyko występuje dla wariantu B"},
        {{RsInputs{}, RsInputs{}, RsInputs{}}, ""},
        {{RsInputs{}, RsInputs{}, RsInputs{3, -1, 1, 1}}, "Największe ryzyko występuje dla wariantu C"},
        {{RsInputs{120, -1, 1, 1}, RsInputs{120, -1, 1, 1}, RsInputs{3, -1, 1, 1}},
         "Największe ryzyko występuje dla wariantu A"},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        auto* w = openTemplate(2, addTemplate("Hałas " + QString::number(made++), c.variants));
        EXPECT_EQ(w->LWariant->text(), c.heading);
        discard();
    }
    // The heading follows the values as they are cleared.
    auto* w = openTemplate(2, addTemplate("Upadek", {RsInputs{20, -1, 1, 1}, RsInputs{45, -1, 1, 1}, RsInputs{}}));
    EXPECT_EQ(w->LWariant->text(), "Największe ryzyko występuje dla wariantu B");
    w->PWariantControl->setCurrentIndex(1);
    // Item 0 takes the probability back, so B's 45 drops out and A's 20 is the highest left;
    // clearing A as well leaves nothing to name.
    choose(w->RS[1].CBPrawdop, 0);
    EXPECT_TRUE(w->RS[1].LWartoscRyzyka->text().isEmpty());
    EXPECT_EQ(w->LWariant->text(), "Największe ryzyko występuje dla wariantu A");
    EXPECT_EQ(w->LWartoscRyzyka0->text(), "20,00");
    w->PWariantControl->setCurrentIndex(0);
    choose(w->RS[0].CBPrawdop, 0);
    EXPECT_TRUE(w->LWariant->text().isEmpty());
    EXPECT_TRUE(w->LWartoscRyzyka0->text().isEmpty());
    discard();
}

TEST_F(EdycjaZagrTest, SavingMovesAStrictlyWorstVariantIntoA)
{
    struct Case {
        std::array<RsInputs, 3> variants;
        QString message;         // empty: nothing moves
        // The worst variant and A change places and the third stays: 20, 45, 30 becomes 45, 20,
        // 30. In the third case B and C tie at 45, so neither is strictly worst and A keeps its
        // 20.
        std::array<int, 3> ludz; // A, B, C after the save
    } cases[] = {
        {{RsInputs{20, -1, 1, 1}, RsInputs{45, -1, 1, 1}, RsInputs{30, -1, 1, 1}},
         "Uwaga: Wariant o najwyższym ryzyku z zakładki B zostanie przeniesiony na zakładkę A.",
         {45, 20, 30}},
        {{RsInputs{20, -1, 1, 1}, RsInputs{30, -1, 1, 1}, RsInputs{45, -1, 1, 1}},
         "Uwaga: Wariant o najwyższym ryzyku z zakładki C zostanie przeniesiony na zakładkę A.",
         {45, 30, 20}},
        {{RsInputs{20, -1, 1, 1}, RsInputs{45, -1, 1, 1}, RsInputs{45, -1, 1, 1}}, QString(), {20, 45, 45}},
        {{RsInputs{}, RsInputs{3, -1, 1, 1}, RsInputs{}},
         "Uwaga: Wariant o najwyższym ryzyku z zakładki B zostanie przeniesiony na zakładkę A.",
         {3, -1, -1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(n));
        const int t = addTemplate("Pył " + QString::number(++n), c.variants);
        auto* w = openTemplate(2, t);
        BoxResponder boxes;
        if (!c.message.isNull())
            boxes.expect(c.message, MsgAnswer::Ok, "Informacja");
        click(w->BZapisz);
        EXPECT_TRUE(w->Unchanged());
        const TZagr saved = read(0, t);
        EXPECT_EQ(saved.DaneRS->Skutki_ludz, c.ludz[0]);
        EXPECT_EQ(saved.DaneRS->Skutki_ludz1, c.ludz[1]);
        EXPECT_EQ(saved.DaneRS->Skutki_ludz2, c.ludz[2]);
        // With exposure and probability at 1 the stored risk equals the people score, 45 x 1 x 1 =
        // 45.
        EXPECT_DOUBLE_EQ(saved.DaneRS->WartoscRyzyka, c.ludz[0] > 0 ? c.ludz[0] : -1.0);
        EXPECT_EQ(w->RS[0].LPotencjalne->text(), c.ludz[0] >= 0 ? QString::number(c.ludz[0]) : QString());
        discard();
    }
}

TEST_F(EdycjaZagrTest, ANewTemplateIsAppendedOnceAndThenUpdated)
{
    auto* w = openTemplate(0);
    {
        // An empty name stops the save before anything is written or the owner is asked about it.
        BoxResponder boxes;
        boxes.expect("Nazwa zagrożenia musi być wypełniona!", MsgAnswer::Ok, "Informacja");
        click(w->BZapisz);
    }
    EXPECT_EQ(rowCount(0), 0);
    const QString name = "Źródło promieniowania jonizującego — żółć, łódź, ĄĘŚĆŃÓŁŻŹ";
    typeText(w->EZagroz, name);
    choose(w->RS[0].CBLudzie, 2);
    click(w->BZapisz);
    EXPECT_EQ(owner.codes(WindowMessage::HazardChanged), QList<int>{WindowMessage::HazardsAdded});
    // From here the template exists, so the window works as for an existing row (mode 2) and the
    // next save sends HazardEdited, not HazardsAdded.
    EXPECT_EQ(w->EditMode(), 2);
    EXPECT_EQ(w->windowTitle(), "Nowe zagrożenie wzorcowe");
    choose(w->RS[0].CBMoney, 3);
    click(w->BZapisz);
    EXPECT_EQ(owner.codes(WindowMessage::HazardChanged),
              (QList<int>{WindowMessage::HazardsAdded, WindowMessage::HazardEdited}));
    EXPECT_EQ(rowCount(0), 1);
    const TZagr saved = read(0, w->WorkingZagr()->Id_zagr);
    EXPECT_EQ(saved.Nazwa, name);
    EXPECT_EQ(saved.DaneRS->Skutki_ludz, 40);
    EXPECT_EQ(saved.DaneRS->Skutki_mat, 15);
    // One name check when the name was new; none once it is the saved one.
    EXPECT_EQ(owner.codes(WindowMessage::NameCheck).size(), 1);
}

TEST_F(EdycjaZagrTest, ADuplicateNameIsRefusedAndNothingIsWritten)
{
    addTemplate("Hałas");
    const int t = addTemplate("Pył");
    // The name check is a message to the owner, so the used name is given to the owner and not
    // just stored in the table.
    owner.usedNames = {"Hałas"};
    auto* w = openTemplate(2, t);
    w->EZagroz->clear();
    typeText(w->EZagroz, "Hałas");
    BoxResponder boxes;
    boxes.expect("Taka nazwa zagrożenia istnieje już w bazie.\nNależy wybrać inną pozycję.", MsgAnswer::Ok,
                 "Informacja");
    click(w->BZapisz);
    EXPECT_FALSE(w->Unchanged());
    EXPECT_EQ(read(0, t).Nazwa, "Pył");
    EXPECT_TRUE(owner.codes(WindowMessage::HazardChanged).isEmpty());
}

TEST_F(EdycjaZagrTest, AHazardThatCannotBeLoadedCanNeitherBeSavedNorAsksOnClosing)
{
    addTemplate("Hałas");
    BoxResponder boxes;
    boxes.expect("Błąd GetZagr: Rekord nie został odnaleziony Id_zagr = 77", MsgAnswer::Ok, "Błąd");
    auto* w = openTemplate(2, 77);
    EXPECT_FALSE(w->BZapisz->isEnabled());
    typeText(w->EZagroz, "Coś");
    // Text typed into a window that has no row to save raises no question, so no second box is
    // announced.
    w->close();
    gui_testing::processEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(rowCount(0), 1);
}

TEST_F(EdycjaZagrTest, AnUnopenableTableIsReportedAndNothingCanBeSaved)
{
    // The table of company 5 is Zagr_5, so plain text under that name makes the opening fail.
    QFile broken(dataFile("Zagr_5.db"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("to nie jest tabela");
    broken.close();
    BoxResponder boxes;
    boxes.expect("Nie można otworzyć bazy danych wybranej firmy!", MsgAnswer::Ok, "Błąd");
    auto* w = openOccurrence(3, nullptr, 5);
    EXPECT_FALSE(w->BZapisz->isEnabled());
    choose(w->RS[0].CBLudzie, 1);
    w->close();
    gui_testing::processEvents();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(EdycjaZagrTest, AnOccurrenceReplacesTheCallersRecordAndKeepsItsMethod)
{
    const int t = addTemplate("Hałas", {}, 0);
    const int o = addOccurrence(t, {RsInputs{15, -1, 6, 1}}, 0);
    // The caller's copy is read before the window opens and handed over by pointer; the save has
    // to bring it up to date along with the row.
    TZagr caller = read(Firm, o);
    auto* w = openOccurrence(o, &caller);
    EXPECT_EQ(w->windowTitle(), "Zmień - Wystąpienia zagrożeń");
    EXPECT_FALSE(w->PageControl->isTabVisible(TabMetoda));
    EXPECT_FALSE(w->PanelView3->isVisible());
    EXPECT_TRUE(w->PanelView2->isVisible());
    EXPECT_EQ(w->LZagroz->text(), "Hałas");
    EXPECT_TRUE(w->RS[0].BSzacujP->isVisible());
    choose(w->RS[0].CBPrawdop, 3); // 15 * 6 * 3 = 270 above the company's 100
    EXPECT_TRUE(w->Dzkor->isEnabled());
    click(w->BZapisz);
    // An occurrence reports its own change and then the template's. Its name is shown in a label
    // and not typed, so no name check is sent.
    EXPECT_EQ(owner.codes(WindowMessage::HazardChanged),
              (QList<int>{WindowMessage::HazardEdited, WindowMessage::TemplateUpdated}));
    EXPECT_TRUE(owner.codes(WindowMessage::NameCheck).isEmpty());
    EXPECT_DOUBLE_EQ(caller.DaneRS->Prawdop, 3.0);
    const TZagr saved = read(Firm, o);
    EXPECT_DOUBLE_EQ(saved.DaneRS->Prawdop, 3.0);
    // The method tab is hidden here, so the save must carry the stored method 0 through untouched.
    EXPECT_EQ(saved.DaneRS->Metoda, 0);
}

TEST_F(EdycjaZagrTest, ATemplatesMethodReachesItsCompanyCopies)
{
    const int t = addTemplate("Hałas");
    const int o = addOccurrence(t);
    auto* w = openTemplate(2, t);
    w->PageControl->setCurrentIndex(TabMetoda);
    click(w->RBMetoda1);
    click(w->BZapisz);
    EXPECT_EQ(read(0, t).DaneRS->Metoda, 1);
    EXPECT_EQ(read(Firm, o).DaneRS->Metoda, 1);
}

TEST_F(EdycjaZagrTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    const int t = addTemplate("Hałas");
    auto* w = openTemplate(2, t);
    choose(w->RS[0].CBLudzie, 1);
    {
        BoxResponder boxes;
        boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Cancel, "Zapis danych");
        w->close();
    }
    // A close that goes through deletes the window once events run, so they are run here too: the
    // editor still being there proves that Cancel stopped it.
    gui_testing::processEvents();
    ASSERT_FALSE(editor.isNull());
    {
        BoxResponder boxes;
        boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Yes, "Zapis danych");
        w->close();
    }
    gui_testing::processEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(read(0, t).DaneRS->Skutki_ludz, 100);
}

TEST_F(EdycjaZagrTest, ACalculatorResultIsShownInItsVariant)
{
    const int t = addTemplate("Hałas");
    const int o = addOccurrence(t, {RsInputs{}, RsInputs{15, -1, 6, 1}});
    auto* w = openOccurrence(o);
    // The result has to land in the variant the calculator was opened from, here B; A is left
    // empty to tell them apart.
    w->PWariantControl->setCurrentIndex(1);
    click(w->RS[1].BSzacujP);
    TViewKalkPrawdop* calc = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TViewKalkPrawdop*>(top); found && found->isVisible())
            calc = found;
    ASSERT_NE(calc, nullptr);
    EXPECT_FALSE(w->isEnabled());
    calc->EN->clear();
    typeText(calc->EN, "32");
    calc->ER->clear();
    // The year is counted back from today, so the span stays six years and the result does not
    // drift with the calendar.
    typeText(calc->ER, QString::number(QDate::currentDate().year() - 6));
    calc->EW->clear();
    typeText(calc->EW, "2");
    click(calc->BClose);
    gui_testing::processEvents();
    EXPECT_TRUE(w->isEnabled());
    // Item 2 is the factor 6, so B goes from 15 x 6 x 1 = 90 to 15 x 6 x 6 = 540.
    EXPECT_EQ(w->RS[1].CBPrawdop->currentIndex(), 2);
    EXPECT_EQ(w->RS[1].LWartoscRyzyka->text(), "540,00");
    EXPECT_FALSE(w->Unchanged());
}

} // namespace

namespace {

// A neutral-activity group at one place of company 1, with a company copy for one profile link.
class NeutralRowTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        TMOPSession places(Firm, false);
        place = addPlace(places, 1, "Hala");
        // The link has to be in the table before the group is recorded, because the company's copy
        // is made for it.
        TMOPPzpProfSession links(Firm);
        links.Table->Append();
        links.Table->FieldByName("Id_profil")->SetAsInteger(1);
        links.Table->FieldByName("Id_pzp")->SetAsInteger(10);
        links.Table->FieldByName("Id_mop")->SetAsInteger(place);
        links.Table->FieldByName("Udz_pzp")->SetAsFloat(1);
        links.Table->FieldByName("Udz_mop")->SetAsFloat(1);
        links.Table->Post();
        templateId = addTemplate("Hałas");
        // Fills pair with the shared row. If it fails, the fatal assertion in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(RecordNeutralGroup(Firm, templateId, place, pair));
        // The calculator inputs live with the company's copy.
        TZagrSession company(Firm, -1, false);
        company.Table->First();
        company.Table->Edit();
        // The 7 is written to the company's copy alone, so finding it in the calculator shows
        // which row was read.
        company.Table->FieldByName("N")->SetAsInteger(7);
        company.Table->Post();
    }

    // Returns one score for each row of the group in the given table, so a comparison with a
    // one-item list also checks that there is exactly one row.
    QList<int> peopleScores(const QString& table)
    {
        TQuery query;
        query.SetDirectory(store->CurrentDir);
        query.SQL << "select Skutki_ludz from " + table + " where Id_parent = " + QString::number(pair.Id_parent);
        query.Open();
        QList<int> scores;
        for (query.First(); !query.Eof(); query.Next())
            scores << query.Fields(0)->AsInteger();
        return scores;
    }

    int place = 0;
    int templateId = 0;
    TZagr pair;
};

TEST_F(NeutralRowTest, ARowOfTheSharedTableShowsItsCompanysInputsAndRewritesItsGroup)
{
    auto* w = openOccurrence(pair.Id_zagr, nullptr, 0);
    click(w->RS[0].BSzacujP);
    TViewKalkPrawdop* calc = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TViewKalkPrawdop*>(top); found && found->isVisible())
            calc = found;
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->EN->text(), "7");
    click(calc->BAnuluj);
    gui_testing::processEvents();
    choose(w->RS[0].CBLudzie, 1);
    click(w->BZapisz);
    EXPECT_EQ(owner.codes(WindowMessage::HazardChanged), QList<int>{WindowMessage::HazardEdited});
    // One save rewrites the group: 100, item 1 of the combo, stands in the shared row and in the
    // company's copy.
    EXPECT_EQ(peopleScores("Zagr_0"), QList<int>{100});
    EXPECT_EQ(peopleScores("Zagr_1"), QList<int>{100});
    EXPECT_EQ(w->WorkingZagr()->Id_zagr, pair.Id_zagr);
}

} // namespace

namespace {

int addAction(const QString& text)
{
    TDorSession catalogue(false);
    catalogue.Table->Append();
    catalogue.Table->FieldByName("Opis")->SetAsString(text);
    catalogue.Table->Post();
    // Id_dor is not set here; it is read after Post, when the row has got its number and is still
    // the current one.
    return catalogue.Table->FieldByName("Id_dor")->AsInteger();
}

class ActionGridTest : public EditorFixture {
protected:
    static QList<int> linkedActions(int firm, int id)
    {
        const TZagr z = read(firm, id);
        // max() guards against a negative count, which would put the end of the range before its
        // start. The ids are copied into the list before z goes out of scope.
        return QList<int>(z.ListaDor, z.ListaDor + std::max(0, z.LiczbaDor));
    }
};

TEST_F(ActionGridTest, AnActionGoneFromTheCatalogueIsShownAndNotLinkedAgain)
{
    const int zaslona = addAction("Zasłony spawalnicze");
    const int ochronniki = addAction("Ochronniki słuchu");
    TZagr z;
    z.Id_gzagr = 0;
    z.Id_pzp = 0;
    z.Id_mop = -1;
    z.Nazwa = "Hałas";
    // 999 is in no row of the catalogue; it stands between two real ids to check that its
    // neighbours survive.
    const int ids[] = {zaslona, 999, ochronniki};
    z.SetListaDor(ids, 3);
    const int t = addHazard(0, z);
    auto* w = openTemplate(2, t);
    // Row 0 is the heading, hence mid(1). The texts come in alphabetical order, not in the order
    // of the ids, with the missing action under its replacement text.
    EXPECT_EQ(w->SgZagroz->FGetCols(0).mid(1),
              (QStringList{"Nie znaleziono opisu.", "Ochronniki słuchu", "Zasłony spawalnicze"}));
    EXPECT_TRUE(w->BUsun->isEnabled());
    click(w->BZapisz);
    QList<int> linked = linkedActions(0, t);
    // The order of the stored links is not part of the check, so they are sorted; zaslona was
    // added first and has the lower id.
    std::sort(linked.begin(), linked.end());
    EXPECT_EQ(linked, (QList<int>{zaslona, ochronniki}));
}

TEST_F(ActionGridTest, AHazardWithoutActionsHasOneEmptyRowAndIsSavedWithoutLinks)
{
    const int t = addTemplate("Pył");
    auto* w = openTemplate(2, t);
    // The heading and one empty row: the grid keeps that row, marked by Tag -1 for no action, and
    // there is nothing BUsun could remove.
    EXPECT_EQ(w->SgZagroz->RowCount(), 2);
    EXPECT_EQ(w->SgZagroz->FGetCell(0, 1)->Tag, -1);
    EXPECT_FALSE(w->BUsun->isEnabled());
    EXPECT_EQ(w->RECharakter->toPlainText(), QString());
    typeText(w->RECharakter, "Pył drzewny twardy — buk, dąb");
    EXPECT_FALSE(w->Unchanged());
    click(w->BZapisz);
    EXPECT_TRUE(linkedActions(0, t).isEmpty());
    EXPECT_EQ(read(0, t).Opis, "Pył drzewny twardy — buk, dąb");
}

} // namespace
