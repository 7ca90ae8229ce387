/*
 * Groups template hazards into named categories, working on one cache in RiskStore whose records
 * the combo box and the grid point to directly. A name editor and a template picker send
 * HazardCategory messages to the list window, which checks for duplicates, changes the cache and
 * then writes all of it back. Deletions take the other order: the table first, then the cache. A
 * link holds only a template's id, so CategoryRows looks up names and risk texts in the catalogue
 * for each refill. After a change to the cache the combo or grid has to be reloaded, or it would
 * keep pointers to removed records.
 */
#include "hazards/KatZZ.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "data/KatZagr.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "hazards/CatalogueCommands.h"
#include "hazards/TemplateRiskTexts.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QStringList gridTitles{QStringLiteral("Zagrożenie"), QStringLiteral("Szacowanie ryzyka wzorcowego"),
                             QStringLiteral("Sposób liczenia ryzyka globalnego")};

// Places in the picker's image list; they have to match the order in which its constructor adds
// the two icons.
constexpr int imageHidden = 0;
constexpr int imageVisible = 1;

// Reads the categories once and leaves them in RiskStore for later windows. When the tables do not
// open the pointer stays null, so the next call tries again and users of the cache have to allow
// for null.
TSetOfKatZagr* categoryCache()
{
    if (!RiskStore->KatZagrCache) {
        TKatZagrSession categories(true);
        if (categories.Opened)
            RiskStore->KatZagrCache = categories.GetAllData();
    }
    return RiskStore->KatZagrCache;
}

// The category window starts at column 0; the picker passes 1, because its column 0 holds the
// icon, and the titles land in columns 1 to 3. The two longer titles wrap, which is why both grids
// get a title row of more than double height.
void setTitles(TDrawGridEx* grid, int firstCol)
{
    for (int i = 0; i < gridTitles.size(); ++i) {
        TCell* title = grid->FGetCell(firstCol + i, 0);
        title->Text = gridTitles.at(i);
        title->FSetWordWrap(i > 0);
    }
}

// HazardCategory's payload: the category, or the link for HazardCategoryLinked and
// HazardCategoryLinkCheck.
TKatZagr& sentCategory(void* pointer)
{
    return *static_cast<TKatZagr*>(pointer);
}
TKatZagrZagr& sentLink(void* pointer)
{
    return *static_cast<TKatZagrZagr*>(pointer);
}

} // namespace

// Gives one row for each link whose template can still be found, so five links with one template
// deleted give four rows. The rows carry pointers to the category's own links and must not be used
// after a link is removed. A null or empty category returns before the catalogue is opened.
QList<CategoryRow> CategoryRows(const TKatZagr* category)
{
    QList<CategoryRow> rows;
    if (!category || !category->Zagrozenia || category->Zagrozenia->Count == 0)
        return rows;
    TZagrSession catalogue(0, TemplateListMode(), true);
    if (!catalogue.Opened)
        return rows;
    catalogue.Table->SetFilter(QStringLiteral("Id_mop = -1"));
    catalogue.Table->SetFiltered(true);
    // Asked once before the loop, as the column belongs to the table and not to a record;
    // templateRiskTexts is told whether Metoda can be relied on.
    const bool hasMetoda = catalogue.Table->FindField(QStringLiteral("Metoda")) != nullptr;
    for (int i = 0; i < category->Zagrozenia->Count; ++i) {
        TKatZagrZagr* link = category->Zagrozenia->Get(i);
        // A template deleted since it was linked is passed over.
        if (!link || !catalogue.Table->Locate(QStringLiteral("Id_zagr"), link->Id_Zagr))
            continue;
        TZagr zagr;
        // Reads the record on which Locate has just placed the table, so the two calls belong
        // together.
        catalogue.QuickGetZagr(zagr, false);
        const TemplateRiskTexts texts = templateRiskTexts(zagr, hasMetoda);
        rows.append({link, zagr.Id_zagr, zagr.Nazwa, texts.risk, texts.kind});
    }
    return rows;
}

TView_KatZZ::TView_KatZZ(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("View_KatZZ");
    // Has to run before the first show, because LoadKatCombo reads RiskStore->KatZagrCache
    // directly and does not load it.
    categoryCache();
    buildUi();
    useToolWindowBorder();
    setWindowTitle("Kategorie zagrożeń....");
    resize(620, 460);
    placeOnMainWindow();
}

