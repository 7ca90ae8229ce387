/*
 * Shows the risk of each job profile as a chain of choices: a profile fixes which works are
 * listed, a work fixes which places carry the warning picture, and a work together with a place
 * fixes the hazards in the lower grid. All steps read the occurrences held in ZagrProf and share
 * CurrentProfil, CurrentPzp and CurrentMop, which the click handlers set before anything is
 * redrawn. Loading waits for the first show. Grid rows point straight at ZagrProf records, so
 * after a change the rows have to go before the records are reset and read again. The summary and
 * card windows get the same data, plus an aggregate built on demand, through Params.
 */
#include "hazards/SzacowanieProfil.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "data/MOPPzpProfSession.h"
#include "data/NazwaOpis.h"
#include "data/Options.h"
#include "data/PolskaNorma.h"
#include "data/ProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "hazards/EdycjaZagr.h"
#include "hazards/GlobalneZZ.h"
#include "hazards/SumarycznaOcena.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/TreeWalk.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/NumberFormat.h"
#include "registers/OcenyRyzyka.h"
#include "reports/RecordTexts.h"
#include "reports/ReportRecords.h"
#include "reports/WaitProges.h"
#include "workplaces/PP.h"
#include "workplaces/Pracownicy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// Marks rows whose occurrence is Inherited. SBEditClick and SBDelClick refuse to touch those rows,
// so the colour shows beforehand which ones they will turn away.
const QColor inheritedColour{255, 255, 0};

// A negative id stands for the current firm, while 0 is kept as given. So -1 becomes
// currentFirmId() and 0 stays 0.
int currentFirm(int firmId)
{
    return firmId >= 0 ? firmId : currentFirmId();
}

// Falls back to 0 when no options are loaded. LoadPairGrid treats 1 as the method with four
// columns and any other value as one with three.
int currentMethod()
{
    return RiskStore->Options ? RiskStore->Options->Method : 0;
}

// These numbers are both the keys of m_treeImages and the values kept in each node under
// NodeImageRole, so a new picture needs a constant here and an entry in the constructor.
constexpr int imagePlace = 0;
constexpr int imageHazards = 2;

// A place: a small hall; where the chosen work has hazards, with a red warning sign on it.
QIcon placePicture(bool hazards)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half coordinates put a pen one pixel wide exactly on a pixel row or column; whole ones
    // would spread it over two and blur a 16 pixel picture.
    p.setPen(QPen(QColor(60, 60, 90), 1));
    p.setBrush(QColor(170, 190, 220));
    p.drawRect(QRectF(1.5, 7.5, 11, 7));
    p.setBrush(QColor(90, 100, 140));
    p.drawPolygon(QPolygonF({QPointF(0.5, 7.5), QPointF(7, 2.5), QPointF(13.5, 7.5)}));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(5.5, 10.5, 3, 4));
    // The sign is painted last because it overlaps the hall: the wall runs from x 1.5 to 12.5 and
    // the triangle from 7.5 to 15.5.
    if (hazards) {
        p.setPen(QPen(QColor(140, 0, 0), 1));
        p.setBrush(QColor(230, 30, 30));
        p.drawPolygon(QPolygonF({QPointF(11.5, 6.5), QPointF(15.5, 15.5), QPointF(7.5, 15.5)}));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 12.5));
        p.drawPoint(QPointF(11.5, 14.2));
    }
    return QIcon(image);
}

} // namespace

// No records are loaded here; that waits for showEvent. The pictures must be in place before any
// node is drawn, and buildUi must come before the size is set and SelectWork is called, since
// resizeEvent works on the grids and SelectWork on MopModel and ViewMOP.
TViewSzacowanieProfil::TViewSzacowanieProfil(QWidget* owner, int firmId)
    : FormBase(owner, FormKind::MdiChild),
      ProfileAggregation(currentFirm(firmId), currentMethod(), RiskStore->Threshold, RiskStore->CurrentDir),
      Params(std::make_unique<TOcenaParams>()),
      WorkZagr(std::make_unique<TZagr>()),
      TreeData(std::make_unique<TSetTreeData>())
{
    setObjectName(QStringLiteral("ViewSzacowanieProfil"));
    m_treeImages = {{imagePlace, placePicture(false)}, {imageHazards, placePicture(true)}};
    buildUi();
    setWindowTitle(QStringLiteral("Ocena ryzyka dla profilu"));
    setMinimumSize(700, 466);
    resize(900, 600);
    fillWorkArea();
    SelectWork(0);
}

TViewSzacowanieProfil::~TViewSzacowanieProfil() = default;

