/*
 * Lets the user edit one employee: personal data, work profile, and one-time and periodic tasks.
 * On first show the form fills its fields from the employee and copies the tasks into its own
 * list, Zadania. The task buttons change that list and its Stan marks, and LoadZadania then
 * rebuilds the grid of the type concerned, whose date cells point back to the tasks. Saving writes
 * the fields and the whole list, deleted tasks included, back to the employee. The Stan marks stay
 * on the tasks until MarkTasksStored clears them.
 */
#include "workplaces/EdycjaPrac.h"

#include "components/DrawGridPro.h"
#include "data/Pracownik.h"
#include "data/ZadaniaSession.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/DateTime.h"
#include "reports/ReportRecords.h"
#include "workplaces/EdycjaZadan.h"
#include "workplaces/ListaProfili.h"
#include "workplaces/TaskDates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// A new task stays tsNew however often it is edited, so it can still be told from one that was
// stored before. A tsDeleted task would become tsChanged here; the callers in this form take their
// task from the grid, which leaves deleted ones out.
void MarkTaskChanged(TZadanie& task)
{
    if (task.Stan != tsNew)
        task.Stan = tsChanged;
}

// Drops the deleted tasks and marks the rest unchanged. Of three tasks with the middle one
// deleted, two remain and Count ends at 2.
void MarkTasksStored(TPracownik& employee)
{
    // The survivors are copied out first, because adding them again from Count 0 refills the same
    // array they come from.
    std::vector<TZadanie> kept;
    for (int i = 0; i < employee.Count; ++i) {
        if (employee.Zadania[std::size_t(i)].Stan != tsDeleted)
            kept.push_back(employee.Zadania[std::size_t(i)]);
    }
    employee.Count = 0;
    for (TZadanie& task : kept) {
        task.Stan = tsUnchanged;
        employee.AddZadanie(&task);
    }
}

namespace {

// The combo box index is what gets saved as Woj, so the order of these names is part of the data:
// inserting or sorting entries would change the meaning of stored employees.
const QStringList& voivodeships()
{
    static const QStringList names{"Dolnośląskie",   "Kujawsko-Pomorskie",  "Lubelskie",     "Lubuskie",
                                   "Łódzkie",        "Małopolskie",         "Mazowieckie",   "Opolskie",
                                   "Podkarpackie",   "Podlaskie",           "Pomorskie",     "Śląskie",
                                   "Świętokrzyskie", "Warmińsko-Mazurskie", "Wielkopolskie", "Zachodniopomorskie"};
    return names;
}

// The width is the largest number of characters accepted, not a size in pixels.
QLineEdit* lineEdit(QWidget* parent, const char* name, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(width);
    return edit;
}

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(shortDateFormat());
    return picker;
}

// Ticking the box means there is no date and greys out the picker. The picker is the context
// object of the connection, so the lambda is not called once the picker is gone.
QCheckBox* noneBox(QWidget* parent, const char* name, QDateEdit* picker)
{
    auto* box = new QCheckBox("brak", parent);
    box->setObjectName(name);
    QObject::connect(box, &QCheckBox::toggled, picker, [picker](bool on) { picker->setEnabled(!on); });
    return box;
}

// A value of 0 or less means no date. The picker then keeps the date it had, which is today's
// after FormShow, so unticking the box offers a sensible start.
void showDate(QDateEdit* picker, QCheckBox* none, double value)
{
    none->setChecked(value <= 0);
    if (value > 0)
        picker->setDate(dateFromValue(value));
}

// Counterpart of showDate: a ticked box gives 0.0 whatever the disabled picker still shows.
// Otherwise only the day is taken, without a time of day.
double takeDate(const QDateEdit* picker, const QCheckBox* none)
{
    return none->isChecked() ? 0.0 : toDateTimeValue(picker->date());
}

// Codes 1 and 2 are those DoneStatus gives for a task done on time and done late; 0, a task not
// done yet, falls to yellow.
QColor statusColour(int status)
{
    switch (status) {
    case 1: return Qt::green;
    case 2: return Qt::red;
    default: return Qt::yellow;
    }
}

} // namespace

