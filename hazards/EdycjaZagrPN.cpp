// The PN-N-18002 tabs of the hazard editor: three variants estimated by severity or against a
// limit value, the two indicators they may use, and the worst variant.
#include "hazards/EdycjaZagr.h"

#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "hazards/EdycjaZagrInput.h"
#include "hazards/EdycjaZagrWidgets.h"
#include "hazards/VariantRules.h"
#include "hazards/ViewLongOpis.h"
#include "hazards/ViewNDS.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/NumberFormat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace edycja_zagr;

namespace {

// Position of the indicator tab in PageControl, used by CheckWskazniki to jump there; it must
// follow the order in which the editor adds its tabs.
constexpr int TabWskazniki = 5;
// The two page numbers follow the order of the addTab calls in buildPNVariant. They also decide
// which estimate counts for a variant, so reordering the pages means changing them.
constexpr int PageNastep = 0;
constexpr int PageNds = 1;
// Limits what can be typed. setNumber may itself write a fourth decimal from a stored value.
constexpr int MaxDecimals = 3;

// Pointers into the record, so writing through them changes the hazard's data. Both pages of a
// variant share these fields: prawdop holds the chosen probability or the measured value, and
// skutki the chosen severity or the admissible value. Which of the two meanings applies depends on
// the page stored for the variant.
struct PNFields {
    double* prawdop;
    double* skutki;
    int* extra;
};

// Variants count from 0 while the record's fields count from 1, so variant 1 uses Prawdop2PN.
// Variant 0 falls under default, as would any number out of range.
PNFields fieldsOf(TPolskaNorma& pn, int variant)
{
    switch (variant) {
    case 1: return {&pn.Prawdop2PN, &pn.Skutki2PN, &pn.CzynnikExtraPN2};
    case 2: return {&pn.Prawdop3PN, &pn.Skutki3PN, &pn.CzynnikExtraPN3};
    default: return {&pn.Prawdop1PN, &pn.Skutki1PN, &pn.CzynnikExtraPN1};
    }
}

QString letter(int variant)
{
    return QString(QChar(u'A' + variant));
}

// Each item's data is its position, and SavePN stores that number in the record. Inserting or
// reordering captions would therefore change what stored values mean.
QComboBox* makeCombo(QWidget* parent, const QString& name, const QStringList& captions)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i)
        combo->addItem(captions[i], i);
    return combo;
}

// A single cell without headings, used as a label for a unit. Its selection colour is that of the
// window, so the cell does not stand out as selected.
TDrawGridEx* makeUnitGrid(QWidget* parent, const QString& name)
{
    auto* grid = new TDrawGridEx(parent);
    grid->setObjectName(name);
    grid->TextDecode = true;
    grid->FSetColCount(1);
    grid->FSetFixedCols(0);
    grid->FSetFixedRows(0);
    grid->FSetAutoNumber(false);
    grid->setDefaultRowHeight(22);
    grid->setFixedSize(110, 26);
    grid->FSetSelectedColor(colours::window);
    grid->Loaded();
    grid->FSetRowCount(1);
    grid->setColWidth(0, 106);
    return grid;
}

// Text that is no number counts as 0, which suits a calculation that has to go on while the user
// types. keepNumber, used for saving, leaves the old value in place instead.
double numberIn(const QLineEdit* edit)
{
    double value = 0.0;
    return textToFloat(edit->text(), value) ? value : 0.0;
}

void keepNumber(const QLineEdit* edit, double& field)
{
    double value = 0.0;
    if (textToFloat(edit->text(), value))
        field = value;
}

void setUnit(TDrawGridEx* grid, const QString& unit)
{
    // 4 less than the grid: at the fixed width of 110 this gives the 106 that makeUnitGrid sets.
    grid->setColWidth(0, grid->width() - 4);
    grid->FGetCell(0, 0)->FSetText(unit);
}

// The category word and the admissibility word of a PN-N-18002 value.
void showLevel(const TRiskDataPN& pn, int value, QLabel* category, QLabel* admissibility)
{
    QString categoryText, action, word;
    pn.GetKategoriaText(&value, categoryText);
    pn.GetDopuszczalnoscText(&value, action, word);
    category->setText(categoryText);
    admissibility->setText(word);
}

// Null if nothing is selected, if the limit values are not loaded, or if no active entry is found
// for the item's id; callers must test for it.
const TNds* entryOf(const QComboBox* list)
{
    if (list->currentIndex() < 0 || !RiskStore->NdsList)
        return nullptr;
    return RiskStore->NdsList->FindActive(list->currentData().toInt());
}

} // namespace

QWidget* TViewEdycjaZagr::buildPNTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    PageControl1 = new QTabWidget(tab);
    PageControl1->setObjectName("PageControl1");
    for (int v = 0; v < 3; ++v)
        PageControl1->addTab(buildPNVariant(v), "Wariant " + letter(v));
    layout->addWidget(PageControl1, 1);

    auto* result = new QGroupBox(tab);
    auto* r = new QGridLayout(result);
    LWariantChoice = makeLabel(result, "LWariantChoice", true);
    LDoruza = makeLabel(result, "LDoruza", true);
    LRyzyloDop = makeLabel(result, "LRyzyloDop", true);
    MDzialanie = new QPlainTextEdit(result);
    MDzialanie->setObjectName("MDzialanie");
    MDzialanie->setReadOnly(true);
    MDzialanie->setMaximumHeight(60);
    MParam = new QPlainTextEdit(result);
    MParam->setObjectName("MParam");
    MParam->setReadOnly(true);
    MParam->setMaximumHeight(60);
    Dzkor2 = namedButton(result, "Dzkor2", "Zaplanuj działania ");
    DzkorWeryfikacja2 = namedButton(result, "DzkorWeryfikacja2", "Zarejestruj weryfikację");
    r->addWidget(LWariantChoice, 0, 0, 1, 4);
    r->addWidget(new QLabel("Kategoria ryzyka:", result), 1, 0);
    r->addWidget(LDoruza, 1, 1);
    r->addWidget(new QLabel("Dopuszczalność:", result), 2, 0);
    r->addWidget(LRyzyloDop, 2, 1);
    r->addWidget(Dzkor2, 1, 3);
    r->addWidget(DzkorWeryfikacja2, 2, 3);
    r->addWidget(new QLabel("Niezbędne działanie", result), 3, 0, 1, 2);
    r->addWidget(new QLabel("Parametry metody (PN-N-18002)", result), 3, 2, 1, 2);
    r->addWidget(MDzialanie, 4, 0, 1, 2);
    r->addWidget(MParam, 4, 2, 1, 2);
    r->setColumnStretch(1, 1);
    r->setColumnStretch(2, 1);
    layout->addWidget(result);
    return tab;
}