void TView_KatZZ::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(" Kategorie: ", this);
    auto* groupLayout = new QHBoxLayout(group);
    CB_KatZagr = new QComboBox(group);
    CB_KatZagr->setObjectName("CB_KatZagr");
    QFont bold = CB_KatZagr->font();
    bold.setBold(true);
    CB_KatZagr->setFont(bold);
    BDodaj = namedButton(group, "BDodaj", "Dodaj");
    BEdytuj = namedButton(group, "BEdytuj", "Edytuj");
    BUsun = namedButton(group, "BUsun", "Usuń");
    groupLayout->addWidget(CB_KatZagr, 1);
    for (QPushButton* b : {BDodaj, BEdytuj, BUsun})
        groupLayout->addWidget(b);
    layout->addWidget(group);

    SgZagroz = listGrid(this, "SgZagroz", 3);
    SgZagroz->setOptions(SgZagroz->options() | goRowSelect);
    SgZagroz->Loaded();
    SgZagroz->FSetRowCount(2);
    SgZagroz->setRowHeight(0, 2 * SgZagroz->defaultRowHeight() + 6);
    const int widths[] = {300, 128, 137};
    for (int col = 0; col < 3; ++col)
        SgZagroz->setColWidth(col, widths[col]);
    layout->addWidget(SgZagroz, 1);

    BUsunZagr = namedButton(this, "BUsunZagr", "Usuń zagrożenie");
    BDodajZagr = namedButton(this, "BDodajZagr", "Dodaj zagrożenie");
    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BUsunZagr, BDodajZagr, BZamknij}));

    // QComboBox emits activated only when the user chooses an item, not on setCurrentIndex, so
    // LoadKatCombo has to call LoadZagrList itself.
    connectCommand(CB_KatZagr, &QComboBox::activated, [this] { LoadZagrList(); });
    connectCommand(BDodaj, &TView_KatZZ::BDodajClick);
    connectCommand(BEdytuj, &TView_KatZZ::BEdytujClick);
    connectCommand(BUsun, &TView_KatZZ::BUsunClick);
    connectCommand(BUsunZagr, &TView_KatZZ::BUsunZagrClick);
    connectCommand(BDodajZagr, &TView_KatZZ::BDodajZagrClick);
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BZamknij);
}

// The combo is filled on the first show only; a later show would otherwise throw the user back to
// the first category.
void TView_KatZZ::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown)
        runCommand([this] { LoadKatCombo(); });
    m_shown = true;
}

// The item data is the address of the cache record, stored as void* and so read back as void*. The
// result is null for an empty combo, and the caller gets the live record, not a copy.
TKatZagr* TView_KatZZ::SelectedCategory() const
{
    return CB_KatZagr->currentIndex() < 0 ? nullptr : static_cast<TKatZagr*>(CB_KatZagr->currentData().value<void*>());
}

// Drops the old items, and with them their pointers, before adding the cache's records. Each
// reload selects the first category, whatever was chosen before. A null cache leaves the combo
// empty, and LoadZagrList then shows one blank row.
void TView_KatZZ::LoadKatCombo()
{
    CB_KatZagr->clear();
    const TSetOfKatZagr* cache = RiskStore->KatZagrCache;
    for (int i = 0; cache && i < cache->Count; ++i)
        if (TKatZagr* category = cache->Get(i))
            CB_KatZagr->addItem(category->Nazwa, QVariant::fromValue<void*>(category));
    if (CB_KatZagr->count() > 0)
        CB_KatZagr->setCurrentIndex(0);
    LoadZagrList();
}

void TView_KatZZ::LoadZagrList()
{
    // The window has to be enabled for the grid to take the focus at the end.
    if (!isEnabled())
        setEnabled(true);
    const QList<CategoryRow> rows = CategoryRows(SelectedCategory());
    SgZagroz->Hold();
    // Cutting the grid down to its title row discards the old rows. This matters when the category
    // has no links: the loop below then writes nothing into the blank row, and BUsunZagrClick
    // expects no link there.
    SgZagroz->FSetRowCount(1);
    // Four links give 5 rows; none gives 2, the title and one blank row.
    SgZagroz->FSetRowCount(1 + std::max<int>(1, int(rows.size())));
    for (int i = 0; i < rows.size(); ++i) {
        const CategoryRow& row = rows.at(i);
        TCell* name = SgZagroz->FGetCell(0, i + 1);
        name->Text = row.nazwa;
        // The first cell stands for the whole row: Tag keeps the template's id, and Data the link
        // that BUsunZagrClick deletes.
        name->Tag = row.idZagr;
        name->Data = row.link;
        SgZagroz->FGetCell(1, i + 1)->Text = row.risk;
        SgZagroz->FGetCell(2, i + 1)->Text = row.kind;
    }
    setTitles(SgZagroz, 0);
    SgZagroz->Set();
    SgZagroz->setFocus();
}

