/*
 * Lists the template hazards, narrowed by category and visibility, in a grid whose column 0
 * carries the record id as its tag and the visible or hidden mark as its image. Marks change on
 * screen only; SaveMarks writes them to Id_parent before the list is filtered anew and when the
 * window is left through BWybierz. In pick mode the chosen template is copied into the pair's
 * hazard once the owner has accepted its name. The hazard editor reports back through Perform,
 * which patches the affected row instead of reloading the list.
 */
#include "hazards/GlobalneZZ.h"

#include "components/DrawGridEx.h"
#include "components/QRGridEx.h"
#include "data/FirmSession.h"
#include "data/KatZagr.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/NeutralActivity.h"
#include "data/Options.h"
#include "data/PolskaNorma.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"
#include "hazards/EdycjaZagr.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "registers/RaportUniversal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Both values are positions in m_images and also the state of a row: SaveMarks decides what to
// store from the image index alone.
constexpr int imageHidden = 0;
constexpr int imageVisible = 1;
const QString notFoundText = QStringLiteral("Nie znaleziono rekordu w bazie zagrożeń !");
const QString emptyCatalogueText =
    QStringLiteral("Katalog zagrożeń wzorcowych jest pusty. Zagrożenia wzorcowe dodaje się w oknie "
                   "„Zagrożenia wzorcowe” (menu Listy → Zagrożenia).");

QPixmap markImage(bool visible)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(visible ? colours::green : QColor(128, 128, 128), 2));
    p.setBrush(visible ? QColor(200, 240, 200) : QColor(230, 230, 230));
    p.drawRect(2, 2, 12, 12);
    if (visible)
        p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
    return image;
}

QPixmap arrowImage(bool up)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colours::navy);
    p.drawPolygon(up ? QPolygon({QPoint(8, 4), QPoint(13, 11), QPoint(3, 11)})
                     : QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 12)}));
    return image;
}

QString metodaText(int metoda)
{
    switch (metoda) {
    case 0: return QStringLiteral("choroba zawodowa");
    case 1: return QStringLiteral("uraz, awaria, wypadek");
    default: return QStringLiteral("inne zagrożenia");
    }
}

QList<int> companyIds()
{
    // The ids are collected first, so the firm table is closed again before the caller opens a
    // hazard table for each company.
    QList<int> ids;
    TFirmSession firms(true);
    if (!firms.Opened)
        return ids;
    firms.Table->First();
    for (int i = firms.Table->RecordCount(); i > 0; --i) {
        ids << firms.Table->FieldByName(QStringLiteral("Id_firm"))->AsInteger();
        firms.Table->Next();
    }
    return ids;
}

int rowsMatching(TZagrSession& session, const QString& filter)
{
    if (!session.Opened)
        return 0;
    // Any filter the caller had set is replaced and then switched off, so a caller must not rely
    // on its own filter after this call.
    session.Table->SetFilter(filter);
    session.Table->SetFiltered(true);
    const int n = session.Table->RecordCount();
    session.Table->SetFiltered(false);
    return n;
}

// Company hazards and neutral rows made from the template, which would read "?" without it.
int hazardsMadeFrom(int templateId)
{
    const QString id = QString::number(templateId);
    TZagrSession catalogue(0, -1, true);
    // The two kinds of row keep the template's id in different fields: neutral rows of the shared
    // table in Id_pzp, company hazards in Id_gzagr. Id_mop = -1 marks the templates themselves,
    // which must not be counted as uses.
    int n = rowsMatching(catalogue, "Id_mop <> -1 and Id_pzp = " + id);
    for (int firm : companyIds()) {
        TZagrSession company(firm, -1, true);
        n += rowsMatching(company, "Id_gzagr = " + id);
    }
    return n;
}

// A deleted template takes its category links with it, in the table and in the cache.
void dropCategoryLinks(int templateId)
{
    TKatZagrZagrSession links(false);
    if (links.Opened) {
        links.Table->SetFilter("Id_Zagr = " + QString::number(templateId));
        links.Table->SetFiltered(true);
        // Each deletion lowers the filtered count, so the loop needs no Next and ends when no link
        // to this template is left.
        links.Table->First();
        while (links.Table->RecordCount() > 0)
            links.Table->Delete();
        links.Table->SetFiltered(false);
    }
    TSetOfKatZagr* cache = RiskStore->KatZagrCache;
    for (int c = 0; cache && c < cache->Count; ++c) {
        TKatZagr* category = cache->Get(c);
        if (!category || !category->Zagrozenia)
            continue;
        // The links are copied into a new set without those of the template, and the old set is
        // freed. With links to 5, 8 and 5, dropping template 5 leaves only 8. The category object
        // itself stays, so the pointers held by the category combo remain good.
        auto* kept = new TSetOfKatZagrZagr;
        for (int i = 0; i < category->Zagrozenia->Count; ++i)
            if (const TKatZagrZagr* link = category->Zagrozenia->Get(i); link && link->Id_Zagr != templateId)
                *kept->Add() = *link;
        delete category->Zagrozenia;
        category->Zagrozenia = kept;
    }
}

