/*
 * Edits one assessment entry on a private copy. The constructor makes that copy or a fresh entry
 * and builds the controls; the first show fills the controls from it, and a save writes them back
 * and sends the entry to the owner, whose nonzero reply means it was stored. Unchanged ties the
 * steps together: edits clear it, the owner's reply sets it, and canClose asks about saving while
 * it is false.
 */
#include "registers/OcenyRyzykaEdycja.h"

#include "data/Ocena.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/DateTime.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Enforced in two ways: a QLineEdit has a length limit of its own, a QPlainTextEdit has none, so
// the notes are cut in trackChanges.
constexpr int placeTextLength = 127;
constexpr int notesLength = 128;

std::unique_ptr<TOcena> newEntry()
{
    auto entry = std::make_unique<TOcena>();
    // One clock reading serves all three dates, so an entry made around midnight cannot get
    // different days.
    const double now = currentDateTimeValue();
    entry->Data = now;
    entry->DataOd = now;
    entry->DataDo = now;
    return entry;
}

} // namespace

TViewOcenyEdycja::TViewOcenyEdycja(QWidget* owner, const WindowMessage::AssessmentEntryCode* mode, const TOcena* entry)
    : FormBase(owner, FormKind::MdiChild), Mode(mode ? *mode : ModeAdd)
{
    setObjectName(QStringLiteral("ViewOcenyEdycja"));
    // Mode is already set by the initializer list, a null mode counting as ModeAdd. Changing works
    // on a copy, so the caller's entry keeps its values whether the editor saves or is cancelled.
    Ocena = Mode == ModeChange && entry ? std::make_unique<TOcena>(*entry) : newEntry();
    buildUi();
    resize(355, 347);
    placeOnMainWindow();
}

// Defined here because the header only declares TOcena, and destroying the unique_ptr needs the
// complete type.
TViewOcenyEdycja::~TViewOcenyEdycja() = default;

QDateEdit* TViewOcenyEdycja::makeDatePicker(const QString& name)
{
    auto* picker = new QDateEdit(this);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(shortDateFormat());
    return picker;
}

QLineEdit* TViewOcenyEdycja::makeEdit(const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // The limit also applies to setText, so a longer text from a loaded entry is cut to 127
    // characters when shown.
    edit->setMaxLength(placeTextLength);
    return edit;
}

void TViewOcenyEdycja::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Data wykonania raportu:"), this));
    DateDone = makeDatePicker(QStringLiteral("DateDone"));
    top->addWidget(DateDone);
    top->addStretch();
    layout->addLayout(top);

    auto* places = new QFormLayout;
    EWydzial = makeEdit(QStringLiteral("EWydzial"));
    EHala = makeEdit(QStringLiteral("EHala"));
    EMaszyna = makeEdit(QStringLiteral("EMaszyna"));
    places->addRow(QStringLiteral("Wydział"), EWydzial);
    places->addRow(QStringLiteral("Hala"), EHala);
    places->addRow(QStringLiteral("Maszyna"), EMaszyna);
    layout->addLayout(places);

    layout->addWidget(new QLabel(QStringLiteral("Ocenę ryzyka przeprowadzono w dniach"), this));
    auto* days = new QHBoxLayout;
    DateOd = makeDatePicker(QStringLiteral("DateOd"));
    DateDo = makeDatePicker(QStringLiteral("DateDo"));
    days->addWidget(new QLabel(QStringLiteral("Od"), this));
    days->addWidget(DateOd);
    days->addWidget(new QLabel(QStringLiteral("Do"), this));
    days->addWidget(DateDo);
    days->addStretch();
    layout->addLayout(days);

    layout->addWidget(new QLabel(QStringLiteral("Dodatkowe informacje:"), this));
    Opis = new QPlainTextEdit(this);
    Opis->setObjectName(QStringLiteral("Opis"));
    Opis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Opis, 1);

    BOk = namedButton(this, QStringLiteral("BOk"), QStringLiteral("Zapisz"));
    BAnuluj = namedButton(this, QStringLiteral("BAnuluj"), QStringLiteral("Anuluj"));
    BUserSugest = createSuggestionButton(this);
    layout->addLayout(buttonRow({BUserSugest}, {BOk, BAnuluj}));
    connectCommand(BOk, &TViewOcenyEdycja::BOkClick);
    // Closes without saving or resetting anything itself; what happens to edits is left to
    // canClose.
    connectCommand(BAnuluj, &QPushButton::clicked, [this] { close(); });
    setDefaultButton(BOk);
    setCancelButton(BAnuluj);
    // Must come last, since it connects the controls created above.
    trackChanges();
}

