/*
 * Edits one hazard, a catalogue template or an occurrence in a company, by the Risk Score or the
 * PN-N-18002 method. The constructor builds the pages, loads the hazard into m_zagr and fills the
 * scales; the first show puts its values on the pages. From then on a chosen scale entry goes into
 * m_zagr, the risk is recalculated and the labels follow. m_values keeps the risk of each variant
 * for the summary and for the exchange made on saving. Saving writes m_zagr through a session and
 * informs the owner, and m_unchanged decides whether closing has to ask.
 */
#include "hazards/EdycjaZagr.h"

#include "components/DrawGridEx.h"
#include "data/Dor.h"
#include "data/DzkorSession.h"
#include "data/RiskDataPN.h"
#include "data/RiskScoreScale.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "hazards/EdycjaZagrWidgets.h"
#include "hazards/KalkPrawdop.h"
#include "hazards/KalkStratyMat.h"
#include "hazards/VariantRules.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/Exception.h"
#include "platform/system/NumberFormat.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace edycja_zagr;

namespace {

// The values are page indexes of PageControl, so their order must match the addTab calls in
// buildUi. A page inserted there without an entry here would make the code show, hide and guard
// the wrong tabs.
enum Tab { TabCharakter, TabSrodki, TabRiskScore, TabMetoda, TabPN, TabWskazniki, TabOpis, TabKarty };
enum ComboKind { People, Money, Exposure, Probability, Extra };

// One combo entry. For exposure and probability value is ten times the factor, which lets
// fractions travel as whole numbers in the combo's item data.
struct Item {
    QString caption;
    int value;
};

int tenfold(double factor)
{
    // Rounded instead of cut off, because factors such as 0.2 have no exact binary form; 0.2
    // becomes 2 and 0.5 becomes 5. tenth turns the number back.
    return qRound(factor * 10);
}

QList<Item> peopleItems()
{
    // The leading entry carries -1, the mark for a value not chosen yet; the code that shows a
    // risk treats negative inputs as missing.
    QList<Item> items{{" - wybierz - ", -1}};
    for (const RiskScoreScale::ConsequenceStep& step : RiskScoreScale::consequences())
        items.append({RiskScoreScale::listedWord(step.people), step.score});
    return items;
}

QList<Item> moneyItems()
{
    QList<Item> items{{" - wybierz -", -1}};
    for (const RiskScoreScale::ConsequenceStep& step : RiskScoreScale::consequences())
        items.append({RiskScoreScale::listedWord(step.money), step.score});
    return items;
}

// With the share ranges of the way of counting in use; without them outside the Risk Score method.
QList<Item> exposureItems(bool ranges, bool rangesB)
{
    QList<Item> items{{" - wybierz -", -1}};
    for (const RiskScoreScale::ExposureStep& step : RiskScoreScale::exposures()) {
        const QString range = ranges ? QString::fromUtf8(rangesB ? step.rangeB : step.rangeA) : QString();
        items.append({QString::fromUtf8(step.word) + " - " + range, tenfold(step.factor)});
    }
    return items;
}

QList<Item> probabilityItems()
{
    QList<Item> items{{" - wybierz -  ", -1}};
    for (const RiskScoreScale::ProbabilityStep& step : RiskScoreScale::probabilities())
        items.append({QString::fromUtf8(step.word), tenfold(step.factor)});
    return items;
}

// No choice is 0 here, not -1, since lacking an extra factor is a valid answer: ShowRiskScore
// shows the multiplier 2 from 1 upwards and 1 otherwise.
const QList<Item> extraItems{{" - wybierz -  ", 0}, {"kobieta w ciąży", 1}, {"nieletni", 2}, {"niepełnosprawny", 3}};

// Leaves the combo on its first entry, so stored values have to be selected again afterwards, as
// ComputeWariant does. Without values each entry carries 0.
void fillCombo(QComboBox* combo, const QList<Item>& items, bool withValues)
{
    combo->clear();
    for (const Item& item : items)
        combo->addItem(item.caption, withValues ? item.value : 0);
    combo->setCurrentIndex(0);
}

QComboBox* makeCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // The width hint follows 30 characters instead of the longest caption, so long scale wordings
    // do not stretch the page.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(30);
    return combo;
}

// Factors and probabilities are stored as a tenth of the item's value.
double tenth(int value)
{
    // -1 must pass unscaled: as -0.1 it would no longer equal the -1.0 that ComputeWariant tests
    // for.
    return value == -1 ? -1.0 : value * 0.1;
}

// Points at the five inputs of one variant inside a TRiskScore, so the code for the three variants
// need not be written three times. The pointers are good only as long as that object lives.
struct VariantFields {
    int* ludz;
    int* mat;
    double* ekspozycja;
    double* prawdop;
    int* extra;
};

// Variant A has the fields without a number, B those ending in 1 and C those ending in 2; any
// number other than 1 or 2 leads to A.
VariantFields fieldsOf(TRiskScore& rs, int variant)
{
    switch (variant) {
    case 1: return {&rs.Skutki_ludz1, &rs.Skutki_mat1, &rs.Ekspozycja1, &rs.Prawdop1, &rs.CzynnikExtra1};
    case 2: return {&rs.Skutki_ludz2, &rs.Skutki_mat2, &rs.Ekspozycja2, &rs.Prawdop2, &rs.CzynnikExtra2};
    default: return {&rs.Skutki_ludz, &rs.Skutki_mat, &rs.Ekspozycja, &rs.Prawdop, &rs.CzynnikExtra};
    }
}

// A risk value with its category word and recommendation.
void showRisk(double r, QLabel* value, QLabel* category, QLabel* recommendation)
{
    QString level, action;
    RiskStore->GetDoruzaText(&r, level, action);
    value->setText(formatFixed(r, 2, 14));
    category->setText(level);
    recommendation->setText(action);
}

