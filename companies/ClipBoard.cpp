/*
 * Shows the job profile held on the program clipboard: its editable name, a grid of its works with
 * their shares, and the current company's place tree marked for the selected work. The first show
 * loads the tree, fills the grid and then marks a work. From there each mouse press in the grid
 * clears the previous work's shares from the tree data, writes those of the new one and redraws
 * the node texts. Grid cells hold plain pointers into the clipboard profile's works, so those
 * works must stay in place while the window uses them.
 */
#include "companies/ClipBoard.h"

#include "components/DrawGridEx.h"
#include "data/RiskClipBoard.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/TreeWalk.h"
#include "platform/system/NumberFormat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// The node images: 0 a place, 2 a place where the marked work is done.
QIcon nodeIcon(int index)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(index == 2 ? QColor(40, 160, 60) : QColor(235, 205, 120));
    painter.drawRect(2, 3, 11, 10);
    return QIcon(picture);
}

// Takes a fraction and gives one decimal with a space before the sign, so 0.25 reads as 25.0 %.
QString percent(double share)
{
    return formatFloat("0.0", share * 100) + " %";
}

} // namespace

QString clipboardNodeText(const TTreeData& node)
{
    // The own share is printed even when it is 0, as long as the summed one is above 0: own 0 and
    // summed 0.25 give " - [0%][25%]" after the name. Own 0.25 with nothing summed gives only " -
    // [25%]".
    QString text = node.Nazwa;
    if (node.Udz_branch > 0 || node.Udz_mop > 0)
        text += " - [" + floatToText(node.Udz_mop * 100) + "%]";
    if (node.Udz_branch > 0)
        text += "[" + formatFloat("0.##", node.Udz_branch * 100) + "%]";
    return text;
}

TView_ClipBoard::TView_ClipBoard(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    buildUi();
    placeOnMainWindow();
}

// Defined here because the header only forward-declares TSetTreeData, and the unique_ptr needs the
// full type to delete it.
TView_ClipBoard::~TView_ClipBoard() = default;

void TView_ClipBoard::buildUi()
{
    setObjectName("View_ClipBoard");
    setWindowTitle("Podgląd schowka profilu...");
    resize(637, 466);
    EProfil = new QLineEdit(this);
    EProfil->setObjectName("EProfil");
    DrawPzp = new TDrawGridEx(this);
    DrawPzp->setObjectName("DrawPzp");
    DrawPzp->FSetColCount(2);
    DrawPzp->FSetFixedCols(0);
    // The header and one blank row, the same size FillGrid uses for a profile without works.
    DrawPzp->FSetRowCount(2);
    DrawPzp->FSetFixedRows(1);
    DrawPzp->FSetAutoNumber(false);
    DrawPzp->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    DrawPzp->setDefaultRowHeight(18);
    DrawPzp->setColWidth(0, 179);
    DrawPzp->setColWidth(1, 81);
    DrawPzp->Loaded();
    DrawPzp->setMinimumWidth(280);
    LPzpRazem = new QLabel(this);
    LPzpRazem->setObjectName("LPzpRazem");
    MopModel = new QStandardItemModel(this);
    ViewMOP = new QTreeView(this);
    ViewMOP->setObjectName("ViewMOP");
    ViewMOP->setModel(MopModel);
    ViewMOP->setHeaderHidden(true);
    ViewMOP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LUdzialRazem = new QLabel(this);
    LUdzialRazem->setObjectName("LUdzialRazem");
    auto* BClose = namedButton(this, "BClose", "Zamknij");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Nazwa profilu", this));
    top->addWidget(EProfil, 1);
    auto* middle = new QGridLayout;
    middle->addWidget(DrawPzp, 0, 0, 1, 2);
    middle->addWidget(new QLabel("Udział razem:", this), 1, 0, Qt::AlignRight);
    middle->addWidget(LPzpRazem, 1, 1);
    middle->addWidget(ViewMOP, 0, 2, 1, 2);
    middle->addWidget(new QLabel("Udział razem:", this), 1, 2, Qt::AlignRight);
    middle->addWidget(LUdzialRazem, 1, 3);
    middle->setColumnStretch(2, 1);
    QHBoxLayout* bottom = buttonRow({createSuggestionButton(this)}, {BClose});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    setCancelButton(BClose);

    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    // Connected before the first show fills the field, so that setText also runs EProfilChange,
    // which writes the same name back to the profile.
    connectCommand(EProfil, &QLineEdit::textChanged, [this] { EProfilChange(); });
    DrawPzp->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        runCommand([this] { DrawPzpClick(); });
    };
}

void TView_ClipBoard::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (m_shown)
        return;
    // Set before the profile is looked up, so loading is tried once only: a window first shown
    // with no profile on the clipboard stays blank on later shows.
    m_shown = true;
    const TClipBoardProfil* profile = RiskStore->ClipBoard ? RiskStore->ClipBoard->Profil : nullptr;
    if (!profile)
        return;
    runCommand([this, profile] {
        HourglassCursor hourglass;
        EProfil->setText(profile->Nazwa);
        Nodes = std::make_unique<TSetTreeData>();
        RiskStore->LoadMopTree(MopModel, Nodes.get(), currentFirmId());
        ViewMOP->expandAll();
        // The grid must be filled before DrawPzpClick, which takes the work to mark from the
        // cell's Data.
        FillGrid();
        DrawPzpClick();
    });
}

