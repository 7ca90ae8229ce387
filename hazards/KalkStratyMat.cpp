/*
 * Turns seven kinds of material loss, in thousands of PLN, into a total and a score for one
 * variant of a hazard's Risk Score data. The losses, their captions and their edit fields are
 * parallel lists matched by position, walked with the same index when the form is built, filled
 * and read. The first show loads the fields; each edit then writes the losses back and refreshes
 * the total and the score's wording. Saving puts the score into the variant and messages the
 * owner. With no Risk Score data the fields show a question mark and nothing is calculated.
 */
#include "hazards/KalkStratyMat.h"

#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "hazards/CalculatorRules.h"
#include "hazards/EdycjaZagrInput.h"
#include "platform/gui/Controls.h"
#include "platform/system/NumberFormat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Enough for any loss in thousand PLN, little enough to stay a plain number.
constexpr int MaxChars = 15;

// These point into the record itself, so writing through one changes the hazard's data, and they
// hold only while that record lives. The order has to match lossRows and edits(): index 3 is SC
// here and ESC there, and a swap in one list alone would file amounts under the wrong loss.
std::array<double*, 7> lossesOf(TRiskScore& rs)
{
    return {&rs.SL, &rs.SW, &rs.SP, &rs.SC, &rs.KA, &rs.UK, &rs.IS};
}

// Gives the caller a reference to assign through: variant 1 reaches Skutki_mat1, 2 reaches
// Skutki_mat2, and any other number Skutki_mat.
int& scoreOf(TRiskScore& rs, int variant)
{
    return variant == 1 ? rs.Skutki_mat1 : variant == 2 ? rs.Skutki_mat2 : rs.Skutki_mat;
}

// One kind of loss as the form shows it: the object name given to its edit field, the bold
// caption, and the explanation set beneath.
struct LossRow {
    const char* edit;
    const char* caption;
    const char* explanation;
};

// The loops and arrays are fixed at seven, so another kind of loss needs them, lossesOf and the
// named fields changed together with this table.
const LossRow lossRows[] = {
    {"ESL", "Straty ludzkie - poszkodowani", "(koszty absencji, odszkodowania, rehabilitacja itp.)"},
    {"ESW", "Straty wyposażenia",
     "(zniszczone surowce, półprodukty, produkty, budynki, urządzenia, uszkodzone narzędzia, maszyny, sprzęt, "
     "instalacje itp.)"},
    {"ESP", "Straty produkcyjne",
     "(opóźnienia w produkcji i postoje spowodowane uszkodzeniem narzędzi, maszyn, urządzeń, pojazdów, spowodowane "
     "zdenerwowaniem, szokiem, dekoncentracją pracowników itp.)"},
    {"ESC", "Stracony czas pracy",
     "(sprzątanie, przywrócenie porządku, badanie zdarzenia, praca administracyjna itp.)"},
    {"EKA", "Koszty akcji ratowniczej", "(zużyte środki i materiały, koszty służb ratowniczych itp.)"},
    {"EUK", "Utracone korzyści", "(zmniejszona wydajność, straty kontraktów itp.)"},
    {"EIS", "Inne straty", "(koszty badania wypadku, obsługa prawna, ekspertyzy, kary, awaryjne dostawy itp.)"},
};

} // namespace

TViewKalkStratyMat::TViewKalkStratyMat(QWidget* owner, int variant, TZagr* zagr, const QString& name)
    : FormBase(owner, FormKind::MdiChild), m_variant(variant), m_zagr(zagr)
{
    setObjectName("ViewKalkStratyMat");
    buildUi();
    LZagrozenieOpis->setText(name);
    setWindowTitle("Kalkulator potencjalnych strat materialnych");
    placeOnMainWindow(0);
}