// HazardChanged's payload: the hazard changed or added.
TZagr* changedHazard(void* pointer)
{
    return static_cast<TZagr*>(pointer);
}

} // namespace

TViewGlobalneZZ::TViewGlobalneZZ(QWidget* owner, TZagr* pairZagr, int firmId, int mode)
    : FormBase(owner, FormKind::MdiChild), FirmId(firmId), PairZagr(pairZagr), Mode(mode)
{
    setObjectName(QStringLiteral("ViewGlobalneZZ"));
    // Every non-zero Method counts as 1 here, and missing options as 0. The value selects the risk
    // columns, the filter of the session in LoadList and the editor's first page.
    m_method = RiskStore->Options && RiskStore->Options->Method != 0 ? 1 : 0;
    // The category cache is shared through RiskStore, so it is read only when nobody has filled it
    // yet, and this window does not free it.
    if (!RiskStore->KatZagrCache) {
        TKatZagrSession categories(true);
        if (categories.Opened)
            RiskStore->KatZagrCache = categories.GetAllData();
    }
    // The order of the additions is fixed by the numbers used elsewhere: 0 hidden, 1 visible, 2
    // arrow down, 3 arrow up. The list must exist before buildUi, because buildGrid hands it to
    // the grid.
    m_images = std::make_unique<ImageList>();
    m_images->add(markImage(false));
    m_images->add(markImage(true));
    m_images->add(arrowImage(false));
    m_images->add(arrowImage(true));
    buildUi();
    setWindowTitle(QStringLiteral("Zagrożenia wzorcowe"));
    if (Mode == ModePick) {
        resize(615, 480);
        placeOnMainWindow();
    } else {
        resize(800, 560);
        fillWorkArea();
    }
}

// Deleting m_images needs the complete ImageList type, which is included here.
TViewGlobalneZZ::~TViewGlobalneZZ() = default;

void TViewGlobalneZZ::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    CB_KatZagr = new QComboBox(this);
    CB_KatZagr->setObjectName(QStringLiteral("CB_KatZagr"));
    CBFiltr = new QComboBox(this);
    CBFiltr->setObjectName(QStringLiteral("CBFiltr"));
    CBFiltr->addItems({QStringLiteral("- wszystkie - "), QStringLiteral("- widoczne -")});
    filters->addWidget(new QLabel(QStringLiteral("Kategoria:"), this));
    filters->addWidget(CB_KatZagr, 1);
    filters->addWidget(CBFiltr);
    layout->addLayout(filters);
    layout->addWidget(buildSearch());
    buildGrid();
    layout->addWidget(SgZagroz, 1);
    LPustyKatalog = new QLabel(emptyCatalogueText, this);
    LPustyKatalog->setObjectName(QStringLiteral("LPustyKatalog"));
    LPustyKatalog->setWordWrap(true);
    LPustyKatalog->hide();
    layout->addWidget(LPustyKatalog);
    PEdit = buildEditPanel();
    layout->addWidget(PEdit);

    BDrukuj = namedButton(this, QStringLiteral("BDrukuj"), QStringLiteral("Drukuj"));
    BAllVisible = namedButton(this, QStringLiteral("BAllVisible"), QStringLiteral("Oznacz wszystkie jako widoczne"));
    BHideAll = namedButton(this, QStringLiteral("BHideAll"), QStringLiteral("Ukryj wszystkie"));
    BAnuluj = namedButton(this, QStringLiteral("BAnuluj"), QStringLiteral("Anuluj"));
    BWybierz = namedButton(this, QStringLiteral("BWybierz"),
                           Mode == ModePick ? QStringLiteral("Zapisz i wybierz") : QStringLiteral("Zapisz i zamknij"));
    layout->addLayout(buttonRow({createSuggestionButton(this), BDrukuj, BAllVisible, BHideAll}, {BWybierz, BAnuluj}));

    connectCommand(BDrukuj, &TViewGlobalneZZ::BDrukujClick);
    connectCommand(BAllVisible, &TViewGlobalneZZ::BAllVisibleClick);
    connectCommand(BHideAll, &TViewGlobalneZZ::BHideAllClick);
    connectCommand(BWybierz, &TViewGlobalneZZ::PickAndSave);
    connectCommand(BAnuluj, &QPushButton::clicked, [this] { close(); });
    // The activated signal comes only from a choice by the user, so filling the combos or setting
    // their index in code does not reload the list.
    connectCommand(CBFiltr, &QComboBox::activated, [this] { CBFiltrSelect(); });
    connectCommand(CB_KatZagr, &QComboBox::activated, [this] { CBFiltrSelect(); });
    // In pick mode BAnuluj closes without storing the marks. In catalogue mode it is hidden and
    // BWybierz takes over as the cancel button, so that way out runs PickAndSave and does store
    // them.
    if (Mode == ModePick) {
        setCancelButton(BAnuluj);
        PEdit->hide();
    } else {
        BAnuluj->hide();
        setCancelButton(BWybierz);
    }
}

