/*
 * Two one-column name grids, one of the global works and one of the company's, with buttons that
 * copy, add, rename and delete. A list is addressed by firm number: 0 for the global list, the
 * current firm for the company's. Each change goes through WritePzp, which writes the table and
 * then resets the buttons; the grid is patched in place only after the write succeeds. The Tag of
 * a cell carries the record's id, with -1 for a row without a record. Mode decides which buttons
 * work and what a double click on the company's grid does.
 */
#include "hazards/LokalnePZP.h"

#include "components/DrawGridEx.h"
#include "hazards/EdycjaPZP.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "registers/RaportUniversal.h"
#include "workplaces/PP.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString gridTitle = QStringLiteral("Prace i zadania pracowników");

int currentFirm()
{
    return currentFirmId();
}

// Never gives the title row: with one fixed row, a current row of 0 or -1 becomes 1, which in an
// empty grid is the blank row whose Tag the callers test.
int currentRow(TDrawGridEx* grid)
{
    return qMax(grid->FixedRows(), grid->row());
}

} // namespace

TViewLokalnePZP::TViewLokalnePZP(QWidget* owner, TPzp* pickTarget, int mode)
    : FormBase(owner, FormKind::MdiChild), Mode(mode), PickTarget(pickTarget)
{
    setObjectName("ViewLokalnePZP");
    setWindowTitle("Prace i zadania pracowników w przedsiębiorstwie");
    buildUi();
    PlaceWindow();
}

void TViewLokalnePZP::PlaceWindow()
{
    // Only the list editor takes the whole work area; the other modes get a fixed size.
    if (Mode == 1) {
        fillWorkArea();
        return;
    }
    resize(561, 480);
    placeOnMainWindow(100);
}

void TViewLokalnePZP::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    SgPzpAll = makeWorksGrid(left, "SgPzpAll", gridTitle);
    leftLayout->addWidget(new QLabel("Wszystkie prace i zadania:", left));
    leftLayout->addWidget(SgPzpAll, 1);
    auto* middle = new QWidget(split);
    auto* middleLayout = new QVBoxLayout(middle);
    SBAdd = new QToolButton(middle);
    SBAdd->setObjectName("SBAdd");
    SBAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    SBAdd->setToolTip("Kopiuj do przedsiębiorstwa");
    SBRemove = new QToolButton(middle);
    SBRemove->setObjectName("SBRemove");
    SBRemove->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    SBRemove->setToolTip("Kopiuj do wszystkich prac i zadań");
    middleLayout->addStretch();
    middleLayout->addWidget(SBAdd);
    middleLayout->addWidget(SBRemove);
    middleLayout->addStretch();
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    SgPzpCustom = makeWorksGrid(right, "SgPzpCustom", gridTitle);
    rightLayout->addWidget(new QLabel("Prace i zadania pracowników zdefiniowane dla przedsiębiorstwa", right));
    rightLayout->addWidget(SgPzpCustom, 1);
    split->addWidget(left);
    split->addWidget(middle);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(2, 1);
    layout->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    BDodaj = namedButton(this, "BDodaj", "Dodaj");
    BEdytuj = namedButton(this, "BEdytuj", "Zmień");
    BUsun = namedButton(this, "BUsun", "Usuń");
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    // Outside pick mode this button just closes the window: every add, rename and delete has
    // already been written by then.
    BWybierz = namedButton(this, "BWybierz", Mode == 0 ? "Wybierz" : "Zapisz i zamknij");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    BAnuluj->setVisible(Mode == 0);
    BUserSugest = createSuggestionButton(this);
    for (QWidget* w : std::initializer_list<QWidget*>{BDodaj, BEdytuj, BUsun, BDrukuj, BUserSugest})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(BAnuluj);
    buttons->addSpacing(5);
    buttons->addWidget(BWybierz);
    buttons->addSpacing(10);
    layout->addLayout(buttons);
    // Row commands stay off until LoadGrid has found rows; setListButtons then turns on what the
    // mode allows.
    BEdytuj->setEnabled(false);
    BUsun->setEnabled(false);
    SBAdd->setEnabled(false);
    SBRemove->setEnabled(false);
    SgPzpAll->installEventFilter(this);
    SgPzpCustom->installEventFilter(this);

    connectCommand(BDodaj, &TViewLokalnePZP::BDodajClick);
    connectCommand(BEdytuj, &TViewLokalnePZP::BEdytujClick);
    connectCommand(BUsun, &TViewLokalnePZP::BUsunClick);
    connectCommand(BDrukuj, &TViewLokalnePZP::BDrukujClick);
    connectCommand(BWybierz, &TViewLokalnePZP::BWybierzClick);
    connectCommand(BAnuluj, &QPushButton::clicked, [this] { close(); });
    connectCommand(SBAdd, &TViewLokalnePZP::SBAddClick);
    connectCommand(SBRemove, &TViewLokalnePZP::SBRemoveClick);
}

