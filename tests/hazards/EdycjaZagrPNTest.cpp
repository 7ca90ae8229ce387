/*
 * Drives the hazard editor with the PN method switched on and checks what it shows, computes and
 * stores. The fixture puts two limit values into the store before a window is opened; a test then
 * opens a template or an occurrence, works its controls as a user would, and looks at the window
 * or reads the row back. An indicator chosen on its tab passes its limit on to the variants, and
 * their values decide the heading and which variant is moved into A on saving. Expected message
 * boxes are announced before the step that raises them.
 */
#include "hazards/EdycjaZagr.h"
#include "hazards/ViewNDS.h"
#include "hazards/ViewNDSEdit.h"

#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "data/RiskDataPN.h"
#include "tests/hazards/EditorFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

enum Tab { TabCharakter = 0, TabRiskScore = 2, TabPN = 4, TabWskazniki = 5 };

const QString missing1 = "Należy wybrać 'wskaźnik 1' na zakładce 'Wskaźniki NDS / NDN'.";
const QString missingBoth = "Należy wybrać 'wskaźnik 1' i 'wskaźnik 2' na zakładce 'Wskaźniki NDS / NDN'.";

class EdycjaZagrPNTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Method 1 makes the editor show the PN and indicator tabs in place of the risk score tab,
        // so it is set before a test opens the window.
        store->Options->SetMethod(1);
        // These two entries are why the indicator lists start with two items; Benzen, the first,
        // is the one that id 1 in addTieTemplate refers to.
        for (const auto& [name, unit] : {std::pair{"Benzen", "mg/m^3"}, std::pair{"Hałas", "db"}}) {
            auto* entry = new TNds;
            entry->Nazwa = QString::fromUtf8(name);
            entry->Jednostka = QString::fromUtf8(unit);
            store->NdsList->Add(entry);
        }
    }

    // A by severity (probability and severity level 1: 4 on the five-level scale), B against
    // indicator 1 (15 measured of 10 admissible: 4), C by severity at the lowest levels (1).
    int addTieTemplate(bool limitPriority)
    {
        TZagr z;
        z.Id_gzagr = 0;
        z.Id_pzp = 0;
        z.Id_mop = -1;
        z.Nazwa = "Benzen w powietrzu";
        z.DanePN = new TPolskaNorma;
        TPolskaNorma& pn = *z.DanePN;
        pn.IdsPN.IdWsk1 = 1;
        // Three bits for each variant, A lowest: 1 is by severity, 2 against indicator 1. Here 1 +
        // 16 + 64 = 81, that is A by severity, B by indicator, C by severity.
        pn.IdsPN.FlagiMetody = 1 | (2 << 3) | (1 << 6);
        // 0x40 marks indicator 1 as used. 0x200 lets the variant measured against a limit win a
        // tie, 0x100 the one by severity.
        pn.IdsPN.FlagiOdpowiedzi = uint16_t(0x40 | (limitPriority ? 0x200 : 0x100));
        pn.NDS_Max1PN = 10;
        pn.Prawdop1PN = 1;
        pn.Skutki1PN = 1;
        // For a variant held against a limit the same two fields carry the measured value and the
        // limit instead of levels.
        pn.Prawdop2PN = 15;
        pn.Skutki2PN = 10;
        return addHazard(0, z);
    }
};

TEST_F(EdycjaZagrPNTest, WithoutIndicatorsEveryVariantIsBySeverityAndSavedAtTheLowestLevels)
{
    auto* w = openTemplate(0);
    EXPECT_TRUE(w->PageControl->isTabVisible(TabPN));
    EXPECT_TRUE(w->PageControl->isTabVisible(TabWskazniki));
    EXPECT_FALSE(w->PageControl->isTabVisible(TabRiskScore));
    EXPECT_EQ(w->PageControl->currentIndex(), TabPN);
    EXPECT_FALSE(w->LOpisGlobal->isHidden());
    EXPECT_TRUE(w->LOpisLocal->isHidden());
    for (const auto& c : w->PN) {
        EXPECT_EQ(c.PC_Wariant->currentIndex(), 0);
        // Page 1 of a variant compares a measurement with a limit, so it stays closed while no
        // indicator is chosen.
        EXPECT_FALSE(c.PC_Wariant->isTabEnabled(1));
    }
    EXPECT_TRUE(w->RG_MAX_Items[0]->isChecked());
    EXPECT_FALSE(w->RG_MAX_Items[1]->isEnabled());
    // What the window fills in by itself on opening does not count as a change.
    EXPECT_TRUE(w->Unchanged());
    typeText(w->EZagroz, "Pył drewna");
    click(w->BZapisz);
    const TZagr saved = read(0, w->WorkingZagr()->Id_zagr);
    // The three variants by severity: 1 + 8 + 64 = 73.
    EXPECT_EQ(saved.DanePN->IdsPN.FlagiMetody, 1 | (1 << 3) | (1 << 6));
    EXPECT_EQ(saved.DanePN->IdsPN.FlagiOdpowiedzi, 0x100);
    EXPECT_DOUBLE_EQ(saved.DanePN->Prawdop1PN, 0.0);
    EXPECT_DOUBLE_EQ(saved.DanePN->Skutki1PN, 0.0);
}

