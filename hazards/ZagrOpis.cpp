/*
 * Shows the documents of one kind in a list window and edits a single one in a second window. The
 * editor stores nothing itself: it fills a record and sends it to its owner, the list, as
 * HazardDescription messages, which reach OpisSaved through Perform. The list writes the table,
 * brings the store's cache into line and calls LoadList again. Both windows work on pointers to
 * the cache's own records, which the grid cells also carry, so the grid has to be refilled after a
 * record leaves the cache.
 */
#include "hazards/ZagrOpis.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "data/RiskStore.h"
#include "data/ZagrOpis.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "hazards/CatalogueCommands.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/Paths.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString linksFolder()
{
    return RiskStore->ProgramDir + QStringLiteral("/Links");
}

// HazardDescription's payload: the description added, checked, changed or deleted.
TZagrOpis* describedDocument(void* pointer)
{
    return static_cast<TZagrOpis*>(pointer);
}

} // namespace

// An empty result means the file cannot be opened, whether the name was refused or nothing was
// found. A name such as sub/karta.pdf is turned down before the disk is searched.
QString LinkedDocumentPath(const QString& fileName)
{
    // Only a plain name inside Links: a stored name never reaches another folder.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == ".."
        || fileName == ".")
        return QString();
    const QString found = findFileIgnoringCase(linksFolder(), fileName);
    if (found.isEmpty())
        return QString();
    // The path is built from the name as found on disk, not from the stored one, because their
    // letter case may differ.
    const QString path = joinPath(linksFolder(), found);
    // A folder can carry the wanted name too, so only a regular file counts.
    return QFileInfo(path).isFile() ? path : QString();
}

// The kind is copied into the member, so the caller's variable need not outlive the call. The list
// is still empty here; the first show event fills it.
TView_ZagrOpis::TView_ZagrOpis(QWidget* owner, const int& kind) : FormBase(owner, FormKind::MdiChild), Kind(kind)
{
    setObjectName("View_ZagrOpis");
    buildUi();
    useToolWindowBorder();
    resize(500, 380);
    placeOnMainWindow();
}

void TView_ZagrOpis::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    DrawOpis = listGrid(this, "DrawOpis", 2);
    DrawOpis->FSetColSort(true);
    DrawOpis->setDefaultRowHeight(18);
    DrawOpis->setOptions(DrawOpis->options() | goRowSelect);
    DrawOpis->Loaded();
    DrawOpis->FSetRowCount(2);
    DrawOpis->setColWidth(0, 236);
    DrawOpis->setColWidth(1, 213);
    // A double click takes the same route as the change button, so it does nothing when
    // currentDocument finds no record.
    DrawOpis->OnDblClick = guarded([this](QObject*) { BZmienClick(); });
    layout->addWidget(DrawOpis, 1);
    BDodaj = namedButton(this, "BDodaj", "Dodaj");
    BZmien = namedButton(this, "BZmien", "Zmień");
    BUsun = namedButton(this, "BUsun", "Usuń");
    BOtworz = namedButton(this, "BOtworz", "Otwórz plik");
    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BDodaj, BZmien, BUsun, BOtworz, BZamknij}));
    connectCommand(BDodaj, &TView_ZagrOpis::BDodajClick);
    connectCommand(BZmien, &TView_ZagrOpis::BZmienClick);
    connectCommand(BUsun, &TView_ZagrOpis::BUsunClick);
    connectCommand(BOtworz, &TView_ZagrOpis::BOtworzClick);
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BZamknij);
}

void TView_ZagrOpis::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Show events can come more than once in a window's life; only the first loads the list, and
    // later changes call LoadList themselves.
    if (!m_shown)
        runCommand([this] { LoadList(); });
    m_shown = true;
}

// Rebuilds the grid from the store's cache, keeping only the records of this window's Kind in
// their cache order. The cells get pointers to the records, not copies.
void TView_ZagrOpis::LoadList()
{
    HourglassCursor hourglass;
    setWindowTitle(Kind == 1 ? "Opisy zagrożeń..." : "Charakterystyka substancji i mieszanin chemicznych...");
    RiskStore->LoadZagrOpis();
    QList<TZagrOpis*> documents;
    const TZagrOpis_Tab* cache = RiskStore->ZagrOpisCache;
    // With no cache the loop does not run and the list stays empty; null entries are skipped.
    for (int i = 0; cache && i < cache->Count; ++i)
        if (TZagrOpis* document = cache->Get(i); document && document->Kind == Kind)
            documents.append(document);
    DrawOpis->Hold();
    // Cutting the grid to one row first drops the rows of the previous filling before the new ones
    // are made.
    DrawOpis->FSetRowCount(1);
    // At least one row stays under the heading: with one fixed row, no documents give 2 rows and
    // three documents give 4.
    DrawOpis->FSetRowCount(DrawOpis->FixedRows() + std::max<int>(1, int(documents.size())));
    for (int i = 0; i < documents.size(); ++i) {
        for (int col = 0; col < 2; ++col) {
            TCell* cell = DrawOpis->FGetCell(col, i + 1);
            cell->Text = col == 0 ? documents.at(i)->Nazwa : documents.at(i)->FileName;
            // Both columns carry the record, though currentDocument reads it from column 0 only.
            cell->Data = documents.at(i);
        }
    }
    DrawOpis->FGetCell(0, 0)->Text = QStringLiteral("Opis");
    DrawOpis->FGetCell(1, 0)->Text = QStringLiteral("Nazwa pliku");
    DrawOpis->Set();
    BZmien->setEnabled(!documents.isEmpty());
    BUsun->setEnabled(!documents.isEmpty());
}

