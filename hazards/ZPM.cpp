/*
 * Shows the hazards of a pair made of a work (left grid) and a place (right tree), and lets the
 * user add, change, delete, copy, paste and print them. Choosing a work runs SelectPzp, which
 * marks the tree and then goes through SelectMop to LoadZagrList; choosing a place enters at
 * SelectMop. PzpId and MopId hold the current pair, and PairZagr carries the same ids to the
 * windows opened from here. Changes come back as messages to Perform, which selects the work again
 * so that marks and list are both refreshed. Hazards of the neutral work are kept in the catalogue
 * tables of firm 0, the others in the company's tables.
 */
#include "hazards/ZPM.h"

#include "companies/ZPM_Zagr.h"
#include "components/DrawGridEx.h"
#include "components/QRGridEx.h"
#include "data/MOPPzpProfSession.h"
#include "data/NeutralActivity.h"
#include "data/Options.h"
#include "data/PolskaNorma.h"
#include "data/PzpSession.h"
#include "data/RiskClipBoard.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"
#include "hazards/EdycjaZagr.h"
#include "hazards/GlobalneZZ.h"
#include "hazards/LokalnePZP.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/LinkLabel.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/TreeWalk.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/NumberFormat.h"
#include "registers/RaportUniversal.h"
#include "reports/ReportRecords.h"
#include "workplaces/PodgladProfili.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <optional>
#include <set>

namespace {

// These values are image indexes into m_marks, so they must match the order in which the
// constructor adds the two pictures.
constexpr int markOff = 0;
constexpr int markOn = 1;
const QString helpText = QStringLiteral(
    "Dla każdej czynności (określonej w lewym panelu) i związanego z nią miejsca (zaznaczonego w prawym "
    "panelu) należy określić zagrożenie poprzez naciśnięcie przycisku 'Dodaj' w dolnym panelu. Wartość, "
    "kategoria i akceptowalność ryzyka dla wybranego zagrożenia mogą zostać ustalone poprzez naciśnięcie "
    "przycisku 'Zmień' lub dwukrotne kliknięcie na nazwę danego zagrożenia.");

QPixmap rowMark(bool on)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours::navy, 1.5));
    p.setBrush(on ? colours::navy : QColor(255, 255, 255));
    p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    return image;
}

// The two marks of a place node: hazards of the work here (filled red square or hollow grey),
// and whether the work belongs to a profile here (green man or grey dot).
class PlaceMarksDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Reads the two roles written by markTree: state 4 means linked to a profile, image 2 means
    // hazards exist. Other values, including none at all, give the grey marks.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool linked = index.data(TViewZPM::StateImageRole).toInt() == 4;
        const bool hazards = index.data(TViewZPM::NodeImageRole).toInt() == 2;
        const QRect r = option.rect;
        // The strip is 12 units high, so starting 6 above the centre line centres it in the row.
        painter->drawPixmap(r.left(), r.center().y() - 6,
                            marks(linked, hazards, painter->device()->devicePixelRatio()));
        QStyleOptionViewItem text = option;
        // The strip is 28 wide; 30 leaves a gap of 2 before the text. sizeHint adds the same 30,
        // so the two must change together.
        text.rect.setLeft(r.left() + 30);
        QStyledItemDelegate::paint(painter, text, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + 30, std::max(size.height(), 18)};
    }

private:
    // The two marks of each of the four kinds are drawn once and then only copied: drawing the
    // smoothed shapes costs far more than the rest of the row.
    const QPixmap& marks(bool linked, bool hazards, qreal ratio) const
    {
        // Bit 0 is the link and bit 1 the hazards: a linked place without hazards gives 1, an
        // unlinked one with hazards 2, both together 3.
        const int kind = (linked ? 1 : 0) | (hazards ? 2 : 0);
        QPixmap& drawn = m_marks[size_t(kind)];
        // A picture made for another pixel ratio would look blurred or wrongly sized, so it is
        // drawn again when the ratio of the paint device differs.
        if (drawn.isNull() || drawn.devicePixelRatio() != ratio) {
            // The pixmap is sized in device pixels, for example 56 by 24 at ratio 2, while the
            // drawing below keeps using the 28 by 12 units.
            drawn = QPixmap(QSize(28, 12) * ratio);
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(linked ? colours::green : QColor(160, 160, 160), 1.5));
            painter.setBrush(linked ? QColor(0, 170, 0) : Qt::transparent);
            painter.drawEllipse(QRectF(2, 1, 10, 10));
            painter.setPen(QPen(hazards ? QColor(200, 0, 0) : QColor(160, 160, 160), 1.5));
            painter.setBrush(hazards ? QColor(230, 40, 40) : Qt::transparent);
            painter.drawRect(QRectF(16, 1, 10, 10));
        }
        return drawn;
    }

    // Mutable because painting is const yet fills this cache on first use.
    mutable std::array<QPixmap, 4> m_marks;
};

// The places the rows name, each once.
QSet<int> placesOf(TTable& rows)
{
    QSet<int> places;
    // The field is looked up once and then read at each cursor position. The walk respects the
    // filter set by the caller and leaves the cursor at the end.
    TField* place = rows.FieldByName(QStringLiteral("Id_mop"));
    for (rows.First(); !rows.Eof(); rows.Next())
        places.insert(place->AsInteger());
    return places;
}

// Company rows show their template's name; a template that is gone reads "?".
void nameFromTemplates(TZagrSession& catalogue, std::vector<std::unique_ptr<TZagr>>& rows)
{
    QHash<int, QString> names;
    if (catalogue.Opened) {
        // Rows with Id_mop -1 are taken as the templates; catalogue rows with a place id are the
        // neutral hazards LoadZagrList reads.
        catalogue.Table->SetFilter(QStringLiteral("Id_mop = -1"));
        catalogue.Table->SetFiltered(true);
        for (catalogue.Table->First(); !catalogue.Table->Eof(); catalogue.Table->Next())
            names.insert(catalogue.Table->FieldByName(QStringLiteral("Id_zagr"))->AsInteger(),
                         catalogue.Table->FieldByName(QStringLiteral("Nazwa"))->AsString());
        // The catalogue may be shared with other steps of the same selection, so the filter is
        // switched off again after use.
        catalogue.Table->SetFiltered(false);
    }
    for (auto& row : rows)
        row->Nazwa = names.value(row->Id_gzagr, QStringLiteral("?"));
}

} // namespace