bool TViewLokalnePZP::eventFilter(QObject* watched, QEvent* event)
{
    // Keeps the single column as wide as its grid: a width of 300 with a 1-pixel frame gives 300 -
    // 2 - 5 = 293, and a very narrow grid still gets 20. The event is passed on afterwards, so the
    // grid handles its own resize too.
    if ((watched == SgPzpAll || watched == SgPzpCustom) && event->type() == QEvent::Resize) {
        auto* grid = static_cast<TDrawGridEx*>(watched);
        grid->setColWidth(0, qMax(20, grid->width() - 2 * grid->frameWidth() - 5));
    }
    return FormBase::eventFilter(watched, event);
}

void TViewLokalnePZP::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // The lists are read at the first show only; hiding and showing the window again keeps the
    // grids with the changes patched into them.
    if (!m_filled) {
        runCommand([this] {
            HourglassCursor hourglass;
            LoadGrid(Global);
            LoadGrid(Company);
        });
    }
    m_filled = true;
    if (SgPzpCustom->isEnabled())
        SgPzpCustom->setFocus();
}

void TViewLokalnePZP::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // The owner is told only once the close is accepted. A main-window owner gets no message.
    if (event->isAccepted() && Owner() && !isMainWindow(Owner()))
        sendMessage(Owner(), WindowMessage::WorksChanged, WindowMessage::WorkListChanged, nullptr);
}

int TViewLokalnePZP::Perform(int message, int code, void* pointer)
{
    // Answers 1 when the proposed name is already in the company's grid, 0 when not; the global
    // grid is not searched.
    if (message == WindowMessage::NameCheck)
        return FindName(proposedName(pointer));
    return FormBase::Perform(message, code, pointer);
}

int TViewLokalnePZP::FindName(const QString* name)
{
    return GridHoldsName(SgPzpCustom, name) ? 1 : 0;
}

TDrawGridEx* TViewLokalnePZP::gridOf(ListKind kind) const
{
    return kind == Company ? SgPzpCustom : SgPzpAll;
}

void TViewLokalnePZP::setListButtons(ListKind kind, bool hasRows)
{
    // The global list has just the copy command, offered both by the button and by a double click,
    // so the two are switched together.
    if (kind == Global) {
        SBAdd->setEnabled(hasRows);
        SgPzpAll->OnDblClick = hasRows
            ? std::function<void(QObject*)>([this](QObject*) { runCommand([this] { SBAddClick(); }); })
            : nullptr;
        return;
    }
    SBRemove->setEnabled(hasRows);
    // With rows present, mode 0 allows renaming but no deleting, mode 1 allows both and mode 2
    // neither. BDodaj is not touched here, as adding needs no existing row.
    BEdytuj->setEnabled(hasRows && Mode != 2);
    BUsun->setEnabled(hasRows && Mode == 1);
    // A double click does the main job of the mode: it picks in mode 0 and renames in mode 1.
    // Clearing the handler otherwise keeps an earlier one from acting on an emptied list.
    if (hasRows && Mode == 0)
        SgPzpCustom->OnDblClick = [this](QObject*) { runCommand([this] { BWybierzClick(); }); };
    else if (hasRows && Mode == 1)
        SgPzpCustom->OnDblClick = [this](QObject*) { runCommand([this] { BEdytujClick(); }); };
    else
        SgPzpCustom->OnDblClick = nullptr;
}

void TViewLokalnePZP::LoadGrid(ListKind kind)
{
    const int firm = kind == Company ? currentFirm() : 0;
    // A negative firm number leaves the grid and its buttons as they were.
    if (firm < 0)
        return;
    // A negative result means no load, so the buttons keep their state; 0 is an empty list and
    // turns them off.
    const int n = LoadWorksGrid(gridOf(kind), firm, gridTitle);
    if (n >= 0)
        setListButtons(kind, n > 0);
}

int TViewLokalnePZP::WritePzp(Operation operation, ListKind kind, int& id, const QString& name)
{
    const WorkWrite write = operation == Append ? WorkWrite::Append
        : operation == Rename                   ? WorkWrite::Rename
                                                : WorkWrite::Delete;
    bool hasRows = false;
    // id goes both ways: a rename or delete names its record with it, while an append passes -1 in
    // and gets the new record's id back. hasRows tells whether the list still has works, so the
    // buttons follow the last delete and the first append alike.
    const bool done = WriteWork(kind == Company ? currentFirm() : 0, write, id, name, hasRows);
    if (done)
        setListButtons(kind, hasRows);
    return done ? 0 : -1;
}

