/*
 * Shows a catalogue of risk-reducing actions in a grid and lets the user filter, search, add,
 * edit, delete, print or pick one. The catalogue window holds the records and categories in
 * memory, and the grid cells and combo entries point into those sets, so re-reading them has to be
 * followed by refilling both. The editor window works on its own copy of a record and reaches its
 * owner by messages: first a name check, then the save itself. The owner writes to the table
 * through a session and changes its list after the write has succeeded. In mode 0 the catalogue
 * hands the chosen action back to the window that opened it.
 */
#include "hazards/GlobalneDOR.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "components/QRGridEx.h"
#include "data/Dor.h"
#include "data/DorSession.h"
#include "data/KatDor.h"
#include "hazards/CatalogueCommands.h"
#include "hazards/KatDor.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "registers/RaportUniversal.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The record without its link list, which the catalogue never uses.
void copyDorFields(TDor& to, const TDor& from)
{
    // A field added to TDor has to be copied here as well. The editor's copy, the record written
    // to the table and the listed record are all filled through this function, so a field left out
    // would be lost on each of those steps.
    to.Id_dor = from.Id_dor;
    to.Id_zagr = from.Id_zagr;
    to.Id_katDor = from.Id_katDor;
    to.Opis = from.Opis;
    to.Opis_2 = from.Opis_2;
}

// Reads the whole table into a local set and hands it over at the end, so a session that fails to
// open leaves the caller's set as it was.
bool readDorSet(TSetOfDor& set)
{
    TDorSession session(true);
    if (!session.Opened)
        return false;
    const int count = session.Table->RecordCount();
    // A negative record count is treated as an empty table.
    TSetOfDor read(count > 0 ? count : 0);
    for (int i = 0; i < read.Count; ++i) {
        read.Get(i)->Id_dor = 0;
        session.GetDor(*read.Get(i));
    }
    // Items and Count have to change together, since loops over the set run up to Count.
    set.Items = std::move(read.Items);
    set.Count = read.Count;
    return true;
}

const QString notFoundText = QStringLiteral("Nie znaleziono rekordu w bazie działań ograniczających ryzyko!");

// ActionSaved's payload: the action checked, added or changed.
TDor* savedAction(void* pointer)
{
    return static_cast<TDor*>(pointer);
}

} // namespace

// Mode 0 means picking: the closing button reads "Wybierz" and a cancel button appears beside it.
// Other modes only maintain the catalogue. Pick and ownerGrid belong to the caller and may be
// null; pickCurrent checks both before use.
TViewGlobalneDOR::TViewGlobalneDOR(QWidget* owner, TDrawGridEx* ownerGrid, TDor* pick, const int& mode)
    : FormBase(owner, FormKind::MdiChild),
      Dory(std::make_unique<TSetOfDor>()),
      Kategorie(std::make_unique<TSetOfKatDor>()),
      Mode(mode),
      Pick(pick),
      OwnerGrid(ownerGrid)
{
    setObjectName("ViewGlobalneDOR");
    // The widgets have to exist before any resize event arrives, because resizeEvent uses DrawDOR
    // without a check.
    buildUi();
    setWindowTitle("Działania ograniczające ryzyko");
    resize(510, 560);
    ReadCatalogue();
    BClose->setText(Mode == 0 ? "Wybierz" : "Zamknij");
    BCancel->setVisible(Mode == 0);
    // Centred across the main window, at its top.
    placeOnMainWindow(height());
}

// Defined where Dor.h and KatDor.h are included, as the unique_ptr members need the complete set
// types to destroy them.
TViewGlobalneDOR::~TViewGlobalneDOR() = default;

