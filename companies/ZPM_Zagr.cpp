/*
 * Shows the hazards held in the program clipboard in a three-column grid that can be searched by
 * name and emptied. When the window has a context record, one hazard can also be picked: a copy is
 * stored for the company through a TZagrSession, the context is reloaded from it, the owner is
 * told and the window closes. FillGrid puts each hazard's pointer in the Data of its cells and
 * BWybierzClick reads it back, so the grid must be refilled whenever the clipboard set is replaced
 * or deleted.
 */
#include "companies/ZPM_Zagr.h"

#include "components/DrawGridEx.h"
#include "data/RiskClipBoard.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Needs zagr.DaneRS to be set, which clipboardHazardTexts checks first. The score is calculated on
// a copy because CalcRiskScore takes a pointer it can write through, while zagr is const.
QString riskScoreWord(const TZagr& zagr)
{
    TZagr copy(zagr);
    const double threshold = RiskStore->Threshold;
    RiskStore->CalcRiskScore(&copy, &threshold, 0);
    const double value = copy.DaneRS->WartoscRyzyka;
    if (value == -1.0)
        return {};
    QString level, recommendation;
    RiskStore->GetDoruzaText(&value, level, recommendation);
    return level;
}

QString riskScoreMethod(int metoda)
{
    switch (metoda) {
    case 0: return "choroba zawodowa";
    case 1: return "uraz, awaria, wypadek";
    default: return "inne zagrożenia";
    }
}

// Bit 1 wins over bits 2 and 4, and with none of the three set the first wording is the default:
// flags 0, 1 and 3 give "wg. ciężkości następstw", flags 2, 4 and 6 give "wg. NDS/NDN".
QString normMethod(const TPolskaNorma& norma)
{
    const int bits = norma.IdsPN.FlagiMetody;
    return (bits & 1) || !(bits & 6) ? "wg. ciężkości następstw" : "wg. NDS/NDN";
}

} // namespace

// Returns three texts on every path, since FillGrid indexes the list with columns 0 to 2.
QStringList clipboardHazardTexts(const TZagr& zagr)
{
    if (zagr.DaneRS)
        return {zagr.Nazwa, riskScoreWord(zagr), riskScoreMethod(zagr.DaneRS->Metoda)};
    if (zagr.DanePN) {
        TRiskDataPN estimate;
        TPolskaNorma values = *zagr.DanePN;
        estimate.Compute(&values);
        QString word;
        estimate.GetKategoriaText(&values.Wynik, word);
        return {zagr.Nazwa, word, normMethod(*zagr.DanePN)};
    }
    return {zagr.Nazwa, QString(), QString()};
}

// A null context makes the window view-only: showEvent hides BWybierz and drops the double click,
// and BWybierzClick refuses. A context that is given must outlive the window, because a pick
// writes into it.
TView_ZPM_Zagr::TView_ZPM_Zagr(QWidget* owner, TZagr* context, int firmId)
    : FormBase(owner, FormKind::MdiChild), Context(context), FirmId(firmId)
{
    buildUi();
    placeOnMainWindow();
}