// Gives the cache's own record for the selected row, or null when the selection is on the heading.
// Callers must take null as nothing selected.
TZagrOpis* TView_ZagrOpis::currentDocument() const
{
    if (DrawOpis->row() < DrawOpis->FixedRows())
        return nullptr;
    return static_cast<TZagrOpis*>(DrawOpis->FGetCell(0, DrawOpis->row())->Data);
}

void TView_ZagrOpis::BDodajClick()
{
    // The null document tells the editor to make a new one.
    openWindow(
        this, [&] { return new TView_ZagrOpisEdit(this, Kind, nullptr); }, FailureBox::Named);
}

void TView_ZagrOpis::BZmienClick()
{
    if (TZagrOpis* document = currentDocument())
        openWindow(
            this, [&] { return new TView_ZagrOpisEdit(this, Kind, document); }, FailureBox::Named);
}

void TView_ZagrOpis::BUsunClick()
{
    TZagrOpis* document = currentDocument();
    if (!document)
        return;
    const bool asked = Kind == 1
        ? askYesNo("Czy usunąć opis zagrożenia?", "Usuwanie opisu zagrożenia...", MsgIcon::Question, this)
        : askYesNo("Czy usunąć charakterystykę substancji i mieszanin chemicznych?",
                   "Usuwanie charakterystyki substancji i mieszanin chemicznych...", MsgIcon::Question, this);
    // Deleting goes through the same message as the editor's commands, here sent by the window to
    // itself.
    if (asked)
        sendMessage(this, WindowMessage::HazardDescription, WindowMessage::DescriptionDeleted, document);
}

void TView_ZagrOpis::BOtworzClick()
{
    const TZagrOpis* document = currentDocument();
    if (!document)
        return;
    // A file missing from Links opens nothing, without a word.
    if (const QString path = LinkedDocumentPath(document->FileName); !path.isEmpty())
        openDocumentOrTell(path, this);
}

int TView_ZagrOpis::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::HazardDescription)
        return FormBase::Perform(message, code, pointer);
    return OpisSaved(code, describedDocument(pointer));
}

// The return value is the sender's answer: 1 for a name already used, -1 for a change that could
// not be written, otherwise 0.
int TView_ZagrOpis::OpisSaved(int code, TZagrOpis* document)
{
    if (!document)
        return 0;
    // Each message with a document, the name check included, enables this window again if it was
    // disabled.
    if (!isEnabled())
        setEnabled(true);
    switch (code) {
    case WindowMessage::DescriptionAdded: addDocument(*document); return 0;
    case WindowMessage::DescriptionNameCheck: return nameUsed(*document) ? 1 : 0;
    case WindowMessage::DescriptionChanged:
        // The editor has already put the new values into the cached record, so only the table and
        // the grid are left to update. On -1 the editor puts the old values back.
        if (!writeThrough<TZagrOpisSession>(this, [&](TZagrOpisSession& s) { s.WriteData(document); }))
            return -1;
        LoadList();
        return 0;
    case WindowMessage::DescriptionDeleted: deleteDocument(document); return 0;
    default: return 0;
    }
}

// Names must be unique within one kind, compared exactly, so Pył and pył are two names. The given
// record is skipped by its address, which lets a document be saved without renaming it.
bool TView_ZagrOpis::nameUsed(const TZagrOpis& given) const
{
    const TZagrOpis_Tab* cache = RiskStore->ZagrOpisCache;
    for (int i = 0; cache && i < cache->Count; ++i) {
        const TZagrOpis* document = cache->Get(i);
        if (document && document != &given && document->Kind == Kind && document->Nazwa == given.Nazwa)
            return true;
    }
    return false;
}

void TView_ZagrOpis::addDocument(const TZagrOpis& given)
{
    // The write needs a record it may modify, while the given one is const. The cache then
    // receives this copy as the write left it, and only if the write succeeded.
    TZagrOpis written = given;
    if (!writeThrough<TZagrOpisSession>(this, [&](TZagrOpisSession& s) { s.WriteData(&written); }))
        return;
    if (!RiskStore->ZagrOpisCache)
        RiskStore->ZagrOpisCache = new TZagrOpis_Tab;
    RiskStore->ZagrOpisCache->Add()->Assign(written);
    LoadList();
}