QWidget* TViewGlobalneDOR::buildSearch()
{
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(" Wyszukaj działanie ograniczające ryzyko:", group), 0, 0, 1, 2);
    ESzukajNazwa = new QLineEdit(group);
    ESzukajNazwa->setObjectName("ESzukajNazwa");
    ESzukajNazwa->installEventFilter(this);
    BFind = namedButton(group, "BFind", "&Znajdź");
    grid->addWidget(ESzukajNazwa, 1, 0);
    grid->addWidget(BFind, 1, 1);
    auto* options = new QGroupBox(" Opcje wyszukiwania : ", group);
    auto* optionsLayout = new QHBoxLayout(options);
    RBFirst = new QRadioButton("Szukaj na początku nazwy", options);
    RBFirst->setObjectName("RBFirst");
    RBFirst->setChecked(true);
    RBEny = new QRadioButton("Szukaj w dowolnym miejscu nazwy", options);
    RBEny->setObjectName("RBEny");
    optionsLayout->addWidget(RBFirst);
    optionsLayout->addWidget(RBEny);
    grid->addWidget(options, 2, 0, 1, 2);
    return group;
}

void TViewGlobalneDOR::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel("Pokaż tylko dla kategorii:", this));
    CBKat = new QComboBox(this);
    CBKat->setObjectName("CBKat");
    filter->addWidget(CBKat, 1);
    layout->addLayout(filter);
    layout->addWidget(buildSearch());

    DrawDOR = listGrid(this, "DrawDOR", 1);
    DrawDOR->TextDecode = true;
    DrawDOR->FSetColSort(true);
    DrawDOR->setDefaultRowHeight(16);
    DrawDOR->setOptions(DrawDOR->options() | goRowSelect);
    DrawDOR->Loaded();
    DrawDOR->FSetRowCount(2);
    DrawDOR->OnDblClick = guarded([this](QObject*) { doubleClicked(); });
    layout->addWidget(DrawDOR, 1);

    auto* rowButtons = new QHBoxLayout;
    BDodaj = namedButton(this, "BDodaj", "Dodaj");
    BEdit = namedButton(this, "BEdit", "Zmień");
    BUsun = namedButton(this, "BUsun", "Usuń");
    BitBtn1 = namedButton(this, "BitBtn1", "Kategorie");
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    for (QPushButton* b : {BDodaj, BEdit, BUsun, BitBtn1, BDrukuj})
        rowButtons->addWidget(b);
    rowButtons->addStretch();
    layout->addLayout(rowButtons);
    BCancel = namedButton(this, "BCancel", "Anuluj");
    BClose = namedButton(this, "BClose", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BCancel, BClose}));

    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // LoadKatCombo does not refill the grid by itself; its callers do that.
    connectCommand(CBKat, &QComboBox::activated, [this] { CBKatSelect(); });
    connectCommand(BFind, &TViewGlobalneDOR::BFindClick);
    connectCommand(BDodaj, &TViewGlobalneDOR::BDodajClick);
    connectCommand(BEdit, &TViewGlobalneDOR::BEditClick);
    connectCommand(BUsun, &TViewGlobalneDOR::BUsunClick);
    connectCommand(BitBtn1, &TViewGlobalneDOR::BKategorieClick);
    connectCommand(BDrukuj, &TViewGlobalneDOR::BDrukujClick);
    connectCommand(BClose, &TViewGlobalneDOR::BCloseClick);
    connectCommand(BCancel, &QPushButton::clicked, [this] { close(); });
    setDefaultButton(BClose);
    setCancelButton(BCancel);
}

void TViewGlobalneDOR::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A show event can come more than once, for example after hiding. The flag keeps a later one
    // from resetting the filter and the grid.
    if (!m_shown)
        runCommand([this] { FormShow(); });
    m_shown = true;
}

void TViewGlobalneDOR::FormShow()
{
    DrawDOR->setColWidth(0, DrawDOR->width() - 20);
    LoadKatCombo();
    FillGrid(-1);
    DrawDOR->setFocus();
}

void TViewGlobalneDOR::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    DrawDOR->setColWidth(0, DrawDOR->width() - 20);
}

bool TViewGlobalneDOR::eventFilter(QObject* watched, QEvent* event)
{
    // While the search box has the focus Enter searches.
    if (watched == ESzukajNazwa && event->type() == QEvent::FocusIn)
        setDefaultButton(BFind);
    else if (watched == ESzukajNazwa && event->type() == QEvent::FocusOut)
        setDefaultButton(BClose);
    // Both focus cases go on to the base class, so switching the default button does not swallow
    // the event.
    return FormBase::eventFilter(watched, event);
}