TViewEdycjaPracownik::TViewEdycjaPracownik(QWidget* owner, TOcenaParams* params, TPracownik* employee, const int& mode)
    : FormBase(owner), Pracownik(employee), Params(params), Mode(mode)
{
    setObjectName("ViewEdycjaPracownik");
    buildUi();
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(500, 400);
    placeOnMainWindow();
}

TViewEdycjaPracownik::~TViewEdycjaPracownik() = default;

void TViewEdycjaPracownik::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");

    auto* basic = new QWidget(PageControl);
    auto* basicGrid = new QGridLayout(basic);
    ENazwisko = lineEdit(basic, "ENazwisko", 64);
    EImie = lineEdit(basic, "EImie", 32);
    CPlec = new QComboBox(basic);
    CPlec->setObjectName("CPlec");
    // The index is stored as Plec, so these two entries must keep their order.
    CPlec->addItems({"mężczyzna", "kobieta"});
    DT_DataDoPracy = datePicker(basic, "DT_DataDoPracy");
    CBBrakDoPracy = noneBox(basic, "CBBrakDoPracy", DT_DataDoPracy);
    EProfil = new QLineEdit(basic);
    EProfil->setObjectName("EProfil");
    EProfil->setReadOnly(true);
    BWybor = namedButton(basic, "BWybor", "Wybór");
    DT_DataDoStanowiska = datePicker(basic, "DT_DataDoStanowiska");
    CBBrakDoStanowiska = noneBox(basic, "CBBrakDoStanowiska", DT_DataDoStanowiska);
    basicGrid->addWidget(new QLabel("Nazwisko:", basic), 0, 0);
    basicGrid->addWidget(ENazwisko, 0, 1, 1, 2);
    basicGrid->addWidget(new QLabel("Imię:", basic), 1, 0);
    basicGrid->addWidget(EImie, 1, 1, 1, 2);
    basicGrid->addWidget(new QLabel("Płeć", basic), 2, 0);
    basicGrid->addWidget(CPlec, 2, 1);
    basicGrid->addWidget(new QLabel("Data przyjęcia do pracy:", basic), 3, 0);
    basicGrid->addWidget(DT_DataDoPracy, 3, 1);
    basicGrid->addWidget(CBBrakDoPracy, 3, 2);
    basicGrid->addWidget(new QLabel("Profil pracy:", basic), 4, 0);
    basicGrid->addWidget(EProfil, 4, 1);
    basicGrid->addWidget(BWybor, 4, 2);
    basicGrid->addWidget(new QLabel("Data objęcia stanowiska:", basic), 5, 0);
    basicGrid->addWidget(DT_DataDoStanowiska, 5, 1);
    basicGrid->addWidget(CBBrakDoStanowiska, 5, 2);
    basicGrid->setRowStretch(6, 1);
    PageControl->addTab(basic, "Dane podstawowe");

    auto* extended = new QWidget(PageControl);
    auto* extGrid = new QGridLayout(extended);
    EMiejsceZ = lineEdit(extended, "EMiejsceZ", 64);
    EKod = lineEdit(extended, "EKod", 8);
    EUlica = lineEdit(extended, "EUlica", 32);
    ENr = lineEdit(extended, "ENr", 8);
    EM = lineEdit(extended, "EM", 8);
    CWoj = new QComboBox(extended);
    CWoj->setObjectName("CWoj");
    CWoj->addItems(voivodeships());
    DT_DataUr = datePicker(extended, "DT_DataUr");
    CBBrakUr = noneBox(extended, "CBBrakUr", DT_DataUr);
    EMiejsceUr = lineEdit(extended, "EMiejsceUr", 64);
    extGrid->addWidget(new QLabel("Miejsce zamieszkania:", extended), 0, 0);
    extGrid->addWidget(EMiejsceZ, 0, 1, 1, 4);
    extGrid->addWidget(new QLabel("Kod pocztowy:", extended), 1, 0);
    extGrid->addWidget(EKod, 1, 1);
    extGrid->addWidget(new QLabel("Ulica:", extended), 2, 0);
    extGrid->addWidget(EUlica, 2, 1);
    extGrid->addWidget(new QLabel("nr", extended), 2, 2);
    extGrid->addWidget(ENr, 2, 3);
    extGrid->addWidget(new QLabel("m.", extended), 2, 4);
    extGrid->addWidget(EM, 2, 5);
    extGrid->addWidget(new QLabel("Województwo:", extended), 3, 0);
    extGrid->addWidget(CWoj, 3, 1, 1, 2);
    extGrid->addWidget(new QLabel("Data urodzenia:", extended), 4, 0);
    extGrid->addWidget(DT_DataUr, 4, 1);
    extGrid->addWidget(CBBrakUr, 4, 2);
    extGrid->addWidget(new QLabel("Miejsce urodzenia:", extended), 5, 0);
    extGrid->addWidget(EMiejsceUr, 5, 1, 1, 4);
    extGrid->setRowStretch(6, 1);
    PageControl->addTab(extended, "Dane rozszerzone");
    PageControl->addTab(buildTaskTab(1), "Zadania jednorazowe");
    PageControl->addTab(buildTaskTab(2), "Zadania okresowe");
    layout->addWidget(PageControl, 1);

    BUserSugest = createSuggestionButton(this);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    BZapisz = namedButton(this, "BZapisz", "Zapisz zamknij");
    layout->addLayout(buttonRow({BUserSugest}, {BAnuluj, BZapisz}));
    connectCommand(BZapisz, &TViewEdycjaPracownik::BZapiszClick);
    connectCommand(BAnuluj, &TViewEdycjaPracownik::BAnulujClick);
    connectCommand(BWybor, &TViewEdycjaPracownik::BWyborClick);
    // Return in either name field saves the form, with the same checks as the button.
    for (QLineEdit* edit : {ENazwisko, EImie})
        connectCommand(edit, &QLineEdit::returnPressed, [this] { BZapiszClick(); });
    setCancelButton(BAnuluj);
}

