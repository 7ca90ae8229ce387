/*
 * Lets the user type a job profile's name and texts and stores them. The dialog works on the
 * profile object handed to it: the first show copies its texts into the fields, and they go back
 * into it only when OK passes the checks in StoreProfile. Mode 0 stores a new profile and mode 2
 * changes an existing one; in other modes OK just closes. Once the close is accepted the owner is
 * told, after OK and after cancelling alike, so the owner must judge from the profile itself
 * whether it was stored.
 */
#include "workplaces/NazwaPP.h"

#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "workplaces/EdytorWymagania.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TViewNazwaPP::TViewNazwaPP(QWidget* owner, int row, TNazwaOpis* profile, int mode)
    : FormBase(owner, FormKind::MdiChild), Mode(mode), Row(row), Profil(profile)
{
    setObjectName("ViewNazwaPP");
    buildUi();
    useToolWindowBorder();
    setModeCaption(mode, "profil pracy");
    resize(520, 420);
    placeOnMainWindow(1 << 20);
}

static QPlainTextEdit* addMemoTab(QTabWidget* tabs, const QString& name, const QString& title)
{
    auto* memo = new QPlainTextEdit(tabs);
    memo->setObjectName(name);
    tabs->addTab(memo, title);
    return memo;
}

void TViewNazwaPP::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    ENazwa = new QLineEdit(this);
    ENazwa->setObjectName("ENazwa");
    layout->addWidget(new QLabel("Nazwa stanowiska:", this));
    layout->addWidget(ENazwa);
    auto* tabs = new QTabWidget(this);
    MOpis = addMemoTab(tabs, "MOpis", "Opis stanowiska");
    MLokal = addMemoTab(tabs, "MLokal", "Opis lokalizacji");
    MPrzed = addMemoTab(tabs, "MPrzed", "Czynności przed rozpoczęciem pracy");
    MWTrakt = addMemoTab(tabs, "MWTrakt", "Czynności w trakcie pracy");
    MPo = addMemoTab(tabs, "MPo", "Czynności po zakończeniu pracy");
    layout->addWidget(tabs, 1);
    BWymag = namedButton(this, "BWymag", "Wymagania dotyczące stanowiska pracy");
    layout->addWidget(BWymag);
    BUserSugest = createSuggestionButton(this);
    BOk = namedButton(this, "BOk", "OK");
    BOk->setEnabled(false);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({BUserSugest}, {BOk, BAnuluj}));

    // Connected before FormShow fills the name, so setting the text there also switches OK on for
    // an existing profile.
    connectCommand(ENazwa, &QLineEdit::textChanged, [this] { ENazwaChange(); });
    connectCommand(ENazwa, &QLineEdit::returnPressed, [this] {
        if (BOk->isEnabled())
            BOkClick();
    });
    connectCommand(BOk, &TViewNazwaPP::BOkClick);
    connectCommand(BAnuluj, &TViewNazwaPP::BAnulujClick);
    connectCommand(BWymag, &TViewNazwaPP::BWymagClick);
    setCancelButton(BAnuluj);
}

void TViewNazwaPP::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Filling once keeps typed text from being overwritten when the window is hidden and shown
    // again.
    if (!m_filled)
        runCommand([this] { FormShow(); });
    m_filled = true;
}

void TViewNazwaPP::FormShow()
{
    if (Mode == 2 && Profil) {
        ENazwa->setText(Profil->Nazwa);
        MOpis->setPlainText(Profil->Opis);
        // A profile may have no set of texts, or an empty one; the four location and activity
        // fields then stay blank.
        if (const TProfOpis* texts = Profil->Opisy ? Profil->Opisy->Get(0) : nullptr) {
            MLokal->setPlainText(texts->Opis_Lokal);
            MPrzed->setPlainText(texts->Czynnosc_Przed);
            MWTrakt->setPlainText(texts->Czynnosc_WTrakcie);
            MPo->setPlainText(texts->Czynnosc_Zakoncz);
        }
    }
    ENazwa->setFocus();
}

void TViewNazwaPP::ENazwaChange()
{
    BOk->setEnabled(!ENazwa->text().isEmpty());
}

// Walks the profile table to its end or the first match. The profile's own row is passed over by
// Id, so saving under an unchanged name is no clash. When the table cannot be opened the answer is
// false.
bool TViewNazwaPP::NameTaken(const QString& name) const
{
    TProfSession profiles(currentFirmId(), true);
    if (!profiles.Opened)
        return false;
    TTable* table = profiles.Table;
    for (table->First(); !table->Eof(); table->Next()) {
        if (table->FieldByName("Id_profil")->AsInteger() != Profil->Id
            && table->FieldByName("Nazwa")->AsString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// False keeps the dialog open with the typed text. Both refusals come before the first assignment
// to Profil, so a failed attempt leaves the owner's object as it was.
bool TViewNazwaPP::StoreProfile()
{
    TProfSession profiles(currentFirmId(), false);
    if (!profiles.Opened) {
        writeErrorBox(this);
        return false;
    }
    if (NameTaken(ENazwa->text())) {
        informationBox("Profil o podanej nazwie już istnieje.\nNależy zmienić nazwę profilu.", "Informacja ...", this);
        return false;
    }
    Profil->Nazwa = ENazwa->text();
    Profil->Opis = MOpis->toPlainText();
    if (!Profil->Opisy)
        Profil->Opisy = new TSetOfProfOpis();
    // The fields are kept in the first entry of the set, the same one FormShow reads, so it is
    // added when missing.
    TProfOpis* texts = Profil->Opisy->Get(0);
    if (!texts)
        texts = Profil->Opisy->Add();
    texts->Opis_Lokal = MLokal->toPlainText();
    texts->Czynnosc_Przed = MPrzed->toPlainText();
    texts->Czynnosc_WTrakcie = MWTrakt->toPlainText();
    texts->Czynnosc_Zakoncz = MPo->toPlainText();
    if (Mode == 0)
        Profil->Zmieniony_opis = "Utworzenie nowego profilu.";
    profiles.SetNazwaOpis(*Profil);
    return true;
}

void TViewNazwaPP::BOkClick()
{
    // The store is tried first and its failure ends the click, so the window closes only after a
    // successful write or when there is nothing to store.
    if ((Mode == 0 || Mode == 2) && Profil && !StoreProfile())
        return;
    close();
}

void TViewNazwaPP::BAnulujClick()
{
    Anulowano = 1;
    close();
}

void TViewNazwaPP::BWymagClick()
{
    if (Profil)
        openWindow(
            this, [&] { return new TViewEdytorWymagania(this, Profil); }, FailureBox::Named);
}

void TViewNazwaPP::closeEvent(QCloseEvent* event)
{
    // The base class decides first whether the close goes ahead; a refused close must send
    // nothing, since the owner would treat the dialog as finished.
    FormBase::closeEvent(event);
    if (event->isAccepted() && Owner())
        sendMessage(Owner(), WindowMessage::ProfileWorkChanged, WindowMessage::NameDialogClosed, numberAsPointer(Row));
}
