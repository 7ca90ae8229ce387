/*
 * Shows a company's job profiles, the works of the chosen profile with their shares, and a tree
 * with the share of the chosen work done at each place. Choices run from left to right: SgPPClick
 * fills the works and ends in SgPzpClick, which puts the marks on the place tree. The name and
 * share dialogs report back through Perform, and AddPzpToProfil then updates the tables or rows
 * and runs the same chain again. Shares are fractions of 1: ProfilRazem sums the works of the
 * profile, UdzialRazem the places of the work, and UdzialInne the places other than the chosen
 * one. Grid rows are sorted, so they are found again by the ids in their cells' Tag, not by
 * position.
 */
#include "workplaces/PP.h"

#include "companies/ClipBoard.h"
#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "components/QRGridEx.h"
#include "data/MOPPzpProfSession.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskClipBoard.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "platform/db/Table.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/TreeWalk.h"
#include "platform/gui/WindowOpening.h"
#include "platform/report/QuickRep.h"
#include "platform/system/DateTime.h"
#include "platform/system/NumberFormat.h"
#include "registers/RaportUniversal.h"
#include "reports/RaportCharProf.h"
#include "reports/Reportviewer.h"
#include "workplaces/NazwaPP.h"
#include "workplaces/PlaceIcons.h"
#include "workplaces/ProfileWorks.h"
#include "workplaces/ShareEdit.h"
#include "workplaces/ShareRules.h"
#include "workplaces/UdzialPZP.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace {


const QString tooMuch = QStringLiteral("Suma udziałów nie może przekroczyć 100%");

// The works grid keeps the work's id in Data as a plain number, so Data must never be followed or
// freed there. A missing cell gives -1, the same value the blank row holds, and callers test for
// an id above 0.
int workIdOf(const TCell* cell)
{
    return cell ? pointerAsNumber(cell->Data) : -1;
}

// The profile's text as its grid row shows it: the date of the last print and the change mark.
QString printDateText(const TNazwaOpis& profile)
{
    // In this pattern nn stands for the minutes, as mm is the month. A date of 0.0 is shown as a
    // dash.
    return profile.Data != 0.0 ? formatDateTime("yyyy-mm-dd  hh:nn", profile.Data) : QStringLiteral(" - ");
}

// A changed profile with a reason shows both, for example "Tak - Utworzenie nowego profilu." when
// that text is in Zmieniony_opis.
QString changeText(const TNazwaOpis& profile)
{
    if (!profile.Zmieniony)
        return QStringLiteral("Nie");
    return profile.Zmieniony_opis.isEmpty() ? QStringLiteral("Tak") : "Tak - " + profile.Zmieniony_opis;
}

// A write that cannot reach its table is told, never skipped in silence.
bool writable(const TDBSession& session, QWidget* window)
{
    if (session.Opened)
        return true;
    writeErrorBox(window);
    return false;
}

// The places' grids: rows 16 high, sky-blue selection.
GridLook placesLook(int columns)
{
    return {.columns = columns, .rowHeight = 16, .selectedColor = colours::skyBlue};
}

QToolButton* makeSpeedButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

} // namespace

// Pzp lives as long as the window and is shared with the share dialogs: it is filled before one
// opens and read back when the dialog reports.
TViewPP::TViewPP(QWidget* owner) : FormBase(owner, FormKind::MdiChild), Pzp(std::make_unique<TPzp>())
{
    setObjectName("ViewPP");
    setWindowTitle("Profile pracy");
    buildUi();
    fillWorkArea();
    // Inside the work area the window is activated as a child of the main window, which changes no
    // application window: without this the works' "Dodaj" stayed off after the first profile.
    if (QMdiSubWindow* frame = subWindow()) {
        // Activations that arrive before FormShow has loaded the list are ignored through m_shown.
        connectCommand(frame->mdiArea(), &QMdiArea::subWindowActivated, [this, frame](QMdiSubWindow* active) {
            if (active == frame && m_shown)
                FormActivate();
        });
    }
}

TViewPP::~TViewPP()
{
    // The tree items point to nodes that Nodes owns. Nodes is destroyed with the members, while
    // the model, a child of this window, would go only later with the base class, so its items are
    // cleared first.
    MopModel->clear();
    freeProfiles();
}

// The profile grid owns its profiles through the Data of column 0. The pointer is set to null
// after the delete so that profileAt cannot hand out a freed profile. The walk uses the present
// row count, so it must run before the grid is resized.
void TViewPP::freeProfiles()
{
    for (int row = SgPP->FixedRows(); row < SgPP->RowCount(); ++row) {
        TCell* cell = SgPP->FGetCell(0, row);
        delete static_cast<TNazwaOpis*>(cell->Data);
        cell->Data = nullptr;
    }
}

void TViewPP::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Panel1 = buildProfilePanel();
    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    auto* right = new QHBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QSplitter(Qt::Horizontal, Panel2);
    Panel5 = buildWorksPanel();
    Panel9 = buildPlacePanel();
    inner->addWidget(Panel5);
    inner->addWidget(Panel9);
    inner->setStretchFactor(0, 1);
    inner->setStretchFactor(1, 2);
    right->addWidget(inner);
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel2);
    // One part to three, the same proportion FormResize sets.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 3);
    layout->addWidget(Splitter1, 1);

    auto* bottom = new QHBoxLayout;
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    BitBtn1 = namedButton(this, "BitBtn1", "Drukuj tylko profile");
    BUserSugest = createSuggestionButton(this);
    BClose = namedButton(this, "BClose", "Zapisz i zamknij");
    bottom->addWidget(BDrukuj);
    bottom->addWidget(BitBtn1);
    bottom->addStretch();
    bottom->addWidget(BUserSugest);
    bottom->addWidget(BClose);
    bottom->addSpacing(8);
    layout->addLayout(bottom);

    connectCommand(BDrukuj, &TViewPP::BDrukujClick);
    connectCommand(BitBtn1, &TViewPP::BitBtn1Click);
    connectCommand(BClose, &TViewPP::BCloseClick);
}