// Builds the two alternative pages of one variant. The object names end in the variant's letter,
// some with a number after it, which keeps the three variants' widgets apart.
QWidget* TViewEdycjaZagr::buildPNVariant(int v)
{
    PNVariant& c = PN[std::size_t(v)];
    const QString x = letter(v);
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(" Sposób liczenia ryzyka: ", page);
    auto* g = new QVBoxLayout(group);
    c.PC_Wariant = new QTabWidget(group);
    c.PC_Wariant->setObjectName("PC_Wariant_" + x);
    g->addWidget(c.PC_Wariant);
    layout->addWidget(group);

    c.TS_Nastep = new QWidget(c.PC_Wariant);
    c.TS_Nastep->setObjectName("TS_Nastep_" + x);
    auto* n = new QGridLayout(c.TS_Nastep);
    c.CBPrawdop =
        makeCombo(c.TS_Nastep, "CBPrawdop_" + x, {"Mało prawdopodobne", "Prawdopodobne", "Wysoce prawdopodobne"});
    c.CB_Nastep = makeCombo(c.TS_Nastep, "CB_Nastep_" + x, {"Mała", "Średnia", "Duża"});
    c.CB_Czynnik_Dodatkowy =
        makeCombo(c.TS_Nastep, "CB_Czynnik_Dodatkowy_" + x, {"brak", "kobieta w ciąży", "nieletni", "niepełnosprawny"});
    c.LDoruza1 = makeLabel(c.TS_Nastep, "LDoruza_" + x + "1", true);
    c.LRyzyloDop1 = makeLabel(c.TS_Nastep, "LRyzyloDop_" + x + "1", true);
    c.LPrawdop = makeLabel(c.TS_Nastep, "LPrawdop_" + x, true);
    c.LNastep = makeLabel(c.TS_Nastep, "LNastep_" + x, true);
    c.LCzynnikiExtra = makeLabel(c.TS_Nastep, "LCzynnikiExtra_" + x, true);
    c.BOpisPN = namedButton(c.TS_Nastep, "BOpisPN_" + x, "Opis");
    n->addWidget(new QLabel(" Prawdopodobieństwo: ", c.TS_Nastep), 0, 0);
    n->addWidget(c.CBPrawdop, 0, 1);
    n->addWidget(c.LPrawdop, 0, 2);
    n->addWidget(new QLabel(" Ciężkość następstw: ", c.TS_Nastep), 1, 0);
    n->addWidget(c.CB_Nastep, 1, 1);
    n->addWidget(c.LNastep, 1, 2);
    n->addWidget(new QLabel(" Czynniki dodatkowe:", c.TS_Nastep), 2, 0);
    n->addWidget(c.CB_Czynnik_Dodatkowy, 2, 1);
    n->addWidget(c.LCzynnikiExtra, 2, 2);
    n->addWidget(c.BOpisPN, 0, 3);
    n->addWidget(new QLabel("Kategoria ryzyka:", c.TS_Nastep), 3, 0);
    n->addWidget(c.LDoruza1, 3, 1);
    n->addWidget(new QLabel("Dopuszczalność:", c.TS_Nastep), 4, 0);
    n->addWidget(c.LRyzyloDop1, 4, 1);
    n->setColumnStretch(2, 1);
    n->setRowStretch(5, 1);
    c.PC_Wariant->addTab(c.TS_Nastep, "Wg ciężkości następstw");

    c.TS_NDS = new QWidget(c.PC_Wariant);
    c.TS_NDS->setObjectName("TS_NDS_" + x);
    auto* d = new QGridLayout(c.TS_NDS);
    auto* used = new QGroupBox(" Użyty wskaźnik: ", c.TS_NDS);
    auto* u = new QHBoxLayout(used);
    c.RB_Wskazik1 = new QRadioButton("Wskaźnik 1", used);
    c.RB_Wskazik1->setObjectName("RB_Wskazik1_" + x);
    c.RB_Wskazik2 = new QRadioButton("Wskaźnik 2", used);
    c.RB_Wskazik2->setObjectName("RB_Wskazik2_" + x);
    c.Wskazniki = new QButtonGroup(used);
    c.Wskazniki->addButton(c.RB_Wskazik1);
    c.Wskazniki->addButton(c.RB_Wskazik2);
    c.RB_Wskazik1->setChecked(true);
    u->addWidget(c.RB_Wskazik1);
    u->addWidget(c.RB_Wskazik2);
    c.LWskNazwa = makeLabel(c.TS_NDS, "LWskNazwa_" + x, true);
    const QChar separator = QLocale().decimalPoint().front();
    c.EPom = new QLineEdit(c.TS_NDS);
    c.EPom->setObjectName("EPom_" + x);
    // The validator is owned by its edit and is deleted with it.
    c.EPom->setValidator(new DecimalValidator(separator, MaxDecimals, c.EPom));
    c.DrawJedn = makeUnitGrid(c.TS_NDS, "DrawJedn_" + x);
    c.EMax_Dop = new QLineEdit(c.TS_NDS);
    c.EMax_Dop->setObjectName("EMax_Dop_" + x);
    c.EMax_Dop->setValidator(new DecimalValidator(separator, MaxDecimals, c.EMax_Dop));
    // Not editable here: the admissible value comes from the indicator tab, through ApplyWskaznik.
    c.EMax_Dop->setEnabled(false);
    c.LMax = makeLabel(c.TS_NDS, "LMax_" + x, true);
    d->addWidget(used, 0, 0, 1, 2);
    d->addWidget(c.LWskNazwa, 0, 2, 1, 2);
    d->addWidget(new QLabel("Wartość pomiaru", c.TS_NDS), 1, 0);
    d->addWidget(c.EPom, 1, 1);
    d->addWidget(c.DrawJedn, 1, 2);
    d->addWidget(new QLabel("Wart. dop.", c.TS_NDS), 2, 0);
    d->addWidget(c.EMax_Dop, 2, 1);
    d->addWidget(new QLabel("Wartość dopuszczalna:", c.TS_NDS), 2, 2);
    d->addWidget(c.LMax, 2, 3);
    const char* const questions[] = {"Czy wyczerpano wszystkie dostępne środki techniczne?",
                                     "Czy zastosowano prawidłowe środki ochrony indywidualnej?"};
    // Each question has a widget of its own as parent, which makes its two radio buttons exclude
    // each other without affecting the other question. RB_Down holds the yes buttons at 0 and 1
    // and the no buttons at 2 and 3, so the answers to question q are at q and q + 2. Both
    // questions start with no.
    for (int q = 0; q < 2; ++q) {
        auto* box = new QWidget(c.TS_NDS);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto* yes = new QRadioButton("Tak", box);
        yes->setObjectName("RB_Down_" + x + QString::number(q + 1));
        auto* no = new QRadioButton("Nie", box);
        no->setObjectName("RB_Down_" + x + QString::number(q + 3));
        no->setChecked(true);
        h->addWidget(new QLabel(QString::fromUtf8(questions[q]), box), 1);
        h->addWidget(yes);
        h->addWidget(no);
        c.RB_Down[std::size_t(q)] = yes;
        c.RB_Down[std::size_t(q + 2)] = no;
        d->addWidget(box, 3 + q, 0, 1, 4);
    }
    c.LDoruza2 = makeLabel(c.TS_NDS, "LDoruza_" + x + "2", true);
    c.LRyzyloDop2 = makeLabel(c.TS_NDS, "LRyzyloDop_" + x + "2", true);
    d->addWidget(new QLabel("Kategoria ryzyka:", c.TS_NDS), 5, 0);
    d->addWidget(c.LDoruza2, 5, 1);
    d->addWidget(new QLabel("Dopuszczalność:", c.TS_NDS), 6, 0);
    d->addWidget(c.LRyzyloDop2, 6, 1);
    d->setColumnStretch(3, 1);
    d->setRowStretch(7, 1);
    c.PC_Wariant->addTab(c.TS_NDS, "Wg NDS / NDN");
    layout->addStretch();
    return page;
}