TEST_F(EdycjaZagrPNTest, AnIndicatorWithoutALimitValueHoldsTheTabAndTheSave)
{
    auto* w = openTemplate(0);
    // A name is needed, as the save refuses a template without one.
    typeText(w->EZagroz, "Benzen");
    w->PageControl->setCurrentIndex(TabWskazniki);
    click(w->CBWsk[0]);
    {
        BoxResponder boxes;
        boxes.expect(missing1, MsgAnswer::Ok, "Informacja...");
        w->PageControl->setCurrentIndex(TabCharakter);
        EXPECT_EQ(w->PageControl->currentIndex(), TabWskazniki);
    }
    click(w->CBWsk[1]);
    BoxResponder boxes;
    boxes.expect(missingBoth, MsgAnswer::Ok, "Informacja...");
    // The rest is written, but the window stays changed on the indicator tab.
    click(w->BZapisz);
    EXPECT_EQ(rowCount(0), 1);
    EXPECT_FALSE(w->Unchanged());
    EXPECT_EQ(w->PageControl->currentIndex(), TabWskazniki);
    // The first save turned the new template into an edited one, so a later save updates the same
    // row instead of adding a second.
    EXPECT_EQ(w->EditMode(), 2);
    const TZagr saved = read(0, w->WorkingZagr()->Id_zagr);
    // 0xC0 covers the flags of both indicators, 0x40 and 0x80: neither was written.
    EXPECT_EQ(saved.DanePN->IdsPN.FlagiOdpowiedzi & 0xC0, 0);
    // Closing asks; a Yes writes the rest again and closes, the indicators unsaved as before.
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::Yes, "Zapis danych");
    boxes.expect(missingBoth, MsgAnswer::Ok, "Informacja...");
    w->close();
    gui_testing::processEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(rowCount(0), 1);
}

TEST_F(EdycjaZagrPNTest, TheReminderOnClosingFollowsTheRiskJustSaved)
{
    const struct {
        int from; // probability and severity level stored for variant A
        int to;   // the levels chosen before "Zapisz"
        QStringList reminders;
    } cases[] = {
        {0, 2, {"Należy zaplanować działania korygujące."}}, // raised to inadmissible
        {2, 0, {}},                                          // lowered: nothing to plan
    };
    const int templateId = addTemplate("Hałas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        TZagr z;
        z.Id_gzagr = templateId;
        z.Id_pzp = 10;
        z.Id_mop = 20;
        z.DanePN = new TPolskaNorma;
        z.DanePN->IdsPN.FlagiMetody = 1 | (1 << 3) | (1 << 6);
        z.DanePN->Prawdop1PN = c.from;
        z.DanePN->Skutki1PN = c.from;
        auto* w = openOccurrence(addHazard(Firm, z));
        for (QComboBox* combo : {w->PN[0].CBPrawdop, w->PN[0].CB_Nastep}) {
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand to let the editor take the new level.
            combo->setCurrentIndex(c.to);
            emit combo->activated(c.to);
        }
        click(w->BZapisz);
        // With changes left, closing would first ask about saving, and the reminder would not be
        // the first box.
        ASSERT_TRUE(w->Unchanged());
        BoxResponder boxes;
        for (const QString& reminder : c.reminders)
            boxes.expect(reminder);
        w->close();
        gui_testing::processEvents();
        EXPECT_TRUE(editor.isNull());
    }
}

TEST_F(EdycjaZagrPNTest, NumberEditsTakeThePointAndTheKeypadsKeyAsTheSeparator)
{
    auto* w = openTemplate(0);
    w->PageControl->setCurrentIndex(TabWskazniki);
    click(w->CBWsk[0]);
    click(w->CBWsk[1]);
    QList<QLineEdit*> edits{w->EMaxDop[0], w->EMaxDop[1]};
    for (const auto& c : w->PN)
        edits << c.EPom << c.EMax_Dop;
    for (QLineEdit* edit : edits) {
        // The limit of a variant is written by the window; it takes typing all the same.
        edit->setEnabled(true);
        for (const gui_testing::TypedNumber& number : gui_testing::typedNumbers) {
            SCOPED_TRACE(edit->objectName().toStdString() + " " + number.typed.toStdString());
            gui_testing::typeNumber(edit, number);
            EXPECT_EQ(edit->text(), number.shown);
        }
    }
}