// The hazard tables read by one selection, each opened once for all of its steps, read-only and
// without description links (no list here shows them).
struct TViewZPM::Tables {
    // Opens nothing yet; a session is created when Company or Catalogue is first asked for, so a
    // step pays for the tables it reads.
    Tables(int firm, int tableMode) : firmId(firm), mode(tableMode) {}

    int firmId;
    int mode;
    std::optional<TZagrSession> company;
    std::optional<TZagrSession> catalogue;

    TZagrSession& open(std::optional<TZagrSession>& session, int firm)
    {
        if (!session) {
            session.emplace(firm, mode, true);
            delete session->OpisZagrSession;
            // Cleared right after the delete so that the session does not keep a pointer to the
            // freed object.
            session->OpisZagrSession = nullptr;
        }
        return *session;
    }
    TZagrSession& Company() { return open(company, firmId); }
    // Firm 0 stands for the catalogue, the same convention as in targetFirm.
    TZagrSession& Catalogue() { return open(catalogue, 0); }
};

// Call once per step: a second call without a shared set replaces the first one's tables.
TViewZPM::Tables& TViewZPM::tables(std::optional<Tables>& own)
{
    // During SelectPzp the shared set is returned. Otherwise a new set is built in the caller's
    // optional, and the reference lives no longer than that optional.
    return m_tables ? *m_tables : own.emplace(FirmId, method() == 1 ? 1 : 0);
}

// A negative firmId means the current company; 0 is kept as given, and LoadData then loads no
// place tree.
TViewZPM::TViewZPM(QWidget* owner, int firmId)
    : FormBase(owner, FormKind::MdiChild),
      FirmId(firmId >= 0 ? firmId : currentFirmId()),
      PairZagr(std::make_unique<TZagr>()),
      TreeData(std::make_unique<TSetTreeData>())
{
    setObjectName(QStringLiteral("ViewZPM"));
    // The pictures must exist before buildUi, because buildZagrGrid hands this list's pointer to
    // the grid.
    m_marks = std::make_unique<ImageList>();
    m_marks->add(rowMark(false));
    m_marks->add(rowMark(true));
    buildUi();
    setWindowTitle(QStringLiteral("Konkretne zagrożenia dla par PZP i MOP (Zagrożenia ZPM - dla pracy lub zadania "
                                  "w miejscu lub obszarze)"));
    writeHeaders();
    resize(900, 640);
    fillWorkArea();
}

TViewZPM::~TViewZPM() = default;

// Without options the result is 0, so the window then behaves as for method 0.
int TViewZPM::method() const
{
    return RiskStore->Options ? RiskStore->Options->Method : 0;
}

void TViewZPM::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    RichEdit1->setTextInteractionFlags(Qt::NoTextInteraction);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFixedHeight(48);
    layout->addWidget(RichEdit1);

    m_upper = new QSplitter(Qt::Horizontal, this);
    m_upper->setObjectName(QStringLiteral("Splitter1"));
    m_worksPanel = buildWorksPanel();
    m_upper->addWidget(m_worksPanel);
    m_upper->addWidget(buildPlacesPanel());
    m_middle = new QSplitter(Qt::Vertical, this);
    m_middle->setObjectName(QStringLiteral("Splitter2"));
    m_middle->addWidget(m_upper);
    m_middle->addWidget(buildHazardPanel());
    layout->addWidget(m_middle, 1);
    // The filters are installed after both panels are built, since m_hazardPanel is set inside
    // buildHazardPanel. eventFilter uses their resizes to fit the grid columns.
    m_worksPanel->installEventFilter(this);
    m_hazardPanel->installEventFilter(this);
    connect(m_upper, &QSplitter::splitterMoved, this, [this] { setWorksColumn(5); });

    BProfile = namedButton(this, QStringLiteral("BProfile"), QStringLiteral("Podgląd profili"));
    BDrukujZagr = namedButton(this, QStringLiteral("BDrukujZagr"), QStringLiteral("Drukuj zagrożenia"));
    BClose = namedButton(this, QStringLiteral("BClose"), QStringLiteral("Zapisz i zamknij"));
    layout->addLayout(buttonRow({createSuggestionButton(this), BProfile, BDrukujZagr}, {BClose}));
    connectCommand(BProfile, &TViewZPM::BProfileClick);
    connectCommand(BDrukujZagr, &TViewZPM::BDrukujZagrClick);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BClose);
}

QWidget* TViewZPM::buildWorksPanel()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(QStringLiteral("Prace i zadania pracowników (PZP):"), panel));
    SgPzp = new TDrawGridEx(panel);
    SgPzp->setObjectName(QStringLiteral("SgPzp"));
    SgPzp->FSetColCount(1);
    SgPzp->FSetFixedCols(0);
    SgPzp->FSetFixedRows(1);
    SgPzp->FSetRowCount(2);
    SgPzp->FSetAutoNumber(false);
    SgPzp->setOptions(SgPzp->options() | goRowSelect);
    SgPzp->Loaded();
    SgPzp->OnSelectCell = [this](QObject*, int, int, bool& canSelect) {
        canSelect = true;
        // The grid is still asking whether the cell may be selected, while SgPzpClick reads the
        // current row. Queuing the call lets the selection finish first, so the new row is read
        // and not the old one.
        QMetaObject::invokeMethod(
            this, [this] { runCommand([this] { SgPzpClick(); }); }, Qt::QueuedConnection);
    };
    box->addWidget(SgPzp, 1);
    auto* buttons = new QHBoxLayout;
    BPzpUsun = namedButton(panel, QStringLiteral("BPzpUsun"), QStringLiteral("Usuń"));
    BPzpDodaj = namedButton(panel, QStringLiteral("BPzpDodaj"), QStringLiteral("Dodaj"));
    BDrukujPzp = namedButton(panel, QStringLiteral("BDrukujPzp"), QStringLiteral("Drukuj PZP"));
    for (QPushButton* b : {BPzpUsun, BPzpDodaj, BDrukujPzp})
        buttons->addWidget(b);
    buttons->addStretch();
    box->addLayout(buttons);
    connectCommand(BPzpUsun, &TViewZPM::BPzpUsunClick);
    connectCommand(BPzpDodaj, &TViewZPM::BPzpDodajClick);
    connectCommand(BDrukujPzp, &TViewZPM::BDrukujPzpClick);
    return panel;
}