void TViewGlobalneDOR::ReadCatalogue()
{
    readDorSet(*Dory);
    ReadKatDorSet(*Kategorie);
}

// The first two entries have fixed places, which currentFilter and openEditor rely on: 0 shows
// everything, 1 the actions with category id 0. Real categories start at index 2 and carry a
// pointer into Kategorie, so the combo has to be reloaded after that set is read again.
void TViewGlobalneDOR::LoadKatCombo()
{
    CBKat->clear();
    CBKat->addItem("-wszystkie-");
    CBKat->addItem("-inne-");
    for (int i = 0; i < Kategorie->Count; ++i)
        CBKat->addItem(Kategorie->Get(i)->Nazwa, QVariant::fromValue<void*>(Kategorie->Get(i)));
    CBKat->setCurrentIndex(0);
}

void TViewGlobalneDOR::setRowButtons(bool enabled)
{
    BUsun->setEnabled(enabled);
    BEdit->setEnabled(enabled);
}

// A negative filter lists every record; zero is a real value that matches records with category id
// 0. With filter 5 and records in categories 5, 0 and 5, two rows are filled.
void TViewGlobalneDOR::FillGrid(int filter)
{
    DrawDOR->Hold();
    int count = 0;
    for (int i = 0; i < Dory->Count; ++i)
        if (filter < 0 || Dory->Get(i)->Id_katDor == filter)
            ++count;
    DrawDOR->FSetRowCount(1);
    // One row is for the header, and at least one row stays below it: three matches give 4 rows,
    // none gives 2. In the empty case the edit and delete buttons are switched off.
    DrawDOR->FSetRowCount(count > 0 ? count + 1 : 2);
    setRowButtons(count > 0);
    DrawDOR->FGetCell(0, 0)->Text = QStringLiteral("Nazwa działania");
    int row = 1;
    for (int i = 0; i < Dory->Count; ++i) {
        TDor* dor = Dory->Get(i);
        if (filter >= 0 && dor->Id_katDor != filter)
            continue;
        TCell* cell = DrawDOR->FGetCell(0, row++);
        cell->Text = dor->Opis;
        // Sorting moves rows away from the order of Dory, so this pointer, not the row number,
        // ties a row to its record. currentDor and changeDor depend on it.
        cell->Data = dor;
    }
    DrawDOR->SortCol(0, -2, -2);
    DrawDOR->Set();
}

// Turns the combo position into the value FillGrid expects: -1 for everything, 0 for the second
// entry, otherwise the id of the category. An entry without a category pointer also counts as
// everything.
int TViewGlobalneDOR::currentFilter() const
{
    const int index = CBKat->currentIndex();
    if (index <= 0)
        return -1;
    if (index == 1)
        return 0;
    const auto* category = static_cast<TKatDor*>(CBKat->itemData(index).value<void*>());
    return category ? category->Id_katDor : -1;
}

void TViewGlobalneDOR::CBKatSelect()
{
    FillGrid(currentFilter());
}

// Gives null on the header row and wherever the cell carries no record, so callers have to check
// the result.
TDor* TViewGlobalneDOR::currentDor() const
{
    if (DrawDOR->row() < DrawDOR->FixedRows())
        return nullptr;
    return static_cast<TDor*>(DrawDOR->FGetCell(0, DrawDOR->row())->Data);
}

void TViewGlobalneDOR::BFindClick()
{
    if (!findFromNextRow(DrawDOR, 0, ESzukajNazwa->text(), RBFirst->isChecked() ? pfBegin : pfAnywhere)) {
        informationBox(notFoundText, "Informacja", this);
        return;
    }
    DrawDOR->setFocus();
}