bool exposureEditing()
{
    // Editing is allowed as long as no options are loaded.
    return !RiskStore->Options || RiskStore->Options->EdycjaEkspozycji;
}

// The first item whose stored form equals the value, or -1.
int itemOf(const QComboBox* combo, double stored, bool scaled)
{
    for (int i = 0; i < combo->count(); ++i) {
        const int value = combo->itemData(i).toInt();
        // The comparison is exact, which works because the item is scaled by the same tenth that
        // comboSelected stores with.
        if ((scaled ? tenth(value) : double(value)) == stored)
            return i;
    }
    return -1;
}

void selectStored(QComboBox* combo, double stored, bool scaled)
{
    const int item = itemOf(combo, stored, scaled);
    // A value that is not on the scale leaves the combo where it was instead of emptying it.
    if (item >= 0)
        combo->setCurrentIndex(item);
}

} // namespace

// Only an occurrence remembers the caller's hazard. Each successful save copies the edited values
// into it, so that object must outlive the window.
TViewEdycjaZagr::TViewEdycjaZagr(QWidget* owner, TZagr* callerZagr, int kind, int editMode, int idZagr, int targetFirm)
    : FormBase(owner, FormKind::MdiChild),
      m_editMode(editMode),
      m_kind(kind),
      m_idZagr(idZagr),
      m_callerZagr(kind == KindOccurrence ? callerZagr : nullptr)
{
    setObjectName("ViewEdycjaZagr");
    // Picks the table to work on: a template is always in the catalogue, number 0; an occurrence
    // is in the company given, or in the current one when targetFirm is negative.
    if (kind != KindOccurrence)
        m_targetFirm = 0;
    else if (targetFirm >= 0)
        m_targetFirm = targetFirm;
    else
        m_targetFirm = currentFirmId();
    // Any method number other than 0 counts as 1, PN-N-18002; without options the Risk Score
    // method is used.
    m_method = RiskStore->Options && RiskStore->Options->Method != 0 ? 1 : 0;
    buildUi();
    connectAttachmentTabs();
    for (TDrawGridEx* grid : {SgZagroz, DrawOpis, DrawKartyChar})
        grid->installEventFilter(this);
    loadZagr();
    // Needs the loaded hazard: for a new one it may write default exposures into DaneRS.
    SetupScales(m_method);
    if (m_method == 0) {
        m_globalMethod = m_zagr->DaneRS ? m_zagr->DaneRS->Metoda : 2;
        // setChecked does not emit clicked, so showing the stored method here does not run the
        // handler that records a user's choice.
        for (int i = 0; i < 3; ++i)
            QList<QRadioButton*>{RBMetoda0, RBMetoda1, RBMetoda2}[i]->setChecked(m_globalMethod == i);
    }
    // After a failed load m_zagr is only an empty stand-by object, and saving it could overwrite a
    // real row.
    BZapisz->setEnabled(!m_loadFailed);
    m_unchanged = true;
    placeOnMainWindow();
}

TViewEdycjaZagr::~TViewEdycjaZagr() = default;

void TViewEdycjaZagr::loadZagr()
{
    m_pick = std::make_unique<TDor>();
    m_pnData = std::make_unique<TRiskDataPN>();
    m_zagr = std::make_unique<TZagr>();
    // A new hazard has no row to read. It gets both sets of values whatever the method, since the
    // pages and SaveZagr work on whichever set is present.
    if (m_editMode == 0) {
        m_zagr->DaneRS = new TRiskScore;
        m_zagr->DanePN = new TPolskaNorma;
        return;
    }
    // With no options loaded, -1 asks the session for the values of both methods.
    const int readMode = RiskStore->Options ? m_method : -1;
    TZagrSession session(m_targetFirm, readMode, true);
    if (!session.Opened) {
        m_loadFailed = true;
        errorBox("Nie można otworzyć bazy danych wybranej firmy!", "Błąd", this);
        return;
    }
    m_zagr->Id_zagr = m_idZagr;
    try {
        session.GetZagr(*m_zagr, true, true, true);
    } catch (const Exception& error) {
        // The row is gone: the window shows an empty hazard that must never be written.
        m_loadFailed = true;
        // Replaced by a fresh object because the failed read may have filled part of the old one.
        m_zagr = std::make_unique<TZagr>();
        errorBox(error.Message(), "Błąd", this);
        return;
    }
    // In a catalogue row with an Id_mop, Id_gzagr is used as a company number: that company's
    // table is opened and GetZagrForMOP completes the hazard from it. If the table does not open,
    // the values read above stay.
    if (m_targetFirm == 0 && m_zagr->Id_mop > 0 && m_method == 0 && m_zagr->Id_gzagr > 0) {
        TZagrSession company(m_zagr->Id_gzagr, 0, true);
        if (company.Opened)
            company.GetZagrForMOP(*m_zagr);
    }
    // Kept so that writeZagr asks the owner about the name only when it differs from the stored
    // one.
    m_loadedName = m_zagr->Nazwa;
}