QWidget* TViewPP::buildProfilePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    SgPP = makeGrid(panel, "SgPP", placesLook(3));
    // The filter lets eventFilter refit the columns when the grid is resized and follow row
    // changes made by keys.
    SgPP->installEventFilter(this);
    SgPP->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        runCommand([this] { SgPPClick(); });
    };
    // Qt emits customContextMenuRequested, connected below, only under this policy.
    SgPP->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* clip = new QHBoxLayout;
    SBKopiuj = makeSpeedButton(panel, "SBKopiuj", "Kopiuj", "Kopiuj profil do schowka");
    SBWklej = makeSpeedButton(panel, "SBWklej", "Wklej", "Wklej profil ze schowka");
    SBWyczysc = makeSpeedButton(panel, "SBWyczysc", "Wyczyść", "Wyczyść schowek");
    SBPodglad = makeSpeedButton(panel, "SBPodglad", "Podgląd", "Podgląd profilu w schowku");
    for (QToolButton* b : {SBKopiuj, SBWklej, SBWyczysc, SBPodglad})
        clip->addWidget(b);
    clip->addStretch();
    PopupClipboard = new QMenu(this);
    PopupClipboard->setObjectName("PopupClipboard");
    Kopiuj1 = PopupClipboard->addAction("Kopiuj profil do schowka");
    Wklejprofil1 = PopupClipboard->addAction("Wklej profil ze schowka");
    Wyczyschowek1 = PopupClipboard->addAction("Wyczyść schowek");
    Podgldprofiluwschowku1 = PopupClipboard->addAction("Podgląd profilu w schowku");
    auto* buttons = new QHBoxLayout;
    BPPDodaj = namedButton(panel, "BPPDodaj", "Dodaj");
    BPPZmien = namedButton(panel, "BPPZmien", "Zmień");
    BPPUsun = namedButton(panel, "BPPUsun", "Usuń");
    buttons->addWidget(BPPDodaj);
    buttons->addWidget(BPPZmien);
    buttons->addWidget(BPPUsun);
    layout->addWidget(new QLabel("Profile pracy:", panel));
    layout->addLayout(clip);
    layout->addWidget(SgPP, 1);
    layout->addLayout(buttons);

    connectCommand(SBKopiuj, &TViewPP::Kopiuj1Click);
    connectCommand(SBWklej, &TViewPP::Wklejprofil1Click);
    connectCommand(SBWyczysc, &TViewPP::Wyczyschowek1Click);
    connectCommand(SBPodglad, &TViewPP::Podgldprofiluwschowku1Click);
    connectCommand(Kopiuj1, &QAction::triggered, [this] { Kopiuj1Click(); });
    connectCommand(Wklejprofil1, &QAction::triggered, [this] { Wklejprofil1Click(); });
    connectCommand(Wyczyschowek1, &QAction::triggered, [this] { Wyczyschowek1Click(); });
    connectCommand(Podgldprofiluwschowku1, &QAction::triggered, [this] { Podgldprofiluwschowku1Click(); });
    // The menu's items are switched on or off just before it opens, so they match the clipboard
    // and the chosen row of that moment.
    connectCommand(PopupClipboard, &QMenu::aboutToShow, [this] { PopupClipboardPopup(); });
    connectCommand(SgPP, &QWidget::customContextMenuRequested,
                   [this](const QPoint& at) { PopupClipboard->popup(SgPP->mapToGlobal(at)); });
    connectCommand(BPPDodaj, &TViewPP::BPPDodajClick);
    connectCommand(BPPZmien, &TViewPP::BPPZmienClick);
    connectCommand(BPPUsun, &TViewPP::BPPUsunClick);
    return panel;
}

// No mouse handlers are set on the works grid here: SgPPClick sets them when the profile has
// works, and emptyWorksGrid takes them away.
QWidget* TViewPP::buildWorksPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel5");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    LProfil = new QLabel("Nie znany", panel);
    LProfil->setObjectName("LProfil");
    QFont bold = LProfil->font();
    bold.setBold(true);
    LProfil->setFont(bold);
    SgPzp = makeGrid(panel, "SgPzp", placesLook(2));
    SgPzp->installEventFilter(this);
    auto* total = new QHBoxLayout;
    LPzpRazem = new QLabel("0%", panel);
    LPzpRazem->setObjectName("LPzpRazem");
    total->addWidget(new QLabel("Razem:", panel));
    total->addWidget(LPzpRazem);
    total->addStretch();
    auto* buttons = new QHBoxLayout;
    BPzpDodaj = namedButton(panel, "BPzpDodaj", "Dodaj");
    BPzpZmien = namedButton(panel, "BPzpZmien", "Zmień");
    BPzpUsun = namedButton(panel, "BPzpUsun", "Usuń");
    buttons->addWidget(BPzpDodaj);
    buttons->addWidget(BPzpZmien);
    buttons->addWidget(BPzpUsun);
    layout->addWidget(new QLabel("Profil:", panel));
    layout->addWidget(LProfil);
    layout->addWidget(SgPzp, 1);
    layout->addLayout(total);
    layout->addLayout(buttons);

    connectCommand(BPzpDodaj, &TViewPP::BPzpDodajClick);
    connectCommand(BPzpZmien, &TViewPP::BPzpZmienClick);
    connectCommand(BPzpUsun, &TViewPP::BPzpUsunClick);
    return panel;
}

QWidget* TViewPP::buildPlacePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel9");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, panel);
    Panel16 = new QWidget(split);
    Panel16->setObjectName("Panel16");
    auto* treeLayout = new QVBoxLayout(Panel16);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    // This is just the starting model. replacePlaceTree puts new ones in its place, so no pointer
    // to it may be kept elsewhere.
    MopModel = new QStandardItemModel(this);
    ViewMOP = new QTreeView(Panel16);
    ViewMOP->setObjectName("ViewMOP");
    ViewMOP->setModel(MopModel);
    ViewMOP->setHeaderHidden(true);
    ViewMOP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeLayout->addWidget(new QLabel("Miejsca i obszary pracy (MOP):", Panel16));
    treeLayout->addWidget(ViewMOP, 1);

    Panel19 = new QWidget(split);
    Panel19->setObjectName("Panel19");
    auto* share = new QVBoxLayout(Panel19);
    share->setContentsMargins(0, 0, 0, 0);
    LPzp = new QLabel(Panel19);
    LPzp->setObjectName("LPzp");
    LPzp->setWordWrap(true);
    Label9 = new QLabel(Panel19);
    Label9->setObjectName("Label9");
    LMop = new QLabel(Panel19);
    LMop->setObjectName("LMop");
    LMop->setWordWrap(true);
    EPzpUdzial = new QLineEdit(Panel19);
    EPzpUdzial->setObjectName("EPzpUdzial");
    // The share field, OK and delete stay off until a place in the tree is clicked, since without
    // one there is no node to change.
    EPzpUdzial->setEnabled(false);
    LUdzialRazem = new QLabel("0%", Panel19);
    LUdzialRazem->setObjectName("LUdzialRazem");
    BOk = namedButton(Panel19, "BOk", "OK");
    BUsun = namedButton(Panel19, "BUsun", "Usuń");
    BOk->setEnabled(false);
    BUsun->setEnabled(false);
    auto* edit = new QHBoxLayout;
    edit->addWidget(EPzpUdzial);
    edit->addWidget(new QLabel("%", Panel19));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BOk);
    buttons->addWidget(BUsun);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel("Razem:", Panel19));
    total->addWidget(LUdzialRazem);
    total->addStretch();
    share->addWidget(new QLabel("Praca lub zadanie:", Panel19));
    share->addWidget(LPzp);
    share->addWidget(Label9);
    share->addWidget(new QLabel("Miejsce lub obszar:", Panel19));
    share->addWidget(LMop);
    share->addWidget(new QLabel("Udział:", Panel19));
    share->addLayout(edit);
    share->addLayout(buttons);
    share->addLayout(total);
    share->addSpacing(12);
    for (const char* text : {"Oznaczenia udziałów:", "[n %] (m %)", "Suma udziałów w obszarach podrzędnych (zawiera n)",
                             "Udział w obszarze bez uwzględniania udziałów podrzędnych",
                             "Suma udziałów MOP dla jednego PZP powinna być równa 100%."}) {
        share->addWidget(noteLabel(Panel19, QString::fromUtf8(text)));
    }
    share->addStretch();
    // Both panels joined the splitter in this order when they were made with it as parent.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    layout->addWidget(split);

    // The callback looks at BOk, whose state follows the share check, so it cannot store a text
    // for which OK is switched off.
    InstallShareKeyFilter(EPzpUdzial, [this] {
        if (BOk->isEnabled())
            runCommand([this] { BOkClick(); });
    });
    connectCommand(EPzpUdzial, &QLineEdit::textChanged, [this] { EPzpUdzialChange(); });
    connectCommand(ViewMOP, &QTreeView::clicked, [this] { ViewMOPClick(); });
    connectCommand(BOk, &TViewPP::BOkClick);
    connectCommand(BUsun, &TViewPP::BUsunClick);
    return panel;
}

