/*
 * Edits the current firm's tree of places and areas, each tree item pointing to its TTreeData
 * record in Nodes. Adding and deleting change the database table at once, while names and
 * descriptions stay in the items and records until canClose calls SaveTree. TreeView1Click is the
 * centre of the window: each change of selection goes through it to drop an abandoned unnamed
 * place, load the fields and set the buttons. Remembered holds the previously selected item for
 * that check, so it must not outlast the item.
 */
#include "workplaces/MOP.h"

#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/NeutralActivity.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "data/ZagrSession.h"
#include "platform/db/Table.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/TreeWalk.h"
#include "registers/RaportUniversal.h"
#include "workplaces/PlaceIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// A place without a name gets no sub-place: it would be dropped at close and leave its
// sub-place without a parent.
bool mayGetSubPlace(const QStandardItem* item, const TTreeData& data)
{
    // Level 4 is the deepest: a named place at level 3 can still get a sub-place, which then lands
    // on level 4 and can get none.
    return data.Poziom < 4 && !item->text().isEmpty();
}

} // namespace

TViewMOP::TViewMOP(QWidget* owner) : FormBase(owner, FormKind::MdiChild), Nodes(std::make_unique<TSetTreeData>())
{
    setObjectName("ViewMOP");
    setWindowTitle("Miejsca i obszary przedsiębiorstwa");
    buildUi();
    resize(568, 460);
    placeOnMainWindow(100);
}

TViewMOP::~TViewMOP()
{
    // The items point into the node table: drop them first.
    Model->clear();
}

void TViewMOP::buildUi()
{
    auto* layout = new QHBoxLayout(this);
    Model = new QStandardItemModel(this);
    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setModel(Model);
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(TreeView1, 3);

    auto* side = new QVBoxLayout;
    Nazwa = new QLineEdit(this);
    Nazwa->setObjectName("Nazwa");
    Nazwa->setMaxLength(128);
    Opis = new QPlainTextEdit(this);
    Opis->setObjectName("Opis");
    // These buttons start disabled; FormShow enables printing and closing, and the selection
    // decides about the rest.
    auto disabledButton = [this](const char* name, const QString& text) {
        QPushButton* button = namedButton(this, name, text);
        button->setEnabled(false);
        return button;
    };
    BMiejsce = disabledButton("BMiejsce", "Nowe miejsce lub obszar");
    BObszar = disabledButton("BObszar", "Miejsce lub obszar podrzędny");
    BUsun = disabledButton("BUsun", "Usuń miejsce lub obszar");
    BPrint = disabledButton("BPrint", "Drukuj");
    BClose = disabledButton("BClose", "Zapisz i zamknij");
    BUserSugest = createSuggestionButton(this);
    Nazwa->setEnabled(false);
    Opis->setEnabled(false);
    side->addWidget(new QLabel("Nazwa", this));
    side->addWidget(Nazwa);
    side->addWidget(new QLabel("Opis", this));
    side->addWidget(Opis, 1);
    side->addWidget(BMiejsce);
    side->addWidget(BObszar);
    side->addWidget(BUsun);
    side->addSpacing(12);
    side->addWidget(BPrint);
    side->addWidget(BUserSugest);
    side->addWidget(BClose);
    layout->addLayout(side, 2);

    // Both signals are needed: currentChanged covers the keyboard, while clicked also comes when
    // the item is already current.
    connectCommand(TreeView1->selectionModel(), &QItemSelectionModel::currentChanged, [this] { TreeView1Click(); });
    connectCommand(TreeView1, &QTreeView::clicked, [this] { TreeView1Click(); });
    connectCommand(BMiejsce, &TViewMOP::BMiejsceClick);
    connectCommand(BObszar, &TViewMOP::BObszarClick);
    connectCommand(BUsun, &TViewMOP::BUsunClick);
    connectCommand(BPrint, &TViewMOP::BPrintClick);
    connectCommand(BClose, &TViewMOP::BCloseClick);
    // textEdited comes only from the user's typing, so filling Nazwa in code does not reach
    // NazwaChange. textChanged on the next field comes from code as well, which is why setting
    // Opis is wrapped in signal blockers.
    connectCommand(Nazwa, &QLineEdit::textEdited, [this] { NazwaChange(); });
    connectCommand(Opis, &QPlainTextEdit::textChanged, [this] { OpisChange(); });
}