QWidget* TViewEdycjaZagr::buildIndicatorTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* group = new QGroupBox(" Użyte wskaźniki: ", tab);
    auto* g = new QGridLayout(group);
    const QChar separator = QLocale().decimalPoint().front();
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        CBWsk[std::size_t(i)] = new QCheckBox("Wskaźnik " + n, group);
        CBWsk[std::size_t(i)]->setObjectName("CBWsk" + n);
        ListWsk[std::size_t(i)] = new QComboBox(group);
        ListWsk[std::size_t(i)]->setObjectName("ListWsk" + n);
        ListWsk[std::size_t(i)]->setMinimumContentsLength(30);
        EMaxDop[std::size_t(i)] = new QLineEdit(group);
        EMaxDop[std::size_t(i)]->setObjectName("EMaxDop" + n);
        EMaxDop[std::size_t(i)]->setValidator(new DecimalValidator(separator, MaxDecimals, EMaxDop[std::size_t(i)]));
        LMaxDop[std::size_t(i)] = new QLabel("Wartość dopuszczalna:", group);
        DrawWsk[std::size_t(i)] = makeUnitGrid(group, "DrawWsk" + n);
        // Each indicator takes two grid rows: 0 and 1 for the first, 2 and 3 for the second.
        g->addWidget(CBWsk[std::size_t(i)], 2 * i, 0);
        g->addWidget(ListWsk[std::size_t(i)], 2 * i, 1, 1, 3);
        g->addWidget(LMaxDop[std::size_t(i)], 2 * i + 1, 1);
        g->addWidget(EMaxDop[std::size_t(i)], 2 * i + 1, 2);
        g->addWidget(DrawWsk[std::size_t(i)], 2 * i + 1, 3);
    }
    g->setColumnStretch(1, 1);
    layout->addWidget(group);
    BListNDN = namedButton(tab, "BListNDN", "Lista NDN / NDS");
    layout->addWidget(BListNDN, 0, Qt::AlignLeft);
    auto* priority = new QGroupBox(" Przy porównywaniu priorytet ma: ", tab);
    priority->setObjectName("RG_MAX_Metoda");
    auto* p = new QVBoxLayout(priority);
    RG_MAX_Metoda = new QButtonGroup(priority);
    const char* const items[] = {"szacowanie wg ciężkości następstw", "szacowanie wg NDS / NDN"};
    // Item 0 gives priority to the severity estimate and item 1 to the limit values. Other methods
    // address the items by these positions.
    for (int i = 0; i < 2; ++i) {
        RG_MAX_Items[std::size_t(i)] = new QRadioButton(QString::fromUtf8(items[i]), priority);
        RG_MAX_Items[std::size_t(i)]->setObjectName("RG_MAX_Metoda" + QString::number(i));
        RG_MAX_Metoda->addButton(RG_MAX_Items[std::size_t(i)], i);
        p->addWidget(RG_MAX_Items[std::size_t(i)]);
    }
    RG_MAX_Items[0]->setChecked(true);
    layout->addWidget(priority);
    LOpisLocal =
        new QLabel("Powyższy wybór dotyczy porównywania wariantów dostępnych na zakładce Szacowanie ryzyka.", tab);
    LOpisLocal->setObjectName("LOpisLocal");
    LOpisLocal->setWordWrap(true);
    LOpisGlobal = new QLabel("Powyższy wybór dotyczy porównywania wariantów dostępnych na zakładce Szacowanie ryzyka "
                             "oraz porównywania wystąpień zagrożenia dla różnych czynności w różnych miejscach.",
                             tab);
    LOpisGlobal->setObjectName("LOpisGlobal");
    LOpisGlobal->setWordWrap(true);
    layout->addWidget(LOpisLocal);
    layout->addWidget(LOpisGlobal);
    layout->addStretch();
    return tab;
}