void TViewSzacowanieProfil::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(buildLeft());
    split->addWidget(buildRight());
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    auto* note = new QLabel(QStringLiteral("Szacowanie ryzyka oraz jego akceptowalność dla każdego zagrożenia są "
                                           "wyliczone na podstawie ekspozycji wynikającej z udziałów PZP i MOP w "
                                           "profilu. Aby zobaczyć szczegóły, należy kliknąć przycisk Sumaryczna ocena "
                                           "ryzyka."),
                            this);
    note->setWordWrap(true);
    auto* sums = new QHBoxLayout;
    sums->addWidget(note, 1);
    BSuma = namedButton(this, QStringLiteral("BSuma"), QStringLiteral("Sumaryczna ocena ryzyka"));
    BOszacuj = namedButton(this, QStringLiteral("BOszacuj"), QStringLiteral("Oszacuj ryzyko"));
    // The command has no action; a live button would look broken.
    BOszacuj->setEnabled(false);
    sums->addWidget(BSuma);
    sums->addWidget(BOszacuj);
    layout->addLayout(sums);
    BStanKarta = namedButton(this, QStringLiteral("BStanKarta"), QStringLiteral("Stanowiskowa karta oceny ryzyka"));
    // The button stays hidden though its handler is connected, so the short card is reachable from
    // this window only if the button is shown again.
    BStanKarta->hide();
    BSzczegolKarta =
        namedButton(this, QStringLiteral("BSzczegolKarta"), QStringLiteral("Szczegółowa karta oceny ryzyka"));
    BZamknij = namedButton(this, QStringLiteral("BZamknij"), QStringLiteral("Zapisz i zamknij"));
    layout->addLayout(buttonRow({createSuggestionButton(this), BStanKarta, BSzczegolKarta}, {BZamknij}));
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
    connectCommand(BSuma, &QPushButton::clicked, [this] { BSumaClick(); });
    connectCommand(BStanKarta, &QPushButton::clicked, [this] { BStanKartaClick(false); });
    connectCommand(BSzczegolKarta, &QPushButton::clicked, [this] { BStanKartaClick(true); });
    setCancelButton(BZamknij);
}

QWidget* TViewSzacowanieProfil::buildLeft()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    DrawProfil = makeGrid(this, QStringLiteral("DrawProfil"), {.linesOnly = false});
    // The click is queued because DrawProfilClick reads the row from the grid, and the grid asks
    // this question while the selection is still changing. Once the event loop runs, row() gives
    // the new row. Having the window as context also drops the call if the window is destroyed
    // first.
    DrawProfil->OnSelectCell = [this](QObject*, int, int, bool& canSelect) {
        canSelect = true;
        QMetaObject::invokeMethod(
            this, [this] { runCommand([this] { DrawProfilClick(); }); }, Qt::QueuedConnection);
    };
    box->addWidget(DrawProfil, 1);
    Oceny = namedButton(panel, QStringLiteral("Oceny"), QStringLiteral("Rejestr ocen ryzyka"));
    connectCommand(Oceny, &TViewSzacowanieProfil::OcenyClick);
    box->addWidget(Oceny);
    return panel;
}

QWidget* TViewSzacowanieProfil::buildRight()
{
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* upper = new QSplitter(Qt::Horizontal, split);
    auto* works = new QWidget(upper);
    auto* worksBox = new QVBoxLayout(works);
    worksBox->setContentsMargins(0, 0, 0, 0);
    worksBox->addWidget(new QLabel(QStringLiteral("Prace i zadania pracownika (PZP):"), works));
    DrawPzp = makeGrid(this, QStringLiteral("DrawPzp"), {.linesOnly = false});
    DrawPzp->OnSelectCell = [this](QObject*, int, int, bool& canSelect) {
        canSelect = true;
        QMetaObject::invokeMethod(
            this, [this] { runCommand([this] { DrawPzpClick(); }); }, Qt::QueuedConnection);
    };
    worksBox->addWidget(DrawPzp, 1);
    auto* places = new QWidget(upper);
    auto* placesBox = new QVBoxLayout(places);
    placesBox->setContentsMargins(0, 0, 0, 0);
    placesBox->addWidget(new QLabel(QStringLiteral("Rozkład zadań pracownika w miejscach przedsiębiorstwa:"), places));
    ViewMOP = new QTreeView(places);
    ViewMOP->setObjectName(QStringLiteral("ViewMOP"));
    ViewMOP->setHeaderHidden(true);
    ViewMOP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ViewMOP->setUniformRowHeights(true);
    MopModel = new QStandardItemModel(this);
    ViewMOP->setModel(MopModel);
    // Only a real click raises this signal; setting the current index from code does not, which is
    // why LoadPlaces calls ViewMOPClick itself.
    connectCommand(ViewMOP, &QTreeView::clicked, &TViewSzacowanieProfil::ViewMOPClick);
    placesBox->addWidget(ViewMOP, 1);
    upper->addWidget(works);
    upper->addWidget(places);
    split->addWidget(upper);
    split->addWidget(buildPairPanel());
    return split;
}