// Watches without consuming: the events still go on to the base class and the grids.
bool TViewPP::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == SgPP || watched == SgPzp) && event->type() == QEvent::Resize)
        fitColumns();
    // Moving through a grid by keys chooses its row as a click does.
    if ((watched == SgPP || watched == SgPzp) && event->type() == QEvent::KeyRelease) {
        // The release is used, not the press, because the click methods read the grid's current
        // row, which the press has moved by then.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: runCommand([this, watched] { watched == SgPP ? SgPPClick() : SgPzpClick(); }); break;
        default: break;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TViewPP::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // The list is loaded on the first show; later shows keep the rows and the choice.
    if (!m_filled)
        runCommand([this] { FormShow(); });
    m_filled = true;
}

void TViewPP::changeEvent(QEvent* event)
{
    FormBase::changeEvent(event);
    // Serves the window when it is an application window of its own; inside the work area the
    // connection made in the constructor does this.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shown)
        runCommand([this] { FormActivate(); });
}

void TViewPP::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    FormResize();
}

void TViewPP::FormResize()
{
    const int w = width();
    // The division comes first, in whole numbers: a width of 1000 gives 245 and 745, and so does
    // 1003.
    Splitter1->setSizes({w / 4 - 5, w / 4 * 3 - 5});
}

// The least width of 60 keeps the results positive before the layout has sized the grids: 60 / 21
// is 2, so the works' columns ask for 27 and 5, while a width under 21 would give -5. With 420 the
// profile columns ask for 205, 105 and 105.
void TViewPP::fitColumns()
{
    const int profiles = qMax(60, SgPP->width() - 2 * SgPP->frameWidth());
    SetColWidthsFittingTitles(SgPP, {profiles / 2 - 5, profiles / 4, profiles / 4});
    const int works = qMax(60, SgPzp->width() - 2 * SgPzp->frameWidth());
    SetColWidthsFittingTitles(SgPzp, {works / 21 * 16 - 5, works / 21 * 5 - 5});
}

// The titles carry a Tag of -1 so that a search for a stored link id does not stop on the title
// row.
void TViewPP::writeWorksHeaders()
{
    SgPzp->FGetCell(0, 0)->FSetText("Prace i zadania pracownika (pzp)");
    SgPzp->FGetCell(1, 0)->FSetText("Udział");
    SgPzp->FGetCell(0, 0)->Tag = -1;
    SgPzp->FGetCell(1, 0)->Tag = -1;
    fitColumns();
}

// The list must be there before SgPPClick reads its chosen row, and m_shown is set last so that
// activations during loading do not reach FormActivate.
void TViewPP::FormShow()
{
    setClipboardButtons();
    LoadProfList();
    SgPPClick();
    m_shown = true;
}

// Does not reload the tree itself: it marks the places stale, and the next SgPzpClick with a work
// chosen builds the tree anew.
void TViewPP::FormActivate()
{
    // Places may have been changed in another window meanwhile.
    m_placesStale = true;
    // Set by closedNameDialog; the row is looked up by id because sorting may have moved it.
    // Clearing the id makes this happen once, so that later activations leave the user's choice
    // alone.
    if (ReselectProfil != 0) {
        const int row = SgPP->FindTag(0, ReselectProfil);
        if (row >= SgPP->FixedRows())
            SgPP->setRow(row);
        ReselectProfil = 0;
    }
    // The first row below the titles is without a profile only when the list is empty, and a work
    // needs a profile to belong to.
    if (!profileAt(SgPP->FixedRows())) {
        BPzpDodaj->setEnabled(false);
        return;
    }
    if (TNazwaOpis* profile = profileAt(chosenProfileRow()))
        LProfil->setText(profile->Nazwa);
    BPzpDodaj->setEnabled(true);
    setProfileButtons(true);
    MoznaDodac = ProfilRazem < 1.0;
}

void TViewPP::setClipboardButtons()
{
    const bool held = RiskStore->ClipBoard && RiskStore->ClipBoard->Profil;
    SBWklej->setEnabled(held);
    SBWyczysc->setEnabled(held);
    SBPodglad->setEnabled(held);
}

void TViewPP::PopupClipboardPopup()
{
    // Both the clipboard object and a profile in it are needed; either may be missing.
    const bool held = RiskStore->ClipBoard && RiskStore->ClipBoard->Profil;
    Podgldprofiluwschowku1->setEnabled(held);
    Wklejprofil1->setEnabled(held);
    Wyczyschowek1->setEnabled(held);
    Kopiuj1->setEnabled(profileAt(chosenProfileRow()) != nullptr);
}

// Gives null for the title row, for a row outside the grid and for the blank row of an empty list.
// Callers can therefore pass the result of FindTag without testing it first, as RefreshProfRow
// does. The grid remains the owner of the result.
TNazwaOpis* TViewPP::profileAt(int row) const
{
    if (row < SgPP->FixedRows() || row >= SgPP->RowCount())
        return nullptr;
    return static_cast<TNazwaOpis*>(SgPP->FGetCell(0, row)->Data);
}

// Never gives the title row: a current row above the data is raised to the first data row, which
// in an empty list is the blank one.
int TViewPP::chosenProfileRow() const
{
    return qMax(SgPP->FixedRows(), SgPP->row());
}

// The double click is switched together with the buttons, since it runs the same command as
// BPPZmien and would otherwise end in an error box on a blank list.
void TViewPP::setProfileButtons(bool enabled)
{
    BPPUsun->setEnabled(enabled);
    BPPZmien->setEnabled(enabled);
    if (enabled)
        SgPP->OnDblClick = [this](QObject*) { runCommand([this] { BPPZmienClick(); }); };
    else
        SgPP->OnDblClick = nullptr;
}

