/*
 * Checks the window that lists hazards held on the clipboard and lets one be picked for a work and
 * place. The fixture puts three hazards on the clipboard and opens the window under a stub owner,
 * which answers name checks and records change codes. A successful pick is written to the
 * company's hazard table, reported to the owner, and its new id comes back in the context object
 * the test passed in.
 */
#include "companies/ZPM_Zagr.h"
#include "tests/shell/ShellFixture.h"

#include "components/DrawGridEx.h"
#include "data/RiskClipBoard.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace gui_testing;

namespace {

// The caller owns the returned object. Id_gzagr is fixed at 5, the value the pick test expects
// back in its context.
TZagr* hazard(const QString& name, int skutki, double ekspozycja, double prawdop, int metoda = 1)
{
    auto* zagr = new TZagr();
    zagr->Nazwa = name;
    zagr->Id_gzagr = 5;
    zagr->DaneRS = new TRiskScore();
    zagr->DaneRS->Skutki_ludz = skutki;
    zagr->DaneRS->Ekspozycja = ekspozycja;
    zagr->DaneRS->Prawdop = prawdop;
    zagr->DaneRS->Metoda = metoda;
    return zagr;
}

// The hazards-of-work-and-place window's stand-in: its names at the work and place and the
// messages it gets.
class HazardsStub : public FormBase {
public:
    explicit HazardsStub(QWidget* owner) : FormBase(owner, FormKind::MdiChild) {}

protected:
    // A name check answers 1 when the name is in names. That list starts empty, so no name clashes
    // until a test adds one.
    int Perform(int message, int code, void* pointer) override
    {
        if (message == WindowMessage::NameCheck)
            return names.contains(*proposedName(pointer)) ? 1 : 0;
        if (message == WindowMessage::HazardChanged)
            codes.append(code);
        return 0;
    }

public:
    QStringList names;
    QList<int> codes;
};

} // namespace

TEST(ClipboardHazardColumns, ShowTheEstimateOfEitherMethod)
{
    TRiskStore store(QDir::tempPath() + "/zpm-kolumny");
    QString level, recommendation;
    const double ninety = 90.0;
    // The hazard below has 15 × 6.0 × 1.0 = 90, so its level must equal the store's own text for
    // 90.
    store.GetDoruzaText(&ninety, level, recommendation);
    std::unique_ptr<TZagr> scored(hazard("Hałas", 15, 6.0, 1.0, 0));
    EXPECT_EQ(clipboardHazardTexts(*scored), (QStringList{"Hałas", level, "choroba zawodowa"}));
    std::unique_ptr<TZagr> unset(hazard("Pył", -1, -1.0, -1.0, 7));
    EXPECT_EQ(clipboardHazardTexts(*unset), (QStringList{"Pył", "", "inne zagrożenia"}));
    TZagr norm;
    norm.Nazwa = "Wibracje";
    norm.DanePN = new TPolskaNorma();
    norm.DanePN->IdsPN.FlagiMetody = 2;
    EXPECT_EQ(clipboardHazardTexts(norm)[2], "wg. NDS/NDN");
    norm.DanePN->IdsPN.FlagiMetody = 3;
    EXPECT_EQ(clipboardHazardTexts(norm)[2], "wg. ciężkości następstw");
    TZagr bare;
    bare.Nazwa = "Bez ocen";
    EXPECT_EQ(clipboardHazardTexts(bare), (QStringList{"Bez ocen", "", ""}));
}

class ClipboardHazards : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        firm = addFirm("Zakład Łódź");
        main->CurrentFirmId = firm;
        owner = new HazardsStub(main.get());
        owner->show();
        for (auto* zagr : {hazard("Hałas ciągły", 15, 6.0, 1.0), hazard("Pył drewna", 7, 3.0, 1.0),
                           hazard("Źródło ciepła", 1, 1.0, 0.5)}) {
            // The hazard is deleted straight after being added, so the clipboard has to hold its
            // own copy for the rows shown later.
            store->ClipBoard->AddZagr(zagr);
            delete zagr;
        }
        context.Id_pzp = 3;
        context.Id_mop = 4;
    }

    // Without pick the window gets a null context and offers no choosing. A firmId of -1 leaves
    // the choice to the main window's current company.
    TView_ZPM_Zagr* open(bool pick, int firmId = -1)
    {
        auto* window = new TView_ZPM_Zagr(owner, pick ? &context : nullptr, firmId);
        showWindow(window);
        return window;
    }

    int firm = 0;
    HazardsStub* owner = nullptr;
    TZagr context;
};

