// The hazard editor's commands on its risk-reducing actions, corrective actions and documents.
#include "hazards/EdycjaZagr.h"

#include "companies/ClipboardDor.h"
#include "components/DrawGridEx.h"
#include "components/QRGridEx.h"
#include "data/Dor.h"
#include "data/DzkorSession.h"
#include "data/RiskClipBoard.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrOpis.h"
#include "data/ZagrOpisZagrSession.h"
#include "hazards/GlobalneDOR.h"
#include "hazards/ZagrOpis.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "registers/EdycjaDzkorLista.h"
#include "registers/EdycjaNiezgodnosci.h"
#include "registers/RaportUniversal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Tag of an actions-list row that stands for no catalogue action. EdycjaZagrOpis.cpp defines the
// same value and tests for it in ParamPicked and writeActionIds, so the two constants must stay
// equal.
constexpr int NoAction = -1;

// The document a list row carries, or null.
TZagrOpis* rowDocument(TDrawGridEx* grid)
{
    // A row above FixedRows is a heading and gives null before any cell is read.
    return grid->row() < grid->FixedRows() ? nullptr : static_cast<TZagrOpis*>(grid->FGetCell(0, grid->row())->Data);
}

// width: the grid's own width is not laid out while its tab is hidden.
void fillDocumentGrid(TDrawGridEx* grid, const QList<TZagrOpis*>& documents, int width)
{
    grid->Hold();
    grid->FSetRowCount(1);
    // An empty list still gets one row under the heading: 0 documents give 1 + max(1, 0) = 2 rows,
    // 3 documents give 4.
    grid->FSetRowCount(1 + std::max<int>(1, int(documents.size())));
    for (int i = 0; i < documents.size(); ++i) {
        TCell* cell = grid->FGetCell(0, i + 1);
        cell->Text = documents.at(i)->Nazwa;
        cell->Data = documents.at(i);
    }
    grid->FGetCell(0, 0)->Text = QStringLiteral("Nazwa");
    grid->setColWidth(0, std::max(50, width));
    grid->Set();
}

} // namespace

// Finds the widgets by object name, so the tabs must already be built when this runs. The grids
// and combos are looked up before the buttons are connected, because the handlers below capture
// those pointers by value.
void TViewEdycjaZagr::connectAttachmentTabs()
{
    DrawOpis = findChild<TDrawGridEx*>("DrawOpis");
    DrawKartyChar = findChild<TDrawGridEx*>("DrawKartyChar");
    CB_OpisList_1 = findChild<QComboBox*>("CB_OpisList_1");
    CB_OpisList_2 = findChild<QComboBox*>("CB_OpisList_2");
    // A name with no matching button is passed over silently: renaming a button where it is built,
    // without changing it here, leaves it without a command and gives no error.
    const auto command = [this](const char* name, void (TViewEdycjaZagr::*member)()) {
        if (auto* button = findChild<QPushButton*>(name))
            connectCommand(button, member);
    };
    command("BUsun", &TViewEdycjaZagr::BUsunClick);
    command("BDodaj", &TViewEdycjaZagr::BDodajClick);
    command("BCopyDor", &TViewEdycjaZagr::BCopyDorClick);
    command("BCopyDorAll", &TViewEdycjaZagr::BCopyDorAllClick);
    command("BPastDor", &TViewEdycjaZagr::BPastDorClick);
    command("BPastDorAll", &TViewEdycjaZagr::BPastDorAllClick);
    command("BViewDor", &TViewEdycjaZagr::BViewDorClick);
    command("BDrukuj", &TViewEdycjaZagr::BDrukujClick);
    command("Dzkor", &TViewEdycjaZagr::DzkorClick);
    command("Dzkor2", &TViewEdycjaZagr::Dzkor2Click);
    command("DzkorWeryfikacja", &TViewEdycjaZagr::DzkorWeryfikacjaClick);
    command("DzkorWeryfikacja2", &TViewEdycjaZagr::DzkorWeryfikacja2Click);
    // One pair of buttons serves each kind of document. Adding takes the pointer that LoadOpisList
    // stored in the combo's item data; an empty combo yields a null pointer, which AddOpis
    // ignores. Removing takes the document of the selected grid row.
    const auto documentButton = [this](const char* name, QComboBox* combo, TDrawGridEx* grid, bool add) {
        if (auto* button = findChild<QPushButton*>(name))
            connectCommand(button, &QPushButton::clicked, [this, combo, grid, add] {
                if (add)
                    AddOpis(static_cast<TZagrOpis*>(combo->currentData().value<void*>()));
                else
                    RemoveOpis(rowDocument(grid));
            });
    };
    documentButton("BitBtn1", CB_OpisList_1, DrawOpis, true);
    documentButton("BitBtn2", CB_OpisList_1, DrawOpis, false);
    documentButton("BitBtn3", CB_OpisList_2, DrawKartyChar, true);
    documentButton("BitBtn4", CB_OpisList_2, DrawKartyChar, false);
    for (TDrawGridEx* grid : {DrawOpis, DrawKartyChar})
        grid->OnDblClick = guarded([this, grid](QObject*) { DrawOpisDblClick(grid); });
    // The panels hold the combo and the add and remove buttons, so for other kinds of hazard the
    // documents can be seen and opened but not changed here.
    Panel_Opis->setVisible(m_kind == KindTemplate);
    Panel_Charakter->setVisible(m_kind == KindTemplate);
}

