/*
 * Edits the name, description and unit of one limit-value entry and hands the result to the owner
 * window. The first show copies the entry into the fields. Saving cleans the texts, writes them
 * into the entry, marks it and reports it by message before closing. In add mode the entry does
 * not exist until saving, and the owner keeps it once it is reported. The unit box also feeds a
 * one-cell grid that previews the raised and lowered characters.
 */
#include "hazards/ViewNDSEdit.h"

#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "platform/gui/Controls.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Replaces one character by one, so the length stays the same: "a;b" becomes "a b".
QString NdsFieldText(const QString& text)
{
    QString kept = text;
    kept.replace(u';', u' ');
    return kept;
}

TView_NDS_Edit::TView_NDS_Edit(QWidget* owner, TNds* entry, int mode)
    : FormBase(owner, FormKind::MdiChild), Entry(entry), Mode(mode)
{
    setObjectName("View_NDS_Edit");
    buildUi();
    useToolWindowBorder();
    resize(237, 300);
    placeOnMainWindow(0);
}

void TView_NDS_Edit::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    ENazwa = new QLineEdit(this);
    ENazwa->setObjectName("ENazwa");
    MOpis = new QPlainTextEdit(this);
    MOpis->setObjectName("MOpis");
    CBJednostka = new QComboBox(this);
    CBJednostka->setObjectName("CBJednostka");
    CBJednostka->setEditable(true);
    CBJednostka->addItems({"dB", "WBGT w ^oC", "mg/m^3", "włókien/m^3", "MW~t/mg"});
    // Adding items to an empty box selects the first one; index -1 leaves the unit blank until the
    // user picks or types it.
    CBJednostka->setCurrentIndex(-1);
    // A unit's case is its meaning (dB, MW, mW): a typed or stored unit is never matched to an
    // offered one that differs only in case.
    CBJednostka->completer()->setCaseSensitivity(Qt::CaseSensitive);
    DrawJednostka = new TDrawGridEx(this);
    DrawJednostka->setObjectName("DrawJednostka");
    DrawJednostka->TextDecode = true;
    DrawJednostka->FSetColCount(1);
    DrawJednostka->FSetFixedCols(0);
    DrawJednostka->FSetFixedRows(0);
    DrawJednostka->FSetAutoNumber(false);
    DrawJednostka->setDefaultRowHeight(26);
    DrawJednostka->setFixedHeight(30);
    DrawJednostka->FSetSelectedColor(colours::window);
    DrawJednostka->Loaded();
    DrawJednostka->FSetRowCount(1);
    QFont preview("Arial");
    preview.setPixelSize(16);
    DrawJednostka->FGetCell(0, 0)->Font = preview;

    layout->addWidget(new QLabel("Nazwa", this));
    layout->addWidget(ENazwa);
    layout->addWidget(new QLabel("Opis", this));
    layout->addWidget(MOpis, 1);
    layout->addWidget(new QLabel("Jednostka", this));
    layout->addWidget(CBJednostka);
    layout->addWidget(new QLabel("znak ^ - indeks górny, znak ~ - indeks dolny", this));
    layout->addWidget(new QLabel("Podgląd jednostki", this));
    layout->addWidget(DrawJednostka);
    auto* buttons = new QHBoxLayout;
    BSave = namedButton(this, "BSave", "Zapisz");
    BClose = namedButton(this, "BClose", "Zamknij");
    buttons->addWidget(BSave);
    buttons->addWidget(BClose);
    layout->addLayout(buttons);
    connectCommand(BSave, &TView_NDS_Edit::BSaveClick);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    connectCommand(CBJednostka, &QComboBox::currentTextChanged, [this] { CBJednostkaChange(); });
    setCancelButton(BClose);
}

void TView_NDS_Edit::SetUnits(const QStringList& units)
{
    // Clearing the box also clears its edit text, so the text is kept aside and put back, even
    // when the new list does not offer it.
    const QString text = CBJednostka->currentText();
    CBJednostka->clear();
    CBJednostka->addItems(units);
    CBJednostka->setCurrentIndex(-1);
    CBJednostka->setEditText(text);
}

void TView_NDS_Edit::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A later show must not run FormShow again, as it would overwrite typed text with the stored
    // entry.
    if (!m_filled)
        runCommand([this] { FormShow(); });
    m_filled = true;
}

void TView_NDS_Edit::FormShow()
{
    DrawJednostka->setColWidth(0, DrawJednostka->width() - 10);
    if (Mode == 0) {
        setWindowTitle("Dodanie nowego NDS...");
        return;
    }
    if (!Entry)
        return;
    setWindowTitle(Entry->Nazwa && !Entry->Nazwa->isEmpty() ? "Edycja - " + *Entry->Nazwa : windowTitle());
    ENazwa->setText(Entry->Nazwa.value_or(QString()));
    MOpis->setPlainText(Entry->Opis.value_or(QString()));
    CBJednostka->setEditText(Entry->Jednostka.value_or(QString()));
    // Setting an unchanged text emits no signal, so an entry with an empty unit needs this direct
    // call to write the preview.
    CBJednostkaChange();
}

void TView_NDS_Edit::CBJednostkaChange()
{
    DrawJednostka->FGetCell(0, 0)->FSetText(CBJednostka->currentText());
}

void TView_NDS_Edit::BSaveClick()
{
    ENazwa->setText(NdsFieldText(ENazwa->text()));
    MOpis->setPlainText(NdsFieldText(MOpis->toPlainText()));
    CBJednostka->setEditText(NdsFieldText(CBJednostka->currentText()));
    std::unique_ptr<TNds> made;
    // Entry stays set after a first save, so saving again in add mode rewrites that entry instead
    // of making a second one.
    if (Mode == 0 && !Entry) {
        made = std::make_unique<TNds>();
        Entry = made.get();
    }
    // Without an owner nobody would take the new entry: made deletes it on return, and Entry is
    // reset so that it does not dangle.
    if (!Owner()) {
        if (made)
            Entry = nullptr;
        return;
    }
    Entry->Jednostka = CBJednostka->currentText();
    Entry->Opis = MOpis->toPlainText();
    Entry->Nazwa = ENazwa->text();
    Entry->Stan = Mode == 0 ? 2 : 3;
    // The list window keeps a new entry from here on.
    made.release();
    // Sent after the fields and Stan are written and after made gives up ownership, so the owner
    // receives a complete entry that this method no longer deletes.
    sendMessage(Owner(), WindowMessage::LimitValues, WindowMessage::LimitValueEdited, Entry);
    close();
}