// Connects the input widgets to the calculations. Most handlers recompute what the change affects
// and then call ShowWynikPN, which compares the variants again. While m_shown is false the
// handlers of the estimates do nothing, so filling the widgets does not set off calculations on
// half-loaded data.
void TViewEdycjaZagr::connectPN()
{
    for (int v = 0; v < 3; ++v) {
        PNVariant& c = PN[std::size_t(v)];
        for (QComboBox* combo : {c.CBPrawdop, c.CB_Nastep, c.CB_Czynnik_Dodatkowy})
            connectCommand(combo, &QComboBox::activated, [this, v] {
                if (!m_shown)
                    return;
                ComputeWariantNastep(v);
                ShowWynikPN();
            });
        // Changing the page changes which estimate counts, so the variant is computed again even
        // though no input was altered. This signal also fires when code switches the page.
        connectCommand(c.PC_Wariant, &QTabWidget::currentChanged, [this, v] {
            if (!m_shown)
                return;
            ComputeWariantPN(v);
            ShowWynikPN();
        });
        // textChanged also fires when code sets the text. A new limit that ApplyWskaznik writes
        // into EMax_Dop therefore recomputes the variant through this handler.
        for (QLineEdit* edit : {c.EPom, c.EMax_Dop})
            connectCommand(edit, &QLineEdit::textChanged, [this, v] { pnInputChanged(v); });
        for (QRadioButton* b : c.RB_Down)
            connectCommand(b, &QRadioButton::clicked, [this, v] { pnInputChanged(v); });
        // clicked comes only from the user, so setChecked in setIndicatorButtons does not start
        // these handlers.
        for (int i = 0; i < 2; ++i)
            connectCommand(i == 0 ? c.RB_Wskazik1 : c.RB_Wskazik2, &QRadioButton::clicked, [this, v, i] {
                if (!m_shown)
                    return;
                // Must precede the calculation: it writes the limit of the chosen indicator into
                // EMax_Dop, which ComputeWariantNds reads.
                ApplyWskaznik(i);
                ComputeWariantNds(v);
                ShowWynikPN();
            });
        connectCommand(c.BOpisPN, &QPushButton::clicked, [this] {
            openWindow(
                this, [this] { return new TView_Long_Opis(this); }, FailureBox::Named);
        });
    }
    for (int i = 0; i < 2; ++i) {
        connectCommand(CBWsk[std::size_t(i)], &QCheckBox::clicked, [this, i] { indicatorBoxClicked(i); });
        connectCommand(ListWsk[std::size_t(i)], &QComboBox::activated, [this] {
            if (m_shown)
                UpdateWskazniki();
        });
        connectCommand(EMaxDop[std::size_t(i)], &QLineEdit::textChanged, [this, i] { maxDopChanged(i); });
    }
    connectCommand(RG_MAX_Metoda, &QButtonGroup::idClicked, [this] {
        if (m_shown)
            ShowWynikPN();
    });
    connectCommand(BListNDN, &QPushButton::clicked, [this] {
        openWindow(
            this, [this] { return new TView_NDS(this); }, FailureBox::Named);
    });
}

void TViewEdycjaZagr::pnInputChanged(int variant)
{
    if (!m_shown)
        return;
    ComputeWariantNds(variant);
    ShowWynikPN();
}

// Stores the typed limit in the record and lets ApplyWskaznik carry it to the variants that use
// this indicator. The results follow from there, because setting EMax_Dop raises its own change
// signal.
void TViewEdycjaZagr::maxDopChanged(int indicator)
{
    if (!m_shown || !m_zagr->DanePN)
        return;
    double value = 0.0;
    const QString text = EMaxDop[std::size_t(indicator)]->text();
    // An empty or unreadable text keeps the last good limit, so clearing the edit to type a new
    // number does not set the limit to 0.
    if (!text.isEmpty() && textToFloat(text, value))
        (indicator == 0 ? m_zagr->DanePN->NDS_Max1PN : m_zagr->DanePN->NDS_Max2PN) = value;
    ApplyWskaznik(indicator);
}

void TViewEdycjaZagr::setNumber(QLineEdit* edit, double value)
{
    // Writes at least one decimal and at most four: 2 is shown as 2.0 and 0.125 as 0.125.
    edit->setText(formatFloat("0.0###", value));
}

// Runs on a click and also from ShowWskazniki, where it brings the enabled state of the widgets in
// line with check boxes set by code.
void TViewEdycjaZagr::indicatorBoxClicked(int indicator)
{
    HourglassCursor hourglass;
    const bool on = CBWsk[std::size_t(indicator)]->isChecked();
    ListWsk[std::size_t(indicator)]->setEnabled(on);
    EMaxDop[std::size_t(indicator)]->setEnabled(on);
    LMaxDop[std::size_t(indicator)]->setEnabled(on);
    UpdateWskazniki();
}

