/*
 * Shows one profile's aggregated hazards in the upper grid and, below, the single occurrences
 * behind the selected one. Selecting a row runs selectRow, which sets SelectedZagr, and then
 * FillComponentGrid, which filters by it, so that order matters. Cells of the upper grid point at
 * the records in Params, which must therefore outlive the rows shown. riskScore() picks between
 * two sets of columns and record types, and every cast of a record follows it. Corrective actions
 * are loaded on first use, edited in memory and written only on saving; Saved tells canClose
 * whether to ask.
 */
#include "hazards/SumarycznaOcena.h"

#include "components/DrawGridEx.h"
#include "data/Dzkor.h"
#include "data/DzkorSession.h"
#include "data/MOPSession.h"
#include "data/Options.h"
#include "data/PracownikSession.h"
#include "data/ProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskDataPN.h"
#include "data/RiskScore.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/NumberFormat.h"
#include "registers/EdycjaDzkorLista.h"
#include "registers/EdycjaNiezgodnosci.h"
#include "registers/RaportUniversal.h"
#include "registers/RaportZestawProfil.h"
#include "reports/RecordTexts.h"
#include "reports/ReportRecords.h"
#include "workplaces/Pracownicy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Starts as one title row over one blank row; the fill methods set the real size later.
TDrawGridEx* summaryGrid(QWidget* parent, const char* name)
{
    auto* grid = new TDrawGridEx(parent);
    grid->setObjectName(name);
    grid->SetCount(2, 2);
    grid->FSetFixedRows(1);
    grid->FSetFixedCols(0);
    grid->setOptions(grid->options() | goRowSelect);
    grid->Loaded();
    return grid;
}

QString occurrenceNumber(double value, int digits)
{
    // A negative number stands for no value and shows as a dash. A share arrives here already
    // multiplied by 100, which keeps its sign.
    return value < 0 ? QStringLiteral("-") : formatFixed(value, digits);
}

QString wayText(int metoda)
{
    return limitValueMethod(metoda) ? QStringLiteral("wg NDS/NDN") : QStringLiteral("wg ciężkości następstw");
}

void setTitles(TDrawGridEx* grid, const QStringList& titles)
{
    // Writes to the title row, so the grid must already have as many columns as there are titles.
    for (int col = 0; col < titles.size(); ++col)
        grid->FGetCell(col, 0)->Text = titles[col];
}

} // namespace

TViewSumarycznaOcena::TViewSumarycznaOcena(QWidget* owner, TOcenaParams* params)
    : FormBase(owner, FormKind::MdiChild), Params(params)
{
    setObjectName("ViewSumarycznaOcena");
    buildUi();
    setWindowTitle("Sumaryczna ocena ryzyka");
    setMinimumSize(660, 460);
    resize(680, 520);
    placeOnMainWindow();
}

TViewSumarycznaOcena::~TViewSumarycznaOcena() = default;

void TViewSumarycznaOcena::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Profil:", this));
    LProfil = new QLabel(this);
    LProfil->setObjectName("LProfil");
    QFont bold = LProfil->font();
    bold.setBold(true);
    LProfil->setFont(bold);
    top->addWidget(LProfil, 1);
    layout->addLayout(top);
    layout->addWidget(new QLabel(" Wszystkie zagrożenia występujące w profilu:", this));
    DrawZagr = summaryGrid(this, "DrawZagr");
    layout->addWidget(DrawZagr);
    auto* actions = new QHBoxLayout;
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj zagrożenia");
    BDzkor = namedButton(this, "Dzkor", "Zaplanuj działania korygujące");
    BDzkor->setEnabled(false);
    DzkorWeryfikacja = namedButton(this, "DzkorWeryfikacja", "Zarejestruj weryfikację");
    actions->addWidget(BDrukuj);
    actions->addWidget(BDzkor);
    actions->addWidget(DzkorWeryfikacja);
    actions->addStretch();
    layout->addLayout(actions);
    Panel3 = new QWidget(this);
    auto* lower = new QVBoxLayout(Panel3);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(new QLabel(" Składowe wystąpienia zagrożenia:", Panel3));
    DrawPzp = summaryGrid(Panel3, "DrawPzp");
    lower->addWidget(DrawPzp, 1);
    layout->addWidget(Panel3, 1);
    auto* bar = new QHBoxLayout;
    BUserSugest = createSuggestionButton(this);
    BStanKarta = namedButton(this, "BStanKarta", "Stanowiskowa karta oceny ryzyka");
    BKartaSzczegol = namedButton(this, "BKartaSzczegol", "Szczegółowa karta oceny ryzyka");
    BZapisz = namedButton(this, "BZapisz", "Zapisz");
    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    for (QPushButton* b : {BUserSugest, BStanKarta, BKartaSzczegol, BZapisz, BZamknij})
        bar->addWidget(b);
    layout->addLayout(bar);
    // Selections made while the window is still being filled are ignored; FormShow fills both
    // grids itself.
    DrawZagr->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (Shown)
            runCommand([this, row] { DrawZagrSelectCell(row); });
    };
    connectCommand(BDrukuj, &TViewSumarycznaOcena::BDrukujClick);
    connectCommand(BDzkor, &TViewSumarycznaOcena::DzkorClick);
    connectCommand(DzkorWeryfikacja, &TViewSumarycznaOcena::DzkorWeryfikacjaClick);
    connectCommand(BZapisz, &QPushButton::clicked, [this] { BZapiszClick(); });
    connectCommand(BStanKarta, &QPushButton::clicked, [this] { BStanKartaClick(pkStanCard); });
    connectCommand(BKartaSzczegol, &QPushButton::clicked, [this] { BStanKartaClick(pkSzczegCard); });
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
}