void TView_KatZZ::BDodajClick()
{
    openWindow(
        this, [&] { return new TView_KatZZ_Add(this, nullptr); }, FailureBox::Named);
}

void TView_KatZZ::BEdytujClick()
{
    // The editor gets the cache record itself, so a new name shows in the cache as soon as
    // SaveData sets it.
    if (TKatZagr* category = SelectedCategory())
        openWindow(
            this, [&] { return new TView_KatZZ_Add(this, category); }, FailureBox::Named);
}

// Without a category nothing is asked. The table is changed first, so a failed deletion leaves the
// cache and the combo as they were.
void TView_KatZZ::BUsunClick()
{
    TKatZagr* category = SelectedCategory();
    if (!category || !askYesNo("Czy usunąć podana kategorie?", "Usuwanie...", MsgIcon::Question, this))
        return;
    const auto remove = [&](TKatZagrSession& s) { s.DeleteData(category->Id_KatZagr); };
    if (!writeThrough<TKatZagrSession>(this, remove))
        return;
    // The combo still holds the removed record's address at this point, so the reload has to
    // follow at once.
    RiskStore->KatZagrCache->Remove(category);
    LoadKatCombo();
}

void TView_KatZZ::BUsunZagrClick()
{
    TKatZagr* category = SelectedCategory();
    const int row = SgZagroz->row();
    // Row 0 is the title and the blank row carries no link; both end in the return below.
    auto* link = row >= 1 ? static_cast<TKatZagrZagr*>(SgZagroz->FGetCell(0, row)->Data) : nullptr;
    if (!category || !link || !category->Zagrozenia)
        return;
    if (!askYesNo("Usunąć powiązanie zagrożenia z kategorią?", "Usuwanie....", MsgIcon::Question, this))
        return;
    // Only the link is deleted, by its own id; the template remains in the catalogue and in other
    // categories.
    const auto remove = [&](TKatZagrZagrSession& s) { s.DeleteData(link->Id_KatZagrZagr); };
    if (!writeThrough<TKatZagrZagrSession>(this, remove))
        return;
    // The grid cell still points to the removed link until LoadZagrList has rebuilt the rows.
    category->Zagrozenia->Remove(link);
    LoadZagrList();
}

void TView_KatZZ::BDodajZagrClick()
{
    openWindow(
        this, [&] { return new TView_KatZZ_Choice(this); }, FailureBox::Named);
}

// Passes on the result of KatZagrSaved, because the child windows read their answer from it: 1
// means the name or template is already taken.
int TView_KatZZ::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::HazardCategory)
        return FormBase::Perform(message, code, pointer);
    return KatZagrSaved(code, pointer);
}

// The code decides which type the pointer is cast to, with no further test, so a sender has to
// pair each link code with a TKatZagrZagr and each category code with a TKatZagr.
int TView_KatZZ::KatZagrSaved(int code, void* record)
{
    if (!record)
        return 0;
    switch (code) {
    case WindowMessage::HazardCategoryAdded: addCategory(sentCategory(record)); return 0;
    case WindowMessage::HazardCategoryNameCheck: return nameUsed(sentCategory(record)) ? 1 : 0;
    // The editor has already put the new name into the cache record, so there is nothing to copy:
    // the combo is refreshed and the cache written.
    case WindowMessage::HazardCategoryChanged:
        LoadKatCombo();
        writeCache();
        return 0;
    case WindowMessage::HazardCategoryLinked: addLink(sentLink(record)); return 0;
    case WindowMessage::HazardCategoryLinkCheck: return linkUsed(sentLink(record)) ? 1 : 0;
    default: return 0;
    }
}