// Loads the PN-N-18002 data into the tabs. Everything is cleared first, then the indicators are
// shown, because ShowWariantNds looks up its entry in the indicator lists. Each variant then opens
// on its stored page, and the overall result comes last, since it compares all three.
void TViewEdycjaZagr::ShowPN()
{
    for (int v = 0; v < 3; ++v) {
        ClearWariantNds(v);
        ClearWariantNastep(v);
    }
    ShowWskazniki();
    if (TPolskaNorma* pn = m_zagr->DanePN) {
        const PNTabChoice tab = ReadTabChoice(pn->IdsPN);
        for (int v = 0; v < 3; ++v) {
            PNVariant& c = PN[std::size_t(v)];
            if (!tab.variants[std::size_t(v)].limitPage) {
                c.PC_Wariant->setCurrentIndex(PageNastep);
                // Showing puts the stored values into the widgets; computing then reads the
                // widgets, sets the colours and stores the variant's value. The order cannot be
                // swapped.
                ShowWariantNastep(v);
                ComputeWariantNastep(v);
            } else {
                c.PC_Wariant->setCurrentIndex(PageNds);
                ShowWariantNds(v);
                ComputeWariantNds(v);
            }
        }
    }
    ShowWynikPN();
}

void TViewEdycjaZagr::ShowWskazniki()
{
    TPolskaNorma* pn = m_zagr->DanePN;
    if (pn) {
        setNumber(EMaxDop[0], pn->NDS_Max1PN);
        setNumber(EMaxDop[1], pn->NDS_Max2PN);
        const PNTabChoice tab = ReadTabChoice(pn->IdsPN);
        RG_MAX_Items[tab.limitPriority ? 1 : 0]->setChecked(true);
        // Both boxes are set before either handler runs, because UpdateWskazniki reads both and
        // would otherwise act on a mixture of old and new states.
        CBWsk[0]->setChecked(tab.useIndicator1);
        CBWsk[1]->setChecked(tab.useIndicator2);
        indicatorBoxClicked(0);
        indicatorBoxClicked(1);
    }
    // The lists are filled, then the stored entries are selected, and only then are the indicators
    // applied: ApplyWskaznik does nothing for a list without a selection.
    fillLimitLists();
    selectIndicators();
    ApplyWskaznik(0);
    ApplyWskaznik(1);
}

void TViewEdycjaZagr::fillLimitLists()
{
    for (QComboBox* list : ListWsk) {
        list->clear();
        const TSetNds* entries = RiskStore->NdsList;
        for (int i = 0; entries && i < entries->Count; ++i) {
            const TNds* entry = entries->Get(i);
            // Entries that are switched off, have no name or have no positive HeaderId are not
            // offered. The record keeps the chosen indicator as a 16-bit number taken from
            // HeaderId, so an entry without one could not be stored.
            if (entry && entry->Flaga != 0 && entry->Nazwa && !entry->Nazwa->isEmpty() && entry->HeaderId() > 0)
                list->addItem(*entry->Nazwa, entry->Id);
        }
        // Adding the first item to an empty combo box selects it, so the selection is removed
        // again; otherwise an indicator nobody chose would seem selected.
        list->setCurrentIndex(-1);
    }
}

void TViewEdycjaZagr::selectIndicators()
{
    const TPolskaNorma* pn = m_zagr->DanePN;
    if (!pn)
        return;
    const int ids[] = {pn->IdsPN.IdWsk1, pn->IdsPN.IdWsk2};
    for (int i = 0; i < 2; ++i) {
        // An id of 0 or less means no indicator was chosen, and the list keeps its empty
        // selection.
        if (ids[i] <= 0)
            continue;
        // A deleted or inactive entry shows no selection; the header keeps its id.
        ListWsk[std::size_t(i)]->setCurrentIndex(ListWsk[std::size_t(i)]->findData(ids[i]));
        if (const TNds* entry = entryOf(ListWsk[std::size_t(i)]))
            setUnit(DrawWsk[std::size_t(i)], entry->Jednostka.value_or(QString()));
    }
}

// indicator is 1 or 2 for the button to check, or 0 for neither.
void TViewEdycjaZagr::setIndicatorButtons(int variant, int indicator)
{
    PNVariant& c = PN[std::size_t(variant)];
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while 0 clears both and is restored afterwards.
    c.Wskazniki->setExclusive(indicator != 0);
    c.RB_Wskazik1->setChecked(indicator == 1);
    c.RB_Wskazik2->setChecked(indicator == 2);
    c.Wskazniki->setExclusive(true);
}

