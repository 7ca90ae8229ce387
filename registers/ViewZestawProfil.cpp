/*
 * Lists the firm's profiles with a tick box each and prints a summary of the ticked ones. The
 * first show runs LoadProfilList, which reads the profile names, fills the grid with every row
 * ticked and then loads the data the report needs. A click on a box takes two steps: the press
 * records the column in MouseCol, and the release, caught by the event filter, toggles the
 * picture. The ticks live only in the cells' ImageIndex; SelectionText turns them into a list of
 * ids for the report.
 */
#include "registers/ViewZestawProfil.h"

#include "components/DrawGridEx.h"
#include "data/NazwaOpis.h"
#include "data/Options.h"
#include "data/ProfSession.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/Fonts.h"
#include "registers/RaportZestawProfil.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These are positions in m_images, so they must follow the order in which buildUi adds the
// pictures.
constexpr int Unchosen = 0;
constexpr int Chosen = 1;

// Falls back to 0 when there is no store or it has no options.
int currentMethod()
{
    return RiskStore && RiskStore->Options ? RiskStore->Options->Method : 0;
}

QString dataFolder()
{
    return RiskStore ? RiskStore->CurrentDir : QString();
}

QPixmap checkBoxPicture(bool ticked)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 2, 11, 11);
    if (ticked) {
        // Smoothing is switched on only for the slanted tick, after the box is drawn, so the box
        // keeps its sharp edges.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
    }
    return picture;
}

} // namespace

TView_ZestawProfil::TView_ZestawProfil(QWidget* owner)
    : FormBase(owner, FormKind::MdiChild), ProfileSummaryData(currentFirmId(), currentMethod(), dataFolder())
{
    setObjectName(QStringLiteral("View_ZestawProfil"));
    buildUi();
    setWindowTitle(QStringLiteral("Zastawienie profili..."));
    useToolWindowBorder();
    resize(377, 376);
    placeOnMainWindow(0);
}

TView_ZestawProfil::~TView_ZestawProfil() = default;

void TView_ZestawProfil::buildUi()
{
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_images = std::make_unique<ImageList>(16, 16);
    // The empty box goes first to get index 0 (Unchosen), the ticked one second to get index 1
    // (Chosen).
    m_images->add(checkBoxPicture(false));
    m_images->add(checkBoxPicture(true));
    DrawProfil = new TDrawGridEx(this);
    DrawProfil->setObjectName(QStringLiteral("DrawProfil"));
    DrawProfil->SetCount(2, 2);
    DrawProfil->FSetFixedRows(1);
    DrawProfil->FSetFixedCols(0);
    DrawProfil->setDefaultRowHeight(16);
    DrawProfil->setColWidth(0, 18);
    DrawProfil->setColWidth(1, 332);
    DrawProfil->FSetFixedColor(QColor(0xC0, 0xDC, 0xC0));
    DrawProfil->FSetSelectedColor(QColor(0xA6, 0xCA, 0xF0));
    DrawProfil->setFont(mappedFont(QStringLiteral("Arial"), 8));
    TFont header{mappedFont(QStringLiteral("Arial"), 8)};
    header.Font.setBold(true);
    DrawProfil->FSetFixedFont(header);
    DrawProfil->setOptions(goVertLine | goHorzLine | goFixedVertLine | goFixedHorzLine | goDrawFocusSelected
                           | goRowSelect);
    DrawProfil->setShowHint(true);
    // The grid receives a bare pointer; m_images remains the owner.
    DrawProfil->FSetImageList(m_images.get());
    DrawProfil->Loaded();
    // With goRowSelect the whole row is selected, so the column that was hit has to be worked out
    // from the mouse position.
    DrawProfil->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        DrawProfilMouseDown(x, y);
    };
    // Mouse events of a scroll area go to its viewport, so the filter is installed there and not
    // on the grid itself.
    DrawProfil->viewport()->installEventFilter(this);
    auto* panel2 = new QFrame(this);
    panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* gridLayout = new QVBoxLayout(panel2);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    gridLayout->addWidget(DrawProfil);
    layout->addWidget(panel2, 1);
    auto* panel1 = new QFrame(this);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setFixedHeight(32);
    BSzczegolKarta = namedButton(panel1, QStringLiteral("BSzczegolKarta"), QStringLiteral("Drukuj zestawienie"));
    BSzczegolKarta->setGeometry(4, 5, 211, 23);
    BZamknij = namedButton(panel1, QStringLiteral("BZamknij"), QStringLiteral("Zamknij"));
    BZamknij->setGeometry(217, 5, 152, 23);
    QFont bold = BZamknij->font();
    bold.setBold(true);
    BZamknij->setFont(bold);
    layout->addWidget(panel1);
    connectCommand(BSzczegolKarta, &TView_ZestawProfil::BSzczegolKartaClick);
    connectCommand(BZamknij, &TView_ZestawProfil::BZamknijClick);
    setCancelButton(BZamknij);
}

