/*
 * Shows the entries of one TSetOfDzkor that fit a hazard and a method, and lets the user verify,
 * edit or delete them in place. The set is the caller's or, without one, the hazard's own
 * DzialaniaKor. FillList filters it through listed and keeps the id of each row, and currentEntry
 * turns the selected row back into an entry by that id. Editing and verification both pass through
 * editEntry, which runs TViewNiezgodnosc on the same set. Deletion only marks an entry, so the set
 * does not shrink here.
 */
#include "registers/EdycjaDzkorLista.h"

#include "components/DrawGridPro.h"
#include "data/Dzkor.h"
#include "data/Zagr.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/DateTime.h"
#include "registers/EdycjaNiezgodnosci.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

QString DzkorDateText(double value)
{
    return value > 0 ? shortDateText(dateFromValue(value)) : QStringLiteral("-");
}

TViewKorLista::TViewKorLista(QWidget* owner, const int& mode, QStringList* causes, TZagr* zagr)
    : TViewKorLista(owner, mode, causes, zagr, nullptr)
{
}

TViewKorLista::TViewKorLista(QWidget* owner, const int& mode, QStringList* causes, TZagr* key, TSetOfDzkor* set)
    : FormBase(owner), Mode(mode), Zagr(key), Set(set), Przyczyny(causes)
{
    setObjectName("ViewKorLista");
    buildUi();
    setWindowFlag(Qt::Tool);
    setWindowTitle("Lista niezgodności do weryfikacji");
    resize(458, 333);
    placeOnMainWindow();
}

void TViewKorLista::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    DzkorGrid = new TDrawGridPro(this);
    DzkorGrid->setObjectName("DzkorGrid");
    DzkorGrid->SetCount(2, 2);
    DzkorGrid->FSetFixedRows(1);
    DzkorGrid->FSetFixedCols(0);
    DzkorGrid->setOptions(DzkorGrid->options() | goRowSelect | goColSizing);
    DzkorGrid->Loaded();
    // The two columns take 84 + 364 = 448 of the form's width of 458.
    DzkorGrid->setColWidth(0, 84);
    DzkorGrid->setColWidth(1, 364);
    // On the blank row of an empty list a double click does nothing, because currentEntry finds no
    // entry there.
    DzkorGrid->OnDblClick = guarded([this](QObject*) { BEdytujClick(); });
    layout->addWidget(DzkorGrid, 1);
    BWeryfikuj = namedButton(this, "BWeryfikuj", "Weryfikuj");
    BEdytuj = namedButton(this, "BEdytuj", "Edytuj");
    BUsun = namedButton(this, "BUsun", "Usuń");
    BOk = namedButton(this, "BOk", "Ok");
    layout->addLayout(buttonRow({BWeryfikuj, BEdytuj, BUsun, createSuggestionButton(this)}, {BOk}));
    connectCommand(BWeryfikuj, &TViewKorLista::BWeryfikujClick);
    connectCommand(BEdytuj, &TViewKorLista::BEdytujClick);
    connectCommand(BUsun, &TViewKorLista::BUsunClick);
    connectCommand(BOk, &TViewKorLista::BOkClick);
    setDefaultButton(BOk);
}

void TViewKorLista::SetZagrMopPzp(const QString& zagr, const QString& mop, const QString& pzp)
{
    NazwaZagr = zagr;
    NazwaMop = mop;
    NazwaPzp = pzp;
}

void TViewKorLista::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Filled at the first show only, when the caller has finished setting up the form; a deletion
    // refills the list itself.
    if (!m_shown)
        runCommand([this] { FillList(); });
    m_shown = true;
}

TSetOfDzkor* TViewKorLista::entrySet() const
{
    if (Set)
        return Set;
    return Zagr ? &Zagr->DzialaniaKor : nullptr;
}

bool TViewKorLista::listed(const TDzkor& entry) const
{
    // A hazard with a parent has its template in Id_pzp, any other in Id_gzagr. With Id_parent 7,
    // Id_pzp 40 and no set from the caller, the entries with Id_gzagr 40 and Id_profil 0 match.
    const int templateKey = !Zagr ? 0 : Zagr->Id_parent > 0 ? Zagr->Id_pzp : Zagr->Id_gzagr;
    const int profile = Set && Zagr ? Zagr->Id_pzp : 0;
    // Entries with both keys 0 belong to no template and are listed for every hazard; the editor's
    // WriteDzkor stores a negative template key this way.
    const bool matches =
        (entry.Id_gzagr == templateKey && entry.Id_profil == profile) || (entry.Id_gzagr == 0 && entry.Id_profil == 0);
    const bool suits = Mode != 0 ? entry.TypNiezgodnosci < 3 : entry.TypNiezgodnosci > 2;
    return entry.Stan != 4 && matches && suits;
}