QWidget* TViewZPM::buildPlacesPanel()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Miejsca i obszary przedsiębiorstwa (MOP):"), panel));
    title->addStretch();
    LLegenda = new LinkLabel(QStringLiteral("Legenda"), panel, Qt::blue, Qt::red);
    LLegenda->setObjectName(QStringLiteral("LLegenda"));
    QFont bold = LLegenda->font();
    bold.setBold(true);
    LLegenda->setFont(bold);
    connectCommand(LLegenda, &LinkLabel::clicked, [] { RiskStore->ShowHelp(15, 5896); });
    title->addWidget(LLegenda);
    box->addLayout(title);
    ViewMOP = new QTreeView(panel);
    ViewMOP->setObjectName(QStringLiteral("ViewMOP"));
    ViewMOP->setHeaderHidden(true);
    ViewMOP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ViewMOP->setItemDelegate(new PlaceMarksDelegate(ViewMOP));
    // Every node is one line: marks changed on a work change need no row measuring.
    ViewMOP->setUniformRowHeights(true);
    MopModel = new QStandardItemModel(this);
    ViewMOP->setModel(MopModel);
    connectCommand(ViewMOP, &QTreeView::clicked, &TViewZPM::ViewMOPClick);
    box->addWidget(ViewMOP, 1);
    return panel;
}

void TViewZPM::buildZagrGrid()
{
    SgZagr = new TDrawGridEx(this);
    SgZagr->setObjectName(QStringLiteral("SgZagr"));
    SgZagr->FSetColCount(4);
    SgZagr->FSetFixedCols(0);
    SgZagr->FSetFixedRows(1);
    SgZagr->FSetRowCount(2);
    SgZagr->FSetAutoNumber(false);
    // The grid gets a plain pointer; the list itself stays owned by the window through m_marks.
    SgZagr->FSetImageList(m_marks.get());
    SgZagr->setOptions(SgZagr->options() | goRowSelect);
    SgZagr->Loaded();
    SgZagr->OnMouseDown = guarded([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        int col = -1;
        int row = -1;
        SgZagr->mouseToCell(QPoint(x, y), col, row);
        ClickedCol = col;
        // Clicks on the header, or outside the rows where row stays -1, must not change the chosen
        // template or toggle a mark.
        if (row >= SgZagr->FixedRows())
            SgZagrClick(col);
    });
}

QWidget* TViewZPM::buildHazardPanel()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Zagrożenia dla czynności : "), panel));
    LZagroz = new QLabel(panel);
    LZagroz->setObjectName(QStringLiteral("LZagroz"));
    LZagroz->setStyleSheet(QStringLiteral("font-weight: bold;"));
    line->addWidget(LZagroz);
    line->addWidget(new QLabel(QStringLiteral("  i miejsca  "), panel));
    LMiejsce = new QLabel(panel);
    LMiejsce->setObjectName(QStringLiteral("LMiejsce"));
    LMiejsce->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LMiejsce->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    line->addWidget(LMiejsce, 1);
    box->addLayout(line);
    auto* note = noteLabel(panel,
                           QStringLiteral("UWAGA: Zagrożenie definiowane dla pracy w określonym miejscu "
                                          "dziedziczy parametry z zagrożenia wzorcowego. Parametry te można "
                                          "później niezależnie zmieniać."));
    box->addWidget(note);

    auto* gridLine = new QHBoxLayout;
    auto* tools = new QVBoxLayout;
    // Takes the member pointer by reference, so the new button is stored in the window as well as
    // laid out. The tools start disabled until SgPzpClick finds a work with a positive id.
    auto tool = [&](QToolButton*& button, const QString& name, const QString& text) {
        button = new QToolButton(panel);
        button->setObjectName(name);
        button->setText(text);
        button->setToolTip(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setEnabled(false);
        tools->addWidget(button);
    };
    tool(ToolButton1, QStringLiteral("ToolButton1"), QStringLiteral("Kopiuj tylko zaznaczone"));
    tool(ToolButton4, QStringLiteral("ToolButton4"), QStringLiteral("Kopiuj wszystkie"));
    tool(ToolButton2, QStringLiteral("ToolButton2"), QStringLiteral("Wklej"));
    tool(ToolButton5, QStringLiteral("ToolButton5"), QStringLiteral("Wklej wszystkie"));
    tool(ToolButton3, QStringLiteral("ToolButton3"), QStringLiteral("Podgląd schowka"));
    tools->addStretch();
    gridLine->addLayout(tools);
    // Holds just the grid, without the tool column beside it, so setHazardColumns can take this
    // panel's width as the room for the columns.
    m_hazardPanel = new QWidget(panel);
    auto* gridBox = new QVBoxLayout(m_hazardPanel);
    gridBox->setContentsMargins(0, 0, 0, 0);
    buildZagrGrid();
    gridBox->addWidget(SgZagr);
    gridLine->addWidget(m_hazardPanel, 1);
    box->addLayout(gridLine, 1);
    connectCommand(ToolButton1, &TViewZPM::ToolButton1Click);
    connectCommand(ToolButton4, &TViewZPM::ToolButton4Click);
    connectCommand(ToolButton5, &TViewZPM::ToolButton5Click);
    connectCommand(ToolButton2, &TViewZPM::ToolButton2Click);
    connectCommand(ToolButton3, &TViewZPM::ToolButton3Click);

    auto* buttons = new QHBoxLayout;
    BZagrUsun = namedButton(panel, QStringLiteral("BZagrUsun"), QStringLiteral("Usuń"));
    BZmienZagr = namedButton(panel, QStringLiteral("BZmienZagr"), QStringLiteral("Zmień"));
    BZagrDodaj = namedButton(panel, QStringLiteral("BZagrDodaj"), QStringLiteral("Dodaj"));
    for (QPushButton* b : {BZagrUsun, BZmienZagr, BZagrDodaj})
        buttons->addWidget(b);
    auto* accept = noteLabel(panel,
                             QStringLiteral("Akceptowalność lokalna konkretnego zagrożenia dla pary PZP i MOP "
                                            "może różnić się od akceptowalności zagrożenia w kontekście "
                                            "profilu pracy (ze względu na udział PZP w profilu i rozkład MOP "
                                            "w danym PZP)."));
    buttons->addWidget(accept, 1);
    box->addLayout(buttons);
    connectCommand(BZagrUsun, &TViewZPM::BZagrUsunClick);
    connectCommand(BZmienZagr, &TViewZPM::BZmienZagrClick);
    connectCommand(BZagrDodaj, &TViewZPM::BZagrDodajClick);
    setDefaultButton(BZmienZagr);
    // Delete and change wait until LoadZagrList finds hazards; adding waits until SelectMop gets a
    // place.
    BZagrUsun->setEnabled(false);
    BZmienZagr->setEnabled(false);
    BZagrDodaj->setEnabled(false);
    return panel;
}