QWidget* TViewGlobalneZZ::buildSearch()
{
    GBSzukaj = new QGroupBox(QStringLiteral(" Wyszukaj zagrożenie: "), this);
    auto* box = new QVBoxLayout(GBSzukaj);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Nazwa zagrożenia bądź jego część:"), GBSzukaj));
    ESzukajNazwa = new QLineEdit(GBSzukaj);
    ESzukajNazwa->setObjectName(QStringLiteral("ESzukajNazwa"));
    line->addWidget(ESzukajNazwa, 1);
    BSzukaj = namedButton(GBSzukaj, QStringLiteral("BSzukaj"), QStringLiteral("&Znajdź"));
    line->addWidget(BSzukaj);
    box->addLayout(line);
    auto* where = new QHBoxLayout;
    RBPoczatek = new QRadioButton(QStringLiteral("Szukaj na początku nazwy"), GBSzukaj);
    RBDowolne = new QRadioButton(QStringLiteral("Szukaj w dowolnym miejscu nazwy"), GBSzukaj);
    RBPoczatek->setChecked(true);
    where->addWidget(RBPoczatek);
    where->addWidget(RBDowolne);
    where->addStretch();
    box->addLayout(where);
    connectCommand(BSzukaj, &TViewGlobalneZZ::BSzukajClick);
    connectCommand(ESzukajNazwa, &QLineEdit::returnPressed, [this] { BSzukajClick(); });
    return GBSzukaj;
}

QWidget* TViewGlobalneZZ::buildEditPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PEdit"));
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(0, 0, 0, 0);
    BDelete = namedButton(panel, QStringLiteral("BDelete"), QStringLiteral("Usuń"));
    BEdit = namedButton(panel, QStringLiteral("BEdit"), QStringLiteral("Zmień"));
    BAdd = namedButton(panel, QStringLiteral("BAdd"), QStringLiteral("Dodaj"));
    BWidoczne = namedButton(panel, QStringLiteral("BWidoczne"), QStringLiteral("widoczne / ukryte"));
    for (QPushButton* b : {BDelete, BEdit, BAdd, BWidoczne})
        line->addWidget(b);
    auto* note = noteLabel(panel,
                           QStringLiteral("Aby zmienić szacowanie ryzyka zagrożenia wzorcowego, należy "
                                          "wskazać zagrożenie na liście i kliknąć przycisk Zmień."));
    line->addWidget(note, 1);
    connectCommand(BDelete, &TViewGlobalneZZ::BDeleteClick);
    connectCommand(BEdit, &TViewGlobalneZZ::BEditClick);
    connectCommand(BAdd, &TViewGlobalneZZ::BAddClick);
    connectCommand(BWidoczne, &TViewGlobalneZZ::ToggleMark);
    return panel;
}

void TViewGlobalneZZ::buildGrid()
{
    SgZagroz = new TDrawGridEx(this);
    SgZagroz->setObjectName(QStringLiteral("SgZagroz"));
    // The columns are the mark, the name, the risk and the way it was estimated; the code below
    // addresses them as 0 to 3.
    SgZagroz->FSetColCount(4);
    SgZagroz->FSetFixedCols(0);
    SgZagroz->FSetFixedRows(1);
    SgZagroz->FSetRowCount(2);
    SgZagroz->FSetAutoNumber(false);
    SgZagroz->FSetImageList(m_images.get());
    SgZagroz->FSetColSortIcon(true);
    SgZagroz->FSetColIconUp(3);
    SgZagroz->FSetColIconDown(2);
    SgZagroz->FSetColSort(true);
    SgZagroz->setOptions(SgZagroz->options() | goRowSelect);
    SgZagroz->Loaded();
    SgZagroz->OnMouseDown = guarded([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        int col = -1;
        int row = -1;
        // The pressed column is remembered for editFromGrid, which chooses the editor page by it.
        // A press on a mark resets it to -1, so a toggle does not influence a later Enter.
        // ToggleMark works on the grid's current row, so the selection has to be on the pressed
        // row by now.
        SgZagroz->mouseToCell(QPoint(x, y), col, row);
        ClickedCol = col;
        if (col == 0 && row >= SgZagroz->FixedRows()) {
            ToggleMark();
            ClickedCol = -1;
        }
    });
    SgZagroz->OnDblClick = guarded([this](QObject*) {
        // The state of BEdit stands for "the list has rows". It is kept up to date in pick mode
        // too, although its panel is hidden there.
        if (!BEdit->isEnabled())
            return;
        if (Mode == ModePick)
            PickAndSave();
        else
            editFromGrid();
    });
    SgZagroz->OnKeyPress = guarded([this](QObject*, QChar& key) {
        SgZagrozKeyPress(key);
        // The key is cleared after handling so that nothing after this handler acts on it as well.
        key = QChar();
    });
}