// The row takes ownership of profile but does not free one it already holds, so call it with a row
// without a profile or with the row's own profile. Without the date column both the print and
// change cells show "?" and the row stays black; otherwise a changed profile is red.
void TViewPP::fillProfileRow(int row, TNazwaOpis* profile, bool hasDate)
{
    TCell* name = SgPP->FGetCell(0, row);
    name->Data = profile;
    name->Tag = profile->Id;
    name->FSetText(profile->Nazwa);
    SgPP->FGetCell(1, row)->FSetText(hasDate ? printDateText(*profile) : QStringLiteral("?"));
    SgPP->FGetCell(2, row)->FSetText(hasDate ? changeText(*profile) : QStringLiteral("?"));
    const QColor colour = hasDate && profile->Zmieniony ? QColor(Qt::red) : QColor(Qt::black);
    for (int col = 0; col < 3; ++col) {
        if (col > 0)
            SgPP->FGetCell(col, row)->FSetWordWrap(false);
        SgPP->FGetCell(col, row)->FontColor = colour;
        SgPP->FGetCell(col, row)->Invalidate();
    }
}

void TViewPP::LoadProfList()
{
    TableReadScope reads;
    SgPP->Hold();
    // The guard releases the held grid on every way out, also when reading a row throws.
    const auto finish = qScopeGuard([this] { SgPP->Set(); });
    freeProfiles();
    TProfSession profiles(currentFirmId(), true);
    const int count = profiles.Opened ? profiles.Table->RecordCount() : 0;
    // The grid never goes below two rows, the titles and one data row: 3 profiles make 4 rows,
    // none makes 2 with the second left blank.
    SgPP->FSetRowCount(count > 0 ? count + 1 : 2);
    if (count <= 0) {
        for (int col = 0; col < 3; ++col)
            SgPP->FGetCell(col, 1)->FSetText(QString());
        SgPP->FGetCell(0, 1)->Tag = -1;
        setProfileButtons(false);
        BPzpDodaj->setEnabled(false);
    } else {
        const bool hasDate = profiles.Table->FindField("Data") != nullptr;
        TTable* table = profiles.Table;
        table->First();
        for (int row = 1; row <= count && !table->Eof(); ++row, table->Next()) {
            // The row takes the profile only once it is read whole: a read that throws on a
            // damaged row frees it, and the rows read before keep theirs until the list goes.
            auto profile = std::make_unique<TNazwaOpis>();
            // The descriptions are read when the name dialog needs them, not 500 times here.
            profile->Opisy = new TSetOfProfOpis();
            profiles.FastGetNazwaOpis(*profile);
            // Opisy left null is the sign BPPZmienClick looks for to read the descriptions; an
            // empty set left here would pass for descriptions already read.
            delete std::exchange(profile->Opisy, nullptr);
            fillProfileRow(row, profile.release(), hasDate);
        }
        setProfileButtons(true);
        BPzpDodaj->setEnabled(true);
        // From here on the row order no longer follows the table, so the code that needs a given
        // profile looks for its Id in the Tag.
        SgPP->SortCol(0, -2, -1);
    }
    SgPP->FGetCell(0, 0)->FSetText("Profile");
    SgPP->FGetCell(1, 0)->FSetText("Wydruk");
    SgPP->FGetCell(2, 0)->FSetText("Modyfikacja");
    for (int col = 0; col < 3; ++col)
        SgPP->FGetCell(col, 0)->Tag = -1;
    fitColumns();
}

// Run after a change to the profile, its works or its shares. It works on the row of Id_profil,
// which need not be the selected one. The change mark is set in the grid first, so the row shows
// it even when the table cannot be read; otherwise the row is then filled from the table.
void TViewPP::RefreshProfRow()
{
    const int row = SgPP->FindTag(0, Id_profil);
    TNazwaOpis* profile = profileAt(row);
    if (!profile)
        return;
    profile->Zmieniony = true;
    SgPP->FGetCell(2, row)->FSetText("Tak");
    TProfSession profiles(currentFirmId(), true);
    if (!profiles.Opened || profiles.Table->RecordCount() <= 0)
        return;
    profiles.GetNazwaOpis(*profile);
    fillProfileRow(row, profile, profiles.Table->FindField("Data") != nullptr);
}

// Leaves one blank row whose -1 values the other methods read: the Tag makes SgPzpClick show an
// empty tree, and the Data makes workIdOf refuse the row. With the handlers removed, clicks on it
// do nothing until SgPPClick finds works again.
void TViewPP::emptyWorksGrid()
{
    SgPzp->FSetRowCount(2);
    for (int col = 0; col < 2; ++col) {
        TCell* cell = SgPzp->FGetCell(col, 1);
        cell->FSetText(QString());
        cell->Tag = -1;
        cell->Data = numberAsPointer(-1);
    }
    SgPzp->OnMouseDown = nullptr;
    SgPzp->OnDblClick = nullptr;
    BPzpZmien->setEnabled(false);
    BPzpUsun->setEnabled(false);
}

void TViewPP::showProfileTotal()
{
    // The sum is a fraction, so 0.75 becomes 75 before it is rounded and shown.
    LPzpRazem->setText(floatToText(RoundTo(ProfilRazem * 100.0, 2)) + "%");
}

// Rebuilds everything to the right of the profile list. The totals start at zero because the works
// are added up again here and the places in SgPzpClick, which is called last so that the tree
// matches the new works.
void TViewPP::SgPPClick()
{
    HourglassCursor hourglass;
    TableReadScope reads;
    ProfilRazem = 0.0;
    UdzialRazem = 0.0;
    UdzialInne = 0.0;
    const int row = chosenProfileRow();
    TNazwaOpis* profile = profileAt(row);
    // Gives false both without a profile and for a profile without works; the two cases then share
    // the blank grid.
    const bool hasWorks = [&] {
        if (!profile) {
            LProfil->setText("Nie znany");
            SBKopiuj->setEnabled(false);
            Kopiuj1->setEnabled(false);
            return false;
        }
        Id_profil = profile->Id;
        SBKopiuj->setEnabled(true);
        Kopiuj1->setEnabled(true);
        LProfil->setText(profile->Nazwa);
        const QList<ProfileWork> works = profileWorks(currentFirmId(), Id_profil);
        if (works.isEmpty())
            return false;
        // One row more than there are works, for the titles: 3 works fill rows 1 to 3.
        SgPzp->FSetRowCount(int(works.size()) + 1);
        int r = 1;
        for (const ProfileWork& work : works) {
            TCell* name = SgPzp->FGetCell(0, r);
            name->FSetText(work.name);
            // Two ids travel with the row: Tag holds the link between profile and work, used to
            // update and reselect it, and Data holds the work itself.
            name->Tag = work.linkId;
            name->Data = numberAsPointer(work.workId);
            TCell* shareCell = SgPzp->FGetCell(1, r++);
            shareCell->FSetText(SharePercentText(work.share) + " %");
            shareCell->FSetAlignment(taRightJustify);
            // The share is kept in the Tag as well, so later sums take it back with ShareFromTag
            // and need not parse the text with its percent sign.
            shareCell->Tag = ShareTag(work.share);
            ProfilRazem += work.share;
        }
        return true;
    }();
    if (!hasWorks) {
        emptyWorksGrid();
    } else {
        SgPzp->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            runCommand([this] { SgPzpClick(); });
        };
        SgPzp->OnDblClick = [this](QObject*) {
            // The blank row has no work id to open the dialog with.
            if (workIdOf(SgPzp->FGetCell(0, SgPzp->row())) > 0)
                runCommand([this] { BPzpZmienClick(); });
        };
        BPzpZmien->setEnabled(true);
        BPzpUsun->setEnabled(true);
        SgPzp->SortCol(0, -2, -1);
        // Has to follow the sort, which would move the row away from the selection. The id comes
        // from addWork or AddPzpToProfil and is used once.
        if (ReselectPzpProfil != 0) {
            const int reselect = SgPzp->FindTag(0, ReselectPzpProfil);
            if (reselect >= 1)
                SgPzp->setRow(reselect);
            ReselectPzpProfil = 0;
        }
    }
    writeWorksHeaders();
    showProfileTotal();
    // At exactly 1.0 the profile is full and BPzpDodajClick refuses another work.
    MoznaDodac = ProfilRazem < 1.0;
    SgPzpClick();
}