void TViewEdycjaZagr::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    PageControl->addTab(buildCharacteristicTab(), "Charakterystyka");
    PageControl->addTab(buildActionsTab(), "Środki ochrony");
    PageControl->addTab(buildRiskScoreTab(), "Szacowanie ryzyka (Risk Score)");
    PageControl->addTab(buildMethodTab(), "Metoda liczenia ryzyka globalnego");
    PageControl->addTab(buildPNTab(), "Szacowanie ryzyka (PN-N-18002)");
    PageControl->addTab(buildIndicatorTab(), "Wskaźniki NDS / NDN");
    PageControl->addTab(
        buildDocumentTab("DrawOpis", "CB_OpisList_1", "Dodaj opis", "BitBtn1", "Usuń opis", "BitBtn2", &Panel_Opis),
        "Opis zagrożenia");
    PageControl->addTab(buildDocumentTab("DrawKartyChar", "CB_OpisList_2", "Dodaj kartę", "BitBtn3", "Usuń kartę",
                                         "BitBtn4", &Panel_Charakter),
                        "Charakterystyka substancji i mieszanin chemicznych");
    layout->addWidget(PageControl, 1);
    BZapisz = namedButton(this, "BZapisz", "Zapisz");
    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BZapisz, BZamknij}));
    connectCommand(BZapisz, &QPushButton::clicked, [this] { SaveZagr(); });
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
    // textEdited reports typing only, not setText, so filling the field in ShowZagr does not mark
    // the hazard as changed.
    connectCommand(EZagroz, &QLineEdit::textEdited, [this](const QString& text) {
        m_zagr->Nazwa = text;
        setChanged();
    });
    // Connected after the pages are added, since adding the first one already emits
    // currentChanged. The signal comes once the page has switched, which is why tabChanging has to
    // go back instead of holding the user on the page.
    connectCommand(PageControl, &QTabWidget::currentChanged, [this](int index) { tabChanging(index); });
    connectRiskScore();
    connectPN();
    resize(1040, 720);
}

// Builds three strips of which only some are seen: SetupScales shows the places and the fixed name
// for an occurrence, and the editable name for a template.
QWidget* TViewEdycjaZagr::buildHeader()
{
    auto* header = new QWidget(this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelView1 = new QWidget(header);
    PanelView1->setObjectName("PanelView1");
    auto* places = new QGridLayout(PanelView1);
    places->setContentsMargins(0, 0, 0, 0);
    LPzp = makeLabel(PanelView1, "LPzp", true);
    LMop = makeLabel(PanelView1, "LMop", true);
    places->addWidget(new QLabel("Czynność:", PanelView1), 0, 0);
    places->addWidget(LPzp, 0, 1);
    places->addWidget(new QLabel("Miejsce:", PanelView1), 1, 0);
    places->addWidget(LMop, 1, 1);
    places->setColumnStretch(1, 1);
    PanelView2 = new QWidget(header);
    PanelView2->setObjectName("PanelView2");
    auto* nameLabel = new QHBoxLayout(PanelView2);
    nameLabel->setContentsMargins(0, 0, 0, 0);
    LZagroz = makeLabel(PanelView2, "LZagroz", true);
    nameLabel->addWidget(new QLabel("Zagrożenie:", PanelView2));
    nameLabel->addWidget(LZagroz, 1);
    PanelView3 = new QWidget(header);
    PanelView3->setObjectName("PanelView3");
    auto* nameEdit = new QHBoxLayout(PanelView3);
    nameEdit->setContentsMargins(0, 0, 0, 0);
    EZagroz = new QLineEdit(PanelView3);
    EZagroz->setObjectName("EZagroz");
    EZagroz->setMaxLength(255); // the width of the name column
    nameEdit->addWidget(new QLabel("Nazwa zagrożenia:", PanelView3));
    nameEdit->addWidget(EZagroz, 1);
    layout->addWidget(PanelView1);
    layout->addWidget(PanelView2);
    layout->addWidget(PanelView3);
    return header;
}

QWidget* TViewEdycjaZagr::buildRiskScoreTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    PWariantControl = new QTabWidget(tab);
    PWariantControl->setObjectName("PWariantControl");
    for (int v = 0; v < 3; ++v)
        PWariantControl->addTab(buildRiskScoreVariant(v), QString("Wariant ") + QChar(u'A' + v));
    layout->addWidget(PWariantControl, 1);
    // The summary stands below the variant pages, not on one of them, so it stays in sight
    // whichever variant is open.
    PMaxDoruza = new QGroupBox(tab);
    PMaxDoruza->setObjectName("PMaxDoruza");
    auto* summary = new QGridLayout(PMaxDoruza);
    LWariant = makeLabel(PMaxDoruza, "LWariant", true);
    LWariant->setText(VariantHeading(0));
    LWartoscRyzyka0 = makeLabel(PMaxDoruza, "LWartoscRyzyka0", true);
    LKatRyzyka0 = makeLabel(PMaxDoruza, "LKatRyzyka0", true);
    LAkcja0 = makeLabel(PMaxDoruza, "LAkcja0");
    LAkcja0->setWordWrap(true);
    LAkccept0 = makeLabel(PMaxDoruza, "LAkccept0", true);
    Dzkor = namedButton(PMaxDoruza, "Dzkor", "Zaplanuj działania korygujące");
    DzkorWeryfikacja = namedButton(PMaxDoruza, "DzkorWeryfikacja", "Zarejestruj weryfikację");
    summary->addWidget(LWariant, 0, 0, 1, 3);
    summary->addWidget(new QLabel("Wartość ryzyka:", PMaxDoruza), 1, 0);
    summary->addWidget(LWartoscRyzyka0, 1, 1);
    summary->addWidget(new QLabel("Kategoria ryzyka:", PMaxDoruza), 2, 0);
    summary->addWidget(LKatRyzyka0, 2, 1);
    summary->addWidget(new QLabel("Działanie:", PMaxDoruza), 3, 0);
    summary->addWidget(LAkcja0, 3, 1);
    summary->addWidget(LAkccept0, 4, 1);
    summary->addWidget(Dzkor, 1, 2);
    summary->addWidget(DzkorWeryfikacja, 2, 2);
    summary->setColumnStretch(1, 1);
    layout->addWidget(PMaxDoruza);
    return tab;
}