void TViewGlobalneZZ::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Shown is set at the end of LoadList, not here, so if the catalogue could not be opened the
    // next show tries again.
    if (!Shown)
        runCommand([this] { FormShow(); });
}

void TViewGlobalneZZ::FormShow()
{
    HourglassCursor hourglass;
    fillCategories();
    CBFiltr->setCurrentIndex(RiskStore->Options && RiskStore->Options->ZagrShow == 1 ? 1 : 0);
    // Called directly because setting the index above raises no activated signal. Shown is still
    // false on this first call, so no marks are saved from a grid that has not been filled.
    CBFiltrSelect();
}

void TViewGlobalneZZ::fillCategories()
{
    CB_KatZagr->clear();
    // The item's data is the category pointer, borrowed from the cache; null stands for no
    // category filter.
    CB_KatZagr->addItem(QStringLiteral("Wszystkie"), QVariant::fromValue<void*>(nullptr));
    const TSetOfKatZagr* cache = RiskStore->KatZagrCache;
    for (int i = 0; cache && i < cache->Count; ++i)
        if (TKatZagr* category = cache->Get(i))
            CB_KatZagr->addItem(category->Nazwa, QVariant::fromValue<void*>(category));
    CB_KatZagr->setCurrentIndex(0);
}

QString TViewGlobalneZZ::listFilter() const
{
    // ShowAll is both a switch and a value: 1 lists all templates, 0 is compared with Id_parent
    // and so lists the visible ones. With ShowAll 0 and a category linked to 3 and 7 the result is
    // "(Id_mop = -1 and Id_parent = 0) and (Id_zagr = 3 or Id_zagr = 7)".
    QString filter =
        ShowAll == 1 ? QStringLiteral("Id_mop = -1") : "Id_mop = -1 and Id_parent = " + QString::number(ShowAll);
    const auto* category = static_cast<const TKatZagr*>(CB_KatZagr->currentData().value<void*>());
    QList<int> ids;
    for (int i = 0; category && category->Zagrozenia && i < category->Zagrozenia->Count; ++i)
        if (const TKatZagrZagr* link = category->Zagrozenia->Get(i))
            ids << link->Id_Zagr;
    // A category without links adds no condition, so it lists the same rows as "Wszystkie".
    if (ids.isEmpty())
        return filter;
    QStringList terms;
    for (int id : ids)
        terms << "Id_zagr = " + QString::number(id);
    return "(" + filter + ") and (" + terms.join(QStringLiteral(" or ")) + ")";
}

int TViewGlobalneZZ::dataRows() const
{
    // The blank row of an empty list is counted too, so the result is 1 both for one template and
    // for none.
    return SgZagroz->RowCount() - SgZagroz->FixedRows();
}

void TViewGlobalneZZ::enableRowCommands(bool on)
{
    BDelete->setEnabled(on);
    BEdit->setEnabled(on);
}