QWidget* TViewSzacowanieProfil::buildPairPanel()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QHBoxLayout;
    LPzp = new QLabel(panel);
    LMop = new QLabel(panel);
    LProf = new QLabel(panel);
    LPzp->setObjectName(QStringLiteral("LPzp"));
    LMop->setObjectName(QStringLiteral("LMop"));
    LProf->setObjectName(QStringLiteral("LProf"));
    heading->addWidget(new QLabel(QStringLiteral(" Zagrożenia dla czynności  "), panel));
    heading->addWidget(LPzp);
    heading->addWidget(new QLabel(QStringLiteral("  i miejsca  "), panel));
    heading->addWidget(LMop);
    heading->addWidget(new QLabel(QStringLiteral(" dla profilu  "), panel));
    heading->addWidget(LProf, 1);
    for (QLabel* l : {LPzp, LMop, LProf})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    box->addLayout(heading);
    auto* line = new QHBoxLayout;
    auto* tools = new QVBoxLayout;
    // The button is taken as a reference to the pointer, so the call fills the member itself. Text
    // and tooltip share one string.
    auto tool = [&](QToolButton*& b, const QString& name, const QString& text) {
        b = new QToolButton(panel);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(text);
        tools->addWidget(b);
    };
    tool(SBAppend, QStringLiteral("SBAppend"), QStringLiteral("Dodaj"));
    tool(SBEdit, QStringLiteral("SBEdit"), QStringLiteral("Zmień"));
    tool(SBDel, QStringLiteral("SBDel"), QStringLiteral("Usuń"));
    tools->addStretch();
    line->addLayout(tools);
    connectCommand(SBAppend, &TViewSzacowanieProfil::SBAppendClick);
    connectCommand(SBEdit, &TViewSzacowanieProfil::SBEditClick);
    connectCommand(SBDel, &TViewSzacowanieProfil::SBDelClick);
    PairStack = new QStackedWidget(panel);
    auto* shares = new QWidget(PairStack);
    auto* sharesBox = new QVBoxLayout(shares);
    auto* text = new QLabel(QStringLiteral("Aby dodać zagrożenie dla tej czynności i tego miejsca, należy zdefiniować "
                                           "procentowe udziały czynności i miejsca w profilu pracy"),
                            shares);
    text->setObjectName(QStringLiteral("LShares"));
    text->setWordWrap(true);
    sharesBox->addWidget(text);
    BProfile = namedButton(shares, QStringLiteral("BProfile"), QStringLiteral("profile pracy"));
    connectCommand(BProfile, &TViewSzacowanieProfil::BProfileClick);
    sharesBox->addWidget(BProfile, 0, Qt::AlignLeft);
    sharesBox->addStretch();
    DrawZagr = makeGrid(this, QStringLiteral("DrawZagr"), {.columns = 3, .linesOnly = false});
    DrawZagr->OnDblClick = guarded([this](QObject*) { SBEditClick(); });
    // The order of the pages matters: LoadPairGrid reaches the text about shares as page 0, while
    // it names the grid directly.
    PairStack->addWidget(shares);
    PairStack->addWidget(DrawZagr);
    line->addWidget(PairStack, 1);
    box->addLayout(line, 1);
    return panel;
}

void TViewSzacowanieProfil::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Qt sends a show event each time a hidden window is shown again; the flag keeps the full load
    // to the first one, so the user's place in the lists is not reset later.
    if (!m_shown)
        runCommand([this] { LoadAll(); });
    m_shown = true;
}

// The order counts. FillProfiles needs the ZagrProf that LoadZagrProf prepares, and it ends by
// choosing a profile and a work, which marks nodes of the tree and loads the hazards of
// CurrentMop. The tree must therefore be filled, and a place chosen, before the profiles are.
void TViewSzacowanieProfil::LoadAll()
{
    HourglassCursor hourglass;
    LoadZagrProf();
    LoadPlaces();
    FillProfiles();
}

