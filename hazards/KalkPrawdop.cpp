/*
 * Turns three whole numbers typed by the user into a percentage, a probability value and its
 * wording, and hands the probability to one variant of a hazard's Risk Score data. The first show
 * copies the record into the fields; from then on each text change writes the fields back into the
 * record and works the result out again. The result stays in the form until the save button stores
 * it in the variant and messages the owner. Without a hazard or its Risk Score data the form still
 * opens, but nothing is calculated or stored.
 */
#include "hazards/KalkPrawdop.h"

#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "hazards/CalculatorRules.h"
#include "hazards/EdycjaZagrInput.h"
#include "platform/gui/Controls.h"
#include "platform/system/NumberFormat.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Long enough for any head count or year, short enough for an int.
constexpr int MaxDigits = 9;

// Returns a reference so that the caller can assign straight into the record: variant 2 reaches
// Prawdop2, while 0 and any number besides 1 and 2 reach Prawdop.
double& probabilityOf(TRiskScore& rs, int variant)
{
    return variant == 1 ? rs.Prawdop1 : variant == 2 ? rs.Prawdop2 : rs.Prawdop;
}

} // namespace

TViewKalkPrawdop::TViewKalkPrawdop(QWidget* owner, int variant, TZagr* zagr, const QString& name, int currentYear)
    : FormBase(owner, FormKind::MdiChild), m_variant(variant), m_zagr(zagr), m_year(currentYear)
{
    setObjectName("ViewKalkPrawdop");
    // Creates the labels and fields, so it has to run before LZagrozenieText is filled.
    buildUi();
    LZagrozenieText->setText(name);
    setWindowTitle("Kalkulator prawdopodobieństwa");
    useToolWindowBorder();
    placeOnMainWindow(0);
}

QLineEdit* TViewKalkPrawdop::makeEdit(const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(MaxDigits);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new FilterValidator(KeepDigits, edit));
    connectCommand(edit, &QLineEdit::textChanged, [this] { EditChange(); });
    return edit;
}

void TViewKalkPrawdop::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("Obliczanie prawdopodobieństwa wystąpienia skutków zagrożenia:", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    LZagrozenieText = new QLabel(this);
    LZagrozenieText->setObjectName("LZagrozenieText");
    LZagrozenieText->setWordWrap(true);
    auto* note = new QLabel("Kliknij przycisk Zapisz i zamknij, aby pobrać wynik do aktywnego wariantu w zakładce "
                            "Szacowanie ryzyka. Wartości wprowadzone w kalkulatorze zostaną zapamiętane.",
                            this);
    note->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(LZagrozenieText);
    layout->addWidget(note);

    EN = makeEdit("EN");
    ER = makeEdit("ER");
    EW = makeEdit("EW");
    auto* people = new QGroupBox("Pracownicy: ", this);
    auto* peopleGrid = new QGridLayout(people);
    peopleGrid->addWidget(new QLabel("Średnia liczba narażonych pracowników w ciągu roku:", people), 0, 0);
    peopleGrid->addWidget(EN, 0, 1);
    layout->addWidget(people);

    auto* stats = new QGroupBox(" Statystyka wypadków: ", this);
    auto* statsGrid = new QGridLayout(stats);
    LLiczbaLat = new QLabel(stats);
    LLiczbaLat->setObjectName("LLiczbaLat");
    statsGrid->addWidget(new QLabel("Statystyka wypadków znana jest od roku:", stats), 0, 0);
    statsGrid->addWidget(ER, 0, 1);
    statsGrid->addWidget(LLiczbaLat, 0, 2);
    statsGrid->addWidget(new QLabel("Liczba wypadków:", stats), 1, 0);
    statsGrid->addWidget(EW, 1, 1);
    layout->addWidget(stats);

    auto* result = new QGroupBox(" Wyliczone prawdopodobieństwo: ", this);
    auto* resultGrid = new QGridLayout(result);
    LP = new QLabel(result);
    LP->setObjectName("LP");
    Label9 = new QLabel("wzór", result);
    Label9->setObjectName("Label9");
    Label9->setCursor(Qt::PointingHandCursor);
    QFont link = Label9->font();
    link.setUnderline(true);
    Label9->setFont(link);
    // A QLabel has no click signal, so its mouse events are caught in eventFilter instead.
    Label9->installEventFilter(this);
    setLinkColour(Qt::blue);
    LDoruza = new QLabel(result);
    LDoruza->setObjectName("LDoruza");
    LDoruza->setFont(bold);
    // The longest words of the scale run to two lines rather than cut the label before them.
    LDoruza->setWordWrap(true);
    resultGrid->addWidget(new QLabel("Wartość arytmetyczna:", result), 0, 0);
    resultGrid->addWidget(LP, 0, 1);
    resultGrid->addWidget(Label9, 0, 2);
    resultGrid->addWidget(new QLabel("Wartość parametru w metodzie Risk Score:", result), 1, 0);
    resultGrid->addWidget(LDoruza, 1, 1, 1, 2);
    layout->addWidget(result);

    BClose = namedButton(this, "BClose", "Zapisz i zamknij");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BClose, BAnuluj}));
    connectCommand(BClose, &TViewKalkPrawdop::BCloseClick);
    connectCommand(BAnuluj, &TViewKalkPrawdop::BAnulujClick);
    setCancelButton(BAnuluj);
    resize(520, 400);
}