// Handles methods 0 and 1 with four titles; under another method just the name title is written.
// The grid must already exist, so the constructor calls this after buildUi.
void TViewZPM::writeHeaders()
{
    const int m = method();
    QStringList titles{QStringLiteral("Nazwa zagrożenia")};
    if (m == 0)
        titles << QStringLiteral("Ryzyko") << QStringLiteral("Kategoria") << QStringLiteral("Akceptowalne lokalnie");
    else if (m == 1)
        titles << QStringLiteral("Szacowanie") << QStringLiteral("Ryzyko") << QStringLiteral("Dopuszczalność");
    for (int c = 0; c < titles.size(); ++c)
        SgZagr->FGetCell(c, 0)->Text = titles[c];
    SgZagr->invalidateRow(0);
}

void TViewZPM::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Shown is set at the end of LoadData, so a load that ends early by an exception is tried
    // again at the next show, while a normal one is not repeated.
    if (!Shown)
        runCommand([this] { FormShow(); });
}

void TViewZPM::FormShow()
{
    RichEdit1->setPlainText(helpText);
    // Done here and not in the constructor, because the grid has its laid-out width by the time it
    // is shown.
    setWorksColumn(5);
    LoadData();
    SgPzp->setFocus();
}

void TViewZPM::LoadData()
{
    HourglassCursor hourglass;
    // The items are removed before the old TreeData is destroyed, so none outlives the place data
    // it was loaded with.
    MopModel->clear();
    TreeData = std::make_unique<TSetTreeData>();
    if (FirmId > 0) {
        QStandardItem* outside = RiskStore->LoadMopTree(MopModel, TreeData.get(), FirmId);
        ViewMOP->expandAll();
        if (outside)
            ViewMOP->expand(outside->index());
    }
    LoadPzpList();
    Shown = true;
}

// Rebuilds the grid with one row per work plus a last row for the neutral work. The work ids are
// kept in the cells' Tag, so sorting by name does not break the link between a row and its work.
void TViewZPM::LoadPzpList()
{
    SgPzp->Hold();
    {
        // The inner block closes this session before SgPzpClick at the end opens the tables of the
        // selection.
        TPzpSession works(FirmId, true);
        const int n = works.Opened ? works.Table->RecordCount() : 0;
        // Header, n works and the neutral row: 3 works give 5 rows, with the works in rows 1 to 3
        // and the neutral one in row 4.
        SgPzp->FSetRowCount(n + 2);
        BPzpUsun->setEnabled(n > 0);
        if (n > 0)
            works.Table->First();
        for (int row = 1; row <= n; ++row) {
            TCell* cell = SgPzp->FGetCell(0, row);
            cell->Tag = works.Table->FieldByName(QStringLiteral("Id_pzp"))->AsInteger();
            cell->Text = works.Table->FieldByName(QStringLiteral("Opis"))->AsString();
            works.Table->Next();
        }
    }
    SgPzp->FGetCell(0, 0)->Text = QStringLiteral("Nazwa czynności");
    const int neutral = SgPzp->RowCount() - 1;
    SgPzp->FGetCell(0, neutral)->Tag = NeutralWorkId;
    SgPzp->FGetCell(0, neutral)->Text = NeutralWorkName;
    SgPzp->SetRowColor(neutral, colours::yellow);
    SgPzp->SortCol(0, cstTextUp, 0);
    SgPzp->Set();
    // Forgets the previous choice. SgPzpClick skips a work that equals PzpId, so without this a
    // reload that lands on the same work would leave marks and hazards stale.
    PzpId = -1;
    SgPzpClick();
}

// Locks both selectors while tables are read, so that a click cannot start another selection in
// the middle of one.
void TViewZPM::setWorkControlsEnabled(bool on)
{
    SgPzp->setEnabled(on);
    ViewMOP->setEnabled(on);
}

void TViewZPM::SgPzpClick()
{
    // Row 0 is the header; when it is current, the first data row is taken instead.
    const TCell* cell = SgPzp->FGetCell(0, std::max(SgPzp->row(), 1));
    // Choosing the current work again costs nothing, as the tables are read just when the id
    // changes.
    if (cell && cell->Tag != PzpId)
        SelectPzp(cell->Tag);
    for (QToolButton* b : {ToolButton1, ToolButton4, ToolButton2, ToolButton5, ToolButton3})
        b->setEnabled(PzpId > 0);
}