// Builds one variant page and stores its widgets in RS[v]. Object names end in v + 1, so variant
// A, v = 0, has CBLudzie1 and BSzacujS_1.
QWidget* TViewEdycjaZagr::buildRiskScoreVariant(int v)
{
    auto* page = new QWidget(this);
    const QString n = QString::number(v + 1);
    RiskScoreVariant& c = RS[std::size_t(v)];
    auto* layout = new QGridLayout(page);

    auto* skutki = new QGroupBox(" Skutki ", page);
    auto* skutkiGrid = new QGridLayout(skutki);
    c.CBLudzie = makeCombo(skutki, "CBLudzie" + n);
    c.CBMoney = makeCombo(skutki, "CBMoney" + n);
    c.BSzacujS = namedButton(skutki, "BSzacujS_" + n, "Szacuj");
    skutkiGrid->addWidget(new QLabel("dla ludzi:", skutki), 0, 0);
    skutkiGrid->addWidget(c.CBLudzie, 0, 1);
    skutkiGrid->addWidget(new QLabel("straty materialne:", skutki), 1, 0);
    skutkiGrid->addWidget(c.CBMoney, 1, 1);
    skutkiGrid->addWidget(c.BSzacujS, 1, 2);
    skutkiGrid->setColumnStretch(1, 1);

    auto* ekspo = new QGroupBox(" Ekspozycja ", page);
    auto* ekspoGrid = new QGridLayout(ekspo);
    c.CBEkspo = makeCombo(ekspo, "CBEkspo" + n);
    c.P = makeLabel(ekspo, "P" + n);
    c.P->setText("przeczytaj...");
    c.P->setCursor(Qt::PointingHandCursor);
    setColour(c.P, clRed);
    // A label has no click signal of its own; eventFilter turns this one into a link that opens
    // the help.
    c.P->installEventFilter(this);
    ekspoGrid->addWidget(c.CBEkspo, 0, 0);
    ekspoGrid->addWidget(c.P, 0, 1);
    ekspoGrid->setColumnStretch(0, 1);

    auto* prawdop = new QGroupBox(" Prawdopodobieństwo ", page);
    auto* prawdopGrid = new QGridLayout(prawdop);
    c.CBPrawdop = makeCombo(prawdop, "CBPrawdop" + n);
    c.BSzacujP = namedButton(prawdop, "BSzacujP_" + n, "Szacuj");
    prawdopGrid->addWidget(c.CBPrawdop, 0, 0);
    prawdopGrid->addWidget(c.BSzacujP, 0, 1);
    prawdopGrid->setColumnStretch(0, 1);

    auto* extra = new QGroupBox(" Dodatkowe czynniki ", page);
    auto* extraGrid = new QGridLayout(extra);
    c.CBCzynnikExtra = makeCombo(extra, "CBCzynnikExtra" + n);
    extraGrid->addWidget(c.CBCzynnikExtra, 0, 0);

    auto* results = new QGroupBox(" Wynik ", page);
    auto* r = new QGridLayout(results);
    // Each entry points at a label member of the variant, so the loop below can create the label,
    // store it and place it beside its caption in one go.
    const struct {
        QLabel** label;
        const char* name;
        const char* caption;
    } rows[] = {{&c.LPotencjalne, "LPotencjalne", "Skutki:"},
                {&c.LEkspo, "LEkspo", "Ekspozycja:"},
                {&c.LOcenaPrawdo, "LOcenaPrawdo", "Prawdopodobieństwo:"},
                {&c.LDodatkoweCzynniki, "LDodatkoweCzynniki", "Mnożnik dodatkowych czynników:"},
                {&c.LPoziomAccept, "LPoziomAccept", "Poziom akceptacji:"},
                {&c.LWartoscRyzyka, "LWartoscRyzyka", "Wartość ryzyka:"},
                {&c.LKatRyzyka, "LKatRyzyka", "Kategoria ryzyka:"},
                {&c.LAkcja, "LAkcja", "Działanie:"},
                {&c.LAkccept, "LAkccept", "Ryzyko:"}};
    int row = 0;
    for (const auto& entry : rows) {
        *entry.label = makeLabel(results, QString::fromUtf8(entry.name) + n, true);
        (*entry.label)->setWordWrap(true);
        r->addWidget(new QLabel(QString::fromUtf8(entry.caption), results), row, 0);
        r->addWidget(*entry.label, row++, 1);
    }
    r->setColumnStretch(1, 1);

    layout->addWidget(skutki, 0, 0);
    layout->addWidget(ekspo, 1, 0);
    layout->addWidget(prawdop, 2, 0);
    layout->addWidget(extra, 3, 0);
    // The results span the four rows of input groups on their left.
    layout->addWidget(results, 0, 1, 4, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    return page;
}

QWidget* TViewEdycjaZagr::buildMethodTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* group = new QGroupBox(" Metoda liczenia ryzyka globalnego typowa dla : ", tab);
    auto* g = new QVBoxLayout(group);
    const char* const captions[] = {"zagrożeń mogących spowodować chorobę zawodową",
                                    "zagrożeń urazowych, awarii, wypadków", "innych zagrożeń, np. katastrof"};
    const char* const explanations[] = {
        "Dla wszystkich zagrożeń lokalnych ustalana jest łączna ekspozycja, która jest mnożona przez sumę iloczynów "
        "skutków i prawdopodobieństwa.",
        "Obliczana jest suma wszystkich  wartości ryzyka lokalnego bez rozróżniania skutków. ",
        "Dla każdego skutku obliczane są sumy ryzyka lokalnego. Największa z nich wybierana jest jako wartość ryzyka "
        "globalnego."};
    QRadioButton* radios[3];
    // The button's index is also the number stored in Metoda, so the order of captions and
    // explanations must not change on its own.
    for (int i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        radios[i]->setObjectName("RBMetoda" + QString::number(i));
        auto* explanation = new QLabel(QString::fromUtf8(explanations[i]), group);
        explanation->setWordWrap(true);
        explanation->setIndent(20);
        g->addWidget(radios[i]);
        g->addWidget(explanation);
        // Reacts to clicked, which only the user causes. The choice goes into m_globalMethod as
        // well as the hazard, because SaveZagr sets Metoda from m_globalMethod again.
        connectCommand(radios[i], &QRadioButton::clicked, [this, i] {
            m_globalMethod = i;
            if (m_zagr->DaneRS)
                m_zagr->DaneRS->Metoda = i;
            setChanged();
        });
    }
    RBMetoda0 = radios[0];
    RBMetoda1 = radios[1];
    RBMetoda2 = radios[2];
    // Matches the value 2 the constructor falls back on when the hazard has no Risk Score values.
    RBMetoda2->setChecked(true);
    layout->addWidget(group);
    auto* note = new QLabel("UWAGA: Przy dodawaniu nowego zagrożenia wzorcowego domyślnie ustawiana jest metoda "
                            "typowa dla innych zagrożeń. Podane metody liczenia ryzyka globalnego są tylko sugestią "
                            "twórców programu i mogą być modyfikowane przez użytkownika.",
                            tab);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    return tab;
}