// Shows the places of the chosen work. The share field and its buttons go off and the tree loses
// its current place, so an edit cannot start until a place is clicked and its node's values are
// loaded.
void TViewPP::SgPzpClick()
{
    HourglassCursor hourglass;
    TableReadScope reads;
    if (ReselectPzpRow > 0 && ReselectPzpRow < SgPzp->RowCount()) {
        SgPzp->setRow(ReselectPzpRow);
        ReselectPzpRow = 0;
    }
    const int row = qMax(1, SgPzp->row());
    TCell* name = SgPzp->FGetCell(0, row);
    LPzp->setText(name->Text);
    Label9->setText(SgPzp->FGetCell(1, row)->Text);
    // This link id is what the place shares are read and stored under; -1 stands for the blank
    // row.
    Id_pzpprofil = name->Tag;
    BOk->setEnabled(false);
    BUsun->setEnabled(false);
    EPzpUdzial->setEnabled(false);
    LMop->clear();
    UdzialRazem = 0.0;
    UdzialInne = 0.0;
    // Without a work an empty tree replaces the old one, so no marks of the previous work stay in
    // view.
    if (name->Tag == -1) {
        replacePlaceTree(false);
    } else {
        // The tree stays between work clicks: only the marks of the chosen work change.
        const bool kept = Nodes && !m_placesStale;
        // A kept tree needs its old shares wiped before the new ones are applied. After a blank
        // row Nodes is null, and after an activation the places are stale; in both cases the tree
        // is loaded again.
        if (kept)
            clearPlaceShares();
        else
            replacePlaceTree(true);
        // An index by place id, built once, spares a search through the nodes for each share read.
        QHash<int, TTreeData*> byPlace;
        for (int i = 0; i < Nodes->Count(); ++i)
            byPlace.insert(Nodes->Get(i)->Id_mop, Nodes->Get(i));
        for (const PlaceShare& place : workPlaceShares(currentFirmId(), Id_pzpprofil)) {
            TTreeData* node = byPlace.value(place.placeId);
            // A share of a place that is not in the tree is left out of the marks and also of
            // UdzialRazem.
            if (!node)
                continue;
            ApplyLoadedPlaceShare(*node, place.linkId, place.share);
            UdzialRazem += place.share;
        }
        // Has to wait until all shares are applied, because a node's text also reflects the shares
        // below it.
        showLoadedShares();
        // A new model is handed to the view only now that it is filled; a kept one is already
        // there.
        if (!kept)
            showPlaceTree();
        ViewMOP->collapseAll();
        // With no current place the view agrees with the disabled share field.
        ViewMOP->setCurrentIndex(QModelIndex());
        ViewMOP->expand(MopModel->index(0, 0));
        if (m_outside)
            ViewMOP->expand(m_outside->index());
    }
    LUdzialRazem->setText(floatToText(RoundTo(UdzialRazem * 100.0, 2)) + "%");
}

// A new model for the tree, with the company's places when withPlaces; the view shows it only
// once it is filled (showPlaceTree), since a view would follow every row added.
void TViewPP::replacePlaceTree(bool withPlaces)
{
    // The view still shows the old model, whose items point to the old nodes, so both are put
    // aside here instead of being deleted. Moving Nodes out leaves it null, which SgPzpClick later
    // takes as a sign that a tree must be loaded.
    m_shownModel.reset(MopModel);
    m_shownNodes = std::move(Nodes);
    MopModel = new QStandardItemModel(this);
    m_outside = nullptr;
    m_placesStale = false;
    if (withPlaces) {
        Nodes = std::make_unique<TSetTreeData>();
        m_outside = RiskStore->LoadMopTree(MopModel, Nodes.get(), currentFirmId());
    } else {
        // Nothing is going to be filled in, so the empty model can be shown at once.
        showPlaceTree();
    }
}

// The old model and its nodes go once the view has let go of them.
void TViewPP::showPlaceTree()
{
    ViewMOP->setModel(MopModel);
    // The model goes before the nodes, since its items point to them.
    m_shownModel.reset();
    m_shownNodes.reset();
}

// The nodes' shares as the tree's load leaves them: a place below another not summed yet, one
// with places below it at 0.
void TViewPP::clearPlaceShares()
{
    // Two passes, because the nodes may come in any order: in a single one a parent visited after
    // its child would get its -1 back. For A above B above C the first pass gives 0, -1, -1, and
    // the second sets A and B to 0, leaving C at -1.
    for (int i = 0; i < Nodes->Count(); ++i) {
        TTreeData* node = Nodes->Get(i);
        node->Id_mpprofil = 0;
        node->Udz_mop = 0.0;
        node->Udz_branch = node->Parent ? -1.0 : 0.0;
    }
    for (int i = 0; i < Nodes->Count(); ++i)
        if (TTreeData* parent = Nodes->Get(i)->Parent)
            parent->Udz_branch = 0.0;
}

// Nodes do not know their items, so the whole tree is walked; null when no item carries the node.
QStandardItem* TViewPP::itemOf(const TTreeData* node) const
{
    QStandardItem* found = nullptr;
    forEachTreeItem(MopModel->invisibleRootItem(), [&](QStandardItem* item) {
        if (!found && TRiskStore::TreeDataOf(item) == node)
            found = item;
    });
    return found;
}

// Rewrites the text of each place after an edit, as a share also counts in the places above it.
// Icons are only switched on here; BUsunClick switches off the one of the place it clears.
void TViewPP::UpdateUdzialSums()
{
    forEachTreeItem(MopModel->invisibleRootItem(), [](QStandardItem* item) {
        TTreeData* node = TRiskStore::TreeDataOf(item);
        if (!node)
            return;
        item->setText(PlaceNodeText(*node));
        if (node->Udz_mop > 0.0)
            SetPlaceIcons(item, true);
    });
}

