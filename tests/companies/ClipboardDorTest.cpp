/*
 * Drives the window that lists the protective actions held in the clipboard, in its two modes: 0
 * picks an action for a hazard, 1 only views the list. A stub editor stands behind the window,
 * supplying the grid of actions already linked and recording the messages sent back. The picked
 * action arrives in the fixture's own record, so a pick shows up in two places: that record and
 * the stub's message list.
 */
#include "companies/ClipboardDor.h"
#include "tests/shell/ShellFixture.h"

#include "components/DrawGridEx.h"
#include "data/Dor.h"
#include "data/RiskClipBoard.h"

#include <QPushButton>

using namespace gui_testing;

namespace {

// The hazard editor's stand-in: its action grid and the messages it gets.
class EditorStub : public FormBase {
public:
    explicit EditorStub(QWidget* owner) : FormBase(owner, FormKind::MdiChild), SgZagroz(new TDrawGridEx(this))
    {
        // Row 0 is the fixed header, which leaves row 1 as the single action row that a test can
        // fill with an already linked name.
        SgZagroz->FSetColCount(1);
        SgZagroz->FSetRowCount(2);
        SgZagroz->FSetFixedRows(1);
        SgZagroz->Loaded();
    }

protected:
    int Perform(int message, int code, void*) override
    {
        // Keeps messages in arrival order, so a test can compare the whole list and notice a
        // surplus message as well as a missing one.
        messages.append({message, code});
        return 0;
    }

public:
    TDrawGridEx* SgZagroz;
    QList<QPair<int, int>> messages;
};

} // namespace

class ClipboardActions : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        editor = new EditorStub(main.get());
        editor->show();
    }

    TView_ClipboardDor* open(int mode, bool withEditor = true)
    {
        // Without an editor the grid and the target record are both null, as viewing needs
        // neither. The mode is passed as the address of this function's parameter, which lives
        // only until the function returns.
        auto* window = new TView_ClipboardDor(editor, withEditor ? editor->SgZagroz : nullptr,
                                              withEditor ? &pick : nullptr, &mode);
        showWindow(window);
        return window;
    }

    void fillClipboard()
    {
        store->ClipBoard->AddDor(7, "Ochronniki słuchu");
        store->ClipBoard->AddDor(9, "Wentylacja stężenia CO~2~ i pyłów");
        store->ClipBoard->AddDor(11, "Ażurowe osłony");
    }

    // The list is sorted by name, so a row cannot be told from the order of adding; the id kept as
    // the cell's tag finds it.
    int rowOf(TView_ClipboardDor* window, int id) { return window->DrawDOR->FindTag(0, id); }

    EditorStub* editor = nullptr;
    TDor pick;
};

TEST_F(ClipboardActions, PicksAnActionNotYetLinkedAndTellsTheEditor)
{
    fillClipboard();
    // Differs from the clipboard's "Ochronniki słuchu" in case and outer blanks only, and must
    // still count as the same action.
    editor->SgZagroz->FGetCell(0, 1)->Text = "  OCHRONNIKI SŁUCHU ";
    // Set beforehand to show that picking fills the id and the description but leaves the category
    // id alone.
    pick.Id_katDor = 4;
    BoxResponder boxes;
    auto* window = open(0);
    EXPECT_EQ(window->BClose->text(), "Wybierz");
    EXPECT_TRUE(window->BCancel->isVisible());
    EXPECT_EQ(window->DrawDOR->FGetCell(0, 1)->Text, "Ażurowe osłony") << "sorted";
    saveScreenshot(window, qEnvironmentVariable("RISK_WINDOW_PNG", folder.path()) + "/View_ClipboardDor.png");
    window->DrawDOR->setRow(rowOf(window, 7));
    boxes.expect("Ten środek ochrony już powiązano z tym zagrożeniem. \nNależy wybrać inną pozycję.", MsgAnswer::Ok,
                 "Informacja");
    // The refused pick keeps the window open and sends nothing, so another row can be chosen in
    // the same window.
    click(window->BClose);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(editor->messages.isEmpty());
    window->DrawDOR->setRow(rowOf(window, 9));
    click(window->BClose);
    processEvents();
    EXPECT_EQ(pick.Id_dor, 9);
    EXPECT_EQ(pick.Opis, "Wentylacja stężenia CO~2~ i pyłów");
    EXPECT_EQ(pick.Id_katDor, 4);
    EXPECT_EQ(editor->messages, (QList<QPair<int, int>>{{WindowMessage::ParamPicked, WindowMessage::ActionPicked}}));
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(ClipboardActions, AnEmptyClipboardShowsOneBlankRowInBothModes)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto* window = open(mode, mode == 0);
        // Two rows are the header and one blank row. Pressing the button on that blank row closes
        // the window without reporting a pick.
        EXPECT_EQ(window->DrawDOR->RowCount(), 2);
        EXPECT_EQ(window->BCancel->isVisible(), mode == 0);
        click(window->BClose);
        processEvents();
    }
    EXPECT_TRUE(editor->messages.isEmpty());
}

TEST_F(ClipboardActions, ClearingEmptiesTheClipboardAndAViewDoubleClickOnlyCloses)
{
    fillClipboard();
    auto* window = open(1, false);
    EXPECT_EQ(window->DrawDOR->RowCount(), 4);
    // Calls the handler directly instead of sending a mouse event; in view mode it must close the
    // window and leave the editor without a message.
    window->DrawDOR->OnDblClick(window->DrawDOR);
    processEvents();
    EXPECT_TRUE(editor->messages.isEmpty());
    // A second window is needed, since the double click closed the first; the clipboard still
    // holds its three actions at this point.
    window = open(1, false);
    click(window->BClear);
    EXPECT_EQ(store->ClipBoard->Dor, nullptr);
    EXPECT_EQ(window->DrawDOR->RowCount(), 2);
    // With the list emptied the handler is taken away too, so a double click on the blank row has
    // nothing to run.
    EXPECT_FALSE(window->DrawDOR->OnDblClick);
}