TEST_F(ClipboardHazards, APickIsWrittenAtTheWorkAndPlaceAndTheSameNameIsRefused)
{
    BoxResponder boxes;
    auto* window = open(true);
    EXPECT_EQ(window->SgZagroz->RowCount(), 4);
    saveScreenshot(window, qEnvironmentVariable("RISK_WINDOW_PNG", folder.path()) + "/View_ZPM_Zagr.png");
    window->SgZagroz->setRow(2);
    EXPECT_TRUE(window->BWybierzClick());
    processEvents();
    EXPECT_EQ(owner->codes, QList<int>{21});
    EXPECT_GT(context.Id_zagr, 0);
    EXPECT_EQ(context.Id_gzagr, 5);
    TZagrSession written(firm, -1, true);
    ASSERT_TRUE(written.Opened);
    EXPECT_EQ(written.Table->RecordCount(), 1);
    EXPECT_EQ(written.Table->FieldByName("Id_pzp")->AsInteger(), 3);
    EXPECT_EQ(written.Table->FieldByName("Id_mop")->AsInteger(), 4);

    // With the name now taken, the same pick must be refused: the window stays open and codes
    // still holds just the one from the first pick.
    owner->names << "Pył drewna";
    window = open(true);
    window->SgZagroz->setRow(2);
    boxes.expect(
        "Taka nazwa zagrożenia istnieje już w kontekście bieżącej czynności i miejsca. \nNależy wybrać inną pozycję.",
        MsgAnswer::Ok, "Informacja");
    EXPECT_FALSE(window->BWybierzClick());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(owner->codes, QList<int>{21});
}

TEST_F(ClipboardHazards, WithoutACompanyNothingIsWrittenNorReported)
{
    main->CurrentFirmId = -1;
    BoxResponder boxes;
    auto* window = open(true);
    window->SgZagroz->setRow(1);
    boxes.expect("Nie wybrano przedsiębiorstwa, do którego można wkleić zagrożenie.", MsgAnswer::Ok, "Informacja");
    EXPECT_FALSE(window->BWybierzClick());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(owner->codes.isEmpty());
    window->close();
    processEvents();
    // The current company is still -1, so this pick can succeed only through the id given to the
    // window.
    window = open(true, firm);
    window->SgZagroz->setRow(1);
    EXPECT_TRUE(window->BWybierzClick()) << "the company given to the window";
}

TEST_F(ClipboardHazards, SearchWrapsToTheFirstRowAndBlanksFindNothing)
{
    BoxResponder boxes;
    auto* window = open(false);
    EXPECT_FALSE(window->BWybierz->isVisible());
    EXPECT_FALSE(window->SgZagroz->OnDblClick);
    // Starting from the last row makes the search wrap round to reach row 1.
    window->SgZagroz->setRow(3);
    typeText(window->ESzukajNazwa, "hałas");
    click(window->BSzukaj);
    EXPECT_EQ(window->SgZagroz->row(), 1);
    // With RBEny checked the text may stand inside the name, so DREWN finds Pył drewna in row 2.
    window->RBEny->setChecked(true);
    window->ESzukajNazwa->clear();
    typeText(window->ESzukajNazwa, "DREWN");
    pressKey(window->ESzukajNazwa, Qt::Key_Return);
    EXPECT_EQ(window->SgZagroz->row(), 2);
    window->ESzukajNazwa->clear();
    typeText(window->ESzukajNazwa, "   ");
    boxes.expect("Nie znaleziono rekordu w bazie zagrożeń !", MsgAnswer::Ok, "Informacja");
    click(window->BSzukaj);
    EXPECT_EQ(window->SgZagroz->row(), 2);
    // This empties the whole clipboard; the grid keeps its title and one blank row, hence 2.
    click(window->BDel);
    EXPECT_EQ(store->ClipBoard->Zagr, nullptr);
    EXPECT_EQ(window->SgZagroz->RowCount(), 2);
}