void TViewEdycjaZagr::BDodajClick()
{
    // The window is given m_pick, the record that ParamPicked copies into the list when an
    // action-picked message arrives.
    openWindow(
        this, [&] { return new TViewGlobalneDOR(this, SgZagroz, m_pick.get(), 0); }, FailureBox::Named);
}

void TViewEdycjaZagr::BUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć pozycję?", "Działania ograniczające ryzyko", MsgIcon::Information, this))
        return;
    HourglassCursor hourglass;
    // The last remaining row is emptied instead of deleted, so the grid keeps a row under its
    // heading. The NoAction tag lets ParamPicked reuse that row and makes writeActionIds store an
    // empty list.
    if (SgZagroz->RowCount() - SgZagroz->FixedRows() == 1) {
        TCell* cell = SgZagroz->FGetCell(0, 1);
        cell->FSetText(QString());
        cell->Tag = NoAction;
        BUsun->setEnabled(false);
    } else {
        SgZagroz->DelRow(SgZagroz->row());
    }
    setChanged();
}

void TViewEdycjaZagr::BCopyDorClick()
{
    HourglassCursor hourglass;
    if (SgZagroz->row() < SgZagroz->FixedRows())
        return;
    const TCell* cell = SgZagroz->FGetCell(0, SgZagroz->row());
    // The clipboard gets the pair that a list row is made of: the catalogue id from Tag and the
    // description from Text.
    RiskStore->ClipBoard->AddDor(cell->Tag, cell->Text);
}

void TViewEdycjaZagr::BCopyDorAllClick()
{
    HourglassCursor hourglass;
    for (int row = SgZagroz->FixedRows(); row < SgZagroz->RowCount(); ++row) {
        const TCell* cell = SgZagroz->FGetCell(0, row);
        RiskStore->ClipBoard->AddDor(cell->Tag, cell->Text);
    }
}

void TViewEdycjaZagr::BPastDorClick()
{
    // The same window has two uses, told apart by this number: 0 here, with the list and the pick
    // record, and 1 in BViewDorClick, which passes neither.
    const int pick = 0;
    openWindow(
        this, [&] { return new TView_ClipboardDor(this, SgZagroz, m_pick.get(), &pick); }, FailureBox::Named);
}

// Adds the copied actions by the same route as a single pick: each is put in m_pick and announced
// with an action-picked message. As m_pick is overwritten on each pass, a message has to be
// handled before the next pass begins.
void TViewEdycjaZagr::BPastDorAllClick()
{
    const TSetOfDor* copied = RiskStore->ClipBoard ? RiskStore->ClipBoard->Dor : nullptr;
    for (int i = 0; copied && i < copied->Count; ++i) {
        const TDor* action = copied->Get(i);
        // Duplicates are judged by the description text and not by Id_dor, so a copied action
        // whose text the search finds in the list is skipped.
        if (SgZagroz->FindValue(0, action->Opis, false, false, pfBegin, SgZagroz->FixedRows(), false))
            continue;
        m_pick->Id_dor = action->Id_dor;
        m_pick->Opis = action->Opis;
        sendMessage(this, WindowMessage::ParamPicked, WindowMessage::ActionPicked, nullptr);
    }
}

void TViewEdycjaZagr::BViewDorClick()
{
    const int view = 1;
    openWindow(
        this, [&] { return new TView_ClipboardDor(this, nullptr, nullptr, &view); }, FailureBox::Named);
}

void TViewEdycjaZagr::BDrukujClick()
{
    PrintGridList(this, SgZagroz, QStringLiteral("Działania ograniczające ryzyko określone dla tego zagrożenia"));
}

void TViewEdycjaZagr::LoadPrzyczyny(QStringList* list)
{
    // Cleared before the session is opened, so a failed opening leaves an empty list and not the
    // previous causes. A negative m_targetFirm is passed on as 0.
    list->clear();
    TDzkorSession actions(std::max(0, m_targetFirm), true);
    if (actions.Opened)
        actions.GetListaPrzyczyn(list);
}