// The sums and marks of a freshly loaded tree in one pass: each place's icon shows its own share.
void TViewPP::showLoadedShares()
{
    forEachTreeItem(MopModel->invisibleRootItem(), [](QStandardItem* item) {
        TTreeData* node = TRiskStore::TreeDataOf(item);
        if (node)
            item->setText(PlaceNodeText(*node));
        // Set in both directions, because a kept tree still has the icons of the work shown
        // before.
        SetPlaceIcons(item, node && node->Udz_mop > 0.0);
    });
}

// May be null, so callers test it before they touch a share.
TTreeData* TViewPP::chosenNode() const
{
    return TRiskStore::TreeDataOf(MopModel->itemFromIndex(ViewMOP->currentIndex()));
}

void TViewPP::ViewMOPClick()
{
    if (!ViewMOP->currentIndex().isValid())
        return;
    EPzpUdzial->setEnabled(true);
    TTreeData* node = chosenNode();
    if (!node)
        return;
    {
        // Filling the field must not run EPzpUdzialChange: UdzialInne still belongs to the place
        // clicked before, and the check could report an excess that does not exist. That is why
        // the buttons are set by hand below.
        const QSignalBlocker quiet(EPzpUdzial);
        LMop->setText(node->Nazwa);
        EPzpUdzial->setText(floatToText(node->Udz_mop * 100.0));
    }
    BUsun->setEnabled(node->Udz_mop != 0.0);
    BOk->setEnabled(node->Udz_mop != 0.0);
    // What the other places take: with a total of 0.8 and 0.3 here it is 0.5, which leaves this
    // place at most 0.5.
    UdzialInne = UdzialRazem - node->Udz_mop;
    EPzpUdzial->setFocus();
    EPzpUdzial->selectAll();
}

void TViewPP::EPzpUdzialChange()
{
    // The typed share is judged together with UdzialInne, so the place's own stored share is not
    // counted a second time.
    const ShareCheck check = CheckShareText(EPzpUdzial->text(), UdzialInne);
    BOk->setEnabled(check.okEnabled);
    if (check.exceeds)
        informationBox(tooMuch, "Informacja", this);
}

// Writes the share to the table first and changes the nodes afterwards, so a table that cannot be
// opened leaves the tree and the totals as they were.
void TViewPP::BOkClick()
{
    TTreeData* node = chosenNode();
    if (!node)
        return;
    // Read before the node changes, since ChangePlaceShare needs both the old and the new share.
    const double oldShare = node->Udz_mop;
    const double newShare = ShareToStore(EPzpUdzial->text(), UdzialInne);
    if (newShare > 0.0) {
        TMOPPzpProfSession links(currentFirmId());
        if (!writable(links, this))
            return;
        const int row = qMax(1, SgPzp->row());
        TMopPzpProf link;
        link.Id_pzpprofil = Id_pzpprofil;
        link.Id_pzp = workIdOf(SgPzp->FGetCell(0, row));
        link.Id_mop = node->Id_mop;
        link.Id_profil = Id_profil;
        link.Udz_pzp = ShareFromTag(SgPzp->FGetCell(1, row)->Tag);
        link.Udz_mop = newShare;
        links.FetchProfPzpMOP(link.Id_pzp, link.Id_mop);
        // An id below 1 means the place has no stored row for this work yet. The id of the added
        // row is kept in the node, so that another OK updates that row instead of adding a second
        // one.
        if (node->Id_mpprofil < 1) {
            links.AddMOPPzpProf(link);
            node->Id_mpprofil = link.Id_mpprofil;
        } else {
            link.Id_mpprofil = node->Id_mpprofil;
            links.UpdateMOPPzpProf(link);
        }
    }
    ChangePlaceShare(*node, oldShare, newShare);
    // Built from UdzialInne, not by adding to the old total, so pressing OK again with the same
    // place chosen does not count it twice: 0.5 + 0.2 gives 0.7 each time.
    UdzialRazem = UdzialInne + newShare;
    UpdateUdzialSums();
    if (newShare <= 0.0)
        return;
    RefreshProfRow();
    if (QStandardItem* item = itemOf(node))
        SetPlaceIcons(item, true);
    BUsun->setEnabled(true);
    LUdzialRazem->setText(floatToText(RoundTo(UdzialRazem * 100.0, 2)) + "%");
}

void TViewPP::BUsunClick()
{
    TTreeData* node = chosenNode();
    if (!node)
        return;
    {
        // The block ends the session before RefreshProfRow opens one of its own.
        TMOPPzpProfSession links(currentFirmId());
        if (!writable(links, this))
            return;
        links.Delete(workIdOf(SgPzp->FGetCell(0, qMax(1, SgPzp->row()))), node->Id_mop, Id_profil);
    }
    // Kept aside because the node's share is zeroed before the sums above it are corrected. A node
    // with its own share of 0.2 and a branch of 0.5 ends with 0 and 0.3, and its ancestors are
    // each passed -0.2.
    const double share = node->Udz_mop;
    UdzialRazem -= share;
    node->Udz_mop = 0.0;
    // With the id cleared, a later OK on this place adds a new row instead of updating the deleted
    // one.
    node->Id_mpprofil = 0;
    node->Udz_branch -= share;
    RefreshProfRow();
    AddToAncestors(*node, -share);
    UpdateUdzialSums();
    BUsun->setEnabled(false);
    {
        // The zero is put in by the code, so the share check is not run for it.
        const QSignalBlocker quiet(EPzpUdzial);
        EPzpUdzial->setText("0");
    }
    // Needed here because UpdateUdzialSums does not take icons away.
    if (QStandardItem* item = itemOf(node))
        SetPlaceIcons(item, false);
    LUdzialRazem->setText(floatToText(RoundTo(UdzialRazem * 100.0, 2)) + "%");
}

// Mode 0 adds a work and mode 2 changes one. For a change the work and share are already filled in
// Pzp, so OK is available from the start and SpeedButton1 is hidden. The caller must fill Pzp
// first.
void TViewPP::openShareDialog(int mode)
{
    openWindow(
        this,
        [&] {
            auto* dialog = new TViewUdzialPZP(this, Pzp.get(), mode);
            if (mode == 2) {
                dialog->Bok->setEnabled(true);
                dialog->SpeedButton1->hide();
            }
            return dialog;
        },
        FailureBox::Named);
}

void TViewPP::BPzpDodajClick()
{
    if (!MoznaDodac) {
        informationBox(tooMuch, "Informacja", this);
        return;
    }
    // The dialog gets the sum of the works already there; addWork later takes the new total back
    // from the same field.
    Pzp->Suma = ProfilRazem;
    openShareDialog(0);
}