TEST_F(EdycjaZagrPNTest, ChoosingAnIndicatorGivesEveryVariantItsLimit)
{
    auto* w = openTemplate(0);
    w->PageControl->setCurrentIndex(TabWskazniki);
    click(w->CBWsk[0]);
    w->EMaxDop[0]->clear();
    typeText(w->EMaxDop[0], "10,12345"); // three decimals at most
    EXPECT_EQ(w->EMaxDop[0]->text(), "10,123");
    w->EMaxDop[0]->clear();
    typeText(w->EMaxDop[0], "1x0");
    EXPECT_EQ(w->EMaxDop[0]->text(), "10");
    w->ListWsk[0]->setCurrentIndex(0);
    emit w->ListWsk[0]->activated(0);
    for (const auto& c : w->PN) {
        EXPECT_TRUE(c.RB_Wskazik1->isEnabled());
        EXPECT_TRUE(c.RB_Wskazik1->isChecked());
        // Indicator 2 was not ticked, so its button stays off in the variants.
        EXPECT_FALSE(c.RB_Wskazik2->isEnabled());
        EXPECT_TRUE(c.PC_Wariant->isTabEnabled(1));
        EXPECT_EQ(c.EMax_Dop->text(), "10,0");
        EXPECT_EQ(c.LWskNazwa->text(), "Benzen");
        EXPECT_EQ(c.DrawJedn->FGetCell(0, 0)->Text, "mg/m^3");
    }
    EXPECT_EQ(w->DrawWsk[0]->FGetCell(0, 0)->Text, "mg/m^3");
    EXPECT_TRUE(w->RG_MAX_Items[1]->isEnabled());
    // A measurement above the limit with both answers "Tak" is one step lower.
    auto& b = w->PN[1];
    w->PageControl->setCurrentIndex(TabPN);
    w->PageControl1->setCurrentIndex(1);
    b.PC_Wariant->setCurrentIndex(1);
    b.EPom->clear();
    typeText(b.EPom, "15");
    // 15 against the limit of 10 gives 4; one "Tak" alone changes nothing, the second brings it to
    // 3.
    EXPECT_EQ(w->VariantValues()[1], 4.0);
    click(b.RB_Down[0]);
    EXPECT_EQ(w->VariantValues()[1], 4.0);
    click(b.RB_Down[1]);
    EXPECT_EQ(w->VariantValues()[1], 3.0);
}

TEST_F(EdycjaZagrPNTest, TheHeadingNamesTheVariantTheSaveMovesIntoA)
{
    struct Case {
        bool limitPriority;
        QString heading;
        double savedA; // the measured value or probability level A holds after the save
    } cases[] = {{true, "Największe ryzyko występuje dla wariantu B", 15.0},
                 {false, "Największe ryzyko występuje dla wariantu A", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        // A and B both stand at 4, so the priority alone decides. With the limit first, B is named
        // and its measured 15 is moved into A; otherwise A keeps its probability level 1.
        const int t = addTieTemplate(c.limitPriority);
        auto* w = openTemplate(2, t);
        EXPECT_EQ(w->LWariantChoice->text(), c.heading);
        EXPECT_EQ(w->PN[1].PC_Wariant->currentIndex(), 1);
        EXPECT_EQ(w->PN[1].EPom->text(), "15,0");
        click(w->BZapisz);
        EXPECT_DOUBLE_EQ(read(0, t).DanePN->Prawdop1PN, c.savedA);
        discard();
    }
    // The priority group changes the heading at once.
    auto* w = openTemplate(2, addTieTemplate(true));
    w->PageControl->setCurrentIndex(TabWskazniki);
    click(w->RG_MAX_Items[0]);
    EXPECT_EQ(w->LWariantChoice->text(), "Największe ryzyko występuje dla wariantu A");
}

TEST_F(EdycjaZagrPNTest, TheLimitListReloadsOnlyWhenItWasSaved)
{
    const int t = addTieTemplate(true);
    auto* w = openTemplate(2, t);
    EXPECT_EQ(w->ListWsk[0]->count(), 2);
    auto* entry = new TNds;
    entry->Nazwa = "Toluen";
    store->NdsList->Add(entry);
    store->NdsList->Get(0)->Flaga = 0; // the chosen one is removed
    // An edited entry is not yet a saved one, so this message leaves the lists alone.
    sendMessage(w, WindowMessage::LimitValues, WindowMessage::LimitValueEdited);
    EXPECT_EQ(w->ListWsk[0]->count(), 2);
    sendMessage(w, WindowMessage::LimitValues, WindowMessage::LimitValuesChanged);
    EXPECT_EQ(w->ListWsk[1]->count(), 2);
    // One entry came and one went, so the count is 2 before and after. The reload shows in the
    // selection: Benzen is no longer listed and the index drops to -1.
    EXPECT_EQ(w->ListWsk[0]->currentIndex(), -1);
    EXPECT_EQ(w->WorkingZagr()->DanePN->IdsPN.IdWsk1, 1); // the header keeps the id
}

TEST_F(EdycjaZagrPNTest, TheListOpenedFromTheTabReloadsItsIndicatorsAfterASave)
{
    auto* w = openTemplate(0);
    w->PageControl->setCurrentIndex(TabWskazniki);
    click(w->BListNDN);
    TView_NDS* list = nullptr;
    // The list opens as a window of its own, so it is looked up among the top-level widgets, and a
    // hidden one is passed over.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TView_NDS*>(top); found && found->isVisible())
            list = found;
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(w->isEnabled());
    auto* added = new TNds;
    added->Nazwa = "Toluen";
    added->Jednostka = "mg/m^3";
    added->Stan = 2;
    // Puts a new entry into the list by message, without going through the entry window.
    sendMessage(list, WindowMessage::LimitValues, WindowMessage::LimitValueEdited, added);
    click(list->BSave);
    EXPECT_EQ(w->ListWsk[0]->count(), 2); // nothing is told before the list closes
    click(list->BClose);
    gui_testing::processEvents();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->ListWsk[0]->count(), 3);
    EXPECT_EQ(w->ListWsk[1]->itemText(2), "Toluen");
}

