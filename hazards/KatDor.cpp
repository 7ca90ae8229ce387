/*
 * Keeps a list of action categories on screen in step with the table behind TDorKatSession. The
 * editor window does not write that table itself: it sends its own copy of a record to the list
 * window, first with CategoryNameCheck, then with its Mode. KatDorSaved answers the check or
 * stores the record, writing the table first and changing the set and the grid only when that
 * succeeded. Grid cells hold raw pointers into Kategorie, so whatever changes the set has to bring
 * the cells along.
 */
#include "hazards/KatDor.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "components/QRGridEx.h"
#include "data/DorKatSession.h"
#include "data/KatDor.h"
#include "hazards/CatalogueCommands.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "registers/RaportUniversal.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ActionCategory's payload: the category checked, added or changed.
TKatDor* sentCategory(void* pointer)
{
    return static_cast<TKatDor*>(pointer);
}

} // namespace

bool ReadKatDorSet(TSetOfKatDor& set)
{
    TDorKatSession session(true);
    if (!session.Opened)
        return false;
    const int count = session.Table->RecordCount();
    // A record count below zero is taken as zero. Filling a local set means the caller's records
    // are replaced in one go, after the last read.
    TSetOfKatDor read(count > 0 ? count : 0);
    for (int i = 0; i < read.Count; ++i) {
        read.Get(i)->Id_katDor = 0;
        session.GetKatDor(*read.Get(i));
    }
    // Moving Items does not carry the count along, so both are set here; loops over the set run to
    // Count and need it to match Items.
    set.Items = std::move(read.Items);
    set.Count = read.Count;
    return true;
}

TView_KatDor::TView_KatDor(QWidget* owner)
    : FormBase(owner, FormKind::MdiChild), Kategorie(std::make_unique<TSetOfKatDor>())
{
    setObjectName("View_KatDor");
    // resizeEvent uses DrawKat, so the grid has to be built before a resize event can be
    // delivered.
    buildUi();
    setWindowTitle("Kategorie działań ograniczających ryzyko...");
    resize(420, 360);
    placeOnMainWindow();
}

// Defined here because the header only forward-declares TSetOfKatDor, and unique_ptr needs the
// complete type to delete it.
TView_KatDor::~TView_KatDor() = default;

void TView_KatDor::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    DrawKat = listGrid(this, "DrawKat", 1);
    DrawKat->setDefaultRowHeight(18);
    DrawKat->setOptions(DrawKat->options() | goRowSelect);
    DrawKat->Loaded();
    DrawKat->FSetRowCount(2);
    // A double click on the blank row of an empty list opens nothing, since BEditClick finds no
    // category there.
    DrawKat->OnDblClick = guarded([this](QObject*) { BEditClick(); });
    layout->addWidget(DrawKat, 1);

    BDodaj = namedButton(this, "BDodaj", "Dodaj");
    BEdit = namedButton(this, "BEdit", "Zmień");
    BUsun = namedButton(this, "BUsun", "Usuń");
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    BClose = namedButton(this, "BClose", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BDodaj, BEdit, BUsun, BDrukuj, BClose}));
    connectCommand(BDodaj, &TView_KatDor::BDodajClick);
    connectCommand(BEdit, &TView_KatDor::BEditClick);
    connectCommand(BUsun, &TView_KatDor::BUsunClick);
    connectCommand(BDrukuj, &TView_KatDor::BDrukujClick);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    setDefaultButton(BClose);
    setCancelButton(BClose);
}

// Qt sends a show event whenever the window appears again; the flag limits the reading of the
// table to the first one.
void TView_KatDor::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_loaded)
        runCommand([this] { LoadList(); });
    m_loaded = true;
}

void TView_KatDor::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    DrawKat->setColWidth(0, DrawKat->viewport()->width() - 2);
}

void TView_KatDor::setRowButtons(bool enabled)
{
    BUsun->setEnabled(enabled);
    BEdit->setEnabled(enabled);
}

// Rebuilds the grid from a fresh reading. When the table does not open, the set keeps its earlier
// records and the grid is filled from those.
void TView_KatDor::LoadList()
{
    HourglassCursor hourglass;
    ReadKatDorSet(*Kategorie);
    DrawKat->Hold();
    const int count = Kategorie->Count;
    // An empty set still gets one blank row under the title: 0 categories give 2 rows, 3
    // categories with one fixed row give 4.
    DrawKat->FSetRowCount(count > 0 ? count + DrawKat->FixedRows() : 2);
    for (int i = 0; i < count; ++i) {
        TCell* cell = DrawKat->FGetCell(0, i + 1);
        cell->Text = Kategorie->Get(i)->Nazwa;
        cell->Data = Kategorie->Get(i);
    }
    // The blank row may still carry the pointer of an earlier category; clearing it makes
    // currentCategory return null there.
    if (count == 0) {
        DrawKat->FGetCell(0, 1)->Text.clear();
        DrawKat->FGetCell(0, 1)->Data = nullptr;
    }
    DrawKat->FGetCell(0, 0)->Text = QStringLiteral("Nazwa kategorii");
    DrawKat->Set();
    setRowButtons(count > 0);
}