// Collects two sets of place ids, those with hazards of this work and those linked to a profile,
// and then sets both marks on the tree items in one walk. It does not repaint; SelectPzp does that
// afterwards.
void TViewZPM::markTree(int idPzp)
{
    std::optional<Tables> own;
    Tables& read = tables(own);
    TZagrSession& hazards = idPzp > 0 ? read.Company() : read.Catalogue();
    QSet<int> withHazards;
    if (hazards.Opened) {
        // For work 12 the company rows with Id_pzp = 12 are read. For the neutral work the
        // catalogue is read instead, where Id_gzagr holds the company: in company 3 the filter is
        // Id_gzagr = 3.
        hazards.Table->SetFilter(idPzp > 0 ? "Id_pzp = " + QString::number(idPzp)
                                           : "Id_gzagr = " + QString::number(FirmId));
        hazards.Table->SetFiltered(true);
        withHazards = placesOf(*hazards.Table);
        // LoadZagrList reads the same shared tables next and sets its own filters, so none may be
        // left active here.
        hazards.Table->SetFiltered(false);
    }
    // One pass over the links in place of a question per place.
    QSet<int> linked;
    TMOPPzpProfSession links(FirmId, true);
    if (links.Opened) {
        // Without a real work no filter is set, so a place counts as linked when a link of any
        // work names it.
        if (idPzp >= 1) {
            links.Table->SetFilter("Id_pzp = " + QString::number(idPzp));
            links.Table->SetFiltered(true);
        }
        linked = placesOf(*links.Table);
    }
    // Each item is given both marks once, with the model silent; the view is repainted once
    // after: a signal per mark would have the view find each item's rectangle.
    const QSignalBlocker quiet(MopModel);
    forEachTreeItem(MopModel->invisibleRootItem(), [&](QStandardItem* item) {
        const TTreeData* place = TRiskStore::TreeDataOf(item);
        // The numbers are a contract with PlaceMarksDelegate, which tests for 2 and 4. An item
        // without place data gets 0 and 3, that is two grey marks.
        item->setData(place && withHazards.contains(place->Id_mop) ? 2 : 0, NodeImageRole);
        item->setData(place && linked.contains(place->Id_mop) ? 4 : 3, StateImageRole);
    });
}

// Makes a work current and refreshes what depends on it: the label, the tree marks and the hazard
// list for the place still selected. It reloads even when the id is unchanged, which the callers
// rely on after hazards were added or deleted.
void TViewZPM::SelectPzp(int idPzp)
{
    PzpId = idPzp;
    // PairZagr is passed to the windows that add, paste and edit, so it must follow PzpId.
    PairZagr->Id_pzp = idPzp;
    const int row = SgPzp->FindTag(0, idPzp);
    LZagroz->setText(row >= 0 ? SgPzp->FGetCell(0, row)->Text : QString());
    setWorkControlsEnabled(false);
    // The destructor enables the controls again on every way out, an exception included; otherwise
    // the window would stay locked.
    struct Enable {
        TViewZPM* w;
        ~Enable() { w->setWorkControlsEnabled(true); }
    } enable{this};
    std::optional<Tables> shared;
    // m_tables is still null here, so tables builds the set in shared, and the steps below then
    // reuse it instead of opening the tables again.
    m_tables = &tables(shared);
    // Declared after shared and therefore run before shared is destroyed, so m_tables does not
    // point to a dead set.
    const auto unshare = qScopeGuard([this] { m_tables = nullptr; });
    markTree(idPzp);
    // markTree changed the items with the model's signals blocked, so the view has to be told to
    // redraw.
    ViewMOP->viewport()->update();
    SelectMop(MopId);
}

QStandardItem* TViewZPM::selectedItem() const
{
    // Gives null when no node is current, which the callers check.
    return MopModel->itemFromIndex(ViewMOP->currentIndex());
}

void TViewZPM::SelectMop(int idMop)
{
    MopId = idMop;
    PairZagr->Id_mop = idMop;
    QStandardItem* item = selectedItem();
    LMiejsce->setText(item && idMop > 0 ? item->text() : QString());
    // Adding needs a place but no real work, so it is also possible for the neutral work.
    BZagrDodaj->setEnabled(idMop > 0);
    LoadZagrList();
}

void TViewZPM::ViewMOPClick(const QModelIndex& index)
{
    HourglassCursor hourglass;
    const TTreeData* place = TRiskStore::TreeDataOf(MopModel->itemFromIndex(index));
    // A node without place data counts as -1, which empties the place label, disables adding and
    // resets the hazard list.
    const int id = place ? place->Id_mop : -1;
    if (id != MopId)
        SelectMop(id);
}

void TViewZPM::enableHazardCommands(bool on)
{
    BZagrUsun->setEnabled(on);
    BZmienZagr->setEnabled(on);
    // The double click must follow the button state. An empty function removes it, so a double
    // click on the blank row of an empty list opens nothing.
    SgZagr->OnDblClick = on ? guarded([this](QObject*) { BZmienZagrClick(); }) : std::function<void(QObject*)>();
}

