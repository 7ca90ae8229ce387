/*
 * Edits the names of works: checks a typed name, writes it into a company's table and keeps the
 * grid that lists the works in step. Each grid row carries its work's id in the Tag of column 0,
 * and a lone row with no text and the tag -1 stands for an empty list. The dialog writes nothing
 * to the database; it hands the accepted name back through the caller's string, while WriteWork
 * does the storing.
 */
#include "hazards/EdycjaPZP.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "data/NeutralActivity.h"
#include "data/PzpSession.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WorkNameCheck CheckWorkName(const QString& typed, const QString& initial)
{
    if (typed.isEmpty())
        return WorkNameCheck::Empty;
    // Tested before the comparison with the initial name, so the reserved name is refused even
    // when it was not changed.
    if (typed == NeutralWorkName)
        return WorkNameCheck::Reserved;
    // "malowanie " typed over "Malowanie" counts as unchanged. Asking the owner then could find
    // the work's own entry and refuse it.
    if (typed.trimmed().toUpper() != initial.trimmed().toUpper())
        return WorkNameCheck::AskOwner;
    return WorkNameCheck::Accept;
}

bool GridHoldsName(TDrawGridEx* grid, const QString* name)
{
    if (!name)
        return false;
    const QString wanted = name->trimmed().toUpper();
    // Starting at FixedRows keeps the title row out of the comparison.
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (grid->FGetCell(0, row)->Text.trimmed().toUpper() == wanted)
            return true;
    return false;
}

TDrawGridEx* makeWorksGrid(QWidget* parent, const char* name, const QString& title)
{
    TDrawGridEx* grid = makeGrid(parent, name, {.rowHeight = 16, .selectedColor = colours::skyBlue});
    grid->FGetCell(0, 0)->FSetText(title);
    grid->FGetCell(0, 1)->Tag = -1;
    return grid;
}

int LoadWorksGrid(TDrawGridEx* grid, int firm, const QString& title)
{
    TPzpSession works(firm, true);
    if (!works.Opened)
        return -1;
    grid->Hold();
    const int n = works.Table->RecordCount();
    // One row is for the title. An empty table still gets a data row, hence 2, which is blanked
    // and tagged -1 below.
    grid->FSetRowCount(n > 0 ? n + 1 : 2);
    grid->FGetCell(0, 0)->FSetText(title);
    if (n <= 0) {
        grid->FGetCell(0, 1)->FSetText(QString());
        grid->FGetCell(0, 1)->Tag = -1;
    }
    int row = 1;
    // The bound on row keeps the loop inside the rows made above, should the table yield more than
    // RecordCount announced.
    for (works.Table->First(); !works.Table->Eof() && row <= n; works.Table->Next(), ++row) {
        TCell* cell = grid->FGetCell(0, row);
        cell->Tag = works.Table->FieldByName("Id_pzp")->AsInteger();
        QString text;
        // A name that cannot be read shows as "?", so one bad row does not stop the whole list
        // from loading.
        try {
            text = works.Table->FieldByName("Opis")->AsString();
        } catch (const std::exception&) {
            text = "?";
        }
        cell->FSetText(text);
    }
    grid->SortCol(0, -2, -1);
    grid->Set();
    return n;
}

// The operation and the id must agree: Append needs -1, Rename and Delete a real id, and any other
// pairing changes nothing and answers false. hasRows is set only once the table is open, so the
// early returns leave the caller's value as it was.
bool WriteWork(int firm, WorkWrite operation, int& id, const QString& name, bool& hasRows)
{
    HourglassCursor hourglass;
    if (firm < 0)
        return false;
    TPzpSession works(firm);
    if (!works.Opened)
        return false;
    TTable* table = works.Table;
    bool done = false;
    if (operation == WorkWrite::Append && id == -1) {
        table->Append();
        table->FieldByName("Opis")->SetAsString(name);
        table->Post();
        // The new row's id is taken after Post and goes back to the caller, who needs it to tag
        // the grid row.
        id = table->FieldByName("Id_pzp")->AsInteger();
        done = true;
    } else if (operation == WorkWrite::Rename && id != -1 && table->Locate("Id_pzp", id)) {
        table->Edit();
        table->FieldByName("Opis")->SetAsString(name);
        table->Post();
        done = true;
    } else if (operation == WorkWrite::Delete && id != -1) {
        works.DeletePzp(id);
        done = true;
    }
    hasRows = table->RecordCount() > 0;
    return done;
}

