/*
 * Lists the profiles of Params->ZagrProf in a one-column grid and lets the user pick one. FormShow
 * fills the grid on the first show, keeping each profile's id in its cell's Tag; BWybierzClick
 * reads that Tag back, writes it to Params and ends the dialog. Params is kept as a plain pointer,
 * so it must outlive the window.
 */
#include "workplaces/ListaProfili.h"

#include "components/DrawGridPro.h"
#include "platform/gui/Controls.h"
#include "registers/RaportUniversal.h"
#include "reports/ReportRecords.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TViewListaProfili::TViewListaProfili(QWidget* owner, TOcenaParams* params) : FormBase(owner), Params(params)
{
    setObjectName("ViewListaProfili");
    buildUi();
    setWindowTitle("Lista profili");
    setWindowFlag(Qt::Tool);
    setMinimumSize(400, 250);
    resize(420, 300);
}

void TViewListaProfili::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    Lista = new TDrawGridPro(this);
    Lista->setObjectName("Lista");
    Lista->SetCount(1, 2);
    Lista->FSetFixedRows(1);
    Lista->FSetFixedCols(0);
    Lista->FSetFixedColor(colours::moneyGreen);
    Lista->FSetSelectedColor(colours::skyBlue);
    Lista->setOptions(Lista->options() | goRowSelect);
    Lista->Loaded();
    Lista->setColWidth(0, 400);
    // A double click takes the same path as "Wybierz", so a row without a usable id ends in a
    // cancel.
    Lista->OnDblClick = [this](QObject*) { runCommand([this] { BWybierzClick(); }); };
    layout->addWidget(Lista, 1);
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    BUserSugest = createSuggestionButton(this);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    BWybierz = namedButton(this, "BWybierz", "Wybierz");
    QFont bold = BWybierz->font();
    bold.setBold(true);
    BWybierz->setFont(bold);
    layout->addLayout(buttonRow({BDrukuj, BUserSugest}, {BAnuluj, BWybierz}));
    connectCommand(BWybierz, &TViewListaProfili::BWybierzClick);
    connectCommand(BAnuluj, &TViewListaProfili::BAnulujClick);
    connectCommand(BDrukuj, &TViewListaProfili::BDrukujClick);
    setDefaultButton(BWybierz);
    setCancelButton(BAnuluj);
}

void TViewListaProfili::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A window can be shown more than once; the flag keeps the list from being filled again.
    if (!m_shown) {
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

void TViewListaProfili::FormShow()
{
    const TSetOfZagrProf* set = Params ? Params->ZagrProf : nullptr;
    const int count = set ? set->ProfCount : 0;
    // Row 0 is the header: 3 profiles give 4 rows. With no profiles one row is still kept below
    // the header.
    Lista->FSetRowCount(count > 0 ? count + 1 : 2);
    Lista->FGetCellEx(0, 0)->FSetText("Nazwa profilu");
    for (int index = 0; index < count; ++index) {
        const TNazwaOpis* profile = set->ProfNames[std::size_t(index)].get();
        TDrawGridPro::TCellEx* cell = Lista->FGetCellEx(0, index + 1);
        cell->FSetText(profile ? profile->Nazwa : QString());
        // The id -1 marks an entry without a profile, which BWybierzClick refuses because it
        // accepts only ids above 0.
        cell->Tag = profile ? profile->Id : -1;
    }
}

void TViewListaProfili::BWybierzClick()
{
    const TDrawGridPro::TCellEx* cell = Lista->FGetCellEx(0, Lista->row());
    // Anything but a profile row closes the dialog as cancelled and leaves Id_profil unchanged.
    if (Params && Lista->row() >= 1 && cell->Tag > 0) {
        Params->Id_profil = int(cell->Tag);
        setModalResult(mrOk);
        return;
    }
    setModalResult(mrCancel);
}

void TViewListaProfili::BAnulujClick()
{
    setModalResult(mrCancel);
}

void TViewListaProfili::BDrukujClick()
{
    PrintGridList(this, Lista, QStringLiteral("Lista profili"));
}