QStringList* TViewEdycjaZagr::przyczyny()
{
    // Loaded on first use and then shared by the planning and verification dialogs. The member is
    // set before loading, so a session that did not open leaves an empty list that this method
    // does not load again.
    if (!m_przyczyny) {
        m_przyczyny = std::make_unique<QStringList>();
        LoadPrzyczyny(m_przyczyny.get());
    }
    return m_przyczyny.get();
}

void TViewEdycjaZagr::planDzkor()
{
    // Each planned entry gets its own provisional id from a counter that runs downwards: with the
    // counter at -1 this entry gets -1 and the next gets -2. A cancelled dialog uses up its id
    // too.
    int id = m_newDzkor--;
    TViewNiezgodnosc dialog(this, przyczyny(), id, m_zagr.get());
    dialog.NewEntry = true;
    for (QWidget* shown : QList<QWidget*>{dialog.LPzp, dialog.EPzp, dialog.LMop, dialog.EMop})
        shown->show();
    dialog.EZagr->setText(EZagroz->text());
    dialog.EPzp->setText(LPzp->text());
    dialog.EMop->setText(LMop->text());
    // Type 3 belongs to method 1 (PN-N-18002) and type 1 to the other method. CheckDzkor uses the
    // same mapping to find these entries again, so both places must change together.
    dialog.SetType(m_method == 1 ? 3 : 1, QStringLiteral("nieakceptowalne ryzyko lokalne"));
    if (dialog.ShowModal() == mrOk)
        setChanged();
}

void TViewEdycjaZagr::DzkorClick()
{
    planDzkor();
}

void TViewEdycjaZagr::Dzkor2Click()
{
    // The dialog receives m_zagr and not the tab's widgets, so the value is copied into the record
    // before the dialog opens.
    if (m_zagr->DanePN)
        m_zagr->DanePN->Wynik = int(m_values[0]);
    planDzkor();
}

void TViewEdycjaZagr::verifyDzkor(int mode)
{
    TViewKorLista list(this, mode, przyczyny(), m_zagr.get());
    list.SetZagrMopPzp(EZagroz->text(), LMop->text(), LPzp->text());
    if (list.ShowModal() == mrOk)
        setChanged();
}

void TViewEdycjaZagr::DzkorWeryfikacjaClick()
{
    verifyDzkor(1);
}

void TViewEdycjaZagr::DzkorWeryfikacja2Click()
{
    if (m_zagr->DanePN)
        m_zagr->DanePN->Wynik = int(m_values[0]);
    verifyDzkor(0);
}

// Returns 1 if corrective actions have to be planned, 2 if they have to be verified, and 0 if
// nothing is due or the data of the chosen method is missing.
int TViewEdycjaZagr::CheckDzkor() const
{
    if (!m_zagr)
        return 0;
    double value = 0.0;
    int state = 0;
    if (m_method == 1) {
        if (!m_zagr->DanePN)
            return 0;
        value = m_zagr->DanePN->Wynik;
        state = m_zagr->DanePN->Dopuszczalne ? 2 : 1;
    } else {
        if (!m_zagr->DaneRS)
            return 0;
        value = m_zagr->DaneRS->WartoscRyzyka;
        state = m_zagr->DaneRS->Akceptowalne ? 2 : 1;
    }
    const int kind = m_method == 1 ? 3 : 1;
    const TSetOfDzkor& entries = m_zagr->DzialaniaKor;
    for (int i = 0; i < entries.Count; ++i) {
        const TDzkor& entry = entries.Items[i];
        // An entry covers the present risk if its type fits the method and its recorded value
        // equals the present one: Doruza1 for an unacceptable risk, Doruza2 for an acceptable one.
        // The comparison is exact, so any change of the score makes the reminder due again.
        if (entry.TypNiezgodnosci == kind && (state == 1 ? entry.Doruza1 : entry.Doruza2) == value)
            return 0;
    }
    // Without entries an unacceptable risk still gives 1, while an acceptable one gives 0, since
    // there is nothing to verify. With entries, none of them matching, the state itself is
    // returned.
    return entries.Count > 0 || state == 1 ? state : 0;
}

void TViewEdycjaZagr::remindDzkor() const
{
    if (m_kind != KindOccurrence)
        return;
    switch (CheckDzkor()) {
    case 1:
        informationBox("Należy zaplanować działania korygujące.", "Ryzyko jest nieakceptowalne...",
                       const_cast<TViewEdycjaZagr*>(this));
        break;
    case 2:
        informationBox("Należy zweryfikować działania korygujące.", "Ryzyko jest akceptowalne...",
                       const_cast<TViewEdycjaZagr*>(this));
        break;
    default: break;
    }
}