void TViewSumarycznaOcena::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Shown is set near the end of FormShow, so a first fill that fails is tried again at the next
    // show.
    if (!Shown)
        runCommand([this] { FormShow(); });
}

void TViewSumarycznaOcena::FormShow()
{
    const HourglassCursor hourglass;
    LProfil->setText(Params ? Params->ProfilName : QString());
    // The upper grid comes first: filling it selects a row, and the lower grid shows that row's
    // occurrences.
    FillZagrGrid();
    FillComponentGrid();
    Shown = true;
    // The number of columns is known only after the fill, so the widths are set again here.
    Panel3Resize();
}

bool TViewSumarycznaOcena::riskScore() const
{
    // Risk Score is the default: the other method holds only when the records have PLNorma entries
    // and no Risk Score ones. Without parameters or records the window therefore shows the Risk
    // Score columns.
    return !(Params && Params->RData && !Params->RData->HasRScore() && Params->RData->HasPLNorma());
}

void TViewSumarycznaOcena::FillZagrGrid()
{
    const TSetOfRData* records = Params ? Params->RData : nullptr;
    std::vector<int> rows;
    // Takes the smaller of the record count and the vector's length, so 12 records in a vector of
    // 20 give 12 and no index runs past the end.
    const int size = records
        ? std::min(records->Count, int(records->HasRScore() ? records->RScore.size() : records->PLNorma.size()))
        : 0;
    for (int index = 0; index < size; ++index) {
        // The two vectors hold different record types, so one branch is cast to the shared base to
        // give the expression a single type.
        const TRData* record = records->HasRScore()
            ? static_cast<const TRData*>(records->RScore[std::size_t(index)].get())
            : records->PLNorma[std::size_t(index)].get();
        if (record && record->Id_profil == Params->Id_profil)
            rows.push_back(index);
    }
    const bool rs = riskScore();
    DrawZagr->Hold();
    // The title row plus one row per record, but at least one blank row: 3 records give 4 rows,
    // none gives 2.
    DrawZagr->SetCount(rs ? 5 : 4, rows.empty() ? 2 : int(rows.size()) + 1);
    DrawZagr->FSetFixedRows(1);
    if (rs)
        setTitles(DrawZagr, {"Nazwa zagrożenia", "Ryzyko", "Kategoria", "Akceptowalne", "Opt."});
    else
        setTitles(DrawZagr, {"Nazwa zagrożenia", "Ryzyko", "Szacowanie", "Dopuszczalność"});
    if (rs)
        DrawZagr->FGetCell(1, 0)->FSetAlignment(taRightJustify);
    int row = 1;
    for (int index : rows) {
        const TRData* record = records->HasRScore()
            ? static_cast<const TRData*>(records->RScore[std::size_t(index)].get())
            : records->PLNorma[std::size_t(index)].get();
        DrawZagr->FGetCell(0, row)->Tag = record->Id_gzagr;
        // A record without a template hazard leaves its row blank and without a record pointer, so
        // Unacceptable answers false for it and the action dialogs do not open.
        if (record->Id_gzagr > 0) {
            const QStringList texts = ProfileSummaryRowTexts(*records, index);
            for (int col = 0; col < texts.size() && col < DrawZagr->ColCount(); ++col)
                DrawZagr->FGetCell(col, row)->Text = texts[col];
            // The cell's pointer is not const; the readers in this window cast it back to a const
            // record.
            DrawZagr->FGetCell(1, row)->Data = const_cast<TRData*>(record);
            if (rs)
                DrawZagr->FGetCell(1, row)->FSetAlignment(texts[1] == "-" ? taCenter : taRightJustify);
        }
        ++row;
    }
    DrawZagr->Set();
    // The selection handler is still idle during the first fill, so the current row is taken over
    // by hand.
    selectRow(DrawZagr->row());
}