void TViewPP::BPzpZmienClick()
{
    const int row = qMax(1, SgPzp->row());
    TCell* name = SgPzp->FGetCell(0, row);
    if (workIdOf(name) <= 0)
        return;
    Pzp->Nazwa = name->Text;
    Pzp->Id_pzp = workIdOf(name);
    Pzp->Udzial = ShareFromTag(SgPzp->FGetCell(1, row)->Tag);
    // The work's own share is taken out of the sum, or it would count twice once changed: with a
    // total of 0.9 and 0.4 here the others hold 0.5.
    Pzp->Suma = ProfilRazem - Pzp->Udzial;
    openShareDialog(2);
}

// Receives the dialogs' reports. The pointer argument is not an address but a number packed by the
// sender, the grid row in the case of the name dialog. Other messages are left to the base class.
int TViewPP::Perform(int message, int code, void* pointer)
{
    if (message == WindowMessage::ProfileWorkChanged) {
        runCommand([&] { AddPzpToProfil(code, pointerAsNumber(pointer)); });
        return 0;
    }
    return FormBase::Perform(message, code, pointer);
}

void TViewPP::addWork()
{
    {
        TPzpProfSession links(currentFirmId());
        if (!writable(links, this))
            return;
        // A work may stand in a profile once. The pair is looked up before adding, and a repeat is
        // told to the user and changes nothing.
        if (links.Table->Locate({"Id_profil", "Id_pzp"}, {Id_profil, Pzp->Id_pzp})) {
            informationBox("Na liście prac i zadań istnieje już taka pozycja", "Informacja", this);
            return;
        }
        TPzpProf link;
        link.Id_profil = Id_profil;
        link.Id_pzp = Pzp->Id_pzp;
        link.Udz_pzp = Pzp->Udzial;
        links.AddPzpProf(link);
        // The new link's id lets SgPPClick select the added work after it has rebuilt and sorted
        // the grid.
        ReselectPzpProfil = link.Id_pzpprofil;
    }
    RefreshProfRow();
    ProfilRazem = Pzp->Suma;
    showProfileTotal();
}

// Updates the link named by the Tag of the current row, so the row keeps its id and the place
// shares stored under it still belong to the work.
void TViewPP::changeWork()
{
    const int row = qMax(1, SgPzp->row());
    TCell* name = SgPzp->FGetCell(0, row);
    TPzpProfSession links(currentFirmId());
    if (!writable(links, this))
        return;
    TPzpProf link;
    link.Id_pzpprofil = name->Tag;
    link.Id_profil = Id_profil;
    link.Id_pzp = Pzp->Id_pzp;
    link.Udz_pzp = RoundTo(Pzp->Udzial, 4);
    links.UpdatePzpProf(link);
    Id_pzpprofil = name->Tag;
    ProfilRazem = Pzp->Suma;
    showProfileTotal();
    RefreshProfRow();
}

// Ends an add or a change of a profile. The dialog reports in the same way after OK and after
// cancelling, so the profile's Id decides.
void TViewPP::closedNameDialog(int row)
{
    TNazwaOpis* profile = profileAt(row);
    if (!profile)
        return;
    // An Id of -1 means the new profile was not stored, so the object and the row made for it by
    // BPPDodajClick are removed.
    if (profile->Id == -1) {
        delete profile;
        SgPP->FGetCell(0, row)->Data = nullptr;
        // With the titles and a single row left, the row is blanked, not deleted, to keep the two
        // rows the other methods count on.
        if (SgPP->RowCount() < 3) {
            for (int col = 0; col < 3; ++col)
                SgPP->FGetCell(col, row)->FSetText(QString());
            SgPP->FGetCell(0, row)->Tag = -1;
            setProfileButtons(false);
            BPzpDodaj->setEnabled(false);
        } else {
            SgPP->DelRow(row);
        }
        return;
    }
    Id_profil = profile->Id;
    ReselectProfil = profile->Id;
    // A new row still has the Tag of -1 it was added with. The id has to be in place before
    // RefreshProfRow, which finds the row by it.
    SgPP->FGetCell(0, row)->Tag = profile->Id;
    RefreshProfRow();
    SgPP->SortCol(0, -2, -1);
    // The name may have changed and the sort moved the row, so it is looked up again before it is
    // selected.
    const int sorted = SgPP->FindTag(0, profile->Id);
    if (sorted >= 1)
        SgPP->setRow(sorted);
}

// Carries out what a closed dialog reported and then reloads the works and the tree. An unknown
// code leaves the window untouched.
void TViewPP::AddPzpToProfil(int code, int row)
{
    if (TNazwaOpis* profile = profileAt(chosenProfileRow()))
        Id_profil = profile->Id;
    switch (code) {
    case WindowMessage::WorkShareAdded: addWork(); break;
    case WindowMessage::WorkShareChanged: changeWork(); break;
    case WindowMessage::NameDialogClosed: closedNameDialog(row); break;
    default: return;
    }
    // Remembers the current work before SgPPClick rebuilds the grid. An added work is the
    // exception, as addWork has already named the new link to select.
    if (code != WindowMessage::WorkShareAdded)
        ReselectPzpProfil = SgPzp->FGetCell(0, qMax(1, SgPzp->row()))->Tag;
    SgPPClick();
    if (code == WindowMessage::WorkShareAdded || code == WindowMessage::WorkShareChanged)
        MoznaDodac = ProfilRazem < 1.0;
}

void TViewPP::BPzpUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć pozycję? \nUsunięcie pracy lub zadania spowoduje utratę informacji o\n"
                  "udziałach poszczególnych miejsc i obszarów pracy (MOP)",
                  "Usuwanie prac i zadań pracowników (PZP)", MsgIcon::Question, this))
        return;
    if (Id_profil < 1)
        return;
    const int row = qMax(1, SgPzp->row());
    {
        TPzpProfSession links(currentFirmId());
        if (!writable(links, this))
            return;
        // The link is deleted by profile and work id, taken from the row while it still exists.
        links.Delete(Id_profil, workIdOf(SgPzp->FGetCell(0, row)));
    }
    // Has to come before DelRow, which takes the share's Tag with it.
    ProfilRazem -= ShareFromTag(SgPzp->FGetCell(1, row)->Tag);
    if (SgPzp->RowCount() <= 2) {
        emptyWorksGrid();
        // Set to exactly zero, because subtracting fractions one after another can leave a tiny
        // remainder.
        ProfilRazem = 0.0;
    } else {
        SgPzp->DelRow(row);
    }
    MoznaDodac = ProfilRazem < 1.0;
    showProfileTotal();
    RefreshProfRow();
    // The current row is now another work or the blank row, so the tree has to follow it.
    SgPzpClick();
}

void TViewPP::BPPDodajClick()
{
    auto* profile = new TNazwaOpis();
    // An empty list already has a blank row, and the first profile uses it; otherwise a row is
    // added at the end.
    if (profileAt(SgPP->FixedRows()))
        SgPP->AddRow();
    const int row = SgPP->RowCount() - 1;
    TCell* cell = SgPP->FGetCell(0, row);
    // The grid owns the profile from here on, while the dialog works on the same object. The Tag
    // of -1 marks the row as not stored until closedNameDialog gives it an id or drops it.
    cell->Data = profile;
    cell->Tag = -1;
    setProfileButtons(true);
    SgPP->setRow(row);
    openWindow(
        this, [&] { return new TViewNazwaPP(this, row, profile, 0); }, FailureBox::Named);
}