// Fills one row and stores the ids that the commands read later: the hazard's id in the Tag of
// column 0, its template's id in the Tag of column 1. The caller passes the template id, because
// neutral and company rows keep it in different fields.
void TViewZPM::showHazardRow(int row, TZagr& zagr, int templateId, bool neutral)
{
    TCell* name = SgZagr->FGetCell(0, row);
    name->Text = zagr.Nazwa;
    name->Tag = zagr.Id_zagr;
    name->ImageIndex = markOff;
    SgZagr->FGetCell(1, row)->Tag = templateId;
    QStringList texts;
    if (method() == 0) {
        const double threshold = RiskStore->Threshold;
        RiskStore->CalcRiskScore(&zagr, &threshold, 0);
        // Read after CalcRiskScore has run on the hazard; missing risk data counts as 0 and leads
        // to the not-estimated texts.
        const double r = zagr.DaneRS ? zagr.DaneRS->WartoscRyzyka : 0.0;
        // A hazard not yet estimated shows what the summary and the cards show for it.
        if (r > 0) {
            QString level;
            QString action;
            RiskStore->GetDoruzaText(&r, level, action);
            texts << formatFixed(r, 2, 14) << level
                  << (zagr.DaneRS->Akceptowalne ? QStringLiteral("tak") : QStringLiteral("nie"));
        } else {
            texts << QStringLiteral("-") << NotEstimatedText << QStringLiteral("-");
        }
    } else if (method() == 1) {
        QString category;
        // Without this data the category stays empty and the last column reads "Nie".
        if (zagr.DanePN) {
            const TRiskDataPN pn(zagr.DanePN);
            pn.GetKategoriaText(&zagr.DanePN->Wynik, category);
        }
        texts << (estimatedFromLimits(zagr.DanePN) ? QStringLiteral("wg NDS/NDN")
                                                   : QStringLiteral("wg ciężkości następstw"))
              << category << (zagr.DanePN && zagr.DanePN->Dopuszczalne ? QStringLiteral("Tak") : QStringLiteral("Nie"));
    }
    // Text c belongs in column c + 1, as column 0 holds the name. The first is left-aligned, the
    // other two centred.
    for (int c = 0; c < texts.size(); ++c) {
        SgZagr->FGetCell(c + 1, row)->Text = texts[c];
        SgZagr->FGetCell(c + 1, row)->FSetAlignment(c == 0 ? taLeftJustify : taCenter);
    }
    // The yellow is more than decoration: neutralRowOfRealWork reads it to refuse changes. Company
    // rows are set back to the window colour so that a reused row does not keep it.
    SgZagr->SetRowColor(row, neutral ? colours::yellow : colours::window);
}

// Reads the hazards of the current pair into two lists, the neutral ones from the catalogue and
// the work's own from the company table, and shows one row per template. The rows are read
// completely before the grid is filled, since the row count depends on both lists.
void TViewZPM::LoadZagrList()
{
    enableHazardCommands(false);
    GzagrId = 0;
    // This exit comes before Hold, so no matching Set is needed and the headers are written
    // directly.
    if (MopId <= 0) {
        SgZagr->FSetRowCount(2);
        writeHeaders();
        return;
    }
    SgZagr->Hold();
    setWorkControlsEnabled(false);
    // Runs on every exit after Hold, also by an exception: it unlocks the selectors, sorts,
    // releases the grid and rewrites the headers. Being declared before ownTables, it runs after
    // tables opened for this call are closed.
    struct Finish {
        TViewZPM* w;
        ~Finish()
        {
            w->setWorkControlsEnabled(true);
            w->SgZagr->SortCol(0, cstTextUp, 0);
            w->SgZagr->Set();
            w->writeHeaders();
        }
    } finish{this};
    std::optional<Tables> ownTables;
    Tables& read = tables(ownTables);
    TZagrSession& company = read.Company();
    TZagrSession& catalogue = read.Catalogue();
    std::vector<std::unique_ptr<TZagr>> neutral;
    if (catalogue.Opened) {
        // In neutral rows Id_gzagr holds the company and Id_pzp the template. In company rows
        // Id_pzp is the work and Id_gzagr the template, which is why the two lists are keyed
        // differently below.
        catalogue.Table->SetFilter("Id_mop = " + QString::number(MopId) + " and Id_gzagr = " + QString::number(FirmId));
        catalogue.Table->SetFiltered(true);
        catalogue.Table->First();
        // Counts the records instead of testing for the end, and calls no Next itself: it relies
        // on GetZagr to step to the following record.
        for (int i = catalogue.Table->RecordCount(); i > 0; --i) {
            auto row = std::make_unique<TZagr>();
            catalogue.GetZagr(*row, false, true, false);
            neutral.push_back(std::move(row));
        }
    }
    std::vector<std::unique_ptr<TZagr>> own;
    // For the neutral work just the neutral rows are listed; a real work shows them together with
    // its own.
    if (PzpId > 0 && company.Opened) {
        // No catalogue look-up per row: the names of the pair's templates are read in one pass below.
        company.FetchZagr(PzpId, MopId, 0);
        company.Table->First();
        for (int i = company.Table->RecordCount(); i > 0; --i) {
            auto row = std::make_unique<TZagr>();
            company.GetZagr(*row, false, false, false);
            own.push_back(std::move(row));
        }
        nameFromTemplates(catalogue, own);
    }
    // First use of the set: counting the different templates. Neutral templates 5 and 7 with own
    // templates 7 and 9 give 3, so the grid gets 4 rows with the header.
    std::set<int> templates;
    for (const auto& row : neutral)
        templates.insert(row->Id_pzp);
    for (const auto& row : own)
        templates.insert(row->Id_gzagr);
    const int n = int(templates.size());
    // An empty list still keeps one blank row under the header; its commands are disabled on the
    // next line.
    SgZagr->FSetRowCount(1 + std::max(1, n));
    enableHazardCommands(n > 0);
    // Second use of the set: the templates already shown. An insert succeeds just the first time,
    // so later rows of the same template are skipped.
    templates.clear();
    int row = 1;
    // Neutral hazards go first and so win over the work's own: in the example above template 7
    // appears once, as a yellow row.
    for (const auto& hazard : neutral)
        if (row < SgZagr->RowCount() && templates.insert(hazard->Id_pzp).second)
            showHazardRow(row++, *hazard, hazard->Id_pzp, true);
    for (const auto& hazard : own)
        if (row < SgZagr->RowCount() && templates.insert(hazard->Id_gzagr).second)
            showHazardRow(row++, *hazard, hazard->Id_gzagr, false);
    if (row > 1)
        GzagrId = SgZagr->FGetCell(1, 1)->Tag;
}

bool TViewZPM::neutralRowOfRealWork(int row) const
{
    // When the neutral work itself is selected its rows are yellow too, yet they may be edited
    // there; hence the test for a real work.
    return PzpId > 0 && SgZagr->FGetCell(0, row)->Color == colours::yellow;
}

int TViewZPM::targetFirm() const
{
    // Edits and deletions must open the tables the listed rows came from: the catalogue for the
    // neutral work, the company's own otherwise.
    return PzpId == NeutralWorkId ? 0 : FirmId;
}