bool TViewSumarycznaOcena::Unacceptable(int row) const
{
    // The pointer was stored as the base type, so it is read back as that first and cast to the
    // derived record only once the method is known.
    const auto* record = static_cast<const TRData*>(DrawZagr->FGetCell(1, row)->Data);
    if (!record)
        return false;
    // The limit itself is still acceptable: with a threshold of 70 a value of 70 passes and 70.5
    // does not. 70 also serves when there is no store to ask.
    if (riskScore())
        return static_cast<const TRDataRScore*>(record)->Value > (RiskStore ? RiskStore->Threshold : 70.0);
    return !static_cast<const TRDataPLNorma*>(record)->Admissible;
}

void TViewSumarycznaOcena::selectRow(int row)
{
    SelectedZagr = DrawZagr->FGetCell(0, row)->Tag;
    SelectedName = DrawZagr->FGetCell(0, row)->Text;
    // Corrective actions can be planned only for a risk above the limit.
    BDzkor->setEnabled(Unacceptable(row));
}

void TViewSumarycznaOcena::DrawZagrSelectCell(int row)
{
    selectRow(row);
    FillComponentGrid();
    DrawZagr->setFocus();
}

void TViewSumarycznaOcena::FillComponentGrid()
{
    TSetOfZagrProf* set = Params ? Params->ZagrProf : nullptr;
    std::vector<TZagrProf*> shown;
    for (int slot = 0; set && slot < set->ZagrCount; ++slot) {
        TZagrProf* occurrence = set->Occurrence(slot);
        // The aggregate joins occurrences by profile and template hazard, so the same two ids find
        // the parts of the selected row.
        if (occurrence && occurrence->Id_gzagr == SelectedZagr && occurrence->Id_profil == Params->Id_profil)
            shown.push_back(occurrence);
    }
    // Work and place names still missing are looked up one by one and added to the caller's set.
    // When a table cannot be opened, the cell simply stays empty.
    for (TZagrProf* occurrence : shown) {
        if (!occurrence->Pzp) {
            TPzpSession works(currentFirmId(), true);
            if (works.Opened)
                set->AddPzpName(works.GetNazwaOpis(occurrence->Id_pzp));
        }
        if (!occurrence->Mop) {
            TMOPSession places(currentFirmId(), true);
            if (places.Opened)
                set->AddMopName(places.GetNazwaOpis(occurrence->Id_mop));
        }
    }
    const bool rs = riskScore();
    DrawPzp->Hold();
    // Sized like the upper grid: one blank row stays when the hazard has no occurrences.
    DrawPzp->SetCount(rs ? 7 : 5, shown.empty() ? 2 : int(shown.size()) + 1);
    DrawPzp->FSetFixedRows(1);
    if (rs) {
        setTitles(DrawPzp,
                  {"Prace i zadania pracowników", "Miejsca i obszary pracy", "% PZP", "% MOP", "Skutki", "Ekspozycja",
                   "Ryzyko"});
        for (int col = 2; col < 7; ++col)
            DrawPzp->FGetCell(col, 0)->FSetAlignment(taRightJustify);
    } else {
        setTitles(DrawPzp,
                  {"Prace i zadania pracowników", "Miejsca i obszary pracy", "Ryzyko", "Szacowanie", "Dopuszczalność"});
        for (int col = 2; col < 5; ++col)
            DrawPzp->FGetCell(col, 0)->FSetAlignment(taCenter);
    }
    int row = 1;
    for (const TZagrProf* occurrence : shown) {
        DrawPzp->FGetCell(0, row)->Text = occurrence->Pzp ? occurrence->Pzp->Opis : QString();
        DrawPzp->FGetCell(1, row)->Text = occurrence->Mop ? occurrence->Mop->Nazwa : QString();
        // An occurrence without data for the method in use shows its work and place but leaves the
        // value cells blank.
        if (rs && occurrence->RiskScore) {
            const TZagrProfRiskScore& values = *occurrence->RiskScore;
            // Shares are kept as fractions, so 0.25 shows as 25 with two decimals. The list starts
            // at column 2, hence the col - 2 below; its five texts must stay in the order of the
            // titles.
            const QStringList texts{occurrenceNumber(occurrence->Udz_pzp * 100, 2),
                                    occurrenceNumber(occurrence->Udz_mop * 100, 2), occurrenceNumber(values.Skutki, 2),
                                    occurrenceNumber(values.Eksp, 4), LocalRiskText(values)};
            for (int col = 2; col < 7; ++col) {
                TCell* cell = DrawPzp->FGetCell(col, row);
                cell->Text = texts[col - 2];
                cell->FSetAlignment(cell->Text == "-" ? taCenter : taRightJustify);
            }
        } else if (!rs && occurrence->PN) {
            QString category;
            const int value = occurrence->PN->Wynik;
            TRiskDataPN().GetKategoriaText(&value, category);
            DrawPzp->FGetCell(2, row)->Text = category;
            DrawPzp->FGetCell(3, row)->Text = wayText(int(occurrence->PN->IdsPN.FlagiMetody));
            DrawPzp->FGetCell(4, row)->Text = occurrence->PN->Dopuszczalne ? "Tak" : "Nie";
        }
        ++row;
    }
    // Reordering rows is harmless here, as the cells of this grid carry neither ids nor records.
    DrawPzp->SortCol(0, -2, 0);
    DrawPzp->Set();
}