// Hands over the whole cache, not just the changed record, and therefore needs both the category
// table and the link table open. False means nothing was written, after an error box; addCategory
// and addLink then take their new record out again.
bool TView_KatZZ::writeCache()
{
    TKatZagrSession categories(false);
    if (!categories.Opened || !categories.Links || !categories.Links->Opened) {
        writeErrorBox(this);
        return false;
    }
    categories.WriteAllData(RiskStore->KatZagrCache);
    return true;
}

void TView_KatZZ::addCategory(const TKatZagr& given)
{
    // The cache is null when the tables could not be read earlier; the first added category then
    // starts a new set.
    if (!RiskStore->KatZagrCache)
        RiskStore->KatZagrCache = new TSetOfKatZagr;
    TKatZagr* added = RiskStore->KatZagrCache->Add();
    // The given record is a local of SaveData and ends with it, so the cache needs its own copy.
    added->Assign(given);
    LoadKatCombo();
    if (!writeCache()) {
        // Not stored: the cache keeps only what the tables hold.
        RiskStore->KatZagrCache->Remove(added);
        LoadKatCombo();
    }
}

// Links the template to the category selected in this window; the picker does not know the
// category and sends only the template's id. An id of 0 or less names no template and is ignored.
void TView_KatZZ::addLink(const TKatZagrZagr& given)
{
    TKatZagr* category = SelectedCategory();
    if (!category || given.Id_Zagr <= 0)
        return;
    if (!category->Zagrozenia)
        category->Zagrozenia = new TSetOfKatZagrZagr;
    TKatZagrZagr* link = category->Zagrozenia->Add();
    link->Assign(given);
    // Set after Assign, which copies the picker's link, where no category was filled in.
    link->Id_KatZagr = category->Id_KatZagr;
    LoadZagrList();
    if (!writeCache()) {
        // Same undoing as in addCategory: the link leaves the set, and the reload removes the cell
        // that points to it.
        category->Zagrozenia->Remove(link);
        LoadZagrList();
    }
}

// The record under edit sits in the cache with its new name already set, so it is left out by
// address; otherwise it would clash with itself. A record being added lies outside the cache and
// is compared with every category. Spaces at the ends do not count, so " Upadki" equals "Upadki",
// but letter case does.
bool TView_KatZZ::nameUsed(const TKatZagr& given) const
{
    const TSetOfKatZagr* cache = RiskStore->KatZagrCache;
    for (int i = 0; cache && i < cache->Count; ++i) {
        const TKatZagr* category = cache->Get(i);
        if (category && category != &given && category->Nazwa.trimmed() == given.Nazwa.trimmed())
            return true;
    }
    return false;
}

// Looks only at the selected category, so the same template may be linked to several categories,
// once in each.
bool TView_KatZZ::linkUsed(const TKatZagrZagr& given) const
{
    const TKatZagr* category = SelectedCategory();
    for (int i = 0; category && category->Zagrozenia && i < category->Zagrozenia->Count; ++i) {
        const TKatZagrZagr* link = category->Zagrozenia->Get(i);
        if (link && link != &given && link->Id_Zagr == given.Id_Zagr)
            return true;
    }
    return false;
}

// Keeps the pointer to the caller's record and makes no copy; null means a new category. The field
// is filled here, after buildUi has created it.
TView_KatZZ_Add::TView_KatZZ_Add(QWidget* owner, TKatZagr* category)
    : FormBase(owner, FormKind::MdiChild), Kategoria(category)
{
    setObjectName("View_KatZZ_Add");
    buildUi();
    useToolWindowBorder();
    setWindowTitle(category ? "Edycja kategorii.." : "Dodaj kategorię...");
    if (category)
        E_Nazwa->setText(category->Nazwa);
    resize(380, 120);
    placeOnMainWindow();
}

void TView_KatZZ_Add::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Nazwa kategorii", this));
    E_Nazwa = new QLineEdit(this);
    E_Nazwa->setObjectName("E_Nazwa");
    E_Nazwa->setMaxLength(128);
    layout->addWidget(E_Nazwa);
    BZapisz = namedButton(this, "BZapisz", "Zapisz");
    makeBold(BZapisz);
    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BZapisz, BZamknij}));
    connectCommand(BZapisz, &TView_KatZZ_Add::SaveData);
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
    setDefaultButton(BZapisz);
    setCancelButton(BZamknij);
}