void TViewGlobalneZZ::LoadList()
{
    TZagrSession catalogue(0, m_method, true);
    if (!catalogue.Opened)
        return;
    SgZagroz->Hold();
    catalogue.Table->SetFilter(listFilter());
    catalogue.Table->SetFiltered(true);
    const int n = catalogue.Table->RecordCount();
    // One row is always kept under the header: no records give 2 rows, five give 6. The blank row
    // has no positive tag, which is how the other methods recognise it.
    SgZagroz->FSetRowCount(1 + std::max(1, n));
    enableRowCommands(n > 0);
    // With nothing listed the filter may go: the rows below are read only when some are.
    LPustyKatalog->setVisible(Mode == ModePick && n == 0
                              && rowsMatching(catalogue, QStringLiteral("Id_mop = -1")) == 0);
    SgZagroz->FSetRows(0,
                       {QString(), QStringLiteral("Zagrożenie"), QStringLiteral("Szacowanie ryzyka wzorcowego"),
                        QStringLiteral("Sposób liczenia ryzyka globalnego")});
    for (int c = 2; c < 4; ++c)
        SgZagroz->FGetCell(c, 0)->FSetWordWrap(true);
    SgZagroz->setRowHeight(0, 2 * SgZagroz->defaultRowHeight());
    // Remembered in a member because onTemplateSaved fills the same columns later without a table
    // at hand.
    m_hasMetoda = catalogue.Table->FindField(QStringLiteral("Metoda")) != nullptr;
    // The list shows no description links: reading them would cost a query per row.
    delete catalogue.OpisZagrSession;
    // Cleared because the session goes on being used and must not reach the object just deleted.
    catalogue.OpisZagrSession = nullptr;
    catalogue.Table->First();
    for (int i = 0; i < n; ++i) {
        TZagr zagr;
        catalogue.QuickGetZagr(zagr, false);
        const int row = i + 1;
        TCell* mark = SgZagroz->FGetCell(0, row);
        mark->Tag = zagr.Id_zagr;
        // Id_parent -1 shows as hidden and 0 as visible. Any other value gets no image, and
        // SaveMarks passes over such a row, so its stored value survives unless the user marks it.
        mark->ImageIndex = zagr.Id_parent == -1 ? imageHidden : zagr.Id_parent == 0 ? imageVisible : -1;
        SgZagroz->FGetCell(1, row)->Text = zagr.Nazwa;
        showMethodColumns(row, zagr, m_hasMetoda);
    }
    sortByName();
    SgZagroz->Set();
    setColumnWidths();
    SgZagroz->setFocus();
    // From here on the grid holds marks read from the table, so CBFiltrSelect may write them back.
    Shown = true;
}

void TViewGlobalneZZ::showMethodColumns(int row, const TZagr& zagr, bool hasMetoda)
{
    QString risk;
    QString kind;
    if (m_method == 0) {
        // The score is calculated on a copy, since the hazard given is const and the calculation
        // takes a pointer it can write through. A value of -1.0 means there is no score, and the
        // risk cell then stays empty.
        TZagr computed(zagr);
        RiskStore->CalcRiskScore(&computed, nullptr, 0);
        if (computed.DaneRS && computed.DaneRS->WartoscRyzyka != -1.0) {
            QString action;
            RiskStore->GetDoruzaText(&computed.DaneRS->WartoscRyzyka, risk, action);
        }
        if (hasMetoda && zagr.DaneRS)
            kind = metodaText(zagr.DaneRS->Metoda);
    } else {
        if (zagr.DanePN) {
            // TRiskDataPN is given a pointer to a local copy for the same reason, so the caller's
            // data cannot be altered.
            TPolskaNorma norma(*zagr.DanePN);
            const TRiskDataPN pn(&norma);
            pn.GetKategoriaText(&norma.Wynik, risk);
        }
        kind = estimatedFromLimits(zagr.DanePN) ? QStringLiteral("wg. NDS/NDN")
                                                : QStringLiteral("wg. ciężkości następstw");
    }
    SgZagroz->FGetCell(2, row)->Text = risk;
    SgZagroz->FGetCell(3, row)->Text = kind;
}

void TViewGlobalneZZ::sortByName()
{
    SgZagroz->SortCol(1, cstTextUp, 0);
}

void TViewGlobalneZZ::setColumnWidths()
{
    // A viewport of 800 pixels gives 375, 175 and 200 for the three text columns. The 50 pixels
    // taken off the first two make room for the mark column, which is as wide as a row is high.
    const int w = SgZagroz->viewport()->width();
    SgZagroz->setColWidth(0, SgZagroz->defaultRowHeight());
    SgZagroz->setColWidth(1, int(w * 0.5 - 25));
    SgZagroz->setColWidth(2, int(w * 0.25 - 25));
    SgZagroz->setColWidth(3, int(w * 0.25));
}

void TViewGlobalneZZ::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    setColumnWidths();
}

void TViewGlobalneZZ::setRowMark(int row, bool visible)
{
    // The blank row of an empty list has no id and must not get a mark.
    if (TCell* mark = SgZagroz->FGetCell(0, row); mark && mark->Tag > 0)
        mark->ImageIndex = visible ? imageVisible : imageHidden;
}

void TViewGlobalneZZ::ToggleMark()
{
    const int row = SgZagroz->row();
    // Whatever is not visible becomes visible, including a row that had no image.
    if (TCell* mark = SgZagroz->FGetCell(0, row); mark && mark->Tag > 0)
        setRowMark(row, mark->ImageIndex != imageVisible);
    SgZagroz->invalidateGrid();
}