void TViewSzacowanieProfil::FillProfiles()
{
    // Names are read only while ZagrProf has none, so they are not added twice. If the session
    // does not open, the list stays empty and the grid shows one blank row.
    if (ZagrProf->ProfCount == 0) {
        TProfSession profiles(FirmId, true);
        if (profiles.Opened) {
            int count = 0;
            TNazwaOpis** names = profiles.GetNazwaOpis(&count);
            ZagrProf->AddProfNames(names, count);
            // Frees only the array of pointers. The objects it points to were handed to
            // AddProfNames and are not deleted here.
            delete[] names;
        }
    }
    DrawProfil->Hold();
    // One heading row and at least one row below it, so that row 1 can always be selected: no
    // profiles give 2 rows, three profiles give 4.
    DrawProfil->FSetRowCount(1 + std::max(1, ZagrProf->ProfCount));
    DrawProfil->FGetCell(0, 0)->Text = QStringLiteral("Profil/Stanowisko");
    for (int i = 0; i < ZagrProf->ProfCount; ++i) {
        TCell* cell = DrawProfil->FGetCell(0, i + 1);
        cell->Tag = ZagrProf->ProfNames[i]->Id;
        cell->Text = ZagrProf->ProfNames[i]->Nazwa;
    }
    DrawProfil->SortCol(0, cstTextUp, 0);
    DrawProfil->Set();
    // With 0 here the first profile counts as a change in DrawProfilClick; otherwise a profile
    // chosen before the refill would be taken as still current and its works would not be listed.
    // Row 1 is picked after sorting, so it need not be ProfNames[0], and the id is read from the
    // cell's Tag instead of from an index.
    CurrentProfil = 0;
    DrawProfil->setRow(1);
    DrawProfilClick();
}

// Runs both as a direct call from FillProfiles and queued from the grid, so it may come twice for
// one choice. Comparing the Tag with CurrentProfil makes the second run end at once, without
// listing the works again.
void TViewSzacowanieProfil::DrawProfilClick()
{
    const TCell* cell = DrawProfil->FGetCell(0, std::max(DrawProfil->row(), 1));
    if (!cell || cell->Tag == CurrentProfil)
        return;
    CurrentProfil = cell->Tag;
    LProf->setText(cell->Text);
    FillWorks();
}

// Lists the works that have at least one occurrence in the current profile. It first gathers their
// ids from the occurrences, then picks the matching names, so a work with ten hazards is still
// listed once and a work with none is left out.
void TViewSzacowanieProfil::FillWorks()
{
    if (ZagrProf->PzpCount == 0) {
        TPzpSession works(FirmId, true);
        if (works.Opened) {
            int count = 0;
            TNazwaOpis** names = works.GetNazwaOpis(&count);
            ZagrProf->AddPzpNames(names, count);
            delete[] names;
        }
    }
    QSet<int> worked;
    // Occurrence may give null for a slot, so each loop over the slots tests the pointer before
    // reading it.
    for (int slot = 0; slot < ZagrProf->ZagrCount; ++slot)
        if (const TZagrProf* o = ZagrProf->Occurrence(slot); o && o->Id_profil == CurrentProfil)
            worked.insert(o->Id_pzp);
    DrawPzp->Hold();
    QList<const TNazwaOpis*> listed;
    for (int i = 0; i < ZagrProf->PzpCount; ++i)
        if (worked.contains(ZagrProf->PzpNames[i]->Id))
            listed << ZagrProf->PzpNames[i].get();
    DrawPzp->FSetRowCount(1 + std::max<int>(1, listed.size()));
    DrawPzp->FGetCell(0, 0)->Text = QStringLiteral("Nazwa czynności");
    for (int i = 0; i < listed.size(); ++i) {
        DrawPzp->FGetCell(0, i + 1)->Tag = listed[i]->Id;
        DrawPzp->FGetCell(0, i + 1)->Text = listed[i]->Opis;
    }
    DrawPzp->SortCol(0, cstTextUp, 0);
    DrawPzp->Set();
    if (listed.isEmpty())
        SelectWork(0);
    // The summary and the cards are offered only when the profile has a listed work, that is, at
    // least one occurrence whose work has a known name.
    for (QPushButton* b : {BStanKarta, BSzczegolKarta, BSuma})
        b->setEnabled(!listed.isEmpty());
    DrawPzp->setRow(1);
    DrawPzpClick();
}

void TViewSzacowanieProfil::DrawPzpClick()
{
    const TCell* cell = DrawPzp->FGetCell(0, std::max(DrawPzp->row(), 1));
    // A missing cell and any Tag that is not positive become 0, meaning no work. SelectWork
    // therefore gets no negative id from here, which it would store and then leave the tree's
    // pictures as they were.
    const int tag = cell && cell->Tag > 0 ? cell->Tag : 0;
    if (tag == CurrentPzp && tag != 0)
        return;
    SelectWork(tag);
    LPzp->setText(cell ? cell->Text : QString());
    LoadPairGrid();
}