void TViewSumarycznaOcena::LoadCauses()
{
    // The list is created before the session opens, so a table that cannot be opened leaves an
    // empty list instead of null and is not tried again at each click.
    Causes = std::make_unique<QStringList>();
    TDzkorSession entries(currentFirmId(), true);
    if (entries.Opened)
        entries.GetListaPrzyczyn(Causes.get());
}

bool TViewSumarycznaOcena::LoadDzkor()
{
    TDzkorSession entries(currentFirmId(), true);
    // Both a session that did not open and a null result end in the same error box; the pointer
    // owns the set until it is handed to Dzkor.
    std::unique_ptr<TSetOfDzkor> loaded(entries.Opened ? entries.GetByZagr(nullptr, 0) : nullptr);
    if (!loaded) {
        errorBox("Nie można odczytać działań korygujących przedsiębiorstwa.", "Błąd", this);
        return false;
    }
    // Employee and profile details are extras: when their tables cannot be opened, the actions are
    // used without them.
    TPracownikSession employees(currentFirmId());
    if (employees.Opened)
        employees.LoadDzkorPracownik(loaded.get());
    // The profile table is opened only when at least one action refers to a profile.
    bool anyProfile = false;
    for (int i = 0; i < loaded->Count; ++i)
        anyProfile = anyProfile || loaded->Items[i].Id_profil > 0;
    if (anyProfile) {
        TProfSession profiles(currentFirmId(), true);
        if (profiles.Opened)
            profiles.LoadDzkorProfil(loaded.get());
    }
    // Stored last, so an error on the way leaves Dzkor empty and the next click loads it again.
    Dzkor = std::move(loaded);
    return true;
}

void TViewSumarycznaOcena::DzkorClick()
{
    if (!Causes)
        LoadCauses();
    // One loaded set serves planning, verification and saving, so changes made in one dialog are
    // there in the next.
    if (!Dzkor && !LoadDzkor())
        return;
    const auto* record = static_cast<const TRData*>(DrawZagr->FGetCell(1, DrawZagr->row())->Data);
    if (!record)
        return;
    // The dialog expects a hazard, so the profile's summary risk is dressed up as one: Id_zagr is
    // 0, Id_pzp carries the profile's id and Id_mop a temporary number.
    TZagr key;
    key.DaneRS = new TRiskScore;
    key.Id_zagr = 0;
    key.Id_mop = NextTempId;
    key.Id_gzagr = record->Id_gzagr;
    key.Id_pzp = record->Id_profil;
    // Both record types have a Value of their own, so the cast must match the method before it is
    // read.
    key.DaneRS->WartoscRyzyka = riskScore() ? static_cast<const TRDataRScore*>(record)->Value
                                            : static_cast<const TRDataPLNorma*>(record)->Value;
    TViewNiezgodnosc dialog(this, Causes.get(), &key, Dzkor.get());
    dialog.NewEntry = true;
    // Counts down at each opening, even a cancelled one, so no two entries planned in this window
    // share a number: after -1 comes -2.
    --NextTempId;
    dialog.EZagr->setText(SelectedName);
    dialog.SetType(riskScore() ? 2 : 4, "nieakceptowalne ryzyko w profilu");
    dialog.EProfil->setText(LProfil->text());
    dialog.EProfil->show();
    dialog.LProfil->show();
    // An accepted dialog has changed only the set in memory; clearing Saved makes the window ask
    // before it closes.
    if (dialog.ShowModal() == mrOk)
        Saved = false;
}