// Every change of a control counts, typed or clicked, so nothing is lost on "Anuluj".
void TViewOcenyEdycja::trackChanges()
{
    // dateChanged also fires when code sets a date, while textEdited fires for the user's typing
    // alone. Filling the form therefore does reach DateDoneClick, which has to ignore it.
    for (QDateEdit* picker : {DateDone, DateOd, DateDo})
        connect(picker, &QDateEdit::dateChanged, this, &TViewOcenyEdycja::DateDoneClick);
    for (QLineEdit* edit : {EWydzial, EHala, EMaszyna})
        connect(edit, &QLineEdit::textEdited, this, &TViewOcenyEdycja::DateDoneClick);
    // Pasting 200 characters leaves the first 128. setPlainText emits textChanged again, but the
    // nested call finds 128, cuts nothing and ends the recursion. It also puts the cursor at the
    // start, hence the move to the end.
    connect(Opis, &QPlainTextEdit::textChanged, this, [this] {
        if (Opis->toPlainText().size() > notesLength) {
            QString text = Opis->toPlainText().left(notesLength);
            Opis->setPlainText(text);
            Opis->moveCursor(QTextCursor::End);
        }
        DateDoneClick();
    });
}

void TViewOcenyEdycja::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Filled on the first show only, so hiding and showing the window again does not overwrite
    // what was typed. m_shown is set afterwards, which keeps the signals of this filling from
    // counting as edits.
    if (!m_shown)
        runCommand([this] { ShowOcena(); });
    m_shown = true;
}

void TViewOcenyEdycja::ShowOcena()
{
    HourglassCursor hourglass;
    setWindowTitle(Mode == ModeAdd ? QStringLiteral("Dodaj ocenę ryzyka") : QStringLiteral("Edycja oceny ryzyka"));
    DateDone->setDate(dateFromValue(Ocena->Data));
    Opis->setPlainText(Ocena->Opis);
    EWydzial->setText(Ocena->Wydzial);
    EHala->setText(Ocena->Hala);
    EMaszyna->setText(Ocena->Maszyna);
    DateOd->setDate(dateFromValue(Ocena->DataOd));
    DateDo->setDate(dateFromValue(Ocena->DataDo));
    // Stays last: when this method runs with m_shown already true, the setters above clear the
    // flag through their signals.
    Unchanged = true;
}

void TViewOcenyEdycja::DateDoneClick()
{
    if (m_shown)
        Unchanged = false;
}

bool TViewOcenyEdycja::SaveOcena()
{
    // The pickers hold dates alone, so the time of day that newEntry put in is gone after a save.
    Ocena->Data = toDateTimeValue(DateDone->date());
    Ocena->Opis = Opis->toPlainText();
    Ocena->Wydzial = EWydzial->text();
    Ocena->Hala = EHala->text();
    Ocena->Maszyna = EMaszyna->text();
    Ocena->DataOd = toDateTimeValue(DateOd->date());
    Ocena->DataDo = toDateTimeValue(DateDo->date());
    // The owner gets a bare pointer while the editor keeps ownership. On a zero reply Unchanged
    // becomes false, so closing asks again and the controls still hold the input for another try.
    Unchanged = sendMessage(Owner(), WindowMessage::AssessmentEntry, Mode, Ocena.get()) != 0;
    return Unchanged;
}

void TViewOcenyEdycja::BOkClick()
{
    // After a successful save Unchanged is true, so canClose lets the window go without a
    // question.
    if (SaveOcena())
        close();
}

bool TViewOcenyEdycja::canClose()
{
    if (Unchanged)
        return true;
    switch (askYesNoCancel(QStringLiteral("Czy zapisać zmienione dane?"), QStringLiteral("Zapis danych"),
                           MsgIcon::Question, this)) {
    // A refused save returns false and keeps the window open, just as Cancel does through the
    // default case.
    case MsgAnswer::Yes: return SaveOcena();
    case MsgAnswer::No: return true;
    default: return false;
    }
}