// Redraws the pictures in the tree for one work of the current profile. The first pass puts the
// plain picture on every node and indexes the nodes by place; the second puts the warning picture
// on places where this work has an occurrence. Work 0 serves to clear the marks.
void TViewSzacowanieProfil::SelectWork(int idPzp)
{
    CurrentPzp = idPzp;
    if (CurrentProfil < 0 || idPzp < 0)
        return;
    ViewMOP->setEnabled(false);
    QHash<int, QStandardItem*> byPlace;
    forEachTreeItem(MopModel->invisibleRootItem(), [&](QStandardItem* item) {
        setNodeImage(item, imagePlace);
        // When several nodes carry the same Id_mop, the first one visited is kept, so only that
        // one gets the warning picture.
        if (auto* place = TRiskStore::TreeDataOf(item); place && !byPlace.contains(place->Id_mop))
            byPlace.insert(place->Id_mop, item);
    });
    for (int slot = 0; slot < ZagrProf->ZagrCount; ++slot) {
        const TZagrProf* o = ZagrProf->Occurrence(slot);
        if (!o || o->Id_profil != CurrentProfil || o->Id_pzp != idPzp)
            continue;
        if (QStandardItem* item = byPlace.value(o->Id_mop))
            setNodeImage(item, imageHazards);
    }
    ViewMOP->setEnabled(true);
}

void TViewSzacowanieProfil::setNodeImage(QStandardItem* item, int image) const
{
    // Icons never compare equal: setting one again would repaint and remeasure the node.
    if (item->data(NodeImageRole) == QVariant(image))
        return;
    item->setData(image, NodeImageRole);
    item->setIcon(m_treeImages.value(image));
}

void TViewSzacowanieProfil::LoadPlaces()
{
    // The model is emptied before TreeData is replaced, so that no node outlives the set which
    // LoadMopTree filled along with it.
    MopModel->clear();
    TreeData = std::make_unique<TSetTreeData>();
    // Without a firm id above 0 the tree stays empty, no place is selected and CurrentMop keeps
    // its value.
    if (FirmId > 0)
        RiskStore->LoadMopTree(MopModel, TreeData.get(), FirmId);
    forEachTreeItem(MopModel->invisibleRootItem(), [this](QStandardItem* item) { setNodeImage(item, imagePlace); });
    ViewMOP->expandAll();
    const QModelIndex first = MopModel->index(0, 0);
    if (!first.isValid())
        return;
    ViewMOP->setCurrentIndex(first);
    ViewMOPClick(first);
}

void TViewSzacowanieProfil::ViewMOPClick(const QModelIndex& index)
{
    const TTreeData* place = TRiskStore::TreeDataOf(index);
    // Clicking the place already chosen does nothing, which spares a reload of the grid. A node
    // without a record is passed over, leaving the previous place current.
    if (!place || place->Id_mop == CurrentMop)
        return;
    CurrentMop = place->Id_mop;
    LMop->setText(MopModel->itemFromIndex(index)->text());
    LoadPairGrid();
}

// Asks the link table whether profile, place and work belong together, for pairs that have no
// hazard yet. For profile 3, place 12 and work 7 the filter reads "Id_profil = 3 and Id_mop = 12
// and Id_pzp = 7". The answer is set to false first, so a table that cannot be opened counts as no
// link and adding stays disabled.
void TViewSzacowanieProfil::CheckPair()
{
    PairInProfile = false;
    TMOPPzpProfSession links(FirmId, true);
    if (!links.Opened)
        return;
    links.Table->SetFilter("Id_profil = " + QString::number(CurrentProfil) + " and Id_mop = "
                           + QString::number(CurrentMop) + " and Id_pzp = " + QString::number(CurrentPzp));
    links.Table->SetFiltered(true);
    PairInProfile = links.Table->RecordCount() > 0;
}

// Shows the occurrences that match the current profile, place and work, and decides from them what
// the user may do. Each row keeps a pointer to its record in ZagrProf, so the rows are valid only
// until those records are reset; reloadPairGrid exists for that case.
void TViewSzacowanieProfil::LoadPairGrid()
{
    DrawZagr->Hold();
    // The guard releases the grid on every way out, also when loading throws; without it the grid
    // would stay held.
    const auto finish = qScopeGuard([this] { DrawZagr->Set(); });
    LoadZagrProf();
    QList<TZagrProf*> pair;
    for (int slot = 0; slot < ZagrProf->ZagrCount; ++slot)
        if (TZagrProf* o = ZagrProf->Occurrence(slot);
            o && o->Id_profil == CurrentProfil && o->Id_mop == CurrentMop && o->Id_pzp == CurrentPzp)
            pair << o;
    const bool pn = Method == 1;
    DrawZagr->FSetColCount(pn ? 4 : 3);
    DrawZagr->FSetRowCount(1 + std::max<int>(1, pair.size()));
    // An occurrence already proves that the pair belongs to the profile, so the link table is
    // asked only when there is none. Thus an empty pair with a link shows an empty grid and allows
    // adding, while one without a link shows the text about shares and the button to the work
    // profiles.
    if (!pair.isEmpty()) {
        PairInProfile = true;
    } else {
        CheckPair();
    }
    SBAppend->setEnabled(PairInProfile);
    SBEdit->setEnabled(!pair.isEmpty());
    SBDel->setEnabled(!pair.isEmpty());
    PairStack->setCurrentWidget(PairInProfile ? static_cast<QWidget*>(DrawZagr) : PairStack->widget(0));
    for (int i = 0; i < pair.size(); ++i)
        fillPairRow(i + 1, *pair[i]);
    writePairTitles();
    DrawZagr->SortCol(0, cstTextUp, 0);
    setColumnWidths();
}