TEST_F(EdycjaZagrPNTest, ALimitValueAddedFromTheTabServesTheMeasurementAndTheWorstVariant)
{
    auto* w = openTemplate(0);
    w->PageControl->setCurrentIndex(TabWskazniki);
    click(w->CBWsk[0]);
    click(w->BListNDN);
    // The null pointer passed in only carries the type from which T is deduced; it is not read.
    auto visible = []<class T>(T*) {
        T* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<T*>(top); window && window->isVisible())
                found = window;
        return found;
    };
    TView_NDS* list = visible(static_cast<TView_NDS*>(nullptr));
    ASSERT_NE(list, nullptr);
    click(list->BAppend);
    TView_NDS_Edit* entry = visible(static_cast<TView_NDS_Edit*>(nullptr));
    ASSERT_NE(entry, nullptr);
    typeText(entry->ENazwa, "Poziom ekspozycji na hałas");
    click(entry->BSave);
    gui_testing::processEvents();
    click(list->BSave);
    click(list->BClose);
    gui_testing::processEvents();
    ASSERT_EQ(w->ListWsk[0]->count(), 3);
    // Items 0 and 1 come from SetUp, so the new entry is item 2.
    w->ListWsk[0]->setCurrentIndex(2);
    emit w->ListWsk[0]->activated(2);
    auto& a = w->PN[0];
    struct Step {
        QString limit;
        QString measured;
        double value;
    };
    // Above a limit of 0 every measurement exceeds it.
    for (const Step& step : {Step{"0", "89", 4.0}, Step{"85", "40", 2.0}}) {
        SCOPED_TRACE(step.limit.toStdString());
        // The limit and the measurement sit on different tabs, so a step goes to one and then the
        // other, and A is worked out from both.
        w->PageControl->setCurrentIndex(TabWskazniki);
        w->EMaxDop[0]->clear();
        typeText(w->EMaxDop[0], step.limit);
        w->PageControl->setCurrentIndex(TabPN);
        w->PageControl1->setCurrentIndex(0);
        a.PC_Wariant->setCurrentIndex(1);
        a.EPom->clear();
        typeText(a.EPom, step.measured);
        // With the limit 0 the measured 89 gives 4; 40 of 85, about 0.47, gives 2.
        EXPECT_EQ(w->VariantValues()[0], step.value);
    }
    // B and C stay by severity at the lowest level: the measurement in A is the worst.
    EXPECT_EQ(w->VariantValues()[1], 1.0);
    // A still holds 2 from the last step against 1 in B and C, and 2 reads "małe".
    EXPECT_EQ(w->LWariantChoice->text(), "Największe ryzyko występuje dla wariantu A");
    EXPECT_EQ(w->LDoruza->text(), "małe");
}

} // namespace