void PutWorkRow(TDrawGridEx* grid, int id, const QString& name)
{
    int row = 1;
    // The first data row is reused only when it is the sole one, has the tag -1 and no text;
    // otherwise a row is added at the end.
    if (!(grid->RowCount() == 2 && grid->FGetCell(0, 1)->Tag == -1 && grid->FGetCell(0, 1)->Text.isEmpty())) {
        grid->AddRow();
        row = grid->RowCount() - 1;
    }
    grid->FGetCell(0, row)->FSetText(name);
    grid->FGetCell(0, row)->Tag = id;
    grid->SortCol(0, -2, -1);
    // Sorting may have moved the row, so it is looked up again by its id instead of the index used
    // above.
    const int found = grid->FindTag(0, id);
    if (found >= 1)
        grid->setRow(found);
}

void RemoveWorkRow(TDrawGridEx* grid, int row)
{
    // The count includes the title row, so 2 means a single data row, which is blanked because the
    // grid keeps one.
    if (grid->RowCount() <= 2) {
        grid->FGetCell(0, 1)->FSetText(QString());
        grid->FGetCell(0, 1)->Tag = -1;
    } else {
        grid->DelRow(row);
    }
}

// name serves as input and output: its text is copied into m_initial, and BOkClick writes through
// the pointer, so the string must outlive the dialog. With null the field starts empty and nothing
// is handed back.
TViewEdycjaPZP::TViewEdycjaPZP(QWidget* owner, QString* name, int mode)
    : FormBase(owner), Nazwa(name), Mode(mode), m_initial(name ? *name : QString())
{
    setObjectName("ViewEdycjaPZP");
    setWindowTitle("Praca lub zadanie pracownika");
    buildUi();
    setWindowFlag(Qt::Tool);
    ENazwa->setText(m_initial);
    setModalResult(mrNone);
    if (mode == 0)
        setWindowTitle("Dodawanie nowych prac i zadań pracowników");
    else if (mode == 2)
        setWindowTitle("Zmiana nazwy prac i zadań pracowników");
    else
        setWindowTitle("Tylko podgląd - " + windowTitle());
    resize(420, 110);
    placeOnMainWindow(0);
}

void TViewEdycjaPZP::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    ENazwa = new QLineEdit(this);
    ENazwa->setObjectName("ENazwa");
    layout->addWidget(new QLabel("Nazwa:", this));
    layout->addWidget(ENazwa);
    BUserSugest = createSuggestionButton(this);
    BOk = namedButton(this, "BOk", "OK");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({BUserSugest}, {BOk, BAnuluj}));
    connectCommand(BOk, &TViewEdycjaPZP::BOkClick);
    connectCommand(BAnuluj, &QPushButton::clicked, [this] { setModalResult(mrCancel); });
    setDefaultButton(BOk);
    setCancelButton(BAnuluj);
}

void TViewEdycjaPZP::BOkClick()
{
    const QString typed = ENazwa->text();
    switch (CheckWorkName(typed, m_initial)) {
    case WorkNameCheck::Empty:
        informationBox("Nazwa PZP musi być wypełniona. \nNależy wpisać nazwę.", "Informacja", this);
        return;
    case WorkNameCheck::Reserved:
        informationBox("Wprowadzona nazwa jest już w użyciu. \nNależy wpisać inną nazwę.", "Informacja", this);
        return;
    case WorkNameCheck::AskOwner: {
        QString proposed = typed;
        // An answer above 0 means the name is taken, and the dialog stays open. The owner gets a
        // local copy, so the typed text stays as it is; without an owner the name is accepted
        // unasked.
        if (Owner() && sendMessage(Owner(), WindowMessage::NameCheck, &proposed) > 0) {
            informationBox(
                "Taka nazwa PZP istnieje już w kontekście przedsiębiorstwa. \nNależy zaproponować inną nazwę.",
                "Informacja", this);
            return;
        }
        break;
    }
    case WorkNameCheck::Accept: break;
    }
    if (Nazwa)
        *Nazwa = typed;
    // Set last, so the caller's string already holds the name when the result is seen.
    setModalResult(mrOk);
}
