/*
 * Lists the job profiles on the left and the register entries of the current one on the right. The
 * whole register is read in the constructor and the profiles on the first show; the grid cells
 * then carry raw pointers to records owned by Rejestry and Profiles, so the grids are refilled
 * whenever those change. Entries are added and edited in separate windows that report back through
 * Perform. Such edits stay in memory until the register is saved, while a deletion goes to the
 * table at once. A copy taken before the first edit decides whether closing has to ask.
 */
#include "registers/ViewRejestr.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "data/RejestrSession.h"
#include "platform/db/Table.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/DateTime.h"
#include "platform/system/Fonts.h"
#include "registers/RegisterRecords.h"
#include "registers/RegisterWidgets.h"
#include "registers/ViewRejestrAdd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TView_Rejestr::TView_Rejestr(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName(QStringLiteral("View_Rejestr"));
    buildUi();
    setWindowTitle(QStringLiteral("Rejestr wyników badań i pomiarów czynników szkodliwych dla zdrowia..."));
    resize(669, 456);
    setMinimumWidth(669);
    placeOnMainWindow(0);
    TRejestrSession session(currentFirmId(), true);
    // The unique_ptr takes over the set the session returns. It may be null, and the code below
    // treats that as a register without entries.
    Rejestry.reset(session.GetAllData(-1));
}

TView_Rejestr::~TView_Rejestr()
{
    // Members are destroyed before the QWidget base deletes its child grids, so without this the
    // cells would for a while point at records already freed.
    forgetRowRecords(DrawProfil);
    forgetRowRecords(DrawRejestr);
}

void TView_Rejestr::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Profile pracy"), left));
    DrawProfil = makeGrid(left, "DrawProfil", registerLook({153}));
    // Every change of the current row shows its profile's entries, by the mouse or by the keys.
    DrawProfil->OnSelectCell = guarded([this](QObject*, int, int row, bool& canSelect) {
        canSelect = true;
        showProfileAt(row);
    });
    leftLayout->addWidget(DrawProfil, 1);
    left->resize(185, left->height());

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(
        QStringLiteral("Rejestr wyników badań i pomiarów czynników szkodliwych dla zdrowia na stanowisku pracy."),
        right);
    heading->setWordWrap(true);
    rightLayout->addWidget(heading);
    DrawRejestr = makeGrid(right, "DrawRejestr", registerLook({299, 148}));
    DrawRejestr->OnDblClick = guarded([this](QObject*) { BEditClick(); });
    rightLayout->addWidget(DrawRejestr, 1);
    auto* entryButtons = new QHBoxLayout;
    BAppend = namedButton(this, "BAppend", QStringLiteral("Dodaj"));
    BEdit = namedButton(this, "BEdit", QStringLiteral("Zmień"));
    BUsun = namedButton(this, "BUsun", QStringLiteral("Usuń"));
    for (QPushButton* b : {BAppend, BEdit, BUsun})
        entryButtons->addWidget(b);
    entryButtons->addStretch();
    rightLayout->addLayout(entryButtons);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setSizes({185, 484});
    layout->addWidget(splitter, 1);

    BClose = namedButton(this, "BClose", QStringLiteral("Zamknij"));
    BSave = namedButton(this, "BSave", QStringLiteral("Zapisz"));
    layout->addLayout(buttonRow({BClose, BSave}, {createSuggestionButton(this)}));

    connectCommand(BAppend, &TView_Rejestr::BAppendClick);
    connectCommand(BEdit, &TView_Rejestr::BEditClick);
    connectCommand(BUsun, &TView_Rejestr::BUsunClick);
    connectCommand(BSave, &TView_Rejestr::BSaveClick);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BClose);
}