// Brings all three variants into line with the indicators that are switched on: which buttons and
// pages are available, which limits apply, and the results. Clearing comes first and also sets
// each variant's measured value back to 0.
void TViewEdycjaZagr::UpdateWskazniki()
{
    for (int v = 0; v < 3; ++v)
        ClearWariantNds(v);
    const bool one = CBWsk[0]->isChecked();
    const bool two = CBWsk[1]->isChecked();
    for (int v = 0; v < 3; ++v) {
        PNVariant& c = PN[std::size_t(v)];
        c.RB_Wskazik1->setEnabled(one);
        c.RB_Wskazik2->setEnabled(two);
        // With a single indicator on, all variants are moved to it. With both on, each variant
        // keeps its own choice.
        if (two && !one)
            setIndicatorButtons(v, 2);
        else if (one && !two)
            setIndicatorButtons(v, 1);
    }
    if (one || two) {
        RG_MAX_Items[1]->setEnabled(true);
        for (PNVariant& c : PN) {
            // A variant with neither indicator chosen has no limit to be measured against, so it
            // goes to the severity page, although the limit page becomes available.
            if (!c.RB_Wskazik1->isChecked() && !c.RB_Wskazik2->isChecked())
                c.PC_Wariant->setCurrentIndex(PageNastep);
            c.PC_Wariant->setTabEnabled(PageNds, true);
        }
    } else {
        for (int v = 0; v < 3; ++v) {
            PNVariant& c = PN[std::size_t(v)];
            setIndicatorButtons(v, 0);
            c.PC_Wariant->setCurrentIndex(PageNastep);
            c.PC_Wariant->setTabEnabled(PageNds, false);
            // Computed after the page has been switched, because ComputeWariantNastep stores its
            // value only when the limit page is not the current one.
            ComputeWariantNastep(v);
        }
        // The priority moves to the severity estimate before the other item is disabled, so no
        // disabled item stays chosen.
        RG_MAX_Items[0]->setChecked(true);
        RG_MAX_Items[1]->setEnabled(false);
    }
    // Puts back the limits, names and units that clearing removed. The loop after it computes all
    // variants, since the change signals of the edits cover only limits whose text changed, and
    // only while m_shown is set. For a variant on the severity page it refreshes just the labels
    // of the limit page.
    ApplyWskaznik(0);
    ApplyWskaznik(1);
    for (int v = 0; v < 3; ++v)
        ComputeWariantNds(v);
    ShowWynikPN();
}

// Carries one indicator from its tab into the record and into the variants that use it. Without
// PN-N-18002 data or a selected entry nothing changes.
void TViewEdycjaZagr::ApplyWskaznik(int indicator)
{
    TPolskaNorma* pn = m_zagr->DanePN;
    const TNds* entry = entryOf(ListWsk[std::size_t(indicator)]);
    if (!pn || !entry)
        return;
    (indicator == 0 ? pn->IdsPN.IdWsk1 : pn->IdsPN.IdWsk2) = int16_t(entry->HeaderId());
    const QString unit = entry->Jednostka.value_or(QString());
    if (!unit.isEmpty())
        setUnit(DrawWsk[std::size_t(indicator)], unit);
    // The limit comes from the record and not from the edit, so a new one must be stored before
    // this call, as maxDopChanged does.
    const double limit = indicator == 0 ? pn->NDS_Max1PN : pn->NDS_Max2PN;
    for (PNVariant& c : PN) {
        // Variants that use the other indicator, or none, keep what they show.
        if (!(indicator == 0 ? c.RB_Wskazik1 : c.RB_Wskazik2)->isChecked())
            continue;
        setNumber(c.EMax_Dop, limit);
        c.LMax->setText(formatFloat("0.0###", limit));
        c.LWskNazwa->setText(entry->Nazwa.value_or(QString()));
        setUnit(c.DrawJedn, unit);
    }
    setChanged();
}

// Fills the severity page from the record. It sets neither the colours nor the variant's value;
// ShowPN calls ComputeWariantNastep straight afterwards for those.
void TViewEdycjaZagr::ShowWariantNastep(int variant)
{
    PNVariant& c = PN[std::size_t(variant)];
    const PNFields f = fieldsOf(*m_zagr->DanePN, variant);
    const int value = m_pnData->ComputeMatrix(f.prawdop, f.skutki, f.extra);
    // The record holds these choices as double, while the items carry int, hence the conversion. A
    // value with no matching item selects the first one.
    c.CBPrawdop->setCurrentIndex(FindItemByData(c.CBPrawdop, int(*f.prawdop)));
    c.CB_Nastep->setCurrentIndex(FindItemByData(c.CB_Nastep, int(*f.skutki)));
    c.CB_Czynnik_Dodatkowy->setCurrentIndex(FindItemByData(c.CB_Czynnik_Dodatkowy, *f.extra));
    showLevel(*m_pnData, value, c.LDoruza1, c.LRyzyloDop1);
    c.LPrawdop->setText(c.CBPrawdop->currentText());
    c.LNastep->setText(c.CB_Nastep->currentText());
}

void TViewEdycjaZagr::ShowWariantNds(int variant)
{
    PNVariant& c = PN[std::size_t(variant)];
    TPolskaNorma& pn = *m_zagr->DanePN;
    const PNFields f = fieldsOf(pn, variant);
    const PNTabChoice tab = ReadTabChoice(pn.IdsPN);
    const PNVariantChoice& choice = tab.variants[std::size_t(variant)];
    setNumber(c.EMax_Dop, *f.skutki);
    setNumber(c.EPom, *f.prawdop);
    c.RB_Down[0]->setChecked(choice.answer1);
    c.RB_Down[2]->setChecked(!choice.answer1);
    c.RB_Down[1]->setChecked(choice.answer2);
    c.RB_Down[3]->setChecked(!choice.answer2);
    // Any stored choice other than 2, including 0 for none, is shown as indicator 1.
    const int indicator = choice.indicator == 2 ? 1 : 0;
    setIndicatorButtons(variant, indicator + 1);
    const TNds* entry = entryOf(ListWsk[std::size_t(indicator)]);
    const double limit = indicator == 0 ? pn.NDS_Max1PN : pn.NDS_Max2PN;
    c.LWskNazwa->setText(entry ? entry->Nazwa.value_or(QString()) : QString());
    setUnit(c.DrawJedn, entry ? entry->Jednostka.value_or(QString()) : QString());
    c.LMax->setText(formatFloat("0.0###", limit));
    // The indicator's present limit replaces the one stored with the variant. If the variant was
    // saved with 0.5 and the limit is now 0.3, the edit shows 0.3, while the value below still
    // rests on 0.5; ShowPN then calls ComputeWariantNds, which works from the edit.
    if (*f.skutki != limit)
        setNumber(c.EMax_Dop, limit);
    // The calculation gets a reduction flag only if both questions are answered yes.
    const bool reduce = choice.answer1 && choice.answer2;
    const int value = m_pnData->ComputeNds(f.prawdop, f.skutki, &reduce);
    m_values[std::size_t(variant)] = value;
    showLevel(*m_pnData, value, c.LDoruza2, c.LRyzyloDop2);
}