// A null dor means a new action. The category is preset only when a real one is selected; under
// the two fixed entries the editor gets -1. The editor borrows the Kategorie set, which this
// window owns.
void TViewGlobalneDOR::openEditor(TDor* dor)
{
    const int preset = CBKat->currentIndex() >= 2 ? currentFilter() : -1;
    const auto mode = dor ? WindowMessage::ActionChanged : WindowMessage::ActionAdded;
    openWindow(
        this, [&] { return new TViewEdycjaDOR(this, preset, Kategorie.get(), dor, mode); }, FailureBox::Named);
}

void TViewGlobalneDOR::BDodajClick()
{
    openEditor(nullptr);
}

void TViewGlobalneDOR::BEditClick()
{
    if (TDor* dor = currentDor())
        openEditor(dor);
}

// A double click does what the main button of the mode does: it picks the action in mode 0 and
// opens the editor otherwise.
void TViewGlobalneDOR::doubleClicked()
{
    if (!currentDor())
        return;
    if (Mode == 0)
        BCloseClick();
    else
        BEditClick();
}

void TViewGlobalneDOR::BUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć wzorcowe działanie ograniczające ryzyko?",
                  "Usuwanie wzorcowych działań ograniczających ryzyko", MsgIcon::Information, this))
        return;
    TDor* dor = currentDor();
    const int index = indexInSet(*Dory, dor);
    // This check stands before dor is dereferenced, so a row without a listed record ends here.
    if (index < 0)
        return;
    if (!writeThrough<TDorSession>(this, [&](TDorSession& s) { s.DeleteDor(*dor); }))
        return;
    // The row goes first and the record after it, so the grid does not keep a pointer to a deleted
    // record. Both wait for the write to succeed.
    if (!dropCurrentRow(DrawDOR))
        setRowButtons(false);
    Dory->Delete(index);
}

// The result says whether the window may close. False comes only when the action's text is already
// found in the owner's grid; with nothing to pick, or outside mode 0, it is true and nothing is
// handed over.
bool TViewGlobalneDOR::pickCurrent()
{
    TDor* dor = currentDor();
    if (Mode != 0 || !Pick || !dor)
        return true;
    if (OwnerGrid && OwnerGrid->FindValue(0, dor->Opis, true, false, pfBegin, OwnerGrid->FixedRows(), false)) {
        informationBox("Ten środek ochrony już powiązano z tym zagrożeniem. \nNależy wybrać inną pozycję.",
                       "Informacja", this);
        return false;
    }
    // Only the id and the name go into Pick, and they are set before the owner is told, so it can
    // read them while handling the message.
    Pick->Id_dor = dor->Id_dor;
    Pick->Opis = dor->Opis;
    if (qobject_cast<FormBase*>(Owner()))
        sendMessage(Owner(), WindowMessage::ParamPicked, WindowMessage::ActionPicked, nullptr);
    return true;
}

void TViewGlobalneDOR::BCloseClick()
{
    if (pickCurrent())
        close();
}

void TViewGlobalneDOR::BKategorieClick()
{
    openWindow(
        this, [&] { return new TView_KatDor(this); }, FailureBox::Named);
}

void TViewGlobalneDOR::BDrukujClick()
{
    PrintGridList(this, DrawDOR, QStringLiteral("Działania ograniczające ryzyko"));
}

int TViewGlobalneDOR::Perform(int message, int code, void* pointer)
{
    if (message == WindowMessage::ActionCategory) {
        // Here the pointer argument carries a number, not an address, and both it and the code
        // have to match.
        if (code == WindowMessage::CategoriesClosed && pointerAsNumber(pointer) == WindowMessage::CategoriesClosed) {
            // The order matters: the combo and the grid hold pointers into the old sets, so both
            // are rebuilt from the new ones. The combo returns to its first entry, which agrees
            // with the filter -1.
            ReadCatalogue();
            LoadKatCombo();
            FillGrid(-1);
        }
        return 0;
    }
    if (message == WindowMessage::ActionSaved) {
        DorSaved(code, savedAction(pointer));
        return 0;
    }
    return FormBase::Perform(message, code, pointer);
}