void TViewSzacowanieProfil::writePairTitles()
{
    // Goes by the grid's present column count instead of Method, so the titles fit the cells that
    // exist even if it is called before the columns are set again.
    const bool pn = DrawZagr->ColCount() == 4;
    if (pn)
        DrawZagr->FSetRows(0,
                           {QStringLiteral("Nazwa zagrożenia"), QStringLiteral("Ryzyko"), QStringLiteral("Szacowanie"),
                            QStringLiteral("Dopuszczalność")});
    else
        DrawZagr->FSetRows(
            0, {QStringLiteral("Nazwa zagrożenia"), QStringLiteral("Ekspozycja"), QStringLiteral("Ryzyko")});
    for (int c = 1; c < DrawZagr->ColCount(); ++c)
        DrawZagr->FGetCell(c, 0)->FSetAlignment(pn ? taCenter : taRightJustify);
}

void TViewSzacowanieProfil::reloadPairGrid()
{
    // A new row count rebuilds every cell, so no row keeps a record freed below, even when the
    // reload throws.
    DrawZagr->FSetRowCount(2);
    writePairTitles();
    // If the reload fails, both buttons stay off, as there is no record left for them to work on.
    // LoadPairGrid turns them on again when it finds occurrences.
    SBEdit->setEnabled(false);
    SBDel->setEnabled(false);
    ResetZagr();
    LoadPairGrid();
}

void TViewSzacowanieProfil::fillPairRow(int row, TZagrProf& occurrence)
{
    TCell* name = DrawZagr->FGetCell(0, row);
    // The record travels with the name cell, and currentOccurrence takes it from there. Sorting
    // changes the order of the rows, so a row number cannot be used to find the record.
    name->Data = &occurrence;
    name->Tag = occurrence.Id_profil;
    name->Text = occurrence.Nazwa.isEmpty() ? QStringLiteral("?") : occurrence.Nazwa;
    DrawZagr->FGetCell(1, row)->Tag = occurrence.Id_zagr;
    DrawZagr->FGetCell(2, row)->Tag = occurrence.Id_gzagr;
    QStringList texts;
    QList<TAlignment> align;
    // A record with RiskScore fills two columns, one with PN fills three, and one with neither
    // shows only its name. RiskScore wins if both are present.
    if (occurrence.RiskScore) {
        const TZagrProfRiskScore& rs = *occurrence.RiskScore;
        texts << formatFixed(rs.Eksp, 4, 14) << LocalRiskText(rs);
        align << taRightJustify << (rs.Estimated() ? taRightJustify : taCenter);
    } else if (occurrence.PN) {
        QString category;
        const TRiskDataPN data;
        data.GetKategoriaText(&occurrence.PN->Wynik, category);
        texts << category
              << (estimatedFromLimits(occurrence.PN.get()) ? QStringLiteral("wg NDS/NDN")
                                                           : QStringLiteral("wg ciężkości następstw"))
              << (occurrence.PN->Dopuszczalne ? QStringLiteral("Tak") : QStringLiteral("Nie"));
        align << taCenter << taCenter << taCenter;
    }
    // Stops at whichever ends first, the texts or the columns. Three PN texts in a grid of three
    // columns fill columns 1 and 2 and drop the last, whereas two texts in a grid of four leave
    // column 3 blank.
    for (int c = 0; c < texts.size() && c + 1 < DrawZagr->ColCount(); ++c) {
        DrawZagr->FGetCell(c + 1, row)->Text = texts[c];
        DrawZagr->FGetCell(c + 1, row)->FSetAlignment(align[c]);
    }
    if (occurrence.Inherited)
        DrawZagr->SetRowColor(row, inheritedColour);
}

