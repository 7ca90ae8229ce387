// The hazard editor's characteristic, its risk-reducing actions and its document tabs.
#include "hazards/EdycjaZagr.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "data/Dor.h"
#include "data/DorSession.h"
#include "data/Zagr.h"
#include "platform/gui/Controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// Must equal the constant of the same name in EdycjaZagrDor.cpp, where BUsunClick writes it into
// an emptied row.
constexpr int NoAction = -1;

TDrawGridEx* makeListGrid(QWidget* parent, const QString& name, const QString& title)
{
    TDrawGridEx* grid = listGrid(parent, name, 1);
    grid->FSetWordWrap(true);
    grid->setOptions(grid->options() | goRowSelect);
    grid->Loaded();
    // One heading and one empty row, the smallest size that the filling code keeps as well.
    grid->FSetRowCount(2);
    grid->FGetCell(0, 0)->Text = title;
    return grid;
}

} // namespace

QWidget* TViewEdycjaZagr::buildCharacteristicTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel("Charakterystyka zagrożenia:", tab));
    RECharakter = new QPlainTextEdit(tab);
    RECharakter->setObjectName("RECharakter");
    layout->addWidget(RECharakter, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* copy = namedButton(tab, "BCopy", "Kopiuj");
    QPushButton* cut = namedButton(tab, "BWytnij", "Wytnij");
    QPushButton* paste = namedButton(tab, "BPaste", "Wklej");
    QPushButton* remove = namedButton(tab, "BDel", "Usuń");
    QPushButton* all = namedButton(tab, "BSelect", "Zaznacz wszystko");
    for (QPushButton* b : {copy, cut, paste, remove, all})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connectCommand(copy, &QPushButton::clicked, [this] { RECharakter->copy(); });
    connectCommand(cut, &QPushButton::clicked, [this] { RECharakter->cut(); });
    connectCommand(paste, &QPushButton::clicked, [this] { RECharakter->paste(); });
    // textCursor() returns a copy of the cursor, but the removal acts on the document itself.
    // Unlike cut, it leaves the clipboard alone.
    connectCommand(remove, &QPushButton::clicked, [this] { RECharakter->textCursor().removeSelectedText(); });
    connectCommand(all, &QPushButton::clicked, [this] { RECharakter->selectAll(); });
    // The text goes into the hazard on each change and not at saving, so m_zagr must exist before
    // anything alters this edit. Text set by code also arrives here and marks the hazard as
    // changed.
    connectCommand(RECharakter, &QPlainTextEdit::textChanged, [this] {
        m_zagr->Opis = RECharakter->toPlainText();
        setChanged();
    });
    return tab;
}

QWidget* TViewEdycjaZagr::buildActionsTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel("Działania ograniczające ryzyko określone dla tego zagrożenia:", tab));
    SgZagroz = makeListGrid(tab, "SgZagroz", "Opis");
    layout->addWidget(SgZagroz, 1);
    auto* buttons = new QHBoxLayout;
    BUsun = namedButton(tab, "BUsun", "Usuń");
    BDodaj = namedButton(tab, "BDodaj", "Dodaj");
    buttons->addWidget(BUsun);
    buttons->addWidget(BDodaj);
    // These buttons are not connected here: connectAttachmentTabs finds them by these object
    // names, so a name changed in one place must be changed in the other.
    for (const auto& [caption, name] : {std::pair{"Kopiuj", "BCopyDor"}, std::pair{"Kopiuj wszystkie", "BCopyDorAll"},
                                        std::pair{"Wklej", "BPastDor"}, std::pair{"Wklej wszystkie", "BPastDorAll"},
                                        std::pair{"Podgląd schowka", "BViewDor"}, std::pair{"Drukuj", "BDrukuj"}})
        buttons->addWidget(namedButton(tab, name, QString::fromUtf8(caption)));
    buttons->addStretch();
    layout->addLayout(buttons);
    return tab;
}