void TView_Rejestr::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown) {
        // Set before the load, so that a show event arriving while it runs does not start a second
        // one.
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

void TView_Rejestr::FormShow()
{
    const HourglassCursor hourglass;
    TableReadScope reads;
    LoadProfiles();
}

void TView_Rejestr::LoadProfiles()
{
    Profiles.clear();
    {
        TProfSession session(currentFirmId(), true);
        int count = 0;
        TNazwaOpis** list = session.Opened ? session.GetNazwaOpis(&count) : nullptr;
        // Each record passes to Profiles, so just the array that held the pointers is deleted
        // afterwards. With the table closed the list is null, the loop does not run and delete[]
        // does nothing.
        for (int i = 0; list && i < count; ++i)
            Profiles.emplace_back(list[i]);
        delete[] list;
    }
    // One heading row and at least one row below it: no profiles give 2 rows, five give 6. Record
    // i therefore stands in row i + 1.
    DrawProfil->FSetRowCount(1 + std::max<int>(1, int(Profiles.size())));
    for (std::size_t i = 0; i < Profiles.size(); ++i) {
        TCell* cell = DrawProfil->FGetCell(0, int(i) + 1);
        cell->Text = Profiles[i]->Nazwa;
        cell->Tag = Profiles[i]->Id;
        cell->Data = Profiles[i].get();
    }
    DrawProfil->FGetCell(0, 0)->Text = QStringLiteral("Nazwa");
    DrawProfil->invalidateGrid();
    // The refill may leave another profile in the current row, so CurrentProfil and the entries
    // are brought in line with it.
    DrawProfilClick();
}

void TView_Rejestr::DrawProfilClick()
{
    showProfileAt(DrawProfil->row());
}

void TView_Rejestr::showProfileAt(int row)
{
    const HourglassCursor hourglass;
    const TCell* cell = DrawProfil->FGetCell(0, row);
    // Data tells a filled row from the blank one of an empty list; the blank row gives -1, for
    // which ShowRegisters lists nothing.
    CurrentProfil = cell && cell->Data ? cell->Tag : -1;
    ShowRegisters();
}

void TView_Rejestr::ShowRegisters()
{
    // Pointers into Rejestry, not copies: an edit made through a cell changes the register itself.
    std::vector<TRejestr*> entries;
    for (int i = 0; CurrentProfil > 0 && Rejestry && i < Rejestry->Count; ++i)
        if (TRejestr* entry = Rejestry->Get(i); entry && entry->Id_profil == CurrentProfil)
            entries.push_back(entry);
    BEdit->setEnabled(!entries.empty());
    BUsun->setEnabled(!entries.empty());
    DrawRejestr->FSetRowCount(1 + std::max<int>(1, int(entries.size())));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The record hangs on column 0, where currentEntry looks for it whichever column is
        // selected.
        TCell* number = DrawRejestr->FGetCell(0, int(i) + 1);
        number->Text = entries[i]->Nr_Karty;
        number->Data = entries[i];
        DrawRejestr->FGetCell(1, int(i) + 1)->Text =
            formatDateTime(QStringLiteral("yyyy-mm-dd"), entries[i]->Data_Zaloz);
    }
    DrawRejestr->FGetCell(0, 0)->Text = QStringLiteral("Numer karty");
    DrawRejestr->FGetCell(1, 0)->Text = QStringLiteral("Data założenia");
    DrawRejestr->invalidateGrid();
}

TRejestr* TView_Rejestr::currentEntry() const
{
    const TCell* cell = DrawRejestr->FGetCell(0, DrawRejestr->row());
    return cell ? static_cast<TRejestr*>(cell->Data) : nullptr;
}

void TView_Rejestr::keepStored()
{
    // Just the first call copies. A copy renewed at a later edit would already hold earlier
    // changes, and closing would lose them without a question. A missing register is kept as an
    // empty set, so that a first added entry still counts as a change.
    if (!m_stored)
        m_stored = Rejestry ? std::make_unique<TSetOfRejestr>(*Rejestry) : std::make_unique<TSetOfRejestr>();
}

void TView_Rejestr::BAppendClick()
{
    const TCell* cell = DrawProfil->FGetCell(0, DrawProfil->row());
    if (auto* profile = cell ? static_cast<TNazwaOpis*>(cell->Data) : nullptr) {
        keepStored();
        openWindow(
            this, [&] { return new TView_RejestrAdd(this, profile); }, FailureBox::Named);
    }
}

void TView_Rejestr::BEditClick()
{
    if (TRejestr* entry = currentEntry()) {
        // The window gets the live entry, so the copy must be taken before it opens.
        keepStored();
        openWindow(
            this, [&] { return new TView_RejestrAdd(this, entry); }, FailureBox::Named);
    }
}