void TViewGlobalneZZ::BAllVisibleClick()
{
    for (int row = SgZagroz->FixedRows(); row < SgZagroz->RowCount(); ++row)
        setRowMark(row, true);
    SgZagroz->invalidateGrid();
}

void TViewGlobalneZZ::BHideAllClick()
{
    for (int row = SgZagroz->FixedRows(); row < SgZagroz->RowCount(); ++row)
        setRowMark(row, false);
    // When all templates are listed, hidden rows stay in the list and the change waits for the
    // next SaveMarks.
    if (ShowAll == 1) {
        SgZagroz->invalidateGrid();
        return;
    }
    HourglassCursor hourglass;
    // With only visible rows listed, the hidden ones have to leave the list. They must be saved
    // first, as LoadList reads Id_parent from the table and would bring them back as visible.
    SaveMarks();
    LoadList();
}

void TViewGlobalneZZ::SaveMarks()
{
    TZagrSession catalogue(0, -1, false);
    if (!catalogue.Opened) {
        writeErrorBox(this);
        return;
    }
    for (int row = SgZagroz->FixedRows(); row < SgZagroz->RowCount(); ++row) {
        const TCell* mark = SgZagroz->FGetCell(0, row);
        // Only rows with an id and one of the two marks are written; a record no longer in the
        // table is skipped below. Each remaining row is posted, whether or not its mark was
        // changed.
        if (mark->Tag <= 0 || (mark->ImageIndex != imageHidden && mark->ImageIndex != imageVisible))
            continue;
        if (!catalogue.Table->Locate(QStringLiteral("Id_zagr"), mark->Tag))
            continue;
        catalogue.Table->Edit();
        catalogue.Table->FieldByName(QStringLiteral("Id_parent"))
            ->SetAsInteger(mark->ImageIndex == imageHidden ? -1 : 0);
        catalogue.Table->Post();
    }
}

void TViewGlobalneZZ::CBFiltrSelect()
{
    HourglassCursor hourglass;
    // The marks of the old list must be stored before LoadList overwrites the grid.
    if (Shown)
        SaveMarks();
    // The combo index and ShowAll run opposite ways: index 0 (all) gives 1, index 1 (visible)
    // gives 0.
    ShowAll = CBFiltr->currentIndex() == 1 ? 0 : 1;
    LoadList();
}

bool TViewGlobalneZZ::findFrom(int firstRow)
{
    return SgZagroz->FindValue(1, ESzukajNazwa->text(), true, true, RBPoczatek->isChecked() ? pfBegin : pfAnywhere,
                               firstRow, true);
}

void TViewGlobalneZZ::BSzukajClick()
{
    const int first = SgZagroz->FixedRows();
    // The search begins below the current row, so pressing the button again moves on to the next
    // match, and then wraps. From row 4 it looks from 5 and, failing that, from 1. From the last
    // row it starts at 1 straight away, and a second pass is not needed. Blank text counts as not
    // found.
    const int start = SgZagroz->row() + 1 < SgZagroz->RowCount() ? SgZagroz->row() + 1 : first;
    const bool found =
        !ESzukajNazwa->text().trimmed().isEmpty() && (findFrom(start) || (start != first && findFrom(first)));
    if (!found) {
        informationBox(notFoundText, QStringLiteral("Informacja"), this);
        return;
    }
    SgZagroz->setFocus();
}

void TViewGlobalneZZ::SgZagrozKeyPress(QChar key)
{
    if (key == QLatin1Char(' ')) {
        ToggleMark();
        return;
    }
    if (key == QChar(13)) {
        if (BEdit->isEnabled())
            Mode == ModePick ? PickAndSave() : editFromGrid();
        return;
    }
    if (key.isNull() || !key.isPrint())
        return;
    auto startsWith = [this](int row, const QString& text) {
        return SgZagroz->FGetCell(1, row)->Text.startsWith(text, Qt::CaseInsensitive);
    };
    auto seek = [&](int from, const QString& text) {
        for (int row = from; row < SgZagroz->RowCount(); ++row)
            if (startsWith(row, text))
                return row;
        return -1;
    };
    // Typing builds up a prefix. With the rows Hałas, Pożar and Pył, "p" finds row 2 and stores it
    // in TypeRow, then "y" looks for "py" from row 2 and finds row 3. A following "h" matches no
    // "pyh", so it starts a new prefix from the top and finds row 1. Looking from TypeRow is
    // enough, because the first match of a shorter prefix cannot lie below a match of a longer
    // one.
    int found = -1;
    if (!TypedText.isEmpty())
        found = seek(std::max(TypeRow, SgZagroz->FixedRows()), TypedText + key);
    if (found >= 0) {
        TypedText += key;
    } else {
        found = seek(SgZagroz->FixedRows(), QString(key));
        TypedText = found >= 0 ? QString(key) : QString();
        TypeRow = std::max(found, 0);
    }
    if (found >= 0)
        SgZagroz->setRow(found);
}