void TViewKorLista::FillList()
{
    // Until the rows are filled m_rowIds holds positions in the set, afterwards entry ids.
    m_rowIds.clear();
    const TSetOfDzkor* set = entrySet();
    for (int i = 0; set && i < set->Count; ++i)
        if (listed(set->Items[i]))
            m_rowIds.append(i);
    // A blank row stays below the header when nothing is listed: no entries give 2 rows, three
    // entries give 4.
    DzkorGrid->FSetRowCount(1 + std::max<int>(1, int(m_rowIds.size())));
    DzkorGrid->FGetCellEx(0, 0)->Text = QStringLiteral("Data powstania");
    DzkorGrid->FGetCellEx(1, 0)->Text = QStringLiteral("Przyczyny niezgodności do weryfikacji");
    for (int row = 1; row < DzkorGrid->RowCount(); ++row) {
        const TDzkor* entry = row - 1 < m_rowIds.size() ? &set->Items[m_rowIds.at(row - 1)] : nullptr;
        for (int col = 0; col < 2; ++col) {
            TDrawGridPro::TCellEx* cell = DzkorGrid->FGetCellEx(col, row);
            cell->Text = !entry ? QString() : col == 0 ? DzkorDateText(entry->Data) : entry->Przyczyna;
            cell->Tag = entry ? entry->Id_dzkor : 0;
        }
    }
    // This must follow the loop above, which still reads the positions. Ids let currentEntry
    // search the set afresh instead of relying on positions.
    for (int& index : m_rowIds)
        index = set->Items[index].Id_dzkor;
    for (QPushButton* b : {BUsun, BEdytuj, BWeryfikuj})
        b->setEnabled(!m_rowIds.isEmpty());
    DzkorGrid->invalidateGrid();
}

TDzkor* TViewKorLista::currentEntry() const
{
    const int row = DzkorGrid->row();
    TSetOfDzkor* set = entrySet();
    // Row 0 is the header, so row 1 belongs to m_rowIds[0]. The blank row of an empty list lies
    // past the end of m_rowIds and yields null.
    if (!set || row < 1 || row - 1 >= m_rowIds.size())
        return nullptr;
    for (int i = 0; i < set->Count; ++i)
        if (set->Items[i].Id_dzkor == m_rowIds.at(row - 1))
            return &set->Items[i];
    return nullptr;
}

bool TViewKorLista::editEntry(TDzkor& entry)
{
    // The editor's constructor for a caller's set takes the entry id from the key's Id_mop, so it
    // has to be there before the editor is created.
    if (Set && Zagr)
        Zagr->Id_mop = entry.Id_dzkor;
    int id = entry.Id_dzkor;
    auto editor = Set ? std::make_unique<TViewNiezgodnosc>(this, Przyczyny, Zagr, Set)
                      : std::make_unique<TViewNiezgodnosc>(this, Przyczyny, id, Zagr);
    const bool global = !Zagr || Zagr->Id_gzagr <= 0;
    // The editor writes its own type over the entry's on OK, so the present type is handed over
    // first.
    editor->SetType(entry.TypNiezgodnosci,
                    global ? QStringLiteral("nieakceptowalne ryzyko globalne")
                           : QStringLiteral("nieakceptowalne ryzyko lokalne"));
    editor->setWindowTitle("Edycja niezgodności");
    editor->EZagr->setText(NazwaZagr);
    // An entry without a template gets the compact layout. For the others the editor starts with
    // the MOP and PZP rows hidden, and each is shown only when its name is known.
    if (entry.Id_gzagr < 1) {
        editor->SetPatternLayout();
    } else if (entry.Id_dzkor < 1 || entry.Id_profil == 0) {
        const auto place = [](QLabel* label, QLineEdit* edit, const QString& text) {
            if (text.isEmpty())
                return;
            edit->setText(text);
            edit->show();
            label->show();
        };
        place(editor->LMop, editor->EMop, NazwaMop);
        place(editor->LPzp, editor->EPzp, NazwaPzp);
    }
    if (editor->ShowModal() != mrOk)
        return false;
    DzkorGrid->FGetCellEx(0, DzkorGrid->row())->FSetText(DzkorDateText(entry.Data));
    Changed = true;
    return true;
}

void TViewKorLista::BEdytujClick()
{
    if (TDzkor* entry = currentEntry())
        editEntry(*entry);
}

void TViewKorLista::BWeryfikujClick()
{
    if (!askYesNo("Bieżąca wartość ryzyka zostanie wpisana jako wartość ryzyka po weryfikacji", "Informacja",
                  MsgIcon::Question, this))
        return;
    TDzkor* entry = currentEntry();
    if (!entry)
        return;
    // The editor reads the entry itself when it is shown, so the proposed values go into the entry
    // beforehand, and the old ones are kept for a cancel.
    const double doruza2 = entry->Doruza2;
    const double weryfikacja = entry->Weryfikacja;
    // A risk value already verified is not overwritten. Otherwise the Risk Score value comes first
    // and the PN value only without it: with 0 stored and a WartoscRyzyka of 48, the editor opens
    // with 48.
    if (entry->Doruza2 <= 0) {
        if (Zagr && Zagr->DaneRS)
            entry->Doruza2 = Zagr->DaneRS->WartoscRyzyka;
        else if (Zagr && Zagr->DanePN)
            entry->Doruza2 = Zagr->DanePN->Wynik;
        if (entry->Id_gzagr > 0 && entry->Weryfikacja == 0)
            entry->Weryfikacja = currentDateTimeValue();
    }
    // A cancelled verification leaves the entry unverified.
    if (!editEntry(*entry)) {
        entry->Doruza2 = doruza2;
        entry->Weryfikacja = weryfikacja;
    }
}

void TViewKorLista::BUsunClick()
{
    if (TDzkor* entry = currentEntry()) {
        // State 4 hides the entry from listed but leaves it in the set, where the caller still
        // finds it.
        entry->Stan = 4;
        FillList();
    }
    Changed = true;
}

void TViewKorLista::BOkClick()
{
    setModalResult(Changed ? mrOk : mrCancel);
}

void TViewKorLista::reject()
{
    // Edits and deletions are already in the caller's set and are not undone by closing the form,
    // so the caller has to hear of them here too.
    if (Changed)
        setModalResult(mrOk);
    else
        FormBase::reject();
}