void TViewKalkPrawdop::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Qt sends a show event each time the form reappears; the flag keeps a later one from filling
    // the fields again.
    if (!m_filled)
        runCommand([this] { FormShow(); });
    m_filled = true;
}

void TViewKalkPrawdop::FormShow()
{
    TRiskScore* rs = m_zagr ? m_zagr->DaneRS : nullptr;
    if (rs) {
        // A start year of 0 is replaced in the record itself, so 2000 stays there even if the user
        // types nothing.
        if (rs->R == 0)
            rs->R = 2000;
        // With signals live, filling EN would run EditChange while ER and EW are still empty, and
        // their zeros would overwrite R and W before they are shown.
        const QSignalBlocker n(EN), r(ER), w(EW);
        EN->setText(QString::number(rs->N));
        ER->setText(QString::number(rs->R));
        EW->setText(QString::number(rs->W));
    }
    // The blocked signals announced nothing, so the first result has to be worked out by a direct
    // call.
    EditChange();
}

void TViewKalkPrawdop::EditChange()
{
    TRiskScore* rs = m_zagr ? m_zagr->DaneRS : nullptr;
    if (!rs)
        return;
    // An empty field counts as 0, because toInt returns 0 for text that is no number. The limit of
    // nine digits keeps each value within an int.
    rs->N = EN->text().toInt();
    rs->R = ER->text().toInt();
    rs->W = EW->text().toInt();
    // Widened to 64 bits before subtracting, so the difference cannot overflow. With 2024 as the
    // current year, 2000 gives 24, and a half-typed 20 gives 2004 until the rest is entered.
    LLiczbaLat->setText("liczba lat " + QString::number(qint64(m_year) - rs->R));
    const double percent = AccidentPercent(rs->N, rs->R, rs->W, m_year);
    m_result = ProbabilityValue(percent);
    LP->setText(formatFixed(percent, 2, 14) + " %");
    QString text;
    RiskStore->GetPrawdopText(&m_result, text);
    LDoruza->setText(text);
}

void TViewKalkPrawdop::BCloseClick()
{
    // Brings the record and m_result up to date with the fields before the result is stored.
    EditChange();
    if (m_zagr && m_zagr->DaneRS) {
        // Stored before the message goes out, so an owner that reads the record on receipt finds
        // the new probability. The message's last argument carries the variant number itself, not
        // the address of anything.
        probabilityOf(*m_zagr->DaneRS, m_variant) = m_result;
        sendMessage(Owner(), WindowMessage::ParamPicked, WindowMessage::CalculatorResult, numberAsPointer(m_variant));
    }
    close();
}

// Leaves the variant's probability as it was and sends the owner no message.
void TViewKalkPrawdop::BAnulujClick()
{
    close();
}

void TViewKalkPrawdop::Label9Click()
{
    RiskStore->ShowHelp(15, 1002);
}

void TViewKalkPrawdop::setLinkColour(const QColor& colour)
{
    QPalette palette = Label9->palette();
    palette.setColor(QPalette::WindowText, colour);
    Label9->setPalette(palette);
}

bool TViewKalkPrawdop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label9) {
        if (event->type() == QEvent::MouseButtonRelease)
            runCommand([this] { Label9Click(); });
        else if (event->type() == QEvent::Enter)
            setLinkColour(QColor(128, 0, 128));
        else if (event->type() == QEvent::Leave)
            setLinkColour(Qt::blue);
    }
    // Events of the label are passed on even after being acted upon, so its ordinary handling
    // continues.
    return FormBase::eventFilter(watched, event);
}
