/*
 * Keeps the assessments of one profile in step in three places: the database table, the set Oceny
 * and the grid. LoadRegister reads the table into the set, and each filled grid row carries a
 * pointer to its entry in the cells' Data, which is how the commands get from the selected row
 * back to the entry. Adding and changing run in an editor window whose answer arrives through
 * Perform; OcenaSaved then writes the table first and touches set and grid only on success. In
 * pick mode the selected entry goes to the owner while the window closes.
 */
#include "registers/OcenyRyzyka.h"

#include "components/DrawGridEx.h"
#include "components/QRGridEx.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/SessionRows.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/DateTime.h"
#include "registers/OcenyRyzykaEdycja.h"
#include "registers/RaportUniversal.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {


QString dateText(double value)
{
    return shortDateText(dateFromValue(value));
}

// The window's own profile replaces the one the editor's entry carries, so a saved entry stays in
// this register.
void copyEntry(TOcena& target, const TOcena& source, int profileId)
{
    target = source;
    target.Id_profil = profileId;
}

// AssessmentEntry's payload: the entry added or changed, valid during the message only.
TOcena* savedEntry(void* pointer)
{
    return static_cast<TOcena*>(pointer);
}

} // namespace

// The pointers are read here and not kept; a null one gives an empty name, profile 0 or browse
// mode. Mode has to be set before buildUi, which picks button texts by it. A firmId of 0 is kept,
// only a negative one is replaced.
TViewOceny::TViewOceny(QWidget* owner, int* mode, QString* profileName, int* profileId, int firmId)
    : FormBase(owner, FormKind::MdiChild),
      ProfileName(profileName ? *profileName : QString()),
      ProfileId(profileId ? *profileId : 0),
      Mode(mode ? *mode : ModeBrowse),
      m_firmId(firmId >= 0 ? firmId : currentFirmId())
{
    setObjectName(QStringLiteral("ViewOceny"));
    buildUi();
    resize(416, 307);
    placeOnMainWindow();
}

TViewOceny::~TViewOceny() = default;

void TViewOceny::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    Label1 =
        new QLabel(QStringLiteral("Rejestr odnotowuje fakty wykonania ocen ryzyka, a nie pełne oceny ryzyka"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    buildGrid();
    layout->addWidget(DrawOceny, 1);

    auto* buttons = new QHBoxLayout;
    Dodaj = namedButton(this, QStringLiteral("Dodaj"), QStringLiteral("Dodaj"));
    Edytuj = namedButton(this, QStringLiteral("Edytuj"), QStringLiteral("Edytuj"));
    Usun = namedButton(this, QStringLiteral("Usun"), QStringLiteral("Usuń"));
    BDrukuj = namedButton(this, QStringLiteral("BDrukuj"), QStringLiteral("Drukuj listę"));
    BClose = namedButton(this, QStringLiteral("BClose"), QStringLiteral("Zamknij"));
    OK = namedButton(this, QStringLiteral("OK"),
                     Mode == ModePick ? QStringLiteral("Wybierz") : QStringLiteral("Zamknij"));
    BClose->setVisible(Mode == ModePick);
    for (QPushButton* b : {Dodaj, Edytuj, Usun, BDrukuj, BClose, OK})
        buttons->addWidget(b);
    buttons->addWidget(createSuggestionButton(this));
    layout->addLayout(buttons);
    connectCommand(Dodaj, &TViewOceny::DodajClick);
    connectCommand(Edytuj, &TViewOceny::EdytujClick);
    connectCommand(Usun, &TViewOceny::UsunClick);
    connectCommand(BDrukuj, &TViewOceny::BDrukujClick);
    connectCommand(BClose, &TViewOceny::OKClick);
    connectCommand(OK, &TViewOceny::OKClick);
    setDefaultButton(OK);
}

void TViewOceny::buildGrid()
{
    DrawOceny = new TDrawGridEx(this);
    DrawOceny->setObjectName(QStringLiteral("DrawOceny"));
    DrawOceny->FSetColCount(2);
    DrawOceny->FSetFixedCols(0);
    DrawOceny->FSetFixedRows(1);
    DrawOceny->FSetRowCount(2);
    DrawOceny->FSetAutoNumber(false);
    DrawOceny->FSetFixedColor(colours::moneyGreen);
    TFont title;
    title.Font = QFont(QStringLiteral("MS Sans Serif"));
    title.Font.setBold(true);
    title.FontColor = colours::navy;
    DrawOceny->FSetFixedFont(title);
    DrawOceny->FSetSelectedColor(colours::skyBlue);
    DrawOceny->FSetHintValue(true);
    DrawOceny->setOptions(DrawOceny->options() | goRowSelect | goColSizing | goRowMoving);
    DrawOceny->Loaded();
    DrawOceny->setColWidth(0, 95);
    DrawOceny->setColWidth(1, 309);
    DrawOceny->OnDblClick = guarded([this](QObject*) {
        if (Mode == ModePick)
            OKClick();
        else
            EdytujClick();
    });
}

void TViewOceny::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown)
        runCommand([this] { FormShow(); });
    m_shown = true;
}