int TViewGlobalneZZ::rowOfId(int idZagr) const
{
    for (int row = SgZagroz->FixedRows(); row < SgZagroz->RowCount(); ++row)
        if (SgZagroz->FGetCell(0, row)->Tag == idZagr)
            return row;
    // The template may be missing from the grid because the current filter leaves it out.
    return -1;
}

void TViewGlobalneZZ::openEditor(int editMode, int idZagr, bool methodPage)
{
    using Page = TViewEdycjaZagr::StartPage;
    openWindow(
        this,
        [&] {
            auto* editor = new TViewEdycjaZagr(this, nullptr, TViewEdycjaZagr::KindTemplate, editMode, idZagr, 0);
            // With method 1 the editor opens on its PN page whichever column was pressed;
            // methodPage matters only for method 0.
            editor->SetStartPage(m_method == 1 ? Page::PN : methodPage ? Page::Metoda : Page::RiskScore);
            return editor;
        },
        FailureBox::Named);
}

void TViewGlobalneZZ::editCurrent(bool methodPage)
{
    const int id = SgZagroz->FGetCell(0, SgZagroz->row())->Tag;
    // The blank row of an empty list has no id to edit.
    if (id > 0)
        openEditor(emChange, id, methodPage);
}

void TViewGlobalneZZ::BEditClick()
{
    editCurrent(false);
}

// A double-click or Enter after a press in the global-method column opens the editor on that page.
void TViewGlobalneZZ::editFromGrid()
{
    editCurrent(ClickedCol == 3);
}

void TViewGlobalneZZ::BAddClick()
{
    openEditor(emAdd, -1);
}

void TViewGlobalneZZ::BDeleteClick()
{
    const int row = SgZagroz->row();
    const int id = SgZagroz->FGetCell(0, row)->Tag;
    if (!askYesNo(QStringLiteral("Czy na pewno usunąć wzorcowe zagrożenie?"),
                  QStringLiteral("Usuwanie wzorcowych działań ograniczających ryzyko"), MsgIcon::Information, this))
        return;
    HourglassCursor hourglass;
    if (id == -1)
        return;
    // The use count comes before any deletion, so a template that hazards still refer to stays in
    // the table and the user is pointed to hiding it.
    if (const int used = hazardsMadeFrom(id); used > 0) {
        informationBox(QStringLiteral("Nie można usunąć zagrożenia wzorcowego: na jego podstawie zapisano %1 "
                                      "zagrożeń w firmach lub w czynności obojętnej.\nAby usunąć je z listy, "
                                      "użyj przycisku \"widoczne / ukryte\".")
                           .arg(used),
                       QStringLiteral("Informacja"), this);
        return;
    }
    {
        // The inner block closes the catalogue before dropCategoryLinks opens the link table.
        TZagrSession catalogue(0, -1, false);
        if (!catalogue.Opened) {
            writeErrorBox(this);
            return;
        }
        if (!catalogue.Table->Locate(QStringLiteral("Id_zagr"), id))
            return;
        catalogue.DeleteZagr(id, true);
    }
    dropCategoryLinks(id);
    // The last row is emptied instead of removed, which keeps one row under the header. Tag 0
    // makes the mark and edit commands ignore it and lets onTemplateSaved use it for the next
    // template.
    if (dataRows() == 1) {
        for (int c = 0; c < 4; ++c) {
            TCell* cell = SgZagroz->FGetCell(c, row);
            cell->Text.clear();
            cell->Tag = 0;
            cell->ImageIndex = -1;
        }
        enableRowCommands(false);
        SgZagroz->invalidateGrid();
    } else {
        SgZagroz->DelRow(row);
    }
}

void TViewGlobalneZZ::BDrukujClick()
{
    PrintGridList(this, SgZagroz, QStringLiteral("Lista zagrożeń wzorcowych"));
}

bool TViewGlobalneZZ::ownerKnowsName(const QString& name)
{
    // The message carries a writable pointer, so the owner gets a copy and the grid's text cannot
    // change.
    QString copy = name;
    if (sendMessage(Owner(), WindowMessage::NameCheck, &copy) <= 0)
        return false;
    informationBox(QStringLiteral("Taka nazwa zagrożenia istnieje już w kontekście bieżącej czynności i miejsca. "
                                  "\nNależy wybrać inną pozycję."),
                   QStringLiteral("Informacja"), this);
    return true;
}