void TViewEdycjaZagr::connectRiskScore()
{
    for (int v = 0; v < 3; ++v) {
        RiskScoreVariant& c = RS[std::size_t(v)];
        const std::pair<QComboBox*, int> combos[] = {{c.CBLudzie, People},
                                                     {c.CBMoney, Money},
                                                     {c.CBEkspo, Exposure},
                                                     {c.CBPrawdop, Probability},
                                                     {c.CBCzynnikExtra, Extra}};
        // activated fires on the user's choice only, not on setCurrentIndex, so fillCombo and
        // ComputeWariant can move the combos without writing back into the hazard.
        for (const auto& [combo, kind] : combos)
            connectCommand(combo, &QComboBox::activated, [this, kind, v] { comboSelected(kind, v); });
        connectCommand(c.BSzacujP, &QPushButton::clicked, [this, v] { openCalculator(true, v); });
        connectCommand(c.BSzacujS, &QPushButton::clicked, [this, v] { openCalculator(false, v); });
    }
    // DaneRS holds the results of the variant calculated last, so turning to another page
    // calculates again to make them belong to the page shown.
    connectCommand(PWariantControl, &QTabWidget::currentChanged, [this](int variant) {
        const double level = acceptanceLevel();
        RiskStore->CalcRiskScore(m_zagr.get(), &level, variant);
    });
}

// Fills all the combos and adapts the window to the kind of hazard. The combos end up on their
// first entries, so the stored values must be shown after this call, not before it.
void TViewEdycjaZagr::SetupScales(int method)
{
    const bool rs = method != 1;
    // Chooses the column of share ranges printed beside the exposure words; without options it is
    // the second.
    const bool rangesB = !RiskStore->Options || RiskStore->Options->ObliczanieEkspozycji == 1;
    for (int v = 0; v < 3; ++v) {
        RiskScoreVariant& c = RS[std::size_t(v)];
        fillCombo(c.CBLudzie, peopleItems(), rs);
        fillCombo(c.CBMoney, moneyItems(), rs);
        fillCombo(c.CBEkspo, exposureItems(rs, rangesB), rs);
        fillCombo(c.CBPrawdop, probabilityItems(), rs);
        fillCombo(c.CBCzynnikExtra, extraItems, rs);
        c.CBEkspo->setEnabled(exposureEditing());
        // The calculators are offered for occurrences only.
        c.BSzacujP->setVisible(m_kind == KindOccurrence);
        c.BSzacujS->setVisible(m_kind == KindOccurrence);
    }
    for (PNVariant& p : PN) {
        p.CBPrawdop->setCurrentIndex(0);
        p.CB_Nastep->setCurrentIndex(0);
        p.CB_Czynnik_Dodatkowy->setCurrentIndex(0);
    }
    const bool occurrence = m_kind == KindOccurrence;
    Panel_Opis->setVisible(!occurrence);
    Panel_Charakter->setVisible(!occurrence);
    LOpisLocal->setVisible(occurrence);
    LOpisGlobal->setVisible(!occurrence);
    PanelView3->setVisible(!occurrence);
    PanelView2->setVisible(occurrence);
    PanelView1->setVisible(occurrence);
    for (QPushButton* b : {Dzkor, DzkorWeryfikacja, Dzkor2, DzkorWeryfikacja2})
        b->setVisible(occurrence);
    // Hidden for now; ShowZagr brings it back for a template under the Risk Score method.
    PageControl->setTabVisible(TabMetoda, false);
    const QString caption = occurrence ? QStringLiteral("Wystąpienia zagrożeń") : QStringLiteral("zagrożenie wzorcowe");
    if (m_editMode == 2) {
        setWindowTitle("Zmień - " + caption);
    } else {
        setWindowTitle("Nowe " + caption);
        if (!exposureEditing() && m_zagr->DaneRS) {
            TRiskScore& values = *m_zagr->DaneRS;
            // With exposure editing switched off the user cannot pick a value, so a new hazard
            // starts with 10.0 in all three variants.
            values.Ekspozycja = values.Ekspozycja1 = values.Ekspozycja2 = 10.0;
        }
    }
}

void TViewEdycjaZagr::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Show events come again whenever the window reappears. Filling the pages only the first time
    // keeps later ones from replacing what the user has entered.
    if (!m_shown)
        runCommand([this] { FormShow(); });
}

void TViewEdycjaZagr::FormShow()
{
    HourglassCursor hourglass;
    ShowZagr();
    showStartPage();
    // Filling the pages is not an edit, so the mark is reset after it. m_shown follows last and
    // stays false if the filling throws.
    m_unchanged = true;
    m_shown = true;
}

void TViewEdycjaZagr::showStartPage()
{
    if (!m_startPage)
        return;
    const int tab = *m_startPage == StartPage::Metoda ? TabMetoda
        : *m_startPage == StartPage::PN               ? TabPN
                                                      : TabRiskScore;
    // The page asked for may belong to the method not in use and be hidden; the page chosen by
    // ShowZagr then stays.
    if (!PageControl->isTabVisible(tab))
        return;
    // Without the guard the switch would go through the indicator check in tabChanging, which
    // could send it to another page.
    m_guardTab = true;
    PageControl->setCurrentIndex(tab);
    m_currentTab = tab;
    m_guardTab = false;
}

