/*
 * Edits the share of working time that one work takes in a job profile, directly on the TPzp
 * record handed in by the owner. FormShow fills the edits once, the works picker can put another
 * work into the record, and each text change rechecks the share against the record's Suma to
 * switch OK. BokClick writes the result to the record first and then answers the owner with a code
 * that depends on Mode. The record must outlive the dialog, which keeps only a pointer to it.
 */
#include "workplaces/UdzialPZP.h"

#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/NumberFormat.h"
#include "workplaces/PP.h"
#include "workplaces/ShareEdit.h"
#include "workplaces/ShareRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One picker serves all dialogs of this kind; it is empty until SetWorksPicker is called.
WorksPicker worksPicker;
}

void SetWorksPicker(WorksPicker picker)
{
    worksPicker = std::move(picker);
}

TViewUdzialPZP::TViewUdzialPZP(QWidget* owner, TPzp* pzp, int mode)
    : FormBase(owner, FormKind::MdiChild), Pzp(pzp), Mode(mode)
{
    setObjectName("ViewUdzialPZP");
    buildUi();
    useToolWindowBorder();
    setModeCaption(mode, "udział PZP w profilu pracy");
    resize(420, 150);
    // At the top of the main window, centred across it.
    placeOnMainWindow(1 << 20);
}

void TViewUdzialPZP::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* work = new QHBoxLayout;
    ENazwa = new QLineEdit(this);
    ENazwa->setObjectName("ENazwa");
    ENazwa->setReadOnly(true);
    ENazwa->setEnabled(false);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("...");
    SpeedButton1->setToolTip("Wybierz pracę lub zadanie");
    work->addWidget(ENazwa, 1);
    work->addWidget(SpeedButton1);
    layout->addWidget(new QLabel("Praca lub zadanie:", this));
    layout->addLayout(work);
    auto* share = new QHBoxLayout;
    EProcent = new QLineEdit(this);
    EProcent->setObjectName("EProcent");
    EProcent->setMaximumWidth(80);
    share->addWidget(new QLabel("Ta praca lub zadanie zajmuje", this));
    share->addWidget(EProcent);
    share->addWidget(new QLabel("% czasu.", this));
    share->addStretch();
    layout->addLayout(share);
    BUserSugest = createSuggestionButton(this);
    Bok = namedButton(this, "Bok", "OK");
    // OK stays off until a text change or a picked work enables it.
    Bok->setEnabled(false);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({BUserSugest}, {Bok, BAnuluj}));

    InstallShareKeyFilter(EProcent, [this] {
        // Enter does not pass through the button, so the button's state has to be tested here.
        if (Bok->isEnabled())
            runCommand([this] { BokClick(); });
    });
    connectCommand(EProcent, &QLineEdit::textChanged, [this] { EProcentChange(); });
    // The name is watched too, because EProcentChange does nothing while it is empty; choosing a
    // work then checks a percentage typed earlier.
    connectCommand(ENazwa, &QLineEdit::textChanged, [this] { EProcentChange(); });
    connectCommand(SpeedButton1, &TViewUdzialPZP::SpeedButton1Click);
    connectCommand(Bok, &TViewUdzialPZP::BokClick);
    connectCommand(BAnuluj, &TViewUdzialPZP::BAnulujClick);
    setCancelButton(BAnuluj);
}

void TViewUdzialPZP::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A window can be shown more than once; the flag keeps later shows from overwriting what the
    // user has typed.
    if (!m_filled)
        runCommand([this] { FormShow(); });
    m_filled = true;
}

void TViewUdzialPZP::FormShow()
{
    if (!Pzp)
        return;
    // Filling the edits must not run EProcentChange, which could open the 100 % box before the
    // user has typed anything. It also means that OK is still disabled after the fill.
    const QSignalBlocker quiet(EProcent);
    if (Mode == 1 || Mode == 2) {
        // The record holds a fraction and the edit a percentage: 0.25 is shown as 25.
        EProcent->setText(floatToText(Pzp->Udzial * 100.0));
        const QSignalBlocker quietName(ENazwa);
        ENazwa->setText(Pzp->Nazwa);
    } else {
        EProcent->setText("0");
    }
    // With a work already named, the percentage is the next thing to type, so it is selected for
    // overwriting.
    if (!ENazwa->text().isEmpty()) {
        EProcent->setFocus();
        EProcent->selectAll();
    }
}

int TViewUdzialPZP::Perform(int message, int code, void* pointer)
{
    // Sent once the picker has filled the record; the message carries nothing used here, as
    // PzpPicked reads the name from Pzp.
    if (message == WindowMessage::WorkPicked) {
        runCommand([this] { PzpPicked(); });
        return 0;
    }
    return FormBase::Perform(message, code, pointer);
}

void TViewUdzialPZP::PzpPicked()
{
    if (!Pzp)
        return;
    ENazwa->setText(Pzp->Nazwa);
    Bok->setEnabled(!EProcent->text().isEmpty() && ShareFromText(EProcent->text()) != 0.0);
    EProcent->setFocus();
}

void TViewUdzialPZP::EProcentChange()
{
    // Without a chosen work there is nothing to check, and OK keeps its state.
    if (ENazwa->text().isEmpty() || !Pzp)
        return;
    // Suma stands for the share already taken by others: with 0.8 there, typing 30 gives 1.1,
    // which turns OK off and shows the box.
    const ShareCheck check = CheckShareText(EProcent->text(), Pzp->Suma);
    Bok->setEnabled(check.okEnabled);
    if (check.exceeds)
        informationBox("Suma udziałów nie może przekroczyć 100%", "Informacja", this);
}

void TViewUdzialPZP::SpeedButton1Click()
{
    // The empty picker is tested first, since calling an empty std::function throws.
    if (!worksPicker || !worksPicker(this, Pzp))
        errorBox("Błąd", "Błąd", this);
}

void TViewUdzialPZP::answerOwner(WindowMessage::ProfileWorkChangedCode code)
{
    releaseOwner();
    // Without an owner no answer is sent and the dialog just closes.
    if (Owner())
        sendMessage(Owner(), WindowMessage::ProfileWorkChanged, code, nullptr);
    close();
}

void TViewUdzialPZP::BokClick()
{
    if (!Pzp)
        return;
    // The limit is applied again on storing: with Suma 0.8, a typed 30 is cut to 0.2.
    const double share = ShareToStore(EProcent->text(), Pzp->Suma);
    Pzp->Udzial = share;
    // From here Suma includes this share. Both fields are set before the answer goes out, so the
    // owner can read them from the record on receiving it.
    Pzp->Suma += share;
    if (Mode == 0)
        answerOwner(WindowMessage::WorkShareAdded);
    else if (Mode == 2)
        answerOwner(WindowMessage::WorkShareChanged);
    else
        answerOwner(WindowMessage::WorkShareDropped);
}

void TViewUdzialPZP::BAnulujClick()
{
    // Cancelling a change sends no answer, and the record's share and sum are as they were. In the
    // other modes the owner is told that the work was dropped.
    if (Mode == 2) {
        releaseOwner();
        close();
        return;
    }
    answerOwner(WindowMessage::WorkShareDropped);
}
