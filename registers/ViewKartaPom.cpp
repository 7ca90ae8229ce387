/*
 * Edits one measurement card: its factor, its kind and a grid of its measurements. The first show
 * fills the two fields and calls ShowCard, which lists the measurements and keeps each record's
 * pointer in column 0. A double click or BEdit opens the measurement window on that pointer; its
 * message comes back through Perform and MeasurementChanged, and ShowCard draws the grid again.
 * The factor and kind reach the card only in StoreCard, called to save or to print.
 */
#include "registers/ViewKartaPom.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "platform/gui/WindowOpening.h"
#include "registers/RaportRejestr.h"
#include "registers/RegisterWidgets.h"
#include "registers/ViewKartaPamAdd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TView_KartaPom::TView_KartaPom(QWidget* owner, TRejestr* entry) : TView_KartaPom(owner, entry, nullptr)
{
}

TView_KartaPom::TView_KartaPom(QWidget* owner, TKarta* card) : TView_KartaPom(owner, nullptr, card)
{
}

// Both public constructors end here, each leaving one pointer null. A null entry means an existing
// card is being edited, and ShowCard then leaves the workplace out of the heading.
TView_KartaPom::TView_KartaPom(QWidget* owner, TRejestr* entry, TKarta* card)
    : FormBase(owner, FormKind::MdiChild), m_card(card), m_entry(entry)
{
    setObjectName(QStringLiteral("View_KartaPom"));
    buildUi();
    resize(600, 338);
    placeOnMainWindow(0);
}

// Drops the records held by the grid rows while the grid still exists: m_card is destroyed right
// after this body, but the child widgets only later, in the base destructor.
TView_KartaPom::~TView_KartaPom()
{
    forgetRowRecords(DrawKarta);
}

void TView_KartaPom::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    Label3 = boldLabel(this, QString());
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    layout->addWidget(Label3);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Nazwa czynnika / Kod"), this), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Typ"), this), 0, 1);
    E_Kod = new QLineEdit(this);
    E_Kod->setObjectName(QStringLiteral("E_Kod"));
    E_Kod->setMaxLength(128);
    CB_Typ = new QComboBox(this);
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    CB_Typ->setEditable(false);
    CB_Typ->addItems({"Czynniki chemiczne", "Pyły", "Czynniki fizyczne", "Czynniki biologiczne", "Czynniki uciążliwe"});
    top->addWidget(E_Kod, 1, 0);
    top->addWidget(CB_Typ, 1, 1);
    top->setColumnStretch(0, 1);
    layout->addLayout(top);
    DrawKarta = makeGrid(this, "DrawKarta", registerLook({90, 89, 87, 79, 98, 111}));
    DrawKarta->OnDblClick = guarded([this](QObject*) { BEditClick(); });
    layout->addWidget(DrawKarta, 1);
    BClose = namedButton(this, "BClose", QStringLiteral("Zamknij"));
    BSave = namedButton(this, "BSave", QStringLiteral("Zapisz"));
    BEdit = namedButton(this, "BEdit", QStringLiteral("Zmień"));
    BPrint = namedButton(this, "BPrint", QStringLiteral("Drukuj kartę pomiarów"));
    BPrint->setEnabled(false);
    layout->addLayout(buttonRow({BClose, BSave, BEdit, BPrint}, {createSuggestionButton(this)}));
    connectCommand(CB_Typ, &QComboBox::activated, &TView_KartaPom::CB_TypSelect);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    connectCommand(BSave, &TView_KartaPom::BSaveClick);
    connectCommand(BEdit, &TView_KartaPom::BEditClick);
    connectCommand(BPrint, &TView_KartaPom::BPrintClick);
    setCancelButton(BClose);
}

void TView_KartaPom::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        runCommand([this] {
            const HourglassCursor hourglass;
            E_Kod->setText(m_card->Kod);
            const int kind = m_card->KartaTyp;
            // Kinds 1 to 5 map to list positions 0 to 4, so kind 3 selects position 2, "Czynniki
            // fizyczne"; a kind outside the range selects nothing. This must come before ShowCard,
            // which reads the current position to set the print button.
            CB_Typ->setCurrentIndex(kind >= 1 && kind <= 5 ? kind - 1 : -1);
            ShowCard();
        });
    }
}

void TView_KartaPom::ShowCard()
{
    setWindowTitle(QStringLiteral("Pomiary czynników..."));
    const QString heading = QStringLiteral("Pomiary czynników szkodliwych i uciążliwych");
    Label3->setText(m_entry ? heading + QStringLiteral(" występujących na stanowisku ") + m_entry->Stanowisko
                            : heading);
    const int count = m_card->Pomiary ? m_card->Pomiary->Count : 0;
    BEdit->setEnabled(count > 0);
    // One header row plus at least one data row: four measurements give 5 rows, none gives 2.
    DrawKarta->FSetRowCount(1 + std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        TPomiar* m = m_card->Pomiary->Get(i);
        const QString texts[] = {m->Data_Pom,      m->Miejsce,   m->Kto_wykonal,
                                 m->Metoda_Pom_PN, m->Wynik_Pom, m->Inter_wyniku};
        for (int col = 0; col < 6; ++col)
            DrawKarta->FGetCell(col, i + 1)->Text = texts[col];
        // BEditClick takes the measurement of the current row from here.
        DrawKarta->FGetCell(0, i + 1)->Data = m;
    }
    const QString headers[] = {"Data", "Miejsce", "Kto wykonał", "Metoda", "Wynik", "Interpretacja"};
    for (int col = 0; col < 6; ++col)
        DrawKarta->FGetCell(col, 0)->Text = headers[col];
    DrawKarta->invalidateGrid();
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so the
    // print button is set here explicitly.
    CB_TypSelect(CB_Typ->currentIndex());
}

void TView_KartaPom::CB_TypSelect(int index)
{
    BPrint->setEnabled(index >= 0 && PrintableCardKind(index + 1));
}

// Copies the fields to the card; position 2 is stored as kind 3, and no selection (-1) as 0. With
// notify off, the owner hears nothing. Otherwise a new card is sent by pointer, as the owner does
// not know it yet, while a changed one needs only the code.
void TView_KartaPom::StoreCard(bool notify)
{
    m_card->Kod = E_Kod->text();
    m_card->KartaTyp = CB_Typ->currentIndex() + 1;
    if (!notify)
        return;
    if (m_card.added())
        sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterCardAdded, m_card.get());
    else
        sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterCardChanged);
}

// Handles the register messages itself and returns 0 for them; other messages go to the base form.
int TView_KartaPom::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::RegisterRecord)
        return FormBase::Perform(message, code, pointer);
    MeasurementChanged(code);
    return 0;
}

void TView_KartaPom::MeasurementChanged(int code)
{
    if (code == WindowMessage::RegisterMeasurementChanged)
        ShowCard();
}

void TView_KartaPom::BEditClick()
{
    const TCell* cell = DrawKarta->FGetCell(0, DrawKarta->row());
    if (auto* measurement = cell ? static_cast<TPomiar*>(cell->Data) : nullptr)
        openWindow(
            this, [&] { return new TView_KartaPamAdd(this, measurement); }, FailureBox::Named);
}

void TView_KartaPom::BSaveClick()
{
    const HourglassCursor hourglass;
    StoreCard(true);
    close();
}

void TView_KartaPom::BPrintClick()
{
    PrintRegisterRecord(this, QStringLiteral("Karta pomiarów"), [this] {
        // Stores the fields first, so that the report shows what is on the screen, without telling
        // the owner.
        StoreCard(false);
        return std::make_unique<TRaportRejestr>(this, m_card.get());
    });
}