void TView_KatZZ_Add::SaveData()
{
    if (E_Nazwa->text().isEmpty()) {
        informationBox("Należy podać nazwę kategorii.", "Informacja...", this);
        return;
    }
    TKatZagr made;
    // Renaming works on the live cache record, adding on the local one, which lasts until the
    // message has been handled.
    TKatZagr* record = Kategoria ? Kategoria : &made;
    const QString previous = record->Nazwa;
    // The check reads the name from the record, so the new one is set before asking. On a
    // duplicate the old name goes back: while "Hałas" is being changed to a used "Upadki", the
    // cache briefly holds "Upadki" twice.
    record->Nazwa = E_Nazwa->text();
    if (sendMessage(Owner(), WindowMessage::HazardCategory, WindowMessage::HazardCategoryNameCheck, record) == 1) {
        record->Nazwa = previous;
        messageBox("Taka nazwa kategorii już istnieje, proszę podać inną!", "Duplikat...", MsgButtons::Ok,
                   MsgIcon::Information, this);
        return;
    }
    sendMessage(Owner(), WindowMessage::HazardCategory,
                Kategoria ? WindowMessage::HazardCategoryChanged : WindowMessage::HazardCategoryAdded, record);
    close();
}

TView_KatZZ_Choice::TView_KatZZ_Choice(QWidget* owner)
    : FormBase(owner, FormKind::MdiChild), m_images(std::make_unique<ImageList>())
{
    setObjectName("View_KatZZ_Choice");
    const QStyle* style = QApplication::style();
    // The cancel icon becomes image 0, imageHidden, and the apply icon image 1, imageVisible;
    // swapping the two calls would swap the marks in the list.
    m_images->add(style->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16));
    m_images->add(style->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    buildUi();
    useToolWindowBorder();
    setWindowTitle("Wybór zagrożenia...");
    resize(620, 500);
    placeOnMainWindow();
}

TView_KatZZ_Choice::~TView_KatZZ_Choice() = default;

void TView_KatZZ_Choice::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* search = new QGroupBox(" Wyszukaj zagrożenie: ", this);
    auto* grid = new QGridLayout(search);
    grid->addWidget(new QLabel("Nazwa zagrożenia bądź jego część:", search), 0, 0, 1, 2);
    ESzukajNazwa = new QLineEdit(search);
    ESzukajNazwa->setObjectName("ESzukajNazwa");
    // Lets eventFilter see the key presses in this field, so that Enter starts the search.
    ESzukajNazwa->installEventFilter(this);
    BZnajdz = namedButton(search, "BZnajdz", "&Znajdź");
    makeBold(BZnajdz);
    grid->addWidget(ESzukajNazwa, 1, 0);
    grid->addWidget(BZnajdz, 1, 1);
    auto* options = new QGroupBox(" Opcje wyszukiwania : ", search);
    auto* optionsLayout = new QHBoxLayout(options);
    RBPoczatek = new QRadioButton("Szukaj na początku nazwy", options);
    RBPoczatek->setObjectName("RBPoczatek");
    RBPoczatek->setChecked(true);
    RBDowolne = new QRadioButton("Szukaj w dowolnym miejscu nazwy", options);
    RBDowolne->setObjectName("RBDowolne");
    optionsLayout->addWidget(RBPoczatek);
    optionsLayout->addWidget(RBDowolne);
    grid->addWidget(options, 2, 0, 1, 2);
    layout->addWidget(search);

    SgZagroz = listGrid(this, "SgZagroz", 4);
    // With sortable columns a row's number says nothing about its template, so the id travels in
    // the Tag of the name cell.
    SgZagroz->FSetColSort(true);
    SgZagroz->FSetImageList(m_images.get());
    SgZagroz->setOptions(SgZagroz->options() | goRowSelect);
    SgZagroz->Loaded();
    SgZagroz->FSetRowCount(2);
    SgZagroz->setRowHeight(0, 2 * SgZagroz->defaultRowHeight() + 6);
    const int widths[] = {22, 345, 108, 102};
    for (int col = 0; col < 4; ++col)
        SgZagroz->setColWidth(col, widths[col]);
    SgZagroz->OnDblClick = guarded([this](QObject*) { PickZagr(); });
    layout->addWidget(SgZagroz, 1);

    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    BWybierz = namedButton(this, "BWybierz", "Wybierz");
    makeBold(BWybierz);
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BZamknij, BWybierz}));
    connectCommand(BZnajdz, &TView_KatZZ_Choice::BZnajdzClick);
    connectCommand(BWybierz, &TView_KatZZ_Choice::PickZagr);
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BZamknij);
}