void TView_Rejestr::BUsunClick()
{
    TRejestr* entry = currentEntry();
    if (!entry
        || !askYesNo(QStringLiteral("Czy na pewno usunąć rejestr?"), QStringLiteral("Usuwanie rejestru..."),
                     MsgIcon::Question, this))
        return;
    // Read now, because the entry must not be used once RemoveRecord has taken it out of the set.
    const int key = entry->Id_Rejestr;
    {
        TRejestrSession session(currentFirmId(), true);
        session.DeleteData(key);
    }
    RemoveRecord(Rejestry.get(), entry);
    // What the table no longer holds is no change to save.
    for (int i = 0; key > 0 && m_stored && i < m_stored->Count; ++i)
        if (m_stored->Get(i)->Id_Rejestr == key) {
            // Taken out of the kept copy too, so that deleting one of three unchanged entries
            // leaves two on both sides and closing does not ask.
            RemoveRecord(m_stored.get(), m_stored->Get(i));
            break;
        }
    ShowRegisters();
}

namespace {

template <typename T>
void dropMissing(TTablica<T>* stored, const TTablica<T>* live, int T::*key)
{
    // Runs backwards, so a removal does not shift records still to be visited. With stored ids 4,
    // 7, 9 and live ids 4, 9, the 7 is removed. A null stored list starts at -1 and ends at once;
    // a null live list drops every stored record with a positive id.
    for (int i = stored ? stored->Count - 1 : -1; i >= 0; --i) {
        const int id = stored->Get(i)->*key;
        // Records without a positive id cannot be matched by it and are left alone.
        bool kept = id <= 0;
        for (int k = 0; !kept && live && k < live->Count; ++k)
            kept = live->Get(k)->*key == id;
        if (!kept)
            RemoveRecord(stored, stored->Get(i));
    }
}

// RegisterRecord's payload: the register entry added.
TRejestr* addedEntry(void* pointer)
{
    return static_cast<TRejestr*>(pointer);
}

} // namespace

void TView_Rejestr::ForgetDeleted(const TRejestr& entry)
{
    for (int i = 0; entry.Id_Rejestr > 0 && m_stored && i < m_stored->Count; ++i) {
        TRejestr* kept = m_stored->Get(i);
        if (kept->Id_Rejestr != entry.Id_Rejestr)
            continue;
        // Just the child lists are trimmed; other differences between the two entries still make
        // closing ask.
        dropMissing(kept->Karty, entry.Karty, &TKarta::Id_Karta);
        dropMissing(kept->Zatrudnienia, entry.Zatrudnienia, &TZatrudnienie::Id_Zatr);
    }
}

int TView_Rejestr::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::RegisterRecord)
        return FormBase::Perform(message, code, pointer);
    RegisterChanged(code, addedEntry(pointer));
    return 0;
}

void TView_Rejestr::RegisterChanged(int code, TRejestr* entry)
{
    if (code == WindowMessage::RegisterEntryAdded) {
        if (!entry)
            return;
        // AppendCopy works on a plain pointer, so ownership is given up for the call and whatever
        // the pointer holds afterwards is owned again. The set gets its own copy, and the sender
        // keeps its record.
        TSetOfRejestr* set = Rejestry.release();
        AppendCopy(set, *entry);
        Rejestry.reset(set);
    } else if (code != WindowMessage::RegisterEntryChanged) {
        // A changed entry needs no more than the redraw below, as it was edited in place; other
        // codes are ignored.
        return;
    }
    ShowRegisters();
}

bool TView_Rejestr::saveRegister()
{
    if (!Rejestry)
        return true;
    TRejestrSession session(currentFirmId(), true);
    if (!session.WriteAllData(Rejestry.get())) {
        writeErrorBox(this);
        return false;
    }
    // From here the register equals the tables, so the next edit takes a new copy. After a failed
    // write the old copy stays and closing still asks.
    m_stored.reset();
    return true;
}

void TView_Rejestr::BSaveClick()
{
    const HourglassCursor hourglass;
    if (!saveRegister())
        return;
    // Set after a successful write, so canClose lets the window go without comparing.
    m_closing = true;
    close();
}

bool TView_Rejestr::canClose()
{
    // Stands in for a missing register, as in keepStored, so both sides can be compared.
    const TSetOfRejestr empty;
    if (m_closing || !m_stored || SameRegister(Rejestry ? Rejestry.get() : &empty, m_stored.get()))
        return true;
    switch (askYesNoCancel(QStringLiteral("Czy zapisać zmodyfikowane dane?"), QStringLiteral("Zapis danych..."),
                           MsgIcon::Question, this)) {
    case MsgAnswer::Yes: {
        // Starts as false, so a save that does not reach its end keeps the window open.
        bool saved = false;
        runCommand([&] { saved = saveRegister(); });
        return saved;
    }
    case MsgAnswer::No: return true;
    default: return false;
    }
}