void TViewZPM::SgZagrClick(int col)
{
    const int row = SgZagr->row();
    // Any column chooses the template that BProfileClick hands to the profile preview; the toggle
    // below is limited to the name column.
    GzagrId = SgZagr->FGetCell(1, row)->Tag;
    if (col != 0)
        return;
    TCell* name = SgZagr->FGetCell(0, row);
    // The blank row of an empty list has no hazard id and so takes no mark.
    if (name->Tag > 0)
        name->ImageIndex = name->ImageIndex == markOn ? markOff : markOn;
    SgZagr->invalidateGrid();
    ClickedCol = -1;
}

void TViewZPM::BPzpUsunClick()
{
    const int row = SgPzp->row();
    const int id = SgPzp->FGetCell(0, row)->Tag;
    // The neutral work is not a record of the works table, and a row without a positive id has
    // nothing to delete.
    if (id <= 0)
        return;
    if (!askYesNo(QStringLiteral("Czy na pewno usunąć pozycję? \nUsunięcie pracy lub zadania pracownika spowoduje "
                                 "usunięcie wszystkich związanych z nimi zagrożeń ZPM"),
                  QStringLiteral("Usuwanie PZP ..."), MsgIcon::Question, this))
        return;
    {
        // The writing session is closed at the end of this block, before SgPzpClick reads the
        // tables for the next work.
        TPzpSession works(FirmId, false);
        if (!works.Opened) {
            writeErrorBox(this);
            return;
        }
        works.DeletePzp(id);
    }
    SgPzp->DelRow(row);
    SgPzp->SortCol(0, cstTextUp, 0);
    // The row that moved into place carries another id than PzpId, so this selects it and reloads
    // marks and hazards.
    SgPzpClick();
}

void TViewZPM::BPzpDodajClick()
{
    openWindow(
        this, [&] { return new TViewLokalnePZP(this, nullptr, 2); }, FailureBox::Named);
}

// The pasted hazard goes into this window's company; the main window's current company stays.
void TViewZPM::ToolButton2Click()
{
    // The paste window receives the current pair through PairZagr, so a place must be chosen
    // first.
    if (MopId > 0)
        openWindow(
            this, [&] { return new TView_ZPM_Zagr(this, PairZagr.get(), FirmId); }, FailureBox::Named);
}

void TViewZPM::ToolButton3Click()
{
    // The same window without a pair: there is no target to paste into, so no place is required.
    openWindow(
        this, [&] { return new TView_ZPM_Zagr(this, nullptr, FirmId); }, FailureBox::Named);
}

void TViewZPM::BZagrDodajClick()
{
    if (MopId <= 0)
        return;
    openWindow(
        this, [&] { return new TViewGlobalneZZ(this, PairZagr.get(), FirmId, TViewGlobalneZZ::ModePick); },
        FailureBox::Named);
}

void TViewZPM::BZmienZagrClick()
{
    const int row = SgZagr->row();
    // A yellow row under a real work belongs to the catalogue and applies to the place whatever
    // the work, so it is changed from the neutral work alone.
    if (neutralRowOfRealWork(row)) {
        informationBox(QStringLiteral("To zagrożenie można modyfikować tylko z czynności obojętnej"),
                       QStringLiteral("Edycja zagrożenia."), this);
        return;
    }
    const int id = SgZagr->FGetCell(0, row)->Tag;
    // Stops on a row that holds no hazard, such as the blank one.
    if (id <= 0)
        return;
    openWindow(
        this,
        [&] {
            auto* editor =
                new TViewEdycjaZagr(this, PairZagr.get(), TViewEdycjaZagr::KindOccurrence, emChange, id, targetFirm());
            // The editor hands these names on to the corrective actions it records.
            editor->LPzp->setText(LZagroz->text());
            editor->LMop->setText(LMiejsce->text());
            return editor;
        },
        FailureBox::Named);
}

void TViewZPM::BZagrUsunClick()
{
    const int row = SgZagr->row();
    if (neutralRowOfRealWork(row)) {
        informationBox(QStringLiteral("To zagrożenie można usunąć tylko z czynności obojętnej"),
                       QStringLiteral("Usuwanie zagrożenia."), this);
        return;
    }
    if (!askYesNo(QStringLiteral("Czy na pewno usunąć zagrożenie dla tej pary \ndla danej pracy/zadania wykonywanych "
                                 "w danym miejscu?"),
                  QStringLiteral("Usuwanie zagrożenia"), MsgIcon::Question, this))
        return;
    const int id = SgZagr->FGetCell(0, row)->Tag;
    if (id == -1)
        return;
    {
        // Closed at the end of the block, so the reload below reads the tables after the deletion
        // is finished.
        TZagrSession hazards(targetFirm(), -1, false);
        if (!hazards.Opened) {
            writeErrorBox(this);
            return;
        }
        hazards.DeleteZagr(id, true);
    }
    // The whole work is selected again, not just the list reloaded: deleting the last hazard of a
    // place must also turn its tree mark grey.
    SelectPzp(PzpId);
}

void TViewZPM::BProfileClick()
{
    QStandardItem* item = selectedItem();
    // The preview takes the place's name from the tree node, so it needs a current node as well as
    // a place id.
    if (MopId <= 0 || !item)
        return;
    const int row = SgPzp->FindTag(0, PzpId);
    const QString work = row >= 0 ? SgPzp->FGetCell(0, row)->Text : QString();
    openWindow(
        this, [&] { return new TViewPodgladProfili(this, work, item->text(), GzagrId, PzpId, MopId, FirmId); },
        FailureBox::Named);
}

// Walks the grid but reads each chosen hazard in full from the company table, as the cells hold
// just texts and ids.
void TViewZPM::copyToClipboard(bool markedOnly)
{
    TRiskClipBoard* clipboard = RiskStore->ClipBoard;
    if (!clipboard || PzpId <= 0)
        return;
    TZagrSession hazards(FirmId, method() == 1 ? 1 : 0, true);
    if (!hazards.Opened)
        return;
    for (int row = SgZagr->FixedRows(); row < SgZagr->RowCount(); ++row) {
        const TCell* name = SgZagr->FGetCell(0, row);
        // Skips the blank row and the neutral hazards, whose ids belong to the catalogue and would
        // be looked up in the wrong table here. With markedOnly, unmarked rows are skipped too.
        if (name->Tag <= 0 || neutralRowOfRealWork(row) || (markedOnly && name->ImageIndex != markOn))
            continue;
        TZagr hazard;
        hazard.Id_zagr = name->Tag;
        hazards.GetZagr(hazard, true, true, true);
        clipboard->AddZagr(&hazard);
    }
}