// Builds the page for one kind of task: type 1 is one-time, type 2 periodic. The button arrays are
// indexed by type - 1, and each handler captures the type, so both pages share the same methods.
QWidget* TViewEdycjaPracownik::buildTaskTab(int type)
{
    auto* page = new QWidget(PageControl);
    auto* layout = new QVBoxLayout(page);
    auto* tasks = new TDrawGridPro(page);
    tasks->setObjectName(type == 1 ? "Zadania1" : "Zadania2");
    tasks->SetCount(4, 2);
    tasks->FSetFixedRows(1);
    tasks->FSetFixedCols(0);
    tasks->FSetFixedColor(colours::moneyGreen);
    tasks->FSetSelectedColor(colours::skyBlue);
    tasks->setOptions(tasks->options() | goRowSelect);
    tasks->Loaded();
    tasks->FSetColumn(1, cstDoubleDownPro);
    const int widths[4] = {26, 104, 68, 222};
    for (int col = 0; col < 4; ++col)
        tasks->setColWidth(col, widths[col]);
    (type == 1 ? Zadania1 : Zadania2) = tasks;
    layout->addWidget(tasks, 1);
    auto* buttons = new QHBoxLayout;
    const int index = type - 1;
    const QString suffix = QString::number(type);
    BDodaj[index] = namedButton(page, "BDodaj" + suffix, "Dodaj");
    BUsun[index] = namedButton(page, "BUsun" + suffix, "Usuń");
    BZmien[index] = namedButton(page, "BZmien" + suffix, "Zmień");
    BWykonane[index] = namedButton(page, "BWykonane" + suffix, "Wykonane");
    for (QPushButton* button : {BDodaj[index], BUsun[index], BZmien[index], BWykonane[index]})
        buttons->addWidget(button);
    // These three need a selected task, so they stay off until LoadZadania finds one to show.
    for (QPushButton* button : {BUsun[index], BZmien[index], BWykonane[index]})
        button->setEnabled(false);
    layout->addLayout(buttons);
    connectCommand(BDodaj[index], &QPushButton::clicked, [this, type] { DodajZadanie(type); });
    connectCommand(BUsun[index], &QPushButton::clicked, [this, type] { UsunZadanie(type); });
    connectCommand(BZmien[index], &QPushButton::clicked, [this, type] { ZmienZadanie(type); });
    connectCommand(BWykonane[index], &QPushButton::clicked, [this, type] { ZadanieDone(type); });
    tasks->OnDblClick = [this, type](QObject*) {
        // A double click takes the same way as the button, and its enabled state keeps the blank
        // row of an empty grid from opening an editor.
        if (BZmien[type - 1]->isEnabled())
            runCommand([this, type] { ZmienZadanie(type); });
    };
    tasks->OnSelectCellEx = [this, type](QObject*, int, int row, bool&) { UpdateDoneButton(type, row); };
    return page;
}