void TViewMOP::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // The load is tried only on the first show. Its result is kept in m_loaded, because canClose
    // must not try to save a tree that did not load.
    if (!m_filled)
        m_loaded = runCommand([this] { FormShow(); });
    m_filled = true;
}

void TViewMOP::FormShow()
{
    TableReadScope reads;
    QStandardItem* outside = RiskStore->LoadMopTree(Model, Nodes.get(), currentFirmId());
    forEachTreeItem(Model->invisibleRootItem(), [](QStandardItem* item) { SetPlaceIcons(item, false); });
    if (Model->rowCount() > 0)
        TreeView1->expand(Model->index(0, 0));
    if (outside)
        TreeView1->expand(outside->index());
    BPrint->setEnabled(true);
    BClose->setEnabled(true);
    if (Model->rowCount() > 0)
        select(Model->item(0));
}

QStandardItem* TViewMOP::selectedItem() const
{
    return Model->itemFromIndex(TreeView1->currentIndex());
}

void TViewMOP::select(QStandardItem* item)
{
    // With the selection model silenced, currentChanged does not start TreeView1Click, and the
    // direct call below handles the selection once.
    const QSignalBlocker quiet(TreeView1->selectionModel());
    TreeView1->setCurrentIndex(item->index());
    TreeView1Click();
}

// Removes the item selected before, with its table row, when the user leaves it without a name. An
// item with children is kept, since removing it would take them along; unnamedParent finds such
// items at closing. Returns true when an item was removed, so that the caller can restore the
// selection.
bool TViewMOP::dropUnnamedRemembered(QStandardItem* selected)
{
    if (!Remembered || Remembered == selected || !Remembered->text().isEmpty() || Remembered->rowCount() > 0)
        return false;
    // The member is cleared before the removal, as removeRow deletes the item and the pointer
    // would dangle.
    QStandardItem* gone = Remembered;
    Remembered = nullptr;
    if (TTreeData* data = TRiskStore::TreeDataOf(gone)) {
        TMOPSession places(currentFirmId(), false);
        places.DeleteMOP(data->Id_mop);
        // Id 0 marks a record that no longer has a table row.
        data->Id_mop = 0;
    }
    QStandardItem* parent = gone->parent() ? gone->parent() : Model->invisibleRootItem();
    const QSignalBlocker quiet(TreeView1->selectionModel());
    parent->removeRow(gone->row());
    return true;
}

void TViewMOP::TreeView1Click()
{
    // A call that arrives while an unnamed place is being removed returns at once.
    if (m_inClick)
        return;
    QStandardItem* item = selectedItem();
    if (!item)
        return;
    bool dropped = false;
    {
        const QScopedValueRollback inClick(m_inClick, true);
        dropped = dropUnnamedRemembered(item);
    }
    // Removing a row can move the current index, so the wanted item is selected again. That second
    // pass finds Remembered empty, drops nothing and goes on to fill the fields, so the recursion
    // ends after one step.
    if (dropped) {
        select(item);
        return;
    }
    // This must follow the drop check, which needs the previously selected item.
    Remembered = item;
    Nazwa->setText(item->text());
    TTreeData* data = TRiskStore::TreeDataOf(item);
    if (data) {
        const QSignalBlocker quiet(Opis);
        Opis->setPlainText(data->Opis);
        // Level 0 can be neither renamed, described nor deleted, and gets no sibling; only the
        // sub-place button may be enabled there. Deeper places can be deleted only while they have
        // no children.
        const bool below = data->Poziom >= 1;
        BMiejsce->setEnabled(below);
        BUsun->setEnabled(below && item->rowCount() == 0);
        Nazwa->setEnabled(below);
        Opis->setEnabled(below);
        BObszar->setEnabled(mayGetSubPlace(item, *data));
    }
    if (Nazwa->isEnabled())
        Nazwa->setFocus();
}

