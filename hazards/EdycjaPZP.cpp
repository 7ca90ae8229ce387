#include "hazards/EdycjaPZP.h"

#include "components/DrawGridEx.h"
#include "hazards/NeutralActivity.h"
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
    if (typed == NeutralWorkName)
        return WorkNameCheck::Reserved;
    if (typed.trimmed().toUpper() != initial.trimmed().toUpper())
        return WorkNameCheck::AskOwner;
    return WorkNameCheck::Accept;
}

bool GridHoldsName(TDrawGridEx* grid, const QString* name)
{
    if (!name)
        return false;
    const QString wanted = name->trimmed().toUpper();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (grid->FGetCell(0, row)->Text.trimmed().toUpper() == wanted)
            return true;
    return false;
}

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
    auto* buttons = new QHBoxLayout;
    BUserSugest = createSuggestionButton(this);
    BOk = new QPushButton("OK", this);
    BOk->setObjectName("BOk");
    BAnuluj = new QPushButton("Anuluj", this);
    BAnuluj->setObjectName("BAnuluj");
    buttons->addWidget(BUserSugest);
    buttons->addStretch();
    buttons->addWidget(BOk);
    buttons->addWidget(BAnuluj);
    layout->addLayout(buttons);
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
        if (Owner() && sendMessage(Owner(), WM_USER + 7, 0, &proposed) > 0) {
            informationBox("Taka nazwa PZP istnieje już w kontekście przedsiębiorstwa. \nNależy zaproponować inną nazwę.",
                           "Informacja", this);
            return;
        }
        break;
    }
    case WorkNameCheck::Accept: break;
    }
    if (Nazwa)
        *Nazwa = typed;
    setModalResult(mrOk);
}