void TViewOceny::FormShow()
{
    HourglassCursor hourglass;
    setWindowTitle(QStringLiteral("Rejestr ocen ryzyka dla: ") + ProfileName);
    LoadRegister();
}

// An empty set goes in first, so Oceny is not null even when the session does not open; the
// register then simply has no entries.
void TViewOceny::LoadRegister()
{
    Oceny = std::make_unique<TSetOfOcena>();
    {
        TOcenaSession session(m_firmId);
        if (session.Opened) {
            session.Table->SetFilter(SessionRows::equals(QStringLiteral("Id_profil"), ProfileId));
            session.Table->SetFiltered(true);
            // Counted after the filter is on, since n sizes the set and bounds the reading loop.
            const int n = session.Table->RecordCount();
            Oceny = std::make_unique<TSetOfOcena>(n);
            session.Table->First();
            for (int i = 0; i < n; ++i) {
                TOcena* entry = Oceny->Get(i);
                entry->Id_oceny = 0;
                session.GetOcena(*entry);
            }
        }
    }
    DrawOceny->Hold();
    DrawOceny->FSetRowCount(1 + std::max(1, Oceny->Count));
    for (int i = 0; i < Oceny->Count; ++i)
        showRow(i + 1, Oceny->Get(i));
    DrawOceny->FSetRows(0, {QStringLiteral("Data wykonania"), QStringLiteral("Dodatkowe informacje")});
    // The date's title takes its room from the information column.
    const int dateWidth = std::max(95, TitleWidth(DrawOceny, 0));
    DrawOceny->setColWidth(0, dateWidth);
    // Both columns together keep the 404 set in buildGrid: a title needing 120 leaves 284 here.
    DrawOceny->setColWidth(1, 95 + 309 - dateWidth);
    DrawOceny->Set();
    enableEntryCommands(Oceny->Count > 0);
    sortByDate();
}

// A null entry blanks the row: empty texts, tag -1 and null Data, which currentEntry and
// OcenaSaved take as a row without an entry.
void TViewOceny::showRow(int row, TOcena* entry)
{
    TCell* date = DrawOceny->FGetCell(0, row);
    TCell* notes = DrawOceny->FGetCell(1, row);
    date->Text = entry ? dateText(entry->Data) : QString();
    // The sort key is the whole day, so 45000.25 and 45000.75 both become 45000 and rank as equal.
    date->Tag = entry ? static_cast<int>(std::floor(entry->Data)) : -1;
    notes->Text = entry ? entry->Opis : QString();
    date->Data = entry;
    notes->Data = entry;
    DrawOceny->invalidateRow(row);
}

void TViewOceny::enableEntryCommands(bool on)
{
    Edytuj->setEnabled(on);
    Usun->setEnabled(on);
}

// By the day number, newest first: the date text sorts right in one short format only.
void TViewOceny::sortByDate()
{
    DrawOceny->SortCol(0, cstTagDown, 0);
}

// Null for the title row and for the blank row of an empty register; callers have to test for it.
TOcena* TViewOceny::currentEntry() const
{
    const int row = DrawOceny->row();
    if (row < DrawOceny->FixedRows())
        return nullptr;
    const TCell* cell = DrawOceny->FGetCell(0, row);
    return cell ? static_cast<TOcena*>(cell->Data) : nullptr;
}

// Searches by address, because after sorting or moving rows a row number no longer tells the place
// in the set. A null entry gives -1, which ends UsunClick early.
int TViewOceny::indexOf(const TOcena* entry) const
{
    for (int i = 0; Oceny && i < Oceny->Count; ++i)
        if (Oceny->Get(i) == entry)
            return i;
    return -1;
}

// The address of mode is good only until this method returns, so the editor must copy the value
// and not hold on to the pointer.
void TViewOceny::openEditor(WindowMessage::AssessmentEntryCode mode, const TOcena* entry)
{
    openWindow(
        this, [&] { return new TViewOcenyEdycja(this, &mode, entry); }, FailureBox::Named);
}

void TViewOceny::DodajClick()
{
    openEditor(TViewOcenyEdycja::ModeAdd, nullptr);
}

