/*
 * Shows a one-column list in which each cell's text is a name and its tag is the record id. The
 * list is read when the window first appears. After that, each command writes to the table through
 * WritePzp first and touches the grid only when the write succeeded, so a failed write leaves the
 * row as it was. The row buttons and the double-click are switched together by the row state that
 * comes back with each load or write.
 */
#include "hazards/GlobalnePZP.h"

#include "components/DrawGridEx.h"
#include "hazards/EdycjaPZP.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "registers/RaportUniversal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TViewGlobalnePZP::TViewGlobalnePZP(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("ViewGlobalnePZP");
    setWindowTitle("Prace i zadania pracowników");
    buildUi();
    setMinimumSize(360, 460);
    resize(380, 460);
    placeOnMainWindow(100);
}

void TViewGlobalnePZP::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    SgPzp = makeWorksGrid(this, "SgPzp", "Prace lub zadania");
    SgPzp->installEventFilter(this);
    layout->addWidget(SgPzp, 1);
    auto* buttons = new QHBoxLayout;
    BDodaj = namedButton(this, "BDodaj", "Dodaj");
    BZmien = namedButton(this, "BZmien", "Zmień");
    BUsun = namedButton(this, "BUsun", "Usuń");
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    BClose = namedButton(this, "BClose", "Zapisz i zamknij");
    makeBold(BClose);
    BUserSugest = createSuggestionButton(this);
    for (QPushButton* b : {BDodaj, BZmien, BUsun, BDrukuj})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BUserSugest);
    bottom->addStretch();
    bottom->addWidget(BClose);
    bottom->addSpacing(5);
    layout->addLayout(bottom);
    connectCommand(BDodaj, &TViewGlobalnePZP::BDodajClick);
    connectCommand(BZmien, &TViewGlobalnePZP::BZmienClick);
    connectCommand(BUsun, &TViewGlobalnePZP::BUsunClick);
    connectCommand(BDrukuj, &TViewGlobalnePZP::BDrukujClick);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
}

bool TViewGlobalnePZP::eventFilter(QObject* watched, QEvent* event)
{
    // The single column follows the grid's width: 300 pixels give 275, and 40 give the minimum of
    // 20.
    if (watched == SgPzp && event->type() == QEvent::Resize)
        SgPzp->setColWidth(0, qMax(20, SgPzp->width() - 25));
    return FormBase::eventFilter(watched, event);
}

void TViewGlobalnePZP::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Only the first show reads the table; later ones keep the rows and just take the focus.
    if (!m_filled) {
        runCommand([this] {
            HourglassCursor hourglass;
            LoadList();
        });
    }
    m_filled = true;
    SgPzp->setFocus();
}

int TViewGlobalnePZP::Perform(int message, int code, void* pointer)
{
    if (message == WindowMessage::NameCheck)
        return FindName(proposedName(pointer));
    return FormBase::Perform(message, code, pointer);
}

int TViewGlobalnePZP::FindName(const QString* name)
{
    return GridHoldsName(SgPzp, name) ? 1 : 0;
}

void TViewGlobalnePZP::setRowButtons(bool hasRows)
{
    BUsun->setEnabled(hasRows);
    BZmien->setEnabled(hasRows);
    // The double-click goes away with the last row, since BZmienClick would otherwise open the
    // editor on an empty cell.
    if (hasRows)
        SgPzp->OnDblClick = [this](QObject*) { runCommand([this] { BZmienClick(); }); };
    else
        SgPzp->OnDblClick = nullptr;
}

void TViewGlobalnePZP::LoadList()
{
    const int n = LoadWorksGrid(SgPzp, 0, "Prace lub zadania");
    // A negative count leaves the buttons as they were, while 0 turns them off.
    if (n >= 0)
        setRowButtons(n > 0);
}

bool TViewGlobalnePZP::WritePzp(int kind, const QString& name, int& id)
{
    if (kind != 0 && kind != 2 && kind != 3)
        return false;
    // The check above leaves 3 as the only value that can reach Delete.
    const WorkWrite write = kind == 0 ? WorkWrite::Append : kind == 2 ? WorkWrite::Rename : WorkWrite::Delete;
    bool hasRows = false;
    const bool done = WriteWork(0, write, id, name, hasRows);
    if (done)
        setRowButtons(hasRows);
    return done;
}

void TViewGlobalnePZP::selectTag(int id)
{
    // Sorting moves rows, so the id is looked up afterwards; the test for row 1 keeps the header
    // from being selected.
    SgPzp->SortCol(0, -2, -2);
    const int row = SgPzp->FindTag(0, id);
    if (row >= 1)
        SgPzp->setRow(row);
}

void TViewGlobalnePZP::BDodajClick()
{
    QString name;
    auto* editor = new TViewEdycjaPZP(this, &name, 0);
    const int answer = editor->ShowModal();
    delete editor;
    if (answer != mrOk)
        return;
    int id = -1;
    if (!WritePzp(0, name, id)) {
        writeErrorBox(this, "Błąd ...");
        return;
    }
    PutWorkRow(SgPzp, id, name);
}

void TViewGlobalnePZP::BZmienClick()
{
    // Row 0 is the header, so the lowest row edited is 1. Text and tag are copied out, which
    // leaves the grid unchanged when the editor is cancelled.
    TCell* cell = SgPzp->FGetCell(0, qMax(1, SgPzp->row()));
    QString name = cell->Text;
    int id = cell->Tag;
    auto* editor = new TViewEdycjaPZP(this, &name, 2);
    const int answer = editor->ShowModal();
    delete editor;
    if (answer != mrOk)
        return;
    if (!WritePzp(2, name, id)) {
        writeErrorBox(this, "Błąd ...");
        return;
    }
    // The text goes in before selectTag sorts, so the renamed row lands in its new place and is
    // found again by id.
    cell->FSetText(name);
    selectTag(id);
}

void TViewGlobalnePZP::BUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć pozycję?", "Usuwanie prac i zadań pracowników ...", MsgIcon::Question, this))
        return;
    HourglassCursor hourglass;
    const int row = qMax(1, SgPzp->row());
    int id = SgPzp->FGetCell(0, row)->Tag;
    if (!WritePzp(3, QString(), id)) {
        writeErrorBox(this, "Błąd ...");
        return;
    }
    RemoveWorkRow(SgPzp, row);
}

void TViewGlobalnePZP::BDrukujClick()
{
    PrintGridList(this, SgPzp, windowTitle());
}
