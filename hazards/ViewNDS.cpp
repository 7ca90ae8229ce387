/*
 * Lets the user edit the list of exposure limit values on private copies and write them back in
 * one go. LoadList copies the entries of RiskStore's list into m_rows, and the grid cells keep
 * bare pointers to those copies. Additions, changes and deletions come back as a LimitValues
 * message through Perform to ApplyEdit, which recolours the row and marks the window unsaved. Only
 * SaveList passes the rows to the shared list; until then closing asks first. An entry's Stan
 * tells what happened to it: 0 untouched, 2 new, 3 changed, 4 deleted.
 */
#include "hazards/ViewNDS.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "components/QRGridEx.h"
#include "data/Nds.h"
#include "data/RiskStore.h"
#include "hazards/CatalogueCommands.h"
#include "hazards/ViewNDSEdit.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/Exception.h"
#include "registers/RaportUniversal.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Offered in the editor even when no entry uses them; addBuiltInUnits puts them after the units
// found in the list.
const QStringList builtInUnits{"dB", "włókien/m^3", "WBGT w ^oC", "mg/m^3", "MW~t"};

const QColor newColour{0, 128, 0};
const QColor changedColour{0, 0, 255};
const QColor deletedColour{255, 0, 0};

// LimitValues' payload: the entry edited.
TNds* editedEntry(void* pointer)
{
    return static_cast<TNds*>(pointer);
}

} // namespace

TView_NDS::TView_NDS(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("View_NDS");
    buildUi();
    setWindowTitle("Lista NDS/NDN - wielkości charakteryzujące narażenie");
    setMinimumSize(561, 297);
    resize(640, 420);
}

TView_NDS::~TView_NDS()
{
    // The grid is a child widget and is destroyed only after this body, so FreeRows may still
    // reach its cells.
    FreeRows();
}

void TView_NDS::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    DrawNDS = listGrid(this, "DrawNDS", 2);
    DrawNDS->TextDecode = true;
    DrawNDS->setOptions(DrawNDS->options() | goRowSelect);
    DrawNDS->Loaded();
    DrawNDS->OnDblClick = guarded([this](QObject*) { BEditClick(); });
    layout->addWidget(DrawNDS, 1);

    BAppend = namedButton(this, "BAppend", "Dodaj");
    BEdit = namedButton(this, "BEdit", "Edytuj");
    BDelete = namedButton(this, "BDelete", "Usuń");
    BSave = namedButton(this, "BSave", "Zapisz");
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    BClose = namedButton(this, "BClose", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BAppend, BEdit, BDelete, BSave, BDrukuj, BClose}));
    connectCommand(BAppend, &TView_NDS::BAppendClick);
    connectCommand(BEdit, &TView_NDS::BEditClick);
    connectCommand(BDelete, &TView_NDS::BDeleteClick);
    connectCommand(BSave, &TView_NDS::BSaveClick);
    connectCommand(BDrukuj, &QPushButton::clicked, [this] { PrintGridList(this, DrawNDS, windowTitle()); });
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BClose);
}

void TView_NDS::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_filled)
        runCommand([this] { FormShow(); });
    m_filled = true;
}

void TView_NDS::FormShow()
{
    HourglassCursor hourglass;
    // Inside an MDI area the surrounding frame is what has to move; without one the window moves
    // itself.
    QWidget* frame = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    frame->move(0, 0);
    LoadList();
}

void TView_NDS::setColumnWidths()
{
    const int width = DrawNDS->viewport()->width();
    // A viewport of 620 pixels gives columns of 413 and 186; the 20 taken off keeps their sum
    // below the full width.
    DrawNDS->setColWidth(0, width * 2 / 3);
    DrawNDS->setColWidth(1, width / 3 - 20);
}

void TView_NDS::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    setColumnWidths();
}

void TView_NDS::showRow(int row, const TNds& entry, const QColor& colour)
{
    for (int col = 0; col < 2; ++col) {
        TCell* cell = DrawNDS->FGetCell(col, row);
        cell->Text = col == 0 ? entry.Nazwa.value_or(QString()) : entry.Jednostka.value_or(QString());
        cell->FontColor = colour;
        // The cell only borrows the entry, which m_rows owns. The const is cast away because
        // currentEntry hands this pointer out for editing.
        cell->Data = const_cast<TNds*>(&entry);
    }
    DrawNDS->invalidateRow(row);
}

void TView_NDS::addBuiltInUnits()
{
    for (const QString& unit : builtInUnits)
        if (!Units.contains(unit))
            Units.append(unit);
}

void TView_NDS::LoadList()
{
    FreeRows();
    Units.clear();
    DrawNDS->Hold();
    // The title row and one blank row, which stays when the list is empty. The first entry fills
    // it, so AddRow is called only from the second on: three entries make 2 + 2 = 4 rows.
    DrawNDS->FSetRowCount(2);
    const TSetNds* list = RiskStore->NdsList;
    for (int i = 0; list && i < list->Count; ++i) {
        const TNds* listed = list->Get(i);
        if (!listed || listed->Flaga == 0)
            continue;
        // Editing a copy leaves the shared list as it was if the user closes without saving.
        auto copy = std::make_unique<TNds>(*listed);
        copy->Stan = 0;
        if (!m_rows.empty())
            DrawNDS->AddRow();
        showRow(DrawNDS->RowCount() - 1, *copy, colours::windowText);
        const QString unit = copy->Jednostka.value_or(QString());
        if (!Units.contains(unit))
            Units.append(unit);
        // Must come last, since copy is empty after the move. The entry itself stays at its
        // address, so the pointers in the cells remain valid.
        m_rows.push_back(NdsRow{std::move(copy), nullptr});
    }
    addBuiltInUnits();
    for (int col = 0; col < 2; ++col) {
        TCell* title = DrawNDS->FGetCell(col, 0);
        title->Text = col == 0 ? QStringLiteral("Nazwa") : QStringLiteral("Jednostka");
        title->FSetAlignment(taCenter);
    }
    DrawNDS->Set();
    setColumnWidths();
    SetUnchanged(true);
}

