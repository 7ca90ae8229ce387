/*
 * Shows a fixed glossary of the PN-N-18002 probability and severity terms in a two-column grid
 * that can be printed. The constructor builds the window and its empty grid, and the first show
 * event fills the grid from the constant table. The texts are compiled in, so nothing is loaded or
 * saved and closing needs no question.
 */
#include "hazards/ViewLongOpis.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "components/QRGridEx.h"
#include "hazards/CatalogueCommands.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "registers/RaportUniversal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both pointers refer to string literals, which live as long as the program, so nothing here is
// owned or freed.
struct Term {
    const char* term;
    const char* description;
};

// The order here is the order of the rows on screen and in print. FillGrid sets a fixed row count,
// so adding or removing an entry means changing that number too.
const Term terms[] = {
    {"Mało prawdopodobne", "Następstwa nie powinny wystąpić podczas całego okresu aktywności zawodowej pracownika."},
    {"Prawdopodobne",
     "Następstwa mogą wystąpić nie więcej niż kilka razy podczas okresu aktywności zawodowej pracownika."},
    {"Wysoce prawdopodobne", "Następstwa mogą wystąpić wiele razy podczas okresu aktywności zawodowej pracownika."},
    {"Mała ciężkość następstw",
     "Urazy i choroby, które nie powodują długotrwałych dolegliwości i absencji w pracy. Są to czasowe pogorszenia "
     "stanu zdrowia, takie jak niewielkie stłuczenia i zranienia, podrażnienia oczu, objawy zatrucia, bóle głowy itp."},
    {"Średnia ciężkość następstw",
     "Urazy i choroby, które powodują niewielkie, ale długotrwałe lub nawracające okresowo dolegliwości i są związane "
     "z krótkimi okresami absencji. Są to np. zranienia, proste złamania, oparzenia II stopnia na niewielkiej "
     "powierzchni ciała, dermatozy alergiczne, nieskomplikowane choroby związane z przeciążeniem układu "
     "mięśniowo-szkieletowego itp."},
    {"Duża ciężkość następstw",
     "Urazy i choroby, które powodują ciężkie i stałe dolegliwości lub śmierć. Są to np. oparzenia III stopnia, "
     "oparzenia II stopnia dużej powierzchni ciała, amputacje, skomplikowane złamania z następową dysfunkcją, "
     "choroby nowotworowe, toksyczne uszkodzenia narządów wewnętrznych i układu nerwowego, zespół wibracyjny, "
     "zawodowe uszkodzenie słuchu, astma, zaćma itp."},
};

} // namespace

TView_Long_Opis::TView_Long_Opis(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("View_Long_Opis");
    buildUi();
    setWindowTitle("Opis wartości parametrów metody PN-N-18002");
    useToolWindowBorder();
    resize(580, 350);
    placeOnMainWindow();
}

void TView_Long_Opis::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    DrawOpis = listGrid(this, "DrawOpis", 2);
    DrawOpis->FSetWordWrap(true);
    DrawOpis->FSetWrapLine(8);
    TFont header{QFont("Arial"), colours::navy};
    header.Font.setBold(true);
    DrawOpis->FSetFixedFont(header);
    DrawOpis->setFont(QFont("Arial"));
    DrawOpis->Loaded();
    DrawOpis->setColWidth(0, 107);
    DrawOpis->setColWidth(1, 436);
    layout->addWidget(DrawOpis, 1);

    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    BClose = namedButton(this, "BClose", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BDrukuj, BClose}));
    // The title is read at the click, so the printout carries whatever the window is called at
    // that moment.
    connectCommand(BDrukuj, &QPushButton::clicked, [this] { PrintGridList(this, DrawOpis, windowTitle()); });
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    // Zamknij serves as both default and cancel button, so neither key starts a printout.
    setDefaultButton(BClose);
    setCancelButton(BClose);
}

void TView_Long_Opis::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Qt may send several show events in a window's life, for instance after hiding and showing it
    // again; the flag limits the filling to the first.
    if (!m_filled)
        runCommand([this] {
            HourglassCursor hourglass;
            FillGrid();
        });
    m_filled = true;
}

void TView_Long_Opis::FillGrid()
{
    DrawOpis->Hold();
    // One title row and six terms: 1 + 6 = 7. The loop below writes rows 1 to 6 and does not add
    // rows itself.
    DrawOpis->FSetRowCount(7);
    DrawOpis->FGetCell(0, 0)->Text = "Pojęcie";
    DrawOpis->FGetCell(1, 0)->Text = "Opis";
    int row = 1;
    for (const Term& t : terms) {
        TCell* term = DrawOpis->FGetCell(0, row);
        // The literals are plain bytes with Polish letters, so they are decoded explicitly as
        // UTF-8.
        term->Text = QString::fromUtf8(t.term);
        term->Font.setBold(true);
        DrawOpis->FGetCell(1, row)->Text = QString::fromUtf8(t.description);
        ++row;
    }
    // Closes the Hold above; the cells are written between the two calls.
    DrawOpis->Set();
}