// Null on the title row, without a current row (-1) and on the blank row of an empty list, so
// callers have to test the result.
TKatDor* TView_KatDor::currentCategory() const
{
    if (DrawKat->row() < DrawKat->FixedRows())
        return nullptr;
    return static_cast<TKatDor*>(DrawKat->FGetCell(0, DrawKat->row())->Data);
}

// Compares addresses, not names, so it needs the pointer held in Kategorie; a copy of the record
// would give -1.
int TView_KatDor::rowOf(const TKatDor* category) const
{
    for (int row = DrawKat->FixedRows(); row < DrawKat->RowCount(); ++row)
        if (DrawKat->FGetCell(0, row)->Data == category)
            return row;
    return -1;
}

void TView_KatDor::BDodajClick()
{
    openWindow(
        this, [&] { return new TView_EditKatDor(this, WindowMessage::CategoryAdded, nullptr); }, FailureBox::Named);
}

void TView_KatDor::BEditClick()
{
    // The editor copies the category, so the listed record stays as it is until changeCategory has
    // stored the new name.
    if (TKatDor* category = currentCategory())
        openWindow(
            this, [&] { return new TView_EditKatDor(this, WindowMessage::CategoryChanged, category); },
            FailureBox::Named);
}

void TView_KatDor::BUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć kategorie wzorcowych działań ograniczających ryzyko?", "Usuwanie kategorii...",
                  MsgIcon::Information, this))
        return;
    TKatDor* category = currentCategory();
    const int index = indexInSet(*Kategorie, category);
    if (index < 0)
        return;
    // The table goes first: when the deletion fails, both the row and the record stay.
    if (!writeThrough<TDorKatSession>(this, [&](TDorKatSession& s) { s.DeleteKatDor(*category); }))
        return;
    // The row goes before the record, because its cell points to what Delete removes from the set.
    if (!dropCurrentRow(DrawKat))
        setRowButtons(false);
    Kategorie->Delete(index);
}

void TView_KatDor::BDrukujClick()
{
    PrintGridList(this, DrawKat, QStringLiteral("Kategorie działań ograniczających ryzyko"));
}

// Returns 0 for every category code, so the name check cannot answer through the result; it
// answers by changing the record it was sent.
int TView_KatDor::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::ActionCategory)
        return FormBase::Perform(message, code, pointer);
    KatDorSaved(code, sentCategory(pointer));
    return 0;
}

void TView_KatDor::KatDorSaved(int code, TKatDor* category)
{
    if (!category)
        return;
    switch (code) {
    case WindowMessage::CategoryNameCheck:
        for (int i = 0; i < Kategorie->Count; ++i) {
            const TKatDor* listed = Kategorie->Get(i);
            // A renamed category may keep its own name: id 5 against listed id 5 is no clash. With
            // an id below 1 there is no own entry to spare, so any equal name counts.
            if (listed->Nazwa == category->Nazwa
                && (listed->Id_katDor != category->Id_katDor || category->Id_katDor < 1)) {
                // The mark goes into the sender's own record, where SaveData looks for -2.
                category->Id_katDor = -2;
                return;
            }
        }
        break;
    case WindowMessage::CategoryAdded: addCategory(*category); break;
    case WindowMessage::CategoryChanged: changeCategory(*category); break;
    default: break;
    }
}

// The copy that went through WriteKatDor is the one listed, so anything the write sets in it is
// kept. The grid gets the address of the record in the set, not that of the copy.
void TView_KatDor::addCategory(const TKatDor& given)
{
    TKatDor written = given;
    if (!writeThrough<TDorKatSession>(this, [&](TDorKatSession& s) { s.WriteKatDor(written); }))
        return;
    TKatDor* added = Kategorie->Get(Kategorie->Add());
    *added = written;
    appendRecordRow(DrawKat, added, added->Nazwa);
    setRowButtons(true);
}