void TViewSumarycznaOcena::DzkorWeryfikacjaClick()
{
    if (!Causes)
        LoadCauses();
    if (!Dzkor && !LoadDzkor())
        return;
    const auto* record = static_cast<const TRData*>(DrawZagr->FGetCell(1, DrawZagr->row())->Data);
    if (!record)
        return;
    TZagr key;
    key.DaneRS = new TRiskScore;
    key.Id_zagr = 0;
    // Verification uses 0 where planning gives a temporary number, since it creates no new key;
    // the profile's id again travels in Id_pzp.
    key.Id_mop = 0;
    key.Id_gzagr = record->Id_gzagr;
    key.Id_pzp = record->Id_profil;
    TViewKorLista list(this, riskScore() ? 1 : 0, Causes.get(), &key, Dzkor.get());
    list.SetZagrMopPzp(SelectedName, QString(), QString());
    if (list.ShowModal() == mrOk)
        Saved = false;
}

bool TViewSumarycznaOcena::BZapiszClick()
{
    // If the actions were never loaded, nothing can have changed, so this counts as a successful
    // save.
    if (!Dzkor) {
        Saved = true;
        return true;
    }
    try {
        TDzkorSession entries(currentFirmId(), false);
        // Thrown to share the failure path of the write: the same error box, Saved left as it was
        // and false returned.
        if (!entries.Opened)
            throw std::runtime_error("closed");
        entries.WriteByZagr(Dzkor.get());
    } catch (const std::exception&) {
        writeErrorBox(this);
        return false;
    }
    Saved = true;
    return true;
}

bool TViewSumarycznaOcena::canClose()
{
    if (Saved)
        return true;
    // Yes closes the window only when the save succeeds, so a failed write keeps it open with the
    // changes still in memory. No drops them, and any other answer cancels the closing.
    switch (askYesNoCancel("Czy zapisać zmienione działania korygujące?", "Zapis danych", MsgIcon::Question, this)) {
    case MsgAnswer::Yes: return BZapiszClick();
    case MsgAnswer::No: return true;
    default: return false;
    }
}

void TViewSumarycznaOcena::BDrukujClick()
{
    PrintGridList(this, DrawZagr, "Lista wszystkich zagrożeń występujących w profilu " + LProfil->text());
}

void TViewSumarycznaOcena::BStanKartaClick(int kind)
{
    BStanKarta->setEnabled(false);
    const HourglassCursor hourglass;
    // Real profile ids start at 1, so a smaller one means that no profile was chosen.
    if (!Params || Params->Id_profil < 1)
        informationBox("Brak wybranego profilu!", "Informacja", this);
    else
        openWindow(
            this, [&] { return new TViewPracownik(this, kind, Params); }, FailureBox::Named);
    BStanKarta->setEnabled(true);
}

void TViewSumarycznaOcena::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    // The upper grid takes half the height left after 80 pixels for the other rows: a height of
    // 520 gives (520 - 80) / 2 = 220. It never drops below 60.
    DrawZagr->setFixedHeight(std::max(60, (height() - 80) / 2));
    Panel3Resize();
}

void TViewSumarycznaOcena::Panel3Resize()
{
    const int w = Panel3->width() - 5;
    const bool rs = riskScore();
    // Shares of the panel's width, one for each column, so each list must be as long as the column
    // count set in the fill methods: 7 or 5 below, 5 or 4 above. The sums stay a little under 1 to
    // leave a margin. With 600 pixels, 0.3 gives 180 and 0.2 gives 120.
    const std::vector<double> lower =
        rs ? std::vector<double>{0.3, 0.2, 0.1, 0.1, 0.1, 0.1, 0.08} : std::vector<double>{0.4, 0.2, 0.1, 0.2, 0.08};
    const std::vector<double> upper =
        rs ? std::vector<double>{0.4, 0.1, 0.26, 0.1, 0.1} : std::vector<double>{0.5, 0.1, 0.3, 0.08};
    const auto widths = [w](const std::vector<double>& shares) {
        QList<int> list;
        for (double share : shares)
            list.append(int(w * share));
        return list;
    };
    // Both grids are measured by the lower panel's width, and the titles have a say in the final
    // column widths.
    SetColWidthsFittingTitles(DrawPzp, widths(lower));
    SetColWidthsFittingTitles(DrawZagr, widths(upper));
}