// Creates an unnamed place below parent and selects it. The table row comes first because its
// Id_mop is read back from the posted row. Under a parent with Id_mop 12 and Poziom 1, the new row
// gets Id_premop 12 and Poziom 2. If the table does not open, neither the tree nor Nodes has been
// touched.
void TViewMOP::addPlaceUnder(QStandardItem* parent)
{
    TTreeData* parentData = TRiskStore::TreeDataOf(parent);
    if (!parentData)
        return;
    auto data = std::make_unique<TTreeData>();
    data->Id_premop = parentData->Id_mop;
    data->Poziom = parentData->Poziom + 1;
    data->New = true;
    data->Parent = parentData;
    {
        TMOPSession places(currentFirmId(), false);
        if (!places.Opened) {
            writeErrorBox(this);
            return;
        }
        TTable* table = places.Table;
        table->Append();
        table->FieldByName("Id_premop")->SetAsInteger(data->Id_premop);
        table->FieldByName("Poziom")->SetAsInteger(data->Poziom);
        table->Post();
        data->Id_mop = table->FieldByName("Id_mop")->AsInteger();
    }
    TTreeData* record = data.get();
    // The unique_ptr lets go only after Nodes has taken the record, so an exception in Add does
    // not leak it.
    Nodes->Add(record);
    data.release();
    auto* item = new QStandardItem(QString());
    item->setEditable(false);
    item->setData(QVariant::fromValue(static_cast<void*>(record)), TRiskStore::TreeDataRole);
    SetPlaceIcons(item, false);
    parent->appendRow(item);
    TreeView1->expand(parent->index());
    {
        // The old item is still selected here, so without the blocker clearing Opis would reach
        // OpisChange and erase that item's description.
        const QSignalBlocker quietName(Nazwa);
        const QSignalBlocker quietOpis(Opis);
        Nazwa->clear();
        Opis->clear();
    }
    select(item);
}

void TViewMOP::BMiejsceClick()
{
    QStandardItem* item = selectedItem();
    // An item without a parent is at the top of the tree and cannot get a sibling.
    if (!item || !item->parent())
        return;
    BMiejsce->setEnabled(false);
    TreeView1->setEnabled(false);
    // The guard switches the tree and button back on however the function is left, including when
    // the table could not be opened.
    const auto enableAgain = qScopeGuard([this] {
        TreeView1->setEnabled(true);
        BMiejsce->setEnabled(true);
    });
    addPlaceUnder(item->parent());
}

void TViewMOP::BObszarClick()
{
    QStandardItem* item = selectedItem();
    if (!item)
        return;
    BObszar->setEnabled(false);
    TreeView1->setEnabled(false);
    {
        const auto enableAgain = qScopeGuard([this] { TreeView1->setEnabled(true); });
        addPlaceUnder(item);
    }
    // The guard does not restore BObszar; this call decides it for the current selection. After a
    // successful add that is the new unnamed place, so the button stays off until a name is typed.
    TreeView1Click();
}

void TViewMOP::NazwaChange()
{
    QStandardItem* item = selectedItem();
    if (!item)
        return;
    item->setText(Nazwa->text());
    if (TTreeData* data = TRiskStore::TreeDataOf(item)) {
        data->Nazwa = Nazwa->text();
        // Checked on each edit, so clearing the name disables the sub-place button at once and
        // typing one enables it.
        BObszar->setEnabled(mayGetSubPlace(item, *data));
    }
}

void TViewMOP::OpisChange()
{
    if (TTreeData* data = TRiskStore::TreeDataOf(selectedItem()))
        data->Opis = Opis->toPlainText();
}

void TViewMOP::BUsunClick()
{
    QStandardItem* item = selectedItem();
    TTreeData* data = TRiskStore::TreeDataOf(item);
    if (!data || data->Poziom < 1 || item->rowCount() > 0)
        return;
    // The item may be about to be deleted, and a later TreeView1Click must not look at it through
    // Remembered.
    Remembered = nullptr;
    if (!askYesNo("Czy na pewno usunąć pozycję? \nUsunięcie tego miejsca/obszaru pracy spowoduje utratę wszystkich "
                  "powiązanych z tym miejscem/obszarem informacji",
                  "Usuwanie miejsca obszaru pracy (MOP)", MsgIcon::Question, this))
        return;
    {
        TMOPSession places(currentFirmId(), false);
        places.DeleteMOP(data->Id_mop);
    }
    // The record and item are detached before the row goes, so nothing that still meets them finds
    // a live place.
    data->Id_mop = 0;
    item->setData(QVariant(), TRiskStore::TreeDataRole);
    // The parent is fetched first because removeRow deletes item.
    QStandardItem* parent = item->parent();
    {
        const QSignalBlocker quiet(TreeView1->selectionModel());
        parent->removeRow(item->row());
    }
    TreeView1->setCurrentIndex(parent->index());
    // When the parent is already current, setCurrentIndex emits nothing, so the fields and buttons
    // are refreshed by this direct call.
    TreeView1Click();
}