void TViewPP::BPPZmienClick()
{
    const int row = chosenProfileRow();
    TNazwaOpis* profile = profileAt(row);
    if (!profile) {
        errorBox("Brak danych profilu", "Błąd", this);
        return;
    }
    // LoadProfList leaves the descriptions out, so they are read on the first change of a profile
    // and then stay with it.
    if (!profile->Opisy) {
        TProfSession profiles(currentFirmId(), true);
        if (profiles.Opened && profiles.Table->RecordCount() > 0)
            profiles.GetNazwaOpis(*profile);
    }
    openWindow(
        this, [&] { return new TViewNazwaPP(this, row, profile, 2); }, FailureBox::Named);
}

// The stored profile goes first and the object and row after it, so a table that cannot be opened
// leaves the list complete.
void TViewPP::BPPUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć profil? \nUsunięcie profilu spowoduje utratę informacji o udziale "
                  "poszczególnych PZP i MOP w profilu",
                  "Usuwanie Profilu Pracy (PP)", MsgIcon::Question, this))
        return;
    const int row = chosenProfileRow();
    TNazwaOpis* profile = profileAt(row);
    if (profile) {
        TProfSession profiles(currentFirmId(), false);
        if (!writable(profiles, this))
            return;
        profiles.DeleteProf(profile->Id);
        delete profile;
        // Cleared at once, since the blanked row of a list that becomes empty stays in the grid
        // and must read as having no profile.
        SgPP->FGetCell(0, row)->Data = nullptr;
        if (SgPP->RowCount() <= 2) {
            for (int col = 0; col < 3; ++col)
                SgPP->FGetCell(col, row)->FSetText(QString());
            SgPP->FGetCell(0, row)->Tag = -1;
            setProfileButtons(false);
            BPzpDodaj->setEnabled(false);
        } else {
            SgPP->DelRow(row);
        }
    }
    // The selection now rests on another profile or on none, so the works and the tree are loaded
    // for it.
    SgPPClick();
}

void TViewPP::Kopiuj1Click()
{
    TNazwaOpis* profile = profileAt(chosenProfileRow());
    if (!profile || !RiskStore->ClipBoard)
        return;
    setEnabled(false);
    // The window is enabled again on every way out, also when the copying throws.
    const auto enableAgain = qScopeGuard([this] { setEnabled(true); });
    {
        HourglassCursor hourglass;
        RiskStore->ClipBoard->CopyProfil(profile->Id, currentFirmId());
    }
    // The copy may be the first profile in the clipboard, so paste, clear and preview become
    // available here.
    setClipboardButtons();
}

void TViewPP::Wklejprofil1Click()
{
    TRiskClipBoard* clip = RiskStore->ClipBoard;
    if (!clip || !clip->Profil)
        return;
    setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { setEnabled(true); });
    HourglassCursor hourglass;
    // A reference, not a copy: PasteProfil takes its data from the clipboard, so a free name has
    // to be set there. The first name is kept and put back after a successful paste, so another
    // paste starts from it again.
    TClipBoardProfil& held = *clip->Profil;
    const QString original = held.Nazwa;
    auto nameUsed = [this](const QString& name) {
        for (int row = SgPP->FixedRows(); row < SgPP->RowCount(); ++row)
            if (TNazwaOpis* profile = profileAt(row); profile && profile->Nazwa == name)
                return true;
        return false;
    };
    // Each try is built from the first name, so prefixes do not pile up: with "Kucharz" in the
    // list it becomes "Kopia 1 Kucharz", and if that is taken too, "Kopia 2 Kucharz".
    for (int k = 1; nameUsed(held.Nazwa); ++k)
        held.Nazwa = "Kopia " + QString::number(k) + " " + original;
    const int id = clip->PasteProfil(currentFirmId());
    if (id > 0) {
        {
            // The grid is held just for this block, so it is released before SgPPClick reads the
            // row chosen after the sort.
            SgPP->Hold();
            const auto finish = qScopeGuard([this] { SgPP->Set(); });
            // The last row has no profile only in an empty list, whose blank row is then used.
            if (profileAt(SgPP->RowCount() - 1))
                SgPP->AddRow();
            auto* profile = new TNazwaOpis();
            // The id from the paste ties the row to the stored profile; the other fields are taken
            // from the clipboard, which spares reading the table again.
            profile->Id = id;
            profile->Nazwa = held.Nazwa;
            profile->Opis = held.Opis;
            profile->Data = held.Data;
            profile->Zmieniony = held.Zmieniony;
            profile->Zmieniony_opis = held.Zmieniony_opis;
            *profile->Wymagania = held.Wymagania;
            fillProfileRow(SgPP->RowCount() - 1, profile, SgPP->ColCount() == 3);
            setProfileButtons(true);
            BPzpDodaj->setEnabled(true);
            SgPP->SortCol(0, -2, -1);
        }
        SgPPClick();
        held.Nazwa = original;
    } else {
        informationBox("Taki profil już istnieje proszę zmienić nazwę profilu na oknie podglądu schowka!",
                       "Informacja...", this);
    }
}

void TViewPP::Wyczyschowek1Click()
{
    if (!RiskStore->ClipBoard || !RiskStore->ClipBoard->Profil)
        return;
    RiskStore->ClipBoard->ClearProfil();
    setClipboardButtons();
}

void TViewPP::Podgldprofiluwschowku1Click()
{
    openWindow(
        this, [&] { return new TView_ClipBoard(this); }, FailureBox::Named);
}

void TViewPP::BDrukujClick()
{
    // Declared outside the function passed to PrintReport, because the request returned there
    // holds plain pointers into the form and must not outlive it.
    std::unique_ptr<TRaportCharakterProf> form;
    PrintReport(this, "Błąd Drukarki", [&] {
        form = std::make_unique<TRaportCharakterProf>(this, &Id_profil, currentFirmId());
        // The report is prepared first so that its page count is known when PageTotal is set.
        form->QuickRep1->Prepare();
        form->PageTotal = form->QuickRep1->PageCount();
        TRaportCharakterProf* report = form.get();
        return TPreviewRequest{report->QuickRep1.get(),
                               [report](const QString& path) { return report->ExportWord(path); }, Id_profil,
                               "Charakterystyka profilu pracy lub stanowiska"};
    });
    // The form is freed once printing is over, and the row is then read again, as it shows the
    // date of the last print.
    form.reset();
    RefreshProfRow();
}

void TViewPP::BitBtn1Click()
{
    PrintGridList(this, SgPP, "Lista profili");
}

// Writes nothing itself: the tables are written by the commands and dialogs as they run.
void TViewPP::BCloseClick()
{
    close();
}
