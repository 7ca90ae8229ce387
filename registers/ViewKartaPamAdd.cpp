/*
 * Shows the six texts of one measurement for editing and writes them back to the same record. The
 * first showEvent copies the record into the fields; typing then stays in the fields until
 * BSaveClick calls StoreMeasurement, which fills the record and messages the owner window. Closing
 * by BClose skips that step, so the record keeps its earlier texts.
 */
#include "registers/ViewKartaPamAdd.h"

#include "data/Rejestr.h"
#include "registers/RegisterRecords.h"
#include "registers/RegisterWidgets.h"
#include "registers/ViewRejestrAdd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The width of every text column of the measurement table.
constexpr int TextWidth = 128;

} // namespace

// The measurement must be non-null and must outlive the window: showEvent and StoreMeasurement
// dereference the pointer directly.
TView_KartaPamAdd::TView_KartaPamAdd(QWidget* owner, TPomiar* measurement)
    : FormBase(owner, FormKind::MdiChild), m_measurement(measurement)
{
    setObjectName(QStringLiteral("View_KartaPamAdd"));
    buildUi();
    setWindowTitle(QStringLiteral("Edycja pomiaru..."));
    resize(411, 390);
    placeOnMainWindow(0);
}

void TView_KartaPamAdd::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    // Each row ties a member pointer to its object name and label, so the loop can create the edit
    // and store it through row.edit. The order of the rows is the order on the screen.
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* label;
    } rows[] = {{&E_Data, "E_Data", "Data pomiaru"},
                {&E_Miejsce, "E_Miejsce", "Miejsce pomiaru"},
                {&E_Wykonal, "E_Wykonal", "Kto wykonał pomiar"},
                {&E_Metoda, "E_Metoda", "Metoda pomiaru (PN) lub oceny"},
                {&E_Wynik, "E_Wynik", "Wynik pomiaru"}};
    for (const auto& row : rows) {
        layout->addWidget(new QLabel(QString::fromUtf8(row.label), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(row.name));
        edit->setMaxLength(TextWidth);
        layout->addWidget(edit);
        *row.edit = edit;
    }
    auto* interpretation = new QLabel(
        QStringLiteral("Interpretacja wyniku (charakterystyka ew. przekroczeń normatywu higienicznego)"), this);
    interpretation->setWordWrap(true);
    layout->addWidget(interpretation);
    M_Inter = new QPlainTextEdit(this);
    M_Inter->setObjectName(QStringLiteral("M_Inter"));
    M_Inter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LimitMemo(M_Inter, TextWidth);
    layout->addWidget(M_Inter, 1);
    BClose = namedButton(this, "BClose", QStringLiteral("Zamknij"));
    BSave = namedButton(this, "BSave", QStringLiteral("Zapisz"));
    layout->addLayout(buttonRow({BClose, BSave}, {createSuggestionButton(this)}));
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    connectCommand(BSave, &TView_KartaPamAdd::BSaveClick);
    setCancelButton(BClose);
}

// Loads the texts on the first show only; a later show returns early and so does not overwrite
// what the user has typed.
void TView_KartaPamAdd::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    const HourglassCursor hourglass;
    const TPomiar& m = *m_measurement;
    E_Data->setText(m.Data_Pom);
    E_Miejsce->setText(m.Miejsce);
    E_Wykonal->setText(m.Kto_wykonal);
    E_Metoda->setText(m.Metoda_Pom_PN);
    E_Wynik->setText(m.Wynik_Pom);
    M_Inter->setPlainText(m.Inter_wyniku);
}

// The message goes out after all six texts are stored, because the owner re-reads the record when
// it arrives; hence no pointer is sent.
void TView_KartaPamAdd::StoreMeasurement()
{
    TPomiar& m = *m_measurement;
    m.Data_Pom = E_Data->text();
    m.Miejsce = E_Miejsce->text();
    m.Kto_wykonal = E_Wykonal->text();
    m.Metoda_Pom_PN = E_Metoda->text();
    m.Wynik_Pom = E_Wynik->text();
    m.Inter_wyniku = M_Inter->toPlainText();
    sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterMeasurementChanged, nullptr);
}

// Stores before closing.
void TView_KartaPamAdd::BSaveClick()
{
    const HourglassCursor hourglass;
    StoreMeasurement();
    close();
}