bool TViewGlobalneZZ::writeIntoPair(int templateId)
{
    TZagr chosen;
    {
        // The template is read in full in its own block, so the shared table is closed before a
        // company table is opened.
        TZagrSession catalogue(0, -1, false);
        if (!catalogue.Opened)
            return false;
        chosen.Id_zagr = templateId;
        catalogue.GetZagr(chosen, true, true, true);
    }
    // Work on the neutral activity takes a separate path: RecordNeutralGroup does the recording,
    // and none of the retargeting below applies.
    if (PairZagr->Id_pzp == NeutralWorkId)
        return RecordNeutralGroup(FirmId, templateId, PairZagr->Id_mop, *PairZagr);
    // The copy keeps the template's id in Id_gzagr, which hazardsMadeFrom later counts, and takes
    // its work and place from the pair.
    chosen.Id_gzagr = templateId;
    chosen.Id_pzp = PairZagr->Id_pzp;
    chosen.Id_mop = PairZagr->Id_mop;
    chosen.Id_parent = 0;
    for (int i = 0; i < chosen.DzialaniaKor.Count; ++i) {
        chosen.DzialaniaKor.Items[i].Stan = 2;
        chosen.DzialaniaKor.Items[i].Id_zagr = templateId;
    }
    TZagrSession company(FirmId, -1, false);
    if (!company.Opened)
        return false;
    // PairZagr names the target and also receives the result: it gets the new id, then is read
    // back from the company table, so the owner sees the hazard as stored.
    PairZagr->Id_zagr = company.CopyZagr(chosen);
    company.GetZagr(*PairZagr, true, true, false);
    return true;
}

void TViewGlobalneZZ::PickAndSave()
{
    HourglassCursor hourglass;
    // The marks are stored in both modes and before any choice is checked, so they are kept even
    // when the pick is refused below.
    SaveMarks();
    if (Mode == ModeCatalogue || !Owner()) {
        close();
        return;
    }
    const int row = SgZagroz->row();
    const int templateId = SgZagroz->FGetCell(0, row)->Tag;
    // An empty list offers nothing to choose: nothing is written and nothing asked.
    if (templateId <= 0) {
        close();
        return;
    }
    // A name already in use leaves the window open for another choice.
    if (ownerKnowsName(SgZagroz->FGetCell(1, row)->Text))
        return;
    if (PairZagr) {
        if (!writeIntoPair(templateId)) {
            writeErrorBox(this);
            return;
        }
        // The owner is told only after the hazard has been written, and before this window closes.
        sendMessage(Owner(), WindowMessage::HazardChanged, WindowMessage::HazardsAdded, PairZagr);
    }
    close();
}

void TViewGlobalneZZ::onTemplateSaved(int code, TZagr* zagr)
{
    int row = rowOfId(zagr->Id_zagr);
    if (code == WindowMessage::HazardsAdded) {
        const int last = SgZagroz->RowCount() - 1;
        // A blank last row is used up before a new one is added: an empty list has 2 rows and the
        // template goes into row 1, while five templates make 6 rows and the new one goes into row
        // 6.
        if (SgZagroz->FGetCell(0, last)->Tag > 0)
            SgZagroz->AddRow();
        row = SgZagroz->RowCount() - 1;
        SgZagroz->FGetCell(0, row)->Tag = zagr->Id_zagr;
        SgZagroz->FGetCell(0, row)->ImageIndex = imageVisible;
        enableRowCommands(true);
    } else if (row < 0) {
        return;
    }
    SgZagroz->FGetCell(1, row)->Text = zagr->Nazwa;
    showMethodColumns(row, *zagr, m_hasMetoda);
    // Sorting comes last, because afterwards row may point to a different template.
    sortByName();
    SgZagroz->invalidateGrid();
}

int TViewGlobalneZZ::Perform(int message, int code, void* pointer)
{
    if (message == WindowMessage::HazardChanged) {
        if (!pointer || (code != WindowMessage::HazardEdited && code != WindowMessage::HazardsAdded))
            return 0;
        // Only an edited or added hazard reaches this point; other codes and a null pointer were
        // answered with 0.
        runCommand([&] { onTemplateSaved(code, changedHazard(pointer)); });
        return 1;
    }
    if (message == WindowMessage::NameCheck) {
        if (!pointer)
            return 0;
        // The name is looked up in the table and not in the grid, which may show only one category
        // or only visible templates.
        TZagrSession catalogue(0, -1, true);
        return catalogue.Opened && catalogue.Table->Locate(QStringLiteral("Nazwa"), *proposedName(pointer)) ? 1 : 0;
    }
    return FormBase::Perform(message, code, pointer);
}