// The record belongs to the editor. The name check answers by writing -2 into its Id_dor, while
// adding and changing only copy from it.
void TViewGlobalneDOR::DorSaved(int code, TDor* dor)
{
    if (!dor)
        return;
    switch (code) {
    case WindowMessage::ActionNameCheck:
        for (int i = 0; i < Dory->Count; ++i) {
            const TDor* listed = Dory->Get(i);
            // The same name is allowed when it belongs to the very record being edited. Record 7
            // keeping its name passes, but taking the name of record 9 is refused. An id below 1
            // has no listed record of its own, so any equal name counts as a duplicate. The
            // comparison is exact, including letter case.
            if (listed->Opis == dor->Opis && (listed->Id_dor != dor->Id_dor || dor->Id_dor < 1)) {
                dor->Id_dor = -2;
                return;
            }
        }
        break;
    case WindowMessage::ActionAdded: addDor(*dor); break;
    case WindowMessage::ActionChanged: changeDor(*dor); break;
    default: break;
    }
}

// Writes a separate copy first and adds to the list after success, so a failed write leaves both
// the list and the grid unchanged.
void TViewGlobalneDOR::addDor(const TDor& given)
{
    TDor written;
    copyDorFields(written, given);
    if (!writeThrough<TDorSession>(this, [&](TDorSession& s) { s.WriteDor(written); }))
        return;
    TDor* added = Dory->Get(Dory->Add());
    // Filled from the record that went through the session rather than from the editor's one.
    copyDorFields(*added, written);
    appendRecordRow(DrawDOR, added, added->Opis);
    setRowButtons(true);
}

// The editor holds a copy, so the listed record is found by id, not by address. If it is no longer
// listed, nothing is written.
void TViewGlobalneDOR::changeDor(const TDor& given)
{
    TDor* listed = nullptr;
    for (int i = 0; i < Dory->Count && !listed; ++i)
        if (Dory->Get(i)->Id_dor == given.Id_dor)
            listed = Dory->Get(i);
    if (!listed)
        return;
    TDor written;
    copyDorFields(written, given);
    if (!writeThrough<TDorSession>(this, [&](TDorSession& s) { s.WriteDor(written); }))
        return;
    // Has to be worked out before the next line overwrites the old category.
    const bool categoryChanged = listed->Id_katDor != written.Id_katDor;
    copyDorFields(*listed, written);
    for (int row = DrawDOR->FixedRows(); row < DrawDOR->RowCount(); ++row)
        if (DrawDOR->FGetCell(0, row)->Data == listed)
            DrawDOR->FGetCell(0, row)->FSetText(listed->Opis);
    // A record moved to another category may no longer belong under the current filter, so the
    // grid is built again.
    if (categoryChanged)
        FillGrid(currentFilter());
}

// The listed record is copied, so cancelling leaves the catalogue untouched. For a new action Dor
// stays as constructed. The category set is only borrowed and has to outlive this window.
TViewEdycjaDOR::TViewEdycjaDOR(QWidget* owner, const int& presetKat, TSetOfKatDor* categories, TDor* dor,
                               WindowMessage::ActionSavedCode mode)
    : FormBase(owner, FormKind::MdiChild),
      Dor(std::make_unique<TDor>()),
      Kategorie(categories),
      PresetKat(presetKat),
      Mode(mode)
{
    if (Mode == WindowMessage::ActionChanged && dor)
        copyDorFields(*Dor, *dor);
    setObjectName("ViewEdycjaDOR");
    buildUi();
    useToolWindowBorder();
    resize(460, 380);
    placeOnMainWindow();
}

TViewEdycjaDOR::~TViewEdycjaDOR() = default;

