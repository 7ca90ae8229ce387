/*
 * Shows the caller's employees in a one-column grid and hands back the picked row in ChosenId and
 * ChosenName. The constructor keeps only a pointer to the list, so the list must live until the
 * first showing, when its rows are copied into cells. From then on the pick is read from the cell,
 * not the list.
 */
#include "registers/ListaPracownikow.h"

#include "components/DrawGridPro.h"
#include "platform/gui/Controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TViewListaPracownikow::TViewListaPracownikow(QWidget* owner, const EmployeeList* employees)
    : FormBase(owner), Pracownicy(employees)
{
    setObjectName("ViewListaPracownikow");
    buildUi();
    setWindowFlag(Qt::Tool);
    resize(423, 283);
    placeOnMainWindow();
}

void TViewListaPracownikow::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    ListaPrac = new TDrawGridPro(this);
    ListaPrac->setObjectName("ListaPrac");
    ListaPrac->SetCount(1, 2);
    ListaPrac->FSetFixedRows(1);
    ListaPrac->FSetFixedCols(0);
    ListaPrac->setOptions(ListaPrac->options() | goRowSelect);
    ListaPrac->Loaded();
    ListaPrac->setColWidth(0, 400);
    ListaPrac->OnDblClick = guarded([this](QObject*) { BWybierzClick(); });
    layout->addWidget(ListaPrac, 1);
    BWybierz = namedButton(this, "BWybierz", "Wybierz");
    QFont bold = BWybierz->font();
    bold.setBold(true);
    BWybierz->setFont(bold);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BWybierz, BAnuluj}));
    connectCommand(BWybierz, &TViewListaPracownikow::BWybierzClick);
    connectCommand(BAnuluj, &QPushButton::clicked, [this] { setModalResult(mrCancel); });
    setDefaultButton(BWybierz);
    setCancelButton(BAnuluj);
}

void TViewListaPracownikow::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Filling happens on the first showing only; later show events leave the rows and the
    // selection alone.
    if (!m_shown)
        runCommand([this] { FormShow(); });
    m_shown = true;
}

void TViewListaPracownikow::FormShow()
{
    const int count = Pracownicy ? int(Pracownicy->size()) : 0;
    // One row for the title and at least one below it: 5 employees give 6 rows, an empty or null
    // list still gives 2.
    ListaPrac->FSetRowCount(1 + std::max(1, count));
    for (int i = 0; i < count; ++i) {
        TDrawGridPro::TCellEx* cell = ListaPrac->FGetCellEx(0, i + 1);
        cell->Text = Pracownicy->at(i).first;
        cell->Tag = Pracownicy->at(i).second;
    }
    ListaPrac->FGetCellEx(0, 0)->Text = QStringLiteral("Pracownicy");
    ListaPrac->invalidateGrid();
}

void TViewListaPracownikow::BWybierzClick()
{
    const TDrawGridPro::TCellEx* cell = ListaPrac->FGetCellEx(0, ListaPrac->row());
    // The title row is no choice: the dialog stays open, with no result set.
    if (ListaPrac->row() < ListaPrac->FixedRows() || !cell)
        return;
    ChosenId = int(cell->Tag);
    ChosenName = cell->Text;
    setModalResult(mrOk);
}