void TView_ZestawProfil::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

// Handles the release of the left button but does not swallow it: the event still goes on to the
// base class and gets its answer there.
bool TView_ZestawProfil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DrawProfil->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        runCommand([this] { DrawProfilClick(); });
    return FormBase::eventFilter(watched, event);
}

void TView_ZestawProfil::FormShow()
{
    const HourglassCursor hourglass;
    LoadProfilList();
}

void TView_ZestawProfil::LoadProfilList()
{
    // Starts from a fresh set, so profile names from an earlier load are not kept.
    ZagrProf = std::make_unique<TSetOfZagrProf>();
    DrawProfil->Hold();
    if (ZagrProf->ProfCount == 0) {
        TProfSession profiles(FirmId, true);
        if (profiles.Opened) {
            int count = 0;
            TNazwaOpis** names = profiles.GetNazwaOpis(&count);
            ZagrProf->AddProfNames(names, count);
            // Frees just the array of pointers, not the profiles it points to, which were passed
            // to AddProfNames.
            delete[] names;
        }
    }
    const int count = ZagrProf->ProfCount;
    // Five profiles give 6 rows with the header; an empty list still keeps 2, the header and one
    // blank row.
    DrawProfil->FSetRowCount(count > 0 ? count + 1 : 2);
    DrawProfil->FGetCell(1, 0)->Text = QStringLiteral("Profil/Stanowisko");
    for (int index = 0; index < count; ++index) {
        const TNazwaOpis* profile = ZagrProf->ProfNames[std::size_t(index)].get();
        DrawProfil->FGetCell(0, index + 1)->ImageIndex = Chosen;
        TCell* name = DrawProfil->FGetCell(1, index + 1);
        // The Tag holds the id that SelectionText later prints; an empty slot gets -1 and a blank
        // name.
        name->Tag = profile ? profile->Id : -1;
        name->Text = profile ? profile->Nazwa : QString();
    }
    DrawProfil->Set();
    LoadZagrProf();
    // The report data is built only if it does not exist yet and LoadZagrProf left something to
    // build it from.
    if (!RData && ZagrProf->ZagrCount > 0)
        BuildRData();
}

void TView_ZestawProfil::DrawProfilMouseDown(int x, int y)
{
    // Starting at -1 means that a press for which no column is set cannot pass for one on the tick
    // boxes.
    int col = -1;
    int row = -1;
    DrawProfil->mouseToCell(QPoint(x, y), col, row);
    MouseCol = col;
}

void TView_ZestawProfil::DrawProfilClick()
{
    // Only column 0 holds tick boxes; a click on the name just selects the row.
    if (MouseCol != 0)
        return;
    TCell* cell = DrawProfil->FGetCell(0, DrawProfil->row());
    // Cells showing neither of the two pictures are left alone.
    if (cell && (cell->ImageIndex == Chosen || cell->ImageIndex == Unchosen)) {
        cell->ImageIndex = cell->ImageIndex == Chosen ? Unchosen : Chosen;
        DrawProfil->invalidateGrid();
    }
    // Uses up the press, so another release without a new press in column 0 toggles nothing.
    MouseCol = -1;
}

// Each ticked row adds its id and a semicolon, the last one included: ticked ids 3 and 7 give
// "3;7;", and no ticks give an empty text.
QString TView_ZestawProfil::SelectionText() const
{
    QString text;
    for (int row = 0; row < DrawProfil->RowCount(); ++row) {
        if (DrawProfil->FGetCell(0, row)->ImageIndex == Chosen)
            text += QString::number(DrawProfil->FGetCell(1, row)->Tag) + QLatin1Char(';');
    }
    return text;
}

void TView_ZestawProfil::BSzczegolKartaClick()
{
    std::unique_ptr<TRaport_ZestawProfil> form;
    TPreviewRequest request;
    {
        // The cursor object lives only in this block, so the hourglass covers the preparation and
        // is gone before the viewer opens. The form and the request are declared outside because
        // they are needed beyond it.
        const HourglassCursor hourglass;
        form = std::make_unique<TRaport_ZestawProfil>(this, SelectionText(), RData.get(), ZagrProf.get());
        request = form->Prepare();
    }
    // The viewer frees itself when closed.
    auto* viewer = new TQuickReportViewer(this, true);
    viewer->OnExportWord = request.exportWord;
    viewer->setWindowTitle(QStringLiteral("Zestawienie profili"));
    viewer->Preview(request.report);
}

void TView_ZestawProfil::BZamknijClick()
{
    close();
}