void TViewOceny::EdytujClick()
{
    if (TOcena* entry = currentEntry())
        openEditor(TViewOcenyEdycja::ModeChange, entry);
}

void TViewOceny::UsunClick()
{
    HourglassCursor hourglass;
    TOcena* entry = currentEntry();
    const int index = indexOf(entry);
    if (index < 0)
        return;
    {
        TOcenaSession session(m_firmId);
        if (!session.Opened) {
            writeErrorBox(this);
            return;
        }
        session.DeleteOcena(*entry);
    }
    // The last remaining row is blanked instead of removed, so the grid keeps one row under its
    // title, as after loading an empty register.
    if (DrawOceny->RowCount() - DrawOceny->FixedRows() == 1) {
        showRow(DrawOceny->FixedRows(), nullptr);
        enableEntryCommands(false);
    } else {
        DrawOceny->DelRow(DrawOceny->row());
    }
    // The set lets go of the entry last, because until now the table call and the grid row still
    // referred to it.
    Oceny->Delete(index);
}

// Takes the entry by reference, and OcenaSaved stores that same object afterwards, so any change
// WriteOcena makes to it reaches the set. The inner block ends the session before the error box
// waits for the user.
bool TViewOceny::writeEntry(TOcena& entry)
{
    bool written = false;
    {
        TOcenaSession session(m_firmId);
        written = session.Opened && session.WriteOcena(entry);
    }
    if (!written)
        writeErrorBox(this);
    return written;
}

// Works on a copy of the edited entry, so a failed write leaves set and grid as they were and the
// caller gets false.
bool TViewOceny::OcenaSaved(int code, TOcena* edited)
{
    if (!edited)
        return false;
    if (code == TViewOcenyEdycja::ModeAdd) {
        TOcena entry;
        copyEntry(entry, *edited, ProfileId);
        // The copy brings the editor's id along; clearing it keeps the new entry from carrying the
        // number of an existing one.
        entry.Id_oceny = 0;
        if (!writeEntry(entry))
            return false;
        const int index = Oceny->Add();
        *Oceny->Get(index) = entry;
        // An empty register has a blank row, which is reused. With 3 entries the last row is
        // taken, so the grid grows from 4 rows to 5 and the entry lands in row 4.
        const int last = DrawOceny->RowCount() - 1;
        if (DrawOceny->FGetCell(0, last)->Data)
            DrawOceny->AddRow();
        showRow(DrawOceny->RowCount() - 1, Oceny->Get(index));
        enableEntryCommands(true);
    } else if (code == TViewOcenyEdycja::ModeChange) {
        // Matched by id, as the message's entry need not be the object held in the set. If it was
        // deleted while the editor was open, nothing is written.
        TOcena* stored = nullptr;
        for (int i = 0; i < Oceny->Count && !stored; ++i)
            if (Oceny->Get(i)->Id_oceny == edited->Id_oceny)
                stored = Oceny->Get(i);
        if (!stored)
            return false;
        TOcena entry;
        copyEntry(entry, *edited, ProfileId);
        if (!writeEntry(entry))
            return false;
        *stored = entry;
        // The entry was overwritten in place, so the pointers in the cells still hold and lead to
        // its row wherever sorting put it.
        for (int row = DrawOceny->FixedRows(); row < DrawOceny->RowCount(); ++row)
            if (DrawOceny->FGetCell(0, row)->Data == stored)
                showRow(row, stored);
    } else {
        return false;
    }
    // A new or changed date can move the row, so the order is rebuilt after both kinds of saving.
    sortByDate();
    return true;
}

int TViewOceny::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::AssessmentEntry)
        return FormBase::Perform(message, code, pointer);
    // Stays false unless OcenaSaved runs to its end, so a command broken off midway answers 0, as
    // not stored.
    bool stored = false;
    runCommand([&] { stored = OcenaSaved(code, savedEntry(pointer)); });
    return stored ? 1 : 0;
}

void TViewOceny::BDrukujClick()
{
    PrintGridList(this, DrawOceny, windowTitle());
}

void TViewOceny::OKClick()
{
    // Must be set before close(), which runs closeEvent, where it is read.
    Chosen = true;
    close();
}

// The base class decides first; if it refuses the close, nothing is sent. The entry passed on
// still belongs to Oceny, so the owner has to copy what it needs during the message, and it gets
// null when the selected row holds no entry.
void TViewOceny::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (Mode == ModePick && Chosen && Owner() && !ownerIsMainWindow())
        sendMessage(Owner(), WindowMessage::AssessmentEntry, ModePick, currentEntry());
}