void TViewZPM::ToolButton1Click()
{
    copyToClipboard(true);
}

void TViewZPM::ToolButton4Click()
{
    copyToClipboard(false);
}

// Adds a copy of each clipboard hazard to the current pair, leaving out those whose name the list
// already shows. The clipboard entries themselves stay unchanged.
void TViewZPM::ToolButton5Click()
{
    HourglassCursor hourglass;
    const TSetOfZagr* copied = RiskStore->ClipBoard ? RiskStore->ClipBoard->Zagr : nullptr;
    if (copied && PzpId > 0 && MopId > 0) {
        TZagrSession hazards(FirmId, -1, false);
        if (!hazards.Opened) {
            writeErrorBox(this);
            return;
        }
        for (int i = 0; i < copied->Count; ++i) {
            const TZagr* source = copied->Get(i);
            if (!source)
                continue;
            QString name = source->Nazwa;
            // Sent to this window's own Perform, which answers 1 when the grid already lists the
            // name. An empty name is not checked and the hazard is pasted.
            if (!name.isEmpty() && sendMessage(this, WindowMessage::NameCheck, &name) > 0)
                continue;
            TZagr copy;
            copy.Assign(*source);
            // The copy still carries the pair it was taken from; it must get the current work and
            // place before CopyZagr receives it.
            copy.Id_pzp = PairZagr->Id_pzp;
            copy.Id_mop = PairZagr->Id_mop;
            copy.Id_parent = 0;
            // The corrective actions come along with the copy, so their state and hazard id are
            // set before the record is passed on.
            for (int a = 0; a < copy.DzialaniaKor.Count; ++a) {
                copy.DzialaniaKor.Items[a].Stan = 2;
                copy.DzialaniaKor.Items[a].Id_zagr = copy.Id_gzagr;
            }
            // PairZagr then describes the hazard just pasted; after the loop it holds the last
            // one.
            PairZagr->Id_zagr = hazards.CopyZagr(copy);
            hazards.GetZagr(*PairZagr, true, true, false);
        }
    }
    // Sent after the session of the block above is closed. Perform then selects the work again,
    // which refreshes tree marks and list in one go.
    sendMessage(this, WindowMessage::HazardChanged, WindowMessage::HazardsAdded, nullptr);
}

void TViewZPM::BDrukujPzpClick()
{
    PrintGridList(this, SgPzp, QStringLiteral("Prace i zadania pracowników (PZP)"));
}

void TViewZPM::BDrukujZagrClick()
{
    PrintGridList(this, SgZagr, "Lista zagrożeń dla czynności " + LZagroz->text() + " i miejsca " + LMiejsce->text());
}

// The way back for the windows opened here: hazard changes select the work again, work changes
// rebuild the work list, and a name check is answered from the grid. Messages of other kinds go to
// the base form.
int TViewZPM::Perform(int message, int code, void* pointer)
{
    switch (message) {
    case WindowMessage::HazardChanged:
        // Done for any code of this message, also for those that need no reload.
        setEnabled(true);
        if (code == WindowMessage::HazardsAdded || code == WindowMessage::TemplateUpdated)
            runCommand([this] { SelectPzp(PzpId); });
        return 0;
    case WindowMessage::NameCheck: {
        if (!pointer)
            return 0;
        // Compared with the shown names exactly, case included, so "Hałas" and "hałas" count as
        // different. Neutral rows take part, as they are in the same grid.
        const QString& name = *proposedName(pointer);
        for (int row = SgZagr->FixedRows(); row < SgZagr->RowCount(); ++row)
            if (SgZagr->FGetCell(0, row)->Text == name)
                return 1;
        return 0;
    }
    case WindowMessage::WorksChanged:
        // Goes through LoadPzpList, which also resets PzpId, so the hazards are read again along
        // with the works.
        if (code == WindowMessage::WorkListChanged)
            runCommand([this] { LoadPzpList(); });
        return 0;
    default: return FormBase::Perform(message, code, pointer);
    }
}

void TViewZPM::setHazardColumns()
{
    const int w = m_hazardPanel->width() - 5;
    const bool pn = method() == 1;
    // The shares add up to 1. With a panel 805 wide, w is 800: method 1 gets 400, 160, 120 and
    // 120, the others 400, 80, 160 and 160.
    const double shares[4] = {0.5, pn ? 0.2 : 0.1, pn ? 0.15 : 0.2, pn ? 0.15 : 0.2};
    for (int c = 0; c < 4; ++c)
        SgZagr->setColWidth(c, int(w * shares[c]));
}

// The parameter less is the margin kept free beside the single column: 5 on first show and on
// dragging the splitter, 20 when the panel is resized.
void TViewZPM::setWorksColumn(int less)
{
    SgPzp->setColWidth(0, SgPzp->width() - less);
}

bool TViewZPM::eventFilter(QObject* watched, QEvent* event)
{
    // The event is just observed and still goes to the base class, so the panels handle their
    // resize as usual.
    if (event->type() == QEvent::Resize) {
        if (watched == m_worksPanel)
            setWorksColumn(20);
        else if (watched == m_hazardPanel)
            setHazardColumns();
    }
    return FormBase::eventFilter(watched, event);
}

void TViewZPM::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    // Equal halves; the splitter fits them to the room it has.
    const int half = width() / 2 - 5;
    // At a window width of 900 both sides ask for 445. A division the user dragged is replaced by
    // halves at the next resize of the window.
    m_upper->setSizes({half, half});
    const int halfHeight = m_middle->height() / 2 - 5;
    m_middle->setSizes({halfHeight, halfHeight});
    // Before the first show FormShow writes it, once the box has its width.
    if (Shown)
        RichEdit1->setPlainText(helpText);
}