void TViewEdycjaZagr::ComputeWariantNastep(int variant)
{
    PNVariant& c = PN[std::size_t(variant)];
    // A combo without a selection counts as 0, the same as its first item. This matters for the
    // additional factor, which ClearWariantNastep leaves unselected.
    const double probability = c.CBPrawdop->currentIndex() < 0 ? 0 : c.CBPrawdop->currentData().toInt();
    const double severity = c.CB_Nastep->currentIndex() < 0 ? 0 : c.CB_Nastep->currentData().toInt();
    const int factor = c.CB_Czynnik_Dodatkowy->currentIndex() < 0 ? 0 : c.CB_Czynnik_Dodatkowy->currentData().toInt();
    c.LNastep->setText(c.CB_Nastep->currentText());
    c.LPrawdop->setText(c.CBPrawdop->currentText());
    c.LCzynnikiExtra->setText(c.CB_Czynnik_Dodatkowy->currentIndex() < 0 ? QStringLiteral("brak")
                                                                         : c.CB_Czynnik_Dodatkowy->currentText());
    const int value = m_pnData->ComputeMatrix(&probability, &severity, &factor);
    showLevel(*m_pnData, value, c.LDoruza1, c.LRyzyloDop1);
    // The colour is more than decoration: ShowWynikPN copies it to the overall result and decides
    // by it whether Dzkor2 is enabled.
    const QColor colour = m_pnData->IsDopuszczalne(&value) ? clGreen : clRed;
    for (QLabel* l : {c.LNastep, c.LPrawdop, c.LDoruza1, c.LRyzyloDop1, c.LCzynnikiExtra})
        setColour(l, colour);
    // The variant's value is that of the page it is estimated on; the other page only shows its own.
    if (c.PC_Wariant->currentIndex() != PageNds)
        m_values[std::size_t(variant)] = value;
    setChanged();
}

void TViewEdycjaZagr::ComputeWariantNds(int variant)
{
    PNVariant& c = PN[std::size_t(variant)];
    const double measured = numberIn(c.EPom);
    const double admissible = numberIn(c.EMax_Dop);
    const bool reduce = c.RB_Down[0]->isChecked() && c.RB_Down[1]->isChecked();
    const int value = m_pnData->ComputeNds(&measured, &admissible, &reduce);
    // Stored only while this page is the one in use, so a calculation made in the background does
    // not overwrite the value of the severity page.
    if (c.PC_Wariant->currentIndex() == PageNds)
        m_values[std::size_t(variant)] = value;
    showLevel(*m_pnData, value, c.LDoruza2, c.LRyzyloDop2);
    const QColor colour = m_pnData->IsDopuszczalne(&value) ? clGreen : clRed;
    setColour(c.LDoruza2, colour);
    setColour(c.LRyzyloDop2, colour);
    setChanged();
}

void TViewEdycjaZagr::ComputeWariantPN(int variant)
{
    if (PN[std::size_t(variant)].PC_Wariant->currentIndex() == PageNastep)
        ComputeWariantNastep(variant);
    else
        ComputeWariantNds(variant);
}

void TViewEdycjaZagr::ClearWariantNds(int variant)
{
    PNVariant& c = PN[std::size_t(variant)];
    {
        // Signals are blocked so that clearing one edit does not start a calculation with the
        // other still holding its old value. They resume at the end of this block.
        const QSignalBlocker max(c.EMax_Dop), pom(c.EPom);
        c.EMax_Dop->setText("0");
        c.EPom->setText("0");
    }
    for (QLabel* l : {c.LDoruza2, c.LRyzyloDop2, c.LMax, c.LWskNazwa})
        l->clear();
    setUnit(c.DrawJedn, QString());
}

void TViewEdycjaZagr::ClearWariantNastep(int variant)
{
    PNVariant& c = PN[std::size_t(variant)];
    for (QLabel* l : {c.LNastep, c.LPrawdop, c.LDoruza1, c.LRyzyloDop1, c.LCzynnikiExtra})
        l->clear();
    c.CBPrawdop->setCurrentIndex(0);
    c.CB_Nastep->setCurrentIndex(0);
    // Unselected, unlike the two combos above. SavePN writes a choice only if there is one, so an
    // untouched factor leaves the stored value alone.
    c.CB_Czynnik_Dodatkowy->setCurrentIndex(-1);
    setChanged();
}