void TView_ZagrOpis::deleteDocument(TZagrOpis* document)
{
    {
        TZagrOpisSession documents(false);
        TZagrOpisZagrSession links(false);
        // Both tables must be open before anything is deleted, so that a document is not removed
        // while its links to hazards stay behind.
        if (!documents.Opened || !links.Opened) {
            writeErrorBox(this);
            return;
        }
        documents.DeleteData(document);
        // Limits the link table to this document's rows; for Id_ZagrOpis 7 the filter reads
        // Id_ZagrOpis = 7.
        links.Table->SetFilter(QStringLiteral("Id_ZagrOpis = %1").arg(document->Id_ZagrOpis));
        links.Table->SetFiltered(true);
        links.Table->First();
        // Each deletion takes a row out of the filtered set, so the loop needs no Next and ends
        // when the count reaches 0.
        while (links.Table->RecordCount() > 0)
            links.Table->Delete();
        links.Table->SetFiltered(false);
    }
    // The cache follows the tables, since the record supplied the id for the filter. LoadList must
    // come after, as the grid cells still hold the removed pointer.
    if (RiskStore->ZagrOpisCache)
        RiskStore->ZagrOpisCache->Remove(document);
    LoadList();
}

TView_ZagrOpisEdit::TView_ZagrOpisEdit(QWidget* owner, const int& kind, TZagrOpis* document)
    : FormBase(owner, FormKind::MdiChild), Dokument(document), Kind(kind)
{
    setObjectName("View_ZagrOpisEdit");
    buildUi();
    useToolWindowBorder();
    resize(440, 130);
    placeOnMainWindow();
    // Needs the input fields, so it runs after buildUi.
    ShowData();
}

void TView_ZagrOpisEdit::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    ENazwa = new QLineEdit(this);
    ENazwa->setObjectName("ENazwa");
    ENazwa->setMaxLength(255);
    EPlik = new QLineEdit(this);
    EPlik->setObjectName("EPlik");
    // The file name can be set only through the file dialog, not typed.
    EPlik->setReadOnly(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("...");
    grid->addWidget(new QLabel("Opis:", this), 0, 0);
    grid->addWidget(ENazwa, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Plik:", this), 1, 0);
    grid->addWidget(EPlik, 1, 1);
    grid->addWidget(SpeedButton1, 1, 2);
    layout->addLayout(grid);
    BZapisz = namedButton(this, "BZapisz", "Zapisz");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BZapisz, BAnuluj}));
    connectCommand(SpeedButton1, &QToolButton::clicked, [this] { SpeedButton1Click(); });
    connectCommand(BZapisz, &TView_ZagrOpisEdit::SaveData);
    connectCommand(BAnuluj, &QPushButton::clicked, [this] { close(); });
    setDefaultButton(BZapisz);
    setCancelButton(BAnuluj);
}

void TView_ZagrOpisEdit::ShowData()
{
    if (Dokument) {
        ENazwa->setText(Dokument->Nazwa);
        EPlik->setText(Dokument->FileName);
        setWindowTitle(Kind == 1 ? "Edycja opisu..." : "Edycja charakterystyki substancji i mieszanin chemicznych...");
    } else {
        setWindowTitle(Kind == 1 ? "Dodanie opisu..."
                                 : "Dodanie charakterystykę substancji i mieszanin chemicznych...");
    }
}

void TView_ZagrOpisEdit::SpeedButton1Click()
{
    const QString chosen = QFileDialog::getOpenFileName(this, "Wybierz plik...", linksFolder(), "Dowolny plik (*.*)");
    if (!chosen.isEmpty())
        EPlik->setText(QFileInfo(chosen).fileName());
}

// Puts the input straight into the record, asks the owner whether the name is free, then has the
// record stored. The copy in kept allows both steps to be undone.
void TView_ZagrOpisEdit::SaveData()
{
    // A new document lives only until this method returns, so the owner must copy it, as
    // addDocument does.
    TZagrOpis made;
    TZagrOpis* record = Dokument ? Dokument : &made;
    const TZagrOpis kept = *record;
    record->Nazwa = ENazwa->text();
    record->FileName = EPlik->text();
    record->Kind = Kind;
    // The check compares the name inside the record, so the fields have to be filled before it is
    // sent.
    if (sendMessage(Owner(), WindowMessage::HazardDescription, WindowMessage::DescriptionNameCheck, record) != 0) {
        *record = kept;
        messageBox(Kind == 1 ? "Taki opis już istnieje!"
                             : "Taka charakterystyka substancji i mieszanin chemicznych już istnieje!",
                   "Duplikat...", MsgButtons::Ok, MsgIcon::Information, this);
        // The window stays open with the typed text; only the record was put back.
        return;
    }
    // A change that could not be stored leaves the cached record as the table holds it.
    const auto code = Dokument ? WindowMessage::DescriptionChanged : WindowMessage::DescriptionAdded;
    if (sendMessage(Owner(), WindowMessage::HazardDescription, code, record) < 0)
        *record = kept;
    close();
}