// Needs a clipboard with a profile, which showEvent has checked. The total under the grid is the
// plain sum of the works' shares and is not forced to 100 %.
void TView_ClipBoard::FillGrid()
{
    const TClipBoardProfil* profile = RiskStore->ClipBoard->Profil;
    DrawPzp->Hold();
    double sum = 0;
    const int count = int(profile->Works.size());
    DrawPzp->FSetRowCount(count > 0 ? count + 1 : 2);
    for (int i = 0; i < count; ++i) {
        const TClipBoardPzp& work = profile->Works[size_t(i)];
        TCell* name = DrawPzp->FGetCell(0, i + 1);
        name->Text = work.Opis;
        // The const_cast only fits the cell's non-const Data; DrawPzpClick reads it back as a
        // pointer to const.
        name->Data = const_cast<TClipBoardPzp*>(&work);
        TCell* share = DrawPzp->FGetCell(1, i + 1);
        share->Text = percent(work.Udz_pzp);
        share->Data = name->Data;
        sum += work.Udz_pzp;
    }
    DrawPzp->SetColAlignment(1, taRightJustify);
    DrawPzp->FGetCell(0, 0)->Text = "Nazwa PZP";
    DrawPzp->FGetCell(1, 0)->Text = "Udział";
    DrawPzp->Set();
    LPzpRazem->setText(percent(sum));
}

// Gives the first node with that place id, or null when the tree has none. The walk goes on after
// a match, hence the test of found.
QStandardItem* TView_ClipBoard::FindNode(int idMop) const
{
    QStandardItem* found = nullptr;
    forEachTreeItem(MopModel->invisibleRootItem(), [&](QStandardItem* item) {
        const TTreeData* data = TRiskStore::TreeDataOf(item);
        if (!found && data && data->Id_mop == idMop)
            found = item;
    });
    return found;
}

// With mark set, each place gets its own share and every ancestor with tree data adds it to
// Udz_branch: places of 0.2 and 0.3 under one parent leave 0.5 there. Without mark, the same nodes
// and ancestors go back to 0. Because marking adds to what is already there, the previous work
// must be cleared first.
void TView_ClipBoard::SetShares(const TClipBoardPzp& work, bool mark)
{
    for (const TClipBoardMop& place : work.Places) {
        QStandardItem* node = FindNode(place.Id_mop);
        TTreeData* data = TRiskStore::TreeDataOf(node);
        if (!data)
            continue;
        data->Udz_mop = mark ? place.Udz_mop : 0.0;
        if (!mark)
            data->Udz_branch = 0.0;
        for (QStandardItem* up = node->parent(); up; up = up->parent()) {
            TTreeData* above = TRiskStore::TreeDataOf(up);
            if (!above)
                continue;
            // A negative sum counts as 0 before the share is added.
            above->Udz_branch = mark ? qMax(0.0, above->Udz_branch) + place.Udz_mop : 0.0;
        }
    }
}

// Rewrites text and icon of every node from its tree data; total also asks for the sum under the
// tree, which otherwise reads 0%.
void TView_ClipBoard::RefreshNodes(bool total)
{
    double sum = 0;
    forEachTreeItem(MopModel->invisibleRootItem(), [&](QStandardItem* item) {
        const TTreeData* data = TRiskStore::TreeDataOf(item);
        if (!data)
            return;
        item->setText(clipboardNodeText(*data));
        item->setIcon(nodeIcon(data->Udz_mop > 0 ? 2 : 0));
        // Only nodes with Poziom 0 are added, since an ancestor's Udz_branch already includes the
        // shares below it. A node with 0.1 of its own and 0.5 summed gives 60%.
        if (total && data->Poziom == 0)
            sum += qMax(0.0, data->Udz_mop) + qMax(0.0, data->Udz_branch);
    });
    LUdzialRazem->setText(total ? formatFloat("0.##", sum * 100) + "%" : "0%");
}

void TView_ClipBoard::DrawPzpClick()
{
    // The row is raised to the first one below the header, so the header cell is never taken for a
    // work. A blank row has no work in Data, and the tree is then left as it was.
    const TCell* cell = DrawPzp->FGetCell(0, qMax(DrawPzp->FixedRows(), DrawPzp->row()));
    const auto* work = cell ? static_cast<const TClipBoardPzp*>(cell->Data) : nullptr;
    if (!work)
        return;
    HourglassCursor hourglass;
    // MarkedRow is -1 until a work has been marked, so the first call has nothing to clear.
    // Pressing the same row again also clears first; otherwise a parent's 0.5 would grow to 1.0.
    if (MarkedRow >= DrawPzp->FixedRows()) {
        if (const auto* marked = static_cast<const TClipBoardPzp*>(DrawPzp->FGetCell(0, MarkedRow)->Data))
            SetShares(*marked, false);
        RefreshNodes(false);
    }
    MarkedRow = DrawPzp->row();
    SetShares(*work, true);
    RefreshNodes(true);
}

// Every edit goes straight into the clipboard's profile, with no separate saving or cancelling.
void TView_ClipBoard::EProfilChange()
{
    if (RiskStore->ClipBoard && RiskStore->ClipBoard->Profil)
        RiskStore->ClipBoard->Profil->Nazwa = EProfil->text();
}