// Call it after m_rows has been updated: Edytuj and Usuń are enabled by whether any rows exist,
// Zapisz by the flag alone.
void TView_NDS::SetUnchanged(bool flag)
{
    Unchanged = flag;
    BSave->setEnabled(!flag);
    BEdit->setEnabled(!m_rows.empty());
    BDelete->setEnabled(!m_rows.empty());
}

void TView_NDS::FreeRows()
{
    // Entries handed to the list on saving belong to it; every other copy goes with its row.
    m_rows.clear();
    // The cells would otherwise keep pointers to the freed copies, and currentEntry would return
    // them.
    for (int row = DrawNDS->FixedRows(); row < DrawNDS->RowCount(); ++row)
        for (int col = 0; col < DrawNDS->ColCount(); ++col)
            DrawNDS->FGetCell(col, row)->Data = nullptr;
}

TNds* TView_NDS::currentEntry() const
{
    const TCell* cell = DrawNDS->FGetCell(0, DrawNDS->row());
    // The title row answers null, as does the blank row of an empty list, so callers must check.
    return cell && DrawNDS->row() >= DrawNDS->FixedRows() ? static_cast<TNds*>(cell->Data) : nullptr;
}

void TView_NDS::openEditor(TNds* entry, int mode)
{
    openWindow(
        this,
        [&] {
            auto* editor = new TView_NDS_Edit(this, entry, mode);
            if (!Units.isEmpty())
                editor->SetUnits(Units);
            return editor;
        },
        FailureBox::Named);
}

void TView_NDS::BAppendClick()
{
    openEditor(nullptr, 0);
}

void TView_NDS::BEditClick()
{
    if (TNds* entry = currentEntry())
        openEditor(entry, 2);
}

void TView_NDS::BDeleteClick()
{
    if (!askYesNo("Czy usunąć wpis?", "Usuwanie", MsgIcon::Question, this))
        return;
    if (TNds* entry = currentEntry()) {
        // Deleting only marks the entry and takes the same route as an edit. The row stays visible
        // in red until the list is saved.
        entry->Stan = 4;
        sendMessage(this, WindowMessage::LimitValues, WindowMessage::LimitValueEdited, entry);
    }
}

int TView_NDS::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::LimitValues)
        return FormBase::Perform(message, code, pointer);
    // The code is not examined; the entry's own Stan decides what happens.
    ApplyEdit(editedEntry(pointer));
    return 0;
}

// An entry with Stan 2 must be a heap object that no row owns yet, because m_rows takes it over
// here and the sender must not delete it. With 3 or 4 the entry already belongs to a row, and the
// grid's current row is the one redrawn, so the selection must still be on it.
void TView_NDS::ApplyEdit(TNds* entry)
{
    if (!entry)
        return;
    HourglassCursor hourglass;
    setEnabled(true);
    const int current = DrawNDS->row();
    switch (entry->Stan) {
    case 2:
        // With no entries yet, the blank row left by LoadList is used instead of adding one.
        if (!m_rows.empty())
            DrawNDS->AddRow();
        m_rows.push_back(NdsRow{std::unique_ptr<TNds>(entry), nullptr});
        showRow(DrawNDS->RowCount() - 1, *entry, newColour);
        DrawNDS->FGetCell(1, DrawNDS->RowCount() - 1)->Tag = -1;
        break;
    case 3: showRow(current, *entry, changedColour); break;
    case 4: showRow(current, *entry, deletedColour); break;
    // Any other state leaves the unsaved mark and the units as they were.
    default: return;
    }
    SetUnchanged(false);
    rebuildUnits();
}

// An edit can bring in a new unit or drop the last use of one, so the list is built afresh for the
// next editor opened.
void TView_NDS::rebuildUnits()
{
    Units.clear();
    for (const NdsRow& row : m_rows)
        Units.append(row.Entry()->Jednostka.value_or(QString()));
    addBuiltInUnits();
}

bool TView_NDS::SaveList()
{
    if (TSetNds* list = RiskStore->NdsList) {
        try {
            SaveNdsList(*list, m_rows);
        } catch (const Exception& error) {
            errorBox(error.Message(), "Błąd", this);
            // Leaves before SetUnchanged, so the edits still count as unsaved, Zapisz stays
            // enabled and canClose refuses after a Yes.
            return false;
        }
    }
    SetUnchanged(true);
    SavedOnce = true;
    return true;
}

void TView_NDS::BSaveClick()
{
    HourglassCursor hourglass;
    if (!SaveList())
        return;
    // The rows are built again from the shared list, which brings back the ordinary colour and
    // Stan 0.
    FreeRows();
    LoadList();
}

bool TView_NDS::canClose()
{
    if (Unchanged)
        return true;
    switch (askYesNoCancel("Czy zapisać zmodyfikowane dane?", "Zapisywanie danych...", MsgIcon::Question, this)) {
    // Yes allows closing only if the saving succeeded; No drops the copies, and any other answer
    // keeps the window open.
    case MsgAnswer::Yes: return SaveList();
    case MsgAnswer::No: return true;
    default: return false;
    }
}

void TView_NDS::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // The base class runs first because it may refuse the close. The owner is told only after at
    // least one successful save, and not when it is the main window.
    if (event->isAccepted() && SavedOnce && !ownerIsMainWindow())
        sendMessage(Owner(), WindowMessage::LimitValues, WindowMessage::LimitValuesChanged, nullptr);
}