// Compares the three variants and shows the worst one as the overall result. It reads m_values and
// the labels of the variant pages, so the variants must have been computed before this is called.
void TViewEdycjaZagr::ShowWynikPN()
{
    for (QLabel* l : {LWariantChoice, LDoruza, LRyzyloDop})
        l->clear();
    MDzialanie->clear();
    MParam->clear();
    std::array<int, 3> values{};
    std::array<bool, 3> limitPages{};
    for (int v = 0; v < 3; ++v) {
        values[std::size_t(v)] = int(m_values[std::size_t(v)]);
        // The comparison needs to know which method each value came from, because the user's
        // priority setting also takes part in it.
        limitPages[std::size_t(v)] = PN[std::size_t(v)].PC_Wariant->currentIndex() == PageNds;
    }
    const int chosen = TRiskDataPN::WorstVariant(values, limitPages, RG_MAX_Items[1]->isChecked());
    LWariantChoice->setText(VariantHeading(chosen));
    const PNVariant& c = PN[std::size_t(chosen)];
    const bool limit = limitPages[std::size_t(chosen)];
    // The category and its colour are copied from the labels of the chosen variant's current page;
    // only the admissibility word and the required action are looked up again from the value.
    const QLabel* category = limit ? c.LDoruza2 : c.LDoruza1;
    LDoruza->setText(category->text());
    setColour(LDoruza, colourOf(category));
    setColour(LRyzyloDop, colourOf(category));
    const int value = values[std::size_t(chosen)];
    QString action, word;
    m_pnData->GetDopuszczalnoscText(&value, action, word);
    LRyzyloDop->setText(word);
    MDzialanie->setPlainText(action);
    if (limit)
        MParam->setPlainText("Nazwa wskaźnika: " + c.LWskNazwa->text() + "\nWartość pomiaru: " + c.EPom->text()
                             + "\nWartość dop.: " + c.EMax_Dop->text());
    else
        MParam->setPlainText("Prawdopodobieństwo: " + c.LPrawdop->text() + "\nCiężkość następstw: " + c.LNastep->text()
                             + "\nCzynniki dodatkowe: " + c.LCzynnikiExtra->text());
    // Planning corrective actions is offered unless the result is green. The colour was copied
    // from the chosen variant above, so changing the colours in the Compute methods would affect
    // this button too.
    Dzkor2->setEnabled(colourOf(LDoruza) != clGreen);
    setChanged();
}

// An indicator that is switched on must also have an entry selected. If not, the user is taken to
// the indicator tab and told which one is missing, and false stops the save.
bool TViewEdycjaZagr::CheckWskazniki()
{
    const bool missing1 = CBWsk[0]->isChecked() && ListWsk[0]->currentIndex() < 0;
    const bool missing2 = CBWsk[1]->isChecked() && ListWsk[1]->currentIndex() < 0;
    if (!missing1 && !missing2)
        return true;
    QString text;
    if (missing1 && missing2)
        text = "Należy wybrać 'wskaźnik 1' i 'wskaźnik 2' na zakładce 'Wskaźniki NDS / NDN'.";
    else if (missing1)
        text = "Należy wybrać 'wskaźnik 1' na zakładce 'Wskaźniki NDS / NDN'.";
    else
        text = "Należy wybrać 'wskaźnik 2' na zakładce 'Wskaźniki NDS / NDN'.";
    {
        // The signal is blocked so that the jump does not run the usual tab-change handling;
        // m_currentTab is therefore set by hand to match.
        const QSignalBlocker block(PageControl);
        PageControl->setCurrentIndex(TabWskazniki);
        m_currentTab = TabWskazniki;
    }
    messageBox(text, "Informacja...", MsgButtons::Ok, MsgIcon::Information, this);
    return false;
}

// Moves the state of the tabs into the record and returns false if an indicator is incomplete.
// DanePN must exist.
bool TViewEdycjaZagr::SavePN()
{
    // Checked before anything is written, so a refused save leaves the record as it was.
    if (!CheckWskazniki())
        return false;
    TPolskaNorma& pn = *m_zagr->DanePN;
    keepNumber(EMaxDop[0], pn.NDS_Max1PN);
    keepNumber(EMaxDop[1], pn.NDS_Max2PN);
    PNTabChoice tab;
    tab.limitPriority = RG_MAX_Items[1]->isChecked();
    tab.useIndicator1 = CBWsk[0]->isChecked();
    tab.useIndicator2 = CBWsk[1]->isChecked();
    if (const TNds* entry = entryOf(ListWsk[0]))
        tab.indicator1Id = entry->HeaderId();
    if (const TNds* entry = entryOf(ListWsk[1]))
        tab.indicator2Id = entry->HeaderId();
    for (int v = 0; v < 3; ++v) {
        const PNVariant& c = PN[std::size_t(v)];
        PNVariantChoice& choice = tab.variants[std::size_t(v)];
        const PNFields f = fieldsOf(pn, v);
        // Only the current page is saved, because both pages write to the same two fields. The
        // severity branch leaves limitPage at its default, and the limit branch sets it to true.
        if (c.PC_Wariant->currentIndex() == PageNastep) {
            if (c.CB_Nastep->currentIndex() >= 0)
                *f.skutki = c.CB_Nastep->currentData().toInt();
            if (c.CBPrawdop->currentIndex() >= 0)
                *f.prawdop = c.CBPrawdop->currentData().toInt();
            if (c.CB_Czynnik_Dodatkowy->currentIndex() >= 0)
                *f.extra = c.CB_Czynnik_Dodatkowy->currentData().toInt();
            continue;
        }
        // An unreadable number keeps the stored value and does not become 0.
        keepNumber(c.EPom, *f.prawdop);
        keepNumber(c.EMax_Dop, *f.skutki);
        choice.limitPage = true;
        choice.indicator = c.RB_Wskazik1->isChecked() ? 1 : c.RB_Wskazik2->isChecked() ? 2 : 0;
        choice.answer1 = c.RB_Down[0]->isChecked();
        choice.answer2 = c.RB_Down[1]->isChecked();
    }
    // The indicators, pages and answers are collected in tab first and written into the record's
    // IdsPN together, the counterpart of ReadTabChoice when loading.
    WriteTabChoice(pn.IdsPN, tab);
    ShowWynikPN();
    return true;
}

void TViewEdycjaZagr::NdsListChanged(int code)
{
    if (code != WindowMessage::LimitValuesChanged)
        return;
    // Refilling drops the selections. They are restored from the ids in the record, which
    // ApplyWskaznik updates as soon as an entry is chosen, so an unsaved choice survives as well.
    fillLimitLists();
    selectIndicators();
}

int TViewEdycjaZagr::FindItemByData(const QComboBox* combo, int value)
{
    const int item = combo->findData(value);
    // findData gives -1 for an unknown value; the first item is used instead, so that a combo
    // filled from the record does not end up without a selection.
    return item < 0 ? 0 : item;
}