void TViewEdycjaZagr::LoadOpisList()
{
    // Comes first because the combos, the links and both grids below take raw pointers into this
    // cache.
    RiskStore->LoadZagrOpis();
    const TZagrOpis_Tab* cache = RiskStore->ZagrOpisCache;
    CB_OpisList_1->clear();
    CB_OpisList_2->clear();
    for (int i = 0; cache && i < cache->Count; ++i) {
        TZagrOpis* document = cache->Get(i);
        if (QComboBox* combo = document->Kind == 1 ? CB_OpisList_1 : document->Kind == 2 ? CB_OpisList_2 : nullptr)
            combo->addItem(document->Nazwa, QVariant::fromValue<void*>(document));
    }
    QList<TZagrOpis*> descriptions;
    QList<TZagrOpis*> sheets;
    TZagrOpisZagr_Tab* links = m_zagr ? m_zagr->Opisy : nullptr;
    for (int i = 0; links && i < links->Count; ++i) {
        TZagrOpisZagr* link = links->Get(i);
        // Reset before the search, so a link whose id is not in the cache ends up null and does
        // not keep a pointer from an earlier load.
        link->Dokument = nullptr;
        for (int j = 0; cache && j < cache->Count && !link->Dokument; ++j)
            if (cache->Get(j)->Id_ZagrOpis == link->Id_ZagrOpis)
                link->Dokument = cache->Get(j);
        // A link to a document no longer in the list is not shown.
        if (link->Dokument && link->Dokument->Kind == 1)
            descriptions.append(link->Dokument);
        else if (link->Dokument && link->Dokument->Kind == 2)
            sheets.append(link->Dokument);
    }
    // A page control 600 wide gives a column of 560; under 90 the minimum of 50 in
    // fillDocumentGrid applies.
    const int width = PageControl->width() - 40;
    fillDocumentGrid(DrawOpis, descriptions, width);
    fillDocumentGrid(DrawKartyChar, sheets, width);
}

void TViewEdycjaZagr::DrawOpisDblClick(TDrawGridEx* grid)
{
    if (const TZagrOpis* document = rowDocument(grid))
        if (const QString path = LinkedDocumentPath(document->FileName); !path.isEmpty())
            openDocumentOrTell(path, this);
}

void TViewEdycjaZagr::AddOpis(TZagrOpis* document)
{
    if (!document || !m_zagr)
        return;
    for (int i = 0; m_zagr->Opisy && i < m_zagr->Opisy->Count; ++i) {
        // Comparing pointers is enough, because LoadOpisList points the links and the combo items
        // at the same cached objects.
        if (m_zagr->Opisy->Get(i)->Dokument == document) {
            messageBox("Taki opis zagrożenia lub karta charakterystyk już istnieje na liście!", "Duplikat...",
                       MsgButtons::Ok, MsgIcon::Information, this);
            return;
        }
    }
    if (!m_zagr->Opisy)
        m_zagr->Opisy = new TZagrOpisZagr_Tab;
    // Only the document and the two ids it joins are filled in. RemoveOpis later looks at the
    // link's own id: above 0 means a stored row that must also be deleted from the table.
    TZagrOpisZagr* link = m_zagr->Opisy->Add();
    link->Dokument = document;
    link->Id_ZagrOpis = document->Id_ZagrOpis;
    link->Id_Zagr = m_zagr->Id_zagr;
    setChanged();
    LoadOpisList();
}

void TViewEdycjaZagr::RemoveOpis(TZagrOpis* document)
{
    if (!document || !m_zagr || !m_zagr->Opisy)
        return;
    for (int i = 0; i < m_zagr->Opisy->Count; ++i) {
        TZagrOpisZagr* link = m_zagr->Opisy->Get(i);
        if (link->Dokument != document)
            continue;
        // Closing without saving keeps the link: it leaves its table only with the save.
        if (link->Id_ZagrOpisZagr > 0)
            m_removedLinks.push_back(link->Id_ZagrOpisZagr);
        // The link's id has been read by now; link must not be used after this call, and the
        // method returns without continuing the loop over the shortened table.
        m_zagr->Opisy->Remove(link);
        setChanged();
        LoadOpisList();
        return;
    }
}

void TViewEdycjaZagr::deleteRemovedLinks()
{
    if (m_removedLinks.empty())
        return;
    TZagrOpisZagrSession links(false);
    // The ids stay queued if the session does not open, so a later call can still delete them.
    if (!links.Opened)
        return;
    for (int id : m_removedLinks) {
        TZagrOpisZagr link;
        link.Id_ZagrOpisZagr = id;
        links.DeleteData(&link);
    }
    m_removedLinks.clear();
}