void TViewLokalnePZP::BDodajClick()
{
    QString name;
    auto* editor = new TViewEdycjaPZP(this, &name, 0);
    const int answer = editor->ShowModal();
    delete editor;
    if (answer != mrOk)
        return;
    // -1 marks the work as new; after the write id holds the number that the new grid row must
    // carry.
    int id = -1;
    if (WritePzp(Append, Company, id, name) != 0) {
        writeErrorBox(this, "Błąd ...");
        return;
    }
    PutWorkRow(SgPzpCustom, id, name);
}

void TViewLokalnePZP::BEdytujClick()
{
    const int row = currentRow(SgPzpCustom);
    TCell* cell = SgPzpCustom->FGetCell(0, row);
    // The blank row of an empty list has nothing to rename.
    if (cell->Tag == -1)
        return;
    QString name = cell->Text;
    auto* editor = new TViewEdycjaPZP(this, &name, 2);
    const int answer = editor->ShowModal();
    delete editor;
    if (answer != mrOk)
        return;
    // The id is copied before the sort below, because the row of this cell may hold another work
    // afterwards.
    int id = cell->Tag;
    if (WritePzp(Rename, Company, id, name) != 0) {
        writeErrorBox(this, "Błąd ...");
        return;
    }
    cell->FSetText(name);
    SgPzpCustom->SortCol(0, -2, -1);
    // The renamed work may have moved, so it is looked up by id and selected again. Row 0 is the
    // title, hence the test for 1 or more.
    const int found = SgPzpCustom->FindTag(0, id);
    if (found >= 1)
        SgPzpCustom->setRow(found);
}

void TViewLokalnePZP::BUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć pozycję?", "Usuwanie prac i zadań pracowników ...", MsgIcon::Question, this))
        return;
    // The row is read after the question is answered, so the delete acts on the row that is
    // current then.
    const int row = currentRow(SgPzpCustom);
    int id = SgPzpCustom->FGetCell(0, row)->Tag;
    if (id == -1)
        return;
    if (WritePzp(Delete, Company, id, QString()) != 0) {
        writeErrorBox(this, "Błąd ...");
        return;
    }
    RemoveWorkRow(SgPzpCustom, row);
}

void TViewLokalnePZP::copyName(ListKind from, const QString& existsText)
{
    TDrawGridEx* source = gridOf(from);
    const ListKind to = from == Global ? Company : Global;
    TDrawGridEx* target = gridOf(to);
    const int row = currentRow(source);
    if (source->FGetCell(0, row)->Tag == -1)
        return;
    const QString name = source->FGetCell(0, row)->Text;
    // A name may stand once in the target list. The comparison is exact, so names differing only
    // in letter case count as different; row 0 is the title and blank rows are passed over.
    for (int r = 1; r < target->RowCount(); ++r) {
        if (target->FGetCell(0, r)->Tag != -1 && target->FGetCell(0, r)->Text == name) {
            informationBox(existsText, "Informacja ...", this);
            return;
        }
    }
    // The copy is a new record with an id of its own in the target list; the source record is not
    // changed.
    int id = -1;
    if (WritePzp(Append, to, id, name) != 0) {
        writeErrorBox(this, "Błąd ...");
        return;
    }
    // Steps the source on to the next name, so repeated clicks copy one work after another: row 3
    // of a longer list moves to 4, while the last row stays selected.
    if (row + 1 < source->RowCount())
        source->setRow(row + 1);
    PutWorkRow(target, id, name);
}

void TViewLokalnePZP::SBAddClick()
{
    copyName(Global, "Taka nazwa PZP istnieje już w kontekście przedsiębiorstwa. \nSkopiowanie nie jest możliwe.");
}

void TViewLokalnePZP::SBRemoveClick()
{
    copyName(Company, "Taka nazwa istnieje już w bazie PZP. \nSkopiowanie nie jest możliwe.");
}

void TViewLokalnePZP::BWybierzClick()
{
    // Without a real row the target stays untouched and the owner gets no message, but the window
    // still closes.
    if (Mode == 0 && PickTarget) {
        TCell* cell = SgPzpCustom->FGetCell(0, currentRow(SgPzpCustom));
        if (cell->Tag != -1) {
            // The target is filled before the message goes out, so the owner finds the picked work
            // in it on receipt.
            PickTarget->Id_pzp = cell->Tag;
            PickTarget->Nazwa = cell->Text;
            if (Owner())
                sendMessage(Owner(), WindowMessage::WorkPicked, nullptr);
        }
    }
    close();
}

void TViewLokalnePZP::BDrukujClick()
{
    PrintGridList(this, SgPzpCustom, "Prace i zadania pracowników zdefiniowane dla przedsiębiorstwa");
}