void TViewKalkStratyMat::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("Szacowanie potencjalnych strat materialnych związanych z zagrożeniem", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    LZagrozenieOpis = new QLabel(this);
    LZagrozenieOpis->setObjectName("LZagrozenieOpis");
    LZagrozenieOpis->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(LZagrozenieOpis);

    auto* lossBox = new QGroupBox(" Specyfikacja strat ", this);
    auto* grid = new QGridLayout(lossBox);
    // Captured by value in the validator's lambda below, which goes on using it after buildUi has
    // returned.
    const QChar separator = QLocale().decimalPoint().front();
    std::array<QLineEdit*, 7> made{};
    for (int i = 0; i < 7; ++i) {
        const LossRow& row = lossRows[i];
        auto* caption = new QLabel(QString::fromUtf8(row.caption), lossBox);
        caption->setFont(bold);
        auto* explanation = new QLabel(QString::fromUtf8(row.explanation), lossBox);
        explanation->setWordWrap(true);
        auto* edit = new QLineEdit(lossBox);
        edit->setObjectName(row.edit);
        edit->setMaxLength(MaxChars);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(110);
        edit->setValidator(
            new FilterValidator([separator](const QString& t) { return KeepDecimal(t, separator); }, edit));
        connectCommand(edit, &QLineEdit::textChanged, [this] { EditChange(); });
        // Each loss takes two grid rows: for i = 3 the caption, field and unit sit in row 6, and
        // the explanation spans all three columns of row 7.
        grid->addWidget(caption, 2 * i, 0);
        grid->addWidget(edit, 2 * i, 1);
        grid->addWidget(new QLabel("tys. PLN", lossBox), 2 * i, 2);
        grid->addWidget(explanation, 2 * i + 1, 0, 1, 3);
        made[i] = edit;
    }
    grid->setColumnStretch(0, 1);
    // The array is local to buildUi, so the fields are kept in named members, taken in the order
    // of lossRows.
    ESL = made[0];
    ESW = made[1];
    ESP = made[2];
    ESC = made[3];
    EKA = made[4];
    EUK = made[5];
    EIS = made[6];
    layout->addWidget(lossBox);

    auto* result = new QGroupBox(this);
    auto* resultGrid = new QGridLayout(result);
    resultGrid->setContentsMargins(8, 8, 10, 8);
    LStraty = new QLabel(result);
    LStraty->setObjectName("LStraty");
    LStraty->setFont(bold);
    LStraty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EParametr = new QLineEdit(result);
    EParametr->setObjectName("EParametr");
    EParametr->setReadOnly(true);
    EParametr->setAlignment(Qt::AlignRight);
    EParametr->setFixedWidth(200);
    resultGrid->addWidget(new QLabel("Całkowite straty materialne", result), 0, 0);
    resultGrid->addWidget(LStraty, 0, 1, Qt::AlignRight);
    resultGrid->addWidget(new QLabel("Wartość parametru w metodzie Risk Score:", result), 1, 0);
    resultGrid->addWidget(EParametr, 1, 1, Qt::AlignRight);
    layout->addWidget(result);

    BClose = namedButton(this, "BClose", "Zapisz i zamknij");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BClose, BAnuluj}));
    connectCommand(BClose, &TViewKalkStratyMat::BCloseClick);
    connectCommand(BAnuluj, &TViewKalkStratyMat::BAnulujClick);
    setCancelButton(BAnuluj);
    resize(640, 560);
}

void TViewKalkStratyMat::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Only the first show loads the fields; reopening a hidden form keeps what they hold.
    if (!m_filled)
        runCommand([this] { FormShow(); });
    m_filled = true;
}

void TViewKalkStratyMat::FormShow()
{
    TRiskScore* rs = m_zagr ? m_zagr->DaneRS : nullptr;
    const auto fields = edits();
    for (int i = 0; i < 7; ++i) {
        // Keeps EditChange from running once per field while the later ones are still unfilled.
        // The block ends with each pass of the loop, so typing is noticed afterwards.
        const QSignalBlocker block(fields[i]);
        if (!rs)
            fields[i]->setValidator(nullptr); // the filter would drop the "?"
        fields[i]->setText(rs ? formatFloat(QString(), *lossesOf(*rs)[i]) : QStringLiteral("?"));
    }
    // Needed because the filling above raised no signals. Without a record it returns at once, and
    // the total and the score stay blank.
    EditChange();
}

void TViewKalkStratyMat::EditChange()
{
    TRiskScore* rs = m_zagr ? m_zagr->DaneRS : nullptr;
    if (!rs)
        return;
    const auto fields = edits();
    const auto losses = lossesOf(*rs);
    for (int i = 0; i < 7; ++i) {
        double value = 0.0;
        // A loss is replaced only when its text parses as a number; otherwise the record keeps the
        // former amount, and that amount counts in the total.
        if (textToFloat(fields[i]->text(), value))
            *losses[i] = value;
    }
    // Works from the record rather than the fields, so it must come after the loop that writes the
    // losses.
    const double total = TotalLoss(*rs);
    LStraty->setText(formatFixed(total, 2, 16) + " tys. PLN");
    m_result = MaterialScore(total);
    QString text;
    RiskStore->GetSkutkiMatText(&m_result, text);
    EParametr->setText(text);
}

void TViewKalkStratyMat::BCloseClick()
{
    // Recalculates first, so the stored score belongs to the amounts now in the record.
    EditChange();
    if (m_zagr && m_zagr->DaneRS) {
        // The score must be in place before the owner is told, since the message carries just the
        // variant number and not the score.
        scoreOf(*m_zagr->DaneRS, m_variant) = m_result;
        sendMessage(Owner(), WindowMessage::ParamPicked, WindowMessage::CalculatorResult, numberAsPointer(m_variant));
    }
    close();
}

// The variant's score stays as it was, and the owner gets no message.
void TViewKalkStratyMat::BAnulujClick()
{
    close();
}