void TView_ZPM_Zagr::buildUi()
{
    setObjectName("View_ZPM_Zagr");
    setWindowTitle("Podgląd zagrożeń...");
    useToolWindowBorder();
    resize(620, 420);
    auto* search = new QGroupBox(" Wyszukaj zagrożenie: ", this);
    ESzukajNazwa = new QLineEdit(search);
    ESzukajNazwa->setObjectName("ESzukajNazwa");
    ESzukajNazwa->installEventFilter(this);
    BSzukaj = namedButton(search, "BSzukaj", "&Znajdź");
    auto* options = new QGroupBox(" Opcje wyszukiwania : ", search);
    RBFirst = new QRadioButton("Szukaj na początku nazwy", options);
    RBFirst->setObjectName("RBFirst");
    RBFirst->setChecked(true);
    RBEny = new QRadioButton("Szukaj w dowolnym miejscu nazwy", options);
    RBEny->setObjectName("RBEny");
    auto* optionRows = new QVBoxLayout(options);
    optionRows->addWidget(RBFirst);
    optionRows->addWidget(RBEny);
    auto* searchRows = new QGridLayout(search);
    searchRows->addWidget(new QLabel("Nazwa zagrożenia bądź jego część:", search), 0, 0, 1, 2);
    searchRows->addWidget(ESzukajNazwa, 1, 0);
    searchRows->addWidget(BSzukaj, 1, 1);
    searchRows->addWidget(options, 0, 2, 2, 1);
    searchRows->setColumnStretch(0, 1);

    SgZagroz = new TDrawGridEx(this);
    SgZagroz->setObjectName("SgZagroz");
    SgZagroz->FSetColCount(3);
    SgZagroz->FSetFixedCols(0);
    SgZagroz->FSetRowCount(2);
    SgZagroz->FSetFixedRows(1);
    SgZagroz->FSetAutoNumber(false);
    SgZagroz->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    SgZagroz->setColWidth(0, 361);
    SgZagroz->setColWidth(1, 103);
    SgZagroz->setColWidth(2, 108);
    SgZagroz->setRowHeight(0, 46);
    SgZagroz->Loaded();

    BWybierz = namedButton(this, "BWybierz", "Wybierz");
    BCancel = namedButton(this, "BCancel", "Zamknij");
    BDel = namedButton(this, "BDel", "Wyczyść");
    QHBoxLayout* bottom = buttonRow({BDel, createSuggestionButton(this)}, {BWybierz, BCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(SgZagroz, 1);
    layout->addLayout(bottom);
    setCancelButton(BCancel);

    connectCommand(BWybierz, &QPushButton::clicked, [this] { BWybierzClick(); });
    connectCommand(BCancel, &QPushButton::clicked, [this] { close(); });
    connectCommand(BSzukaj, &TView_ZPM_Zagr::BSzukajClick);
    connectCommand(BDel, &TView_ZPM_Zagr::BDelClick);
}

// Refills on each show, so a window shown again picks up what the clipboard holds by then. Focus
// comes last because Hold disables the grid during the fill and Set enables it again.
void TView_ZPM_Zagr::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    BWybierz->setVisible(Context != nullptr);
    if (Context)
        SgZagroz->OnDblClick = [this](QObject*) { runCommand([this] { BWybierzClick(); }); };
    else
        SgZagroz->OnDblClick = nullptr;
    FillGrid();
    SgZagroz->setFocus();
}

bool TView_ZPM_Zagr::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ESzukajNazwa && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand([this] { BSzukajClick(); });
            // Returning true ends the key press here, so Enter starts the search and is not
            // handled again by the edit field.
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TView_ZPM_Zagr::FillGrid()
{
    SgZagroz->Hold();
    const TSetOfZagr* hazards = RiskStore->ClipBoard ? RiskStore->ClipBoard->Zagr : nullptr;
    const int count = hazards && hazards->Count > 0 ? hazards->Count : 0;
    // An empty clipboard still gets one blank data row, with Tag -1 and null Data; three hazards
    // give 4 rows, and row 3 shows Get(2). Setting the count rebuilds all cells, so the titles
    // have to be written after it.
    SgZagroz->FSetRowCount(count > 0 ? count + 1 : 2);
    for (int row = 1; row < SgZagroz->RowCount(); ++row) {
        const TZagr* zagr = count > 0 ? hazards->Get(row - 1) : nullptr;
        const QStringList texts = zagr ? clipboardHazardTexts(*zagr) : QStringList{QString(), QString(), QString()};
        for (int column = 0; column < 3; ++column) {
            TCell* cell = SgZagroz->FGetCell(column, row);
            cell->Text = texts[column];
            cell->Tag = zagr ? zagr->Id_zagr : -1;
            cell->Data = const_cast<TZagr*>(zagr);
        }
    }
    const QStringList titles{"Zagrożenie", "Szacowanie ryzyka wzorcowego", "Sposób liczenia ryzyka globalnego"};
    for (int column = 0; column < 3; ++column) {
        TCell* title = SgZagroz->FGetCell(column, 0);
        title->Text = titles[column];
        if (column > 0)
            title->FSetWordWrap(true);
    }
    SgZagroz->Set();
}

bool TView_ZPM_Zagr::BWybierzClick()
{
    HourglassCursor hourglass;
    const int row = qMax(SgZagroz->FixedRows(), SgZagroz->row());
    const auto* source = static_cast<const TZagr*>(SgZagroz->FGetCell(0, row)->Data);
    if (!source || !Context)
        return false;
    if (!source->Nazwa.isEmpty()) {
        QString name = source->Nazwa;
        // An answer above 0 means the name is already taken there; a hazard without a name is not
        // asked about.
        if (sendMessage(Owner(), WindowMessage::NameCheck, &name) > 0) {
            informationBox("Taka nazwa zagrożenia istnieje już w kontekście bieżącej czynności i miejsca. \n"
                           "Należy wybrać inną pozycję.",
                           "Informacja", this);
            return false;
        }
    }
    const int firmId = FirmId > 0 ? FirmId : currentFirmId();
    if (firmId <= 0) {
        informationBox("Nie wybrano przedsiębiorstwa, do którego można wkleić zagrożenie.", "Informacja", this);
        return false;
    }
    TZagr copy(*source);
    copy.Id_pzp = Context->Id_pzp;
    copy.Id_mop = Context->Id_mop;
    copy.Id_parent = 0;
    TZagrSession session(firmId, -1, false);
    if (!session.Opened) {
        errorBox("Nie można otworzyć tabeli zagrożeń przedsiębiorstwa.", "Błąd", this);
        return false;
    }
    for (int i = 0; i < copy.DzialaniaKor.Count; ++i) {
        copy.DzialaniaKor.Block[i].Stan = 2;
        copy.DzialaniaKor.Block[i].Id_gzagr = copy.Id_gzagr;
    }
    // Context needs the new id before GetZagr, which fills that same record. The owner is told
    // only after the reload, so it finds the context up to date.
    Context->Id_zagr = session.CopyZagr(copy);
    session.GetZagr(*Context, true, true, true);
    sendMessage(Owner(), WindowMessage::HazardChanged, WindowMessage::HazardsAdded, nullptr);
    close();
    return true;
}

bool TView_ZPM_Zagr::Search(int fromRow)
{
    const TPosFind position = RBEny->isChecked() || !RBFirst->isChecked() ? pfAnywhere : pfBegin;
    return SgZagroz->FindValue(0, ESzukajNazwa->text().trimmed(), true, true, position, fromRow, true);
}

// Starts below the current row, so a match there is not simply found again, and then retries from
// the first data row. With 5 rows and row 2 current it searches from 3, then from 1; with row 4
// current the start wraps to 1 at once and no second pass is made. Blank text counts as not found.
void TView_ZPM_Zagr::BSzukajClick()
{
    const int first = SgZagroz->FixedRows();
    int start = SgZagroz->row() + 1;
    if (start >= SgZagroz->RowCount())
        start = first;
    const bool found =
        !ESzukajNazwa->text().trimmed().isEmpty() && (Search(start) || (start != first && Search(first)));
    if (found)
        SgZagroz->setFocus();
    else
        informationBox("Nie znaleziono rekordu w bazie zagrożeń !", "Informacja", this);
}

void TView_ZPM_Zagr::BDelClick()
{
    if (!RiskStore->ClipBoard || !RiskStore->ClipBoard->Zagr)
        return;
    // The grid's cells still point at the hazards of this set, so FillGrid must follow the delete
    // directly; it meets the null set and leaves one blank row.
    delete RiskStore->ClipBoard->Zagr;
    RiskStore->ClipBoard->Zagr = nullptr;
    FillGrid();
}