void TViewEdycjaZagr::ShowZagr()
{
    // Hiding and switching pages emits currentChanged; the guard makes tabChanging merely note the
    // page until the setup is done.
    m_guardTab = true;
    // All pages tied to a method are hidden first, so only those of the method in use can be
    // visible afterwards.
    for (int tab : {TabRiskScore, TabMetoda, TabPN, TabWskazniki})
        PageControl->setTabVisible(tab, false);
    if (m_method == 1) {
        PageControl->setTabVisible(TabPN, true);
        PageControl->setTabVisible(TabWskazniki, true);
        PageControl->setCurrentIndex(TabPN);
        // The three risks start from zero before ShowPN, so none is carried over from an earlier
        // display.
        m_values = {0.0, 0.0, 0.0};
        ShowPN();
    } else {
        PageControl->setTabVisible(TabRiskScore, true);
        // An occurrence keeps the method its template sets on every company copy.
        PageControl->setTabVisible(TabMetoda, m_kind != KindOccurrence);
        PageControl->setCurrentIndex(TabRiskScore);
        ShowAllRiskScore();
    }
    m_currentTab = PageControl->currentIndex();
    m_guardTab = false;
    if (!m_zagr) {
        errorBox("Brak danych o zagrożeniu!", "Błąd", this);
        return;
    }
    EZagroz->setText(m_zagr->Nazwa);
    LZagroz->setText(m_zagr->Nazwa);
    {
        // setPlainText emits textChanged; blocking it keeps the loading of the description from
        // passing as typing.
        const QSignalBlocker block(RECharakter);
        RECharakter->setPlainText(m_zagr->Opis);
    }
    LoadDorList();
    LoadOpisList();
}

void TViewEdycjaZagr::ShowAllRiskScore()
{
    if (!m_zagr) {
        errorBox("Brak danych o zagrożeniu!", "Błąd", this);
        return;
    }
    if (!m_zagr->DaneRS)
        return;
    // The first pass calculates each variant's risk into m_values and the second sets the combos
    // from the stored fields. ComputeWariant may fill in a missing exposure and leaves C's results
    // in DaneRS, so the closing call calculates and shows A anew.
    for (int v = 0; v < 3; ++v)
        ShowRiskScore(v);
    for (int v = 0; v < 3; ++v)
        ComputeWariant(v);
    ShowRiskScore(0);
}

double TViewEdycjaZagr::acceptanceLevel() const
{
    // Occurrences are measured against the threshold set in the store, templates against a fixed
    // 70.
    return m_kind == KindOccurrence ? RiskStore->Threshold : 70.0;
}

// Calculates one variant, records its risk and repaints its labels, then does the same for the
// summary with the highest of the three. CalcRiskScore puts its results into the shared DaneRS, so
// each result must be read before the next call.
void TViewEdycjaZagr::ShowRiskScore(int variant)
{
    // Cleared before any early return, so no risk from an earlier state stays on display.
    for (QLabel* l : {LWartoscRyzyka0, LKatRyzyka0, LAkcja0, LAkccept0})
        l->clear();
    Dzkor->setEnabled(false);
    Dzkor2->setEnabled(false);
    if (!m_zagr || !m_zagr->DaneRS) {
        errorBox("Brak danych o zagrożeniu!", "Błąd", this);
        return;
    }
    const double level = acceptanceLevel();
    RiskScoreVariant& c = RS[std::size_t(variant)];
    for (QLabel* l : {c.LWartoscRyzyka, c.LKatRyzyka, c.LAkcja, c.LAkccept, c.LPotencjalne, c.LOcenaPrawdo, c.LEkspo,
                      c.LPoziomAccept})
        l->clear();
    if (variant == 0)
        c.LDodatkoweCzynniki->clear();
    TRiskScore& rs = *m_zagr->DaneRS;
    RiskStore->CalcRiskScore(m_zagr.get(), &level, variant);
    m_values[std::size_t(variant)] = rs.WartoscRyzyka;
    const VariantFields f = fieldsOf(rs, variant);
    // A negative value means no consequence has been chosen, and the label stays blank.
    c.LPotencjalne->setText(rs.Skutki >= 0 ? QString::number(rs.Skutki) : QString());
    c.LOcenaPrawdo->setText(FormatScaleValue(*f.prawdop));
    c.LEkspo->setText(FormatScaleValue(*f.ekspozycja));
    c.LDodatkoweCzynniki->setText(*f.extra >= 1 ? "2" : "1");
    c.LPoziomAccept->setText(level < 0 ? QStringLiteral(" ") : formatFixed(level, 2, 14));
    const double r = rs.WartoscRyzyka;
    if (r >= 0)
        showRisk(r, c.LWartoscRyzyka, c.LKatRyzyka, c.LAkcja);
    // The verdict needs all three inputs. A risk equal to the level is still acceptable: with a
    // level of 70, 70 is green and 70.5 red.
    if (rs.Skutki >= 0 && *f.prawdop >= 0 && *f.ekspozycja >= 0) {
        const bool above = r > level;
        for (QLabel* l : {c.LWartoscRyzyka, c.LKatRyzyka, c.LAkcja, c.LAkccept})
            setColour(l, above ? clRed : clGreen);
        c.LAkccept->setText(above ? "NIEAKCEPTOWALNE" : "AKCEPTOWALNE");
    }
    // The summary follows the highest risk as the values change and names no variant while
    // none has been estimated.
    const int worst = HighestVariant(m_values);
    // This overwrites the results of the variant handled above, which is why its risk was copied
    // into r and m_values first.
    if (worst >= 0)
        RiskStore->CalcRiskScore(m_zagr.get(), &level, worst);
    LWariant->setText(worst >= 0 ? VariantHeading(worst) : QString());
    // -1.0 keeps the summary blank and the button for corrective actions disabled.
    const double shown = worst >= 0 ? rs.WartoscRyzyka : -1.0;
    if (shown >= 0) {
        showRisk(shown, LWartoscRyzyka0, LKatRyzyka0, LAkcja0);
        const bool above = shown > level;
        for (QLabel* l : {LWartoscRyzyka0, LKatRyzyka0, LAkcja0, LAkccept0})
            setColour(l, above ? clRed : clGreen);
        LAkccept0->setText(above ? "NIEAKCEPTOWALNE" : "AKCEPTOWALNE");
        // Corrective actions can be planned from here only when the highest risk exceeds the
        // level.
        Dzkor->setEnabled(above);
    }
}