// Treats a TaskSaved message as a request to mark the selected task done. OneTimeTask selects the
// first grid and any other code the second; all other messages go to the base class.
int TViewEdycjaPracownik::Perform(int message, int code, void* pointer)
{
    if (message == WindowMessage::TaskSaved) {
        ZadanieDone(code == WindowMessage::OneTimeTask ? 1 : 2);
        return 0;
    }
    return FormBase::Perform(message, code, pointer);
}

void TViewEdycjaPracownik::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Loading happens once. Filling the form again on a later show would overwrite what the user
    // typed and rebuild Zadania from the employee, losing unsaved task changes.
    if (!m_shown) {
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

void TViewEdycjaPracownik::FormShow()
{
    // Gives the pickers a starting date first, since showDate sets none for an employee without
    // that date.
    for (QDateEdit* picker : {DT_DataDoPracy, DT_DataDoStanowiska, DT_DataUr})
        picker->setDate(QDate::currentDate());
    TZadaniaSession codes(currentFirmId());
    if (codes.Opened) {
        // The list comes back as an owned pointer and may be null, in which case Kody keeps what
        // it had.
        std::unique_ptr<QStringList> list(codes.GetKodList());
        if (list)
            Kody = *list;
        Kody.sort();
    }
    ENazwisko->setText(Pracownik->Nazwisko);
    EImie->setText(Pracownik->Imie);
    CPlec->setCurrentIndex(Pracownik->Plec);
    CWoj->setCurrentIndex(Pracownik->Woj);
    EMiejsceZ->setText(Pracownik->MiejsceZam);
    EKod->setText(Pracownik->KodPoczt);
    EUlica->setText(Pracownik->Ulica);
    ENr->setText(Pracownik->Dom);
    EM->setText(Pracownik->Lokal);
    EMiejsceUr->setText(Pracownik->MiejsceUr);
    showDate(DT_DataDoPracy, CBBrakDoPracy, Pracownik->DataZatr);
    showDate(DT_DataDoStanowiska, CBBrakDoStanowiska, Pracownik->DataStan);
    showDate(DT_DataUr, CBBrakUr, Pracownik->DataUr);
    if (Pracownik->Id_profil > 0)
        EProfil->setText(ProfileName(Pracownik->Id_profil));
    // The form edits copies, so cancelling leaves the employee's own tasks as they were. Each copy
    // sits in its own unique_ptr, which keeps its address fixed while the vector grows; the grids
    // hold raw pointers to them.
    Zadania.clear();
    for (int i = 0; i < Pracownik->Count; ++i)
        Zadania.push_back(std::make_unique<TZadanie>(*Pracownik->Zadanie(i)));
    LoadZadaniaJednorazowe();
    LoadZadaniaOkresowe();
    setModalResult(mrNone);
    setWindowTitle(Mode == 0 ? "Dodaj pracownika ..." : "Edycja pracownika ...");
}

// Searches the loaded profiles by id. Without parameters or a profile set, or when no entry
// matches, the result is an empty string; empty slots are skipped.
QString TViewEdycjaPracownik::ProfileName(int idProfil) const
{
    const TSetOfZagrProf* set = Params ? Params->ZagrProf : nullptr;
    for (int i = 0; set && i < set->ProfCount; ++i) {
        const TNazwaOpis* profile = set->ProfNames[std::size_t(i)].get();
        if (profile && profile->Id == idProfil)
            return profile->Nazwa;
    }
    return QString();
}

// Both names are checked before anything is written, so a refused save leaves the fields of the
// employee untouched and the form open.
void TViewEdycjaPracownik::BZapiszClick()
{
    if (EImie->text().isEmpty()) {
        informationBox("Należy wypełnić imię pracownika", "Informacja", this);
        return;
    }
    if (ENazwisko->text().isEmpty()) {
        informationBox("Należy wypełnić nazwisko pracownika", "Informacja", this);
        return;
    }
    Pracownik->Nazwisko = ENazwisko->text();
    Pracownik->Imie = EImie->text();
    Pracownik->MiejsceZam = EMiejsceZ->text();
    Pracownik->KodPoczt = EKod->text();
    Pracownik->Ulica = EUlica->text();
    Pracownik->Dom = ENr->text();
    Pracownik->Lokal = EM->text();
    Pracownik->MiejsceUr = EMiejsceUr->text();
    Pracownik->CutTexts();
    // An empty selection has index -1, which is stored as 0, the first entry.
    Pracownik->Plec = std::max(0, CPlec->currentIndex());
    Pracownik->Woj = std::max(0, CWoj->currentIndex());
    Pracownik->DataZatr = takeDate(DT_DataDoPracy, CBBrakDoPracy);
    Pracownik->DataStan = takeDate(DT_DataDoStanowiska, CBBrakDoStanowiska);
    Pracownik->DataUr = takeDate(DT_DataUr, CBBrakUr);
    // Refills the employee's tasks from the form's list. Tasks marked tsDeleted go along too, so
    // that whoever stores the employee can still see what to remove.
    Pracownik->Count = 0;
    for (const auto& task : Zadania)
        Pracownik->AddZadanie(task.get());
    setModalResult(mrOk);
}

void TViewEdycjaPracownik::BAnulujClick()
{
    setModalResult(mrCancel);
}

void TViewEdycjaPracownik::BWyborClick()
{
    if (!Params || !Params->ZagrProf)
        return;
    // The picker hands its choice back through Params->Id_profil, so the previous value is
    // remembered to be restored on either outcome.
    const int kept = Params->Id_profil;
    TViewListaProfili picker(this, Params);
    if (picker.ShowModal() == mrOk) {
        Pracownik->Id_profil = Params->Id_profil;
        EProfil->setText(ProfileName(Pracownik->Id_profil));
    }
    // The parameters tell the employee list its mode; the choice belongs to the employee.
    Params->Id_profil = kept;
}

void TViewEdycjaPracownik::LoadZadaniaJednorazowe()
{
    LoadZadania(1);
}

void TViewEdycjaPracownik::LoadZadaniaOkresowe()
{
    LoadZadania(2);
}

// Rebuilds one grid from Zadania, showing tasks of the given type that are not deleted. It has to
// run after each change to the list or to a task's date, name or status, because the cells hold
// copies of those texts.
void TViewEdycjaPracownik::LoadZadania(int type)
{
    TDrawGridPro* tasks = grid(type);
    std::vector<TZadanie*> shown;
    for (const auto& task : Zadania) {
        if (task->TypZadania == type && task->Stan != tsDeleted)
            shown.push_back(task.get());
    }
    const int index = type - 1;
    // One row for the titles plus one per task, so three tasks need four rows. An empty list still
    // keeps one blank row under the titles.
    tasks->FSetRowCount(shown.empty() ? 2 : int(shown.size()) + 1);
    const QStringList titles{"", "Data zadania", "Kod", "Nazwa"};
    for (int col = 0; col < 4; ++col)
        tasks->FGetCellEx(col, 0)->FSetText(titles[col]);
    for (QPushButton* button : {BUsun[index], BZmien[index], BWykonane[index]})
        button->setEnabled(!shown.empty());
    if (shown.empty()) {
        for (int col = 0; col < 4; ++col) {
            TDrawGridPro::TCellEx* cell = tasks->FGetCellEx(col, 1);
            cell->FSetText(QString());
            cell->FSetColor(colours::window);
            // Clearing the pointer matters: CurrentTask reads it, and a leftover would let the
            // buttons act on a task no longer shown.
            cell->Data = nullptr;
        }
        return;
    }
    int row = 1;
    for (TZadanie* task : shown) {
        tasks->FGetCellEx(0, row)->FSetColor(statusColour(task->Status));
        TDrawGridPro::TCellEx* date = tasks->FGetCellEx(1, row);
        date->FSetText(shortDateText(dateFromValue(task->Data)));
        date->FSetValue(task->Data);
        // The date cell carries the task itself, as the rows are sorted below and a row number
        // says nothing about the position in Zadania.
        date->Data = task;
        tasks->FGetCellEx(2, row)->FSetText(task->Kod);
        tasks->FGetCellEx(3, row)->FSetText(task->Nazwa);
        ++row;
    }
    tasks->SortCol(1, cstDoubleDownPro, 0);
    tasks->setRow(1);
    // The loop above switched all three buttons on; this turns the done button off again if the
    // first task after sorting is already done.
    UpdateDoneButton(type, 1);
}

// Only a task with status 0 can be marked done; a blank row has no task and disables the button as
// well.
void TViewEdycjaPracownik::UpdateDoneButton(int type, int row)
{
    const auto* task = static_cast<const TZadanie*>(grid(type)->FGetCellEx(1, row)->Data);
    BWykonane[type - 1]->setEnabled(task && task->Status == 0);
}

// Gives the task on the selected row, or null on the title row and on the blank row of an empty
// grid, so callers must check it. The pointer stays owned by Zadania.
TZadanie* TViewEdycjaPracownik::CurrentTask(int type)
{
    TDrawGridPro* tasks = grid(type);
    if (tasks->row() < 1)
        return nullptr;
    return static_cast<TZadanie*>(tasks->FGetCellEx(1, tasks->row())->Data);
}

// The editor works on the task passed in, not on a copy. One-time tasks have no period, so that
// part is hidden.
int TViewEdycjaPracownik::OpenTaskEditor(TZadanie* task, const QString& caption)
{
    TViewZadanie editor(this, &Kody, task);
    editor.setWindowTitle(caption);
    if (task->TypZadania == 1)
        editor.HidePeriod();
    return editor.ShowModal();
}

void TViewEdycjaPracownik::DodajZadanie(int type)
{
    auto task = std::make_unique<TZadanie>();
    // Temporary ids count downwards, so tasks added in this form differ from one another before
    // they are stored.
    task->Id_zad = NextTempId--;
    task->TypZadania = type;
    task->Stan = tsNew;
    TViewZadanie editor(this, &Kody, task.get());
    editor.setWindowTitle(type == 1 ? "Dodawanie zadania jednorazowego" : "Dodawanie zadania okresowego");
    editor.BOdznacz->setEnabled(false);
    if (type == 1)
        editor.HidePeriod();
    // The task joins the list only on OK; otherwise its unique_ptr frees it here and the grid
    // needs no reload.
    if (editor.ShowModal() != mrOk)
        return;
    Zadania.push_back(std::move(task));
    LoadZadania(type);
}

void TViewEdycjaPracownik::ZmienZadanie(int type)
{
    TZadanie* task = CurrentTask(type);
    if (!task)
        return;
    MarkTaskChanged(*task);
    if (OpenTaskEditor(task, type == 1 ? "Edycja zadania jednorazowego" : "Edycja zadania okresowego") == mrOk)
        LoadZadania(type);
}

void TViewEdycjaPracownik::UsunZadanie(int type)
{
    TZadanie* task = CurrentTask(type);
    if (!task)
        return;
    // The task is only marked, not erased: LoadZadania hides it, and saving still passes the mark
    // on.
    task->Stan = tsDeleted;
    LoadZadania(type);
}

// Closes the selected task and, for a periodic one, adds its successor. A task due on 10 May gets
// status 1 when done that day and status 2 on 12 May.
void TViewEdycjaPracownik::ZadanieDone(int type)
{
    TZadanie* task = CurrentTask(type);
    if (!task)
        return;
    MarkTaskChanged(*task);
    task->Status = DoneStatus(task->Data, currentDateValue());
    if (type == 2) {
        // The successor starts as a full copy, so the id, state and status just set on the
        // finished task have to be replaced.
        auto next = std::make_unique<TZadanie>(*task);
        next->Id_zad = NextTempId--;
        next->Stan = tsNew;
        next->Status = 0;
        // Counted from the due date, not from today: a task with period 2 due on 31 January 2009
        // is followed by one on 28 February, even if it was done in March.
        next->Data = NextTaskDate(task->Data, task->Okres);
        Zadania.push_back(std::move(next));
    }
    LoadZadania(type);
}