void TViewSzacowanieProfil::setColumnWidths()
{
    const int w = DrawZagr->viewport()->width() - 32;
    const bool pn = DrawZagr->ColCount() == 4;
    // The shares in use add up to 1 for either layout; the fourth is read only with four columns.
    // With a viewport of 532, w is 500, giving 275, 75, 75, 75 for four columns and 250, 125, 125
    // for three.
    const double shares[4] = {pn ? 0.55 : 0.5, pn ? 0.15 : 0.25, pn ? 0.15 : 0.25, 0.15};
    for (int c = 0; c < DrawZagr->ColCount(); ++c)
        DrawZagr->setColWidth(c, int(w * shares[c]));
    DrawPzp->setColWidth(0, DrawPzp->viewport()->width() - 5);
    DrawProfil->setColWidth(0, DrawProfil->viewport()->width() - 5);
}

void TViewSzacowanieProfil::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    setColumnWidths();
}

// Null on the heading row, and also for a row that has no record, such as the blank one of an
// empty pair. The pointer belongs to ZagrProf and must not be used after reloadPairGrid.
TZagrProf* TViewSzacowanieProfil::currentOccurrence() const
{
    const int row = DrawZagr->row();
    return row >= 1 ? static_cast<TZagrProf*>(DrawZagr->FGetCell(0, row)->Data) : nullptr;
}

void TViewSzacowanieProfil::SBAppendClick()
{
    if (!WorkZagr || CurrentMop <= 0 || CurrentPzp <= 0)
        return;
    // WorkZagr carries the chosen pair into the picking window. Nothing is added to the grid here;
    // it is reloaded when a HazardChanged message with HazardsAdded reaches Perform.
    WorkZagr->Id_pzp = CurrentPzp;
    WorkZagr->Id_mop = CurrentMop;
    openWindow(
        this, [&] { return new TViewGlobalneZZ(this, WorkZagr.get(), FirmId, TViewGlobalneZZ::ModePick); },
        FailureBox::Named);
}

void TViewSzacowanieProfil::SBEditClick()
{
    // Also reached by a double click on the grid, which does not look at whether SBEdit is
    // enabled, so the missing record has to be caught here.
    const TZagrProf* occurrence = currentOccurrence();
    if (!occurrence)
        return;
    if (occurrence->Inherited) {
        informationBox(QStringLiteral("To zagrożenie można modyfikować tylko z czynności obojętnej."),
                       QStringLiteral("Edycja zagrożenia."), this);
        return;
    }
    openWindow(
        this,
        [&] {
            auto* editor = new TViewEdycjaZagr(this, WorkZagr.get(), TViewEdycjaZagr::KindOccurrence, emChange,
                                               occurrence->Id_zagr, FirmId);
            // The editor hands these names on to the corrective actions it records.
            editor->LMop->setText(LMop->text());
            editor->LPzp->setText(LPzp->text());
            return editor;
        },
        FailureBox::Named);
}

void TViewSzacowanieProfil::SBDelClick()
{
    const TZagrProf* occurrence = currentOccurrence();
    if (!occurrence)
        return;
    if (occurrence->Inherited) {
        informationBox(QStringLiteral("To zagrożenie można usunąć tylko z czynności obojętnej"),
                       QStringLiteral("Usuwanie zagrożenia."), this);
        return;
    }
    if (!askYesNo(QStringLiteral("Czy na pewno usunąć zagrożenie dla tej pary \ndla danej pracy/zadania wykonywanych "
                                 "w danym miejscu?"),
                  QStringLiteral("Usuwanie zagrożenia"), MsgIcon::Question, this))
        return;
    HourglassCursor hourglass;
    // The id is copied while the record still exists; reloadPairGrid frees the record that
    // occurrence points to.
    const int id = occurrence->Id_zagr;
    {
        // The inner block ends the session before the grid is reloaded. If the table does not
        // open, the error box is shown and the rows stay as they are.
        TZagrSession hazards(FirmId, 0, false);
        if (!hazards.Opened) {
            writeErrorBox(this);
            return;
        }
        if (id != -1)
            hazards.DeleteZagr(id, true);
    }
    reloadPairGrid();
}

void TViewSzacowanieProfil::OcenyClick()
{
    const int row = DrawProfil->row();
    const TCell* cell = row >= 1 ? DrawProfil->FGetCell(0, row) : nullptr;
    if (!cell || cell->Tag <= 0)
        return;
    int mode = TViewOceny::ModeBrowse;
    QString name = cell->Text;
    int id = cell->Tag;
    openWindow(
        this, [&] { return new TViewOceny(this, &mode, &name, &id, FirmId); }, FailureBox::Named);
}

void TViewSzacowanieProfil::BProfileClick()
{
    // The main window is looked up before closing and becomes the owner of the new one. After
    // close() nothing of this window is used, as it may be on its way to deletion.
    QWidget* main = findMainWindow();
    close();
    openWindow(
        main, [&] { return new TViewPP(main); }, FailureBox::Named);
}

