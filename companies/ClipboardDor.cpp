/*
 * Lists the actions held on the program clipboard in a one-column grid, either for viewing or, in
 * mode 0, for choosing one. FillGrid rebuilds the list on every show and after clearing, and puts
 * a pointer to the clipboard's own TDor in each cell. A choice is copied into the caller's Pick
 * and announced to the owner by a message, so Pick and the editor grid must still exist when the
 * button is pressed.
 */
#include "companies/ClipboardDor.h"

#include "components/DrawGridEx.h"
#include "data/Dor.h"
#include "data/RiskClipBoard.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TView_ClipboardDor::TView_ClipboardDor(QWidget* owner, TDrawGridEx* editorGrid, TDor* pick, const int* mode)
    : FormBase(owner, FormKind::MdiChild), Mode(*mode), Pick(pick), EditorGrid(editorGrid)
{
    // Must come first, as it creates the buttons changed below.
    buildUi();
    if (Mode == 0) {
        BClose->setText("Wybierz");
    } else {
        BCancel->hide();
    }
}

void TView_ClipboardDor::buildUi()
{
    setObjectName("View_ClipboardDor");
    setWindowTitle("Podgląd schowka...");
    useToolWindowBorder();
    resize(520, 360);
    DrawDOR = new TDrawGridEx(this);
    DrawDOR->setObjectName("DrawDOR");
    DrawDOR->FSetColCount(1);
    DrawDOR->FSetFixedCols(0);
    DrawDOR->FSetRowCount(2);
    DrawDOR->FSetFixedRows(1);
    DrawDOR->FSetAutoNumber(false);
    DrawDOR->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    DrawDOR->FSetColSort(true);
    DrawDOR->FSetColSortIcon(true);
    DrawDOR->TextDecode = true;
    DrawDOR->Loaded();

    BClose = namedButton(this, "BClose", "Zamknij");
    BCancel = namedButton(this, "BCancel", "Anuluj");
    BClear = namedButton(this, "BClear", "Wyczyść zawartość");
    QHBoxLayout* bottom = buttonRow({BClear, createSuggestionButton(this)}, {BClose, BCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DrawDOR, 1);
    layout->addLayout(bottom);
    setDefaultButton(BClose);
    setCancelButton(BCancel);

    connectCommand(BClose, &TView_ClipboardDor::BCloseClick);
    connectCommand(BCancel, &TView_ClipboardDor::BCancelClick);
    connectCommand(BClear, &TView_ClipboardDor::BClearClick);
}

void TView_ClipboardDor::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    HourglassCursor hourglass;
    const QWidget* main = findMainWindow();
    const int mainWidth = main ? main->width() : 0;
    const int left = mainWidth / 2 - width() / 2;
    // Inside the main window's MDI area the surrounding subwindow has to be moved, not the form
    // within it. A main window 1280 wide and a form 520 wide give a left edge of 380; a main
    // window narrower than the form gives 0.
    QWidget* frame = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    frame->move(left > 0 ? left : 0, 0);
    DrawDOR->setColWidth(0, qMax(20, DrawDOR->width() - 20));
    FillGrid();
}

void TView_ClipboardDor::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    DrawDOR->setColWidth(0, qMax(20, DrawDOR->width() - 20));
}

// An empty or absent set leaves one blank row with null Data and no double-click action.
void TView_ClipboardDor::FillGrid()
{
    DrawDOR->Hold();
    const TSetOfDor* actions = RiskStore->ClipBoard ? RiskStore->ClipBoard->Dor : nullptr;
    if (actions && actions->Count > 0) {
        DrawDOR->FSetRowCount(actions->Count + 1);
        // A double click chooses the action in mode 0 and just closes the window in the others.
        DrawDOR->OnDblClick = [this](QObject*) { runCommand([this] { Mode == 0 ? BCloseClick() : BCancelClick(); }); };
        for (int i = 0; i < actions->Count; ++i) {
            TDor* action = actions->Get(i);
            TCell* cell = DrawDOR->FGetCell(0, i + 1);
            cell->Text = action->Opis;
            cell->Tag = action->Id_dor;
            // Sorting can move rows away from the set's order, so the action is found through this
            // pointer and not by row number.
            cell->Data = action;
        }
    } else {
        DrawDOR->FSetRowCount(2);
        TCell* blank = DrawDOR->FGetCell(0, 1);
        blank->Text.clear();
        blank->Tag = -1;
        blank->Data = nullptr;
        DrawDOR->OnDblClick = nullptr;
    }
    DrawDOR->FGetCell(0, 0)->Text = "Nazwa działania";
    DrawDOR->SortCol(0, -2, -1);
    DrawDOR->Set();
}

// In mode 0 an action whose name is already in the editor's grid is refused and the window stays
// open for another choice. With no action in the row, or in another mode, it only closes.
void TView_ClipboardDor::BCloseClick()
{
    const int row = qMax(DrawDOR->FixedRows(), DrawDOR->row());
    const TCell* cell = DrawDOR->FGetCell(0, row);
    const auto* action = cell ? static_cast<const TDor*>(cell->Data) : nullptr;
    if (Mode == 0 && Pick && action) {
        if (EditorGrid
            && EditorGrid->FindValue(0, action->Opis, true, false, pfBegin, EditorGrid->FixedRows(), false)) {
            informationBox("Ten środek ochrony już powiązano z tym zagrożeniem. \nNależy wybrać inną pozycję.",
                           "Informacja", this);
            return;
        }
        // Pick is filled before the message is sent, so the owner can read the choice while
        // handling it.
        Pick->Id_dor = action->Id_dor;
        Pick->Opis = action->Opis;
        sendMessage(Owner(), WindowMessage::ParamPicked, WindowMessage::ActionPicked, nullptr);
    }
    close();
}

void TView_ClipboardDor::BCancelClick()
{
    close();
}

void TView_ClipboardDor::BClearClick()
{
    if (!RiskStore->ClipBoard || !RiskStore->ClipBoard->Dor)
        return;
    delete RiskStore->ClipBoard->Dor;
    // FillGrid tests this pointer, so it must be null before the refill, which also replaces the
    // cells' pointers to the deleted actions.
    RiskStore->ClipBoard->Dor = nullptr;
    FillGrid();
}