// Recalculates a variant and sets its combos to the stored values. Its labels are left alone;
// those are up to ShowRiskScore.
void TViewEdycjaZagr::ComputeWariant(int variant)
{
    if (!m_zagr || !m_zagr->DaneRS)
        return;
    const double level = acceptanceLevel();
    RiskStore->CalcRiskScore(m_zagr.get(), &level, variant);
    RiskScoreVariant& c = RS[std::size_t(variant)];
    const VariantFields f = fieldsOf(*m_zagr->DaneRS, variant);
    // A missing exposure is left unchosen only if the user may choose one; otherwise the field
    // gets 10.0 and the combo the first entry after the prompt, the two being changed together.
    if (exposureEditing() || *f.ekspozycja != -1.0) {
        selectStored(c.CBEkspo, *f.ekspozycja, true);
    } else {
        c.CBEkspo->setCurrentIndex(1);
        *f.ekspozycja = 10.0;
    }
    // Consequences and the extra factor are stored as whole numbers and compared unscaled;
    // exposure and probability go through tenth.
    selectStored(c.CBLudzie, *f.ludz, false);
    selectStored(c.CBMoney, *f.mat, false);
    selectStored(c.CBPrawdop, *f.prawdop, true);
    selectStored(c.CBCzynnikExtra, *f.extra, false);
}

void TViewEdycjaZagr::comboSelected(int kind, int variant)
{
    if (!m_zagr || !m_zagr->DaneRS)
        return;
    // The window takes no input until the new value is stored and shown, so a second choice cannot
    // come in between.
    setEnabled(false);
    const VariantFields f = fieldsOf(*m_zagr->DaneRS, variant);
    const RiskScoreVariant& c = RS[std::size_t(variant)];
    // Writes the entry into the field of the right variant: item value 60 is stored as a
    // probability of 6.0, while a consequence of 15 stays 15.
    switch (kind) {
    case People: *f.ludz = c.CBLudzie->currentData().toInt(); break;
    case Money: *f.mat = c.CBMoney->currentData().toInt(); break;
    case Exposure: *f.ekspozycja = tenth(c.CBEkspo->currentData().toInt()); break;
    case Probability: *f.prawdop = tenth(c.CBPrawdop->currentData().toInt()); break;
    default: *f.extra = c.CBCzynnikExtra->currentData().toInt(); break;
    }
    // Must follow the assignment, as it calculates from the stored fields and not from the combos.
    ShowRiskScore(variant);
    setChanged();
    setEnabled(true);
}

void TViewEdycjaZagr::openCalculator(bool probability, int variant)
{
    openWindow(
        this,
        [&]() -> QWidget* {
            // The calculators get the window's own hazard and the variant number, not a copy, and
            // the name as it stands in the field, saved or not.
            if (probability)
                return new TViewKalkPrawdop(this, variant, m_zagr.get(), EZagroz->text(), QDate::currentDate().year());
            return new TViewKalkStratyMat(this, variant, m_zagr.get(), EZagroz->text());
        },
        FailureBox::Named);
}

bool TViewEdycjaZagr::eventFilter(QObject* watched, QEvent* event)
{
    // A list grid gets its size only once its tab is first shown: its column follows the grid.
    if (event->type() == QEvent::Resize)
        for (TDrawGridEx* grid : {SgZagroz, DrawOpis, DrawKartyChar})
            if (watched == grid)
                grid->setColWidth(0, std::max(50, grid->width() - 20));
    // Makes the label of each variant act as a link: blue under the pointer, red otherwise, with
    // the help opened when the mouse button is released.
    for (const RiskScoreVariant& c : RS) {
        if (watched != c.P)
            continue;
        if (event->type() == QEvent::MouseButtonRelease)
            runCommand([] { RiskStore->ShowHelp(15, 1001); });
        else if (event->type() == QEvent::Enter)
            setColour(c.P, Qt::blue);
        else if (event->type() == QEvent::Leave)
            setColour(c.P, clRed);
    }
    // The event still goes on to the base class, so grids and labels keep their normal behaviour.
    return FormBase::eventFilter(watched, event);
}

void TViewEdycjaZagr::setChanged()
{
    m_unchanged = false;
}

// Receives what other windows report: a picked parameter, whose number travels in the pointer
// argument, and changed limit values. Both answer 0; other messages go to the base.
int TViewEdycjaZagr::Perform(int message, int code, void* pointer)
{
    if (message == WindowMessage::ParamPicked) {
        ParamPicked(code, pointerAsNumber(pointer));
        return 0;
    }
    if (message == WindowMessage::LimitValues) {
        NdsListChanged(code);
        return 0;
    }
    return FormBase::Perform(message, code, pointer);
}