void TView_KatZZ_Choice::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown)
        runCommand([this] { LoadList(); });
    m_shown = true;
}

// Return is the main key and Enter the one on the keypad; both have to be tested. Returning true
// ends the handling of the key here, so neither the field nor the window acts on it as well.
bool TView_KatZZ_Choice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ESzukajNazwa && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand([this] { BZnajdzClick(); });
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

// Lists every template in the catalogue, with risk texts made the same way as in CategoryRows.
// When the catalogue does not open, count stays 0 and the grid shows one blank row, which PickZagr
// ignores.
void TView_KatZZ_Choice::LoadList()
{
    SgZagroz->Hold();
    TZagrSession catalogue(0, TemplateListMode(), true);
    int count = 0;
    if (catalogue.Opened) {
        // The filter has to be on before RecordCount is taken, since the count sizes the grid and
        // bounds the loop.
        catalogue.Table->SetFilter(QStringLiteral("Id_mop = -1"));
        catalogue.Table->SetFiltered(true);
        count = catalogue.Table->RecordCount();
    }
    SgZagroz->FSetRowCount(1 + std::max(1, count));
    setTitles(SgZagroz, 1);
    if (count > 0) {
        const bool hasMetoda = catalogue.Table->FindField(QStringLiteral("Metoda")) != nullptr;
        catalogue.Table->First();
        for (int row = 1; row <= count; ++row) {
            TZagr zagr;
            // The loop makes no Next call of its own; moving to the following record rests with
            // QuickGetZagr.
            catalogue.QuickGetZagr(zagr, false);
            const TemplateRiskTexts texts = templateRiskTexts(zagr, hasMetoda);
            // An Id_parent of -1 gives the imageHidden icon, any other value the imageVisible one.
            SgZagroz->FGetCell(0, row)->ImageIndex = zagr.Id_parent == -1 ? imageHidden : imageVisible;
            TCell* name = SgZagroz->FGetCell(1, row);
            name->Text = zagr.Nazwa;
            name->Tag = zagr.Id_zagr;
            SgZagroz->FGetCell(2, row)->Text = texts.risk;
            SgZagroz->FGetCell(3, row)->Text = texts.kind;
        }
    }
    // The rows are filled in table order, so the sorting on the name column has to wait until all
    // are in.
    SgZagroz->SortCol(1, -2, -2);
    SgZagroz->Set();
    SgZagroz->setFocus();
}

void TView_KatZZ_Choice::BZnajdzClick()
{
    // Column 1 is the name; column 0 has only the icon and no text to search.
    if (!findFromNextRow(SgZagroz, 1, ESzukajNazwa->text(), RBPoczatek->isChecked() ? pfBegin : pfAnywhere)) {
        informationBox("Nie znaleziono rekordu w bazie zagrożeń !", "Informacja", this);
        return;
    }
    SgZagroz->setFocus();
}

// Serves both the button and the double click. It asks the list window first and sends the link
// only when the answer is not 1; after a duplicate the picker stays open for another choice.
void TView_KatZZ_Choice::PickZagr()
{
    const int row = SgZagroz->row();
    // The title row counts as id 0, like a row without a template.
    const int idZagr = row >= SgZagroz->FixedRows() ? SgZagroz->FGetCell(1, row)->Tag : 0;
    // The placeholder row of an empty catalogue names no template.
    if (idZagr <= 0)
        return;
    TKatZagrZagr link;
    link.Id_Zagr = idZagr;
    if (sendMessage(Owner(), WindowMessage::HazardCategory, WindowMessage::HazardCategoryLinkCheck, &link) == 1) {
        messageBox("Takie zagrożenie jest istnieje w tej kategorii, proszę wybrać inne!", "Duplikat...", MsgButtons::Ok,
                   MsgIcon::Information, this);
        return;
    }
    sendMessage(Owner(), WindowMessage::HazardCategory, WindowMessage::HazardCategoryLinked, &link);
    close();
}