// The editor sends its own copy, so the listed record is found by id; when the id is no longer
// listed, nothing is written. The record is overwritten in place, which keeps the pointer in its
// grid cell valid.
void TView_KatDor::changeCategory(const TKatDor& given)
{
    TKatDor* listed = nullptr;
    for (int i = 0; i < Kategorie->Count && !listed; ++i)
        if (Kategorie->Get(i)->Id_katDor == given.Id_katDor)
            listed = Kategorie->Get(i);
    if (!listed)
        return;
    TKatDor written = given;
    if (!writeThrough<TDorKatSession>(this, [&](TDorKatSession& s) { s.WriteKatDor(written); }))
        return;
    *listed = written;
    if (const int row = rowOf(listed); row >= 0)
        DrawKat->FGetCell(0, row)->FSetText(listed->Nazwa);
}

void TView_KatDor::closeEvent(QCloseEvent* event)
{
    // The base class settles first whether the closing is accepted; after a refused one the owner
    // must not hear that the window has closed.
    FormBase::closeEvent(event);
    if (!event->isAccepted() || ownerIsMainWindow())
        return;
    releaseOwner();
    sendMessage(Owner(), WindowMessage::ActionCategory, WindowMessage::CategoriesClosed,
                numberAsPointer(WindowMessage::CategoriesClosed));
}

// Works on a copy of the given category, or on a new record when it is null, so a refused save
// leaves the list's record unchanged.
TView_EditKatDor::TView_EditKatDor(QWidget* owner, WindowMessage::ActionCategoryCode mode, TKatDor* category)
    : FormBase(owner, FormKind::MdiChild),
      Kategoria(category ? std::make_unique<TKatDor>(*category) : std::make_unique<TKatDor>()),
      Mode(mode)
{
    setObjectName("View_EditKatDor");
    buildUi();
    useToolWindowBorder();
    resize(380, 120);
    placeOnMainWindow();
}

TView_EditKatDor::~TView_EditKatDor() = default;

void TView_EditKatDor::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Nazwa kategorii działania ograniczającego ryzyko", this));
    ENazwa = new QLineEdit(this);
    ENazwa->setObjectName("ENazwa");
    ENazwa->setMaxLength(127);
    layout->addWidget(ENazwa);
    BApply = namedButton(this, "BApply", "Zapisz");
    BClose = namedButton(this, "BClose", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BApply, BClose}));
    connectCommand(BApply, &TView_EditKatDor::BApplyClick);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    connectCommand(ENazwa, &QLineEdit::textChanged, [this] { Saved = false; });
    setDefaultButton(BApply);
    setCancelButton(BClose);
}

// Filling the field only on the first show keeps a name typed since then from being replaced by
// the old one.
void TView_EditKatDor::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown)
        runCommand([this] { ShowData(); });
    m_shown = true;
}

void TView_EditKatDor::ShowData()
{
    setWindowTitle(Mode == WindowMessage::CategoryAdded ? "Dodaj kategorie działań ograniczających ryzyko"
                                                        : "Edycja kategorii działań ograniczających ryzyko");
    ENazwa->setText(Kategoria->Nazwa);
    // Has to follow setText, whose textChanged handler clears the flag.
    Saved = true;
}

// The name goes into the copy before the check, since the list window compares the record it is
// sent. A false result keeps the window open in BApplyClick.
bool TView_EditKatDor::SaveData()
{
    if (ENazwa->text().isEmpty()) {
        informationBox("Nazwa kategorii musi być wypełniona. \nNależy wpisać nazwę.", "Informacja", this);
        return false;
    }
    Kategoria->Nazwa = ENazwa->text();
    if (!Owner())
        return false;
    // The check may overwrite the id with -2, so it is kept aside and put back on both paths; with
    // -2 left in place changeCategory could not find the record.
    const int id = Kategoria->Id_katDor;
    sendMessage(Owner(), WindowMessage::ActionCategory, WindowMessage::CategoryNameCheck, Kategoria.get());
    if (Kategoria->Id_katDor == -2) {
        informationBox("Taka nazwa kategorii istnieje już w bazie. \nNależy zaproponować inną nazwę.", "Informacja",
                       this);
        Kategoria->Id_katDor = id;
        return false;
    }
    Kategoria->Id_katDor = id;
    sendMessage(Owner(), WindowMessage::ActionCategory, Mode, Kategoria.get());
    Saved = true;
    return true;
}

void TView_EditKatDor::BApplyClick()
{
    if (SaveData())
        close();
}

// After a successful SaveData the flag is already true when BApplyClick calls close; after typing
// it is false, and SaveData is handed over as the way to save.
bool TView_EditKatDor::canClose()
{
    return closeWithSaveQuestion(Saved, this, [this] { return SaveData(); });
}