void TViewEdycjaDOR::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Kategoria", this));
    CBKat = new QComboBox(this);
    CBKat->setObjectName("CBKat");
    layout->addWidget(CBKat);
    layout->addWidget(new QLabel("Nazwa:", this));
    BNazwa = new QPlainTextEdit(this);
    BNazwa->setObjectName("BNazwa");
    layout->addWidget(BNazwa, 1);
    layout->addWidget(new QLabel("Opis:", this));
    BOpis = new QPlainTextEdit(this);
    BOpis->setObjectName("BOpis");
    layout->addWidget(BOpis, 2);
    BZastosuj = namedButton(this, "BZastosuj", "OK");
    BCancel = namedButton(this, "BCancel", "Anuluj");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BZastosuj, BCancel}));
    connectCommand(BZastosuj, &TViewEdycjaDOR::BZastosujClick);
    connectCommand(BCancel, &QPushButton::clicked, [this] { close(); });
    connectCommand(CBKat, &QComboBox::activated, [this] { categoryChosen(); });
    connectCommand(BNazwa, &QPlainTextEdit::textChanged, [this] { Saved = false; });
    connectCommand(BOpis, &QPlainTextEdit::textChanged, [this] { Saved = false; });
    setCancelButton(BCancel);
}

void TViewEdycjaDOR::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown)
        runCommand([this] { ShowData(); });
    m_shown = true;
}

// Selects the record's own category if it is in the list, otherwise the preset one, otherwise
// none. With own category 5 and preset 3, entry 5 is selected; if 5 is not listed, entry 3 is.
void TViewEdycjaDOR::ShowData()
{
    setWindowTitle(Mode == WindowMessage::ActionAdded ? "Dodaj działania ograniczające ryzyko"
                                                      : "Edycja działania ograniczających ryzyko");
    CBKat->clear();
    int preset = -1;
    int own = -1;
    for (int i = 0; Kategorie && i < Kategorie->Count; ++i) {
        const TKatDor* category = Kategorie->Get(i);
        CBKat->addItem(category->Nazwa, category->Id_katDor);
        if (category->Id_katDor == PresetKat && preset < 0)
            preset = i;
        if (category->Id_katDor == Dor->Id_katDor && own < 0)
            own = i;
    }
    CBKat->setCurrentIndex(own >= 0 ? own : preset);
    BNazwa->setPlainText(Dor->Opis);
    BOpis->setPlainText(Dor->Opis_2);
    // Has to come last, because filling the text boxes fires textChanged, which sets Saved to
    // false.
    Saved = true;
}

void TViewEdycjaDOR::categoryChosen()
{
    if (CBKat->currentIndex() >= 0)
        Dor->Id_katDor = CBKat->currentData().toInt();
}

// Asks the owner to check the name and then to save, both with the same record. It relies on
// sendMessage returning after the owner has handled the message, since the answer is read straight
// from Dor.
bool TViewEdycjaDOR::SaveData()
{
    if (BNazwa->toPlainText().isEmpty()) {
        informationBox("Nazwa DOR musi być wypełniona. \nNależy wpisać nazwę.", "Informacja", this);
        return false;
    }
    Dor->Opis = BNazwa->toPlainText();
    Dor->Opis_2 = BOpis->toPlainText();
    // Read again here because a category selected by ShowData does not fire activated, so a preset
    // the user never touched would otherwise not reach the record.
    if (CBKat->currentIndex() >= 0)
        Dor->Id_katDor = CBKat->currentData().toInt();
    if (!Owner())
        return false;
    // The name check reports a duplicate through Id_dor, so the real id is kept aside and put back
    // on both paths. Without that, a second attempt would send -2 as the id.
    const int id = Dor->Id_dor;
    sendMessage(Owner(), WindowMessage::ActionSaved, WindowMessage::ActionNameCheck, Dor.get());
    if (Dor->Id_dor == -2) {
        informationBox("Taka nazwa DOR istnieje już w bazie. \nNależy zaproponować inną nazwę.", "Informacja", this);
        Dor->Id_dor = id;
        return false;
    }
    Dor->Id_dor = id;
    sendMessage(Owner(), WindowMessage::ActionSaved, Mode, Dor.get());
    Saved = true;
    return true;
}

void TViewEdycjaDOR::BZastosujClick()
{
    if (SaveData())
        close();
}

// Saving from the closing question runs the same SaveData as the OK button, including the
// empty-name and duplicate checks.
bool TViewEdycjaDOR::canClose()
{
    return closeWithSaveQuestion(Saved, this, [this] { return SaveData(); });
}