// Brings the values into their final form, writes them, then shows what was stored. A failed
// indicator check does not stop the write; it only leads the user back to that tab and keeps the
// window marked as changed.
bool TViewEdycjaZagr::SaveZagr()
{
    bool pnChecked = true;
    if (TRiskScore* rs = m_zagr->DaneRS) {
        rs->Metoda = m_globalMethod;
        const double level = acceptanceLevel();
        // When another variant carries the highest risk, its values move into A and the user is
        // told. An answer of 0 means nothing moved.
        if (const int moved = ExchangeWorstIntoA(*rs, m_values))
            informationBox(ExchangeMessage(moved), "Informacja", this);
        // Runs after the exchange, so the results stored with the hazard are those of the new
        // variant A.
        RiskStore->CalcRiskScore(m_zagr.get(), &level, 0);
    }
    if (m_zagr->DanePN) {
        pnChecked = SavePN();
        m_pnData->SelectMaxWariant(m_zagr->DanePN);
        // The admissibility of the value about to be stored, not the one loaded.
        m_zagr->DanePN->Dopuszczalne = m_pnData->IsDopuszczalne(&m_zagr->DanePN->Wynik);
    }
    const bool written = writeZagr();
    // The exchange may have moved values between variants, so the pages are repainted even when
    // the write was refused.
    if (m_method == 0)
        ShowAllRiskScore();
    if (written && !pnChecked) {
        // The rest was written; the indicator tab still holds what must be saved.
        m_unchanged = false;
        m_guardTab = true;
        PageControl->setCurrentIndex(TabWskazniki);
        m_currentTab = TabWskazniki;
        m_guardTab = false;
    }
    return written;
}

// Refuses an empty name, a name already taken and a table that does not open, in this order and
// before anything is stored. After that a new hazard is added or an existing one updated, the
// owner is told, and removed links are deleted.
bool TViewEdycjaZagr::writeZagr()
{
    const QString name = EZagroz->text();
    if (name.isEmpty()) {
        informationBox("Nazwa zagrożenia musi być wypełniona!", "Informacja", this);
        return false;
    }
    // An unchanged name is not checked, as the hazard's own stored name would count as a
    // duplicate.
    if (name != m_loadedName && Owner()) {
        QString proposed = name;
        if (sendMessage(Owner(), WindowMessage::NameCheck, &proposed) > 0) {
            informationBox("Taka nazwa zagrożenia istnieje już w bazie.\nNależy wybrać inną pozycję.", "Informacja",
                           this);
            return false;
        }
    }
    TZagrSession session(m_targetFirm, RiskStore->Options ? m_method : 0, false);
    if (!session.Opened) {
        errorBox("Nie można otworzyć bazy danych wybranej firmy!", "Błąd", this);
        return false;
    }
    m_zagr->Nazwa = name;
    writeActionIds();
    if (m_editMode == 0) {
        session.AddZagr(*m_zagr);
        m_unchanged = true;
        sendMessage(Owner(), WindowMessage::HazardChanged, WindowMessage::HazardsAdded, m_zagr.get());
        // From here the window edits the row just added: a second save takes the update branch
        // instead of adding the hazard again.
        m_editMode = 2;
        m_idZagr = m_zagr->Id_zagr;
    } else {
        // Templates go three ways: their corrective actions are written under number 0, then the
        // row is updated either in the catalogue or, with a positive Id_gzagr, through
        // UpdateZagrForMOP for that company.
        if (m_targetFirm == 0) {
            if (m_zagr->Id_zagr > 0) {
                TDzkorSession actions(0, false);
                actions.WriteByZagr(m_zagr.get());
            }
            if (m_zagr->Id_gzagr <= 0) {
                // The last argument passes the template's method on to the company copies; the
                // update of an occurrence below leaves it off.
                session.UpdateZagr(*m_zagr, true, true);
            } else {
                session.UpdateZagrForMOP(*m_zagr, m_zagr->Id_gzagr);
                // The id is restored because GetZagr locates the row by it, and the actions are
                // cleared so that reading starts from an empty list.
                m_zagr->Id_zagr = m_idZagr;
                m_zagr->DzialaniaKor.Clear();
                session.GetZagr(*m_zagr, true, true, true);
            }
        } else {
            session.UpdateZagr(*m_zagr, true, false);
        }
        m_unchanged = true;
        sendMessage(Owner(), WindowMessage::HazardChanged, WindowMessage::HazardEdited, m_zagr.get());
    }
    // Runs only after the hazard is stored; a save refused above leaves the removed links in the
    // table.
    deleteRemovedLinks();
    m_loadedName = name;
    if (m_kind == KindOccurrence && m_callerZagr) {
        // The caller's object changes only after a successful write, so closing without saving
        // leaves it as it was.
        m_callerZagr->Assign(*m_zagr);
        sendMessage(Owner(), WindowMessage::HazardChanged, WindowMessage::TemplateUpdated, nullptr);
    }
    return true;
}

bool TViewEdycjaZagr::canClose()
{
    if (!saveBeforeClosing())
        return false;
    // The reminder comes only once closing is settled, not when the user cancels or the save
    // fails.
    remindDzkor();
    return true;
}

bool TViewEdycjaZagr::saveBeforeClosing()
{
    // After a failed load there is nothing worth keeping, so the window closes without a question.
    if (m_unchanged || m_loadFailed)
        return true;
    switch (askYesNoCancel("Czy zapisać zmienione dane?", "Zapis danych", MsgIcon::Question, this)) {
    case MsgAnswer::Yes: {
        // Starts as false, so a save that does not run to its end keeps the window open.
        bool saved = false;
        runCommand([&] { saved = SaveZagr(); });
        return saved;
    }
    case MsgAnswer::No: return true;
    default: return false;
    }
}

void TViewEdycjaZagr::tabChanging(int index)
{
    // Only the PN-N-18002 method checks indicators. For guarded switches, the other method or the
    // same page, the new page is simply noted.
    if (m_guardTab || m_method != 1 || index == m_currentTab) {
        m_currentTab = index;
        return;
    }
    if (!CheckWskazniki()) {
        // Leaving a tab is refused while an indicator has no limit value.
        const QSignalBlocker block(PageControl);
        // The page has already switched, so it is set back here. Signals are blocked to keep this
        // from calling the method again, and m_currentTab is therefore updated by hand.
        PageControl->setCurrentIndex(TabWskazniki);
        m_currentTab = TabWskazniki;
        return;
    }
    m_currentTab = index;
}