// Answers 1 when a row of the pair grid already bears exactly this name, with case counted, and 0
// otherwise or when no name is given. Only the current pair is searched, since the grid holds no
// other.
int TViewSzacowanieProfil::FindName(const QString* name) const
{
    if (!name)
        return 0;
    for (int row = 1; row < DrawZagr->RowCount(); ++row)
        if (DrawZagr->FGetCell(0, row)->Text == *name)
            return 1;
    return 0;
}

void TViewSzacowanieProfil::ZagrChanged(int code)
{
    HourglassCursor hourglass;
    setEnabled(true);
    // Just these two codes bring a reload; for others the window is enabled again and the grid
    // keeps its rows.
    if ((code == WindowMessage::HazardsAdded || code == WindowMessage::TemplateUpdated) && WorkZagr)
        reloadPairGrid();
}

// Entry point for messages from other windows. A hazard change is handled as a command and always
// answers 0, a name check answers with FindName, and the rest goes to the base class.
int TViewSzacowanieProfil::Perform(int message, int code, void* pointer)
{
    if (message == WindowMessage::HazardChanged) {
        runCommand([&] { ZagrChanged(code); });
        return 0;
    }
    if (message == WindowMessage::NameCheck)
        return FindName(proposedName(pointer));
    return FormBase::Perform(message, code, pointer);
}

// The aggregate is built once per load, behind the progress window.
bool TViewSzacowanieProfil::buildAggregate()
{
    // An aggregate already built is reused. With no occurrences there is nothing to build, and the
    // result then only tells whether RData exists.
    if (RData || ZagrProf->ZagrCount == 0)
        return RData != nullptr;
    auto* wait = new TViewWaitRaport(this);
    // Preparing the data gives no time estimate.
    wait->Label2->hide();
    wait->LCzas->hide();
    // Paints at once, because BuildRData keeps this thread busy before the event loop could draw
    // the window.
    wait->repaint();
    // The progress window is closed on both ways out: after a finished build below, and in the
    // handler before the exception is passed on.
    const bool built = [&] {
        try {
            return BuildRData(wait);
        } catch (...) {
            wait->close();
            throw;
        }
    }();
    wait->close();
    return built;
}

// Hands over plain pointers into this window's data; Params owns neither RData nor ZagrProf. It
// has to be called after buildAggregate and right before a window opens, so that the pointers and
// the profile are the current ones.
void TViewSzacowanieProfil::fillParams()
{
    const TCell* cell = DrawProfil->FGetCell(0, std::max(DrawProfil->row(), 1));
    Params->Mode = 1;
    Params->Id_profil = CurrentProfil;
    Params->ProfilName = cell ? cell->Text : QString();
    Params->RData = RData.get();
    Params->ZagrProf = ZagrProf.get();
}

void TViewSzacowanieProfil::BSumaClick()
{
    buildAggregate();
    // Checked after the attempt to build, since only then is it known whether the aggregate holds
    // any record. This covers no occurrences, a failed build and an empty result alike.
    if (ZagrProf->ZagrCount == 0 || !RData || RData->Count == 0) {
        informationBox(QStringLiteral("Brak danych które można by zaprezentować na oknie \"Sumaryczna ocena ryzyka\""),
                       QStringLiteral("Informacja"), this);
        return;
    }
    if (CurrentProfil <= 0) {
        informationBox(QStringLiteral("Brak wybranego profilu!"), QStringLiteral("Informacja"), this);
        return;
    }
    // The summary prints the workstation card, which lists each hazard's actions.
    if (ZagrProf->DorListCount == 0)
        LoadDors();
    fillParams();
    openWindow(
        this, [&] { return new TViewSumarycznaOcena(this, Params.get()); }, FailureBox::Named);
}

void TViewSzacowanieProfil::BStanKartaClick(bool detailed)
{
    BStanKarta->setEnabled(false);
    // The guard enables the button again on every return and also when preparing the data throws,
    // so the early exits below need no code of their own.
    const auto enableAgain = qScopeGuard([this] { BStanKarta->setEnabled(true); });
    if (ZagrProf->ProfCount == 0) {
        informationBox(QStringLiteral("Brak wybranego profili!"), QStringLiteral("Informacja"), this);
        return;
    }
    if (CurrentProfil < 1) {
        informationBox(QStringLiteral("Brak wybranego profilu!"), QStringLiteral("Informacja"), this);
        return;
    }
    buildAggregate();
    if (ZagrProf->DorListCount == 0)
        LoadDors();
    fillParams();
    openWindow(
        this, [&] { return new TViewPracownik(this, detailed ? pkSzczegCard : pkStanCard, Params.get()); },
        FailureBox::Named);
}