// The object names given here are what connectAttachmentTabs searches for. The combo and its
// buttons sit in a panel of their own, handed back through panel, so that they can be hidden while
// the grid stays visible.
QWidget* TViewEdycjaZagr::buildDocumentTab(const QString& gridName, const QString& comboName, const QString& add,
                                           const QString& addName, const QString& remove, const QString& removeName,
                                           QWidget** panel)
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(makeListGrid(tab, gridName, "Nazwa"), 1);
    *panel = new QWidget(tab);
    auto* row = new QHBoxLayout(*panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* combo = new QComboBox(*panel);
    combo->setObjectName(comboName);
    row->addWidget(combo, 1);
    row->addWidget(namedButton(*panel, addName, add));
    row->addWidget(namedButton(*panel, removeName, remove));
    layout->addWidget(*panel);
    return tab;
}

void TViewEdycjaZagr::LoadDorList()
{
    SgZagroz->Hold();
    const int count = m_zagr ? std::max(0, m_zagr->LiczbaDor) : 0;
    // With no actions, or no hazard, the grid has max(1, 0) + 1 = 2 rows; with 3 actions it has 4.
    // Action i goes to row i + 1.
    SgZagroz->FSetRowCount(std::max(1, count) + 1);
    SgZagroz->FGetCell(0, 0)->Text = "Opis";
    BUsun->setEnabled(count > 0);
    TDorSession catalogue(true);
    for (int i = 0; i < count; ++i) {
        const int id = m_zagr->ListaDor[i];
        if (id == 0)
            continue;
        TDor action;
        action.Id_dor = id;
        TCell* cell = SgZagroz->FGetCell(0, i + 1);
        // GetDor passes over an id it cannot find, so the row is located first.
        const bool found =
            catalogue.Opened && catalogue.Table && catalogue.Table->Locate("Id_dor", id) && catalogue.GetDor(action);
        if (found) {
            cell->Tag = id;
            cell->Text = action.Opis;
        } else {
            // The row is kept, with a notice in place of the description, when the catalogue did
            // not open or does not have the id.
            cell->Tag = NoAction;
            cell->Text = "Nie znaleziono opisu.";
        }
    }
    // Sorting waits until the rows are filled, because the loop relies on row i + 1 belonging to
    // ListaDor[i].
    SgZagroz->SortCol(0, -2, -1);
    SgZagroz->Set();
    SgZagroz->setColWidth(0, std::max(50, SgZagroz->width() - 20));
}

// Receives two kinds of message: a calculator's result, which recomputes and then shows one
// variant, and a picked action, which is taken from m_pick and added to the list. Other codes are
// ignored, and so is a pick when there is no m_pick.
void TViewEdycjaZagr::ParamPicked(int code, int variant)
{
    if (code == WindowMessage::CalculatorResult) {
        ComputeWariant(variant);
        ShowRiskScore(variant);
        setChanged();
        return;
    }
    if ((code != WindowMessage::ActionPicked && code != WindowMessage::ActionPickedToo) || !m_pick)
        return;
    BUsun->setEnabled(true);
    // A last row tagged NoAction is filled in place; otherwise a new row is appended. After
    // BUsunClick has emptied the only row, for example, the next pick lands in row 1 and not in
    // row 2.
    if (SgZagroz->FGetCell(0, SgZagroz->RowCount() - 1)->Tag != NoAction)
        SgZagroz->AddRow();
    TCell* last = SgZagroz->FGetCell(0, SgZagroz->RowCount() - 1);
    last->Text = m_pick->Opis;
    last->Tag = m_pick->Id_dor;
    // Sorted last, because the code above finds the new row by its position at the end.
    SgZagroz->SortCol(0, -2, -1);
    setChanged();
}

void TViewEdycjaZagr::writeActionIds()
{
    std::vector<int> ids;
    const int rows = SgZagroz->RowCount();
    // Two rows mean the heading and one more; if that one is tagged NoAction, the hazard has no
    // actions and no id is collected.
    const bool onlyEmpty = rows == 2 && SgZagroz->FGetCell(0, 1)->Tag == NoAction;
    for (int row = 1; row < rows && !onlyEmpty; ++row)
        ids.push_back(SgZagroz->FGetCell(0, row)->Tag);
    // The ids are passed in the order shown in the grid. For an empty list the count is 0 and the
    // pointer may be null.
    m_zagr->SetListaDor(ids.data(), int(ids.size()));
}