void TViewMOP::BPrintClick()
{
    PrintGridList(this, Nodes.get(), windowTitle());
}

void TViewMOP::BCloseClick()
{
    close();
}

bool TViewMOP::canClose()
{
    // A tree that never loaded would otherwise keep the window, and with it the program, from closing.
    if (!m_loaded)
        return true;
    // This check has to come before saving: SaveTree deletes the rows of unnamed places, which
    // would leave their children pointing to a missing parent. The place is selected so that its
    // name can be typed straight away.
    if (QStandardItem* unnamed = unnamedParent()) {
        select(unnamed);
        messageBox("Podaj nazwę miejsca lub obszaru, które ma miejsca lub obszary podrzędne.", windowTitle(),
                   MsgButtons::Ok, MsgIcon::Warning, this);
        return false;
    }
    // saved stays false both when SaveTree reports failure and when the command breaks off before
    // assigning it; either way the user decides whether to close.
    bool saved = false;
    runCommand([this, &saved] { saved = SaveTree(); });
    // A table that stays unreadable must not keep the window, and the commands it locks, for good.
    return saved
        || askYesNo("Nie udało się zapisać zmian. Zamknąć okno bez ich zapisu?", windowTitle(), MsgIcon::Question,
                    this);
}

QStandardItem* TViewMOP::unnamedParent() const
{
    QStandardItem* found = nullptr;
    forEachTreeItem(Model->invisibleRootItem(), [&found](QStandardItem* item) {
        // The walk visits the whole tree, so the test of found keeps the first match.
        if (!found && TRiskStore::TreeDataOf(item) && item->text().isEmpty() && item->rowCount() > 0)
            found = item;
    });
    return found;
}

// Writes names and descriptions to the table, deletes the rows of places still unnamed, and then
// passes the new places to InheritNeutralRows. Returns false, with nothing written, when one of
// the three sessions does not open.
bool TViewMOP::SaveTree()
{
    const int firm = currentFirmId();
    TMOPSession places(firm, false);
    TMOPPzpProfSession links(firm);
    TZagrSession catalogue(0, -1, false);
    if (!places.Opened || !links.Opened || !catalogue.Opened) {
        writeErrorBox(this);
        return false;
    }
    QList<QPair<int, int>> newPlaces;
    QList<TTreeData*> served;
    TTable* table = places.Table;
    forEachTreeItem(Model->invisibleRootItem(), [&](QStandardItem* item) {
        TTreeData* data = TRiskStore::TreeDataOf(item);
        // Places whose id was set to 0, or whose row is no longer in the table, are passed over.
        if (!data || data->Id_mop <= 0 || !table->Locate("Id_mop", data->Id_mop))
            return;
        if (item->text().isEmpty()) {
            table->Delete();
            // The item stays in the tree, and id 0 makes a repeated save skip it.
            data->Id_mop = 0;
            return;
        }
        table->Edit();
        table->FieldByName("Nazwa")->SetAsString(item->text());
        table->FieldByName("Opis")->SetAsString(data->Opis);
        table->Post();
        if (data->New) {
            // Each pair is the place's own id and its parent's id: place 15 under place 12 gives
            // {15, 12}.
            newPlaces.append({data->Id_mop, data->Id_premop});
            served.append(data);
        }
    });
    InheritNeutralRows(firm, newPlaces);
    // The New marks are cleared only after InheritNeutralRows has returned; if it throws, the
    // places remain new and the next save takes them again.
    for (TTreeData* data : served)
        data->New = false;
    return true;
}
