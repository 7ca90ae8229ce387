// Pictures of the hazard windows with typical contents, written beside the test program to be
// looked at; each test checks only that its picture was written.
#include "hazards/KalkPrawdop.h"
#include "hazards/KalkStratyMat.h"
#include "hazards/ViewLongOpis.h"
#include "hazards/ViewNDS.h"
#include "hazards/ViewNDSEdit.h"

#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "tests/support/GuiTesting.h"
#include "tests/hazards/EditorFixture.h"
#include "tests/hazards/OwnerForm.h"

#include <QFileInfo>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QLineEdit>

#include <gtest/gtest.h>

using gui_testing::child;
using gui_testing::typeText;

namespace {

const QString outputFolder = QStringLiteral(RISK_TEST_OUTPUT);

class RenderWindowsTest : public OwnerFormFixture {
protected:
    void SetUp() override
    {
        OwnerFormFixture::SetUp();
        zagr.DaneRS = new TRiskScore;
    }

    void render(QWidget* window, const QString& name)
    {
        gui_testing::processEvents();
        const QString path = gui_testing::saveScreenshot(window, outputFolder + "/" + name + ".png");
        EXPECT_TRUE(QFileInfo::exists(path));
    }

    TZagr zagr;
};

TEST_F(RenderWindowsTest, ProbabilityCalculator)
{
    zagr.DaneRS->N = 32;
    zagr.DaneRS->R = 2020;
    zagr.DaneRS->W = 2;
    auto* calc = new TViewKalkPrawdop(&owner, 0, &zagr, "Hałas przy pracy szlifierki kątowej", 2026);
    gui_testing::showWindow(calc);
    render(calc, "KalkPrawdop");
    calc->close();
}

TEST_F(RenderWindowsTest, MaterialLossCalculator)
{
    zagr.DaneRS->SW = 1350;
    auto* calc = new TViewKalkStratyMat(&owner, 0, &zagr, "Pożar magazynu źródeł zapłonu");
    gui_testing::showWindow(calc);
    render(calc, "KalkStratyMat");
    calc->close();
}

TEST_F(RenderWindowsTest, LimitValueListWithMarkedRows)
{
    TSetNds* list = store->NdsList;
    const QList<QPair<QString, QString>> entries{
        {"Hałas w środowisku pracy", "db"}, {"Pył całkowity", "mg/m^3"}, {"Azbest", "włókien/m^3"},
        {"Mikroklimat gorący", "WBGT w ^oC"}, {"Promieniowanie", "MW~t/mg"}};
    for (const auto& [name, unit] : entries) {
        auto* entry = new TNds;
        entry->Nazwa = name;
        entry->Jednostka = unit;
        list->Add(entry);
    }
    auto* window = new TView_NDS(&owner);
    gui_testing::showWindow(window);
    auto* added = new TNds;
    added->Nazwa = "Żelazo - dymy";
    added->Jednostka = "mg/m^3";
    added->Stan = 2;
    window->Perform(WindowMessage::LimitValues, WindowMessage::LimitValueEdited, added);
    window->DrawNDS->setRow(2);
    auto* changed = static_cast<TNds*>(window->DrawNDS->FGetCell(0, 2)->Data);
    changed->Stan = 3;
    window->Perform(WindowMessage::LimitValues, WindowMessage::LimitValueEdited, changed);
    window->DrawNDS->setRow(3);
    auto* deleted = static_cast<TNds*>(window->DrawNDS->FGetCell(0, 3)->Data);
    deleted->Stan = 4;
    window->Perform(WindowMessage::LimitValues, WindowMessage::LimitValueEdited, deleted);
    window->DrawNDS->setRow(1);
    render(window, "ViewNDS");
    window->SetUnchanged(true);
    window->close();
}

TEST_F(RenderWindowsTest, LimitValueEditorWithUnitPreview)
{
    TNds entry;
    entry.Nazwa = "Pył całkowity";
    entry.Opis = "Frakcja wdychalna pyłu";
    entry.Jednostka = "mg/m^3";
    auto* editor = new TView_NDS_Edit(&owner, &entry, 2);
    gui_testing::showWindow(editor);
    render(editor, "ViewNDSEdit");
    editor->close();
}

TEST_F(RenderWindowsTest, DescriptionsOfThePNLevels)
{
    auto* window = new TView_Long_Opis(&owner);
    gui_testing::showWindow(window);
    render(window, "ViewLongOpis");
    window->close();
}

class RenderEditorTest : public EditorFixture {
protected:
    void render(QWidget* window, const QString& name)
    {
        gui_testing::processEvents();
        const QString path = gui_testing::saveScreenshot(window, outputFolder + "/" + name + ".png");
        EXPECT_TRUE(QFileInfo::exists(path));
    }
};

TEST_F(RenderEditorTest, NewTemplate)
{
    render(openTemplate(0), "EdycjaZagrNowy");
}

TEST_F(RenderEditorTest, OccurrenceByRiskScoreWithTheWorstVariantB)
{
    // A 15 * 6 * 1 = 90 (green under 100), B 40 * 6 * 3 = 720 (red), C empty.
    const int t = addTemplate("Hałas przy szlifowaniu");
    const int o = addOccurrence(t, {RsInputs{15, 3, 6, 1}, RsInputs{40, 7, 6, 3, 1}});
    auto* w = openOccurrence(o);
    w->LPzp->setText("Szlifowanie elementów stalowych");
    w->LMop->setText("Hala produkcyjna nr 2 — stanowisko ślusarskie");
    render(w, "EdycjaZagrRiskScoreA");
    w->PWariantControl->setCurrentIndex(1);
    render(w, "EdycjaZagrRiskScoreB");
}

TEST_F(RenderEditorTest, PNTabWithAnIndicatorInMilligramsPerCubicMetre)
{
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
    z.DanePN->IdsPN.FlagiMetody = 1 | (2 << 3) | (1 << 6);
    z.DanePN->IdsPN.FlagiOdpowiedzi = 0x40 | 0x200;
    z.DanePN->NDS_Max1PN = 1.6;
    z.DanePN->Prawdop1PN = 1;
    z.DanePN->Skutki1PN = 1;
    z.DanePN->Prawdop2PN = 2.25;
    z.DanePN->Skutki2PN = 1.6;
    auto* w = openTemplate(2, addHazard(0, z));
    w->PageControl1->setCurrentIndex(1);
    render(w, "EdycjaZagrPN");
    w->PageControl->setCurrentIndex(5);
    render(w, "EdycjaZagrWskazniki");
}

} // namespace
